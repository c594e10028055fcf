/*
 * Stores run results in four-dimensional tables that grow on writing, and derives a run's speed
 * and frequency. Reads and writes of a RunGrid go through one bounds test and one offset formula,
 * so both agree on the layout. The free functions work on the shared program state or on plain
 * arguments; run_omega builds on run_frequency, which takes its speed as an argument rather than
 * from the state.
 */
#include "model/runs/multi_ctrl.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "base/zeroed_column.h"
#include "base/machine_param.h"
#include "base/numbers.h"
#include "base/program_state.h"

namespace quelm::calc {

namespace {
// One more than the largest wdg_index, reached at position kMaxPositions of column
// kMaxPosWindings.
constexpr std::size_t kWdgCells = static_cast<std::size_t>(kMaxPositions) * kMaxPosWindings;
}  // namespace

bool RunGrid::operator==(const RunGrid& other) const {
  // With equal extents the layouts match, so the raw cells can be compared directly.
  if (ext_ == other.ext_) return data_ == other.data_;
  // Different extents: every cell of either table against the other's reading.
  auto covered = [](const RunGrid& a, const RunGrid& b) {
    const auto& e = a.ext_;
    for (int r = 1; r <= e[3]; ++r)
      for (int c = 1; c <= e[2]; ++c)
        for (int w = 1; w <= e[1]; ++w)
          for (int p = 1; p <= e[0]; ++p)
            if (a.at(p, w, c, r) != b.at(p, w, c, r)) return false;
    return true;
  };
  // Both directions are needed: one pass visits only the cells of its first table and would miss a
  // non-zero cell that only the other holds. Extents of 2 and 3 positions still compare equal if
  // the third cell is 0.
  return covered(*this, other) && covered(other, *this);
}

void RunGrid::size_for(int positions, int columns, int currents, int angles) {
  ext_ = {std::max(positions, 1), std::max(columns, 1), std::max(currents, 1),
          std::max(angles, 1)};
  data_.assign(static_cast<std::size_t>(ext_[0]) * static_cast<std::size_t>(ext_[1]) *
                   static_cast<std::size_t>(ext_[2]) * static_cast<std::size_t>(ext_[3]),
               0.0f);
}

void RunGrid::clear() {
  // Zero extents make every read give 0 and let the next write grow the table from nothing.
  ext_ = {};
  data_.clear();
  data_.shrink_to_fit();
}

bool RunGrid::inside(int pos, int col, int cur, int angle) const {
  return pos >= 1 && pos <= ext_[0] && col >= 1 && col <= ext_[1] && cur >= 1 &&
         cur <= ext_[2] && angle >= 1 && angle <= ext_[3];
}

std::size_t RunGrid::offset(int pos, int col, int cur, int angle) const {
  const auto e0 = static_cast<std::size_t>(ext_[0]), e1 = static_cast<std::size_t>(ext_[1]),
             e2 = static_cast<std::size_t>(ext_[2]);
  // With extents 10, 3, 2, 1, the cell (4, 2, 2, 1) lies at 3 + 10 * (1 + 3 * 1) = 43.
  return static_cast<std::size_t>(pos - 1) +
         e0 * (static_cast<std::size_t>(col - 1) +
               e1 * (static_cast<std::size_t>(cur - 1) + e2 * static_cast<std::size_t>(angle - 1)));
}

float RunGrid::at(int pos, int col, int cur, int angle) const {
  return inside(pos, col, cur, angle) ? data_[offset(pos, col, cur, angle)] : 0.0f;
}

float& RunGrid::ref(int pos, int col, int cur, int angle) {
  if (pos < 1 || col < 1 || cur < 1 || angle < 1)
    throw std::out_of_range("RunGrid: an index below 1");
  // Growth moves the cells to new storage, so references and spans taken earlier no longer hold.
  // The offsets change with the extents, hence the copy cell by cell.
  if (!inside(pos, col, cur, angle)) {
    RunGrid grown;
    grown.size_for(std::max(pos, ext_[0]), std::max(col, ext_[1]), std::max(cur, ext_[2]),
                   std::max(angle, ext_[3]));
    for (int r = 1; r <= ext_[3]; ++r)
      for (int c = 1; c <= ext_[2]; ++c)
        for (int w = 1; w <= ext_[1]; ++w)
          for (int p = 1; p <= ext_[0]; ++p)
            grown.data_[grown.offset(p, w, c, r)] = data_[offset(p, w, c, r)];
    *this = std::move(grown);
  }
  return data_[offset(pos, col, cur, angle)];
}

std::span<float> RunGrid::positions(int n, int col, int cur, int angle) {
  if (n < 1) return {};
  // Touching the last position grows the table before the span is taken; the n cells are
  // contiguous because the position varies fastest.
  ref(n, col, cur, angle);
  return std::span<float>(data_).subspan(offset(1, col, cur, angle), static_cast<std::size_t>(n));
}

int last_force_line(const MultiCtrl& mc) {
  const int lines = std::clamp(mc.extra_line_count, 0, kMaxExtraLines);
  if (lines == 0 || mc.force_dens_eval == 0) return -1;
  int line = -1;
  for (int l = 0; l < lines; ++l)
    if (mc.eval.line_use[static_cast<std::size_t>(l)] < 1) line = l;
  return line;
}

PosResultTables::PosResultTables()
    : q1(zeroed_column<float>(kWdgCells)),
      q2(zeroed_column<float>(kWdgCells)),
      q3(zeroed_column<float>(kWdgCells)),
      q3_b2(zeroed_column<float>(kWdgCells)) {}

void store_torque_curve(int positions) {
  MultiPosTab& pos = *state().calc.multi_pos;
  const int n = std::min(std::abs(positions), kMaxPositions);
  StoredTorqueCurve& curve = pos.stored_torque;
  curve.counts = {n, n};
  // Clears what a longer earlier curve left beyond n.
  curve.values.fill(0.0f);
  for (int p = 1; p <= n; ++p)
    curve.values[static_cast<std::size_t>(p - 1)] = pos.results.pos_torque.at(p, 1, 1, 1);
}

float set_run_speed(float asked, bool rotation) {
  // Only an exact 0 is replaced; a negative speed keeps its sign, and a movement may stay at 0.
  const float speed = asked == 0.0f && rotation ? kDefaultRunSpeed : asked;
  state().base.machine->speed = speed;
  state().calc.multi_ctrl->calc_speed = speed;
  return speed;
}

double run_frequency(bool rotation, float speed, int pole_pairs, float period_mm) {
  // Two pole pairs at 1500 1/min give 50 Hz, as do 2 m/s over a period of 40 mm.
  if (rotation) return static_cast<double>(pole_pairs) * speed / 60.0;
  return period_mm != 0.0f ? 1000.0 * speed / period_mm : 0.0;
}

RunOmega run_omega(bool rotation, float speed, int pole_pairs, float period_mm) {
  RunOmega w;
  w.omega = kTwoPiDouble * run_frequency(rotation, speed, pole_pairs, period_mm);
  if (w.omega == 0.0) w.omega = rotation ? -static_cast<double>(pole_pairs) : -1.0;
  // Taken after the substitution, so a standing rotation with 3 pole pairs gets omega -3 and about
  // 0.477 Hz, not 0.
  w.frequency = std::fabs(w.omega) / kTwoPiDouble;
  return w;
}

}  // namespace quelm::calc
