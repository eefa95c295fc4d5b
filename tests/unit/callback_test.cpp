#include "text/callback.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Counts the copies of a callable and of it the ones still alive.
struct Counts {
    int copies = 0;
    int alive = 0;
};

struct Counted {
    explicit Counted(Counts& counts) : counts(&counts) { ++counts.alive; }
    Counted(const Counted& other) : counts(other.counts), calls(other.calls)
    {
        ++counts->copies;
        ++counts->alive;
    }
    Counted(Counted&& other) noexcept : counts(other.counts), calls(other.calls) { ++counts->alive; }
    ~Counted() { --counts->alive; }
    int operator()() { return ++calls; }

    Counts* counts;
    int calls = 0;
};

} // namespace

TEST(Callback, AKeptCallableIsCopiedOnceACopyAndFreedWithItsLastHolder)
{
    Counts counts;
    {
        Callback<int()> first{Counted(counts)};
        EXPECT_EQ(counts.alive, 1);
        Callback<int()> second = first;
        EXPECT_EQ(counts.copies, 1);
        EXPECT_EQ(counts.alive, 2);
        Callback<int()> moved = std::move(first);
        EXPECT_FALSE(first);
        EXPECT_EQ(counts.copies, 1) << "a move takes the callable, it does not copy it";
        second = nullptr;
        EXPECT_EQ(counts.alive, 1);
        moved = Callback<int()>{};
        EXPECT_EQ(counts.alive, 0);
    }
    EXPECT_EQ(counts.alive, 0);
}

// A mutable lambda keeps its state between calls, and a copy has a state
// of its own, whether it is kept in place (a pointer's size) or on the heap.
TEST(Callback, EachCopyKeepsItsOwnStateInPlaceAndOnTheHeap)
{
    const auto inPlace = [n = 0]() mutable { return ++n; };
    const auto onHeap = [n = 0, name = std::string("kept on the heap")]() mutable { return name.empty() ? 0 : ++n; };
    static_assert(sizeof(inPlace) <= sizeof(void*));
    static_assert(!std::is_trivially_copyable_v<decltype(onHeap)>);
    for (Callback<int()> callback : {Callback<int()>(inPlace), Callback<int()>(onHeap)}) {
        EXPECT_EQ(callback(), 1);
        EXPECT_EQ(callback(), 2);
        Callback<int()> copy = callback;
        EXPECT_EQ(copy(), 3);
        EXPECT_EQ(copy(), 4);
        EXPECT_EQ(callback(), 3) << "the copy's calls are its own";
    }
}

TEST(Callback, AnEmptyOneSaysSoAndThrowsWhenCalled)
{
    Callback<void(int)> callback;
    EXPECT_FALSE(callback);
    EXPECT_TRUE(callback == nullptr);
    EXPECT_THROW(callback(1), std::bad_function_call);
    callback = [](int) {};
    EXPECT_TRUE(callback);
    EXPECT_TRUE(callback != nullptr);
}

// Arguments reach the callable as the signature passes them: a reference
// as the caller's object, a value moved on, not copied.
TEST(Callback, ArgumentsArePassedOnAsTheSignatureTakesThem)
{
    Callback<void(std::string&, std::unique_ptr<int>)> callback = [](std::string& text, std::unique_ptr<int> value) {
        text += std::to_string(*value);
    };
    std::string text = "n=";
    callback(text, std::make_unique<int>(7));
    EXPECT_EQ(text, "n=7");

    Callback<Callback<int()>()> maker = [] { return [] { return 42; }; };
    EXPECT_EQ(maker()(), 42);
}
