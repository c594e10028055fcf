#include "calc/pmchar/corect_cmm_file.h"

#include <cstddef>

#include "base/machine_param.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/losses/loss_state.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "io/units/iostat.h"
#include "model/draw/text_bar.h"
#include "model/runs/multi_wdg_tab.h"

namespace quelm::calc {

int corect_cmm_file(const std::string& path, std::string& text, int length) {
  const auto fit = [&](const char* message) {
    text = blank_pad(message, static_cast<std::size_t>(length > 0 ? length : 0));
  };
  int unit = -1;
  io::file_open(path, io::kFormText, io::kModeOld, unit);
  if (unit < 0) return 1;
  int n = 0;
  const int ios = io::read_list(unit, n);
  io::file_close_keep(unit);
  if (ios != io::kIostatOk) {
    fit(kCmmCountUnreadableText);
    model::show_message_gr(23, 1, 4, trimmed(text));
    return 1;
  }
  if (n > kMaxRunWindings) {
    fit(kCmmTooManyText);
    model::show_message_gr(23, 1, 4, trimmed(text));
    return 1;
  }
  const MultiWdgTab& t = *state().calc.multi_wdg;
  const MachineParam& mp = *state().base.machine;
  const int extra = loss_state().shape_setup.extra_count;
  io::file_open(path, io::kFormText, io::kModeNew, unit);
  if (unit < 0) return 1;
  io::write_list(unit, n);
  for (int i = 0; i < n; ++i) io::write_list(unit, t.keys[static_cast<std::size_t>(i)]);
  for (int i = 0; i < n; ++i) io::write_list(unit, t.phases[static_cast<std::size_t>(i)]);
  io::write_list(unit, mp.move_period);
  io::write_list(unit, mp.skew_angle);
  io::write_list(unit, mp.nskew);
  if (n > 0 && extra > 0 && n + extra <= kMaxRunWindings) {
    io::write_list(unit, extra);
    for (int i = n; i < n + extra; ++i) io::write_list(unit, t.keys[static_cast<std::size_t>(i)]);
  }
  io::file_close_keep(unit);
  fit(kCmmAdjustedText);
  model::show_message_gr(23, 1, 4, trimmed(text));
  const int result = state().io.file_units->result_unit;
  if (result > 0) {
    io::write_fmt(result, "(A)", "");
    io::write_fmt(result, "(A)", trimmed(text));
    io::write_fmt(result, "(A)", "");
  }
  return 0;
}

}  // namespace quelm::calc
