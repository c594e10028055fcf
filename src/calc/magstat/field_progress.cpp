#include "calc/magstat/field_progress.h"

#include "base/messages.h"

namespace quelm::calc {

namespace {

constexpr int kProgressAttr = 9;
constexpr int kRowWidth = 80;

}  // namespace

void show_field_progress(int row, int column, std::string_view text) {
  if (unattended_run()) return;
  write_mess_at(row, column, -kRowWidth, "");
  write_mess_at(row, column, kProgressAttr, text);
}

void clear_field_progress(int row, int column, int count) {
  if (unattended_run()) return;
  write_mess_at(row, column, -count, "");
}

}  // namespace quelm::calc
