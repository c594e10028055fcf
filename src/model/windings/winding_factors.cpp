/*
 * Turns a table of coil-side positions into winding and skew factors and prints them per winding
 * and harmonic. `calc_windings_factors` drives the rest: it settles the winding and slot counts in
 * the shared winding state, copies the coil sides, lets `pair_slot_layers` align two-layer slots,
 * then multiplies `winding_factor` by a skew factor. The slot counts are set before the pairing
 * because the pairing test depends on them. Without a listing unit the run ends after these
 * updates, so callers can use it just to refresh shared state.
 */
#include "model/windings/winding_factors.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "base/messages.h"
#include "base/program_state.h"
#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/numbers.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "io/units/fortran_io.h"
#include "model/geometry/coord_helpers.h"
#include "model/db/db_relations.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/model_db.h"
#include "model/regions/slot_search.h"
#include "model/windings/winding_selection.h"
#include "model/windings/winding_tables.h"
#include "model/windings/winding_data.h"

namespace quelm::model {

namespace {

constexpr float kMinTurns = 1e-6f;
constexpr float kMinSum = 1e-6f;
constexpr float kMinFactor = 0.001f;
constexpr float kMinSkewArg = 1e-6f;
// Harmonics above the first are listed when their total lies strictly between these two limits.
constexpr float kListLow = 0.1f;
constexpr float kListHigh = 0.98f;
constexpr const char* kTab = "\t";

std::string frame_line() { return "[" + std::string(56, '*'); }

// The I3 field has room for three digits, so counts up to 999 fit.
void write_count(int unit, const char* label, int value) {
  io::write_fmt(unit, "( A34, A1, 7X, I3)", label, kTab, value);
}

// Mean turns per coil side of each wire winding of the multi-position winding table.
void refresh_run_turns(int entries) {
  calc::MultiWdgTab& t = *state().calc.multi_wdg;
  int n = std::min(entries, calc::kMaxRunWindings);
  std::vector<std::int32_t> coil_sides;
  for (int i = 0; i < n; ++i) {
    auto k = static_cast<std::size_t>(i);
    int key = t.keys[k];
    if (t.kind[k] != calc::kRunKindWire || key <= 0) continue;
    if (!db().wb_table.in_use(key)) continue;
    if (get_wb_sr(key, coil_sides) <= 0) continue;
    WbFields w;
    int wk = key;
    read_wb(kByKey, wk, w);
    float sum = 0.0f;
    for (std::int32_t sr : coil_sides) {
      SrFields s;
      int sk = sr;
      read_sr(kByKey, sk, s);
      // A winding with 0 turns of its own takes each side's turns: sides of 10 and 20 give a mean
      // of 15.
      sum += coil_side_turns(w.nturns, s.nturns);
    }
    t.turns[k] = sum / static_cast<float>(coil_sides.size());
  }
}

}  // namespace

// The sum is taken as cosine and sine parts, and only the angle of a centre counts, not its
// radius. Two sides of 10 turns at 0 and 180 degrees with opposite key signs and p = 1 give (10 +
// 10) / 20 = 1 for nu = 1, and (10 - 10) / 20 = 0 for nu = 2.
float winding_factor(std::span<const CoilSidePos> sides, int key, int p, int nu) {
  float s = 0.0f, c = 0.0f, d = 0.0f;
  const float pn = static_cast<float>(p * nu);
  for (const CoilSidePos& cs : sides) {
    if (std::abs(cs.wkey) != key) continue;
    float w = std::fabs(cs.turns) < kMinTurns
                  ? 1.0f
                  : (cs.wkey < 0 ? -std::fabs(cs.turns) : std::fabs(cs.turns));
    float theta = std::atan2(cs.y, cs.x);
    s += std::fabs(w);
    c += w * std::cos(pn * theta);
    d += w * std::sin(pn * theta);
  }
  // No side carrying this key leaves the sum at 0, which must not reach the division.
  if (s <= kMinSum) return 0.0f;
  float kw = std::sqrt(c * c + d * d) / s;
  return kw < kMinFactor ? 0.0f : kw;
}

// The limit of sin(h) / h at h = 0 is 1, so small arguments skip the division. For p = 2, nu = 1
// and 15 degrees, h is about 0.262 and the factor about 0.989. At high harmonics the result can be
// negative.
float skew_factor_continuous(int p, int nu, float alpha_deg) {
  float h = n_deg_to_rad_f(static_cast<float>(p * nu), alpha_deg) * 0.5f;
  return std::fabs(h) > kMinSkewArg ? std::sin(h) / h : 1.0f;
}

// The pole pairs are already inside `step_angle`, so only the harmonic multiplies it. With two
// steps the result is |cos(nu M / 2)|: 30 electrical degrees give about 0.966 for the fundamental.
float skew_factor_steps(int nu, float step_angle, int z) {
  if (z < 2) return 1.0f;
  float c = 0.0f, s = 0.0f;
  for (int i = 0; i < z; ++i) {
    float a = static_cast<float>(nu * i) * step_angle;
    c += std::cos(a);
    s += std::sin(a);
  }
  return std::sqrt(c * c + s * s) / static_cast<float>(z);
}

// The skew angle spans from the first step to the last, so z steps share z - 1 gaps; z = 1 would
// divide by zero.
float skew_step_angle(int p, float alpha_deg, int z) {
  if (z < 2) return 0.0f;
  return n_deg_to_rad_over_f(static_cast<float>(p), alpha_deg, static_cast<float>(z - 1));
}

void pair_slot_layers(std::vector<CoilSidePos>& sides, int in_slot, int open_end, float phi_first,
                      float phi_last_max) {
  auto to_angle = [](CoilSidePos& cs, float phi) {
    float r = std::sqrt(cs.x * cs.x + cs.y * cs.y);
    pol_to_cart(r, phi, cs.x, cs.y);
  };
  std::size_t n = sides.size();
  // With a cut slot and 8 sides, the pairs are (1,2), (3,4) and (5,6), 0-based; sides 0 and 7 are
  // left for the closing below.
  for (std::size_t j = in_slot == 1 ? 1 : 0; j + 1 < n; j += 2) {
    // Averaging coordinates instead of angles avoids the jump of atan2 at 180 degrees: sides at
    // 179 and -179 degrees meet near 180, not at 0.
    float phi =
        std::atan2(0.5f * (sides[j].y + sides[j + 1].y), 0.5f * (sides[j].x + sides[j + 1].x));
    to_angle(sides[j], phi);
    to_angle(sides[j + 1], phi);
  }
  if (in_slot != 1 || n == 0) return;
  if (open_end == 1) {
    to_angle(sides.front(), phi_first);
    to_angle(sides.back(), phi_last_max);
  } else {
    // Both halves of the cut slot take the same point, radius included, unlike the pairs above.
    float mx = 0.5f * (sides.front().x + sides.back().x);
    float my = 0.5f * (sides.front().y + sides.back().y);
    sides.front().x = sides.back().x = mx;
    sides.front().y = sides.back().y = my;
  }
}

void calc_windings_factors(int unit) {
  MachineParam& mp = *state().base.machine;
  const int p = mp.num_pol_pair;
  const int coord = control().coord_system;
  if (p < 1 || coord == kCoordCartesian || coord == kCoordRz) return;

  WindingState& ws = windings();
  SavedWdgTab& sw = ws.saved;
  const int entries = state().calc.multi_ctrl->num_windings;
  int mp_factor = 1;
  if (entries == 0) {
    sw.num_saved_wdgs = get_numwb();
    if (sw.num_saved_wdgs == 0) {
      write_mess_at(23, 1, 0, " This model has no windings ");
      return;
    }
  } else {
    // The pole count divides on the next line, so it is raised to at least 1, also in the shared
    // machine data. With 8 poles and 2 modelled, the factor is 4 and scales the reported slot
    // totals to the full machine.
    if (mp.npols_gen < 1) mp.npols_gen = 1;
    mp_factor = (2 * p) / mp.npols_gen;
    sw.num_saved_wdgs = std::min(entries, kMaxSavedWdgs);
    refresh_run_turns(entries);
  }

  const float alpha = mp.skew_angle;
  const int z = mp.nskew;
  const float step = skew_step_angle(p, alpha, z);

  int machine_type = kMachineRotating;
  if (unit > 0) select_windings(machine_type, 0, 0);

  const CoilSideTab& cs = ws.coil_sides;
  ws.wdg_slot_count = cs.num_coil_sides;
  WdgExtent ext;
  get_wdg_extent(machine_type, ext);
  ws.wdg_slots = ws.wdg_slot_count;
  // A slot cut by the border reduces the count by one. If that leaves nothing, `wdg_slots` keeps
  // the value from before the reduction.
  if (ext.in_slot == 1) {
    --ws.wdg_slot_count;
    if (ws.wdg_slot_count > 0) ws.wdg_slots = ws.wdg_slot_count;
  }

  const int ncs = cs.num_coil_sides;
  if (unit > 0) {
    io::write_fmt(unit, "(A)", frame_line());
    io::write_fmt(unit, "(A)", "Windings Data : ");
    write_count(unit, " Number of Poles  :               ", 2 * p);
    write_count(unit, " Number of Phases  :              ", sw.num_saved_wdgs);
    write_count(unit, " Total Number of Slots  :         ", mp_factor * ws.wdg_slot_count);
    write_count(unit, " Total Number of Slot-Sides  :    ", mp_factor * ncs);
    io::write_fmt(unit, "(A)", "");
    write_count(unit, " Number of Slots simulated :      ", ws.wdg_slot_count);
    write_count(unit, " Number of Slot-Sides simulated  :", ncs);
    io::write_fmt(unit, "(A)", frame_line());
  }

  // Pairing moves the centres, so it works on a copy and the shared coil-side table keeps its
  // positions.
  std::vector<CoilSidePos> sides;
  for (int j = 0; j < ncs; ++j) {
    auto k = static_cast<std::size_t>(j);
    sides.push_back({cs.cs_wkey[k], cs.cs_x[k], cs.cs_y[k], cs.cs_turns[k]});
  }
  // Only exactly two sides per slot are paired, such as 12 sides in 6 slots; other layouts keep
  // their own angles.
  if (ncs == 2 * ws.wdg_slots) {
    pair_slot_layers(sides, ext.in_slot, ext.open_end, ext.phi_first, ext.phi_last_max);
  }

  if (unit <= 0) return;
  enum class Skew { Steps, Continuous, None };
  Skew kind = (alpha != 0.0f && z > 0) ? Skew::Steps
                                       : (alpha != 0.0f && z == 0 ? Skew::Continuous : Skew::None);
  if (kind == Skew::Steps) {
    io::write_fmt(unit, "( A35)", "Winding-Factors:Theoretical values");
    io::write_fmt(unit, "( A34, A1, F10.2 )", "Input Skew Angle [Degr]:          ", kTab, alpha);
    // Above 100 steps only the heading changes; the factor is still summed over all z steps.
    if (z > 100) {
      io::write_fmt(unit, "( A34, A1, 7X, I3)", "Linear skew, infinite steps   ");
    } else {
      io::write_fmt(unit, "( A35)", "Skew Angle can be adjusted !!!! ");
      write_count(unit, "Number of Skew steps:             ", z);
    }
    io::write_fmt(unit, "( A35)", "Internal Skewing            ");
  } else if (kind == Skew::Continuous) {
    io::write_fmt(unit, "( A34, A1, F10.2 )", "Winding-Factors:Skew Angle [Degr]:", kTab, alpha);
    io::write_fmt(unit, "( A35)", "External Skewing, infinite steps");
  } else {
    io::write_fmt(unit, "( A35)", "Winding-Factors: No Skewing");
  }
  io::write_fmt(unit, "(A)", "");

  for (int w = 0; w < sw.num_saved_wdgs; ++w) {
    int key = sw.sw_key[static_cast<std::size_t>(w)];
    io::write_fmt(unit, "(A13,I4)", "Winding-Key:", key);
    if (kind == Skew::Steps) {
      io::write_fmt(unit, "(A8,A1,A14,A1,A11,A1,A10)", "Harmonic", kTab, "Winding-Factor", kTab,
                    "Skew-F-Steps", kTab, "W-Total");
    } else if (kind == Skew::Continuous) {
      io::write_fmt(unit, "(A8,A1,A14,A1,A11,A1,A12)", "Harmonic", kTab, "Winding-Factor", kTab,
                    "Skew-F-Inf", kTab, "W-Total");
    } else {
      io::write_fmt(unit, "(A8,A1,A14,A1,A14,A1,A12)", "Harmonic", kTab, "Winding-Factor", kTab,
                    "Winding-Factor", kTab, "W-Total");
    }
    io::write_fmt(unit, "(A8,A1,A14,A1,A11,A1,A12)", "   order", kTab, "   (voltage)  ", kTab,
                  " (torque) ", kTab, "(voltage)");
    for (int nu = 1; nu <= kMaxHarmonic; ++nu) {
      if (nu == 10 || nu == 20) io::write_fmt(unit, "(A)", "");
      float kw = winding_factor(sides, key, p, nu);
      float k_inf = skew_factor_continuous(p, nu, alpha);
      float k_step = skew_factor_steps(nu, step, z);
      // The larger of the two skewed values decides only whether the harmonic is listed. With kw =
      // 0.5, k_inf = 0.3 and k_step = 0.1 the total is 0.15, so the row appears, yet with z >= 2
      // it shows 0.05.
      float total = std::max(kw * k_inf, kw * k_step);
      // Fewer than two steps have no step spacing, so the continuous factor is reported. A skew
      // angle of 0 makes both factors 1.
      float reported_skew = z >= 2 ? k_step : k_inf;
      float reported_total = kw * reported_skew;
      // The fundamental is listed whatever its value, so each winding has at least one row.
      if (nu == 1 || (total > kListLow && total < kListHigh)) {
        io::write_fmt(unit, "( I4,10X,A1,F7.4,A1,10X,F7.4 ,A1,3X,F7.4)", nu, kTab, kw, kTab,
                      reported_skew, kTab, reported_total);
      }
    }
    io::write_fmt(unit, "(A)", "");
  }
}

}  // namespace quelm::model
