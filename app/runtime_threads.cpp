// What the C++ runtime asks of a threads library, on the system's own locks.
//
// This compiler's C++ runtime is built on a POSIX threads library, and it
// calls ten of its functions: its exceptions keep their state per thread in
// emulated thread-local storage (a key and a once), a static local waits for
// another thread initialising it (a mutex and a condition), and its pools take
// a mutex. The program makes its threads with the system's own calls and uses
// nothing else of that library, whose 26 KiB would otherwise come along.
// These definitions come first in the link, so none of it is linked in. A
// later need of another of its functions would bring the library's versions
// of these too, which the whole-program link takes without a word: the build
// fails then (cmake/no_threads_library.cmake reads the link's map).
//
// The types and their static initialisers are the library's own (its header):
// a mutex or a condition is a pointer-sized word that starts as a small
// negative marker. The system's slim lock and condition variable are words
// of that size that start as 0, so the word itself becomes the system's
// lock on first use, and no call here allocates or fails. No lock state of
// the system's is ever a marker: that would be a wait block at the top of
// the address space, or 2^60 readers.
#include <pthread.h>
#include <windows.h>

#include <cerrno>

#if defined(__MINGW32__)
namespace {

static_assert(sizeof(pthread_mutex_t) == sizeof(SRWLOCK) && sizeof(pthread_cond_t) == sizeof(CONDITION_VARIABLE));

// The markers of the header's static initialisers: -1 plain, -2 error-checking,
// -3 recursive. One slim lock serves all three: the runtime's one recursive
// lock (static locals') is held only while it looks at a guard, and never
// taken twice by one thread.
bool IsMarker(intptr_t word) { return word >= -3 && word <= -1; }

// The word as the system's lock or condition, a marker made 0 first; two
// threads may do so at once, and either way the word is 0 or in use after.
template <typename SystemWord>
SystemWord* Started(intptr_t* word)
{
    intptr_t seen = __atomic_load_n(word, __ATOMIC_ACQUIRE);
    if (IsMarker(seen)) __atomic_compare_exchange_n(word, &seen, 0, false, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE);
    return reinterpret_cast<SystemWord*>(word);
}

SRWLOCK* LockOf(pthread_mutex_t* mutex) { return Started<SRWLOCK>(mutex); }
CONDITION_VARIABLE* ConditionOf(pthread_cond_t* condition) { return Started<CONDITION_VARIABLE>(condition); }

// A once runs its function on the first caller; the others wait until it has
// returned. 0 has not run, 1 runs, 2 has run.
constexpr long kOnceRunning = 1;
constexpr long kOnceDone = 2;

} // namespace

extern "C" {

int pthread_mutex_init(pthread_mutex_t* mutex, const pthread_mutexattr_t*)
{
    *mutex = 0;
    return 0;
}

int pthread_mutex_destroy(pthread_mutex_t* mutex)
{
    *mutex = PTHREAD_MUTEX_INITIALIZER;
    return 0;
}

int pthread_mutex_lock(pthread_mutex_t* mutex)
{
    AcquireSRWLockExclusive(LockOf(mutex));
    return 0;
}

int pthread_mutex_unlock(pthread_mutex_t* mutex)
{
    ReleaseSRWLockExclusive(LockOf(mutex));
    return 0;
}

int pthread_cond_wait(pthread_cond_t* condition, pthread_mutex_t* mutex)
{
    SleepConditionVariableSRW(ConditionOf(condition), LockOf(mutex), INFINITE, 0);
    return 0;
}

int pthread_cond_broadcast(pthread_cond_t* condition)
{
    WakeAllConditionVariable(ConditionOf(condition));
    return 0;
}

int pthread_once(pthread_once_t* once, void (*function)(void))
{
    if (__atomic_load_n(once, __ATOMIC_ACQUIRE) == kOnceDone) return 0;
    long idle = 0;
    if (__atomic_compare_exchange_n(once, &idle, kOnceRunning, false, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE)) {
        function();
        __atomic_store_n(once, kOnceDone, __ATOMIC_RELEASE);
        return 0;
    }
    while (__atomic_load_n(once, __ATOMIC_ACQUIRE) != kOnceDone) SwitchToThread();
    return 0;
}

// A key is a fiber-local slot: the system calls its destructor with the
// thread's value when the thread ends, as a key's destructor is called.
int pthread_key_create(pthread_key_t* key, void (*destructor)(void*))
{
    DWORD slot = FlsAlloc(reinterpret_cast<PFLS_CALLBACK_FUNCTION>(destructor));
    if (slot == FLS_OUT_OF_INDEXES) return EAGAIN;
    *key = slot;
    return 0;
}

// Every thread-local variable is read through the runtime's key, also
// between a failed call and the code that asks why it failed: the thread's
// last error stays as it was.
void* pthread_getspecific(pthread_key_t key)
{
    DWORD lastError = GetLastError();
    void* value = FlsGetValue(key);
    SetLastError(lastError);
    return value;
}

int pthread_setspecific(pthread_key_t key, const void* value)
{
    DWORD lastError = GetLastError();
    BOOL stored = FlsSetValue(key, const_cast<void*>(value));
    SetLastError(lastError);
    return stored ? 0 : ENOMEM;
}

} // extern "C"
#endif
