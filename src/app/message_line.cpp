/*
 * Writes a trimmed message of at most 80 characters to standard error and flushes it.
 */
#include "app/message_line.h"

#include <cstdio>
#include <string>

#include "app/text_helpers.h"

namespace quelm {

void write_mess(std::string_view text) {
  std::string line(trimmed(text).substr(0, 80));
  line += '\n';
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
}

}  // namespace quelm
