// The string grid's in-place editor: an edit box laid over one cell, in which
// text can be changed, selected and copied. Enter or leaving keeps the text,
// Escape throws it away; Tab and the up and down arrows keep it and hand the
// key back to the grid so that it moves on.
#pragma once

#include "text/callback.h"

#include <windows.h>

#include <string>

class GridEditor {
public:
    struct Events {
        Callback<void(const std::string& text)> commit;
        Callback<void(WPARAM key)> moveOn;
    };

    GridEditor(HWND grid, Events events);
    GridEditor(const GridEditor&) = delete;
    GridEditor& operator=(const GridEditor&) = delete;
    ~GridEditor();

    void Open(const RECT& cell, const std::string& text, HFONT font, bool selectAll);
    void Commit();
    void Cancel();
    // The grid forwards the editor's notifications.
    void Notification(WORD code);

private:
    static LRESULT CALLBACK EditProc(HWND, UINT, WPARAM, LPARAM) noexcept;
    bool Key(WPARAM key);
    void Close();

    HWND edit_;
    WNDPROC editProc_; // the edit control's own procedure, which ours hands on to
    Events events_;
    bool active_ = false;
};
