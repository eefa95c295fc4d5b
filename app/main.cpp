// Start-up. The process begins here rather than in the C runtime's start-up
// code, which readies what this program never uses: the runtime's parsed
// arguments and environment tables, wildcards, the floating-point unit's
// old precision, fixes for data imported from libraries, and a filter for
// C++ exceptions that escape every frame (none can: each thread, window
// procedure and callback of the program is noexcept). What it needs of it
// is here. The argument text comes from the process's own command line, by
// the program's rule for skipping its name.
#include "app/command_line.h"
#include "app/entry.h"

#include <windows.h>
#include "runtime/wide_text.h"

#include <cstdlib>

extern "C" {
void __main(); // runs the static constructors, and leaves their destructors to exit
void __set_app_type(int type);
constexpr int kWindowedProgram = 2; // the C runtime then tells of an abort in a box, not on a console

// What is left for exit, kept in the C runtime's own list, last first.
int atexit(void (*function)())
{
    return _onexit(reinterpret_cast<_onexit_t>(function)) ? 0 : -1;
}

[[noreturn]] void OpaluneStart() noexcept
{
    __set_app_type(kWindowedProgram);
    __main();
    std::exit(Entry(ArgumentText(Narrow(GetCommandLineW()))));
}
}
