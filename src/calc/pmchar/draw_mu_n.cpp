// `draw_mu_n`: the entry, the preparation of the pages (counts, current peaks, abscissa, header
// and labels), the page protocol shared by every diagram, and the ending.
#include "calc/pmchar/draw_mu_n.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/multi/calc_results.h"
#include "calc/pmchar/draw_mu_n_state.h"
#include "calc/pmchar/idpsi_torque.h"
#include "calc/pmchar/result_pages.h"
#include "grf/grf_primitives.h"
#include "grf/view_state.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/model_scans.h"
#include "model/diagram/amplitude_spectrum.h"
#include "model/diagram/curve_plot.h"
#include "model/diagram/diagram_frame.h"
#include "model/draw/coord_axes.h"
#include "model/draw/grx_file.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/runs/multi_wdg_tab.h"

namespace quelm::calc {

namespace mu_n {

namespace {

// The colour of a winding record by key, for every winding of the model.
std::map<int, int> winding_colours() {
  std::map<int, int> out;
  const int count = model::get_numwb();
  int key = 0;
  for (int i = 0; i < count; ++i) {
    model::WbFields w;
    model::read_wb(i == 0 ? model::kFirstRecord : model::kNextRecord, key, w);
    if (key > 0) out[key] = w.col;
  }
  return out;
}

}  // namespace

Ranges table_range(const RunGrid& t, int n, int c0, int c1, int s0, int s1, int b) {
  Ranges r{0, 0, 1e30f, -1e30f};
  for (int s = s0; s <= s1; ++s)
    for (int c = c0; c <= c1; ++c)
      for (int i = 1; i <= n; ++i) {
        const float v = t.at(i, c, s, b);
        r.y0 = std::min(r.y0, v);
        r.y1 = std::max(r.y1, v);
      }
  if (r.y0 > r.y1) r.y0 = r.y1 = 0.0f;
  return r;
}

MuNDrawing::MuNDrawing(const MuNFlags& flags)
    : flags_(flags), mc_(*state().calc.multi_ctrl), res_(state().calc.multi_pos->results) {}

bool MuNDrawing::prepare(int& mode, int& voltage_flag) {
  const MachineParam& mp = *state().base.machine;
  grf::g_get_viewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
  grf::g_get_window(window_[0], window_[1], window_[2], window_[3]);
  e_ = std::clamp(mc_.pos_wdg_count, 0, kMaxPosWindings);
  w_ = mc_.num_windings > 0 ? std::min(mc_.num_windings, kMaxPosWindings) : e_;
  n_ = mc_.num_move_pos;
  if (n_ <= 0) {
    const int kept = state().calc.multi_pos->load_pos_count;
    n_ = kept - 1 > 0 ? kept - 1 : 1;
  }
  n_ = std::min(n_, kMaxPositions);
  beta_ = std::clamp(mc_.n_beta, 1, kMaxGridAngles);
  grf::PlotState& ps = model::plot_state();
  saved_bg_ = grf::view().background_colour;
  ps.plot_bg = kWhite;

  axisym_ = control().coord_system == kCoordRz;
  if (axisym_) voltage_flag = 0;
  voltage_ = voltage_flag;
  move_code_ = mc_.move_action;
  linear_ = move_code_ != 0;
  exc_kind_ = mc_.exc_kind;
  pole_pairs_ = std::max(mp.num_pol_pair, 1);
  magnets_ = control().ctrl_word_block.integer(model::kWordMagnets) > 0;
  force_paths_ = mc_.force_eval >= 0 && !res_.pos_torque.empty() ? 1 : 0;

  m_ = mc_.nsteps;
  if (m_ <= 1) {
    if (res_.step_irms[0] == 0.0f) {
      kept_current_ = res_.step_irms[0];
      res_.step_irms[0] = 1.0f;
      current_set_ = true;
    }
    if (mode == 1) mode = 2;
    m_ = 1;
  }
  m_ = std::min(m_, kMaxGridCurrents);
  for (int s = 1; s <= m_; ++s)
    peaks_[static_cast<std::size_t>(s - 1)] = std::fabs(res_.step_irms[static_cast<std::size_t>(s - 1)]);
  zero_first_ = peaks_[0] < kZeroCurrent;

  // The abscissa in degrees or millimetres.
  const float f = linear_ ? 1000.0f : kRadToDegPiF;
  if (!linear_) mc_.move_offset = 0.0f;
  const float offset = linear_ ? mc_.move_offset : 0.0f;
  abscissa_.assign(static_cast<std::size_t>(n_), 0.0f);
  for (int i = 1; i <= n_; ++i)
    abscissa_[static_cast<std::size_t>(i - 1)] =
        std::fabs(res_.pos_value[static_cast<std::size_t>(i - 1)] * f + offset);
  xmin_ = *std::min_element(abscissa_.begin(), abscissa_.end());
  xmax_ = *std::max_element(abscissa_.begin(), abscissa_.end());
  if (n_ == 1) xmax_ = 1.0f;
  if (n_ > 2 && abscissa_.back() == 0.0f) return false;
  first_ = res_.pos_value[0] > 0.0f ? 2 : 1;
  angular_speed_ = linear_ ? static_cast<double>(mp.speed) : mp.speed * kTwoPiDouble / 60.0;

  // The header line: skew and iron length.
  header_.assign(kHeaderLength, ' ');
  auto put = [&](std::size_t column, std::string_view text) {
    header_.replace(column - 1, text.size(), text);
  };
  put(1, "Skew-angle:");
  put(12, io::fmt_string("( F5.2 )", mp.skew_angle));
  put(17, linear_ ? "  [mm]; " : " [Dgr]; ");
  put(25, "Skew-steps: ");
  put(37, io::fmt_string("( I3 )", mp.nskew));
  put(40, " ;Length:");
  put(49, io::fmt_string("( I4 )", static_cast<int>(std::lround(mp.arm_length))));
  put(53, "  [mm] ");

  // The labels.
  per_length_ = !axisym_ && mp.arm_length == 1.0f;
  whole_ = mp.npols_gen >= mp.num_pol_pair;
  const bool pl = per_length_;
  flux_title_ = pl ? "Flux (I, al) [Vs/mm]" : (axisym_ ? "Flux (I, z) [Vs]" : "Flux (I, al) [Vs]");
  torque_title_ = pl ? "Torque (I,wi) [Nm/mm]" : "Torque (I,wi) [Nm]";
  cog_torque_title_ = pl ? "Co-Torque (I,wi) [Nm/mm]" : "Cog-Torque (I,wi)[Nm]";
  const std::string arg = linear_ ? "(I,X)" : "(I,wi)";
  const std::string end = whole_ ? " tot" : " sect";
  auto force = [&](const std::string& xy, bool cog) {
    if (cog)
      return (pl ? "Co-Force " + xy + " " + arg + " [N/mm]" : "Cog-Force " + xy + " " + arg +
                                                                  (linear_ ? " [N]" : "[N]")) +
             end;
    // A section of the machine is per millimetre whatever the length.
    return "Force " + xy + " " + arg + (pl || !whole_ ? " [N/mm]" : " [N]") + end;
  };
  force1_title_ = force("X", false);
  cog_force1_title_ = force("X", true);
  force2_title_ = axisym_ ? "Force Z (I,z) [N]" : force("Y", false);
  cog_force2_title_ = axisym_ ? "Force Z (I,z) [N]" : force("Y", true);
  const bool negative = res_.pos_value[static_cast<std::size_t>(n_ - 1)] < 0.0f;
  x_pos_title_ = linear_ ? (negative ? "Position [-mm]:" : "Position [mm]:")
                         : (negative ? "Position [-Degr]:" : "Position [Degr]:");
  if (exc_kind_ == 2)
    x_cur_title_ = linear_ ? "Magnet  (x)   [T]" : "Magnet(alpha) [T]";
  else
    x_cur_title_ = linear_ ? "Current (x) [A] :" : "Current(alpha)[A] :";
  for (std::string* t : {&flux_title_, &torque_title_, &cog_torque_title_, &force1_title_,
                         &cog_force1_title_, &force2_title_, &cog_force2_title_, &x_pos_title_,
                         &x_cur_title_})
    *t = blank_pad(*t, kTitleLength);

  // The colours of the rows from their windings.
  const std::map<int, int> by_key = winding_colours();
  const MultiWdgTab& wt = *state().calc.multi_wdg;
  for (int r = 1; r <= e_; ++r) {
    const auto at = static_cast<std::size_t>(r - 1);
    int colour = 0;
    if (wt.flux_kind[at] == kSrcWinding) {
      const auto it = by_key.find(std::abs(wt.flux_key[at]));
      if (it != by_key.end()) colour = it->second;
    }
    colours_[at] = colour;
  }

  // The ranges of torque, forces and winding flux over all steps and positions.
  if (force_paths_ > 0) {
    torque_range_ = table_range(res_.pos_torque, n_, 1, 1, 1, m_, beta_);
    force1_range_ = table_range(res_.force1_grid, n_, 1, 1, 1, m_, beta_);
    force2_range_ = table_range(res_.force2_grid, n_, 1, 1, 1, m_, beta_);
  }
  if (e_ > 0) {
    flux_range_ = table_range(res_.flux_grid, n_, 1, std::max(w_, 1), 1, m_, beta_);
    if (flux_range_.y0 == flux_range_.y1) flux_range_.y0 = 0.0f;
  }
  rows_ = std::max({e_, w_, 1});
  slopes_.assign(static_cast<std::size_t>(m_ * rows_),
                 std::vector<float>(static_cast<std::size_t>(n_), 0.0f));
  filled_.assign(slopes_.size(), false);

  grf::g_window(-1.0f, 1.0f, -1.0f, 1.0f);
  grf::g_viewport(-1.0f, 1.0f, -1.0f, 1.0f);
  model::redraw_pictures();
  return true;
}

void MuNDrawing::finish() {
  if (current_set_) {
    res_.step_irms[0] = kept_current_;
    current_set_ = false;
  }
  grf::g_viewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
  grf::g_window(window_[0], window_[1], window_[2], window_[3]);
  model::redraw_pictures_plain();
  model::plot_state().plot_bg = saved_bg_;
  model::close_graphics();
  model::open_grx_file(state().io.file_units->model_file_name);
  model::draw_model();
  model::draw_coord_axes(grf::fill_colour(1), 0, 0);
}

// ---- page protocol ------------------------------------------------------------------------

void MuNDrawing::plot(std::span<const float> x, std::span<const float> y, int first, int last,
                      int colour, std::string_view x_title, std::string_view title,
                      std::string_view legend, int range_mode, Ranges& range, bool raw_colour) {
  // A diagram that would go beyond the fourth slot starts a new page.
  if (range_mode != model::kRangesOverlay && slot_ > kPageSlots) end_page();
  const bool replaced = !raw_colour && (colour == kWhite || colour < 1 || colour > 16);
  model::CurvePlot p = result_page_plot(
      page_curve(x, y, first, last, title, x_title, legend, replaced ? kBlack : colour));
  p.xmin = range.x0;
  p.xmax = range.x1;
  p.ymin = range.y0;
  p.ymax = range.y1;
  p.range_mode = range_mode;
  p.layout = range_mode == model::kRangesOverlay ? std::abs(slot_) : slot_;
  model::plot_curves(p);
  range = {p.xmin, p.xmax, p.ymin, p.ymax};
  if (slot_ < 0 && last > first) slot_ = -slot_;
}

void MuNDrawing::next_slot(int by) { slot_ = std::abs(slot_) + by; }

void MuNDrawing::end_page() {
  end_result_page(true, PageClear::kWithAxes);
  slot_ = -1;
}

void MuNDrawing::end_open_page() {
  if (slot_ != -1) end_page();
}

void MuNDrawing::spectrum(std::span<const float> amplitudes, int k, std::string_view title) {
  if (slot_ > kPageSlots) end_page();
  model::draw_spec(amplitudes, k, title, "", 0, header_, slot_, 1);
  if (slot_ < 0) slot_ = -slot_;
}

// ---- values and labels ---------------------------------------------------------------------

float MuNDrawing::flux(int step, int row, int pos) const {
  return res_.flux_grid.at(pos, row, step, beta_);
}

float MuNDrawing::current(int step, int row, int pos) const {
  return res_.pos_wdg_current.at(pos, row, step, 1);
}

int MuNDrawing::row_colour(int r, int fallback) {
  const int c = r >= 1 && r <= kMaxPosWindings ? colours_[static_cast<std::size_t>(r - 1)] : 0;
  if (c > 0) return c == kWhite || c > 16 ? kBlack : c;
  return fallback < 0 ? cycle_colour() : fallback;
}

int MuNDrawing::cycle_colour() {
  const int c = cycle_;
  cycle_ = cycle_ + 1 == 3 ? 4 : cycle_ + 1;
  if (cycle_ > 15) cycle_ = 1;
  return c;
}

std::string MuNDrawing::current_legend(int step) const {
  const float peak = peaks_[static_cast<std::size_t>(std::clamp(step, 1, kMaxGridCurrents) - 1)];
  return (linear_ ? "Current (x) [A] peak:   " : "Current(alpha)[A] peak: ") +
         io::fmt_string("( G11.4 )", peak);
}

std::string MuNDrawing::position_legend(float x) const {
  return (linear_ ? "Position [mm]<=: " : "Position [Degr]<=") + io::fmt_string("( G11.4 )", x);
}

// The speed of the voltages: 1/min as a whole number; a linear machine's m/s, a few of them
// as a rule, with two decimals (a whole number would show 1.5 m/s as 2).
std::string MuNDrawing::voltage_title() const {
  const MachineParam& mp = *state().base.machine;
  const int whole = static_cast<int>(std::lround(mp.speed));
  const std::string speed =
      linear_ ? io::fmt_string("( F7.2 )", mp.speed) : io::fmt_string("( I7 )", whole);
  return blank_pad(std::string(per_length_ ? "Voltage [V/mm]," : "Voltage [V],   ") + speed +
                       (linear_ ? " [m/s]" : " [1/min]"),
                   kTitleLength);
}

void MuNDrawing::fill_slopes(int s, int r) {
  const auto cell = static_cast<std::size_t>((s - 1) * rows_ + (r - 1));
  calc_flux_slopes(res_, res_.pos_value, n_, r, s, beta_, slopes_[cell]);
  filled_[cell] = true;
}

float MuNDrawing::slope(int s, int r, int i) const {
  const auto cell = static_cast<std::size_t>((s - 1) * rows_ + (r - 1));
  return slopes_[cell][static_cast<std::size_t>(i - 1)];
}

std::vector<float> MuNDrawing::idpsi_estimate(int s) const {
  std::vector<float> out(static_cast<std::size_t>(n_), 0.0f);
  idpsi_sum(res_, n_, e_, s,
            [&](int r, int i) {
              const auto cell = static_cast<std::size_t>((s - 1) * rows_ + (r - 1));
              return filled_[cell] ? slope(s, r, i) : 0.0f;
            },
            out);
  return out;
}

void MuNDrawing::positions_sections() {
  winding_flux_and_voltage();
  row_flux_and_voltage();
  winding_currents();
  torque_over_positions();
  forces_over_positions();
  torque_of_all_steps();
}

}  // namespace mu_n

void draw_mu_n(int& mode, std::string_view /*text*/, const MuNFlags& flags, int& voltage_flag,
               float validity) {
  if (validity < 0.0f) return;
  if (grf::view().graphics_on == 0) return;
  const MultiCtrl& mc = *state().calc.multi_ctrl;
  if (mc.nsteps <= 0 && mc.num_move_pos <= 0) return;
  mu_n::MuNDrawing d(flags);
  if (!d.prepare(mode, voltage_flag)) {
    if (d.current_set_) d.res_.step_irms[0] = d.kept_current_;
    grf::g_viewport(d.viewport_[0], d.viewport_[1], d.viewport_[2], d.viewport_[3]);
    grf::g_window(d.window_[0], d.window_[1], d.window_[2], d.window_[3]);
    model::plot_state().plot_bg = d.saved_bg_;
    return;
  }
  if (mode != 1 && d.n_ > 1) d.positions_sections();
  if (mode == 1 && d.m_ > 1) d.current_sections();
  d.density_sections();
  d.end_open_page();
  d.finish();
}

}  // namespace quelm::calc
