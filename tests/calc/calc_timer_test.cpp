/*
 * Drives one timer variable through pairs of calls: a call that finds it at 0 stores a start stamp
 * in it, and the next call replaces that stamp with the elapsed seconds. Negative values are a
 * separate state, which the next call resets to 0 without writing h, m and s.
 */
#include "calc/magstat/calc_timer.h"

#include <gtest/gtest.h>

namespace quelm::calc {
namespace {

TEST(CalcTimer, StartAndStopGiveTheElapsedSeconds) {
  std::int32_t timer = 0, h = 0, m = 0, s = 0;
  time_calc_sec_at("02/14/24 09:05:07", timer, h, m, s);
  EXPECT_EQ(timer, 14 * 86400 + 9 * 3600 + 5 * 60 + 7);
  EXPECT_EQ(h, 9);
  EXPECT_EQ(m, 5);
  EXPECT_EQ(s, 7);
  // The timer still holds the stamp of the first call, so this one stops it: 09:05:07 to 10:05:08
  // is 3600 + 1 seconds.
  time_calc_sec_at("02/14/24 10:05:08", timer, h, m, s);
  EXPECT_EQ(timer, 3601);
}

TEST(CalcTimer, TheHourAfterMidnightGivesMinus100AndThenZero) {
  std::int32_t timer = 0, h = 5, m = 5, s = 5;
  time_calc_sec_at("02/14/24 23:59:30", timer, h, m, s);
  EXPECT_GT(timer, 0);
  time_calc_sec_at("02/15/24 00:10:00", timer, h, m, s);
  EXPECT_EQ(timer, -100);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(m, 10);
  time_calc_sec_at("02/15/24 01:10:00", timer, h, m, s);
  EXPECT_EQ(timer, 0);
  EXPECT_EQ(m, 10);  // outputs left as they were
}

TEST(CalcTimer, ANegativeTimerLeavesTheOutputsAlone) {
  std::int32_t timer = -5, h = 1, m = 2, s = 3;
  time_calc_sec(timer, h, m, s);
  EXPECT_EQ(timer, 0);
  EXPECT_EQ(h, 1);
  EXPECT_EQ(m, 2);
  EXPECT_EQ(s, 3);
}

TEST(CalcTimer, TheClockGivesAValidTimeOfDay) {
  std::int32_t timer = 0, h = -1, m = -1, s = -1;
  time_calc_sec(timer, h, m, s);
  EXPECT_GE(h, 0);
  EXPECT_LE(h, 23);
  EXPECT_GE(m, 0);
  EXPECT_LE(m, 59);
  EXPECT_GE(s, 0);
  // 60 is allowed because a C clock may report a leap second.
  EXPECT_LE(s, 60);
}

}  // namespace
}  // namespace quelm::calc
