// The calculation timer: a timer of whole seconds started and stopped by the same call, with
// the time of day.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quelm::calc {

// Reads the clock. With a timer of 0 or more: hour, minute and second of the current time are
// returned, and the timer becomes day * 86400 + hour * 3600 + minute * 60 + second minus its old
// value (the day of the month), or -100 when the hour is 0. A negative timer becomes 0 and the
// outputs are left as they are.
void time_calc_sec(std::int32_t& timer, std::int32_t& hour, std::int32_t& minute,
                   std::int32_t& second);
// The same without the second.
void time_calc(std::int32_t& timer, std::int32_t& hour, std::int32_t& minute);

// The same against a given clock text "mm/dd/yy hh:mm:ss" (the day in characters 4-5, hour,
// minute and second in 10-11, 13-14 and 16-17).
void time_calc_sec_at(std::string_view clock_text, std::int32_t& timer, std::int32_t& hour,
                      std::int32_t& minute, std::int32_t& second);

}  // namespace quelm::calc
