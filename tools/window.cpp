// A program with one top-level window titled by its argument, open until it
// is closed. The tests copy it under names and folders of their choosing to
// have windows of other programs.
#include <windows.h>

int main(int argc, char** argv)
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message == WM_DESTROY) PostQuitMessage(0);
        return DefWindowProcA(hwnd, message, wParam, lParam);
    };
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "OpaluneTestProgram";
    RegisterClassA(&wc);
    CreateWindowExA(0, wc.lpszClassName, argc > 1 ? argv[1] : "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200,
                    nullptr, nullptr, wc.hInstance, nullptr);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
    return 0;
}
