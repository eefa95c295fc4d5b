// RewriteSettingsFile: the safe rewrite of monitor.ini (settings/safe_rewrite.h)
// over the platform's files. A link is followed with GetFinalPathNameByHandleW,
// or, when its target does not exist yet, by the target the link names;
// a file still counts as open for writing while an open that denies writing
// fails; the replace is one rename over the file, its old bytes kept by a
// hard link (ReplaceFileW where the volume has none), its attributes set
// again; side files are named monitor.ini.~opalune-PID-N.
#pragma once

#include "settings/safe_rewrite.h"
#include "text/callback.h"

#include <optional>
#include <string>

SettingsWriteResult RewriteSettingsFile(const std::string& path,
                                        const Callback<std::optional<std::string>(const std::string& bytes)>& edit,
                                        SettingsWriteMemo& memo);
