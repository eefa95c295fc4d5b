// The floor of the one-shot benchmark: only the window-manager calls that
// "opalune.exe ALPHA NAME" makes (find by title, then by class; read and
// write the extended style; set the opacity), with nothing around them. Its
// command line after the program name is the alpha digits, a space and the
// name.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR arguments, int)
{
    const char* title = arguments;
    int alpha = 0;
    while (*title >= '0' && *title <= '9') alpha = alpha * 10 + (*title++ - '0');
    if (*title == ' ') ++title;
    HWND window = FindWindowA(nullptr, title);
    if (!window) window = FindWindowA(title, nullptr);
    SetWindowLongA(window, GWL_EXSTYLE, GetWindowLongA(window, GWL_EXSTYLE) | WS_EX_LAYERED);
    SetLayeredWindowAttributes(window, 0, static_cast<BYTE>(alpha), LWA_ALPHA);
    return 0;
}
