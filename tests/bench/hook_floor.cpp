// The floor of the rule latencies: a process of its own with out-of-context
// window-event hooks that do only what a rule of Alpha and InactiveAlpha
// does, with nothing around them. A window whose title starts with the
// prefix gets its opacity as it is made or shows (Alpha in front,
// InactiveAlpha not), and a change of the window in front swaps the two.
// Its command line: PREFIX ALPHA INACTIVE_ALPHA, the prefix as it is,
// spaces and all. It runs until it is ended.
#include <windows.h>

#include <cstdlib>
#include <cstring>

namespace {

struct Floor {
    char prefix[64] = {};
    BYTE alpha = 255;
    BYTE inactive = 255;
    HWND front = nullptr;
};

Floor& State()
{
    static Floor floor; // the hook's callback carries no context of its own
    return floor;
}

bool Matches(HWND window)
{
    char title[128] = {};
    GetWindowTextA(window, title, sizeof title);
    return std::strncmp(title, State().prefix, std::strlen(State().prefix)) == 0;
}

void Set(HWND window, BYTE alpha)
{
    SetWindowLongA(window, GWL_EXSTYLE, GetWindowLongA(window, GWL_EXSTYLE) | WS_EX_LAYERED);
    SetLayeredWindowAttributes(window, 0, alpha, LWA_ALPHA);
}

void CALLBACK Event(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG, DWORD, DWORD)
{
    if (object != OBJID_WINDOW || !window) return;
    Floor& floor = State();
    // Wine tells of a window of another process when it is made, not when
    // it shows; a window is titled by then.
    if ((event == EVENT_OBJECT_CREATE || event == EVENT_OBJECT_SHOW) && Matches(window))
        Set(window, window == GetForegroundWindow() ? floor.alpha : floor.inactive);
    if (event != EVENT_SYSTEM_FOREGROUND) return;
    if (floor.front && floor.front != window && IsWindow(floor.front) && Matches(floor.front)) Set(floor.front, floor.inactive);
    floor.front = window;
    if (Matches(window)) Set(window, floor.alpha);
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR arguments, int)
{
    Floor& floor = State();
    // The two numbers are the last words: the prefix may hold spaces.
    char* inactive = std::strrchr(arguments, ' ');
    if (!inactive) return 1;
    *inactive = '\0';
    char* alpha = std::strrchr(arguments, ' ');
    if (!alpha) return 1;
    *alpha = '\0';
    std::strncpy(floor.prefix, arguments, sizeof floor.prefix - 1);
    floor.alpha = static_cast<BYTE>(std::atoi(alpha + 1));
    floor.inactive = static_cast<BYTE>(std::atoi(inactive + 1));
    floor.front = GetForegroundWindow();
    const HWINEVENTHOOK appeared =
        SetWinEventHook(EVENT_OBJECT_CREATE, EVENT_OBJECT_SHOW, nullptr, Event, 0, 0, WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
    const HWINEVENTHOOK front = SetWinEventHook(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND, nullptr, Event, 0, 0,
                                                WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
    UnhookWinEvent(appeared);
    UnhookWinEvent(front);
    return 0;
}
