/*
 * Measures one quadrilateral on the move path and turns its edge extents, the range and the
 * requested count into a step and a number of positions. calc_move_steps does the measuring, fills
 * in a missing range and then hands over to the rotation or the translation routine. Both read the
 * requested count from num_move_pos of the shared multi_ctrl and write the final count back there,
 * so a second call starts from the changed count. The slot-pole periodicity, the iron start values
 * and the path crossing test stand apart from this and work on their arguments and the model
 * database.
 */
#include "calc/multirun/move_steps.h"

#include <algorithm>
#include <cmath>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "calc/solver/solver_control.h"
#include "model/db/db_elements.h"
#include "model/db/model_db.h"
#include "model/draw/draw_primitives.h"
#include "model/geometry/intersect_lines.h"
#include "model/runs/multi_ctrl.h"

namespace quelm::calc {

namespace {

constexpr float kBandAspectLimit = 2.7f;
constexpr float kBandAspectInvert = 0.3f;
constexpr float kMeshStepGrowth = 1.02f;
constexpr int kLcmStepLimit = 400;
constexpr float kIronStartLimit = 0.2f;
constexpr float kIronStartReluct = 1.0f / 15.0f;

// Rounds halves away from zero, so 2.5 widths count as 3.
int nint_steps(double v) { return static_cast<int>(std::lround(v)); }

double with_sign_of(double magnitude, double sign_of) { return sign_of < 0.0 ? -magnitude : magnitude; }

// Edge extents of the first quadrilateral among the first count - 1 elements, in the model's
// co-ordinates; false when there is none.
bool measure_band_element(std::span<const std::int32_t> elements, int count, double& dr,
                          double& dphi) {
  const bool rotation = state().calc.multi_ctrl->move_action == 0;
  const int last = std::min(count - 1, static_cast<int>(elements.size()));
  for (int i = 0; i < last; ++i) {
    int key = elements[static_cast<std::size_t>(i)];
    const model::ModelDb& d = model::db();
    if (!d.ele_table.in_use(key)) continue;
    const int type = d.ele_table.type[static_cast<std::size_t>(key)];
    if (type != 2 && type != 4) continue;
    model::EleCoords r{}, phi{};
    const int n = model::read_ele_nd_xy(model::kByKey, key, r, phi);
    dr = dphi = -1e20;
    for (int j = 0; j < n; ++j) {
      const int next = (j + 1) % n;
      double a = std::fabs(static_cast<double>(phi[static_cast<std::size_t>(next)]) -
                           phi[static_cast<std::size_t>(j)]);
      // The shorter way round is taken where an edge straddles the jump of the angle: nodes at 3.1
      // and -3.1 rad differ by 6.2, which becomes 0.083.
      if (rotation && a > kPiDouble) a = kTwoPiDouble - a;
      dphi = std::max(dphi, a);
      dr = std::max(dr, std::fabs(static_cast<double>(r[static_cast<std::size_t>(next)]) -
                                  r[static_cast<std::size_t>(j)]));
    }
    double ratio = 0.0;
    if (control().coord_system == kCoordPolar) {
      // Arc length over radial extent, with the radius of the first node. A zero extent gives
      // HUGE_VAL, which sets off the warning instead of dividing by zero.
      ratio = dr > 0.0 ? r[0] * dphi / dr : HUGE_VAL;
    } else {
      ratio = dphi > 0.0 ? dr / dphi : HUGE_VAL;
      // A small ratio is inverted so that an element stretched the other way is caught too: 0.25
      // becomes 4 and is above 2.7.
      if (ratio < kBandAspectInvert) ratio = ratio > 0.0 ? 1.0 / ratio : HUGE_VAL;
    }
    if (ratio > kBandAspectLimit) write_mess_at(24, 1, 0, "Aspect ratio of elements on move path > 2.7");
    // Neighbouring nodes of an eight-node element are a corner and a mid-side node, so each
    // difference spans half an edge. The aspect ratio above is not affected, because both extents
    // are doubled.
    if (type == 4) {
      dr *= 2.0;
      dphi *= 2.0;
    }
    return true;
  }
  return false;
}

// Works in radians, although move_start and st_size_move are held in degrees. Relies on
// calc_move_steps having turned away counts below 2: n - 1 is a divisor here, and the search over
// j ends because the rounded step count falls below a wanted count of at least 2.
void rotation_move_steps(int mesh_steps, double dphi, MoveSteps& m) {
  MultiCtrl& mc = *state().calc.multi_ctrl;
  m.step2 = 0.0f;
  const double travel = m.range - mc.move_start * kPiDouble / 180.0;
  if (mesh_steps == 0) {
    const int n = mc.num_move_pos;
    if (n <= kMaxRunPositions - 1) {
      // n positions have n - 1 intervals: a travel of 1.0 rad with 11 positions gives a step of
      // 0.1.
      m.step = static_cast<float>(travel / (n - 1));
    } else {
      m.step = static_cast<float>(travel / (kMaxRunPositions - 1));
      mc.num_move_pos = kMaxRunPositions;
    }
    mc.step_count_mode = 1;
    mc.step_from_mesh = 0;
    return;
  }
  // Positions from whole element widths: without an angular width there is no step.
  if (!(dphi > 0.0)) {
    m.status = 1;
    return;
  }
  const double t = std::fabs(travel);
  const int k = nint_steps(t / dphi);
  // The final count is steps + 1, so a request above 800 is searched with 799.
  const int wanted = mc.num_move_pos >= kMaxRunPositions + 1 ? kMaxRunPositions - 1 : mc.num_move_pos;
  int steps = 0;
  if (wanted > k) {
    m.step = static_cast<float>(with_sign_of(dphi, travel));
    steps = k;
  } else {
    // Widens the step by whole element widths until fewer steps than wanted remain. With t 1.0,
    // dphi 0.1 and 6 positions wanted, j = 1 gives 10 steps and j = 2 gives 5, so the step is 0.2
    // and the count stays 6.
    for (int j = 1;; ++j) {
      const int s = nint_steps(t / (j * dphi));
      if (s < wanted) {
        m.step = static_cast<float>(with_sign_of(j * dphi, travel));
        steps = s;
        break;
      }
    }
  }
  mc.step_from_mesh = 1;
  mc.num_move_pos = steps + 1;

  const float size = state().calc.fe_contr->st_size_move;
  // A requested step size replaces the step and the count found above.
  if (std::fabs(size) > 0.0f) {
    const double h = std::fabs(size * kPiDouble / 180.0);
    int j = 1, count = 0;
    if (h < dphi) {
      // Below one element width: one width per step over the period (or the travel).
      const double period = move_period_in_run_unit(*state().base.machine, true);
      count = nint_steps((period > 0.0 ? period : t) / dphi) + 1;
      while (count > kMaxRunPositions) count = nint_steps(t / (++j * dphi)) + 1;
    } else {
      // The 2 % growth tips a size just under a half width upwards: 2.46 widths become 2.509 and
      // round to 3. The lower bound of 1 keeps the divisor in the next line above zero.
      j = std::max(1, nint_steps(kMeshStepGrowth * h / dphi));
      count = nint_steps(t / (j * dphi)) + 1;
      while (count > kMaxRunPositions) count = nint_steps(t / (++j * dphi)) + 1;
    }
    m.step = static_cast<float>(with_sign_of(j * dphi, travel));
    mc.step_from_mesh = 1;
    // A count above 1 gets one further position, within the limit of 800: t 1.0 with steps of 0.3
    // gives 3 + 1 = 4 and ends as 5.
    mc.num_move_pos = std::min(count > 1 ? count + 1 : count, kMaxRunPositions);
  }
}

// The direction comes from the sign of X1, or of X2 when X1 is 0; the range supplies its magnitude
// alone. Lengths from multi_ctrl are in millimetres and are divided by 1000 to match the metres of
// the range and the element extents.
void translation_move_steps(int mesh_steps, double dr, double dphi, MoveSteps& m) {
  MultiCtrl& mc = *state().calc.multi_ctrl;
  const double along_x = mc.range_phi, along_y = mc.phi_start;  // X2, X1 (mm)
  mc.step_from_mesh = 1;
  const double s = along_y != 0.0 ? (along_y < 0.0 ? -1.0 : 1.0) : (along_x < 0.0 ? -1.0 : 1.0);
  const double travel = std::fabs(m.range);
  const bool axisymmetric = control().coord_system == kCoordRz;
  // The step along x stays 0 in an axisymmetric model, whatever X2 holds.
  auto set_steps = [&](double magnitude) {
    m.step2 = along_y != 0.0 ? static_cast<float>(s * magnitude) : 0.0f;
    m.step = along_x != 0.0 && !axisymmetric ? static_cast<float>(s * magnitude) : 0.0f;
  };
  if (mesh_steps == 0) {
    const int n = mc.num_move_pos;
    if (n <= kMaxRunPositions - 1) {
      set_steps(travel / n);
      // Here n counts the intervals, and two positions come on top: a travel of 0.02 m with n 10
      // gives a step of 0.002 and 12 positions. With n 799 the sum of 801 is cut to 800.
      mc.num_move_pos = std::min(n + 2, kMaxRunPositions);
    } else {
      set_steps(travel / (kMaxRunPositions - 1));
      mc.num_move_pos = kMaxRunPositions;
    }
    mc.step_from_mesh = 0;
    mc.step_count_mode = 1;
    return;
  }
  const double size = along_y != 0.0 ? dphi : dr;
  // Written as negated comparisons so that a NaN width or travel also ends with status 1.
  if (!(size > 0.0) || !(travel > 0.0)) {
    m.status = 1;
    return;
  }
  const int k = along_y != 0.0 ? nint_steps(std::fabs(along_y) / dphi / 1000.0)
                               : nint_steps(std::fabs(along_x) / dr / 1000.0);
  const int n = mc.num_move_pos;
  // Chooses into how many parts the k element widths of the travel are split. For k above n - 1 it
  // takes the next divisor of k from n - 1 upwards, so that each part holds whole widths: k 12
  // with n 6 tries 5, then settles on 6, and j becomes 2. The search ends at k itself at the
  // latest.
  int widths = n - 1;
  if (k > 2 && k <= n - 1) {
    widths = k;
  } else if (k > n - 1) {
    widths = n - 1;
    while (k % widths != 0) ++widths;
  }
  int j = std::max(1, nint_steps(static_cast<double>(k) / widths));
  int steps = std::max(1, nint_steps(travel / (j * size)));
  while (steps + 1 > kMaxRunPositions) steps = std::max(1, nint_steps(travel / (++j * size)));
  // Dividing the travel by the step count makes the steps add up to the travel, even when it is
  // not a whole number of widths.
  double magnitude = travel / steps;

  const float requested = state().calc.fe_contr->st_size_move;
  if (std::fabs(requested) > 0.0f) {
    // A requested step size: whole element widths from one width on, else the size itself,
    // grown while the travel would take too many positions.
    const double h = std::fabs(requested) / 1000.0;
    if (h >= size) {
      j = std::max(1, nint_steps(kMeshStepGrowth * h / size));
      magnitude = j * size;
    } else {
      magnitude = h;
    }
    // Unlike above, the size now leads and the steps need not add up to the travel: 0.010 m with a
    // size of 0.003 gives 3 steps, which cover 0.009.
    steps = std::max(1, nint_steps(travel / magnitude));
    while (steps + 1 > kMaxRunPositions) {
      magnitude *= kMeshStepGrowth;
      steps = std::max(1, nint_steps(travel / magnitude));
    }
  }
  set_steps(magnitude);
  mc.num_move_pos = std::min(steps + 2, kMaxRunPositions);
}

}  // namespace

// Sizes and status are cleared before the first early return, while range, step and step2 keep the
// caller's values on such a return. A return with status 0 therefore does not prove that a step
// was derived.
void calc_move_steps(std::span<const std::int32_t> elements, int count, int enabled,
                     int mesh_steps, MoveSteps& m) {
  m.size_r = m.size_phi = 0.0f;
  m.status = 0;
  MultiCtrl& mc = *state().calc.multi_ctrl;
  // Only count - 1 elements are looked at, so a count below 2 leaves nothing to measure.
  if (mc.num_move_pos < 2 || count < 2) return;
  double dr = 0.0, dphi = 0.0;
  if (!measure_band_element(elements, count, dr, dphi)) return;
  m.size_phi = static_cast<float>(dphi);
  m.size_r = static_cast<float>(dr);
  // A range without an end takes the period, in the range's unit (radians or metres); a
  // rotation's stroke forward to an end at or below 0 has its end, and so has a translation
  // backwards (its travel is signed).
  const bool rotation = mc.move_action == 0;
  // With move_start -30 degrees and range 0 the travel is 0.524 rad, so the end at 0 is kept and
  // not replaced by the period.
  const bool stroke_forward = rotation && m.range - mc.move_start * kPiDouble / 180.0 > 1e-6;
  const bool no_range = rotation ? m.range < 1e-6f : std::fabs(m.range) < 1e-6f;
  if (no_range && !stroke_forward)
    m.range = static_cast<float>(move_period_in_run_unit(*state().base.machine, rotation));
  if (rotation) {
    rotation_move_steps(mesh_steps, dphi, m);
    return;
  }
  if (enabled == 0 || (dphi == 0.0 && dr == 0.0)) return;
  translation_move_steps(mesh_steps, dr, dphi, m);
}

// Advances the smaller of the two multiples until they meet: 12 slots and 5 pole pairs step
// through 12, 24, 36, 48, 60 against 10, 20, 30, 40, 50, 60 and give 60. For 48 slots and 11 pole
// pairs the common multiple is 528, beyond the limit, so 11 is returned.
int calc_lcm_steps(int slots, int pole_pairs) {
  if (slots <= 0 || pole_pairs <= 0) return pole_pairs;
  int result = slots;
  int d = slots, e = 2 * pole_pairs;
  while (d <= kLcmStepLimit - 1) {
    if (d == e) {
      result = d;
      break;
    }
    if (d < e) {
      d += slots;
    } else {
      e += 2 * pole_pairs;
    }
  }
  if (d == e) result = d;
  if (d > kLcmStepLimit) result = pole_pairs;
  return result;
}

void set_iron_reluct_list(std::span<const std::int32_t> elements) {
  model::ModelDb& d = model::db();
  for (const std::int32_t key : elements) {
    if (!d.ele_table.in_use(key)) continue;
    const auto e = static_cast<std::size_t>(key);
    const int se = std::abs(d.ele_table.sekey[e]);
    // The in_use test must stay first, because it guards the index into mcv_typ.
    if (!d.se_table.in_use(se) || d.se_table.mcv_typ[static_cast<std::size_t>(se)] <= 0) continue;
    float& nu1 = d.ele_table.reluc_1[e];
    if (std::fabs(nu1) >= kIronStartLimit) continue;
    d.ele_table.reluc_2[e] = kIronStartReluct;
    // 1/15 is itself below the limit of 0.2, so a second call on the same list writes the same
    // values again.
    nu1 = nu1 < 0.0f ? -kIronStartReluct : kIronStartReluct;
  }
}

int check_path_cuts_elements(std::span<const std::int32_t> elements, std::span<const float> px,
                             std::span<const float> py) {
  if (px.size() <= 2 || py.size() <= 2) return 0;
  const double x1 = px[0], y1 = py[0], x2 = px[1], y2 = py[1];
  const model::ModelDb& d = model::db();
  for (const std::int32_t key : elements) {
    if (!d.ele_table.in_use(key)) continue;
    int k = key;
    model::EleNodes nodes{};
    const int n = std::min(model::read_ele_nd(model::kByKey, k, nodes), 8);
    if (n < 2) continue;
    // Types above 2 are walked from corner to corner, past the mid-side nodes: eight nodes are
    // visited as 0, 2, 4, 6, and the last edge closes at node 0.
    const int stride = d.ele_table.type[static_cast<std::size_t>(key)] > 2 ? 2 : 1;
    for (int j = 0; j < n; j += stride) {
      const int next = j + stride < n ? j + stride : 0;
      const auto a = static_cast<std::size_t>(nodes[static_cast<std::size_t>(j)]);
      const auto b = static_cast<std::size_t>(nodes[static_cast<std::size_t>(next)]);
      double xs = 0.0, ys = 0.0;
      // Each segment is passed as its two x values followed by its two y values, not point by
      // point.
      const int hit = model::intersect_lines_d(x1, x2, y1, y2, d.nod_table.x[a], d.nod_table.x[b],
                                               d.nod_table.y[a], d.nod_table.y[b], xs, ys);
      if (hit > 1) {
        model::draw_symbol(static_cast<float>(xs), static_cast<float>(ys), 1, 3);
        return 1;
      }
    }
  }
  return 0;
}

}  // namespace quelm::calc
