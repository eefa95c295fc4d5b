// UniqueHandle: the one owner of every handle the program acquires (kernel
// objects, GDI objects): the handle is closed when its owner goes, and a
// move leaves the moved-from owner empty, its old handle closed.
#pragma once

#include <windows.h>

#include <utility>

template <class Handle, class Closer>
class UniqueHandle {
public:
    UniqueHandle() = default;
    explicit UniqueHandle(Handle handle) : handle_(handle) {}
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept
    {
        if (this != &other) Reset(std::exchange(other.handle_, nullptr));
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    ~UniqueHandle() { Reset(nullptr); }

    Handle Get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }
    // Ownership goes to the caller (a region the system takes, say).
    Handle Release() { return std::exchange(handle_, nullptr); }

private:
    void Reset(Handle handle)
    {
        if (handle_) Closer()(handle_);
        handle_ = handle;
    }

    Handle handle_ = nullptr;
};

struct CloseKernelHandle {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
struct DeleteGdiObject {
    void operator()(HGDIOBJ handle) const { DeleteObject(handle); }
};

// A kernel object handle (process, thread, event, file).
using KernelHandle = UniqueHandle<HANDLE, CloseKernelHandle>;
// A GDI object (font, bitmap, pen).
template <class Handle>
using GdiObject = UniqueHandle<Handle, DeleteGdiObject>;
