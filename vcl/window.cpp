#include "window.h"

#include "runtime/error_box.h"
#include "runtime/wide_text.h"

std::string WindowText(HWND hwnd)
{
    // The extra unit is for the terminating null: a 5-unit title gets a 6-unit buffer, then
    // shrinks to the 5 units copied.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return Narrow(text);
}

Window::~Window()
{
    if (hwnd_) {
        // Unlinked first, so messages sent during DestroyWindow go to DefWindowProcW and not to an
        // object whose derived part is already gone.
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        DestroyWindow(hwnd_);
    }
}

Window* Window::FromHandle(HWND hwnd)
{
    if (GetClassLongPtrW(hwnd, GCLP_WNDPROC) != reinterpret_cast<ULONG_PTR>(WindowProc)) return nullptr;
    return reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

void Window::CreateHandle(const CreateArgs& args)
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    const std::wstring className = Widen(args.className);
    WNDCLASSW existing;
    // The first registration of a name fixes its style, background and icon; later calls with that
    // name reuse them.
    if (!GetClassInfoW(instance, className.c_str(), &existing)) {
        WNDCLASSW wc{};
        wc.style = args.classStyle;
        wc.lpfnWndProc = WindowProc;
        wc.hInstance = instance;
        wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
        wc.hbrBackground = args.background;
        wc.hIcon = args.icon;
        wc.lpszClassName = className.c_str();
        if (!RegisterClassW(&wc)) throw Exception("Cannot register window class " + std::string(args.className));
    }
    CreateWindowExW(args.exStyle, className.c_str(), Widen(args.text).c_str(), args.style, args.left, args.top, args.width,
                    args.height, args.parent, args.id, instance, this);
    // WindowProc has set hwnd_ by now; a window destroyed during creation has reset it to null.
    if (!hwnd_) throw Exception("Cannot create window " + std::string(args.className));
}

void Window::OnException(const Exception& e) { ReportError(e.Message()); }

LRESULT Window::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

LRESULT CALLBACK Window::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept
{
    Window* self;
    if (message == WM_NCCREATE) {
        self = static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    } else {
        self = reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    }
    if (!self) return DefWindowProcW(hwnd, message, wParam, lParam);

    LRESULT result = 0;
    if (ThisThreadFailed() && message != LogMessage()) {
        result = DefWindowProcW(hwnd, message, wParam, lParam); // nothing more of ours runs here
    } else {
        try {
            result = self->HandleMessage(message, wParam, lParam);
        } catch (const Exception& e) {
            self->OnException(e);
        } catch (...) {
            ReportUnexpectedException();
        }
    }
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        self->hwnd_ = nullptr;
    }
    return result;
}

void Window::StartTimer(UINT id, UINT intervalMs)
{
    if (!SetTimer(hwnd_, id, intervalMs, nullptr)) throw Exception("The system has no timer left for the program");
}
