#include "grid_editor.h"

#include "runtime/error_box.h"
#include "vcl/window.h"
#include "runtime/wide_text.h"

GridEditor::GridEditor(HWND grid, Events events) : events_(std::move(events))
{
    // A child of the grid: it goes with the grid's window.
    edit_ = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | ES_AUTOHSCROLL | ES_LEFT, 0, 0, 0, 0, grid, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
    // Subclassed through its window procedure: the common-controls
    // subclass helpers would load comctl32 into every run of the program.
    SetWindowLongPtrW(edit_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // The pointer to this object is stored before the procedure is replaced, because EditProc
    // relies on it from its first message.
    editProc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(edit_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(EditProc)));
}

GridEditor::~GridEditor()
{
    // The edit box may already have been destroyed with the grid's window.
    if (!IsWindow(edit_)) return;
    SetWindowLongPtrW(edit_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(editProc_));
    SetWindowLongPtrW(edit_, GWLP_USERDATA, 0);
}

void GridEditor::Open(const RECT& cell, const std::string& text, HFONT font, bool selectAll)
{
    SendMessageW(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    const std::wstring wide = Widen(text);
    SetWindowTextW(edit_, wide.c_str());
    SetWindowPos(edit_, HWND_TOP, cell.left, cell.top, cell.right - cell.left, cell.bottom - cell.top,
                 SWP_SHOWWINDOW);
    active_ = true;
    SetFocus(edit_);
    if (selectAll)
        SendMessageW(edit_, EM_SETSEL, 0, -1);
    else
        SendMessageW(edit_, EM_SETSEL, static_cast<WPARAM>(wide.size()), static_cast<LPARAM>(wide.size()));
}

void GridEditor::Commit()
{
    if (!active_) return;
    const std::string text = WindowText(edit_);
    Close();
    events_.commit(text);
}

void GridEditor::Cancel()
{
    if (active_) Close();
}

void GridEditor::Close()
{
    // Cleared before the focus moves: SetFocus makes the box send EN_KILLFOCUS, which comes back
    // into Commit, and only a false active_ stops a second commit there, or a commit of text that
    // Escape threw away.
    active_ = false;
    const HWND grid = GetParent(edit_);
    if (GetFocus() == edit_) SetFocus(grid);
    ShowWindow(edit_, SW_HIDE);
}

void GridEditor::Notification(WORD code)
{
    if (code == EN_KILLFOCUS) Commit();
}

bool GridEditor::Key(WPARAM key)
{
    switch (key) {
    case VK_RETURN:
        Commit();
        return true;
    case VK_ESCAPE:
        Cancel();
        return true;
    case VK_TAB:
    case VK_UP:
    case VK_DOWN:
        // The text is stored before the grid moves on, since the grid's commit handler writes to
        // whichever cell is current.
        Commit();
        events_.moveOn(key);
        return true;
    }
    return false;
}

LRESULT CALLBACK GridEditor::EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept
{
    auto* self = reinterpret_cast<GridEditor*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    switch (message) {
    case WM_GETDLGCODE:
        // Asks for Enter, Escape and Tab too, which a dialog-style message loop would otherwise
        // keep from the box.
        return CallWindowProcW(self->editProc_, hwnd, message, wParam, lParam) | DLGC_WANTALLKEYS | DLGC_WANTTAB;
    case WM_KEYDOWN:
        try {
            if (self->Key(wParam)) return 0;
        } catch (...) {
            ReportUnexpectedException();
            return 0;
        }
        break;
    case WM_CHAR:
        if (wParam == '\t' || wParam == '\r' || wParam == 27) return 0; // handled on key down; no beep
        break;
    }
    return CallWindowProcW(self->editProc_, hwnd, message, wParam, lParam);
}
