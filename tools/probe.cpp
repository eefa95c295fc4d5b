// Prints the layered state and opacity of a top-level window found by title,
// failing that by class: "layered=1 opacity=128" (opacity -1 when none is
// set). With --wait it waits up to ten seconds for the window to appear.
// Used by the scripts to read back what opalune.exe did.
#include <windows.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    const bool wait = argc > 2 && std::strcmp(argv[1], "--wait") == 0;
    if (argc < 2 + (wait ? 1 : 0)) {
        std::fprintf(stderr, "usage: probe [--wait] <title or class>\n");
        return 2;
    }
    const char* name = argv[wait ? 2 : 1];
    HWND window = nullptr;
    for (int tries = 0; tries < (wait ? 500 : 1) && !window; ++tries) {
        window = FindWindowA(nullptr, name);
        if (!window) window = FindWindowA(name, nullptr);
        if (!window && wait) Sleep(20);
    }
    if (!window) {
        std::printf("no window\n");
        return 1;
    }
    BYTE alpha = 0;
    DWORD flags = 0;
    const bool layered = (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_LAYERED) != 0;
    const int opacity = GetLayeredWindowAttributes(window, nullptr, &alpha, &flags) && (flags & LWA_ALPHA) ? alpha : -1;
    std::printf("layered=%d opacity=%d\n", layered ? 1 : 0, opacity);
    return 0;
}
