// The calculation timer: a timer of whole seconds started and stopped by the same call, with
// the time of day, and the elapsed-time block of the result files.
#pragma once

#include <cstdint>

namespace quelm::calc {

// The local time of day of the clock.
struct LocalTimeOfDay {
  int day = 1;  // of the month
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// The clock of the timer (`state().calc.clock`): the local time of day from the fields of the
// local time, and a monotonic count of whole seconds for the elapsed time, so that a run across
// midnight, a month end or a change of the wall clock is measured right. Tests install a clock
// of their own.
class CalcClock {
 public:
  CalcClock();
  virtual ~CalcClock() = default;
  virtual LocalTimeOfDay local_time() const;
  // Whole seconds since the clock was made, counted from 90000 (the clock of the month at
  // 01:00 of its first day): never 0, which marks a timer that is not started, and a started
  // timer lies above the 10000 seconds that write_time_calc writes at most.
  virtual std::int32_t monotonic_seconds() const;

 private:
  std::int64_t origin_ns_ = 0;
};

// Reads the clock. A negative timer becomes 0 and the outputs are left as they are. Otherwise
// hour, minute and second of the time of day are returned and the timer becomes the monotonic
// seconds of the clock minus its old value: a timer set to 0 holds the start after the first
// call and the elapsed seconds after the second.
void time_calc_sec(std::int32_t& timer, std::int32_t& hour, std::int32_t& minute,
                   std::int32_t& second);
// The same without the second.
void time_calc(std::int32_t& timer, std::int32_t& hour, std::int32_t& minute);

// Writes the elapsed-time block (a frame of "[" and 49 "*", " Calculation time [sec]:", the
// seconds in I12, the frame again) to the file open on `unit`; nothing for a unit of 0 or
// below or a timer outside 1 .. 10000 seconds.
void write_time_calc(int unit, std::int32_t timer);

}  // namespace quelm::calc
