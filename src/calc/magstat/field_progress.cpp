#include "calc/magstat/field_progress.h"

#include "base/messages.h"
#include "msk/mask_library.h"

namespace quelm::calc {

namespace {

constexpr int kProgressAttr = 9;
constexpr int kRowWidth = 80;

// The progress stands on the screen only: a quiet run (also one playing back a log) has none,
// and its standard error is kept for messages.
bool no_progress_row() { return unattended_run() || msk::msk_get_mode() != msk::kRunInteractive; }

}  // namespace

void show_field_progress(int row, int column, std::string_view text) {
  if (no_progress_row()) return;
  write_mess_at(row, column, -kRowWidth, "");
  write_mess_at(row, column, kProgressAttr, text);
}

void clear_field_progress(int row, int column, int count) {
  if (no_progress_row()) return;
  write_mess_at(row, column, -count, "");
}

}  // namespace quelm::calc
