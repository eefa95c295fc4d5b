// What the C++ runtime asks of a threads library, on the system's own locks.
//
// This compiler's C++ runtime is built on a POSIX threads library, and it
// calls ten of its functions: its exceptions keep their state per thread in
// emulated thread-local storage (a key and a once), a static local waits for
// another thread initialising it (a mutex and a condition), and its pools take
// a mutex. The program makes its threads with the system's own calls and uses
// nothing else of that library, whose 26 KiB would otherwise come along.
// These definitions come first in the link, so none of it is linked in; a
// later need of another of its functions fails the link with two definitions
// of one name, never silently.
//
// The types and their static initialisers are the library's own (its header):
// a mutex or a condition is a pointer-sized word that starts as a small
// negative marker and holds, once first used, the system lock it stands for.
#include <pthread.h>
#include <windows.h>

#include <cerrno>

#if defined(__MINGW32__)
namespace {

// The markers of the header's static initialisers: -1 plain, -2 error-checking,
// -3 recursive. A critical section serves all three, since the runtime never
// relies on a lock refusing its own thread.
bool IsMarker(intptr_t word) { return word >= -3 && word <= -1; }

template <typename Lock>
Lock* Made(intptr_t* word, void (*start)(Lock*), void (*end)(Lock*))
{
    intptr_t seen = __atomic_load_n(word, __ATOMIC_ACQUIRE);
    if (!IsMarker(seen))
        return reinterpret_cast<Lock*>(seen);
    auto* made = static_cast<Lock*>(HeapAlloc(GetProcessHeap(), 0, sizeof(Lock)));
    if (!made)
        return nullptr;
    start(made);
    // Two threads may make one at once: the first to store it wins, and the
    // other's goes back.
    if (__atomic_compare_exchange_n(word, &seen, reinterpret_cast<intptr_t>(made), false, __ATOMIC_ACQ_REL,
            __ATOMIC_ACQUIRE))
        return made;
    end(made);
    HeapFree(GetProcessHeap(), 0, made);
    return reinterpret_cast<Lock*>(seen);
}

void StartSection(CRITICAL_SECTION* section) { InitializeCriticalSection(section); }
void EndSection(CRITICAL_SECTION* section) { DeleteCriticalSection(section); }
void StartCondition(CONDITION_VARIABLE* condition) { InitializeConditionVariable(condition); }
void EndCondition(CONDITION_VARIABLE*) {}

CRITICAL_SECTION* SectionOf(pthread_mutex_t* mutex)
{
    return Made<CRITICAL_SECTION>(mutex, StartSection, EndSection);
}

CONDITION_VARIABLE* ConditionOf(pthread_cond_t* condition)
{
    return Made<CONDITION_VARIABLE>(condition, StartCondition, EndCondition);
}

// A once runs its function on the first caller; the others wait until it has
// returned. 0 has not run, 1 runs, 2 has run.
constexpr long kOnceRunning = 1;
constexpr long kOnceDone = 2;

} // namespace

extern "C" {

int pthread_mutex_init(pthread_mutex_t* mutex, const pthread_mutexattr_t*)
{
    *mutex = PTHREAD_MUTEX_INITIALIZER;
    return SectionOf(mutex) ? 0 : ENOMEM;
}

int pthread_mutex_destroy(pthread_mutex_t* mutex)
{
    if (!IsMarker(*mutex)) {
        auto* section = reinterpret_cast<CRITICAL_SECTION*>(*mutex);
        DeleteCriticalSection(section);
        HeapFree(GetProcessHeap(), 0, section);
    }
    *mutex = PTHREAD_MUTEX_INITIALIZER;
    return 0;
}

int pthread_mutex_lock(pthread_mutex_t* mutex)
{
    CRITICAL_SECTION* section = SectionOf(mutex);
    if (!section)
        return ENOMEM;
    EnterCriticalSection(section);
    return 0;
}

int pthread_mutex_unlock(pthread_mutex_t* mutex)
{
    if (IsMarker(*mutex))
        return EPERM; // never locked
    LeaveCriticalSection(reinterpret_cast<CRITICAL_SECTION*>(*mutex));
    return 0;
}

int pthread_cond_wait(pthread_cond_t* condition, pthread_mutex_t* mutex)
{
    CONDITION_VARIABLE* made = ConditionOf(condition);
    if (!made)
        return ENOMEM;
    if (IsMarker(*mutex))
        return EPERM;
    SleepConditionVariableCS(made, reinterpret_cast<CRITICAL_SECTION*>(*mutex), INFINITE);
    return 0;
}

int pthread_cond_broadcast(pthread_cond_t* condition)
{
    // A condition no one has waited on has no one to wake.
    if (!IsMarker(*condition))
        WakeAllConditionVariable(reinterpret_cast<CONDITION_VARIABLE*>(*condition));
    return 0;
}

int pthread_once(pthread_once_t* once, void (*function)(void))
{
    if (__atomic_load_n(once, __ATOMIC_ACQUIRE) == kOnceDone)
        return 0;
    long idle = 0;
    if (__atomic_compare_exchange_n(once, &idle, kOnceRunning, false, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE)) {
        function();
        __atomic_store_n(once, kOnceDone, __ATOMIC_RELEASE);
        return 0;
    }
    while (__atomic_load_n(once, __ATOMIC_ACQUIRE) != kOnceDone)
        SwitchToThread();
    return 0;
}

// A key is a fiber-local slot: the system calls its destructor with the
// thread's value when the thread ends, as a key's destructor is called.
int pthread_key_create(pthread_key_t* key, void (*destructor)(void*))
{
    DWORD slot = FlsAlloc(reinterpret_cast<PFLS_CALLBACK_FUNCTION>(destructor));
    if (slot == FLS_OUT_OF_INDEXES)
        return EAGAIN;
    *key = slot;
    return 0;
}

// The runtime reads a key inside its exception handling, between a failed
// call and the code that asks why it failed: the thread's last error stays as
// it was.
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
