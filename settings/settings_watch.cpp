#include "settings_watch.h"
#include "vcl/wide_text.h"

namespace {

constexpr UINT_PTR kTimer = 1;

} // namespace

bool SettingsWatch::Stamp::operator==(const Stamp& other) const
{
    return exists == other.exists && CompareFileTime(&written, &other.written) == 0 && sizeLow == other.sizeLow &&
           sizeHigh == other.sizeHigh;
}

SettingsWatch::SettingsWatch(std::string path) : ToolWindow("OpaluneSettingsWatch"), path_(std::move(path))
{
    last_ = Now();
    SetTimer(Handle(), kTimer, kIntervalMs, nullptr);
}

SettingsWatch::Stamp SettingsWatch::Now() const
{
    Stamp stamp;
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(Widen(path_).c_str(), GetFileExInfoStandard, &data)) return stamp;
    stamp.exists = true;
    stamp.written = data.ftLastWriteTime;
    stamp.sizeLow = data.nFileSizeLow;
    stamp.sizeHigh = data.nFileSizeHigh;
    return stamp;
}

LRESULT SettingsWatch::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TIMER && wParam == kTimer) {
        const Stamp now = Now();
        if (!(now == last_)) {
            last_ = now;
            if (OnChanged) OnChanged();
        }
        return 0;
    }
    return ToolWindow::HandleMessage(message, wParam, lParam);
}
