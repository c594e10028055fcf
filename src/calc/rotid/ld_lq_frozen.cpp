/*
 * Finds d- and q-axis inductances of a machine by taking apart the field of a loaded operating
 * point. For each rotor position and current, calc_ld_lq_t solves the operating point first and
 * then runs single-iteration solves on top of it: the air-gap ring held at zero potential, a unit
 * current in either axis, and single harmonics of those fields imposed on the ring. The order
 * matters, because the unit-current fields supply the harmonics imposed later. Currents, magnets
 * and solver settings are shared state, switched between the kinds of solve. Means over the
 * positions are stored once all positions have succeeded.
 */
#include "calc/rotid/ld_lq_frozen.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <span>
#include <string>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "calc/eval/airgap_elements.h"
#include "calc/eval/airgap_helpers.h"
#include "calc/ldlqide/ident_rotor_turn.h"
#include "calc/ldlqide/ld_lq_sweep.h"
#include "calc/ldlqide/freeze_airgap_field_vp.h"
#include "calc/ldlqide/ident_model_setup.h"
#include "calc/ldlqide/ident_wdg_data.h"
#include "calc/ldlqide/load_tables.h"
#include "calc/ldlqide/wdg_axis_centre.h"
#include "calc/magstat/field_calc_entry.h"
#include "calc/multi/multi_ctrl.h"
#include "calc/rotid/rotid_ldlq_table.h"
#include "calc/rotid/rotid_progress.h"
#include "calc/rotid/rotid_state.h"
#include "calc/solver/solver_control.h"
#include "io/files/dir_file_names.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "model/db/db_record_change.h"
#include "model/db/db_relations.h"
#include "model/db/model_db.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/geometry/angle_turns.h"
#include "model/transform/range_transform.h"
#include "store/buffers/work_buffers.h"

namespace quelm::calc {

namespace ld_lq_frozen_detail {

// Orders the harmonic analyses are asked for (the analysis gives at most 100).
constexpr int kAnalysisOrders = 300;
// Smallest impressed harmonic that is imposed (T), smallest current ratio divided by.
constexpr float kSmallestHarmonic = 1e-16f;
constexpr float kSmallestCurrentRatio = 1e-4f;

int frozen_nint(double v) { return static_cast<int>(std::lround(v)); }

// F psi / i when |i / i_u| exceeds the smallest ratio, else 0.
float per_current(float factor, float psi, float i, float i_u) {
  // The ratio test comes before the division, so a current of 0 gives 0 and not an infinite value.
  // With i_u 1, factor 0.002, psi 0.5 and i 1 the result is 0.001.
  return std::fabs(i / i_u) > kSmallestCurrentRatio ? factor * psi / i : 0.0f;
}

// The ring of air-gap nodes, the harmonics of the latest analysis of it and the saved codes.
// The analyses count their samples in `n`, which may pass the ring's nodes (a closing sample,
// a continued half): every analysis is called with the count of the keys.
struct GapRing {
  int n = 0;
  std::vector<std::int32_t> keys;
  // Filled when a field is imposed on the ring and handed to rest_node_constraints afterwards,
  // together with the same keys.
  std::vector<std::int32_t> saved;
  std::vector<float> amplitudes, phases;
  std::vector<float> angles;  // mechanical, absolute, one per ring node
};

// The mechanical harmonics of the ring (orders 1..100) with the node angles they refer to.
void analyse_ring(float radius, GapRing& ring) {
  ring.n = static_cast<int>(ring.keys.size());
  int m = kAnalysisOrders;
  float mean = 0.0f, offset = 0.0f;
  std::vector<float> angles, potentials;
  calc_airgap_harmonics_mech(radius, ring.n, ring.keys, m, mean, ring.amplitudes, ring.phases,
                             angles, potentials, offset);
  // One angle per key whatever the analysis returns: with 360 keys and 361 samples the closing
  // sample is dropped, and keys without a sample keep 0.
  ring.angles.assign(ring.keys.size(), 0.0f);
  for (std::size_t i = 0; i < ring.angles.size() && i < angles.size(); ++i)
    ring.angles[i] = angles[i] + offset;
}

// An order the analysis did not deliver counts as amplitude 0, which makes the imposing step skip
// it. With 100 orders, order 100 reads index 99 and order 101 gives 0.
float ring_amplitude(const GapRing& ring, int order) {
  return order >= 1 && static_cast<std::size_t>(order) <= ring.amplitudes.size()
             ? ring.amplitudes[static_cast<std::size_t>(order - 1)]
             : 0.0f;
}
float ring_phase(const GapRing& ring, int order) {
  return order >= 1 && static_cast<std::size_t>(order) <= ring.phases.size()
             ? ring.phases[static_cast<std::size_t>(order - 1)]
             : 0.0f;
}

// The part of a reluctivity snapshot whose elements are in the model.
EleReluctSave in_model(const EleReluctSave& save) {
  const model::EleTable& t = model::db().ele_table;
  EleReluctSave kept;
  for (std::size_t i = 0; i < save.keys.size(); ++i) {
    if (!t.in_use(save.keys[i])) continue;
    kept.keys.push_back(save.keys[i]);
    kept.nu_1.push_back(save.nu_1[i]);
    kept.nu_2.push_back(save.nu_2[i]);
  }
  return kept;
}

// The report lines of the d axis at rho = 0 in the rotor identification's words.
constexpr Rho0Texts kRotidRho0Texts{"Bei rho=0\xB0: D-Achse zwischen Staendernut und Zahn",
                                    "Bei rho=0\xB0: D-Achse auf Staenderzahn",
                                    "Bei rho=0\xB0: D-Achse auf Staendernut", "\xB0"};

// The pieces of the side files' header lines.
const char* const kOwiHeader[] = {"   N   ",        "  I / [A]     ", " rho / [\xB0]    ",
                                  " beta / [\xB0]   ", "L_hd/[H/mm]   ", "L_hq/[H/mm]   ",
                                  "M_hd/[H/mm]   ", "M_hq/[H/mm]   "};
const char* const kOw2Header[] = {"   N   ",        "  I / [A]     ", " rho / [\xB0]    ",
                                  " beta / [\xB0]   ", " B_nud [T]    ", " phi_nud [\xB0]  ",
                                  " B_nuq [T]    ", " phi_nuq [\xB0]  ", " B_nur [T]    ",
                                  " phi_nur [\xB0]  "};

template <std::size_t N>
std::string joined(const char* const (&pieces)[N]) {
  std::string s;
  for (const char* p : pieces) s += p;
  return s;
}

}  // namespace ld_lq_frozen_detail

namespace lfd = ld_lq_frozen_detail;

float rotid_length_factor(int pole_pairs, int poles_in_model) {
  // Without a pole count there is no sector to scale by, so just the 0.001 remains.
  if (poles_in_model == 0) return 0.001f;
  // The machine has 2p poles: with p = 4 and 2 poles in the model the factor is 8 / 2 * 0.001 =
  // 0.004. Converting to float first keeps the quotient from being cut to a whole number.
  return 2.0f * static_cast<float>(pole_pairs) / static_cast<float>(poles_in_model) * 0.001f;
}

LdLqSetup ld_lq_frozen_setup(LdLqFrozenArgs& args) {
  const MachineParam& mp = *state().base.machine;
  const int p = mp.num_pol_pair, q = mp.tot_num_slot, n_p = mp.npols_gen;
  const int unit = args.unit;
  LdLqSetup s;
  s.factor = rotid_length_factor(p, n_p);
  // A pole count of 0 would divide by zero, so coils_per_pole then keeps its initial value. The
  // quotient is a whole number, 13 / 2 giving 6.
  if (!args.phase_keys.empty() && n_p != 0) {
    std::vector<std::int32_t> subregions;
    s.coils_per_pole = model::get_wb_sr(args.phase_keys.front(), subregions) / n_p;
  }
  put_report_line(unit, "");
  put_report_line(unit, "***** LD-LQ-Simulation *****");
  put_report_line(unit, io::fmt_string("(A,I3)", "Anzahl Spulenseiten pro Pol:", s.coils_per_pole));

  const float theta_s = args.phase_axes.empty() ? 0.0f : args.phase_axes.front();
  const float alpha_1 = calc_wdg_centre_angles(args.phase_keys);
  s.rho0 = ld_lq_rho0(alpha_1, theta_s, args.theta_d, q, args.n_gap, args.n_positions,
                      args.between_slot_tooth == 1, false, unit, lfd::kRotidRho0Texts);

  put_report_line(unit, io::fmt_string("(A,I3)", "Anzahl der Laeuferwinkel:", args.n_positions));
  // The limit is written back to args before the positions are built, because calc_ld_lq_t takes
  // its loop count from there and indexes its tables with it.
  if (args.n_positions > kLdLqMaxPositions) {
    put_report_list(unit, "Die Anzahl der Laeuferstellungen wurde von ", args.n_positions,
                    " auf den Maximalwert", kLdLqMaxPositions, " reduziert.");
    args.n_positions = kLdLqMaxPositions;
  }
  s.positions = ld_lq_positions(args.n_positions, args.range_pitches, q);
  return s;
}

int calc_ld_lq_t(LdLqFrozenArgs& args) {
  ProgramState& st = state();
  const MachineParam& mp = *st.base.machine;
  ControlState& control = *st.base.control;
  SolverControl& sc = *st.calc.solver;
  MultiCtrl& mc = *st.calc.multi_ctrl;
  RotidState& rs = rotid();
  // p divides the electrical angle further down, so it must not be 0.
  const int p = std::max(mp.num_pol_pair, 1);
  const float r_fc = mp.fc_radius;
  const int unit = args.unit;
  // The table can only grow here: values from an earlier call survive, new entries start at 0.
  if (rs.pos_lsd.size() < kLdLqPositionTable) rs.pos_lsd.resize(kLdLqPositionTable, 0.0f);
  if (rs.pos_lsq.size() < kLdLqPositionTable) rs.pos_lsq.resize(kLdLqPositionTable, 0.0f);

  int owi = 0, ow2 = 0;
  io::file_open(io::file_name_curdir("OWI"), io::kFormText, io::kModeNew, owi);
  io::file_open(io::file_name_curdir("OW2"), io::kFormText, io::kModeNew, ow2);
  auto side_line = [](int u, const std::string& line) {
    if (u > 0) io::write_fmt(u, "(A)", line);
  };
  side_line(owi, lfd::joined(lfd::kOwiHeader));
  side_line(ow2, "");
  side_line(ow2, "");
  side_line(ow2, lfd::joined(lfd::kOw2Header));

  const LdLqSetup setup = ld_lq_frozen_setup(args);
  const float factor = setup.factor, rho0 = setup.rho0;
  const int n_pos = args.n_positions;
  const int n_cur = std::clamp(args.n_cur, 1, kRotidCurrents);
  const std::vector<float> currents = ld_lq_currents(n_cur, args.i_max, false);
  const int n_beta = std::clamp(mc.n_beta, 1, kRotidAngles);
  const int n_orders = std::clamp(rs.n_orders, 0, kRotidOrders);

  std::vector<float> exc_currents;
  // The currents are noted before exc_off can write zeros over them in the records, since exc_on
  // puts them back from this list.
  for (const std::int32_t key : args.exc_keys)
    exc_currents.push_back(model::read_wb_fields(key).cur_re);  // `get_wdg_curr_t`
  auto exc_on = [&] {
    for (std::size_t k = 0; k < args.exc_keys.size(); ++k)
      set_wdg_curr_rec(exc_currents[k], args.exc_keys[k]);
  };
  auto exc_off = [&] {
    for (const std::int32_t key : args.exc_keys) set_wdg_curr_rec(0.0f, key);
  };

  // The moving part: the elements inside the path circle.
  IdentRotor rotor;
  collect_ident_rotor(r_fc, rotor);
  mc.ident_words = {0, 0};
  const int saved_nonlin = control.nonlin_flag;
  const std::int32_t saved_maxit = sc.maxit, saved_permode = sc.permode;
  const float beta = mc.first_beta / 180.0f * kPi;

  // Per position i and current j; per position, current and order slot.
  const auto pj = [&](int i, int j) {
    // The position runs fastest: i = 3, j = 2 gives index 2 + kLdLqMaxPositions.
    return static_cast<std::size_t>(i - 1) + static_cast<std::size_t>(kLdLqMaxPositions) *
                                                  static_cast<std::size_t>(j - 1);
  };
  const std::size_t n2 = kLdLqPositionTable;
  std::vector<float> l_d(n2), l_q(n2), x_qd(n2), x_dq(n2);
  // The leakage tables keep their entries from call to call where a current is exactly 0.
  std::vector<float>& l_sd = rs.pos_lsd;
  std::vector<float>& l_sq = rs.pos_lsq;
  std::vector<std::complex<float>> b1_mean(n2);
  // Every order slot has a block of n2 entries, so h = 2 begins at index n2.
  const auto pjh = [&](int i, int j, int h) { return pj(i, j) + n2 * static_cast<std::size_t>(h - 1); };
  const std::size_t n3 = n2 * static_cast<std::size_t>(std::max(n_orders, 1));
  std::vector<float> l_hd(n3), l_hq(n3), m_hd(n3), m_hq(n3), ie(n3), ieq(n3);

  // gap takes the nodes found at the path radius; ring keeps the key list on which potentials are
  // imposed at the current position.
  lfd::GapRing ring, gap;
  MagnetSave magnets;
  EleReluctSave snapshot;
  bool have_snapshot = false;
  bool magnets_off = false;
  std::vector<std::int32_t> phases(args.phase_keys);
  int status = 0;

  auto linear_pass = [&] {
    // The limit of one iteration stays in force until the next operating point sets it back;
    // status carries a failure on to the enclosing loops.
    sc.maxit = 1;
    control.problem_type = kProblemMagnetostatic;
    control.field_freq = 0.0f;
    calc_field_mag(status);
    return status == 0;
  };
  auto psi_dq = [&](float rho, float& psi_d, float& psi_q) {
    std::string message;
    calc_psi_dq(psi_d, psi_q, args.phase_keys, args.phase_axes, rho0, rho, message);
  };
  auto dq = [](float current, float b, float& i_d, float& i_q) {
    // b counts from the q axis: the callers pass pi/2 for a pure d current and 0 for a pure q
    // current.
    double d = 0.0, q = 0.0;
    calc_dq_parts(current, b, d, q);
    i_d = static_cast<float>(d);
    i_q = static_cast<float>(q);
  };
  auto failed = [&](int i) {
    put_report_line(unit, io::fmt_string("(A,I4,A,I6)", " Laeuferstellung", i,
                                         ": Feldberechnung fehlgeschlagen, Status", status));
  };

  for (int i = 1; i <= n_pos && status == 0; ++i) {
    const float rho_i = setup.positions[static_cast<std::size_t>(i - 1)];
    // The wished angle is rounded to whole divisions of the air gap, so the turned rotor stays on
    // the gap's raster. With p = 2, n_gap = 360 and an electrical angle of 0.1 rad: 0.1 / 2 * 360
    // / 6.2832 = 2.86, so 3 divisions or 0.0524 rad.
    const int turns = lfd::frozen_nint((rho0 - args.theta_d + rho_i) / static_cast<float>(p) *
                                       static_cast<float>(args.n_gap) / kTwoPi);
    const float phi_i = args.n_gap > 0 ? kTwoPi / static_cast<float>(args.n_gap) * static_cast<float>(turns) : 0.0f;
    // The electrical angle is taken back from the rounded turn, so that currents and flux linkages
    // match the rotor's actual place; the example gives 0.1047 rad instead of 0.1, before the
    // offsets.
    float rho = static_cast<float>(p) * phi_i + args.theta_d - rho0;
    model::norm_angle_2pi(rho);
    status = turn_ident_rotor(rotor, phi_i);
    if (status != 0) {
      failed(i);
      // The break skips the call at the end of the loop, so it is made here.
      store::rest_wrkbuf_fast();
      break;
    }
    exc_on();
    model::redraw_pictures();
    model::draw_model();
    // The turn joins the rotor to the stator anew: the ring is collected at every position,
    // and the snapshot goes back to the elements that are still there.
    ring = lfd::GapRing{};
    gap = lfd::GapRing{};
    for (int k = 1; k <= n_beta && status == 0; ++k) {
      if (have_snapshot) rest_ele_reluct(lfd::in_model(snapshot));
      for (int j = 1; j <= n_cur && status == 0; ++j) {
        x_qd[pj(i, j)] = 0.0f;
        x_dq[pj(i, j)] = 0.0f;
        for (int h = 1; h <= n_orders; ++h) m_hd[pjh(i, j, h)] = m_hq[pjh(i, j, h)] = 0.0f;
        rs.beta_list[static_cast<std::size_t>(k - 1)] = beta;
        const float current = currents[static_cast<std::size_t>(j - 1)];
        rs.cur_list[static_cast<std::size_t>(j - 1)] = current;

        // The operating point, nonlinear, with the rotor's excitation.
        if (magnets_off) switch_magnets(kMagnetsOn, magnets);
        // Kept in step with the switch: the next current finds the magnets off and has to turn
        // them on first.
        magnets_off = false;
        exc_on();
        // At beta = 90 degrees the angle becomes rho + rho0, the d axis used below; at 0 it is the
        // q axis.
        set_wdg_currents_dq(current, rho + rho0 + kHalfPi - beta, phases);
        // linear_pass has cut the iteration limit to 1, so limit and flag are set back before the
        // nonlinear solve.
        if (saved_nonlin != 0) {
          sc.maxit = saved_maxit;
          control.nonlin_flag = 1;
        }
        // The saved permode holds for the operating point alone; the solves after it run with 0.
        sc.permode = saved_permode;
        control.problem_type = kProblemMagnetostatic;
        control.field_freq = 0.0f;
        calc_field_mag(status);
        sc.permode = 0;
        if (status != 0) break;
        {
          int m = 1;
          float mean = 0.0f;
          std::vector<float> amp, phase;
          gap.n = static_cast<int>(gap.keys.size());
          get_airgap_harmonics(r_fc, gap.n, gap.keys, m, mean, amp, phase);
          const float b1 = amp.empty() ? 0.0f : amp.front();
          // Subtracting the rotor's angle puts the phase in rotor coordinates, without which the
          // phasors of different positions could not be added.
          const float phi1 = (phase.empty() ? 0.0f : phase.front()) - (rho + rho0 - args.theta_d);
          // Each position adds its n_pos-th part, so the last one holds the mean phasor. Two
          // positions with 0.8 T at 0 and 90 degrees give 0.4 + 0.4i, a magnitude of 0.57 T.
          const std::complex<float> v = std::polar(b1 / static_cast<float>(n_pos), phi1);
          b1_mean[pj(i, j)] = i == 1 ? v : b1_mean[pj(i - 1, j)] + v;
        }
        if (ring.keys.empty()) ring.keys = gap.keys;
        // Has to precede the freezing below, which needs ring.angles.
        lfd::analyse_ring(r_fc, ring);

        // Leakage: the ring at zero potential.
        {
          const float zero[] = {0.0f};
          // One harmonic of amplitude 0 sets the whole ring to zero, so no flux crosses it and the
          // linkage left is leakage.
          freeze_airgap_field_vp(ring.keys, 1, zero, zero, ring.angles, ring.saved, unit,
                                 kRotidRingNotClosedText);
          const bool ok = linear_pass();
          // The codes go back before the result is looked at, so a failed solve does not leave the
          // ring constrained.
          rest_node_constraints(ring.keys, ring.saved);
          if (!ok) break;
          float psi_d = 0.0f, psi_q = 0.0f, i_d = 0.0f, i_q = 0.0f;
          psi_dq(rho, psi_d, psi_q);
          dq(current, beta, i_d, i_q);
          // A current part of (nearly) 0 leaves its entry as it was.
          if (std::fabs(i_d) > lfd::kSmallestCurrentRatio * current)
            l_sd[pj(i, j)] = factor * psi_d / i_d;
          // The bound scales with the current: at 100 A a part has to exceed 0.01 A. At beta = 0
          // the q part passes and the d part does not.
          if (std::fabs(i_q) > lfd::kSmallestCurrentRatio * current)
            l_sq[pj(i, j)] = factor * psi_q / i_q;
        }
        // With the rotor's sources gone, the next two fields come from the stator's unit current
        // alone.
        switch_magnets(kMagnetsOff, magnets);
        magnets_off = true;
        exc_off();

        // Unit currents in the d and the q axis.
        lfd::GapRing d_field, q_field;
        {
          set_wdg_currents_dq(1.0f, rho + rho0, phases);
          if (!linear_pass()) break;
          float psi_d = 0.0f, psi_q = 0.0f, i_d = 0.0f, i_q = 0.0f;
          psi_dq(rho, psi_d, psi_q);
          dq(1.0f, kHalfPi, i_d, i_q);
          l_d[pj(i, j)] = lfd::per_current(factor, psi_d, i_d, 1.0f);
          x_qd[pj(i, j)] = lfd::per_current(factor, psi_q, i_d, 1.0f);
          // The copy brings the keys along; the analysis then replaces its harmonics, while ring
          // keeps those of the operating point.
          d_field = ring;
          lfd::analyse_ring(r_fc, d_field);
        }
        {
          set_wdg_currents_dq(1.0f, rho + rho0 + kHalfPi, phases);
          if (!linear_pass()) break;
          float psi_d = 0.0f, psi_q = 0.0f, i_d = 0.0f, i_q = 0.0f;
          psi_dq(rho, psi_d, psi_q);
          dq(1.0f, 0.0f, i_d, i_q);
          x_dq[pj(i, j)] = lfd::per_current(factor, psi_d, i_q, 1.0f);
          l_q[pj(i, j)] = lfd::per_current(factor, psi_q, i_q, 1.0f);
          q_field = ring;
          lfd::analyse_ring(r_fc, q_field);
        }

        for (int h = n_orders; h >= 1 && status == 0; --h) {
          const int nu = rs.nu_order[static_cast<std::size_t>(h - 1)];
          set_wdg_currents_dq(0.0f, 0.0f, phases);
          switch_magnets(kMagnetsOn, magnets);
          magnets_off = false;
          exc_on();
          // One order of an axis' air-gap field imposed on the ring: the flux linkages per
          // unit current of that axis.
          auto imposed = [&](const lfd::GapRing& field, float b_u, float& psi_d, float& psi_q,
                             float& i_axis) {
            const float amp = lfd::ring_amplitude(field, nu);
            psi_d = psi_q = i_axis = 0.0f;
            // A missing harmonic is no failure: the zeros set above make per_current return 0 for
            // both linkages.
            if (!(std::fabs(amp) > lfd::kSmallestHarmonic)) return true;
            // For nu = 5 the lists are four zeros and then the value, so no other order is
            // imposed.
            std::vector<float> b(static_cast<std::size_t>(nu), 0.0f), phi(b.size(), 0.0f);
            b.back() = amp;
            phi.back() = lfd::ring_phase(field, nu);
            freeze_airgap_harmonics(ring.keys, nu, b, phi, field.angles, RingAngles::Mechanical,
                                    ring.saved, unit, kRotidRingNotClosedText);
            const bool ok = linear_pass();
            rest_node_constraints(ring.keys, ring.saved);
            if (!ok) return false;
            psi_dq(rho, psi_d, psi_q);
            float i_d = 0.0f, i_q = 0.0f;
            dq(1.0f, b_u, i_d, i_q);
            i_axis = b_u == 0.0f ? i_q : i_d;
            return true;
          };
          float psi_d = 0.0f, psi_q = 0.0f, i_ax = 0.0f;
          // A false result comes with a nonzero status, so this break also ends the loops outside.
          if (!imposed(d_field, kHalfPi, psi_d, psi_q, i_ax)) break;
          const std::size_t y = pjh(i, j, h);
          l_hd[y] = lfd::per_current(factor, psi_d, i_ax, 1.0f);
          m_hd[y] = lfd::per_current(factor, psi_q, i_ax, 1.0f);
          if (!imposed(q_field, 0.0f, psi_d, psi_q, i_ax)) break;
          l_hq[y] = lfd::per_current(factor, psi_q, i_ax, 1.0f);
          m_hq[y] = lfd::per_current(factor, psi_d, i_ax, 1.0f);
          const float rho_deg = rho * kRadToDegF, beta_deg = mc.first_beta;
          if (owi > 0) {
            const float row[] = {current, rho_deg, beta_deg, l_hd[y], l_hq[y], m_hd[y], m_hq[y]};
            io::write_fmt(owi, "(I5,7E14.5)", nu, std::span<const float>(row));
          }

          // The rotor's own field: magnets and excitation windings, no stator current.
          set_wdg_currents_dq(0.0f, 0.0f, phases);
          exc_on();
          if (!linear_pass()) break;
          lfd::GapRing r_field = ring;
          lfd::analyse_ring(r_fc, r_field);
          const float b_d = lfd::ring_amplitude(d_field, nu), b_q = lfd::ring_amplitude(q_field, nu);
          const float b_r = lfd::ring_amplitude(r_field, nu);
          const float ph_d = lfd::ring_phase(d_field, nu), ph_q = lfd::ring_phase(q_field, nu);
          const float ph_r = lfd::ring_phase(r_field, nu);
          if (ow2 > 0) {
            const float row[] = {current, rho_deg, beta_deg, b_d, ph_d * kRadToDegF,
                                 b_q, ph_q * kRadToDegF, b_r, ph_r * kRadToDegF};
            io::write_fmt(ow2, "(I5,9E14.5)", nu, std::span<const float>(row));
          }
          // Expresses the rotor's harmonic through those of the two unit currents, giving currents
          // that would stand in for the rotor.
          ld_lq_decompose_excitation(b_r, ph_r, b_d, ph_d, b_q, ph_q, ie[y], ieq[y]);
          // The two unit phasors must differ in direction: an amplitude of 0 or equal phases
          // leaves no unique solution, and the zeros written then still count in the mean.
          if (!(b_d > 0.0f) || !(b_q > 0.0f) || std::sin(ph_q - ph_d) == 0.0f) {
            ie[y] = ieq[y] = 0.0f;
            put_report_line(unit, io::fmt_string("(A,I4,A)", " Ordnung", nu,
                                                 ": Ersatzstroeme nicht bestimmbar, 0 gesetzt"));
          }
          switch_magnets(kMagnetsOff, magnets);
          magnets_off = true;
          exc_off();
        }
        if (status != 0) break;
        // One save per pass over the currents, at the second current or at the sole one; the next
        // pass starts from that state.
        if (n_cur == 1 || j == 2) {
          save_ele_reluct(snapshot);
          have_snapshot = true;
        }
      }
    }
    if (status != 0) failed(i);
    store::rest_wrkbuf_fast();
    step_rotid_progress();
  }

  // Means over the positions.
  const int done = status == 0 ? n_pos : 0;
  // done is n_pos or 0, so a failure at one position leaves the earlier means in place and writes
  // no result report.
  if (done >= 1) {
    const float n = static_cast<float>(done);
    for (int k = 1; k <= n_beta; ++k) {
      for (int j = 1; j <= n_cur; ++j) {
        float sd = 0, sq = 0, sm = 0, ssd = 0, ssq = 0;
        for (int i = 1; i <= done; ++i) {
          sd += l_d[pj(i, j)];
          sq += l_q[pj(i, j)];
          sm += x_qd[pj(i, j)] + x_dq[pj(i, j)];
          ssd += l_sd[pj(i, j)];
          ssq += l_sq[pj(i, j)];
        }
        const std::size_t x = RotidState::at(k, j);
        rs.Ld[x] = sd / n;
        rs.Lq[x] = sq / n;
        // Half the sum of both cross terms: means of 4e-6 and 6e-6 give 5e-6.
        rs.M[x] = sm / n * 0.5f;
        rs.Lsd1[x] = ssd / n;
        rs.Lsq1[x] = ssq / n;
        // Not divided by n, because the phasor was already summed in parts of 1 / n_pos.
        rs.Bp[x] = std::abs(b1_mean[pj(done, j)]);
        for (int h = 1; h <= n_orders; ++h) {
          float shd = 0, shq = 0, smh = 0, se = 0, seq = 0;
          for (int i = 1; i <= done; ++i) {
            const std::size_t y = pjh(i, j, h);
            shd += l_hd[y];
            shq += l_hq[y];
            smh += m_hd[y] + m_hq[y];
            se += ie[y];
            seq += ieq[y];
          }
          const std::size_t z = RotidState::at(k, j, h);
          rs.Lhd[z] = shd / n;
          rs.Lhq[z] = shq / n;
          rs.Mh[z] = smh / n * 0.5f;
          rs.Ie[z] = se / n;
          rs.Ieq[z] = seq / n;
        }
      }
    }
    write_ld_lq_results_t(n_cur, static_cast<int>(args.phase_keys.size()), unit);
  }
  if (saved_nonlin != 0) {
    sc.maxit = saved_maxit;
    control.nonlin_flag = 1;
  }
  put_report_line(unit, "");
  io::file_close_keep(owi);
  io::file_close_keep(ow2);
  // A solver status goes first; the code for no position is returned just when no solve failed.
  if (status != 0) return status;
  return n_pos < 1 ? kLdLqNoPosition : 0;
}

}  // namespace quelm::calc
