// SettingsWatch: tells when a file changes on disk: written, replaced,
// created or removed. It looks at the file's time and size twice a second,
// which costs one query of the file system each time and never reads it.
// A file its reader could not read (ReadFailed) is told again soon, after
// 100, 200 and 400 ms, then at every look, changed or not, until it reads
// (ReadSucceeded): a lock that ends changes nothing on disk. A file that
// stays unreadable for kTellAfterMs is told once to OnUnreadable.
#pragma once

#include "settings/file_bytes.h"
#include "vcl/tool_window.h"
#include "text/callback.h"

#include <optional>
#include <string>

class SettingsWatch : public ToolWindow {
public:
    explicit SettingsWatch(const std::string& path);

    Callback<void()> OnChanged;
    Callback<void()> OnUnreadable;

    void ReadFailed();
    void ReadSucceeded();

    // The file as it is now is known: a change the program made itself,
    // and has read already, is not told again.
    void Resync() { last_ = Now(); }

    static constexpr UINT kIntervalMs = 500;
    static constexpr UINT kTellAfterMs = 10000;

private:
    std::optional<FileStamp> Now() const { return StampOfFile(path_); }
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    std::wstring path_;
    std::optional<FileStamp> last_;
    UINT retryMs_ = 0;         // the next retry's delay; 0 while the file reads
    ULONGLONG failingSince_ = 0;
    bool told_ = false;        // OnUnreadable, for this spell
};
