#include "calc/multiloss/loss_engine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "base/work_control.h"
#include "calc/eval/eval_state.h"
#include "calc/eval/path_out_of_air.h"
#include "calc/eval/path_trace.h"
#include "calc/losses/conductor_losses.h"
#include "calc/losses/loss_run.h"
#include "calc/losses/magnet_losses.h"
#include "calc/magstat/field_calc_entry.h"
#include "calc/magstat/kept_model.h"
#include "calc/multi/calc_results.h"
#include "calc/multi/loss_arrays.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "calc/multiloss/multiloss_state.h"
#include "calc/multiloss/side_losses.h"
#include "calc/multirun/entity_tests.h"
#include "calc/multirun/force_step.h"
#include "calc/multirun/gap_force_circles.h"
#include "calc/multirun/move_steps.h"
#include "calc/multirun/multi_run.h"
#include "calc/multirun/source_excitation.h"
#include "calc/parallel/position_farm.h"
#include "calc/solver/solver_control.h"
#include "model/db/db_room.h"
#include "model/db/db_superelements.h"
#include "model/db/mesh_index.h"
#include "model/db/model_db.h"
#include "model/diagram/curve_plot.h"
#include "model/draw/picture_management.h"
#include "io/units/fortran_io.h"
#include "model/materials/loss_data.h"
#include "model/materials/magnet_defaults.h"
#include "model/materials/mc_key_curves.h"
#include "model/transform/airgap_cut_state.h"
#include "model/transform/move_rotor_nodes.h"
#include "model/transform/rotor_move.h"

namespace quelm::calc {

LossPositions loss_run_positions(int nmove) {
  LossPositions p;
  const int request = std::abs(nmove);
  p.num_move_pos = request > kLossMaxPositions ? kLossMaxPositions - 1 : request;
  p.count = p.num_move_pos == 0 ? 1 : p.num_move_pos;
  return p;
}

std::vector<OpGroup> op_groups(int op_count) {
  const int n = std::min(op_count, kMaxOpPoints);
  std::vector<OpGroup> groups;
  for (int b = 0; b < n; b += kLossGroupSize)
    groups.push_back({b + 1, std::min(kLossGroupSize, n - b)});
  return groups;
}

float loss_step_irms(int shape_code, std::span<const float> currents, float amp1,
                     float cur_factor, float num_par_wdgs,
                     const std::function<float()>& shape_rms) {
  const auto cur = [&](std::size_t w) { return w < currents.size() ? currents[w] : 0.0f; };
  float irms = cur(0) * cur_factor;
  const float peak = amp1 * cur_factor;
  if (currents.size() == 3 && (shape_code == 2 || shape_code == 3)) {
    // The space-vector magnitude of the three phase currents.
    const double a = cur(0) - (cur(1) + cur(2)) * 0.5;
    const double b = (cur(1) - cur(2)) * 1.7320508 * 0.5;
    irms = static_cast<float>(std::sqrt(a * a + b * b) * 1.4142135 * cur_factor / 3.0);
  } else if (shape_code == 1) {
    irms = peak * 0.81649f;
  } else if (shape_code >= 2 && shape_code <= 4) {
    irms = peak * 0.707107f;
  } else if (shape_code >= 5 && shape_code <= 7 && shape_rms) {
    irms = peak * shape_rms();
  }
  return irms * num_par_wdgs;
}

float op_conductor_loss(float resistance, float phases, float current) {
  return resistance * phases * current * current * 0.5f;
}

float phase_resistance_from_loss(float loss, float length_factor, int src_count, float irms,
                                 bool cm_armature, float cond_temp) {
  if (std::fabs(irms) <= 0.0f) return 0.0f;
  float r = 0.0f;
  if (src_count > 0) r = loss * length_factor / (static_cast<float>(src_count) * irms * irms);
  if (cm_armature) r = loss * length_factor / (irms * irms);
  return r / (1.0f + (cond_temp - 20.0f) * 3.87f / 1000.0f);
}

float loss_mean_torque(std::span<const float> torques) {
  if (torques.empty()) return 0.0f;
  double sum = 0.0;
  for (float t : torques) sum += t;
  return static_cast<float>(sum / static_cast<double>(torques.size()));
}

float loss_torque_skew_factor(int nskew, float skew_angle, float period, int pole_pairs,
                              bool linear) {
  if (nskew > 0) return calc_skew_factor(skew_angle, nskew, 1, pole_pairs);
  const double x = linear ? (period > 0.0f ? kPiDouble * skew_angle / period : 0.0)
                          : pole_pairs * kPiDouble * skew_angle / 360.0;
  return x > 0.0 ? static_cast<float>(std::sin(x) / x) : 1.0f;
}

LossStatusLine loss_status_line(const LossStatusFields& f) {
  const auto field = [](std::string_view format, float v, std::size_t n) {
    return blank_pad(io::fmt_string(format, v), n);
  };
  const std::string current = field("( F8.1 )", f.current, 8);
  const std::string speed = field("( F8.1 )", f.speed, 8);
  const std::string beta = field("( F6.1 )", f.beta, 6);
  const std::string position = field("( F6.1 )", f.position, 6);
  const std::string value = field("( G12.2 )", f.value, 12);
  std::string label, unit;
  if (f.force_eval == 0) {
    label = "Flux";
    unit = f.per_mm ? "[Vs/mm" : "[Vs]";
  } else if (f.linear) {
    label = "Force";
    unit = f.per_mm ? "[N/mm]" : "[N]";
  } else {
    label = "Torque";
    unit = f.per_mm ? "[Nm/mm" : "[Nm]";
  }
  // An r-z model's values are the whole ring's, never per length: its force in N, its flux
  // linkage in Vs.
  if (f.axisymmetric) unit = f.force_eval == 0 ? "[Vs]" : "[N]";
  const std::string pos_unit = f.linear ? " [mm] " : "[Dgr] ";
  const std::string tail = position + pos_unit + " " + blank_pad(label, 6) + value + " " +
                           blank_pad(unit, 6);
  LossStatusLine s;
  s.screen = current + " A" + speed + "1/min beta:" + beta + " posit:" + tail;
  s.protocol = current + (f.tesla ? "[T]" : "[A]") + speed + "1/minbeta:" + beta + "[Degr] " +
               tail;
  return s;
}

LossFinalCurve loss_final_curve(std::span<const float> torques) {
  LossFinalCurve c;
  c.values.assign(torques.begin(), torques.end());
  if (c.values.empty()) return c;
  const auto [lo, hi] = std::minmax_element(c.values.begin(), c.values.end());
  if (*hi > 0.0f && *lo < 0.0f) {
    // A curve about zero (cogging): its ripple about the mean.
    const float mean = loss_mean_torque(c.values);
    for (float& v : c.values) v -= mean;
  }
  c.maximum = *std::max_element(c.values.begin(), c.values.end());
  return c;
}

namespace loss_diagram_detail {

constexpr std::size_t kTitleLength = 40;
constexpr float kMagnetWiden = 1.2f;
constexpr float kCurveApart = 0.008f;
constexpr int kSpreadShape = 20;
// The frame of the torque diagram in its quarter of the window.
constexpr float kRunFrameLeft = -0.45f, kRunFrameRight = 0.8f;
constexpr float kRunFrameBottom = -0.6f, kRunFrameTop = 0.65f;

// One curve of points 1..last into its quarter of the window; the given ranges are the x
// range of the points and (ymin, ymax).
model::CurvePlot loss_curve(std::span<const float> x, std::span<const float> y, int last,
                            std::string_view title, std::string_view legend,
                            std::string_view x_title, int colour, int slot, int mode,
                            float ymin = 0.0f, float ymax = 0.0f) {
  model::CurvePlot plot;
  plot.x = x;
  plot.y = y;
  plot.first = 1;
  plot.last = last;
  plot.colour = colour;
  plot.plot_title = title;
  plot.legend = legend;
  plot.x_title = x_title;
  plot.range_mode = mode;
  plot.layout = slot;
  if (mode >= model::kRangesGiven) {
    const auto n =
        static_cast<std::size_t>(std::clamp<int>(last, 0, static_cast<int>(x.size())));
    const auto [lo, hi] = std::minmax_element(x.begin(), x.begin() + n);
    plot.xmin = n > 0 ? *lo : 0.0f;
    plot.xmax = n > 0 ? *hi : 0.0f;
    plot.ymin = ymin;
    plot.ymax = ymax;
  }
  return plot;
}

}  // namespace loss_diagram_detail


LossDiagramTitles loss_diagram_titles(const LossDiagramCase& c) {
  using loss_diagram_detail::kTitleLength;
  const bool per_mm = c.arm_length <= 1.0f;
  std::string value, cogging, legend = "without skew";
  if (c.linear && c.axisymmetric) {
    value = " Force Fz [N]";
    cogging = " Cogging Force [N]";
    legend.clear();
  } else if (c.linear) {
    value = per_mm ? " Force [N/mm]" : " Force [N]";
    cogging = per_mm ? " Cogging Force [N/mm]" : " Cogging Force [N]";
  } else {
    value = per_mm ? " Torque [Nm/mm]" : " Torque [Nm]";
    cogging = per_mm ? " Cogging Torque [Nm/mm]" : " Cogging Torque [Nm]";
  }
  if (c.force_eval == 0)
    value = per_mm && c.coord_system != kCoordPolar ? " Flux 1 [Vs/mm]" : " Flux 1 [Vs]";
  LossDiagramTitles t;
  t.x_title = blank_pad(c.linear ? "position [mm]" : "position [Dgr]", kTitleLength);
  t.value = blank_pad(value, kTitleLength);
  t.cogging = blank_pad(cogging, kTitleLength);
  t.legend = blank_pad(legend, kTitleLength);
  t.currents = blank_pad("Winding Currents [A]", kTitleLength);
  return t;
}

void draw_run_curve(std::span<const float> x, std::span<const float> y, int last,
                    std::string_view y_title, std::string_view x_title, std::string_view legend) {
  using namespace loss_diagram_detail;
  model::CurvePlot plot =
      loss_curve(x, y, last, y_title, legend, x_title, 1, 1, model::kRangesFromData);
  plot.frame_left = kRunFrameLeft;
  plot.frame_right = kRunFrameRight;
  plot.frame_bottom = kRunFrameBottom;
  plot.frame_top = kRunFrameTop;
  model::plot_curves(plot);
}

void draw_run_currents(const RunCurrentDiagram& d, std::span<const float> currents) {
  using namespace loss_diagram_detail;
  const int n = std::max(d.last, 0);
  if (n < 2 || d.sources < 1 || currents.size() < static_cast<std::size_t>(n * d.sources))
    return;
  float top = 0.0f;
  for (float v : currents.first(static_cast<std::size_t>(n * d.sources)))
    top = std::max(top, std::fabs(v));
  if (d.magnet_sources) top *= kMagnetWiden;
  if (top <= d.least || top <= 0.0f) return;
  std::vector<float> curve(static_cast<std::size_t>(n));
  float apart = kCurveApart;
  for (int w = 1; w <= d.sources; ++w) {
    float scale = 1.0f;
    if (d.shape_code == kSpreadShape && w % 3 != 0) {
      scale = 1.0f - apart;
      apart = -apart;
    }
    for (int i = 0; i < n; ++i)
      curve[static_cast<std::size_t>(i)] =
          currents[static_cast<std::size_t>((w - 1) * n + i)] * scale;
    model::CurvePlot plot =
        loss_curve(d.x, curve, n, d.y_title, d.legend, d.x_title, w == 1 ? 1 : (w % 7) + 1, 2,
                   w == 1 ? model::kRangesGiven : model::kRangesOverlay, -top, top);
    model::plot_curves(plot);
  }
}

namespace {

constexpr double kLossSamePathStart = 0.001;  // m: two paths starting closer are one
constexpr float kLossMinMaxcop = 1e-6f;
constexpr float kLossMaxcopFallback = 2e-5f;
constexpr float kLossNoCurrent = 1e-6f;  // a current factor below this: a point without current
constexpr float kLossRelaxation = 0.3f;  // the relaxation of the nonlinear solutions of a run

std::size_t loss_path_count(const PathSlot& p) {
  return std::min(static_cast<std::size_t>(std::max(p.count, 0)), p.x.size());
}
std::span<const float> path_xs(const PathSlot& p) {
  return std::span<const float>(p.x).first(loss_path_count(p));
}
std::span<const float> path_ys(const PathSlot& p) {
  return std::span<const float>(p.y).first(loss_path_count(p));
}
double start_radius2(const PathSlot& p) {
  return static_cast<double>(p.x[0]) * p.x[0] + static_cast<double>(p.y[0]) * p.y[0];
}

// One run of the engine: the set-up, then one pass over the positions per group.
class LossEngine {
 public:
  LossEngine(LossEngineArgs& args, const LossEngineServices& services)
      : args_(args),
        sv_(services),
        mc_(*state().calc.multi_ctrl),
        wdg_(*state().calc.multi_wdg),
        res_(state().calc.multi_pos->results),
        machine_(*state().base.machine),
        op_(multiloss_state().op) {}

  void run() {
    // The engine keeps the model at the call itself: the field solutions of its points keep
    // none. A close request that ends it puts the model back as the run's end does.
    KeptModel kept("loss calculation", KeptModel::OwnCopy{});
    try {
      run_points();
    } catch (const CloseRequest&) {
      if (kept.outermost()) {
        restore_model();
        finish_settings();
      }
      put_back_form_factor();
      kept.put_back();
      throw;
    }
    put_back_form_factor();
  }

 private:
  void run_points() {
    args_.status = 0;
    args_.message.clear();
    save_model();
    // The solutions of the run relax as the engine's own, whatever an earlier run left.
    state().calc.solver->relax_fact = kLossRelaxation;
    if (model::get_numse() == 0) {
      // Sound behaviour: a run that cannot start says so in its status.
      fail(kLossNoMesh, " Model has no superelements: nothing to calculate ");
      return;
    }
    if (!set_up()) return;
    const std::vector<OpGroup> groups = op_groups(op_.op_count);
    last_group_ = 1;
    for (const OpGroup& g : groups) {
      last_group_ = g.size;
      if (!pass(g)) break;
      group_losses(g);
    }
    finish();
  }

  void save_model() {
    if (sv_.save_model) {
      sv_.save_model();
    } else {
      snapshot_ = model::db().clone();
    }
  }
  void restore_model() {
    if (sv_.restore_model) {
      sv_.restore_model();
    } else if (snapshot_) {
      model::db().assign(*snapshot_);
      model::mesh_index_stale();
    }
  }
  // The field of the point, solved as a single field calculation is (the numbering of the
  // joined model made anew, the pass state prepared, then the static solution).
  int solve() const {
    if (sv_.solve) return sv_.solve();
    return calc_field_mag().code;
  }
  void protocol(std::string_view text) const {
    if (sv_.protocol) {
      sv_.protocol(text);
    } else {
      write_protocol_line(blank_pad(text, 80));
    }
  }
  void fail(int status, std::string_view text) {
    args_.status = status;
    args_.message = std::string(trimmed(text));
    write_mess(text);
  }
  // The engine moves the moving part itself along its move path unless the caller does.
  bool own_move() const { return !sv_.move; }
  std::span<const std::int32_t> stator_windings() const {
    return sv_.stator_windings.empty() ? std::span<const std::int32_t>(stator_wdg_)
                                       : sv_.stator_windings;
  }
  std::span<const std::int32_t> rotor_windings() const {
    return sv_.rotor_windings.empty() ? std::span<const std::int32_t>(rotor_wdg_)
                                      : sv_.rotor_windings;
  }

  bool set_up() {
    if (machine_.num_par_wdgs < 1.0f) machine_.num_par_wdgs = 1.0f;
    // The magnet temperature factors of remanence and coercivity.
    const model::MagnetDefaults& mag = *state().model.magnet;
    const float temp = control().ctrl_word_block.real(kWordMagnTemp);
    args_.magnet_factor_1 = 1.0f + (temp - 20.0f) * mag.temcoefbr / 100.0f;
    args_.magnet_factor_2 = 1.0f + (temp - 20.0f) * mag.temcoefhc / 100.0f;
    SolverControl& sc = *state().calc.solver;
    maxcop_ = state().calc.fe_contr->error_perm / 100.0f;
    if (maxcop_ < kLossMinMaxcop) maxcop_ = kLossMaxcopFallback;
    sc.maxcop = maxcop_;
    const LengthFactor lf = side_length_factor();
    multiloss_state().length_factor = lf.length_factor;
    multiloss_state().sector_count = lf.sector;
    ControlState& ctl = control();
    const LossPositions pos = loss_run_positions(mc_.nmove);
    mc_.num_move_pos = pos.num_move_pos;
    count_ = pos.count;
    if (sc.maxit == 1) {
      ctl.nonlin_flag = 0;
    } else if (sc.maxit > 1 && ctl.nonlin_flag != 0 && model::mc_loaded_flag() == 0) {
      // Sound behaviour: a refused run says so in its status.
      fail(kLossNoMesh, " Go to materials, attach magnetic curves !!");
      return false;
    }
    linear_ = mc_.move_action != kMoveRotation;
    // A polar model turns also when the run leaves it standing and shifts only its currents.
    rotating_ = !linear_ || ctl.coord_system == kCoordPolar;
    if (ctl.coord_system == kCoordCartesian) mc_.move_start = 0.0f;
    // A single position with current steps: the iron of a rotating field, for the run only.
    if (mc_.nmove >= -1 && mc_.nmove <= 1 && mc_.nsteps >= 1 && mc_.move_start == 0.0f) {
      auto& form = state().model.mc_key_curves->mck_fillf;
      form_kept_ = {form[1], form[2]};
      form_set_ = true;
      form[1] = form[2] = kSinglePositionFormFactor;
    }
    double x0 = mc_.range_phi, y0 = mc_.phi_start;
    // No travel for a single position; a negative request counts as its magnitude.
    if (pos.num_move_pos < 1) x0 = y0 = 0.0;
    if (!linear_) {
      if (own_move()) ctl.coord_system = kCoordPolar;
      if (x0 == y0) x0 = y0 + machine_.move_period;
      travel_ = kPiDouble * x0 / 180.0;
      dx_ = count_ > 1 ? travel_ / (count_ - 1) : travel_;
      dy_ = 0.0;
    } else {
      if (own_move() && ctl.coord_system == kCoordPolar) ctl.coord_system = kCoordCartesian;
      const double div = 1000.0 * (count_ > 1 ? count_ - 1 : 1);
      dx_ = x0 / div;
      dy_ = y0 / div;
      travel_ = x0 != 0.0 ? x0 / 1000.0 : y0 / 1000.0;
    }
    if (own_move() && !set_up_move_path()) return false;
    if (op_.cond_temp != 0.0f) {
      const int set = !stator_windings().empty() ? 1 : (!rotor_windings().empty() ? 2 : 0);
      if (set != 0) state().model.cu_loss->contemp[set] = op_.cond_temp;
    }
    base_phases_ = wdg_.phases;
    phases_saved_ = true;
    if (op_.op_count > kMaxOpPoints) op_.op_count = kMaxOpPoints;
    // Sound behaviour: the position currents have room for 50 sources.
    if (wdg_.key_count > kLossMaxSources) {
      fail(kLossTooManySources, " More than 50 sources: not possible in the loss calculation");
      return false;
    }
    // The run goes on without the arrays (nothing is stored into arrays not held).
    (void)alloc_loss_arrays(mc_.num_move_pos + 1, 1, std::max(op_.op_count, 1));
    LossDiagramCase dc;
    // A polar model whose currents are shifted in time turns: its diagrams speak of torque and
    // degrees, as its status line.
    dc.linear = !rotating_;
    dc.axisymmetric = ctl.coord_system == kCoordRz;
    dc.arm_length = machine_.arm_length;
    dc.force_eval = mc_.force_eval;
    dc.coord_system = ctl.coord_system;
    titles_ = loss_diagram_titles(dc);
    diagram_x_.assign(static_cast<std::size_t>(count_ + 1), 0.0f);
    diagram_y_ = diagram_x_;
    res_.pos_torque.size_for(count_ + 1, 1, kLossGroupSize, 1);
    res_.pos_wdg_current.size_for(count_ + 1, std::max(wdg_.key_count, 1), kLossGroupSize, 1);
    return true;
  }

  // The move path (force integration path 1, along which the moving part is cut off, moved
  // and joined again, and the torque integrated) and the second force path; the moving part
  // and its element lists; the elements along the path and the step from the band elements.
  bool set_up_move_path() {
    PathSlot& p1 = path_slot(kSlotForcePath1);
    PathSlot& p2 = path_slot(kSlotForcePath2);
    if (p1.count <= 0) {
      if (p2.count >= 1) save_path2();
      fail(kLossNoMesh, "No force or move path defined");
      return false;
    }
    // The outer of the two paths of a rotation carries the move.
    if (p2.count >= 1 && !linear_ && control().coord_system == kCoordPolar &&
        start_radius2(p2) > start_radius2(p1))
      std::swap(p1, p2);
    work_x_.assign(path_xs(p1).begin(), path_xs(p1).end());
    work_y_.assign(path_ys(p1).begin(), path_ys(p1).end());
    if (p2.count >= 1) save_path2();
    if (p2.count == p1.count &&
        std::hypot(p2.x[0] - p1.x[0], p2.y[0] - p1.y[0]) < kLossSamePathStart)
      p2.count = 0;

    model::move_rotor_nodes(p1.count, path_xs(p1), path_ys(p1), p2.count, path_xs(p2),
                            path_ys(p2), moving_);
    LossLists& lists = *state().calc.loss_lists;
    lists.rot_ele_list.assign(moving_.rotor_iron.begin(), moving_.rotor_iron.end());
    lists.rot_ele_count = static_cast<std::int32_t>(moving_.rotor_iron.size());
    lists.sta_ele_list.assign(moving_.stator_iron.begin(), moving_.stator_iron.end());
    lists.sta_ele_count = static_cast<std::int32_t>(moving_.stator_iron.size());
    const model::MoveRegionSets& sets = model::move_region_sets();
    const bool outer_moves = model::move_outer_region() == 1;
    rotor_wdg_ = outer_moves ? sets.outside_windings : sets.inside_windings;
    stator_wdg_ = outer_moves ? sets.inside_windings : sets.outside_windings;
    // The magnets of the machine, numbered for the storage of their flux densities.
    list_magnet_ses(sets.magnet_se);
    const SolverControl& sc = *state().calc.solver;
    if (sc.maxit > 3 && mc_.num_move_pos > 2) {
      // Both sides are evaluated for iron and magnet losses.
      set_iron_reluct_list(moving_.rotor_iron);
      set_iron_reluct_list(moving_.stator_iron);
    }
    keep_reluctivities();

    // Observed entities of unknown kind or without key are switched off.
    for (int i = 0; i < std::clamp(mc_.pos_wdg_count, 0, kMaxRunColumns); ++i) {
      const auto at = static_cast<std::size_t>(i);
      int inside = 0;
      ent_in_polygon(wdg_.flux_kind[at], wdg_.flux_key[at], work_x_, work_y_, inside);
    }

    const PathSlot& traced = p1.count < p2.count ? p2 : p1;
    int air = 0;
    trace_polyline_mesh(air, path_xs(traced), path_ys(traced), edges_, trace_);
    if (trace_.empty()) {
      path_error("No elements along force/move path");
      return false;
    }
    if (air == 2) path_error("elements along force/move path not in air ");
    args_.path_found = 1;
    if (trace_.size() > 1) {
      // The step from whole widths of the band elements along the path.
      MoveSteps m;
      m.range = static_cast<float>(travel_);
      m.step = static_cast<float>(dx_);
      m.step2 = static_cast<float>(dy_);
      calc_move_steps(trace_, static_cast<int>(trace_.size()), linear_ ? 1 : 0, 1, m);
      if (m.status == 0 && (m.size_r > 0.0f || m.size_phi > 0.0f)) {
        travel_ = m.range;
        dx_ = m.step;
        dy_ = linear_ ? m.step2 : 0.0;
        count_ = std::clamp(mc_.num_move_pos, 1, kLossMaxPositions);
        mc_.num_move_pos = count_;
      }
    }
    args_.status = 0;
    args_.message.clear();
    move_step_ = std::max(std::fabs(dx_), std::fabs(dy_));
    // The cuts of the air gap are searched afresh on this run's path.
    saved_cuts_ = model::airgap_cut_state();
    cuts_saved_ = true;
    model::AirgapCutState fresh;
    fresh.cut_question_mode = 2;
    model::airgap_cut_state() = fresh;
    return true;
  }
  void save_path2() {
    path_slot(kSlotForce2Copy) = path_slot(kSlotForcePath2);
    path2_saved_ = true;
  }
  void path_error(std::string_view text) {
    fail(kLossNoMesh, text);
    mc_.eval.error_flag = 1;
    evals().path_def.fc_radius = 0.0f;
  }

  // The reluctivities of the solved field, the start of the next position's solution.
  void keep_reluctivities() {
    const model::EleTable& et = model::db().ele_table;
    nu1_.assign(et.reluc_1.begin(), et.reluc_1.end());
    nu2_.assign(et.reluc_2.begin(), et.reluc_2.end());
  }
  void put_back_reluctivities() const {
    model::EleTable& et = model::db().ele_table;
    const std::size_t n = std::min({nu1_.size(), et.reluc_1.size(), et.reluc_2.size()});
    std::copy_n(nu1_.begin(), n, et.reluc_1.begin());
    std::copy_n(nu2_.begin(), n, et.reluc_2.begin());
  }

  // The moving part at (x, y) or turned by a, joined to the fixed part again. The move is cut
  // along the move path as it stands at the call (the model is put back before every move);
  // the shift it applied, brought within the period of the model, is kept for the force path.
  int move(double x, double y, double a, int& rotor_sign) {
    if (sv_.move) return sv_.move(x, y, a, rotor_sign);
    const model::MoveRegionSets& sets = model::move_region_sets();
    int status = 0;
    float moved = 0.0f;
    std::array<float, 2> shift{};
    model::airgap_cut_state().cut_question_mode = 2;
    model::connect_rotor_stator(
        static_cast<int>(work_x_.size()), work_x_, work_y_,
        static_cast<float>(linear_ ? x : 0.0), static_cast<float>(linear_ ? y : 0.0),
        static_cast<float>(linear_ ? 0.0 : a), linear_ ? 0 : 1, linear_ ? 1 : 0, status,
        sets.inside, sets.outside, sets.nodes, period_, period_kind_, rotor_sign,
        static_cast<float>(move_step_), moved, boundary_count_, sets.outside_magnets,
        sets.inside_magnets, sets.inside_fewer_windings, sets.outside_fewer_windings,
        pitch_counter_, &move_refusal_, &shift);
    if (status != 0 && status != model::kJoinedWithNewMesh) return status;
    moved_shift_ = linear_ ? shift : std::array<float, 2>{};
    return 0;
  }

  // The force and torque per unit length on the move path where the moving part stands: a
  // linear movement takes the path with the mover, shifted as far as the move shifted it (the
  // path falls back with the mover by whole periods).
  LossForce force(float cur_factor) {
    if (sv_.force) return sv_.force(cur_factor);
    LossForce f;
    if (!own_move()) return f;
    std::vector<float> path_x = work_x_, path_y = work_y_;
    for (float& v : path_x) v = static_cast<float>(v + double(moved_shift_[0]));
    for (float& v : path_y) v = static_cast<float>(v + double(moved_shift_[1]));
    int air = 0;
    trace_polyline_mesh(air, path_x, path_y, edges_, trace_);
    if (trace_.empty() && !path_x.empty()) {
      f.status = kLossForceNoMesh;
      return f;
    }
    const int method = std::fabs(cur_factor) > 1.0f && !linear_ ? 1 : 0;
    StepForce sf;
    int error = 0;
    // The torque of a turning machine by the Maxwell stress: the mean of the circles across
    // its air gap.
    gap_.step(method == 1, method, path_x, path_y, trace_, edges_, sf, error, 0);
    f.status = error == 1 ? 1 : 0;
    f.torque = sf.torque;
    f.fx = sf.fx;
    f.fy = sf.fy;
    return f;
  }

  // The flux densities and potentials of the solved point k for the losses after the pass.
  void store_inductions(int k, int rotor_sign) {
    if (sv_.store_inductions) {
      sv_.store_inductions(k, rotor_sign);
      return;
    }
    if (!state().calc.loss_arrays->el_fe_induction_1.allocated()) return;
    store_side_fields(moving_, 1, rotor_sign, 1, k);
  }

  // The positions solved by workers: not with the caller's own solve or move, nor with the
  // demagnetisation check, whose magnets carry their state from one solve to the next.
  bool farm_allowed() const {
    return !sv_.solve && !sv_.move && !sv_.save_model && !sv_.restore_model &&
           state().calc.fe_contr->allow_demagn <= 0.0f;
  }
  bool in_worker() const { return farm_ && farm_->in_worker(); }
  // A nonlinear solution starts from the previous position's reluctivities unless the
  // permeability mode resets them.
  static bool from_previous() {
    return control().nonlin_flag != 0 && state().calc.solver->permode != 1;
  }

  // The pass over the positions of one group; false ends the run. Its workers go through it in
  // their form: the positions of the others passed over, no evaluation.
  bool pass(const OpGroup& g) {
    const SolveStart start = from_previous() ? SolveStart::FromPrevious : SolveStart::Initial;
    controls_ = SolveControls::now(start, state().calc.solver->relax_fact);
    farm_ = std::make_unique<PositionFarm>(count_ + 1, start, farm_allowed());
    start_nu1_ = nu1_;
    start_nu2_ = nu2_;
    struct FarmEnd {
      std::unique_ptr<PositionFarm>& farm;
      ~FarmEnd() { farm.reset(); }
    } farm_end{farm_};
    bool done = true;
    const auto body = [&] { done = positions(g); };
    farm_->start(body);
    body();
    return done;
  }

  bool positions(const OpGroup& g) {
    double x = 0.0, y = 0.0, a = 0.0;
    int rotor_sign = 1;
    bool last = false;
    restore_model();
    LossLists& lists = *state().calc.loss_lists;
    lists.pos_count = 0;
    solved_ = 0;
    for (int n = 1;; ++n) {
      lists.pos_count += 1;
      if (!in_worker() || farm_->own(n)) {
        if (mc_.num_move_pos > 2 && !in_worker()) model::redraw_pictures();
        res_.pos_value[static_cast<std::size_t>(n - 1)] = static_cast<float>(a);
        restore_model();
        // The nonlinear solution of a position starts from the one before, the first of a
        // chain from the reluctivities of the pass's start (in the run as in its worker).
        if (farm_->from_loop_start(n)) {
          nu1_ = start_nu1_;
          nu2_ = start_nu2_;
        }
        if (from_previous() && !nu1_.empty()) put_back_reluctivities();
        {
          const int st = move(x, y, a, rotor_sign);
          if (st == 31 || st == 100) {
            args_.status = st;
            return false;
          }
          // A join the tables had no room for put the model back unmoved: the run ends there.
          if (st == model::kStatusModelLimit) {
            args_.status = st;
            args_.message = "The moving part could not be joined to the fixed part at position " +
                            std::to_string(n) + ": " + move_refusal_;
            return false;
          }
        }
        // The position goes into the table before its points are stored: each store records
        // the positions it holds with its operating point.
        if (!in_worker()) {
          lists.loss_pos_table[static_cast<std::size_t>(lists.pos_count - 1)] =
              static_cast<float>(a);
          lists.loss_pos_table[static_cast<std::size_t>(lists.pos_count)] =
              static_cast<float>(travel_);
        }
        for (int k = 1; k <= g.size; ++k) {
          if (!solve_point(g, n, k, a, rotor_sign)) return false;
        }
        if (control().nonlin_flag != 0) keep_reluctivities();
        if (!in_worker()) {
          diagram_value(n, g);
          solved_ = n;
        }
      }
      x += dx_;
      y += dy_;
      a += dx_;
      if (last) break;
      if (std::fabs(travel_) > 0.0 && std::fabs(a) >= std::fabs(0.9995 * travel_)) {
        a = travel_;
        last = true;
      }
      // The tables hold one position beyond the planned ones (the end of the travel).
      if (mc_.num_move_pos <= 1 || n > count_ || n >= kLossMaxPositions - 1) break;
      if (dx_ == 0.0 && dy_ == 0.0) break;
    }
    lists.pos_count -= 1;
    mc_.num_move_pos = solved_;
    mc_.travel_result = static_cast<float>(shown_position(travel_));
    // Without the switch the pass keeps no loss positions: the points get no iron and magnet
    // losses of their own.
    if (mc_.pos_loss_switch == 0) lists.pos_count = 0;
    lists.loss_pos_count = lists.pos_count;
    return true;
  }

  bool solve_point(const OpGroup& g, int n, int k, double a, int rotor_sign) {
    const int i = g.first + k - 1;
    const auto ix = static_cast<std::size_t>(i - 1);
    const float cur_factor = op_.op_current[ix] / machine_.num_par_wdgs;
    for (std::size_t w = 0; w < wdg_.phases.size(); ++w)
      wdg_.phases[w] = base_phases_[w] + op_.op_beta[ix];
    if (!in_worker()) running_diagrams(n, k, cur_factor, op_.op_beta[ix]);
    int done = 0;
    float period = machine_.move_period;
    const int nsrc = wdg_.key_count;
    calc_wdg_currents_pos(static_cast<float>(a), done, linear_ ? 0 : 1, wdg_.count_pos, period,
                          0.0f);
    const std::span<const float> cur(wdg_.currents.data(), static_cast<std::size_t>(nsrc));
    const float irms = loss_step_irms(wdg_.shape.code, cur, wdg_.amplitude[0], cur_factor,
                                      machine_.num_par_wdgs, [&] { return shape_rms(); });
    res_.step_irms[static_cast<std::size_t>(k - 1)] = irms;
    args_.largest_irms = std::max(args_.largest_irms, irms);
    int count = nsrc;
    if (count > 0) set_wdg_currents(count, cur, cur_factor);  // 0 would fill the list anew
    for (int w = 1; w <= nsrc; ++w)
      res_.pos_wdg_current.ref(n, w, k, 1) =
          wdg_.currents[static_cast<std::size_t>(w - 1)] * cur_factor * machine_.num_par_wdgs;
    {
      controls_.put_back(k == 1 && farm_->from_loop_start(n));
      const int st = farm_ ? farm_->solve({n, k, 0, 0}, [this] { return solve(); }) : solve();
      if (k > 2 || n > 2) state().calc.solver->maxcop = maxcop_;
      if (st == kLossStatusNoSources) {
        protocol("Model has no field sources: currents or magnetization");
        // Sound behaviour: the run that solved nothing says so in its status.
        fail(st, " Model has no field sources: currents or magnetization ");
        restore_model();
        return false;
      }
      if (st != 0) {
        protocol("error in CALC_VP_NEW");
        args_.status = st;
        return false;
      }
    }
    // A worker evaluates nothing: the run does, in its order.
    if (in_worker()) return true;
    const LossForce f = force(cur_factor);
    last_force_ = f;
    if (f.status == kLossForceNoMesh) {
      fail(kLossNoMesh, "No mesh along force integration path 1");
      mc_.eval.error_flag = 1;
      evals().path_def.fc_radius = 0.0f;
      restore_model();
      return false;
    }
    if (f.status == 1) {
      say_run_path_out_of_air(23);
      args_.status = kLossNoMesh;
      args_.message = std::string(trimmed(kPathOutOfAir));
      mc_.eval.error_flag = 1;
      evals().path_def.fc_radius = 0.0f;
      path_slot(kSlotForcePath1).count = 0;
      return false;
    }
    const auto torque = static_cast<float>(multiloss_state().length_factor * f.torque);
    res_.pos_torque.ref(n, 1, k, 1) = torque;
    diagram_x_[static_cast<std::size_t>(n - 1)] =
        static_cast<float>(std::fabs(shown_position(a)));
    if (n == 1) conductor_loss(i, k, cur_factor);
    status_line(i, irms, a, torque);
    store_inductions(k, rotor_sign);
    if (sv_.after_solve) sv_.after_solve(g.first, n, k);
    return true;
  }

  // The diagrams before point k of a group is solved at position n: the torque of the positions
  // solved so far (the cogging ordinate for a point without current) and, for the first point,
  // its winding currents.
  void running_diagrams(int n, int k, float cur_factor, float beta) {
    if (mc_.num_move_pos > 2) {
      cogging_ = std::fabs(cur_factor) < kLossNoCurrent;
      draw_run_curve(diagram_x_, diagram_y_, n - 1, cogging_ ? titles_.cogging : titles_.value,
                     titles_.x_title, "without skewing");
    }
    if (k == 1 && cur_factor > kLossNoCurrent && n > 2) {
      const int done = n - 1;
      const int sources = std::clamp(wdg_.key_count, 0, kLossMaxSources);
      std::vector<float> currents;
      currents.reserve(static_cast<std::size_t>(sources * done));
      for (int w = 1; w <= sources; ++w)
        for (int p = 1; p <= done; ++p) currents.push_back(res_.pos_wdg_current.at(p, w, 1, 1));
      // The angle text of the point is written in six columns and shown with a blank after it.
      const std::string legend =
          "Angle I vs Up: " + blank_pad(io::fmt_string("( F6.1 )", beta), 7);
      RunCurrentDiagram d;
      d.x = diagram_x_;
      d.last = done;
      d.sources = sources;
      d.shape_code = wdg_.shape.code;
      d.magnet_sources = mc_.exc_kind == 2;
      d.y_title = titles_.currents;
      d.x_title = titles_.x_title;
      d.legend = legend;
      draw_run_currents(d, currents);
    }
  }

  // The position a of the run as the status line, the diagrams and the travel show it: the
  // degrees of a rotation; the travel of a run that moves along a line or shifts the currents in
  // time, which keeps the range as given over 1000: millimetres, or the degrees of a polar model
  // whose currents are shifted (not a * 180 / pi: that read 1.7 for the 30 degrees of a range).
  double shown_position(double a) const { return linear_ ? a * 1000.0 : a * 180.0 / kPiDouble; }

  // The machine value of the point solved last, whose torque is `torque`: a turning machine's
  // torque; a linear machine's force along the larger travel.
  float machine_value(float torque) const {
    if (rotating_) return torque;
    const double lf = control().coord_system == kCoordRz ? 1.0 : machine_.arm_length;
    return static_cast<float>(lf * (std::fabs(mc_.range_phi) > std::fabs(mc_.phi_start)
                                        ? last_force_.fx
                                        : last_force_.fy));
  }

  // The value of position n in the torque diagram: the machine value of the last point solved
  // there.
  void diagram_value(int n, const OpGroup& g) {
    const float torque = res_.pos_torque.at(n, 1, g.size, 1);
    diagram_y_[static_cast<std::size_t>(n - 1)] = machine_value(torque);
  }

  // The status row of the solved point and its protocol line: a turning machine's torque, a
  // linear one's force, whether the run moves the machine or shifts its currents in time.
  void status_line(int i, float irms, double a, float torque) const {
    const auto ix = static_cast<std::size_t>(i - 1);
    LossStatusFields f;
    f.current = irms;
    f.speed = op_.op_speed[ix];
    f.beta = op_.op_beta[ix];
    f.position = static_cast<float>(shown_position(a));
    f.value = machine_value(torque);
    f.linear = !rotating_;
    f.axisymmetric = control().coord_system == kCoordRz;
    f.per_mm = machine_.arm_length <= 1.0f;
    f.force_eval = mc_.force_eval;
    f.tesla = mc_.exc_kind != 1 && mc_.exc_kind != 3;
    const LossStatusLine s = loss_status_line(f);
    write_mess_at(24, 1, -80, "");
    write_mess_at(24, 1, 5, s.screen);
    protocol(s.protocol);
  }

  // The RMS of the first source's normalised shape over one period (50 samples).
  float shape_rms() {
    const float saved = wdg_.phases[0];
    wdg_.phases[0] = 0.0f;
    const double h = linear_ ? machine_.move_period / (49.0 * 1000.0)
                             : machine_.move_period * kPiDouble / (49.0 * 180.0);
    double s = 0.0;
    for (int j = 0; j < 50; ++j) {
      int st = 0;
      float v = 0.0f;
      calc_shape_val(st, static_cast<float>(j * h), linear_ ? 0 : 1, v, machine_.move_period);
      s += static_cast<double>(v) * v * h;
    }
    wdg_.phases[0] = saved;
    return h > 0.0 ? static_cast<float>(std::sqrt(s / (50.0 * h))) : 0.0f;
  }

  // The conductor loss of point i; without a given phase resistance it is found from the
  // conductor losses of the stator windings at the RMS current and given back.
  void conductor_loss(int i, int k, float cur_factor) {
    const auto ix = static_cast<std::size_t>(i - 1);
    if (args_.resistance == 0.0f) {
      const auto n = static_cast<std::size_t>(std::clamp(wdg_.key_count, 0, kMaxRunWindings));
      // Sound behaviour: the loss routine writes back currents it derives from the current
      // densities; on a copy, so that a point without current leaves the source amplitudes
      // of the later points as they are.
      std::array<float, kMaxRunWindings> amplitudes = wdg_.amplitude;
      const ListedWindings listed{std::span<float>(amplitudes.data(), n),
                                  std::span<const std::int32_t>(wdg_.keys.data(), n),
                                  {},
                                  std::span<const std::int32_t>(wdg_.kind.data(), n)};
      const CuLossResult cu = calc_cu_losses_wdg(stator_windings(), cur_factor, listed, 1);
      args_.resistance = phase_resistance_from_loss(
          cu.losses, multiloss_state().length_factor, wdg_.key_count,
          res_.step_irms[static_cast<std::size_t>(k - 1)], multiloss_state().cm_armature_flag != 0,
          state().model.cu_loss->contemp[1]);
    }
    op_.op_cu_loss[ix] = op_conductor_loss(args_.resistance, args_.phases, op_.op_current[ix]);
  }

  void group_losses(const OpGroup& g) {
    for (int k = 1; k <= g.size; ++k) {
      const int i = g.first + k - 1;
      const auto ix = static_cast<std::size_t>(i - 1);
      machine_.speed = op_.op_speed[ix];
      // The electrical frequency of the point's speed: p n / 60 turning, 1000 v / period moving.
      state().model.fe_loss->loss_frequency = static_cast<float>(run_frequency(
          !linear_, op_.op_speed[ix], machine_.num_pol_pair, machine_.move_period));
      const float cur_factor = op_.op_current[ix] / machine_.num_par_wdgs;
      if (sv_.group_losses) {
        sv_.group_losses(i, k, cur_factor);
      } else {
        side_losses(i, k, cur_factor);
      }
      const std::span<const float> t = res_.pos_torque.positions(solved_, 1, k, 1);
      op_.op_torque[ix] =
          loss_mean_torque(t) * loss_torque_skew_factor(machine_.nskew, machine_.skew_angle,
                                                        machine_.move_period,
                                                        machine_.num_pol_pair, linear_);
    }
  }

  void side_losses(int i, int k, float cur_factor) {
    const auto ix = static_cast<std::size_t>(i - 1);
    LossLists& lists = *state().calc.loss_lists;
    SideLossArgs sa;
    sa.cur_fact = cur_factor;
    sa.ind_i = 1;
    sa.ind_j = k;
    sa.slot = k;
    sa.magn_flag = 1;
    sa.windings = rotor_windings();
    // Each side its own magnets.
    const SideMagnets magnets = listed_side_magnets(moving_);
    sa.magnet_ses = magnets.rotor;
    sa.elements = std::span<const std::int32_t>(
        lists.rot_ele_list.data(),
        std::min(lists.rot_ele_list.size(), static_cast<std::size_t>(lists.rot_ele_count)));
    calc_fe_loss_rotor_pos(sa);
    sa.elements = std::span<const std::int32_t>(
        lists.sta_ele_list.data(),
        std::min(lists.sta_ele_list.size(), static_cast<std::size_t>(lists.sta_ele_count)));
    sa.windings = stator_windings();
    sa.magnet_ses = magnets.stator;
    calc_fe_loss_stator_pos(sa);
    const SideLossTab& sta = multiloss_state().stator;
    const SideLossTab& rot = multiloss_state().rotor;
    op_.op_fe_loss_s1[ix] = sta.reg_loss(k, 1);
    op_.op_fe_loss_s2[ix] = sta.reg_count == 2 ? sta.reg_loss(k, 2) : -1.0f;
    op_.op_fe_loss_r1[ix] = rot.reg_loss(k, 1);
    op_.op_fe_loss_r2[ix] = rot.reg_count == 2 ? rot.reg_loss(k, 2) : -1.0f;
    op_.op_magnet_loss[ix] = calc_magnet_losses_pos(1, k);
  }

  // The end of the run: the final curve of the last point solved and its maximum, and the
  // second force path and the cuts of the air gap as the run found them.
  void finish() {
    if (solved_ > 0) {
      const LossFinalCurve c =
          loss_final_curve(res_.pos_torque.positions(solved_, 1, last_group_, 1));
      CalcResults& r = *state().calc.results;
      // The cell of the run's current step in the pass of its current angle.
      const int row = std::clamp(std::max(1, mc_.nsteps), 1, kCurveMaxRows);
      const int pass = std::clamp(mc_.n_beta, 1, kCurveMaxRows);
      r.curve_max_tab[static_cast<std::size_t>(pass - 1)][static_cast<std::size_t>(row - 1)] =
          c.maximum;
      args_.final_curve = c.values;
      model::redraw_pictures();
      draw_run_curve(diagram_x_, c.values, solved_, cogging_ ? titles_.cogging : titles_.value,
                     titles_.x_title, titles_.legend);
    }
    finish_settings();
  }

  // The form factors of both iron-loss sets as at the call, after a run that set them.
  void put_back_form_factor() {
    if (!form_set_) return;
    auto& form = state().model.mc_key_curves->mck_fillf;
    form[1] = form_kept_[0];
    form[2] = form_kept_[1];
    form_set_ = false;
  }

  // The second force path, the air-gap cuts and the sources' phase angles as at the call: the
  // points turn the phases by their current angles, and a second run starts from the same angles.
  void finish_settings() {
    if (phases_saved_) wdg_.phases = base_phases_;
    if (path2_saved_) {
      const PathSlot& saved = path_slot(kSlotForce2Copy);
      if (saved.count > 0) path_slot(kSlotForcePath2) = saved;
    }
    if (cuts_saved_) model::airgap_cut_state() = saved_cuts_;
  }

  LossEngineArgs& args_;
  const LossEngineServices& sv_;
  MultiCtrl& mc_;
  MultiWdgTab& wdg_;
  PosResultTables& res_;
  MachineParam& machine_;
  OpTables& op_;
  std::unique_ptr<model::ModelDb> snapshot_;
  std::array<float, kMaxRunWindings> base_phases_{};
  bool linear_ = false, phases_saved_ = false;
  bool rotating_ = false;  // the machine turns: its value is a torque
  int count_ = 1, solved_ = 0, last_group_ = 1;
  double travel_ = 0.0, dx_ = 0.0, dy_ = 0.0, move_step_ = 0.0;
  float maxcop_ = kLossMaxcopFallback;
  // The form factors of both iron-loss sets at the call, while a single position has set them.
  std::array<float, 2> form_kept_{};
  bool form_set_ = false;
  // The move path as the run uses it, its trace, the moving part and the side windings.
  std::vector<float> work_x_, work_y_;
  std::vector<std::int32_t> trace_;
  std::vector<std::array<std::int32_t, 2>> edges_;
  GapForcePath gap_;  // the force step: a turning machine's torque on the gap circles
  model::MovingPartLists moving_;
  std::vector<std::int32_t> stator_wdg_, rotor_wdg_;
  std::vector<float> nu1_, nu2_;  // the reluctivity store
  std::vector<float> start_nu1_, start_nu2_;  // the store at the pass's start
  // The workers of a pass (none: the run alone) and the controls each solve starts from.
  std::unique_ptr<PositionFarm> farm_;
  SolveControls controls_;
  // What the moves keep between positions, and the shift the last move applied to a linear
  // mover (within the period of the model; 0 for a rotation).
  std::array<float, 2> moved_shift_{};
  float period_ = 0.0f;
  int period_kind_ = 0, boundary_count_ = 0, pitch_counter_ = 0;
  std::string move_refusal_;  // the refusal of a join the tables had no room for
  bool path2_saved_ = false, cuts_saved_ = false;
  model::AirgapCutState saved_cuts_;
  // The diagrams: their texts, the abscissae and values of the positions, the last force, and
  // whether the last torque diagram took the cogging ordinate.
  LossDiagramTitles titles_;
  std::vector<float> diagram_x_, diagram_y_;
  LossForce last_force_;
  bool cogging_ = false;
};

}  // namespace

void calc_field_multi_loss(LossEngineArgs& args, const LossEngineServices& services) {
  LossEngine engine(args, services);
  engine.run();
}

}  // namespace quelm::calc
