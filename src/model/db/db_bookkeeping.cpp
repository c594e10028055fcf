/*
 * Builds the fixed message texts of the model database and delivers them, either as an exception
 * that ends the operation or as a printed line after which the caller continues.
 */
#include "model/db/db_bookkeeping.h"

#include <cstdio>

#include "base/errors.h"

namespace quelm::model {

std::string f_error(std::string_view routine, std::string_view what) {
  std::string text = " F-ERROR in subroutine ";
  text += routine;
  text += ", ";
  text += what;
  return text;
}

std::string access_line(int access) {
  char buf[32];
  std::snprintf(buf, sizeof buf, " Access = %4d", access);
  return buf;
}

std::string not_found_text(std::string_view routine, int access) {
  return f_error(routine, "record not found") + "\n" + access_line(access);
}

std::string ds_error(std::string_view routine) {
  std::string text = " Data structure error: subroutine ";
  text += routine;
  return text;
}

void db_stop(const std::string& text, std::source_location where) {
  throw DataStructureError(text, where.file_name(), static_cast<int>(where.line()),
                           where.function_name());
}

void db_note(std::string_view text) {
  // Written by length, since a string_view need not end in a null character.
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  // Flushed at once so the line is out even if the run then ends abnormally.
  std::fflush(stdout);
}

}  // namespace quelm::model
