// The demagnetisation bookkeeping of the position loop: after each current-angle pass the
// magnet-class totals go into the run total and the demagnetisation row of the results, and
// the per-slice shares and maxima are gathered; after the last pass of a current step the
// maxima table of the result values is filled and the HC limit line is shown and written to
// the protocol.
#include "calc/multirun/demag_summary.h"

#include <algorithm>
#include <cmath>

#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/losses/demag_check.h"
#include "calc/solver/solver_control.h"
#include "calc/multi/calc_results.h"
#include "calc/multirun/multi_run_state.h"
#include "io/units/fortran_io.h"
#include "model/db/model_scans.h"
#include "model/materials/loss_data.h"
#include "model/materials/magnet_defaults.h"

namespace quelm::calc {

namespace {

constexpr int kMessageRow = 23;
constexpr int kMessageColour = 5;
constexpr std::size_t kLineWidth = 80;

// A cell of one of the demagnetisation arrays, 0 where the arrays do not hold it.
float demag_cell(const DemagArray& a, int p, int c, int k, int s, int m) {
  return a.allocated() && a.holds(p, c, k, s, m) ? a.at(p, c, k, s, m) : 0.0f;
}

}  // namespace

float larger_valid(float a, float b) {
  if (std::isnan(a)) return b;
  if (std::isnan(b)) return a;
  return std::max(a, b);
}

float run_hc_limit(float p, float br, float temp_factor, float nu_r) {
  if (p <= 0.0f) return p;
  return -(p / 100.0f) * br * temp_factor * 795774.7f * nu_r / 1000.0f;
}

std::string hc_limit_line(float hc, float share) {
  return blank_pad(io::fmt_string("(A,F8.2,A,F7.2,A)", "HC_Limit :", hc,
                                  " [kA/m]     Magnets demagnetized:  ", share, "  [%]"),
                   kLineWidth);
}

void MultiRun::demag_pass_summary(int p, int c, int k) {
  if (!demag_seen_ || slice_demag_.empty()) return;
  CalcResults& r = *state().calc.results;
  // The class totals of the pass are those of its last counted slice.
  const auto counted = static_cast<std::size_t>(skew_.on ? std::max(skew_.steps, 1) : 1);
  const DemagPosition& last = slice_demag_[std::min(counted, slice_demag_.size()) - 1];
  for (std::size_t m = 0; m < kDemagClasses; ++m) {
    demag_total_ += last.class_area[m];
    r.demag_row[m] = last.class_area[m] * mc_.machine_factor;
  }
  r.slice_demag_h.fill(0.0f);
  r.slice_demag_share.fill(0.0f);
  std::fill(ar_ra_entmagn_.begin(), ar_ra_entmagn_.end(), 0.0f);
  const DemagArrays& d = *state().calc.demag;
  for (std::size_t j = 0; j < slice_demag_.size() && j < slice_max_.size(); ++j) {
    const int s = static_cast<int>(j) + 1;
    // The demagnetised part of the whole magnet area. The classes' shares are not added up:
    // each is of its own class area, and damage carried from the positions before spreads
    // one magnet over several classes.
    const float slice_share = demag_area_share(slice_demag_[j]);
    if (!std::isnan(slice_share)) ar_ra_entmagn_[j] = slice_share;
    for (int m = 1; m <= kDemagClasses; ++m) {
      const float share = demag_cell(d.m95_entmag_h, p, c, k, s, m);
      const float h = demag_cell(d.entmagn_h, p, c, k, s, m);
      slice_max_[j] = larger_valid(slice_max_[j],
                                   slice_demag_[j].class_hmax[static_cast<std::size_t>(m - 1)]);
      if (j < r.slice_demag_h.size()) {
        r.slice_demag_h[j] = larger_valid(r.slice_demag_h[j], h);
        r.slice_demag_share[j] = larger_valid(r.slice_demag_share[j], share);
      }
    }
  }
}

float MultiRun::step_demag_share() const {
  // That of the step's most demagnetised slice.
  float share = 0.0f;
  for (const float v : ar_ra_entmagn_) share = larger_valid(share, v);
  return share;
}

void MultiRun::demag_step_summary(int p, int c) {
  if (!demag_seen_) return;
  std::array<float, 20>& table = state().calc.result_values->demag_maxima;
  table.fill(0.0f);
  for (float& cell : table)
    for (const float v : slice_max_) cell = larger_valid(cell, v);
  (void)p;
  (void)c;
  if (state().calc.fe_contr->allow_demagn <= 0.0f) return;
  // The damaged magnets carry into the next step.
  save_step_materials();
  if (demag_total_ <= 0.0) return;
  const CtrlWordBlock& w = control().ctrl_word_block;
  const float hc = run_hc_limit(state().model.fe_loss->basind[6], w.real(model::kWordMaxMag),
                                state().model.magnet->temp_factor,
                                w.real(model::kWordMinMagnetReluc));
  const std::string line = hc_limit_line(hc, step_demag_share());
  write_mess_at(kMessageRow, 1, -static_cast<int>(kLineWidth), "");
  write_mess_at(kMessageRow, 1, kMessageColour, line);
  protocol(line);
}

}  // namespace quelm::calc
