// ShowErrorBox: how the program reports a failure, wherever it happens: an
// error box with the program's title as caption and the message as the
// exception display writes it. The application's own display, the tool
// windows' handlers and every callback's last resort all come here.
#pragma once

#include <windows.h>

#include <string>

void ShowErrorBox(HWND owner, const std::string& message);

// A failure met inside a callback (a tool window's handler, a hook, a
// timer): the application window of this process, where there is one, logs
// it and shows its error box from its own message loop once the callback
// is over, so that no box opens inside a hook; without one, the box comes
// at once.
void ReportError(const std::string& message);

// How the application window takes them: ErrorMessage is posted, its
// lParam a std::string made with new, which the window deletes;
// LogMessage is sent, its lParam a const std::string*, and is handled even
// on a thread whose callback failed (it only writes a line).
UINT ErrorMessage();
UINT LogMessage();

// The last resort at the edge of a callback, inside a catch (...): the
// exception being handled, of whatever type, leaves the program in a state
// it cannot go on in. It is reported in a box, during which none of the
// thread's windows runs a handler any more (ThisThreadFailed), and then the
// thread's message loop ends, so the program gives back what it changed as
// it ends.
void ReportUnexpectedException();
bool ThisThreadFailed();
