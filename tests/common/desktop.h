// What the monitor and finder tests need of the desktop around them: a
// scratch directory to run in, files read and written as bytes, real mouse
// clicks and key presses through the X server (xdotool), Wine's stand-alone
// notification area, and screenshots.
#pragma once

#include <windows.h>

#include <string>

class ScratchDirectory {
public:
    ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    ~ScratchDirectory();

    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "\\" + name; }

private:
    std::string path_;
};

void WriteBytes(const std::string& path, const std::string& bytes);
std::string ReadBytes(const std::string& path);
void RemovePath(const std::string& path);

// Runs a program of the Unix side, such as xdotool, and waits for it.
void RunUnix(const std::string& commandLine);

// X's buttons: the wheel turns as buttons 4 (up) and 5 (down).
enum class MouseButton { Left = 1, Middle = 2, Right = 3, WheelUp = 4, WheelDown = 5 };

// A press and release at a screen position, with the keys held, given in
// xdotool's names ("shift", "ctrl", "alt"), separated by "+".
void ClickAt(POINT at, MouseButton button, const std::string& heldKeys = "");
// A left-button drag from one screen position to another.
void Drag(POINT from, POINT to);
// Key presses into the focused window, in xdotool's names ("Return", "Tab").
void PressKey(const std::string& key);
// Lower-case letters and digits only, one key at a time, each once the edit
// control of another thread shows the text typed before it: Wine can take
// keys that come faster than it reads them out of order.
void TypeInto(HWND edit, const std::string& text);

// Waits until a window of another process, under the pointer, has handled
// the input the X server sent it before now: a step of the pointer shows
// when its process has read that input (the desktop's pointer follows only
// then), and a thread gets WM_PAINT only once no read input is left, so
// the window's having painted since is the proof.
void WaitForInputHandled(HWND window);

// Wine's own notification area, shown when the desktop has none.
HWND WineTray();
// The centre of the first icon in Wine's notification area.
POINT FirstTrayIcon();
// Whether Wine's notification area shows any icon at all.
bool TrayShowsIcons();

// Writes a screenshot of the whole screen to build/screenshots/NAME.png;
// with `shown`, a window that the test has just opened, once the screen
// shows anything at all.
void Screenshot(const std::string& name, HWND shown = nullptr);

// Brings a window of this process in front and gives its X window the
// keyboard focus, so that key presses, and the hotkeys among them, arrive
// as a user's do. The title must be unique on the desktop.
void FocusForKeys(HWND window);

// The front has passed on from `left` and nothing of that hand-over is
// still to come: nobody is in front, or the desktop is, or another window
// whose thread has made it its active window and is done with the change
// (its focus set, and the X server's focus asked for with it).
bool FrontPassedOn(HWND left);

// The window in front and its thread's state, for a failure's message.
std::string DescribeFront();
