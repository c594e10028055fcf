/*
 * Steps through a range of slot positions and writes one record per step to a file of the run and
 * to the protocol. The three public runs differ in how the strands are driven and what they
 * record; run_steps gives them a common frame and calls their step function after laying the
 * stator winding for the position. Each step rebuilds the windings, solves and evaluates, in that
 * order, with all values passing through the shared record sm(). A failed solution ends the run
 * with status 1, and the records written before it stay.
 */
#include "calc/turbo/sm_slot_step_runs.h"

#include <cmath>
#include <cstdint>
#include <string_view>

#include "base/messages.h"
#include "base/text_helpers.h"
#include "calc/turbo/sm_run_records.h"
#include "calc/turbo/sm_run_steps.h"
#include "io/files/file_units.h"
#include "model/turbo/sm_model_common.h"
#include "model/turbo/sm_stator_winding.h"

namespace quelm::calc {

using model::sm;

namespace sm_slot_step_runs {
namespace {

using model::sm;

constexpr std::string_view kSynHeader = "Nutschritt, XDD, XQQ, XDQ";
// The column order has to match the values written by sm_held_step_record.
constexpr std::string_view kTransHeader = "Nut,Strangstrom,Stromlage,innere Sp.,Flusslage,Erregerstrom";

// The output file of a run, open while the run lasts.
class RunFile {
 public:
  explicit RunFile(const std::string& name) : name_(name) { io::file_open(name, io::kFormText, io::kModeNew, unit_); }
  // Closes the file on every way out of run_steps, also after a failed step.
  ~RunFile() {
    if (unit_ > 0) io::file_close_keep(unit_);
  }
  RunFile(const RunFile&) = delete;
  RunFile& operator=(const RunFile&) = delete;
  bool open() const { return unit_ > 0; }
  int unit() const { return unit_; }
  // The record into the file and the protocol.
  template <class... A>
  void record(const A&... a) {
    io::write_list(unit_, a...);
    sm_prot_record(a...);
  }

 private:
  std::string name_;
  int unit_ = 0;
};

// The frame of every run: the flux linkages of the present solution, the protocol entry, the
// file with its header, then `step` for every slot step (false ends the run).
template <class Step>
int run_steps(int kind, std::string_view title, std::string_view header, int first, int last,
              Step step) {
  // Must come before the settings below and the first solution: the transient and subtransient
  // runs hold these fluxes. No step reads them again, so every step is held at the linkages of the
  // starting state.
  sm_phase_fluxes();
  model::SmModelCommon& r = sm();
  // The synchronous run has no excitation and reads both angles from each solution. The other runs
  // leave hold_current_phase as it was, and only the transient one clears current_angle. Nothing
  // is put back afterwards, not even when the file cannot be opened.
  if (kind == kSmRunSynchronous) {
    r.field_current = 0.0f;
    r.hold_voltage_angle = r.hold_current_phase = 0;
  } else {
    if (kind == kSmRunTransient) r.current_angle = 0.0f;
    r.hold_voltage_angle = 0;
    r.stator_current = r.field_current = 0.0f;
  }
  const std::string name(trimmed(sm_slot_run_file(kind)));
  RunFile file(name);
  if (!file.open()) {
    write_mess(" Output file \"" + name + "\" cannot be created: run stopped");
    return 1;
  }
  model::sm_prot_entry(title);
  model::sm_prot_begin(model::sm_prot_unit());
  file.record(header);
  int status = 0;
  // Both ends are included; with first > last only the header is written and the status is 0.
  for (int s = first; s <= last; ++s) {
    int layout = 0;
    model::sm_stator_winding(s, layout);
    if (!step(s, file)) {
      status = 1;
      break;
    }
  }
  // Reached after a failed step too, so each sm_prot_begin gets its end.
  model::sm_prot_end(model::sm_prot_unit(), std::string(60, ' '));
  return status;
}

// One solution of the transient or subtransient run at slot step s.
bool held_step(int s, const SmDrive& drive, RunFile& file) {
  model::SmModelCommon& r = sm();
  model::sm_set_wdg_currents(2, drive, s, 0);
  // Leaves before the evaluation, so a failed step has no record.
  if (sm_calc_field(r.react_maxit, r.react_error, 0) != 0) return false;
  sm_eval_terminal(s);
  sm_held_step_record(file.unit(), s);
  return true;
}

}  // namespace
}  // namespace sm_slot_step_runs

std::string sm_slot_run_file(int kind) {
  switch (kind) {
    case kSmRunSynchronous: return "verl_syn.out";
    case kSmRunTransient: return "verl_tra.out";
    case kSmRunSubtransient: return "verl_sub.out";
    // Twelve blanks, the length of the real names.
    default: return std::string(12, ' ');
  }
}

void sm_held_step_record(int unit, int step) {
  const model::SmModelCommon& r = sm();
  const auto s = static_cast<std::int32_t>(step);
  if (unit > 0) io::write_list(unit, s, r.current_rms, r.current_phase, r.emf_rms, r.voltage_angle, r.winding_field_current);
  sm_prot_record(s, r.current_rms, r.current_phase, r.emf_rms, r.voltage_angle, r.winding_field_current);
}

int sm_menu_dreh_syn(int first, int last) {
  using namespace sm_slot_step_runs;  // NOLINT(google-build-using-namespace)
  model::SmModelCommon& r = sm();
  // Every result is divided by ref_impedance, so the run stops here before a file is made.
  if (!r.ref_valid || r.ref_impedance == 0.0f) {
    write_mess(" No reference impedance (rated power missing): synchronous run not made");
    return 1;
  }
  auto step = [&r](int s, RunFile& file) {
    const double alpha = r.NNS != 0 ? s * 2.0 * model::kSmPi / r.NNS : 0.0;
    auto solve = [&](float angle) {
      // With a current of 1 and no excitation, emf_rms has the size of a reactance, and dividing
      // by ref_impedance makes it relative.
      r.stator_current = 1.0f;
      r.current_angle = angle;
      model::sm_set_wdg_currents(2, sm_drive_all(model::kSmDriveCurrent), s, 0);
      if (sm_calc_field(1, 0.005f, 0) != 0) return false;
      sm_eval_terminal(s);
      return true;
    };
    if (!solve(static_cast<float>(model::kSmPi / 2.0))) return false;
    // Has to be taken before the second solve, which overwrites emf_rms and voltage_angle. alpha
    // removes the angle of the slot step, 22.5 degrees for s = 3 and NNS = 48.
    const double d = r.emf_rms * std::sin(r.voltage_angle - alpha);
    if (!solve(0.0f)) return false;
    const double th = r.voltage_angle - alpha;
    // The voltage of the second solution is split along and across its axis: emf_rms = 2 at th = 0
    // gives q = 2 and no coupling part c.
    const double q = r.emf_rms * std::cos(th), c = r.emf_rms * std::sin(th);
    file.record(s, static_cast<float>(d / r.ref_impedance), static_cast<float>(q / r.ref_impedance),
                static_cast<float>(c / r.ref_impedance));
    return true;
  };
  return run_steps(kSmRunSynchronous, "Drehung synchrone Reaktanzen:", kSynHeader, first, last, step);
}

int sm_menu_dreh_trans(int first, int last) {
  using namespace sm_slot_step_runs;  // NOLINT(google-build-using-namespace)
  SmDrive drive = sm_drive_all(model::kSmDriveCurrent);
  // Strands 1 to 7 keep their starting flux linkage; the rest stay current-driven.
  for (int s = 0; s < 7; ++s) drive[static_cast<std::size_t>(s)] = model::kSmDriveFlux;
  return run_steps(kSmRunTransient, "Drehung transient:", kTransHeader, first, last,
                   [&drive](int s, RunFile& file) { return held_step(s, drive, file); });
}

int sm_menu_dreh_sub(int first, int last) {
  using namespace sm_slot_step_runs;  // NOLINT(google-build-using-namespace)
  const model::SmModelCommon& r = sm();
  SmDrive drive = sm_drive_all(model::kSmDriveCurrent);
  for (int s = 0; s < 7; ++s) drive[static_cast<std::size_t>(s)] = model::kSmDriveFlux;
  // Strands 8 and 9 hold their flux only when SI_K and SI_D reach 0.1; below that they are
  // current-driven as in the transient run. Strand 10 is held in either case.
  drive[7] = r.SI_K < 0.1f ? model::kSmDriveCurrent : model::kSmDriveFlux;
  drive[8] = r.SI_D < 0.1f ? model::kSmDriveCurrent : model::kSmDriveFlux;
  drive[9] = model::kSmDriveFlux;
  return run_steps(kSmRunSubtransient, "Drehung subtransient:", kTransHeader, first, last,
                   [&drive](int s, RunFile& file) { return held_step(s, drive, file); });
}

}  // namespace quelm::calc
