#include "top_level_windows.h"

#include <new>

std::vector<HWND> TopLevelWindows()
{
    struct Listing {
        std::vector<HWND> windows;
        bool outOfMemory = false;
    } listing;
    EnumWindows(
        [](HWND window, LPARAM parameter) noexcept -> BOOL {
            auto& listing = *reinterpret_cast<Listing*>(parameter);
            try {
                listing.windows.push_back(window);
                return TRUE;
            } catch (const std::bad_alloc&) {
                listing.outOfMemory = true;
                return FALSE;
            }
        },
        reinterpret_cast<LPARAM>(&listing));
    if (listing.outOfMemory) throw std::bad_alloc();
    return std::move(listing.windows);
}
