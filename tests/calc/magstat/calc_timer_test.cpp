/*
 * Checks the calculation timer, whose one variable is both start mark and result: a call with 0
 * stores the monotonic seconds in it, and a later call with that positive value replaces it with
 * the seconds elapsed. The time of day comes back through separate outputs and plays no part in
 * the difference. Tests that need exact numbers put a settable clock into the program state and
 * change it between calls.
 */
#include "calc/magstat/calc_timer.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "io/files/file_units.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace calc_timer_test {
namespace {

// A clock whose time of day and monotonic seconds the test sets.
class SetClock : public CalcClock {
 public:
  LocalTimeOfDay local_time() const override { return time; }
  std::int32_t monotonic_seconds() const override { return seconds; }
  LocalTimeOfDay time;
  std::int32_t seconds = 1;
};

// The program state takes ownership; moving the unique_ptr does not move the object, so the
// returned reference stays valid until another clock is installed.
SetClock& install_clock() {
  auto clock = std::make_unique<SetClock>();
  SetClock& c = *clock;
  state().calc.clock = std::move(clock);
  return c;
}

TEST(CalcTimer, StartAndStopGiveTheElapsedSeconds) {
  SetClock& clock = install_clock();
  // The fields are day of month, hour, minute and second.
  clock.time = {14, 9, 5, 7};
  clock.seconds = 500;
  std::int32_t timer = 0, h = 0, m = 0, s = 0;
  time_calc_sec(timer, h, m, s);
  EXPECT_EQ(timer, 500);
  EXPECT_EQ(h, 9);
  EXPECT_EQ(m, 5);
  EXPECT_EQ(s, 7);
  clock.time = {14, 10, 5, 8};
  clock.seconds = 500 + 3601;
  time_calc(timer, h, m);
  EXPECT_EQ(timer, 3601);
  EXPECT_EQ(h, 10);
}

// The time of day goes back at midnight and at a month end; the elapsed time does not.
TEST(CalcTimer, RunsAcrossMidnightAndAMonthEndAreMeasured) {
  struct Case {
    LocalTimeOfDay start, end;
    std::int32_t elapsed;
  };
  // From 23:59:30 to 00:10:00 is 30 + 600 = 630 s; from 23:00 on the 31st to 01:00 on the 1st is 2
  // * 3600 = 7200 s.
  const Case cases[] = {{{14, 23, 59, 30}, {15, 0, 10, 0}, 630},
                        {{31, 23, 0, 0}, {1, 1, 0, 0}, 7200}};
  for (const Case& c : cases) {
    SetClock& clock = install_clock();
    clock.time = c.start;
    clock.seconds = 1000;
    std::int32_t timer = 0, h = 0, m = 0;
    time_calc(timer, h, m);
    clock.time = c.end;
    clock.seconds = 1000 + c.elapsed;
    time_calc(timer, h, m);
    EXPECT_EQ(timer, c.elapsed);
    EXPECT_EQ(h, c.end.hour);
  }
}

// A negative value neither starts nor stops a measurement; it is only reset to 0.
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
  // A started timer lies beyond the times the block is written for.
  EXPECT_GT(timer, 10000);
  EXPECT_GE(h, 0);
  EXPECT_LE(h, 23);
  EXPECT_GE(m, 0);
  EXPECT_LE(m, 59);
  EXPECT_GE(s, 0);
  // 60 admits a leap second.
  EXPECT_LE(s, 60);
  std::int32_t again = timer;
  time_calc_sec(again, h, m, s);
  EXPECT_GE(again, 0) << "the monotonic clock never goes back";
}

// The block for 10000 seconds against the reference; nothing outside 1 .. 10000 or for no unit.
TEST(CalcTimer, TheTimeBlockIsWrittenForOneToTenThousandSeconds) {
  quelm::test::ScratchDir dir;
  struct Case {
    int unit_wanted;  // 0: no unit
    std::int32_t timer;
    bool written;
  };
  const Case cases[] = {{1, 10000, true}, {1, 10001, false}, {1, 0, false},
                        {1, -100, false}, {0, 500, false}};
  int n = 0;
  for (const Case& c : cases) {
    const std::string name = dir.file("t" + std::to_string(++n) + ".txt");
    int unit = 0;
    io::file_open(name, io::kFormText, io::kModeNew, unit);
    ASSERT_GT(unit, 0);
    // In the no-unit case the file is open but 0 is passed, so it must stay empty although 500 is
    // in range.
    write_time_calc(c.unit_wanted != 0 ? unit : 0, c.timer);
    std::string kept;
    io::file_close(unit, kept, 1, io::kModeNew);
    const std::string text = quelm::test::read_file(name);
    if (c.written) {
      EXPECT_EQ(text, quelm::test::read_file(quelm::test::fixture("results/time_block.txt")));
    } else {
      EXPECT_EQ(text, "") << c.timer;
    }
  }
}

}  // namespace
}  // namespace calc_timer_test
}  // namespace quelm::calc
