// The window manager's properties of the desktop's windows, where the
// monitors keep the records of found looks (looks/found_looks.h):
// window properties work across processes, and go with their window.
#pragma once

#include "looks/found_looks.h"

#include <windows.h>

#include <memory>

class DesktopProperties : public WindowProperties {
public:
    std::uint64_t Get(Window window, const std::string& name) override;
    bool Set(Window window, const std::string& name, std::uint64_t value) override;
    void Remove(Window window, const std::string& name) override;
    std::vector<std::pair<std::string, std::uint64_t>> Named(Window window, const std::string& prefix) override;
    bool IsRunning(const MonitorIdentity& monitor) override;
};

// This process, as a holder of windows.
MonitorIdentity ThisMonitor();

inline WindowProperties::Window WindowKey(HWND window) { return reinterpret_cast<WindowProperties::Window>(window); }
inline HWND WindowOfKey(WindowProperties::Window key) { return reinterpret_cast<HWND>(key); }
