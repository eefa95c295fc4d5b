/*
 * Asks the desktop window manager for a window's cloaked state, through a function looked up once
 * at construction.
 */
#include "cloaking.h"

namespace {

constexpr DWORD kCloakedAttribute = 14; // DWMWA_CLOAKED

} // namespace

// dwmapi_ is declared before getAttribute_, so the library object exists when the lookup runs.
Cloaking::Cloaking() : getAttribute_(dwmapi_.Find<GetAttribute>("DwmGetWindowAttribute")) {}

bool Cloaking::Cloaked(HWND window) const
{
    DWORD cloaked = 0;
    return getAttribute_ && SUCCEEDED(getAttribute_(window, kCloakedAttribute, &cloaked, sizeof cloaked)) && cloaked != 0;
}
