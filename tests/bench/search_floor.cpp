// The floor of the finder's search: a window of its own process with a
// system "Search" button whose click runs only the bare loop over the
// desktop's top-level windows (each one's class and title, compared with
// the search text in any case) and shows how many matched in a label. The
// search text is the command line after the program name.
#include <windows.h>

#include <string>

namespace {

constexpr int kSearchId = 1;

struct Search {
    std::wstring text;
    int found = 0;
    int runs = 0;
};

BOOL CALLBACK Step(HWND window, LPARAM parameter)
{
    auto* search = reinterpret_cast<Search*>(parameter);
    if (!GetWindowThreadProcessId(window, nullptr)) return FALSE;
    wchar_t className[95] = {}, title[110] = {};
    GetClassNameW(window, className, 95);
    GetWindowTextW(window, title, 110);
    CharLowerW(className);
    CharLowerW(title);
    if (wcsstr(className, search->text.c_str()) || wcsstr(title, search->text.c_str())) ++search->found;
    return TRUE;
}

LRESULT CALLBACK FloorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE)
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    auto* search = reinterpret_cast<Search*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (search && message == WM_COMMAND && LOWORD(wParam) == kSearchId) {
        search->found = 0;
        EnumWindows(Step, reinterpret_cast<LPARAM>(search));
        const std::wstring shown = std::to_wstring(search->found) + L" found, search " + std::to_wstring(++search->runs);
        SetWindowTextW(GetDlgItem(window, kSearchId + 1), shown.c_str());
        return 0;
    }
    if (message == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR arguments, int)
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = FloorProc;
    wc.hInstance = instance;
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = L"BenchSearchFloor";
    RegisterClassW(&wc);
    Search search{arguments};
    CharLowerW(search.text.data());
    const HWND window = CreateWindowExW(0, L"BenchSearchFloor", L"Bench search floor", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                        500, 100, 320, 140, nullptr, nullptr, instance, &search);
    CreateWindowExW(0, L"BUTTON", L"Search", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 10, 90, 28, window,
                    reinterpret_cast<HMENU>(kSearchId), instance, nullptr);
    CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 10, 50, 280, 24, window,
                    reinterpret_cast<HMENU>(kSearchId + 1), instance, nullptr);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}
