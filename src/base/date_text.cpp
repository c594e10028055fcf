/*
 * Reads the clock afresh on each call and formats the local time with strftime.
 */
#include "base/date_text.h"

#include <ctime>

namespace quelm {

namespace {

std::string local_time_text(const char* format) {
  std::time_t now = std::time(nullptr);
  // localtime_r fills this local struct, so calls share no static buffer.
  std::tm tm{};
  ::localtime_r(&now, &tm);
  char buffer[128] = {};
  std::strftime(buffer, sizeof buffer, format, &tm);
  return buffer;
}

}  // namespace

std::string get_date_dmy() { return local_time_text("%d:%m:%Y"); }

std::string get_date_text() { return local_time_text("%c"); }

}  // namespace quelm
