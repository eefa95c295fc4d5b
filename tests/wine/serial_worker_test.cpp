// The serial worker on a real thread and message loop: a job that throws is
// handed back as its failure, with what went wrong, and the jobs after it
// still run and answer, in order.
#include "tests/common/harness.h"
#include "text/exception.h"
#include "vcl/serial_worker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Handles this thread's messages until `done`, or for at most timeoutMs.
template <class Condition>
bool PumpUntil(Condition done, DWORD timeoutMs = 5000)
{
    const DWORD start = GetTickCount();
    MSG msg;
    while (!done()) {
        if (GetTickCount() - start > timeoutMs) return false;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

TEST(SerialWorker, AJobThatThrowsIsToldAndTheNextStillRuns)
{
    SerialWorker worker;
    std::vector<std::string> heard;
    const auto answer = [&](std::string said) {
        return [&heard, said]() -> std::function<void()> { return [&heard, said] { heard.push_back(said); }; };
    };
    const auto failed = [&](const std::string& what) { heard.push_back("failed: " + what); };
    ASSERT_TRUE(worker.Post(answer("first"), failed));
    ASSERT_TRUE(worker.Post([]() -> std::function<void()> { throw Exception("the disk went away"); }, failed));
    ASSERT_TRUE(worker.Post([]() -> std::function<void()> { throw 7; }, failed));
    ASSERT_TRUE(worker.Post(answer("after"), failed));
    ASSERT_TRUE(PumpUntil([&] { return heard.size() == 4; })) << heard.size();
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "failed: the disk went away", "failed: an unexpected error", "after"}));
}

} // namespace
