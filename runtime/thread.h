// StartThread: runs `body` on a thread of its own that nobody waits for;
// false when the system cannot start one, and `body` is then not run.
// `stackReserve` bytes of stack are reserved (0: the program's default).
#pragma once

#include "text/callback.h"

#include <windows.h>


bool StartThread(Callback<void()> body, SIZE_T stackReserve = 0);
