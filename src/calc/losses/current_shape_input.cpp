/*
 * Prepares a multi-position run from a current-shape file: it fits the file's period and tables to
 * the run, samples the winding currents over one period, draws them and asks whether to go on.
 * input_poc_file drives this; open_list_vc_file first fills multi_wdg_tab, the machine data and
 * shape_setup, and list files may then replace the tables. The axis and steps follow from the kind
 * of run. The period passes through several settings in turn, where a later one overrides an
 * earlier, so the order of the steps matters.
 */
#include "calc/losses/current_shape_input.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "base/control_state.h"
#include "base/dialogs.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "model/mesh/element_geometry.h"
#include "calc/losses/current_shape_file.h"
#include "calc/losses/curve_list_file.h"
#include "calc/losses/loss_state.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "calc/multirun/source_excitation.h"
#include "io/units/fortran_io.h"
#include "model/db/db_nodes.h"
#include "model/db/db_relations.h"
#include "model/db/db_subregions_windings.h"
#include "model/diagram/curve_plot.h"
#include "model/regions/se_label_points.h"
#include "model/windings/coil_centres.h"
#include "model/windings/excitation.h"
#include "model/windings/poc_file.h"
#include "msk/mask_front.h"

namespace quelm::calc {

namespace current_shape_input_detail {
namespace {

// These count points, not intervals: 49 points over a period of 360 lie 360 / 48 = 7.5 apart.
constexpr int kSineSteps = 49;
constexpr int kOtherSteps = 393;
constexpr int kFluxType = 2, kVoltageType = 5;
constexpr float kDegPerRad = 57.29578f;

bool batch() { return control().batch_mode != 0; }

void blank_mask() {
  if (!unattended_run()) msk::open_mask("MFBLANK", 0);
}

// The calc:: is needed, as this function's own name hides the two-argument one in here.
void show_poc_help() { calc::show_poc_help("Multiple-I/X: Format of File  xxx.poc", 1); }

// Windings and points count from 1 in these helpers, while tab_n and the other columns of the
// table count from 0.
float& tab_x(MultiWdgTab& t, int w, int k) { return t.tab_x[MultiWdgTab::shape_cell(w, k)]; }
float& tab_y(MultiWdgTab& t, int w, int k) { return t.tab_y[MultiWdgTab::shape_cell(w, k)]; }
int points(const MultiWdgTab& t, int w) { return t.tab_n[static_cast<std::size_t>(w - 1)]; }
float last_x(MultiWdgTab& t, int w) {
  const int n = points(t, w);
  return n > 0 ? tab_x(t, w, n) : 0.0f;
}

// x := factor x in the tables of windings 1..n.
void scale_table_x(MultiWdgTab& t, int n, float factor) {
  // With no shape tables set up the vector is empty and nothing in it may be indexed.
  if (t.tab_x.empty()) return;
  for (int w = 1; w <= std::min(n, kMaxShapeTables); ++w)
    for (int k = 1; k <= points(t, w); ++k) tab_x(t, w, k) *= factor;
}

bool moving() { return control().ctrl_word_block.integer(kWordMoveFlag) != 0; }
int pole_pairs() { return std::max(state().base.machine->num_pol_pair, 1); }

// Mode 4: one list file per set-up winding. Returns the list reader's status.
int read_list_files(int n, float amplitude, float& period, float& x_end) {
  MultiWdgTab& t = *state().calc.multi_wdg;
  for (int w = 1; w <= std::min(n, kMaxShapeTables); ++w) {
    std::string title;
    const int st = open_list_file(w, title);
    // A negative status brings up the format help, a positive one passes through without it;
    // either ends the reading.
    if (st < 0) {
      show_list_file_help("Multiple : Format of File  xxx.txt");
      write_mess(" No input file, Use editor and make file with name xxx.txt");
      return st;
    }
    // The list reader has said why it refused the file.
    if (st > 0) return st;
  }
  for (int i = 0; i < n; ++i) t.amplitude[static_cast<std::size_t>(i)] = amplitude;
  t.shape.code = kShapeFromList;
  if (n < 1) return 0;
  if (control().problem_type == kProblemTransient) {
    // The factor comes from the first winding's table and serves all: with an end of 0.02 and t1
    // of 0.04 every x doubles. period stays as the caller passed it.
    const float t1 = state().model.excitation->t1;
    const float end = last_x(t, 1);
    if (std::fabs(end) > 0.0f) scale_table_x(t, n, t1 / end);
    x_end = end < 0.1f ? 1000.0f * end : end;
    return 0;
  }
  const float end = last_x(t, n);
  int answer = kAnswerNo;
  // Only an end near 360 raises the question; a batch run is not asked and keeps the angles
  // unconverted.
  if (end > 355.0f && end < 365.0f && !batch())
    choice_dialog(" file xx.txt: electr. angle, convert to mech. angle ?", kChoiceNoYes, answer);
  for (int w = 1; w <= std::min(n, kMaxShapeTables); ++w) {
    const float amp = t.amplitude[static_cast<std::size_t>(w - 1)];
    // The largest positive value of each table is brought to the amplitude: with 4 as the largest
    // and an amplitude of 10, a value of 2 becomes 5. Tables without a positive value, or with a
    // near-zero amplitude, stay unscaled.
    float largest = 0.0f;
    for (int k = 1; k <= points(t, w); ++k) largest = std::max(largest, tab_y(t, w, k));
    if (std::fabs(amp) > 0.001f && largest > 0.0f)
      for (int k = 1; k <= points(t, w); ++k) tab_y(t, w, k) *= amp / largest;
    // This discards the file's angle together with the shape phase that input_poc_file added.
    t.phases[static_cast<std::size_t>(w - 1)] = 0.0f;
  }
  period = last_x(t, n);
  if (answer == kAnswerYes) {
    const float p = static_cast<float>(pole_pairs());
    // With movement the tables shrink along with the period: 360 at two pole pairs becomes 180 in
    // both. Without movement only the period is divided.
    if (moving()) {
      scale_table_x(t, n, 1.0f / p);
      period = last_x(t, n);
    } else {
      period /= p;
    }
  }
  return 0;
}

// The y title from the type of the first winding's first subregion, per unit when asked.
std::string y_title(int type, bool per_unit) {
  const bool axi = control().coord_system == kCoordRz;
  if (type == kFluxType) {
    if (per_unit) return " Winding flux [pu]";
    return axi ? " Winding flux [Vs]" : " Winding flux [Vs/mm]";
  }
  if (type == kVoltageType && !per_unit) return axi ? " Winding voltage [V]" : " Winding voltage [V/mm]";
  return per_unit ? " Winding currents [pu]" : " Winding currents [A]";
}

}  // namespace
}  // namespace current_shape_input_detail

void show_list_file_help(std::string_view heading) {
  using namespace current_shape_input_detail;
  blank_mask();
  write_mess_at(2, 4, 5, heading);
  write_mess_at(4, 6, 0, "Text  80 Characters!");
  write_mess_at(5, 6, 0, "Text  80 Characters!");
  write_mess_at(6, 6, 0, "X(1)   Y(1)");
  write_mess_at(7, 6, 0, "X(2)   Y(2)");
  write_mess_at(8, 6, 0, "....   .....");
  write_mess_at(9, 6, 0, "....   .....");
  write_mess_at(11, 6, 0, "Max. 1000 Values");
  write_mess_at(13, 6, 0, "X-Values in [mm] or [Degree]");
  write_mess_at(14, 6, 0, "Y-Values in [A] or [Volt]");
}

void get_entity_center(float& x, float& y, int kind, int key) {
  x = y = 0.0f;
  switch (kind) {
    case kSrcNodes:
      if (!model::node_xy(key, x, y)) x = y = 0.0f;
      break;
    case kSrcElement:
      model::ele_center(key, x, y);
      break;
    case kSrcSuperelement:
      model::get_se_center(key, x, y);
      break;
    case kSrcSubregion:
      model::get_sr_centre(key, x, y);
      break;
    case kSrcWinding: {
      std::vector<std::int32_t> subregions;
      // The sign of a winding key is dropped; the first subregion stands for the whole winding.
      if (model::get_wb_sr(std::abs(key), subregions) > 0 && !subregions.empty())
        model::get_sr_centre(subregions.front(), x, y);
      break;
    }
    default:
      break;
  }
}

void show_poc_help(std::string_view heading, int heading_row) {
  current_shape_input_detail::blank_mask();
  write_mess_at(heading_row, 4, 5, heading);
  write_mess_at(3, 6, 0, "!! Only one value per line,  for function  fun: also 2 values x, y  !!");
  write_mess_at(4, 6, 0, "!! 2xpole-pitch, xi, skew : Rot. machine: (Degree),  Lin. machine: (mm) !!");
  static constexpr const char* kRows[] = {
      " Number of armature windings : n",
      " Key of armature winding 1",
      " Key of armature winding  ...",
      " Key of armature winding n",
      " Angle phi of current in winding 1   (Degree)",
      " Angle phi of current in winding ... (Degree)",
      " Angle phi of current in winding n   (Degree)",
      " 2 x pole-pitch (degree) or (mm)",
      " Shape of current: sin, cos, rec, re6, fun, har, spe      !! select only one",
      " number of function values: angle xi, current yi       !! fun",
      " number of harmonics current yi                        !! har",
      " xi, yi  etc.   !! fun: IF(phi2<>phi1 etc.): for wdg.1 only ELSE for all",
      " yi etc.                                               !! har",
      " [ Skew angle (degree) or (mm) ]                       !! optional",
      " [ Number of skew steps: 0: infinite skew]             !! optional"};
  int row = 6;
  for (const char* text : kRows) write_mess_at(row++, 4, 0, text);
  write_mess(" No input file, Use editor to make file with name.poc");
}

int input_poc_file(PocInputResult& result, float shift, int mode, float amplitude,
                   std::string& file_name, std::string& text) {
  using namespace current_shape_input_detail;
  result = PocInputResult{};
  MachineParam& mp = *state().base.machine;
  MultiCtrl& mc = *state().calc.multi_ctrl;
  MultiWdgTab& t = *state().calc.multi_wdg;
  ShapeSetup& su = loss_state().shape_setup;

  const float kept = mp.move_period;
  model::PocFileData table;
  int status = open_list_vc_file(0, 0, 1, file_name, text, table);
  // With mp_mode above 1 a table shape is stretched to the run's own period: a table ending at 360
  // with a kept period of 180 has its x halved. With mp_mode up to 1 the period of such a file
  // stands. For another shape, or after a failure, the old period returns.
  if (status == 0 && table.shape == model::kShapeFun && mc.mp_mode > 1) {
    const float file_period = t.tab_x.empty() ? 0.0f : last_x(t, 1);
    if (std::fabs(file_period) > 0.0f) scale_table_x(t, t.key_count, kept / file_period);
    mp.move_period = kept;
    mc.range_phi = kept;  // the move distance follows the period
  } else if (status != 0 || table.shape != model::kShapeFun) {
    mp.move_period = kept;
  }
  if (status != 0) {
    show_poc_help();
    return status;
  }

  const int n = std::clamp(t.key_count, 0, kMaxRunWindings);
  // The angles were just written anew from the file, so the shift does not build up over repeated
  // calls.
  for (int i = 0; i < n; ++i) t.phases[static_cast<std::size_t>(i)] += mc.shape_phase;
  // One electrical period in mechanical degrees, whatever the file says: three pole pairs give
  // 120.
  if (mc.mp_mode == 0) mp.move_period = 360.0f / static_cast<float>(pole_pairs());

  if (mode == kInputModeListFiles) {
    float period = mp.move_period;
    status = read_list_files(n, amplitude, period, result.x_end);
    if (status != 0) return status;
    if (control().problem_type != kProblemTransient) mp.move_period = period;
  }
  // Taken here, before the time-based cases below can turn move_period into seconds; the move
  // range keeps the value from before.
  mc.range_phi = mp.move_period;

  // The diagram positions and their axis.
  const int shape = t.shape.code;
  int steps = kOtherSteps;
  // Function tables are sampled with as many positions as table 1 has points. The lower limit of 2
  // keeps steps - 1 from being 0 in the divisions below.
  if (shape == model::kShapeSin || shape == model::kShapeCos) steps = kSineSteps;
  else if (shape == model::kShapeFun || shape == model::kShapeSpe)
    steps = std::max(n > 0 ? points(t, 1) : 0, 2);
  const bool polar = control().coord_system == kCoordPolar;
  double step = 0.0, x_factor = 1000.0;
  if (moving() && polar) {
    result.x_title = "Rotor position [Dgr]:";
    result.radians = 1;
    // Degrees to radians: a period of 180 over 49 points gives pi / 48, or 3.75 degrees a step.
    step = mp.move_period * kPiD / (180.0 * (steps - 1));
    x_factor = kDegPerRad;
  } else if (moving()) {
    result.x_title = "Rotor position [mm]:";
    step = mp.move_period / 1000.0 / (steps - 1);
  } else {
    // Without a frequency the period stands as it is; with omega 314.16 it becomes 1 / 50 = 0.02
    // s.
    const double freq = mc.omega / (2.0 * kPiD);
    if (freq > 0.0) mp.move_period = static_cast<float>(1.0 / freq);
    result.x_title = " Time  [ms]:";
    step = mp.move_period / static_cast<double>(steps - 1);
  }
  // Placed last since it overrides the axis set above, whether or not the rotor moves: a transient
  // run is drawn over time, in ms below 0.1 s.
  if (control().problem_type == kProblemTransient) {
    const model::ExcitationParams& ex = *state().model.excitation;
    const float period = shape == model::kShapeEx2 ? ex.t2 : ex.t1;
    if ((shape == model::kShapeFun || shape == model::kShapeSpe) && n > 0) {
      const float end = last_x(t, 1);
      if (std::fabs(end) > 0.0f) scale_table_x(t, n, period / end);
    }
    mp.move_period = period;
    result.radians = 0;
    result.x_title = period < 0.1f ? "Time [ms]:" : "Time [s]:";
    x_factor = period < 0.1f ? 1000.0 : 1.0;
    step = period / static_cast<double>(steps - 1);
  }

  // Titles; a winding without amplitude is shown (and run) at 1 per unit.
  const int type = su.rows.empty() ? 0 : su.rows.front().sr_type;
  bool per_unit = false;
  // All windings have one common amplitude by now, so if one is below 1e-6 they all are, and each
  // becomes 1. This has to come before the currents are sampled.
  for (int i = 0; i < n; ++i) per_unit = per_unit || t.amplitude[static_cast<std::size_t>(i)] < 1e-6f;
  if (per_unit)
    for (int i = 0; i < n; ++i)
      if (t.amplitude[static_cast<std::size_t>(i)] < 0.001f) t.amplitude[static_cast<std::size_t>(i)] = 1.0f;
  result.y_title = y_title(type, per_unit);
  result.subtitle = mp.skew_angle > 0.0f ? "skew-angle =" + io::fmt_string("(F5.1)", mp.skew_angle)
                                         : "without skew";

  // The currents over one period.
  float scale = 1.0f;
  // The last grid current scales the curves; with nsteps of 5 it is currents[4]. An nsteps out of
  // range, or a current under 0.01, gives 1.
  if (mode == 1 || mode == 3 || mode == kInputModeListFiles) {
    const float last = mc.nsteps >= 1 && mc.nsteps <= kMaxGridCurrents
                           ? mc.currents[static_cast<std::size_t>(mc.nsteps - 1)]
                           : 1.0f;
    scale = last < 0.01f ? 1.0f : last;
  }
  // This factor and scale touch only the drawn values; the currents in the table stay as
  // calculated.
  const float y_factor = type == kFluxType || type == kVoltageType ? 0.001f
                         : shape == model::kShapeSin || shape == model::kShapeCos ? 1.0f
                                                                                  : 1.007f;
  const int drawn = std::min(n, kMaxPosWindings);
  std::vector<float> xs(static_cast<std::size_t>(steps));
  std::vector<std::vector<float>> ys(static_cast<std::size_t>(drawn),
                                     std::vector<float>(static_cast<std::size_t>(steps)));
  float largest = 0.0f;
  for (int k = 0; k < steps; ++k) {
    // Multiplying rather than adding up steps keeps rounding from building up, so the last point
    // lands on the period.
    const double pos = k * step;
    int done = 0;
    float period = mp.move_period;
    calc_wdg_currents_pos(static_cast<float>(pos), done, result.radians, n, period, shift);
    xs[static_cast<std::size_t>(k)] = static_cast<float>(pos * x_factor);
    for (int w = 0; w < drawn; ++w) {
      const float v = t.currents[static_cast<std::size_t>(w)] * scale * y_factor;
      ys[static_cast<std::size_t>(w)][static_cast<std::size_t>(k)] = v;
      largest = std::max(largest, std::fabs(v));
    }
  }
  result.x_end = xs.back();
  for (int w = 0; w < drawn; ++w) {
    model::CurvePlot plot;
    plot.x = xs;
    plot.y = ys[static_cast<std::size_t>(w)];
    plot.last = steps;
    plot.colour = static_cast<std::size_t>(w) < su.rows.size()
                      ? std::max(std::abs(su.rows[static_cast<std::size_t>(w)].colour), 1)
                      : 1;
    plot.x_title = result.x_title;
    plot.plot_title = result.y_title;
    plot.legend = result.subtitle;
    plot.xmin = xs.front();
    // The small margins keep both axes from having zero width, for instance with currents that are
    // all 0.
    plot.xmax = std::max(xs.back(), xs.front() + 1e-6f);
    plot.ymin = -std::max(largest, 1e-6f);
    plot.ymax = std::max(largest, 1e-6f);
    // The first curve sets the ranges and the rest are laid over it, so winding 1 has to be drawn
    // first.
    plot.range_mode = w == 0 ? model::kRangesGiven : model::kRangesOverlay;
    model::plot_curves(plot);
  }

  // A batch run goes on unasked. After a No the counts are cleared, so that no windings or steps
  // are left for a run, and 1 is returned.
  if (!batch()) {
    int answer = kAnswerYes;
    choice_dialog(" Continue FE-calculation ? ( No/Yes )", kChoiceNoYes, answer);
    if (answer == kAnswerNo) {
      t.key_count = t.count_pos = 0;
      mc.num_windings = mc.num_move_pos = mc.nsteps = mc.pos_wdg_count = 0;
      return 1;
    }
  }

  for (int i = 0; i < n; ++i) {
    const auto at = static_cast<std::size_t>(i);
    // Windings beyond kMaxRunColumns get no flux column but still get their centre below.
    if (i < kMaxRunColumns) {
      t.flux_kind[at] = t.kind[at];
      t.flux_key[at] = t.keys[at];
      t.flux_key2[at] = t.flux_kind2[at] = 0;
    }
    if (at < su.rows.size()) {
      ShapeSetupRow& row = su.rows[at];
      // This replaces the element centre that winding_row stored here.
      get_entity_center(row.cx2, row.cy2, t.kind[at], t.keys[at]);
      row.word_a = row.word_b = 0;
    }
  }
  mc.pos_wdg_count = std::min(n, kMaxRunColumns);
  result.steps = std::min(steps, kMaxProposedSteps);
  return 0;
}

}  // namespace quelm::calc
