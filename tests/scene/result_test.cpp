// Results and statuses: a value or a message, and a failure's value never read.
#include "scene/Result.h"

#include <gtest/gtest.h>

#include <string>

namespace orvel {
namespace {

TEST(Result, HoldsAValueOrAMessage) {
  const Result<int> ok = 7;
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok.value(), 7);
  const Result<int> bad = Result<int>::Fail("no such file");
  EXPECT_FALSE(bad);
  EXPECT_EQ(bad.error(), "no such file");
  EXPECT_TRUE(Status::Ok());
  const Status failed = Status::Fail("disk full");
  EXPECT_FALSE(failed);
  EXPECT_EQ(failed.error(), "disk full");
}

TEST(ResultDeathTest, TheValueOfAFailureStopsTheProgramWithItsMessage) {
  // EXPECT_DEATH runs the statement in a child process and matches its error output against a
  // regular expression, hence the escaped parentheses.
  EXPECT_DEATH((void)Result<int>::Fail("no such file").value(),
               "value\\(\\) of a failed result: no such file");
  Result<std::string> bad = Result<std::string>::Fail("cut short");
  // Here value() is called on a named object and in the next check on an rvalue; both ways must
  // stop on a failure.
  EXPECT_DEATH((void)bad.value().size(), "cut short");
  EXPECT_DEATH((void)std::move(bad).value(), "cut short");
}

}  // namespace
}  // namespace orvel
