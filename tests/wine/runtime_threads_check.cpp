// Runs the C++ runtime on the program's own threads library (app/runtime_threads.cpp)
// under load, as the program does, and exits with 10 and the number of the
// first check that failed (0 when all held: an abort's 3 stays apart); the
// Wine tests read that code.
//   1  exceptions thrown and caught at once on many threads each reach
//      their own thread's handler, and leave none uncaught
//   2  a static local that takes a while to make, and makes another inside,
//      is made once, and every thread that reaches it meanwhile waits for it
//   3  a key's destructor is called with the value when a thread ends, and not
//      for a thread that left it empty
//   4  reading and writing a key keep the thread's last error
// Threads are the system's own: this program, like opalune.exe, uses nothing
// else of a threads library.
#include <pthread.h>
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <exception>
#include <vector>

namespace {

constexpr int kThreads = 24;

// What the threads of one run share. They start together, so that they
// overlap.
struct Run {
    HANDLE start = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::atomic<int> failed{0};
    pthread_key_t key = 0;
    std::atomic<int> destroyed{0}; // the key's value, told of its destructor
};

struct Thrown {
    DWORD thread;
    int round;
};

DWORD WINAPI ThrowMany(void* shared)
{
    Run& run = *static_cast<Run*>(shared);
    const DWORD self = GetCurrentThreadId();
    WaitForSingleObject(run.start, INFINITE);
    for (int round = 0; round < 300; ++round) {
        try {
            try {
                throw Thrown{self, round};
            } catch (const Thrown& first) {
                // A second exception while the first is being handled: the
                // runtime keeps both in this thread's state.
                try {
                    throw round;
                } catch (int again) {
                    if (again != first.round) ++run.failed;
                }
                throw;
            }
        } catch (const Thrown& caught) {
            if (caught.thread != self || caught.round != round || std::uncaught_exceptions() != 0) ++run.failed;
        }
    }
    return 0;
}

// How often the slow static local below was made: constant-initialised, so
// reading it needs no guard of its own.
std::atomic<int>& Made()
{
    static std::atomic<int> made{0};
    return made;
}

int Inner()
{
    Sleep(50);
    return 1;
}

// Made while another static local is made inside it, on the same thread.
struct Slow {
    Slow()
    {
        static const int inner = Inner();
        Sleep(200);
        value = ++Made() * inner;
    }
    int value;
};

DWORD WINAPI ReachSlow(void* shared)
{
    Run& run = *static_cast<Run*>(shared);
    WaitForSingleObject(run.start, INFINITE);
    static Slow slow;
    if (slow.value != 1) ++run.failed;
    return 0;
}

// A key's destructor gets only the value: here, the run's count. A call for
// a thread that left the key empty would come with nothing, and is counted
// apart.
std::atomic<int>& EmptyDestroyed()
{
    static std::atomic<int> calls{0};
    return calls;
}

void Destroy(void* value)
{
    if (value)
        ++*static_cast<std::atomic<int>*>(value);
    else
        ++EmptyDestroyed();
}

DWORD WINAPI SetKey(void* shared)
{
    Run& run = *static_cast<Run*>(shared);
    pthread_setspecific(run.key, &run.destroyed);
    return pthread_getspecific(run.key) == &run.destroyed ? 0 : 1;
}

DWORD WINAPI LeaveKey(void* shared)
{
    return pthread_getspecific(static_cast<Run*>(shared)->key) == nullptr ? 0 : 1;
}

// Runs `count` threads of `routine` together, until all have ended; whether
// each started and ended with 0.
bool RunAll(LPTHREAD_START_ROUTINE routine, Run& run, int count)
{
    std::vector<HANDLE> threads;
    ResetEvent(run.start);
    for (int i = 0; i < count; ++i) {
        HANDLE thread = CreateThread(nullptr, 0, routine, &run, 0, nullptr);
        if (!thread) break;
        threads.push_back(thread);
    }
    SetEvent(run.start);
    bool allZero = static_cast<int>(threads.size()) == count;
    for (HANDLE thread : threads) {
        WaitForSingleObject(thread, INFINITE);
        DWORD code = 1;
        GetExitCodeThread(thread, &code);
        allZero = allZero && code == 0;
        CloseHandle(thread);
    }
    return allZero;
}

int Check()
{
    Run run;
    if (!RunAll(ThrowMany, run, kThreads) || run.failed != 0) return 1;
    if (!RunAll(ReachSlow, run, kThreads) || run.failed != 0 || Made() != 1) return 2;

    if (pthread_key_create(&run.key, Destroy) != 0) return 3;
    if (!RunAll(LeaveKey, run, 1) || EmptyDestroyed() != 0 || run.destroyed != 0) return 3;
    if (!RunAll(SetKey, run, 1) || run.destroyed != 1) return 3;

    SetLastError(ERROR_FILE_NOT_FOUND);
    pthread_setspecific(run.key, &run.destroyed);
    const bool keptBySet = GetLastError() == ERROR_FILE_NOT_FOUND;
    const bool read = pthread_getspecific(run.key) == &run.destroyed;
    const bool keptByGet = GetLastError() == ERROR_FILE_NOT_FOUND;
    pthread_setspecific(run.key, nullptr); // the run ends before this thread does
    return keptBySet && read && keptByGet ? 0 : 4;
}

} // namespace

int main()
{
    const int failed = Check();
    if (failed) std::fprintf(stderr, "runtime_threads_check: check %d failed\n", failed);
    return failed ? 10 + failed : 0;
}
