#include "calc/magstat/calc_timer.h"

#include <chrono>
#include <ctime>
#include <string>

#include "base/program_state.h"
#include "io/units/fortran_io.h"

namespace quelm::calc {

namespace calc_timer {
namespace {

constexpr std::int32_t kLongestReported = 10000;  // seconds
// The first reading of the monotonic count: that of the clock of the month at 01:00 of its
// first day, the smallest a started timer of that clock holds. A started timer, not stopped
// yet, is so always above the longest time written: a driver that writes it right after the
// start (the cogging run at its current-waveform file) writes nothing, as its result file's
// time block belongs at the end.
constexpr std::int32_t kFirstReading = 86400 + 3600;

std::int64_t steady_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

CalcClock& timer_clock() { return *state().calc.clock; }

}  // namespace
}  // namespace calc_timer

CalcClock::CalcClock() : origin_ns_(calc_timer::steady_ns()) {}

LocalTimeOfDay CalcClock::local_time() const {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

std::int32_t CalcClock::monotonic_seconds() const {
  return static_cast<std::int32_t>((calc_timer::steady_ns() - origin_ns_) / 1000000000) +
         calc_timer::kFirstReading;
}

void time_calc_sec(std::int32_t& timer, std::int32_t& hour, std::int32_t& minute,
                   std::int32_t& second) {
  if (timer < 0) {
    timer = 0;
    return;
  }
  const CalcClock& clock = calc_timer::timer_clock();
  const LocalTimeOfDay t = clock.local_time();
  hour = t.hour;
  minute = t.minute;
  second = t.second;
  timer = clock.monotonic_seconds() - timer;
}

void time_calc(std::int32_t& timer, std::int32_t& hour, std::int32_t& minute) {
  std::int32_t second = 0;
  time_calc_sec(timer, hour, minute, second);
}

void write_time_calc(int unit, std::int32_t timer) {
  if (unit <= 0 || timer < 1 || timer > calc_timer::kLongestReported) return;
  const std::string frame = "[" + std::string(49, '*');
  io::write_fmt(unit, "(A)", frame);
  io::write_fmt(unit, "(A24)", "Calculation time [sec]:");
  io::write_fmt(unit, "(I12)", timer);
  io::write_fmt(unit, "(A)", frame);
}

}  // namespace quelm::calc
