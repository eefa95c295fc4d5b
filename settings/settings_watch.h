// SettingsWatch: tells when a file changes on disk: written, replaced,
// created or removed. It looks at the file's time and size twice a second,
// which costs one query of the file system each time and never reads it.
#pragma once

#include "vcl/tool_window.h"

#include <functional>
#include <string>

class SettingsWatch : public ToolWindow {
public:
    explicit SettingsWatch(std::string path);

    std::function<void()> OnChanged;

    // The file as it is now is known: a change the program made itself,
    // and has read already, is not told again.
    void Resync() { last_ = Now(); }

    static constexpr UINT kIntervalMs = 500;

private:
    struct Stamp {
        bool exists = false;
        FILETIME written{};
        DWORD sizeLow = 0;
        DWORD sizeHigh = 0;
        bool operator==(const Stamp& other) const;
    };
    Stamp Now() const;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    std::string path_;
    Stamp last_;
};
