#include "lab/StopRequest.hpp"

#include <gtest/gtest.h>

namespace {

TEST(StopRequest, CtrlCAsksEveryRequestMadeBeforeItAndStaysAskedForThemWhenLaterOnesAreMade)
{
    StopRequest first;
    StopRequest second;
    EXPECT_FALSE(first.asked());
    StopRequest::askAll();
    EXPECT_TRUE(first.asked());
    EXPECT_TRUE(second.asked());

    // A request made afterwards, as a run that starts later makes one, has not been asked, and
    // making it clears nothing for the earlier ones.
    StopRequest later;
    EXPECT_FALSE(later.asked());
    EXPECT_TRUE(first.asked());
    StopRequest::askAll();
    EXPECT_TRUE(later.asked());
}

TEST(StopRequest, AskingOneLeavesTheOthersAlone)
{
    StopRequest asked;
    StopRequest other;
    asked.ask();
    EXPECT_TRUE(asked.asked());
    EXPECT_FALSE(other.asked());
}

}
