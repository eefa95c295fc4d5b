// LockScope: an exclusive hold of a slim reader/writer lock for one scope;
// UnlockScope: the lock let go for one scope inside a LockScope, and held
// again after it (for a call that must not run under the lock). The one way
// the program takes its locks, so that none is left held when a scope ends
// by an exception.
#pragma once

#include <windows.h>

class LockScope {
public:
    explicit LockScope(SRWLOCK& lock) : lock_(lock) { AcquireSRWLockExclusive(&lock_); }
    LockScope(const LockScope&) = delete;
    LockScope& operator=(const LockScope&) = delete;
    ~LockScope() { ReleaseSRWLockExclusive(&lock_); }

private:
    SRWLOCK& lock_;
};

class UnlockScope {
public:
    explicit UnlockScope(SRWLOCK& lock) : lock_(lock) { ReleaseSRWLockExclusive(&lock_); }
    UnlockScope(const UnlockScope&) = delete;
    UnlockScope& operator=(const UnlockScope&) = delete;
    ~UnlockScope() { AcquireSRWLockExclusive(&lock_); }

private:
    SRWLOCK& lock_;
};
