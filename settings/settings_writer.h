// RewriteSettingsFile: writes monitor.ini so that the user's file is never
// lost. The file is read, `edit` gives its new bytes (nothing: it stays as
// it is), and the new bytes go to a file beside it in the same folder,
// flushed to the disk, which then takes the place of monitor.ini in one
// step (MoveFileExW, replacing, written through): a process killed at any
// moment leaves the old file or the new one, never a mix, and at worst the
// side file, which the next write replaces. If monitor.ini changed on disk
// while the new bytes were made, it is read again and edited again. A file
// that cannot be written (read-only, locked, its folder gone, the disk
// full) stays untouched, and the result says why. A monitor.ini that does
// not exist is created.
#pragma once

#include <functional>
#include <optional>
#include <string>

struct SettingsWriteResult {
    bool written = false;
    std::string problem; // why the file could not be written; empty when it was, or needed nothing
};

SettingsWriteResult RewriteSettingsFile(const std::string& path,
                                        const std::function<std::optional<std::string>(const std::string& bytes)>& edit);
