#include "looks/answer_memo.h"

#include <gtest/gtest.h>

namespace {

TEST(AnswerMemo, AThreadCountsAsAnsweringForAMomentAfterItAnswered)
{
    AnswerMemo memo(50);
    EXPECT_FALSE(memo.AnsweredLately(7, 1000)) << "never asked";
    memo.Answered(7, 1000);
    EXPECT_TRUE(memo.AnsweredLately(7, 1000));
    EXPECT_TRUE(memo.AnsweredLately(7, 1050));
    EXPECT_FALSE(memo.AnsweredLately(7, 1051));
    EXPECT_FALSE(memo.AnsweredLately(8, 1010)) << "another thread";
    // A worker whose clock was read before another's answer came in.
    EXPECT_TRUE(memo.AnsweredLately(7, 990));
    memo.Answered(7, 1040);
    memo.Answered(7, 1020); // an older answer told late keeps the newer one
    EXPECT_TRUE(memo.AnsweredLately(7, 1090));
    EXPECT_FALSE(memo.AnsweredLately(7, 1091));
}

TEST(AnswerMemo, AThreadThatDidNotAnswerIsAskedAgainAtOnce)
{
    AnswerMemo memo(50);
    memo.Answered(7, 1000);
    memo.Answered(8, 1000);
    memo.DidNotAnswer(7);
    EXPECT_FALSE(memo.AnsweredLately(7, 1001));
    EXPECT_TRUE(memo.AnsweredLately(8, 1001));
}

} // namespace
