#include "dpi_awareness.h"

#include "vcl/dpi.h"
#include "vcl/gdi.h"

namespace {

// A user32 function that only newer versions of Windows have; null elsewhere.
// Looked up at each call: it costs far less than what it is called for.
template <class Function>
Function User32(const char* name)
{
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

unsigned ScreenDpi()
{
    const WindowDc screen(nullptr);
    const int dpi = GetDeviceCaps(screen.Dc(), LOGPIXELSY);
    return dpi > 0 ? static_cast<unsigned>(dpi) : kDesignDpi;
}

} // namespace

unsigned SystemDpi()
{
    using Function = UINT(WINAPI*)();
    const auto forSystem = User32<Function>("GetDpiForSystem");
    return forSystem ? forSystem() : ScreenDpi();
}

unsigned DpiOfWindow(HWND window)
{
    using Function = UINT(WINAPI*)(HWND);
    const auto forWindow = User32<Function>("GetDpiForWindow");
    const UINT dpi = forWindow ? forWindow(window) : 0;
    return dpi ? dpi : SystemDpi();
}

void AdjustWindowRectForDpi(RECT& rect, DWORD style, DWORD exStyle, unsigned dpi)
{
    using Function = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
    const auto forDpi = User32<Function>("AdjustWindowRectExForDpi");
    if (forDpi)
        forDpi(&rect, style, FALSE, exStyle, dpi);
    else
        AdjustWindowRectEx(&rect, style, FALSE, exStyle);
}
