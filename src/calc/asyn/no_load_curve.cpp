/*
 * Steps the model's sources through a series of scale factors, solves the field at each one and
 * tabulates current against flux linkage per phase. The sources are copied once at entry, and each
 * scaling starts from that copy, so factors never compound. Eleven base levels run first because
 * their slopes decide where the further points go; those points are solved afterwards and put into
 * curve order by an index list. A last scaling and solution set the state in which the model is
 * left, before the result file is written.
 */
#include "calc/asyn/no_load_curve.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "base/version.h"
#include "calc/eval/winding_flux.h"
#include "calc/magstat/curve_loading.h"
#include "calc/magstat/field_calc_entry.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "model/db/model_db.h"
#include "model/windings/winding_tables.h"

namespace quelm::calc {

namespace {

constexpr int kLevels = 11;
// Start of the first interval's further factors, used in place of 0 so that their formula is not
// based on a zero current. It is not the first level itself, which is 0.01.
constexpr float kFirstFurther = 0.000999999f;

// Levels count from 1: k = 1 gives 0.01, k = 2 gives 0.1, k = 11 gives 1.0, the full sources.
float level_factor(int k) { return k == 1 ? 0.01f : static_cast<float>(k - 1) / 10.0f; }

// The sources at entry: phase currents and current densities of all superelements, and the
// phase currents and current of the generated winding, so that a winding written or defined
// again afterwards carries the currents the model is left with.
struct Sources {
  ZeroedColumn<float> wb_re, wb_im, se_re, se_im;
  model::SavedWdgTab saved;
  float gen_current = 0.0f;
  std::size_t gen_phases = 0;  // entries of the generated winding's phases
};

// Must run before the first scaling, since the copy is the only record of the unscaled sources. A
// phase count of 0 takes the number of saved windings instead; either count is capped at the size
// of sw_cur1, which keeps the loop in scale_sources within that array.
Sources save_sources(int phases) {
  const model::ModelDb& d = model::db();
  const model::WindingState& w = model::windings();
  const std::size_t m = phases > 0 ? static_cast<std::size_t>(phases)
                                   : static_cast<std::size_t>(std::max(w.saved.num_saved_wdgs, 0));
  return {d.wb_table.cur_re, d.wb_table.cur_im, d.se_table.curd_re, d.se_table.curd_im,
          w.saved, w.gen.current, std::min(m, w.saved.sw_cur1.size())};
}

// Writes factor times saved value, so calls may come in any sequence of factors. Only the listed
// windings are scaled, but the current densities of all superelements are.
void scale_sources(const Sources& s, const std::vector<int>& phases, float f) {
  model::WindingState& w = model::windings();
  for (std::size_t k = 0; k < s.gen_phases; ++k) {
    w.saved.sw_cur1[k] = f * s.saved.sw_cur1[k];
    w.saved.sw_cur2[k] = f * s.saved.sw_cur2[k];
  }
  w.gen.current = f * s.gen_current;
  model::ModelDb& d = model::db();
  for (const int wb : phases) {
    const auto W = static_cast<std::size_t>(wb);
    d.wb_table.cur_re[W] = f * s.wb_re[W];
    d.wb_table.cur_im[W] = f * s.wb_im[W];
  }
  for (std::size_t k = 0; k < s.se_re.size() && k < d.se_table.curd_re.size(); ++k) {
    d.se_table.curd_re[k] = f * s.se_re[k];
    d.se_table.curd_im[k] = f * s.se_im[k];
  }
}

// One field solution; its status.
int solve() {
  int st = 0;
  std::string curve_msg, check_msg;
  st = load_mc_for_calc(curve_msg, check_msg).code;
  st = 0;
  st = calc_field_mag().code;
  return st;
}

// Current and flux linkage (Vs/m) of a phase in the present solution.
void phase_values(int wb, double& current, double& flux) {
  float f = 0.0f, fi = 0.0f;
  lua_flux_winding_wk(wb, f, fi);
  // Only the real part of the current is taken, so the curve's current keeps its sign.
  current = model::db().wb_table.cur_re[static_cast<std::size_t>(wb)];
  flux = 1000.0 * f;  // the winding flux comes per millimetre
}

}  // namespace

// Both lists need at least eleven entries, one per base level; this is not checked. The counts per
// interval are returned through shares, which the caller uses to place its points.
std::vector<float> no_load_further_factors(const std::vector<double>& current,
                                           const std::vector<double>& flux, int further,
                                           std::vector<int>& shares) {
  std::array<double, kLevels> slope{};
  // The first slope is the secant from the origin. Here and below, a zero current step gives slope
  // 0 instead of a division by zero.
  slope[0] = current[0] != 0.0 ? std::fabs(flux[0] / current[0]) : 0.0;
  for (int k = 1; k < kLevels; ++k) {
    const double di = current[static_cast<std::size_t>(k)] - current[static_cast<std::size_t>(k - 1)];
    slope[static_cast<std::size_t>(k)] =
        di != 0.0 ? std::fabs((flux[static_cast<std::size_t>(k)] - flux[static_cast<std::size_t>(k - 1)]) / di) : 0.0;
  }
  std::array<double, kLevels> bend{};
  double b = 0.0;
  for (int k = 1; k < kLevels; ++k) {
    // The bend at index k is the change of slope on entering the interval between levels k and k +
    // 1 (counted from 1), and it weighs that interval.
    bend[static_cast<std::size_t>(k)] = std::fabs(slope[static_cast<std::size_t>(k)] - slope[static_cast<std::size_t>(k - 1)]);
    b += bend[static_cast<std::size_t>(k)];
  }
  shares.assign(kLevels - 1, 0);
  int given = 0;
  if (b > 0.0 && std::isfinite(b)) {
    // Truncating here and in the shares keeps their sum from exceeding the requested number. With
    // 15 points and bends 1.2 and 0.8, g is 7 and the shares are 8 and 5; the two left over are
    // handed out below, giving 9 and 6.
    const double g = std::trunc(further / b);
    for (int k = 1; k < kLevels; ++k) {
      shares[static_cast<std::size_t>(k - 1)] = static_cast<int>(bend[static_cast<std::size_t>(k)] * g);
      given += shares[static_cast<std::size_t>(k - 1)];
    }
  }
  // The rest one at a time in interval order, to intervals with a share; a curve whose shares
  // are all zero (no bend) gets them spread evenly over all intervals.
  const bool any = std::any_of(shares.begin(), shares.end(), [](int n) { return n > 0; });
  for (int k = 0; given < further; k = (k + 1) % (kLevels - 1)) {
    if (!any || shares[static_cast<std::size_t>(k)] > 0) {
      ++shares[static_cast<std::size_t>(k)];
      ++given;
    }
  }
  std::vector<float> factors;
  for (int k = 1; k <= kLevels; ++k) {
    factors.push_back(level_factor(k));
    if (k == kLevels) break;
    const int n = shares[static_cast<std::size_t>(k - 1)];
    for (int j = 1; j <= n; ++j) {
      const float base = k == 1 ? kFirstFurther : static_cast<float>(k - 1) / 10.0f;
      // Spaces n points evenly inside the interval without touching its ends: k = 2 with n = 3
      // gives 0.125, 0.15 and 0.175.
      factors.push_back(base + 0.1f * static_cast<float>(j) / static_cast<float>(n + 1));
    }
  }
  return factors;
}

int calc_noloadcrv(const NoLoadInput& in, const std::string& file_name) {
  int unit = -1;
  // Opened before any source is scaled, so a failure here returns with the model unchanged.
  io::file_open(file_name, io::kFormText, io::kModeNew, unit);
  if (unit < 0) {
    write_mess(" Result file of the no-load curve cannot be opened");
    return 1;
  }
  const model::ModelDb& d = model::db();
  std::vector<int> phases;
  const int m = in.phases > 0 ? in.phases : d.wb_table.hwm;
  for (int wb = 1; wb <= m && wb <= d.wb_table.hwm; ++wb) {
    if (d.wb_table.in_use(wb)) phases.push_back(wb);
  }
  const Sources saved = save_sources(in.phases);
  // The base levels already give 11 of the N + 1 points: N = 25 leaves 15 further ones.
  const int further = std::max(0, in.points - 10);
  // Base levels.
  std::vector<std::vector<double>> cur(phases.size()), flux(phases.size());
  int failed = 0;
  // A start value far below zero lets negative currents compete too. The comparison is signed and
  // strict, so on a tie the earlier phase stays.
  double i_max = -1000000.0;
  int key_max = 0;
  const auto point = [&]() {
    for (std::size_t p = 0; p < phases.size(); ++p) {
      double i = 0.0, f = 0.0;
      phase_values(phases[p], i, f);
      cur[p].push_back(i);
      flux[p].push_back(f);
    }
  };
  for (int k = 1; k <= kLevels; ++k) {
    scale_sources(saved, phases, level_factor(k));
    // A failed solution does not stop the run. Its point is still stored, which keeps all phase
    // lists equally long and the indices in the order list valid.
    if (solve() != 0) failed = 1;
    point();
    for (std::size_t p = 0; p < phases.size(); ++p) {
      if (cur[p].back() > i_max) {
        i_max = cur[p].back();
        key_max = phases[p];
      }
    }
  }
  // Further points, placed by the bends of the second phase (the first with one phase only).
  std::vector<std::size_t> order;  // index into the point lists, in stored order
  if (!phases.empty()) {
    // At this moment the lists hold just the base levels, as the shares require; further points
    // are appended only after this.
    const std::size_t ref = phases.size() > 1 ? 1 : 0;
    std::vector<int> shares;
    const std::vector<float> factors = no_load_further_factors(cur[ref], flux[ref], further, shares);
    std::size_t level = 0;
    for (int k = 1; k <= kLevels; ++k) {
      order.push_back(level++);
      if (k == kLevels) break;
      for (int j = 0; j < shares[static_cast<std::size_t>(k - 1)]; ++j) {
        const float base = k == 1 ? kFirstFurther : static_cast<float>(k - 1) / 10.0f;
        const int n = shares[static_cast<std::size_t>(k - 1)];
        // Must stay the same formula as in no_load_further_factors.
        scale_sources(saved, phases, base + 0.1f * static_cast<float>(j + 1) / static_cast<float>(n + 1));
        if (solve() != 0) failed = 1;
        // The index is taken before the point is appended, so it names the entry about to be
        // added. With two points in the first interval the order begins 0, 11, 12, 1.
        order.push_back(cur[0].size());
        point();
      }
    }
    (void)factors;
  }
  // Runs even after a failed point, so the sources never stay at the last curve factor.
  scale_sources(saved, phases, in.i0_rel);
  const int final_status = solve();
  const int symmetry = in.symmetry == 0 ? 1 : in.symmetry;
  io::write_list(unit, "Dies ist die Ergebnisdatei der Leerlaufrechnung fr ASYN");
  io::write_list(unit, "QUELM: " + std::string(trimmed(version_string())));
  io::write_fmt(unit, "()");
  io::write_list(unit, "Number of curve points: ");
  io::write_list(unit, static_cast<std::int32_t>(in.points + 1));
  io::write_fmt(unit, "()");
  io::write_list(unit, "Key with max. amplitude: ");
  io::write_list(unit, static_cast<std::int32_t>(key_max));
  io::write_fmt(unit, "()");
  io::write_fmt(unit, "(A15, T20, A15,   T40, A15)", "winding key", "current [A]", "flux [VS/m]");
  io::write_fmt(unit, "()");
  for (std::size_t p = 0; p < phases.size(); ++p) {
    for (const std::size_t i : order) {
      io::write_fmt(unit, "(I15, T20, F15.5, T40, F15.5)", static_cast<std::int32_t>(p + 1),
                    static_cast<float>(cur[p][i]), static_cast<float>(flux[p][i] * symmetry));
    }
  }
  io::file_close_keep(unit);
  if (failed != 0 || final_status != 0) {
    write_mess(" A field solution of the no-load curve failed");
    // The status of the final solution takes precedence; a failure only among the curve points
    // returns 1.
    return final_status != 0 ? final_status : 1;
  }
  return 0;
}

}  // namespace quelm::calc
