#include "calc/magstat/calc_timer.h"

#include <charconv>
#include <ctime>

namespace quelm::calc {

namespace {

// The local date and time as "mm/dd/yy hh:mm:ss".
std::string clock_text() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[80];
  std::size_t n = std::strftime(buf, sizeof buf, "%m/%d/%y %H:%M:%S", &local);
  return std::string(buf, n);
}

// An integer field of two characters at position `pos` (counted from 1); blanks count as none.
std::int32_t field(std::string_view text, std::size_t pos) {
  if (text.size() < pos + 1) return 0;
  std::string_view f = text.substr(pos - 1, 2);
  while (!f.empty() && f.front() == ' ') f.remove_prefix(1);
  std::int32_t v = 0;
  std::from_chars(f.data(), f.data() + f.size(), v);
  return v;
}

}  // namespace

void time_calc_sec_at(std::string_view text, std::int32_t& timer, std::int32_t& hour,
                      std::int32_t& minute, std::int32_t& second) {
  if (timer < 0) {
    timer = 0;
    return;
  }
  const std::int32_t start = timer;
  const std::int32_t day = field(text, 4);
  hour = field(text, 10);
  minute = field(text, 13);
  second = field(text, 16);
  if (hour < 1) {
    timer = -100;
    return;
  }
  timer = day * 86400 + hour * 3600 + minute * 60 + second - start;
}

void time_calc_sec(std::int32_t& timer, std::int32_t& hour, std::int32_t& minute,
                   std::int32_t& second) {
  if (timer < 0) {
    timer = 0;
    return;
  }
  time_calc_sec_at(clock_text(), timer, hour, minute, second);
}

void time_calc(std::int32_t& timer, std::int32_t& hour, std::int32_t& minute) {
  std::int32_t second = 0;
  time_calc_sec(timer, hour, minute, second);
}

}  // namespace quelm::calc
