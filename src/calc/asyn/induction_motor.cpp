#include "calc/asyn/induction_motor.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <complex>
#include <string_view>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/ac/ac_field_solution.h"
#include "calc/asyn/asyn_display.h"
#include "calc/asyn/ele_loss_com.h"
#include "calc/eval/force_polyline.h"
#include "calc/eval/result_file_header.h"
#include "calc/fe/element_nodes.h"
#include "calc/losses/current_shape_file.h"
#include "calc/multi/move_paths.h"
#include "calc/parallel/position_farm.h"
#include "calc/solver/solver_control.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "model/db/db_relations.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/materials/max_induct.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "model/windings/machine_data.h"
#include "model/windings/poc_file.h"
#include "model/windings/winding_data.h"
#include "model/windings/winding_tables.h"

namespace quelm::calc {

namespace {

constexpr float kMinFrequency = 0.01f;  // Hz
constexpr float kMinTorque = 0.005f;
constexpr int kAnswerNo = 1;
constexpr int kConductorColour = 12;

AsynState& asyn() { return *state().calc.asyn; }

// A rotor conductor: its superelement with conductivity and length factor as found.
struct Conductor {
  int se = 0;
  float sigma = 0.0f;
  float length = 1.0f;
};

std::vector<std::int32_t> subregions_of(int wb) {
  std::vector<std::int32_t> list;
  model::get_wb_sr(wb, list);
  return list;
}

std::vector<std::int32_t> superelements_of(int sr) {
  std::vector<std::int32_t> list;
  int k = std::abs(sr);
  model::get_sr_se(model::kByKey, k, list);
  return list;
}

// The winding kind of every subregion of the table's windings.
void set_winding_kind(int kind) {
  model::ModelDb& d = model::db();
  for (const int wb : asyn().keys) {
    for (const std::int32_t sr : subregions_of(wb)) {
      d.sr_table.type[static_cast<std::size_t>(std::abs(sr))] = static_cast<std::int16_t>(kind);
    }
  }
}

// Whether (x, y) lies inside the closed polygon.
bool inside(const std::vector<float>& px, const std::vector<float>& py, double x, double y) {
  bool in = false;
  const std::size_t n = px.size();
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    if ((py[i] > y) != (py[j] > y) &&
        x < (px[j] - px[i]) * (y - py[i]) / (static_cast<double>(py[j]) - py[i]) + px[i]) {
      in = !in;
    }
  }
  return in;
}

// `find_elements_in_path`: the superelements with an element whose centre lies inside the
// closed path polygon.
std::vector<int> find_elements_in_path(const std::vector<float>& px, const std::vector<float>& py) {
  std::vector<int> ses;
  const model::ModelDb& d = model::db();
  const model::EleTable& et = d.ele_table;
  std::vector<char> seen(static_cast<std::size_t>(d.se_table.hwm + 1), 0);
  for (int e = 1; e <= et.hwm; ++e) {
    if (!et.in_use(e)) continue;
    const int se = std::abs(et.sekey[static_cast<std::size_t>(e)]);
    if (se == 0 || se > d.se_table.hwm || seen[static_cast<std::size_t>(se)]) continue;
    EleNodeData nodes;
    const int n = read_element_nodes(e, nodes);
    if (n == 0) continue;
    double x = 0.0, y = 0.0;
    for (int i = 0; i < n; ++i) {
      x += nodes.x[static_cast<std::size_t>(i)];
      y += nodes.y[static_cast<std::size_t>(i)];
    }
    if (inside(px, py, x / n, y / n)) {
      seen[static_cast<std::size_t>(se)] = 1;
      ses.push_back(se);
    }
  }
  return ses;
}

std::vector<Conductor> find_conductors(const std::vector<float>& px, const std::vector<float>& py,
                                       int& status) {
  status = 0;
  const model::SeTable& st = model::db().se_table;
  std::vector<Conductor> list;
  const std::vector<int> in_path = find_elements_in_path(px, py);
  for (const int se : in_path) {
    const auto S = static_cast<std::size_t>(se);
    if (st.conduc[S] > 0.0f) {
      list.push_back({se, st.conduc[S], st.rlength[S]});
      model::draw_se_fill(model::kByKey, se, kConductorColour, 0);
    }
  }
  if (!list.empty()) return list;
  write_mess("Rotor inside circle has no conducting material");
  int answer = 2;
  if (control().batch_mode != 0) {
    answer = kAnswerNo;
  } else {
    choice_dialog(" Search conducting material external ? ( No/Yes )", 2, answer);
  }
  if (answer == kAnswerNo) {
    status = 1;
    return list;
  }
  for (int se = 1; se <= st.hwm; ++se) {
    const auto S = static_cast<std::size_t>(se);
    if (!st.in_use(se) || st.conduc[S] <= 0.0f) continue;
    if (std::find(in_path.begin(), in_path.end(), se) != in_path.end()) continue;
    list.push_back({se, st.conduc[S], st.rlength[S]});
    model::draw_se_fill(model::kByKey, se, kConductorColour, 0);
  }
  if (list.empty()) write_mess(" Modell has no conducting material");
  return list;
}

// The full circle of the force path about the origin.
void circle_path(float radius) {
  PathSpec spec;
  spec.mode = 0;
  spec.x1 = radius;
  spec.y1 = 0.0f;
  def_move_path(spec, asyn().path_x, asyn().path_y);
}

// The conductors back to their conductivity and length factor, the windings back to current-fed
// ones without external impedance, their current densities from their last currents.
void clean_up(const std::vector<Conductor>& conductors) {
  model::ModelDb& d = model::db();
  for (const Conductor& c : conductors) {
    d.se_table.conduc[static_cast<std::size_t>(c.se)] = c.sigma;
    d.se_table.rlength[static_cast<std::size_t>(c.se)] = c.length;
  }
  for (const int wb : asyn().keys) {
    d.wb_table.extra_1[static_cast<std::size_t>(wb)] = 0.0f;
    d.wb_table.extra_2[static_cast<std::size_t>(wb)] = 0.0f;
  }
  set_winding_kind(model::kWdgWiresCurrent);
  for (const int wb : asyn().keys) model::set_wdg_curdens(wb, 0);
}

float angle_0_2pi(float a) {
  if (a > kTwoPi) a -= kTwoPi;
  if (a < 0.0f) a += kTwoPi;
  return a;
}

// One slip: solution, path force, rotor losses, phase quantities. 0 or the status. The
// solution is the farm's (slip `index`); a worker of the farm solves and evaluates nothing.
int solve_slip(float s, const AsynMotorParams& par, const std::vector<Conductor>& conductors,
               AsynSlipResult& r, PositionFarm& farm, int index) {
  model::ModelDb& d = model::db();
  AsynState& a = asyn();
  const MachineParam& mp = *state().base.machine;
  const float omega = control().field_freq;
  const float l = par[5] * 0.001f, frac = a.frac;
  const float pa = mp.num_par_wdgs;
  r.slip = s;
  for (const int wb : a.keys) {
    d.wb_table.cur_re[static_cast<std::size_t>(wb)] = 0.0f;
    d.wb_table.cur_im[static_cast<std::size_t>(wb)] = 0.0f;
  }
  for (const Conductor& c : conductors) {
    d.se_table.rlength[static_cast<std::size_t>(c.se)] = a.l_eff / l;
    d.se_table.conduc[static_cast<std::size_t>(c.se)] = c.sigma * s;
  }
  state().calc.solver->permode = 1;
  const int st = farm.solve({index, 0, 0, 0}, [] { return c_calc_vp_com(); });
  if (st != 0 || farm.in_worker()) return st;
  PathForce force;
  std::vector<std::int32_t> elements;
  std::vector<std::array<std::int32_t, 2>> edges;
  int fs = 0;
  sum_force_polyline(0.0f, 0.0f, a.path_x, a.path_y, force, elements, edges, fs);
  if (fs != 0) {
    write_mess(" force calculation path in iron");
    a.path_x.clear();
    a.path_y.clear();
    state().base.machine->fc_radius = 0.0f;
    return 1;
  }
  control().im_slip_factor = s;
  // Rotor losses and the torque they give.
  if (s != 0.0f) {
    double sum = 0.0;
    for (const Conductor& c : conductors) {
      d.se_table.conduc[static_cast<std::size_t>(c.se)] = c.sigma;
      std::vector<std::int32_t> eles;
      int k = c.se;
      model::get_se_ele(model::kByKey, k, eles);
      for (const std::int32_t e : eles) {
        float loss = 0.0f, ire = 0.0f, iim = 0.0f;
        int nc = 0;
        calc_ele_loss_com(std::abs(e), loss, ire, iim, nc);
        sum += loss;
      }
    }
    r.p2 = static_cast<float>(0.5 * sum * l / frac);
    r.t2 = r.p2 / ((omega / static_cast<float>(mp.num_pol_pair)) * s);
  }
  // Phase quantities.
  double su = 0.0, si = 0.0, scos = 0.0;
  const int n = static_cast<int>(a.keys.size());
  for (const int wb : a.keys) {
    const auto W = static_cast<std::size_t>(wb);
    const std::complex<float> uc(d.wb_table.volt_re[W], d.wb_table.volt_im[W]);
    const std::complex<float> ic(d.wb_table.cur_re[W], d.wb_table.cur_im[W]);
    const float phi_u = angle_0_2pi(std::atan2(uc.imag(), uc.real()));
    const float phi_i = angle_0_2pi(std::atan2(ic.imag(), ic.real()));
    const float dphi = phi_u - phi_i;
    const float u = std::abs(uc) * l / (std::sqrt(2.0f) * pa * frac);
    const float i = std::abs(ic) * pa / std::sqrt(2.0f);
    float p = 0.0f;
    if (std::fabs(std::cos(dphi)) >= kAsynMinCos) {
      p = u * i * std::cos(dphi);
      scos += std::cos(dphi);
    }
    r.u.push_back(u);
    r.i.push_back(i);
    r.p.push_back(p);
    r.dphi.push_back(dphi);
    su += u;
    si += i;
  }
  r.u_ph = static_cast<float>(su / n);
  r.i_ph = static_cast<float>(si / n);
  r.cos_phi = static_cast<float>(scos / n);
  // The input power of the machine is that of its phase rows, at every slip.
  r.p1 = static_cast<float>(std::accumulate(r.p.begin(), r.p.end(), 0.0));
  a.p_max = std::max(a.p_max, std::fabs(r.p1));
  if (a.connection == 2) r.i_ph *= std::sqrt(3.0f);
  if (a.connection == 1) r.u_ph *= std::sqrt(3.0f);
  r.torque = (control().coord_system == kCoordPolar ? force.torque : force.force[0]) * l / frac;
  if (std::fabs(r.torque) < kMinTorque) r.torque = 0.0f;
  // Without slip no rotor current flows and the rotor has no torque: the torque along the
  // path is the error of the stress integration there. At every other slip the path gives it.
  if (s == 0.0f) {
    r.torque = 0.0f;
  } else if ((r.torque < 0.0f && s > 0.0f) || (r.torque > 0.0f && s < 0.0f)) {
    r.torque = -r.torque;
  }
  return 0;
}

}  // namespace

std::vector<float> asyn_slips(float s1, float s2, float s3) {
  std::vector<float> s{s1};
  if (s2 != s1) s.push_back(s2);
  if (s3 != s2 && s3 != s1) s.push_back(s3);
  return s;
}

int asyn_connection(float value) { return static_cast<int>(std::lround(value + 0.1f)); }

std::string asyn_refusal(const AsynMotorParams& par, std::string* named) {
  const auto refuse = [named](std::string text, const std::string& value) {
    if (named != nullptr) *named = value.empty() ? text : text + " (" + value + ")";
    return text;
  };
  // Pole pairs and simulated poles divide the model fraction and the rotor-loss torque.
  if (par[8] < 1.0f || par[9] < 1.0f)
    return refuse(" Pole pairs and simulated poles should be at least 1", "");
  // A negative frequency turns the slip frequency of the rotor against the field: the currents
  // and torques it gives belong to no machine.
  if (par[2] <= kMinFrequency)
    return refuse(" Frequency  should be larger 0.01 Hz", "m.frequency " + number_text(par[2]));
  // The iron length divides the voltages and impedances per metre; a bar length of 0 is the
  // iron length, a negative one none.
  if (!(par[5] > 0.0f))
    return refuse(" m.arm_length (the iron length) must be above 0 (" + number_text(par[5]) + ")", "");
  if (par[6] < 0.0f)
    return refuse(" m.eff_arm_len must not be negative (" + number_text(par[6]) + ")", "");
  return {};
}

int induction_motor(const AsynMotorParams& par, const std::string& voltage_file, float radius,
                    std::string* reason) {
  // Values without meaning are refused before anything changes.
  std::string named;
  std::string refusal = asyn_refusal(par, &named);
  if (refusal.empty() && par[14] < 1.0f) {
    refusal = model::model_poles_refusal(2 * static_cast<int>(par[8]), static_cast<int>(par[9]),
                                         "m.num_pol_pair");
    named = refusal;
  }
  if (!refusal.empty()) {
    write_mess(refusal);
    if (reason != nullptr) *reason = named;
    return 1;
  }
  MachineParam& mp = *state().base.machine;
  ControlState& c = control();
  AsynState& a = asyn();
  mp.fc_radius = radius;
  c.im_slip_factor = 1.0f;
  model::redraw_pictures();
  model::draw_model();
  const float f = par[2];
  const float omega = kTwoPi * f;
  const float l = par[5] * 0.001f;
  a.u = par[0];
  a.connection = asyn_connection(par[1]);
  a.f = f;
  // A rotor bar length of 0 is the iron length (no end parts added).
  a.l_eff = par[6] > 0.0f ? par[6] * 0.001f : l;
  a.frac = par[9] / (2.0f * par[8]);
  a.n_phases = static_cast<int>(par[7]);
  c.field_freq = omega;
  mp.arm_length = l;
  mp.num_pol_pair = static_cast<int>(par[8]);
  mp.npols_gen = static_cast<int>(par[9]);
  mp.num_par_wdgs = par[10] <= 1.0f ? 1.0f : par[10];
  mp.induction_value = a.u;
  mp.asyn_bar_length = a.l_eff;
  mp.omega = omega;
  c.problem_type = kProblemMagnetodynamic;
  const auto final_reset = [&](int st) {
    if (mp.num_par_wdgs == 1.0f) mp.num_par_wdgs = 0.0f;
    return st;
  };
  // The voltage table.
  const bool read_table = !(a.setup_done == 1 && !a.keys.empty() && a.keys.front() != 0);
  if (read_table) {
    model::PocFileData data;
    std::string name = voltage_file, text;
    const int st = open_list_vc_file(0, 0, 0, name, text, data);
    if (st != 0 || data.num_windings < 1) {
      poc_help_screen();
      write_mess(" No input file, Use editor to make file with name and extension .poc");
      return 1;
    }
    const auto n = std::min({static_cast<std::size_t>(data.num_windings), data.keys.size(),
                             data.angles.size()});
    a.keys.assign(data.keys.begin(), data.keys.begin() + static_cast<std::ptrdiff_t>(n));
    a.angles.assign(data.angles.begin(), data.angles.begin() + static_cast<std::ptrdiff_t>(n));
    a.voltage_file = name;
    state().calc.multi_wdg->shape.code = model::kShapeSin;
    im_voltage_plot(a, true);
  }
  // Voltage sources. A table kept from an earlier run may name a winding that the model no
  // longer holds: it is refused before any winding is turned into a voltage-fed one, and
  // dropped, so that the next run reads the voltage file again.
  model::ModelDb& d = model::db();
  const float pa = mp.num_par_wdgs;
  if (!std::all_of(a.keys.begin(), a.keys.end(), [&](int wb) { return d.wb_table.in_use(wb); })) {
    write_mess(" Winding of the voltage file not in the model");
    a.keys.clear();
    a.angles.clear();
    return final_reset(1);
  }
  for (std::size_t i = 0; i < a.keys.size(); ++i) {
    const int wb = a.keys[i];
    const auto W = static_cast<std::size_t>(wb);
    const float phi = kPi * a.angles[i] / 180.0f;
    const float amp = std::sqrt(2.0f) * a.u * pa * a.frac / l;
    d.wb_table.volt_re[W] = amp * std::cos(phi);
    d.wb_table.volt_im[W] = -amp * std::sin(phi);
    d.wb_table.cur_re[W] = d.wb_table.cur_im[W] = 0.0f;
    d.wb_table.extra_1[W] = par[3] * pa * a.frac / l;
    // The external-inductance field holds henries: the end-winding reactance over omega.
    d.wb_table.extra_2[W] = par[4] * pa * a.frac / (l * omega);
    a.turns = model::winding_turns_per_side(wb);
    for (const std::int32_t sr : subregions_of(wb)) {
      const auto R = static_cast<std::size_t>(std::abs(sr));
      d.sr_table.type[R] = model::kWdgWiresVoltage;
      d.sr_table.cur_re[R] = d.sr_table.cur_im[R] = 0.0f;
      d.sr_table.volt_re[R] = d.sr_table.volt_im[R] = 0.0f;
      for (const std::int32_t se : superelements_of(sr)) {
        d.se_table.curd_re[static_cast<std::size_t>(std::abs(se))] = 0.0f;
        d.se_table.curd_im[static_cast<std::size_t>(std::abs(se))] = 0.0f;
      }
    }
  }
  c.coord_system = par[14] < 1.0f ? kCoordPolar : kCoordCartesian;
  state().calc.multi_ctrl->move_action = par[14] < 1.0f ? 0 : 1;
  // The force path: a circle of the given radius, or the one kept from an earlier run.
  const bool kept = a.setup_done == 1 && a.path_x.size() > 1;
  if (radius != 0.0f && (a.path_x.empty() || a.setup_done == 0)) {
    circle_path(radius);
  } else if (!kept) {
    // Without a radius the path is entered in the graphics window, which a batch run cannot.
    a.path_x.clear();
    a.path_y.clear();
    mp.fc_radius = 0.0f;
    const bool interactive = c.batch_mode == 0 && !unattended_run() && a.enter_path != nullptr;
    float entered_radius = 0.0f;
    if (!interactive || !a.enter_path(a.path_x, a.path_y, entered_radius) || a.path_x.size() < 2) {
      write_mess(interactive ? " No path for the force or torque calculation"
                             : " No path for the force or torque calculation: give the path radius");
      a.path_x.clear();
      a.path_y.clear();
      clean_up({});
      return final_reset(1);
    }
    mp.fc_radius = entered_radius;
  }
  im_voltage_plot(a, read_table);
  int cs = 0;
  const std::vector<Conductor> conductors = find_conductors(a.path_x, a.path_y, cs);
  if (cs != 0) {
    clean_up({});
    return final_reset(1);
  }
  a.setup_done = 1;
  a.results.clear();
  a.p_max = 0.0f;
  int unit = 0, opened = 0;
  std::string comment;
  open_file_data_di(unit, opened, comment, 0, "ASM", " Simulation performance Induction-Motor");
  if (opened == 0) {
    const SolverControl& sc = *state().calc.solver;
    write_asyn_input(unit, par, a.turns, sc.maxit, sc.maxcop,
                     sc.maxit < 2 ? std::vector<model::CurveInUse>{} : model::get_max_induct());
  }
  int st = 0;
  // Each slip is solved from the initial reluctivities, but from the numbering and the field of
  // the slip before it, which a worker that passed that slip over does not hold: the run takes
  // no worker's solution, and the slips go one after the other until each slip starts from a
  // state of its own.
  const std::vector<float> slips = asyn_slips(par[11] / 100.0f, par[12] / 100.0f, par[13] / 100.0f);
  PositionFarm farm(static_cast<int>(slips.size()), SolveStart::Initial, false);
  const auto slip_loop = [&] {
    for (std::size_t i = 0; i < slips.size(); ++i) {
      const int index = static_cast<int>(i) + 1;
      if (farm.in_worker() && !farm.own(index)) continue;
      AsynSlipResult r;
      st = solve_slip(slips[i], par, conductors, r, farm, index);
      if (st != 0) break;
      if (!farm.in_worker()) a.results.push_back(std::move(r));
    }
  };
  farm.start(slip_loop);
  slip_loop();
  if (st == 0) {
    if (opened == 0) write_asyn_results(unit, a, control().coord_system);
    asyn_result_mask(a, control().coord_system);
  }
  clean_up(conductors);
  if (opened == 0) io::file_close_keep(unit);
  return final_reset(st);
}

// The result file.
namespace {

constexpr std::size_t kAsmLine = 80;
constexpr std::size_t kAsmLabel = 39;  // the labels of the machine data
constexpr char kAsmTab[] = "\t";
constexpr std::string_view kAsmLabelRow = "( A40, G10.3)";
constexpr std::string_view kAsmValueRow = "( A40, G10.3 )";

void asm_line(int unit, std::string_view text = {}) {
  io::write_fmt(unit, "(A80 )", blank_pad(text, kAsmLine));
}

}  // namespace

void write_asyn_input(int unit, const AsynMotorParams& p, float turns, int maxit, float maxcop,
                      const std::vector<model::CurveInUse>& curves) {
  asm_line(unit, " Input data:");
  asm_line(unit);
  const std::string_view labels[] = {
      " Stator windings voltage (RMS)[V]     =", " Wdgs-connection: 0=open;1=star;2=delta",
      " Nominal frequency                    =", " Stator phase winding resistamce      =",
      " Stator phase end-winding reactance   =", " Stator phase winding wires/slot side",
      " Effect. air gap  length          [mm]=", " Effect. rotor bar length (+end)  [mm]=",
      " Number of Phases                     =", " Number of Pole pairs                 =",
      " Number of Poles simulated            =", " Number of parallel windings          ="};
  const float values[] = {p[0], p[1], p[2], p[3], p[4], turns, p[5], p[6], p[7], p[8], p[9], p[10]};
  for (std::size_t k = 0; k < std::size(labels); ++k) {
    io::write_fmt(unit, kAsmLabelRow, blank_pad(labels[k], kAsmLabel), values[k]);
  }
  asm_line(unit);
  if (maxit < 2) {
    io::write_fmt(unit, "(A)", " Linear Calculation");
  } else {
    io::write_fmt(unit, "(A)", " Nonlinear Calculation");
    io::write_fmt(unit, "(A)", " ");
    for (const model::CurveInUse& c : curves) {
      io::write_fmt(unit, "( A28, A1, A80)", " MC-File used in calculation", kAsmTab,
                    blank_pad(c.name, kAsmLine));
      io::write_fmt(unit, "( A28, A1, F10.2 )", " Losses[W/kg] in MC-File    ", kAsmTab, c.loss);
    }
    io::write_fmt(unit, "(A)", " ");
    io::write_fmt(unit, "( A28, A1, I10 )", " Max. No. Iterations:       ", kAsmTab, maxit);
    io::write_fmt(unit, "( A28, A1, F10.2 )", " Change of Perm. max %:     ", kAsmTab,
                  100.0f * maxcop);
  }
  asm_line(unit);
  asm_line(unit, "Simulation Results:");
  asm_line(unit);
}

std::string_view asyn_table_header(int coord_system, bool kilowatts) {
  if (coord_system == kCoordPolar) {
    return kilowatts ? "S LIP[%]  TORQUE[Nm]  VOLTAGE[V] CURRENT[A] POWER[kW]  COSPHI  FREQUENCY[Hz]"
                     : " S LIP[%]  TORQUE[Nm]  VOLTAGE[V] CURRENT[A] POWER[W]  COSPHI  FREQUENCY[Hz]";
  }
  return kilowatts ? "S LIP[%]  FORCE X[N]  VOLTAGE[V] CURRENT[A] POWER[kW]  COSPHI  FREQUENCY[Hz]"
                   : " S LIP[%]  FORCE X[N]  VOLTAGE[V] CURRENT[A] POWER[W]  COSPHI  FREQUENCY[Hz]";
}

void write_asyn_results(int unit, const AsynState& a, int coord_system) {
  const bool kw = a.p_max > kAsynKilowattFrom;
  const float scale = kw ? 0.001f : 1.0f;
  const bool polar = coord_system == kCoordPolar;
  asm_line(unit);
  asm_line(unit, asyn_table_header(coord_system, kw));
  asm_line(unit);
  const std::string t2_label = blank_pad(polar ? "Torque = P2/(s.omega) [Nm]:" : "Force = P2/(s.v) [N]", 40);
  const std::string p2_label = blank_pad(kw ? "Rotor-Losses P2 [kW]:" : "Rotor-Losses P2 [W]:", 40);
  for (const AsynSlipResult& r : a.results) {
    io::write_fmt(unit, "(7(G10.3, 1X))", 100.0f * r.slip, r.torque, r.u_ph, r.i_ph,
                  r.p1 * scale, r.cos_phi, a.f);
    asm_line(unit);
    for (std::size_t i = 0; i < r.u.size(); ++i) {
      float cos_d = std::cos(r.dphi[i]);
      if (std::fabs(cos_d) < kAsynMinCos) cos_d = 0.0f;
      io::write_fmt(unit, "(A6,I2, 14X, G10.3,1X, G10.3,1X, G10.3,1X, G10.3 )", "Phase:",
                    static_cast<int>(i + 1), r.u[i], r.i[i], r.p[i] * scale, cos_d);
    }
    io::write_fmt(unit, kAsmValueRow, t2_label, r.t2);
    io::write_fmt(unit, kAsmValueRow, p2_label, r.p2 * scale);
    asm_line(unit);
  }
}

}  // namespace quelm::calc
