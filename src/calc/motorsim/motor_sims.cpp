#include "calc/motorsim/motor_sims.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/eval/maxwell_force.h"
#include "calc/eval/result_file_header.h"
#include "calc/eval/winding_flux.h"
#include "calc/fastrun/fast_run_paths.h"
#include "calc/multi/rotor_turn.h"
#include "calc/magstat/curve_loading.h"
#include "calc/magstat/field_calc_entry.h"
#include "calc/motorsim/motor_char_files.h"
#include "calc/motorsim/motor_characteristic.h"
#include "calc/motorsim/motor_sim_scope.h"
#include "calc/multi/calc_results.h"
#include "calc/multi/move_paths.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "calc/multirun/entity_tests.h"
#include "calc/multirun/source_excitation.h"
#include "calc/pmchar/draw_motor_sim_curves.h"
#include "calc/solver/solver_control.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "model/db/db_relations.h"
#include "model/db/model_db.h"
#include "model/db/point_search.h"
#include "model/draw/locator.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/draw/text_bar.h"
#include "model/draw/winding_drawing.h"
#include "model/regions/se_label_points.h"
#include "model/windings/machine_data.h"
#include "model/windings/winding_tables.h"
#include "model/windings/winding_data.h"

namespace quelm::calc {

namespace motor_sims_detail {

constexpr std::size_t kMessageLength = 60;
constexpr int kPmSteps = 8;
// The torque path radius picked with the pointer where none is given.
constexpr float kMinPathRadius = 1e-6f;  // m
constexpr const char* kRadiusPrompt = " Define Radius of force-calc. with pointer";
constexpr int kPromptRow = 23, kPromptAttribute = 4;
constexpr int kPointerMode = -6;  // raw point, marked
constexpr int kEndSeries = 40;    // ends the series and takes its windows back

int nearest(float v) { return static_cast<int>(std::lround(v)); }

using RunScope = MotorSimScope;

void stop(int& status, std::string& message, std::string_view text) {
  write_mess(text);
  status = 1;
  message = blank_pad(text, kMessageLength);
}

// A winding of the model with its class: 1 armature (inside the torque path), 2 field.
struct SimWinding {
  int key = 0;
  float turns = 0.0f;
  float current = 0.0f;  // as the model holds it
  int cls = 0;
};

// The label point of the first superelement of the winding's first subregion and the sense
// of that subregion (+1 or -1; 0 without one).
struct FirstSide {
  float x = 0.0f, y = 0.0f;
  int sense = 0;
};

FirstSide first_side(int key) {
  std::vector<std::int32_t> subregions, superelements;
  model::get_wb_sr_list(key, subregions);
  if (subregions.empty()) return {};
  int sr = subregions.front();
  model::get_sr_se(model::kByKey, sr, superelements);
  if (superelements.empty()) return {};
  FirstSide side;
  model::get_se_center(superelements.front(), side.x, side.y);
  side.sense = model::db().sr_table.curdir[static_cast<std::size_t>(sr)] < 0 ? -1 : 1;
  return side;
}

// The distance of that point from the origin.
float winding_radius(int key) {
  const FirstSide side = first_side(key);
  return side.sense == 0 ? 0.0f : std::hypot(side.x, side.y);
}

// The windings in table order, classed by the torque path radius.
std::vector<SimWinding> classify(float radius) {
  const model::ModelDb& d = model::db();
  std::vector<SimWinding> out;
  for (int k = 1; k <= d.wb_table.hwm; ++k) {
    if (!d.wb_table.in_use(k)) continue;
    const auto at = static_cast<std::size_t>(k);
    out.push_back({k, model::winding_turns_per_side(k), d.wb_table.cur_re[at],
                   winding_radius(k) < radius ? 1 : 2});
  }
  return out;
}

// Where the key stands in the commutator current file (1-based; 0 when not listed), and the
// sign it is listed with.
int file_position(int key, float& sign) {
  const MultiWdgTab& t = *state().calc.multi_wdg;
  const int c = std::clamp(state().calc.multi_ctrl->num_windings, 0, kMaxRunWindings);
  for (int i = 0; i < c; ++i) {
    const int listed = t.keys[static_cast<std::size_t>(i)];
    if (std::abs(listed) == key) {
      sign = listed < 0 ? -1.0f : 1.0f;
      return i + 1;
    }
  }
  sign = 1.0f;
  return 0;
}

// The circle of the torque path about the origin.
struct TorquePath {
  std::vector<float> x, y;
  explicit TorquePath(float radius) {
    PathSpec spec;
    spec.mode = 0;
    spec.kind = 0;
    spec.x1 = radius;
    spec.y1 = 0.0f;
    def_move_path(spec, x, y);
  }
  // Torque per metre of length about the origin.
  float torque() const {
    PathForce force;
    std::vector<std::int32_t> elements;
    std::vector<std::array<std::int32_t, 2>> edges;
    int error = 0;
    calc_force_torque_path(0.0f, 0.0f, x, y, force, elements, edges, error);
    return force.torque;
  }
};

// The excitation of the run: the sources and their amplitudes.
struct Sources {
  std::vector<std::int32_t> kind, key;
  std::vector<float> amplitude;
  void add(int k, float a) {
    kind.push_back(kSrcWinding);
    key.push_back(k);
    amplitude.push_back(a);
  }
  float* find(int k) {
    for (std::size_t i = 0; i < key.size(); ++i)
      if (key[i] == k) return &amplitude[i];
    return nullptr;
  }
  void set(float frac) {
    float scale = frac;
    set_wdg_currents_all(static_cast<int>(key.size()), kind, key, amplitude, scale);
  }
};

// The flux of a pole per metre that the armature coils `keys` link, from their flux linkages
// per turn: each coil samples, at the electrical angle of its side of positive sense, the
// linkage curve of a coil over the armature. The coils of a commutator winding stand evenly
// over the pole pitch, their sides side by side; the odd harmonics the samples hold (below
// their count) give that curve for coil sides without width, each harmonic freed of the
// spread of a side over its pitch. Read where the coils' currents (their amplitudes in `src`)
// change sign, at the brushes, it is the flux of the coil that passes the brushes: the field's
// flux of a pole, without the armature's own, which that coil does not link. Without currents
// it is read at its peak.
float coil_pole_flux(const std::vector<SimWinding>& all, const std::vector<int>& keys,
                     Sources& src, int pole_pairs) {
  struct Sample {
    double angle = 0.0, flux = 0.0;  // electrical radians, Vs/m per turn
    double current = 0.0;            // the amplitude of the coil's current
  };
  std::vector<Sample> samples;
  for (int key : keys) {
    float turns = 0.0f;
    for (const SimWinding& w : all)
      if (w.key == key) turns = w.turns;
    const FirstSide side = first_side(key);
    if (side.sense == 0 || !(turns > 0.0f)) continue;
    float flux = 0.0f, flux_im = 0.0f;
    lua_flux_winding_wk(key, flux, flux_im);
    double angle = pole_pairs * std::atan2(static_cast<double>(side.y), side.x);
    if (side.sense < 0) angle += kPiDouble;
    const float* amplitude = src.find(key);
    samples.push_back({angle, 1000.0 * flux / turns, amplitude != nullptr ? *amplitude : 0.0});
  }
  if (samples.empty()) return 0.0f;
  // The distinct positions over a pole pitch (a coil a pole pitch on samples its curve again
  // with the other sign).
  std::vector<double> positions;
  for (const Sample& p : samples) {
    const double at = std::fmod(std::fmod(p.angle, kPiDouble) + kPiDouble, kPiDouble);
    const bool known = std::any_of(positions.begin(), positions.end(), [at](double q) {
      const double d = std::fabs(at - q);
      return std::min(d, kPiDouble - d) < 1e-3;
    });
    if (!known) positions.push_back(at);
  }
  const auto n = static_cast<double>(samples.size());
  const int distinct = static_cast<int>(positions.size());
  const double pitch = kPiDouble / distinct;
  struct Harmonic {
    int order;
    double re, im;
  };
  std::vector<Harmonic> harmonics;
  for (int m = 1; m < std::max(distinct, 2); m += 2) {
    double re = 0.0, im = 0.0;
    for (const Sample& p : samples) {
      re += p.flux * std::cos(m * p.angle);
      im += p.flux * std::sin(m * p.angle);
    }
    const double half = 0.5 * m * pitch;
    const double spread = std::sin(half) / half;
    harmonics.push_back({m, 2.0 * re / (n * spread), 2.0 * im / (n * spread)});
  }
  const auto curve = [&harmonics](double x) {
    double f = 0.0;
    for (const Harmonic& h : harmonics)
      f += h.re * std::cos(h.order * x) + h.im * std::sin(h.order * x);
    return std::fabs(f);
  };
  // The fundamental of the current sheet over the coils' sides, |c| cos(x - arg c): its zero, a
  // quarter period on, is the brush axis.
  double c_re = 0.0, c_im = 0.0;
  for (const Sample& p : samples) {
    c_re += p.current * std::cos(p.angle);
    c_im += p.current * std::sin(p.angle);
  }
  if (std::hypot(c_re, c_im) > 0.0)
    return static_cast<float>(curve(std::atan2(c_im, c_re) + 0.5 * kPiDouble));
  double peak = 0.0;
  constexpr int kScan = 1440;
  for (int i = 0; i < kScan; ++i) peak = std::max(peak, curve(kPiDouble * i / kScan));
  return static_cast<float>(peak);
}

// The curves, the boundary test and the field: false (with the status) when the calculation
// cannot go on.
bool prepare_field(int& status, std::string& message) {
  int curve_status = 0;
  std::string curve_text, check_text;
  curve_status = load_mc_for_calc(curve_text, check_text).code;
  if (curve_status != 0 && control().batch_mode == 0) write_mess(trimmed(curve_text));
  int error = 0;
  check_bcond(error);
  if (error != 0) {
    status = 1;
    message = blank_pad(" Boundary conditions not complete", kMessageLength);
    return false;
  }
  return true;
}

bool solve(int& status, std::string& message) {
  int s = 0;
  s = calc_field_mag().code;
  if (s == 0) return true;
  status = 1;
  message = blank_pad("error in field calculation", kMessageLength);
  return false;
}

// The brushes shifted by the brush angle: the rotor with its armature turned by it against the
// field, along the air gap the model holds, else along the circle of the torque path when that
// runs through air; the torque path stays where it is. The turn meshes the ring it cuts anew,
// and a torque path along its seam takes a torque from the magnets' field at no current: 9 %
// of the torque flux at a fifth of the current, 30 degrees off. A path on the border of two
// rings (a node chain) cannot cut the rotor off at all. Refused, naming the angle (the
// script's `angle_name`), when the model has no air gap to turn the rotor in.
bool turn_rotor(float radius, float angle, const char* angle_name, int& status,
                std::string& message) {
  if (angle == 0.0f) return true;
  float along = airgap_path_radius();
  if (!circle_through_air(along)) along = circle_through_air(radius) ? radius : 0.0f;
  auto refuse = [&](const std::string& text) {
    status = 1;
    message = blank_pad(text, kMessageLength);
    write_mess(text);
    return false;
  };
  const std::string named = std::string(angle_name) + " " + number_text(angle);
  if (!(along > 0.0f)) return refuse(named + ": no air gap to turn the rotor in");
  int count = 0, ierr = 0;
  float tolerance = 0.0f;
  std::string text;
  rotate_rotor_airgap(along, angle, 1, 1, count, tolerance, ierr, text);
  if (ierr == 0) return true;
  return refuse(named + ": " + std::string(trimmed(text)));
}

void step_line(int i, float current, float flux) {
  const std::string text = "Process in step " + io::fmt_string("(I2)", i) +
                           " of motor PARAMETER-calc.: " + io::fmt_string("( G10.3 )", current) +
                           "[A]" + io::fmt_string("( G10.3 )", flux) + "  [Vs]";
  write_mess_at(24, 1, 0, text);
}

// torq(n) from emk(n) when it had none, torq(n-1) from torq(n), the rest extrapolated
// downwards from the two steps above.
void mend_torque(std::span<float> torq) {
  const std::size_t n = torq.size();
  if (n < 2) return;
  if (torq[n - 2] == 0.0f) torq[n - 2] = torq[n - 1];
  for (std::size_t k = n - 2; k-- > 0;)
    if (torq[k] == 0.0f) torq[k] = 2.0f * torq[k + 1] - torq[k + 2];
}

// The radius (m) of the torque path: as given, or, where it is 0 and somebody is at the screen,
// picked with the pointer on the graphics message line's prompt (the distance of the point from
// the origin). A full stop leaves the radius as it was and the run goes on. False where the
// radius is 0 and nobody can pick it (a batch run).
bool torque_path_radius(float& radius) {
  if (radius > kMinPathRadius) return true;
  if (control().batch_mode != 0 || unattended_run()) return false;
  model::show_message_gr(kPromptRow, 1, kPromptAttribute, kRadiusPrompt);
  float x = 0.0f, y = 0.0f, r = 0.0f, phi = 0.0f;
  int key = model::kLocEnd, pick_status = model::kLocStatusPick;
  model::locate_rph(kPointerMode, x, y, key, r, phi, pick_status);
  model::show_message_gr(kPromptRow, 1, -1, " ");
  if (key == model::kLocEnd) return true;  // the full stop ended the series itself
  // The one point given: the series ends, the windows zoomed for it taken back.
  float ex = 0.0f, ey = 0.0f, er = 0.0f, ephi = 0.0f;
  int end_key = model::kLocEnd, end_status = model::kLocStatusPick;
  model::locate_rph(kEndSeries, ex, ey, end_key, er, ephi, end_status);
  radius = std::hypot(x, y);
  return true;
}

// The interactive selection of armature (cls 1) or field (cls 2) windings into `selected`.
// False when the user cancelled.
bool pick_windings(const char* prompt, int cls, const std::vector<SimWinding>& all,
                   std::vector<int>& selected) {
  write_mess(prompt);
  for (;;) {
    float x = 0.0f, y = 0.0f;
    int key_code = 0;
    float pick_r = 0.0f, pick_phi = 0.0f;
    int pick_status = 1;
    model::locate_rph(0, x, y, key_code, pick_r, pick_phi, pick_status);
    if (key_code == model::kKeyEndPicking) return true;
    int key = 0, found = 0;
    model::find_wb_at_xy(x, y, key, found);
    const auto w = std::find_if(all.begin(), all.end(),
                                [&](const SimWinding& s) { return s.key == key; });
    if (key <= 0 || w == all.end()) {
      model::message_ok(" No winding found at pointer location");
      continue;
    }
    if (w->cls != cls) {
      model::message_ok(" Wrong winding type");
      continue;
    }
    if (std::find(selected.begin(), selected.end(), key) == selected.end())
      selected.push_back(key);
  }
}

// The result file of a characteristic, opened as a batch run or the dialog asks; 0 when none.
int open_result(const char* heading) {
  int unit = 0, flag = 1;
  std::string text;
  if (control().batch_mode != 0) {
    open_file_data_di(unit, flag, text, 0, "BCH", blank_pad(heading, 80));
  } else {
    open_file_data(unit, flag, text, 0, "BCH", blank_pad(heading, 80));
  }
  return flag == 0 ? unit : 0;
}

}  // namespace motor_sims_detail

void pm_motor_sim(PmMotorInput& in, MotorCharSteps& steps, MotorSpeedRange& speeds, int& status,
                  std::string& message) {
  using namespace motor_sims_detail;  // NOLINT(google-build-using-namespace)
  ProgramState& s = state();
  status = 0;
  message = blank_pad("", kMessageLength);
  const RunScope scope;
  MachineParam& mp = *s.base.machine;
  float radius = std::fabs(in[3]) * 0.001f;
  const float l = std::fabs(in[4]) * 0.001f;
  mp.fc_radius = radius;
  mp.arm_length = std::fabs(in[4]);  // the machine data keep millimetres
  s.base.motor_sim->first_word = std::fabs(in[5]);
  const int selection = nearest(in[7]);
  const float u = std::fabs(in[0]), in_nom = std::fabs(in[1]), ra = std::fabs(in[2]);
  const float ub = std::fabs(in[6]);
  if (ra == 0.0f) return stop(status, message, kNoResistanceText);
  if (in[8] < 2.0f) in[8] = 2.0f;
  if (in[9] < 1.0f) in[9] = 1.0f;
  const float poles = in[8], poles_model = in[9];
  const auto nmin = static_cast<float>(std::min(speeds[0], speeds[1]));
  const auto nmax = static_cast<float>(std::max(speeds[0], speeds[1]));
  const float npts = std::clamp(std::fabs(steps[2]), 20.0f, 100.0f);
  s.model.windings->action_title = blank_pad("PM_Motor", kMessageLength);
  scope.model_coords();
  if (!torque_path_radius(radius)) return stop(status, message, kPickRefusedRadius);
  mp.fc_radius = radius;
  if (const std::string refusal = model::model_poles_refusal(nearest(poles), nearest(poles_model), "m.num_poles");
      !refusal.empty())
    return stop(status, message, refusal);
  in[3] = radius * 1000.0f;

  const std::vector<SimWinding> all = classify(radius);
  if (all.empty()) write_mess(kNoWindingText);
  const int n_windings = static_cast<int>(all.size());
  Sources src;
  std::vector<int> selected;
  int n_found = 0;
  float z = 0.0f;
  // Every winding inside the path is an armature winding, whatever its key: after a winding
  // was deleted the keys no longer run 1 .. count, and a coil of a higher key is still one.
  for (const SimWinding& w : all) {
    if (w.cls != 1) continue;
    src.add(w.key, w.current);
    ++n_found;
    selected.push_back(w.key);
    z += 2.0f * w.turns;
  }
  if (selection < 0) {
    if (control().batch_mode != 0 || unattended_run())
      return stop(status, message, kPickRefusedSelectionPm);
    selected.clear();
    z = 0.0f;
    if (!pick_windings(" Select armature winding", 1, all, selected)) return;
    for (int k : selected)
      for (const SimWinding& w : all)
        if (w.key == k) z += 2.0f * w.turns;
  }
  const int n_sel = static_cast<int>(selected.size());
  if (n_found == 0) return stop(status, message, kNoArmatureInsideText);
  if (n_sel == 0) return stop(status, message, kNoArmatureSelectedText);
  if (!prepare_field(status, message)) return;

  const int c = std::clamp(s.calc.multi_ctrl->num_windings, 0, kMaxRunWindings);
  const float iw = in_nom > 0.0f ? in_nom / poles : u / ra / poles;
  for (int k : selected) {
    float sign = 1.0f;
    const int pos = file_position(k, sign);
    if (float* a = src.find(k)) *a = sign * (pos > c / 2 ? -iw : iw);
  }
  // The signed sum of the current-file windings: those of the first half count positive.
  float file_sum = 0.0f;
  for (int i = 0; i < c; ++i) {
    const int listed = s.calc.multi_wdg->keys[static_cast<std::size_t>(i)];
    const float* a = src.find(std::abs(listed));
    if (a == nullptr) continue;
    const float value = (listed < 0 ? -*a : *a);
    file_sum += i + 1 > c / 2 ? -value : value;
  }
  if (!turn_rotor(radius, s.base.motor_sim->first_word, "m.brush_angle", status, message)) return;
  calc::SolverControl& sc = *s.calc.solver;
  const float maxcop = sc.maxcop;
  sc.maxcop = 5e-4f;

  const TorquePath path(radius);
  std::array<float, kPmSteps> cur{}, emk{}, torq{}, torque{};
  for (int i = 1; i <= kPmSteps; ++i) {
    const auto k = static_cast<std::size_t>(i - 1);
    const float frac = static_cast<float>(i - 1) / static_cast<float>(kPmSteps - 1);
    src.set(frac);
    const float ii = file_sum / static_cast<float>(n_found) * frac * poles;
    if (!solve(status, message)) return;
    if (std::fabs(ii) > 1e-6f) {
      torque[k] = path.torque() * l * poles / poles_model;
      torq[k] = torque[k] / ii;
    }
    const float da = coil_pole_flux(all, selected, src, std::max(1, nearest(poles) / 2));
    cur[k] = static_cast<float>(n_windings) * ii / static_cast<float>(n_sel);
    emk[k] = std::fabs(static_cast<float>(n_found) * z / static_cast<float>(n_sel) * da * l /
                       kTwoPi);
    step_line(i, ii, torq[k]);
  }
  if (torq[kPmSteps - 1] == 0.0f) torq[kPmSteps - 1] = emk[kPmSteps - 1];
  mend_torque(torq);
  MotorFluxTables& t = s.calc.results->motor_sim.flux_tables;
  t = MotorFluxTables{};
  t.count = kPmSteps;
  for (std::size_t k = 0; k < kPmSteps; ++k) {
    t.cur[k + 1] = cur[k];
    t.emk[k + 1] = emk[k];
    t.torq[k + 1] = torq[k];
  }
  if (emk[0] < 1e-15f) return stop(status, message, kNoExcitationText);
  sc.maxcop = maxcop;
  if (cur[1] == 0.0f) return stop(status, message, kNoArmatureCurrentText);

  const PmMotorSweep sweep = pm_motor_rows(u, in_nom, ra, ub, cur, torq, npts, nmin, nmax);
  if (sweep.rows.size() <= 1) {
    if (control().batch_mode != 0) stop(status, message, kNoCharPointText);
    return;
  }
  float emk_sum = 0.0f, torq_sum = 0.0f;
  for (std::size_t k = 0; k < kPmSteps; ++k) {
    emk_sum += emk[k];
    torq_sum += torq[k];
  }
  in[10] = 0.0f;
  in[11] = emk_sum / (8.0f * l * 1000.0f);
  in[12] = torq_sum / (8.0f * l * 1000.0f);
  in[13] = z;
  in[14] = 0.0f;
  int unit = open_result("** CHARACTERISTICS of Permanent-Magnet-Motors **");
  if (unit > 0) {
    MotorCharHeader header{};
    std::copy(in.begin(), in.end(), header.begin());
    // The header is the input record of the simulation: each value under its own label.
    require_motor_file_written(file_pm_mot(unit, {kPmSteps, cur, emk, torq, torque, {}}, header,
                                           steps, speeds, sweep.rows.columns(), kPmMotorSimLabels));
    io::file_close_keep(unit);
  }
  const MotorCharRows& r = sweep.rows;
  int marker = sweep.marker;
  if (marker == r.size()) --marker;
  MotorSimCurves curves{kPmSteps, emk, torq, cur, emk, r.current, r.speed, r.torque,
                        r.power, r.cosphi, 1, r.size(), kMotorCurvesPm};
  if (marker > 1) {
    curves.k1 = marker;
    draw_motor_sim_curves(curves);
    curves.k1 = 1;
  }
  draw_motor_sim_curves(curves);
}

void uni_motor_sim(UniMotorInput& in, MotorCharSteps& steps, MotorSpeedRange& speeds,
                   int& status, std::string& message) {
  using namespace motor_sims_detail;  // NOLINT(google-build-using-namespace)
  ProgramState& s = state();
  status = 0;
  message = blank_pad("", kMessageLength);
  const RunScope scope;
  MachineParam& mp = *s.base.machine;
  float radius = std::fabs(in[8]) * 0.001f;
  const float l = std::fabs(in[9]) * 0.001f;
  mp.fc_radius = radius;
  mp.arm_length = std::fabs(in[9]);  // the machine data keep millimetres
  s.base.motor_sim->first_word = in[6];
  int pole_count = nearest(in[11]);
  int poles_model = nearest(in[12]);
  const int arm_sel = nearest(in[13]), fld_sel = nearest(in[14]);
  // A parallel-path count below one would divide the armature current by zero.
  const float a = std::max(1.0f, std::trunc(std::fabs(in[10])));
  if (in[3] == 0.0f) return stop(status, message, kNoResistanceText);
  if (pole_count < 2) {
    pole_count = 2;
    in[11] = 2.0f;
  }
  if (poles_model < 1) {
    poles_model = 1;
    in[12] = 1.0f;
  }
  mp.npols_gen = poles_model;
  mp.num_pol_pair = pole_count / 2;
  const int nmin = std::min(speeds[0], speeds[1]), nmax = std::max(speeds[0], speeds[1]);
  const float npts = std::clamp(std::round(std::fabs(steps[2])), 20.0f, 100.0f);
  const int n_steps = std::clamp(nearest(std::fabs(steps[2] / 5.0f)), 5, kMotorFluxSteps);
  s.model.windings->action_title = blank_pad("Universal_Motor", kMessageLength);
  scope.model_coords();
  if (!torque_path_radius(radius)) return stop(status, message, kPickRefusedRadius);
  mp.fc_radius = radius;
  if (const std::string refusal =
          model::model_poles_refusal(pole_count, poles_model, "m.num_poles", "m.npoles_gen");
      !refusal.empty())
    return stop(status, message, refusal);
  in[8] = radius * 1000.0f;

  const std::vector<SimWinding> all = classify(radius);
  if (all.empty()) write_mess(kNoWindingText);
  int n_arm = 0;
  float z = 0.0f;
  std::vector<int> arm_keys, fld_keys;
  for (const SimWinding& w : all) {
    if (w.cls == 1) {
      ++n_arm;
      z += 2.0f * w.turns;
      if (arm_sel >= 0) arm_keys.push_back(w.key);
    } else {
      if (fld_sel >= 0) fld_keys.push_back(w.key);
    }
  }
  const bool batch = control().batch_mode != 0 || unattended_run();
  if (arm_sel < 0) {
    if (batch) return stop(status, message, kPickRefusedSelection);
    z = 0.0f;
    if (!pick_windings(" Select armature winding", 1, all, arm_keys)) return;
    for (int k : arm_keys)
      for (const SimWinding& w : all)
        if (w.key == k) z += 2.0f * w.turns;
  }
  if (fld_sel < 0) {
    if (batch) return stop(status, message, kPickRefusedField);
    if (!pick_windings(" Select field winding", 2, all, fld_keys)) return;
  }
  const int n_sel = static_cast<int>(arm_keys.size());
  if (n_arm == 0) return stop(status, message, kNoArmatureInsideText);
  if (n_sel == 0) return stop(status, message, kNoArmatureSelectedText);
  if (!prepare_field(status, message)) return;

  const auto p = static_cast<float>(pole_count / 2);
  const float u = std::fabs(in[0]), in_nom = std::fabs(in[2]);
  const float r_sum = std::fabs(in[3]) + std::fabs(in[4]);
  const float imax = in_nom > 0.0f ? 3.0f * in_nom / p : 3.0f * u / (r_sum / 0.7f) / p;
  const int pitch = 360 / pole_count;
  const MultiWdgTab& file = *s.calc.multi_wdg;
  Sources src;
  const auto amplitude_of = [&](int key) {
    float sign = 1.0f;
    const int pos = file_position(key, sign);
    if (pos == 0) return imax;
    const float phase = file.phases[static_cast<std::size_t>(pos - 1)];
    const auto q = static_cast<long>(std::trunc(phase / static_cast<float>(pitch)));
    return (q > 0 && q % 2 == 1 ? 1.0f : -1.0f) * imax / a;
  };
  for (int k : arm_keys) src.add(k, amplitude_of(k));
  for (int k : fld_keys) src.add(k, amplitude_of(k));
  float t_sum = 0.0f;
  for (const SimWinding& w : all)
    if (w.cls == 1)
      if (const float* amp = src.find(w.key)) t_sum += std::fabs(*amp);
  if (!turn_rotor(radius, in[6], "m.brush_angl", status, message)) return;
  calc::SolverControl& sc = *s.calc.solver;
  const float maxcop = sc.maxcop;
  sc.maxcop = 5e-4f;

  const TorquePath path(radius);
  MotorFluxTables& t = s.calc.results->motor_sim.flux_tables;
  t = MotorFluxTables{};
  const int emk_factor = static_cast<int>(z) * n_arm / n_sel;
  for (int i = 1; i <= n_steps; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const float frac =
        std::max(1e-6f, static_cast<float>(i - 1) / static_cast<float>(n_steps - 1));
    src.set(frac);
    const float ii = t_sum / static_cast<float>(n_arm) * frac * static_cast<float>(pole_count);
    if (!solve(status, message)) return;
    // The first step carries a millionth of the currents: its torque is that of the magnets
    // and of the discretisation, not one of the armature current, and divided by that current
    // it would give the table a torque flux of any size and sign. It stays 0 and is
    // extrapolated from the steps above.
    if (i > 1 && std::fabs(ii) > 1e-6f)
      t.torq[k] = static_cast<float>(pole_count / poles_model) * path.torque() / ii;
    const float da = coil_pole_flux(all, arm_keys, src, std::max(1, pole_count / 2));
    t.emk[k] = std::fabs(static_cast<float>(emk_factor) * da / kTwoPi);
    float psa = 0.0f;
    for (const SimWinding& w : all) {
      const float* amp = src.find(w.key);
      if (amp == nullptr || *amp == 0.0f) continue;
      float flux = 0.0f, flux_im = 0.0f;
      lua_flux_winding_wk(w.key, flux, flux_im);
      const float per_metre = 1000.0f * flux * (*amp > 0.0f ? 1.0f : -1.0f);
      psa += w.cls == 1 ? per_metre / a : per_metre;
    }
    t.psa[k] = psa;
    t.cur[k] = ii * static_cast<float>(n_arm) / static_cast<float>(n_sel);
    step_line(i, ii, t.torq[k]);
  }
  t.count = n_steps;
  const std::span<float> torq(t.torq.data() + 1, static_cast<std::size_t>(n_steps));
  if (torq.back() == 0.0f) torq.back() = t.emk[static_cast<std::size_t>(n_steps)];
  mend_torque(torq);
  if (t.emk[1] < 1e-15f) return stop(status, message, kNoExcitationText);
  sc.maxcop = maxcop;
  MotorCharHeader header = {u,           in_nom,   std::fabs(in[1]), 0.0f,
                            std::fabs(in[3]), std::fabs(in[4]), std::fabs(in[5]),
                            std::fabs(in[7]), l,        in[6],      t.psa[2],
                            t.emk[2],    t.torq[2], z,          0.0f};
  steps[2] = npts;
  speeds = {nmin, nmax};
  uni_motor_char(header, steps, speeds, status, message);
}

}  // namespace quelm::calc
