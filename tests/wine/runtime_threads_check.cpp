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

struct Thrown {
    DWORD thread;
    int round;
};

// The threads of a run start together, so that they overlap.
HANDLE start;

DWORD WINAPI ThrowMany(void* failed)
{
    const DWORD self = GetCurrentThreadId();
    WaitForSingleObject(start, INFINITE);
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
                    if (again != first.round) ++*static_cast<std::atomic<int>*>(failed);
                }
                throw;
            }
        } catch (const Thrown& caught) {
            if (caught.thread != self || caught.round != round || std::uncaught_exceptions() != 0)
                ++*static_cast<std::atomic<int>*>(failed);
        }
    }
    return 0;
}

std::atomic<int> made{0};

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
        value = ++made * inner;
    }
    int value;
};

DWORD WINAPI ReachSlow(void* seen)
{
    WaitForSingleObject(start, INFINITE);
    static Slow slow;
    static_cast<std::atomic<int>*>(seen)->fetch_add(slow.value == 1 ? 1 : 1000);
    return 0;
}

std::atomic<int> destroyed{0};
std::atomic<void*> destroyedWith{nullptr};

void Destroy(void* value)
{
    ++destroyed;
    destroyedWith = value;
}

int marker;
pthread_key_t key;

DWORD WINAPI SetKey(void*)
{
    pthread_setspecific(key, &marker);
    return pthread_getspecific(key) == &marker ? 0 : 1;
}

DWORD WINAPI LeaveKey(void*) { return pthread_getspecific(key) == nullptr ? 0 : 1; }

bool RunAll(LPTHREAD_START_ROUTINE routine, void* argument, int count)
{
    std::vector<HANDLE> threads;
    ResetEvent(start);
    for (int i = 0; i < count; ++i) {
        HANDLE thread = CreateThread(nullptr, 0, routine, argument, 0, nullptr);
        if (!thread) return false;
        threads.push_back(thread);
    }
    SetEvent(start);
    bool allZero = true;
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
    std::atomic<int> failed{0};
    start = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!RunAll(ThrowMany, &failed, kThreads) || failed != 0) return 1;

    std::atomic<int> seen{0};
    if (!RunAll(ReachSlow, &seen, kThreads) || made != 1 || seen != kThreads) return 2;

    if (pthread_key_create(&key, Destroy) != 0) return 3;
    if (!RunAll(LeaveKey, nullptr, 1) || destroyed != 0) return 3;
    if (!RunAll(SetKey, nullptr, 1) || destroyed != 1 || destroyedWith != &marker) return 3;

    SetLastError(ERROR_FILE_NOT_FOUND);
    pthread_setspecific(key, &marker);
    if (GetLastError() != ERROR_FILE_NOT_FOUND || pthread_getspecific(key) != &marker ||
        GetLastError() != ERROR_FILE_NOT_FOUND)
        return 4;
    return 0;
}

} // namespace

int main()
{
    const int failed = Check();
    if (failed) std::fprintf(stderr, "runtime_threads_check: check %d failed\n", failed);
    return failed ? 10 + failed : 0;
}
