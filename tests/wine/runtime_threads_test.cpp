// The program's threads library under the C++ runtime: the check program
// (runtime_threads_check.cpp) runs exceptions, static locals and keys on many
// threads of its own and names the first check that failed by its exit code,
// 10 and the check's number.
#include "tests/common/harness.h"

#include <gtest/gtest.h>

namespace {

TEST(RuntimeThreads, ExceptionsStaticLocalsAndKeysHoldOnManyThreads)
{
    const std::string program = BinDirectory() + "\\runtime_threads_check.exe";
    OpaluneProcess check(CommandLineOf(program, ""), "", program);
    ASSERT_TRUE(check.Started());
    ASSERT_TRUE(check.WaitForExit(30000));
    const char* const failed[] = {"exceptions on many threads", "a slow static local",
                                  "a key's destructor at a thread's end", "the last error across a key"};
    const DWORD code = check.ExitCode();
    EXPECT_EQ(code, 0u) << "failed: " << (code >= 11 && code <= 14 ? failed[code - 11] : "the check itself (it crashed)");
}

} // namespace
