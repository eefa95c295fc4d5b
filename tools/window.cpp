// A program with one top-level window titled by its argument, open until it
// is closed. The tests copy it under names and folders of their choosing to
// have windows of other programs. A second argument names the window's
// class; a third, a window's handle in hexadecimal, makes it a child of that
// window, which may be another program's (as a Store app's window lives in
// a frame of another process).
#include <windows.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message == WM_DESTROY) PostQuitMessage(0);
        return DefWindowProcA(hwnd, message, wParam, lParam);
    };
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = argc > 2 ? argv[2] : "OpaluneTestProgram";
    RegisterClassA(&wc);
    const HWND parent = argc > 3 ? reinterpret_cast<HWND>(std::strtoull(argv[3], nullptr, 16)) : nullptr;
    const HWND window = CreateWindowExA(0, wc.lpszClassName, argc > 1 ? argv[1] : "",
                                        parent ? WS_CHILD | WS_VISIBLE : WS_OVERLAPPEDWINDOW | WS_VISIBLE, parent ? 0 : 100,
                                        parent ? 0 : 100, 300, 200, parent, nullptr, wc.hInstance, nullptr);
    if (parent && !window) return 1;
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
    return 0;
}
