#include "calc/ident/rotor/rotor_identification.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/eval/airgap_helpers.h"
#include "calc/ident/rotor/ladder_network.h"
#include "calc/ident/rotor/rotid_ac_step.h"
#include "calc/ident/rotor/rotid_gap_ring.h"
#include "calc/ident/rotor/rotid_model_prep.h"
#include "calc/ident/rotor/rotid_order_gap.h"
#include "calc/ident/rotor/rotid_result_file.h"
#include "calc/ident/rotor/rotid_state.h"
#include "calc/ident/rotor/rotor_response.h"
#include "calc/ident/template/ident_model_setup.h"
#include "calc/magstat/calc_timer.h"
#include "io/files/dir_file_names.h"
#include "io/files/file_units.h"
#include "model/draw/se_drawing.h"
#include "model/templates/sp_rotor_common.h"
#include "model/db/db_room.h"
#include "model/db/db_snapshots.h"

namespace quelm::calc {

namespace rotor_ident {
namespace {

constexpr double kRidFirstTolerance = 0.005;

struct RidKeptMachine {
  float speed, num_par_wdgs, arm_length;
};

// The control words that tell the readers what the field held is.
struct FieldKind {
  int problem_type;
  float field_freq;
  bool harmonic_solution;
  bool static_solution;
  void put_back() const {
    ControlState& c = control();
    c.problem_type = problem_type;
    c.field_freq = field_freq;
    c.harmonic_solution = harmonic_solution;
    c.static_solution = static_solution;
  }
};

void rid_put_back(const RidKeptMachine& k) {
  MachineParam& m = *state().base.machine;
  m.speed = k.speed;
  m.num_par_wdgs = k.num_par_wdgs;
  m.arm_length = k.arm_length;
}

int order_of(int order_index) {
  return rotid().nu_order[static_cast<std::size_t>(order_index - 1)];
}

// An axis left out: why on the message line (" Ordnung <nu>, D-Achse nicht berechnet, <why>")
// and in its block of the result, which then has no ladder table.
void leave_axis_out(const RotidAxisRun& run, const std::string& why) {
  write_mess(" Ordnung " + std::to_string(order_of(run.order_index)) + ", " +
             (run.axis == kRotidAxisD ? "D-Achse" : "Q-Achse") + " nicht berechnet, " + why);
  write_rel_not_solved(run.unit, why);
}

// An axis solved whose response got no ladder network: why, as above.
void leave_axis_unfitted(const RotidAxisRun& run, const std::string& why) {
  write_mess(" Ordnung " + std::to_string(order_of(run.order_index)) + ", " +
             (run.axis == kRotidAxisD ? "D-Achse" : "Q-Achse") + " ohne Kettenleiter, " + why);
  write_rel_not_fitted(run.unit, why);
}

}  // namespace
}  // namespace rotor_ident

void rotid_conductor_points(int n3, int poles_model, int pole_pairs, std::vector<float>& xc,
                            std::vector<float>& yc) {
  xc.clear();
  yc.clear();
  const model::SpRotorCommon* sp = state().model.sp_rotor.get();
  if (sp == nullptr) return;
  const std::vector<model::SpPoint>* seeds = nullptr;
  std::size_t n = 0;
  if (n3 >= 1) {
    const int p = std::max(pole_pairs, 1);
    n = static_cast<std::size_t>(std::lround(0.5 * static_cast<double>((poles_model * n3) / p)));
    seeds = &sp->sp_bar_seeds;
  } else {
    n = static_cast<std::size_t>(20 * std::max(poles_model, 0));
    seeds = &sp->sp_sector_seeds;
  }
  n = std::min(n, seeds->size());
  for (std::size_t i = 0; i < n; ++i) {
    xc.push_back((*seeds)[i].x);
    yc.push_back((*seeds)[i].y);
  }
}

int rotid_axis_run(RotidGapRec& gap, RotidFictWinding& winding, const RotidAxisRun& run,
                   const std::vector<double>& f) {
  using namespace rotor_ident;
  gap.axis = run.axis;
  std::vector<double> fa = rotid_axis_frequencies(f);
  std::string message;
  const int laid = gen_fict_winding(run.axis, winding, message);
  step_rotid_progress_file(run.progress);
  if (laid != 0) {
    // Solved without its winding, the axis would answer what excitation the model still has:
    // none (the solution fails on a zero right side), or the windings a refusal left in place
    // (those laid for the d axis of the order), and the impedances and the ladder network
    // would be taken from that.
    leave_axis_out(run, "keine fiktive Wicklung: " + left_adjust(message));
    rotid().prog_count += static_cast<int>(fa.size());
    step_rotid_progress_file(run.progress);
    return laid;
  }
  std::size_t solved = 0;
  if (const int ac = ac_calc(gap, fa, &solved); ac != 0) {
    // The response file holds the frequencies before the failure only: read back, the cut
    // gives zero impedances at every frequency (calc_fdf stops there), and a fit on the part
    // before it would stand as the network of the whole range asked for.
    const std::string at = solved < fa.size()
                               ? " bei " + number_text(fa[solved]) + " Hz (Frequenz " +
                                     std::to_string(solved + 1) + " von " +
                                     std::to_string(fa.size()) + ")"
                               : "";
    leave_axis_out(run, ac == kRotidResponseFileFailed
                            ? "Antwortdatei nicht geschrieben" + at
                            : "Feldberechnung" + at + " fehlgeschlagen, Status " +
                                  std::to_string(ac));
    rotid().prog_count += static_cast<int>(fa.size() - solved);
    step_rotid_progress_file(run.progress);
    return ac;
  }
  std::vector<std::complex<double>> z;
  calc_fdf(run.axis, fa, gap.n_eval, run.order_index, z);
  if (run.n_kettenleiter < 2) {
    leave_axis_unfitted(run, "n_kettenleiter " + std::to_string(run.n_kettenleiter) +
                                 ", ein Kettenleiter hat mindestens 2 Elemente");
  } else {
    int fitted = 0;
    if (!fa.empty()) {
      LadderFit fit(fa, z);
      double tolerance = kRidFirstTolerance, max_error = 0.0;
      fitted = fit_ladder_network(fit, run.n_kettenleiter, run.unit, tolerance, max_error);
    }
    if (fitted != 1)
      leave_axis_unfitted(run, "kein Kettenleiter von 2 bis " +
                                   std::to_string(run.n_kettenleiter) + " Elementen an " +
                                   std::to_string(fa.size()) +
                                   " Frequenzen mit weniger als 99.5 % Fehler");
  }
  step_rotid_progress_file(run.progress);
  return 0;
}

int rotid_order_run(RotidGapRec& gap, const RotidOrderRun& run, const std::vector<double>& f) {
  RotidState& rs = rotid();
  const int nu = rs.nu_order[static_cast<std::size_t>(run.order_index - 1)];
  const MachineParam& mp = *state().base.machine;
  std::string message;
  const bool analysed = nu <= kAirgapMaxOrders;
  if (!analysed || !rotid_order_carried(nu, mp.npols_gen, mp.num_pol_pair,
                                        rotid_sector_antiperiodic(gap, mp.npols_gen), message)) {
    // The Ld/Lq step's air-gap analysis gives no order above its highest: such an order has
    // no main inductance (0), and its impedances would be 0, its ladder fit singular. The
    // fictitious winding of an order the sector cannot carry excites a field of the sector's
    // own orders: its response would stand as the order's impedance and ladder network.
    const std::string why = analysed ? "im Modell nicht darstellbar: " + message
                                     : "ueber der hoechsten Ordnung " +
                                           std::to_string(kAirgapMaxOrders) +
                                           " der Luftspaltanalyse";
    write_mess(" Ordnung " + std::to_string(nu) + " nicht berechnet, " + why);
    for (int axis = kRotidAxisD; axis <= kRotidAxisQ; ++axis) {
      write_rel_axis_heading(run.unit, axis);
      write_rel_not_solved(run.unit, why);
      rs.prog_count += static_cast<int>(f.size()) + 1;
      step_rotid_progress_file(run.progress);
    }
    return kRotidOrderNotCarried;
  }
  RotidFictWinding winding;
  const int ring = setup_order_gap(gap, nu, winding, message);
  if (ring != 0) {
    // No ring, no order: its fictitious winding would excite the gap as the model has it. The
    // run ends here: the order's blocks say why, the later orders have none.
    write_mess(message);
    rs.ring_refusal = left_adjust(message);
    for (int axis = kRotidAxisD; axis <= kRotidAxisQ; ++axis) {
      write_rel_axis_heading(run.unit, axis);
      write_rel_not_solved(run.unit, left_adjust(message) +
                                         "; die weiteren Ordnungen werden nicht berechnet");
    }
    return ring;
  }
  for (int axis = kRotidAxisD; axis <= kRotidAxisQ; ++axis) {
    write_rel_axis_heading(run.unit, axis);
    // An axis not solved says why in its block and on the message line; the other axis of the
    // order is a result of its own.
    (void)rotid_axis_run(gap, winding,
                         {axis, run.order_index, run.n_kettenleiter, run.unit, run.progress}, f);
  }
  del_fict_windings(winding);
  return 0;
}

int rotor_identifikation(RotidRunRec run, RotidFreqRec freq, const RotidMachineRec& machine,
                         const RotidOperatingRec& operating,
                         const AirgapCirclePick& pick_circle) {
  using namespace rotor_ident;
  MachineParam& m = *state().base.machine;
  RotidState& rs = rotid();
  const RidKeptMachine kept{m.speed, m.num_par_wdgs, m.arm_length};
  const std::string progress = rotid_progress_file_name();
  const int count = rotid_frequency_count(run.n_freq, run.n_kettenleiter);
  rs.prog_total = 2 * count;
  rs.prog_count = 0;
  rs.ring_refusal.clear();
  model::draw_model();

  std::vector<float> xc, yc;
  rotid_conductor_points(run.n3, machine.poles_model, machine.pole_pairs, xc, yc);

  RotidGapRec gap;
  std::int32_t timer = 0;
  const int ld_status =
      ld_lq_ident_rot_id(gap.d_angle, gap.q_angle, timer, machine, operating, run.mode,
                         pick_circle);
  if (ld_status != kRotidLdLqDone) {
    rid_put_back(kept);
    return ld_status;
  }
  // The frequency runs change the model (its reluctivities, fictitious windings): without the
  // snapshot they are not run.
  if (model::db_snapshots().save_fast() != 0) {
    write_mess(model::kFastSaveFailed);
    rid_put_back(kept);
    return kRotidLdLqFastBuffer;
  }
  // The field of the snapshot is the Ld/Lq step's static one; the frequency runs leave the
  // problem type and the frequency of their last solution, which go back with the snapshot.
  const FieldKind field{control().problem_type, control().field_freq,
                        control().harmonic_solution, control().static_solution};

  float mu_stat = 0.0f, r_bore = 0.0f;
  if (calc_stator_mu_bore(mu_stat, r_bore) != 0) {
    // The frequency runs start from the stator iron of that solution: without it none is run,
    // and the model goes back as the Ld/Lq step left it.
    const int restored = model::db_snapshots().rest_fast();
    if (restored != 0) write_mess(model::kFastRestFailed);
    model::draw_model();
    rid_put_back(kept);
    return restored != 0 ? kRotidLdLqFastBuffer : kRotidStatorNotSolved;
  }
  const std::vector<double> f =
      rotid_frequencies(count, run.type_scaling, freq.start, freq.end);
  EleReluctSave snapshot;
  std::string message;
  if (prep_rotid_model(mu_stat, r_bore, static_cast<float>(f.back()), gap, xc, yc, snapshot,
                       message) != 0) {
    write_mess(message);
  }
  step_rotid_progress_file(progress);

  int unit = 0;
  io::file_open(io::file_name_curdir("REL"), io::kFormText, io::kModeNew, unit);
  if (unit < 0) unit = 0;
  write_rel_title(unit);
  int refused = 0;
  for (int i = 1; i <= rs.n_orders && refused == 0; ++i) {
    const int nu = rs.nu_order[static_cast<std::size_t>(i - 1)];
    // The magnets' flux linkage of the machine the Ld/Lq step adapted the tables to: its iron
    // length stands in the machine data until the run ends, as for the impedances below.
    const std::size_t first = RotidState::at(1, 1, 1);
    write_rel_order_heading(unit, nu, m.num_pol_pair,
                            rs.Ie[first] * rs.Lhd[first] * m.arm_length);
    // A ring not laid (the model's tables had no room for it, or the gap record cannot hold
    // one) ends the frequency runs: no order is solved on a gap without its ring.
    const int order = rotid_order_run(gap, {i, run.n_kettenleiter, unit, progress}, f);
    if (order == model::kStatusModelLimit || order == kRotidRingNotBuilt) {
      refused = order;
      break;
    }
  }

  std::int32_t hour = 0, minute = 0;
  time_calc(timer, hour, minute);
  write_time_calc(unit, timer);
  io::file_close_keep(unit);
  const int restored = model::db_snapshots().rest_fast();
  if (restored != 0) write_mess(model::kFastRestFailed);
  else field.put_back();
  model::draw_model();
  io::file_delete(rotid_response_file(kRotidAxisQ));
  io::file_delete(rotid_response_file(kRotidAxisD));
  io::file_delete(io::file_name_curdir("VLT"));
  rid_put_back(kept);
  return restored != 0 ? kRotidLdLqFastBuffer : refused;
}

}  // namespace quelm::calc
