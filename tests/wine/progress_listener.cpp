// A case that runs long says so every ten seconds while it runs, so that a
// run of the suite in a terminal is never silent for long (the Wine suite
// takes minutes, and some cases, such as the savers racing Remember, most
// of one).
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

class ProgressListener : public testing::EmptyTestEventListener {
public:
    ~ProgressListener() override { Stop(); }

private:
    static constexpr DWORD kEveryMs = 10000;

    void OnTestStart(const testing::TestInfo& test) override
    {
        Stop();
        name_ = std::string(test.test_suite_name()) + "." + test.name();
        ResetEvent(done_);
        thread_ = CreateThread(nullptr, 0, Say, this, 0, nullptr);
    }
    void OnTestEnd(const testing::TestInfo&) override { Stop(); }

    void Stop()
    {
        if (!thread_) return;
        SetEvent(done_);
        WaitForSingleObject(thread_, INFINITE);
        CloseHandle(thread_);
        thread_ = nullptr;
    }

    static DWORD WINAPI Say(void* self)
    {
        auto* listener = static_cast<ProgressListener*>(self);
        for (DWORD seconds = kEveryMs / 1000; WaitForSingleObject(listener->done_, kEveryMs) == WAIT_TIMEOUT; seconds += kEveryMs / 1000) {
            std::printf("  ... %s, %lu s\n", listener->name_.c_str(), static_cast<unsigned long>(seconds));
            std::fflush(stdout);
        }
        return 0;
    }

    HANDLE done_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE thread_ = nullptr;
    std::string name_;
};

// Installed before main runs the cases; gtest owns and deletes it.
const bool kInstalled = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new ProgressListener);
    return true;
}();

} // namespace
