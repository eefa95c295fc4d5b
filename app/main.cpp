// Start-up: the argument text comes from the process's own command line, by
// the program's rule for skipping its name, not by the C runtime's parsing.
#include "app/command_line.h"
#include "app/entry.h"

#include <windows.h>
#include "runtime/wide_text.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    return Entry(ArgumentText(Narrow(GetCommandLineW())));
}
