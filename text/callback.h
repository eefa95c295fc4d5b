// Callback: a callable kept by value, as std::function keeps one, in less
// code. A callable the size of a pointer that is copied as bytes (a lambda
// that takes `this` or a window, as most of the program's do) is kept in
// place: its call is all the code it brings. Any other is kept on the heap,
// with one function that copies or frees it. Calling an empty one throws
// std::bad_function_call, as std::function does. Portable.
#pragma once

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

[[noreturn, gnu::cold, gnu::noinline]] inline void ThrowEmptyCallback()
{
    throw std::bad_function_call();
}

template <class Signature>
class Callback;

template <class R, class... Args>
class Callback<R(Args...)> {
    union Store {
        void* heap;
        alignas(void*) unsigned char bytes[sizeof(void*)];
    };
    using Call = R (*)(Store&, Args&&...);
    using Manage = void* (*)(void* object, bool copy); // a copy of the object, or frees it

    template <class F>
    static constexpr bool kInPlace = sizeof(F) <= sizeof(Store) && alignof(F) <= alignof(Store) &&
                                     std::is_trivially_copyable_v<F> && std::is_trivially_destructible_v<F>;

    template <class F>
    using Accepts = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Callback> &&
                                     std::is_invocable_r_v<R, std::decay_t<F>&, Args...>>;

public:
    Callback() noexcept = default;
    Callback(std::nullptr_t) noexcept {}
    template <class F, class = Accepts<F>>
    Callback(F&& f)
    {
        using Kept = std::decay_t<F>;
        if constexpr (kInPlace<Kept>) {
            ::new (static_cast<void*>(store_.bytes)) Kept(std::forward<F>(f));
            call_ = &CallInPlace<Kept>;
        } else {
            store_.heap = new Kept(std::forward<F>(f));
            call_ = &CallOnHeap<Kept>;
            manage_ = &ManageOnHeap<Kept>;
        }
    }
    Callback(const Callback& other) : store_(other.store_)
    {
        if (other.manage_) store_.heap = other.manage_(other.store_.heap, true);
        call_ = other.call_;
        manage_ = other.manage_;
    }
    Callback(Callback&& other) noexcept : store_(other.store_), call_(other.call_), manage_(other.manage_)
    {
        other.call_ = nullptr;
        other.manage_ = nullptr;
    }
    Callback& operator=(Callback other) noexcept
    {
        std::swap(store_, other.store_);
        std::swap(call_, other.call_);
        std::swap(manage_, other.manage_);
        return *this;
    }
    ~Callback()
    {
        if (manage_) manage_(store_.heap, false);
    }

    explicit operator bool() const noexcept { return call_ != nullptr; }
    friend bool operator==(const Callback& callback, std::nullptr_t) noexcept { return !callback; }

    R operator()(Args... args) const
    {
        if (!call_) ThrowEmptyCallback();
        return call_(store_, std::forward<Args>(args)...);
    }

private:
    template <class F>
    static R CallInPlace(Store& store, Args&&... args)
    {
        return static_cast<R>((*std::launder(reinterpret_cast<F*>(store.bytes)))(std::forward<Args>(args)...));
    }
    template <class F>
    static R CallOnHeap(Store& store, Args&&... args)
    {
        return static_cast<R>((*static_cast<F*>(store.heap))(std::forward<Args>(args)...));
    }
    template <class F>
    static void* ManageOnHeap(void* object, bool copy)
    {
        if (copy) return new F(*static_cast<const F*>(object));
        delete static_cast<F*>(object);
        return nullptr;
    }

    mutable Store store_{};
    Call call_ = nullptr;
    Manage manage_ = nullptr;
};
