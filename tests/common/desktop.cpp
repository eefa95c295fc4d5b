#include "desktop.h"

#include "tests/common/harness.h"

#include "tests/common/unix_program.h"

#include <fstream>
#include <iterator>
#include <sstream>

// Always a directory of its own, new: a prefix used again may hold the
// directories of earlier runs, whose process ids repeat.
ScratchDirectory::ScratchDirectory()
{
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    static unsigned counter = 0;
    do {
        path_ = std::string(temp) + "opalune-" + std::to_string(GetCurrentProcessId()) + "-" +
                std::to_string(GetTickCount64()) + "-" + std::to_string(++counter);
    } while (!CreateDirectoryA(path_.c_str(), nullptr) && GetLastError() == ERROR_ALREADY_EXISTS);
}

ScratchDirectory::~ScratchDirectory() { RemovePath(path_); }

void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void RemovePath(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return;
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        DeleteFileA(path.c_str());
        return;
    }
    WIN32_FIND_DATAA found;
    const HANDLE search = FindFirstFileA((path + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = found.cFileName;
            if (name != "." && name != "..") RemovePath(path + "\\" + name);
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    RemoveDirectoryA(path.c_str());
}

void RunUnix(const std::string& commandLine) { RunUnixProgram(commandLine); }

void ClickAt(POINT at, MouseButton button, const std::string& heldKeys)
{
    const std::string b = std::to_string(static_cast<int>(button));
    std::string line = "Z:\\usr\\bin\\xdotool mousemove " + std::to_string(at.x) + " " + std::to_string(at.y);
    if (!heldKeys.empty()) line += " keydown " + heldKeys;
    line += " mousedown " + b + " sleep 0.05 mouseup " + b;
    if (!heldKeys.empty()) line += " keyup " + heldKeys;
    RunUnix(line);
}

void Drag(POINT from, POINT to)
{
    RunUnix("Z:\\usr\\bin\\xdotool mousemove " + std::to_string(from.x) + " " + std::to_string(from.y) +
            " mousedown 1 sleep 0.1 mousemove " + std::to_string((from.x + to.x) / 2) + " " +
            std::to_string((from.y + to.y) / 2) + " sleep 0.1 mousemove " + std::to_string(to.x) + " " +
            std::to_string(to.y) + " sleep 0.1 mouseup 1");
}

void PressKey(const std::string& key) { RunUnix("Z:\\usr\\bin\\xdotool key " + key); }

void TypeInto(HWND edit, const std::string& text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        PressKey(std::string(1, text[i]));
        WaitUntil([&] { return AskedText(edit) == text.substr(0, i + 1); }, 3000);
    }
}

void WaitForInputHandled(HWND window)
{
    // A step of the pointer over the window reaches its process after the
    // input before it; the desktop's pointer moves once that process has
    // read it, and with it everything the X server sent it before.
    POINT at{};
    GetCursorPos(&at);
    const int step = at.x % 2 ? -1 : 1;
    RunUnix("Z:\\usr\\bin\\xdotool mousemove_relative -- " + std::to_string(step) + " 0");
    WaitUntil([&] {
        POINT now{};
        GetCursorPos(&now);
        return now.x == at.x + step;
    }, 10000);
    // Read input is handled before the thread paints.
    InvalidateRect(window, nullptr, FALSE);
    WaitUntil([&] { return !GetUpdateRect(window, nullptr, FALSE); }, 30000);
}

HWND WineTray() { return FindWindowA("__winex11_standalone_tray", nullptr); }

POINT FirstTrayIcon()
{
    const HWND tray = WineTray();
    RECT client{};
    GetClientRect(tray, &client);
    POINT centre{client.bottom / 2, client.bottom / 2};
    ClientToScreen(tray, &centre);
    return centre;
}

bool TrayShowsIcons()
{
    const HWND tray = WineTray();
    return tray && IsWindowVisible(tray);
}

void Screenshot(const std::string& name, HWND shown)
{
    const std::string directory = BinDirectory() + "\\..\\..\\screenshots";
    CreateDirectoryA(directory.c_str(), nullptr);
    char fullPath[MAX_PATH] = {};
    GetFullPathNameA((directory + "\\" + name + ".png").c_str(), MAX_PATH, fullPath, nullptr);
    const std::string windowsPath = fullPath;
    std::string path = windowsPath;
    // Z:\work\x -> /work/x
    if (path.size() > 2 && path[1] == ':') path = path.substr(2);
    for (char& c : path)
        if (c == '\\') c = '/';
    // Wine shows a new window's pixels on the X server a moment after it
    // maps it: an empty screen, which packs into a few hundred bytes, is
    // taken again.
    WaitUntil([&] {
        RunUnix("Z:\\usr\\bin\\import -window root " + path);
        WIN32_FILE_ATTRIBUTE_DATA file{};
        return !shown || (GetFileAttributesExA(windowsPath.c_str(), GetFileExInfoStandard, &file) &&
                          file.nFileSizeLow > 1024);
    }, 5000);
}

void FocusForKeys(HWND window)
{
    char title[256] = {};
    GetWindowTextA(window, title, sizeof title);
    // The front is the window manager's and the focus the X server's: when
    // another window takes the X focus between the two steps, the window
    // that loses it gives the front to the desktop, and the X focus given
    // back alone does not return it. Both steps are taken again until the
    // front, read after the X focus was given, is still the window's.
    const ULONGLONG end = GetTickCount64() + 3000;
    do {
        WaitUntil([&] {
            SetForegroundWindow(window);
            return GetForegroundWindow() == window;
        }, 3000);
        RunUnix("Z:\\usr\\bin\\xdotool search --onlyvisible --name \"^" + std::string(title) + "$\" windowfocus --sync");
    } while (GetForegroundWindow() != window && GetTickCount64() < end);
}

bool FrontPassedOn(HWND left)
{
    const HWND front = GetForegroundWindow();
    if (front == left) return false;
    // Nobody in front (the window it went to has gone), or the desktop:
    // no thread is left to take the front, or the X focus with it.
    if (!front || front == GetDesktopWindow()) return true;
    // The front's thread is told by a message sent to it, and it makes the
    // window its active one, then sets the focus (and asks the X server for
    // it). Its active window being the front, a message answered after
    // that means the change is over: what its thread does in it sends
    // nothing to another thread, so the answer cannot come from inside it.
    // A thread whose active window was the front already does nothing when
    // told, and sets no focus: the tray's was seen so, its active window the
    // tray and no focus, for seconds after a monitor had hidden itself.
    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(front, nullptr), &thread) || thread.hwndActive != front)
        return false;
    DWORD_PTR answer = 0;
    return SendMessageTimeoutA(front, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, &answer) != 0;
}

std::string DescribeFront()
{
    const HWND front = GetForegroundWindow();
    if (!front) return "nobody in front";
    char name[256] = {};
    GetClassNameA(front, name, sizeof name);
    DWORD process = 0;
    const DWORD threadId = GetWindowThreadProcessId(front, &process);
    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    const bool read = GetGUIThreadInfo(threadId, &thread);
    std::ostringstream text;
    text << "in front: " << front << " of class \"" << name << "\", process " << process << ", thread " << threadId;
    if (read)
        text << "; its thread's active window " << thread.hwndActive << ", focus " << thread.hwndFocus;
    else
        text << "; its thread's state unread";
    return text.str();
}
