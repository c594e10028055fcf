#include "calc/multirun/multi_result_file.h"

#include <algorithm>
#include <string>

#include "base/program_state.h"
#include "calc/multi/multi_ctrl.h"
#include "calc/multirun/skew_slices.h"
#include "io/units/fortran_io.h"

namespace quelm::calc {

void file_multi(int unit, int flag, int skew_steps, int table_flag) {
  (void)flag;
  (void)table_flag;
  if (unit <= 0) return;
  const MultiCtrl& mc = *state().calc.multi_ctrl;
  const PosResultTables& res = state().calc.multi_pos->results;
  const int positions = std::max(mc.num_move_pos, 0);
  const int steps = std::max(mc.nsteps, 1);
  const int pass = std::max(mc.n_beta, 1);
  const bool rotation = mc.move_action == kMoveRotation;
  const float factor = rotation ? 57.29578f : 1000.0f;
  const char* tab = "\t";
  io::write_fmt(unit, "(A)", "[" + std::string(56, '*') + " ");
  io::write_fmt(unit, "(A)", rotation ? " Torque over rotor position" : " Force over position");
  io::write_fmt(unit, "(A30, A1, I10)", "Number of positions", tab, positions);
  io::write_fmt(unit, "(A30, A1, I10)", "Number of current steps", tab, steps);
  io::write_fmt(unit, "(A30, A1, I10)", "Number of skew steps", tab, skew_steps);
  std::string head = rotation ? "  Position [Dgr]" : "   Position [mm]";
  for (int c = 1; c <= steps; ++c)
    head += std::string(tab) + (rotation ? "  Torque [Nm] " : "   Force [N]  ") + std::to_string(c);
  io::write_fmt(unit, "(A)", head);
  for (int p = 1; p <= positions; ++p) {
    std::string line = io::fmt_string("(F15.4)", res.pos_value[static_cast<std::size_t>(p - 1)] * factor);
    for (int c = 1; c <= steps; ++c)
      line.append(tab).append(io::fmt_string("(1PE15.6)", res.pos_torque.at(p, 1, c, pass)));
    io::write_fmt(unit, "(A)", line);
  }
  io::write_fmt(unit, "(A)", "");
}

}  // namespace quelm::calc
