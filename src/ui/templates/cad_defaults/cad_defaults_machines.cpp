// The blocks of the machine-simulation, design, edit, end-winding, loss and data-sheet macros.
// Their sets come mostly from the model: machine, magnet and loss data, the last calculation
// run and the coil sides of the windings.
#include <cmath>
#include <cstdint>
#include <string>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "calc/eval/coil_side_pair.h"
#include "model/db/model_scans.h"
#include "model/materials/loss_data.h"
#include "model/materials/magnet_defaults.h"
#include "model/materials/mc_key_curves.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "model/templates/template_state.h"
#include "model/templates/tpl_param_rec.h"
#include "model/windings/machine_data.h"
#include "model/windings/winding_tables.h"
#include "ui/templates/cad_defaults/cad_fetch_blocks.h"

namespace quelm::ui::cad_defaults {

namespace cad_defaults_machines {

// Supplies the starting values of the machine macros as a table of blocks, in which a macro name
// is joined to constants, to functions that read the model, or to both. Those functions write into
// the fetch call by position counted from 1, so a position number must match the macro's own order
// of values. Machine lengths mix units: the radii and the bar length are in metres and go through
// mm(), while the armature length is already in millimetres. Some functions also correct or update
// the shared model state, so a fetch can change what later fetches read.
MachineParam& machine() { return *state().base.machine; }
calc::MultiCtrl& multi() { return *state().calc.multi_ctrl; }
const CtrlWordBlock& words() { return control().ctrl_word_block; }

// The radius (m) of coil side i (from 1) of the coil-side table; 0 beyond the sides found.
float coil_side_radius(int i) {
  const model::CoilSideTab& cs = model::windings().coil_sides;
  // The check has to precede the cast: i = 0 would turn i - 1 into a huge unsigned index.
  if (i < 1 || i > cs.num_coil_sides) return 0.0f;
  const auto k = static_cast<std::size_t>(i - 1);
  return std::sqrt(cs.cs_x[k] * cs.cs_x[k] + cs.cs_y[k] * cs.cs_y[k]);
}

void com_motor_defaults(FetchCall& c) {
  MachineParam& m = machine();
  const model::MachineData& md = *state().model.machine_data;
  c.p(1) = 1.0f;
  c.p(2) = 1.0f;
  c.p(3) = state().base.motor_sim->first_word;
  c.p(4) = m.skew_angle;
  c.p(5) = real(m.nskew);
  c.p(6) = 0.2f;
  c.p(7) = mm(m.fc_radius);
  c.p(8) = m.arm_length;
  // The armature bars and field turns: the conductors of the armature and of the excitation
  // that the winding scan of the last calculation counted.
  c.p(9) = multi().num_windings > 0 ? real(md.arm_conductors) : 1.0f;
  c.p(10) = md.exc_conductors > 0 ? real(md.exc_conductors) : 0.0f;
  c.p(11) = real(m.num_pol_pair);
  c.p(12) = real(m.npols_gen);
  // The minimum of 2 is written to the machine itself, so a later fetch of another macro that
  // reads num_par_wdgs sees the raised value too.
  if (m.num_par_wdgs < 2.0f) m.num_par_wdgs = 2.0f;
  c.p(13) = m.num_par_wdgs;
  c.p(14) = 0.0f;
  c.p(15) = m.speed;
  for (int k = 16; k <= 19; ++k) c.p(k) = 0.0f;
}

// Replaces just the fourth of the eleven constants in kPmMotorSim, whose 0 there only holds the
// place.
void pm_motor_defaults(FetchCall& c) { c.p(4) = mm(machine().fc_radius); }

// Fills positions 9, 10, 12 and 13, which are 0 in kUniMotorSim; the other constants stay. The
// fallbacks of 2 go into the set alone and leave the machine as it is, unlike those in
// asyn_motor_defaults.
void uni_motor_defaults(FetchCall& c) {
  const MachineParam& m = machine();
  const int poles = model::windings().cmm.wdg_poles;
  c.p(9) = mm(m.fc_radius);
  c.p(10) = m.arm_length;
  c.p(12) = poles >= 2 ? real(poles) : 2.0f;
  c.p(13) = m.npols_gen >= 1 ? real(m.npols_gen) : 2.0f;
}

// The blocks that use this test have neither constants nor a derive function, so they have no
// default set of their own.
bool always_stored(const FetchCall&) { return true; }
bool first_value_zero(const FetchCall& c) { return c.value(1) == 0.0f; }

// Positions 9 and 11 are not written here and keep what the set already held.
void pm_syn_mot_model_set(FetchCall& c) {
  const MachineParam& m = machine();
  const model::MagnetDefaults& magnet = *state().model.magnet;
  c.p(1) = 0.0f;
  c.p(2) = state().calc.multi_wdg->amplitude[0];
  c.p(3) = multi().beta_angle;
  c.p(4) = m.skew_angle;
  c.p(5) = real(m.nskew);
  c.p(6) = words().real(kWordMagnTemp);
  c.p(7) = magnet.temcoefbr;
  c.p(8) = m.num_par_wdgs;
  c.p(10) = m.arm_length;
  c.p(12) = real(m.num_pol_pair);
  c.p(13) = real(m.npols_gen);
  c.p(14) = state().model.cu_loss->contemp[1];
  c.p(15) = 0.0f;
}

// Ignores its flag, so the key of the excitation winding replaces par(15) for stored and default
// sets alike.
void excitation_key(FetchCall& c, bool) { c.p(15) = real(multi().exc_wdg_key); }

// The induction motor from the model: voltage, frequency, lengths (the effective bar length
// kept within one to ten armature lengths), phases, poles and parallel windings.
void asyn_motor_defaults(FetchCall& c) {
  MachineParam& m = machine();
  c.p(1) = m.induction_value;
  c.p(2) = 0.0f;
  // field_freq is an angular frequency: about 314.16 rad/s gives 50 Hz.
  c.p(3) = control().field_freq / kTwoPi;
  // The armature length is kept in mm, the bar length in m.
  const float length = m.arm_length / 1000.0f;
  c.p(6) = m.arm_length;
  // With an armature of 100 mm the accepted range is 0.1 m to 1 m: a bar of 0.25 m gives 250,
  // while one of 0.05 m is reset to 0.1 m in the machine and gives 100.
  if (m.asyn_bar_length >= length && m.asyn_bar_length <= 10.0f * length) {
    c.p(7) = mm(m.asyn_bar_length);
  } else {
    m.asyn_bar_length = length;
    c.p(7) = m.arm_length;
  }
  c.p(8) = 3.0f;
  // Zero or negative counts are corrected in the machine as well as in the set, here to one pole
  // pair and below to two generated poles.
  if (m.num_pol_pair <= 0) m.num_pol_pair = 1;
  c.p(9) = real(m.num_pol_pair);
  if (m.npols_gen <= 0) m.npols_gen = 2;
  c.p(10) = real(m.npols_gen);
  // 1 parallel winding stays 1: the model file takes 0 as invalid.
  c.p(11) = m.num_par_wdgs;
  c.p(14) = 0.0f;
  c.p(15) = 0.0f;
  for (int k = 1; k <= 3; ++k) {
    c.g(k) = 0.0f;
    c.i(k) = 0;
  }
  c.set_title("Induction motor data: ");
}

// The end-winding reactance: stored, or the angular frequency times the inductance.
void asyn_motor_reactance(FetchCall& c, bool) {
  const float stored = c.value(5);
  // The inductance is worked out only when the stored value is exactly zero; a frequency of 314
  // and an inductance of 0.001 then give 0.314.
  c.p(5) = stored != 0.0f ? stored : control().field_freq * end_winding_inductance();
}

// The blocks that use this list two numbers in counts, so the third count is cleared here.
void third_count_zero(FetchCall& c) { c.i(3) = 0; }

void sample_rotor_defaults(FetchCall& c) {
  const model::TplParamRec& r = *state().model.tpl_params;
  c.p(1) = r.magn_rad;
  c.p(2) = r.yoke_rad;
  c.p(3) = r.magn_height;
  c.p(4) = r.magn_type;
  c.p(5) = 1.0f;
  c.p(6) = 1.0f;
  c.p(7) = 1.0f;
  // The record keeps its counts as reals; the cast drops any fraction, so 4.0 becomes 4.
  c.i(1) = static_cast<std::int32_t>(r.num_poles);
  c.i(2) = static_cast<std::int32_t>(r.npols_gen);
}

void rotate_defaults(FetchCall& c) { c.p(4) = mm(machine().fc_radius); }

void displacement_radius(FetchCall& c) {
  c.p(1) = mm(state().model.templates->deform_range_radius);
}

void leak_dist_defaults(FetchCall& c) {
  const MachineParam& m = machine();
  // This call must come before the radii are read, because it rebuilds the coil-side table that
  // coil_side_radius uses.
  leakage_segments(c);
  c.p(3) = mm(m.fc_radius);
  // The mean radius of the first two coil sides plus 20 mm: 0.050 m and 0.060 m give 75. A missing
  // side counts as radius 0, so a single side at 0.050 m gives 45.
  c.p(4) = mm(0.5f * (coil_side_radius(1) + coil_side_radius(2))) + 20.0f;
  c.p(5) = 5.0f;
  c.p(6) = 20.0f;
  c.p(7) = 1.0f;
  c.p(8) = m.arm_length;
  for (int k = 9; k <= 18; ++k) c.p(k) = 0.0f;
}

// The top radii of the two involutes from the reference radius R and the coil radius C.
void leak_evol_defaults(FetchCall& c) {
  const MachineParam& m = machine();
  // The value par(3) holds on entry stays the reference unless a coil-side pair is found below.
  float reference = c.p(3);
  const bool with_radius = leakage_segments(c);
  // The second coil side of the table as the count above has just rebuilt it, not of an
  // earlier model or radius.
  float coil = mm(coil_side_radius(2));
  if (with_radius) {
    int first = 0, last = 0, status = 0;
    calc::find_coil_side_pair(first, last, status);
    // Only a found pair moves the reference to the machine's radius and takes the coil radius from
    // the pair's first side; otherwise par(3) is left alone and the second side of the table
    // serves.
    if (status == 0) {
      c.p(3) = mm(m.fc_radius);
      reference = c.p(3);
      coil = mm(coil_side_radius(first));
    }
  }
  // Radii within 0.1 percent of the coil radius count as equal. With both at 50 mm the tops are 70
  // and 80; with a reference of 60 and a coil radius of 50 they are 72 and 86.4, each step a
  // factor of 1.2.
  if (std::fabs(reference - coil) <= 0.001f * coil) {
    c.p(4) = reference + 20.0f;
    c.p(5) = 10.0f + (reference + 20.0f);
  } else {
    c.p(4) = 1.2f * reference;
    c.p(5) = 1.2f * (1.2f * reference);
  }
  c.p(6) = 20.0f;
  c.p(7) = 60.0f;
  c.p(8) = 80.0f;
  c.p(9) = 0.0f;
  c.p(10) = 1.0f;
  c.p(11) = m.arm_length;
  for (int k = 12; k <= 16; ++k) c.p(k) = 0.0f;
}

// Overwrites positions 4 to 8; the first three and the last three keep the values of kCalcLosses,
// among them the 1 at position 10.
void loss_point_defaults(FetchCall& c) {
  const MachineParam& m = machine();
  c.p(4) = state().model.fe_loss->loss_frequency;
  c.p(5) = m.arm_length;
  c.p(6) = real(m.num_pol_pair);
  c.p(7) = real(m.npols_gen);
  c.p(8) = state().model.mc_key_curves->mck_fillf[1];
}

void magnet_data_values(FetchCall& c) {
  const model::MagnetDefaults& magnet = *state().model.magnet;
  // The remanence keeps its sign here, whereas rzv_defaults takes its magnitude.
  c.p(1) = magnet.remanence;
  c.p(2) = words().real(model::kWordMagnetPerm);
  c.p(3) = words().real(kWordMagnWeight);
  c.p(4) = magnet.temcoefbr;
  c.p(5) = magnet.temcoefhc;
  c.p(6) = words().real(kWordMagnTemp);
  c.p(7) = std::fabs(words().real(kWordMagnCond));  // the word keeps it negated
  c.p(8) = mm(magnet.seg_width);
  c.p(9) = mm(words().real(kWordMagnLength));
}

void rzv_defaults(FetchCall& c) {
  ProgramState& s = state();
  const auto& rzv = s.model.templates->rzv_data;
  // The array counts from 0, so par(1..10) come from elements 0 to 9. Elements 10 to 17 are not
  // read: par(11..17) take the current loss and magnet data instead.
  for (int k = 1; k <= 10; ++k) c.p(k) = rzv[static_cast<std::size_t>(k - 1)];
  model::CuLossParams& cu = *s.model.cu_loss;
  const model::FeLossCoeffs& fe = *s.model.fe_loss;
  c.p(11) = cu.contemp[1];
  c.p(12) = cu.cufilfact[1];
  c.p(13) = cu.culength[1];
  c.p(14) = fe.ch[1];
  c.p(15) = fe.cw[1];
  c.p(16) = std::fabs(s.model.magnet->remanence);
  c.p(17) = words().real(model::kWordMagnetPerm);
  // The counts come from elements 18, 19 and 20, so the array must hold at least 21 values;
  // fractions are dropped.
  for (int k = 1; k <= 3; ++k) c.i(k) = static_cast<std::int32_t>(rzv[static_cast<std::size_t>(17 + k)]);
  // A side effect on the model: the fetch copies the machine's conductivity into the copper-loss
  // data, though the set itself does not show it.
  cu.cuconduct[1] = machine().conductivity;
}

// The constants stand in order from par(1). A zero may only hold the place of a value that the
// block's derive function fills in, so inserting or removing an entry shifts every later position.
constexpr float kPmMotorSim[] = {12, 1, 0.05f, 0, 1, 0, 1, 0, 2, 2, 0.1f};
constexpr float kUniMotorSim[] = {230, 50, 1, 2, 2, 0, 0, 3, 0, 0, 2, 0, 0, 0, 0};
constexpr float kLdLqIdeAlt[] = {10, 5, -50, 50, 5, 5, 34.22f, 2, 1, 12, 0, 0, 4, 0};
constexpr float kPmMotorD[] = {50, 400, 300, 4, 3,  12, 12,   0.9f, 0.77f, 1.6f, 1.5f, 1,     1,
                               1.5f, 80, 0.7f, 0.35f, 1, 1, 1.1f, 700, 80, 0.62f, 5, 1, 1};
constexpr float kMakroAuto[] = {0};
// Each pair is a position and its value, here zero for gpar(1..3).
constexpr IndexValue kMakroAutoGeneral[] = {{1, 0}, {2, 0}, {3, 0}};
constexpr float kRotateAngle[] = {1, 1, 0};
constexpr float kMakeEllipse[] = {0, 1, 0, 0};
constexpr float kDisplacement[] = {0, 0, 0, 0};
constexpr float kCalcLosses[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0};

// The constants of a row are the base, its derive function overwrites single positions with model
// values, and its then function adjusts the result. The last row serves four names at once and
// therefore gives no fixed title, leaving that to own_name_title.
constexpr FetchBlock kBlocks[] = {
    {.names = {"com-motor_sim"}, .title = "COM_MOT_SIM", .test = 1, .kind = SetKind::Partial,
     .derive = com_motor_defaults},
    {.names = {"pm-motor_sim"}, .title = "PM-MOT-SIM", .test = 1, .kind = SetKind::Partial,
     .par = kPmMotorSim, .derive = pm_motor_defaults},
    {.names = {"uni-motor_sim"}, .title = "UNI-MOT-SIM", .test = 1, .kind = SetKind::Partial,
     .par = kUniMotorSim, .derive = uni_motor_defaults},
    {.names = {"pm_syn_linmot"}, .title = "PM_LIN_Motor", .decide = always_stored},
    {.names = {"pm_syn_mot"}, .title = "PM/REl_Motor", .decide = first_value_zero,
     .kind = SetKind::Partial, .derive = pm_syn_mot_model_set},
    {.names = {"syn_motor"}, .title = "syn_motor", .decide = always_stored, .then = excitation_key},
    {.names = {"asyn_motor"}, .title = "asyn_motor", .test = 1, .kind = SetKind::Partial,
     .derive = asyn_motor_defaults, .then = asyn_motor_reactance},
    {.names = {"ld_lq_ide_alt"}, .title = "ld_lq_ide_alt", .kind = SetKind::Partial,
     .par = kLdLqIdeAlt, .counts = {1500, 1}, .derive = third_count_zero},
    {.names = {"pm_motor_d"}, .title = "pm_motor_d", .test = 3, .kind = SetKind::Partial,
     .par = kPmMotorD},
    {.names = {"MAKRO_AUTO"}, .title = "MAKRO_AUTO", .kind = SetKind::Partial, .par = kMakroAuto,
     .counts = {4, 1}, .gpar_at = kMakroAutoGeneral, .derive = third_count_zero},
    {.names = {"cad_muster1"}, .title = "cad_muster1", .test = 1, .derive = sample_rotor_defaults},
    {.names = {"rotate_angle"}, .title = "rotate_angle", .test = 1, .par = kRotateAngle,
     .derive = rotate_defaults},
    {.names = {"Make_Ellipse"}, .title = "Make_Ellipse", .test = 1, .copy = Copy::Par,
     .kind = SetKind::Partial, .par = kMakeEllipse, .derive = displacement_radius},
    {.names = {"Displ_Stat/Rot"}, .title = "Displ_Stat/Rot", .test = 1, .copy = Copy::Par,
     .kind = SetKind::Partial, .par = kDisplacement, .derive = displacement_radius},
    {.names = {"leak_dist_wind"}, .title = "leak_dist_wind", .test = 1, .kind = SetKind::Partial,
     .derive = leak_dist_defaults},
    {.names = {"leak_evol_wind"}, .title = "leak_evol_wind", .test = 1, .kind = SetKind::Partial,
     .derive = leak_evol_defaults},
    {.names = {"calc_losses"}, .title = "calc_losses", .kind = SetKind::Partial, .par = kCalcLosses,
     .derive = loss_point_defaults},
    {.names = {"Magnet-data"}, .title = "Magnet-data", .derive = magnet_data_values},
    {.names = {"RZV-Daten"}, .title = "RZV-Daten", .test = 1, .kind = SetKind::Partial,
     .derive = rzv_defaults},
    {.names = {"PM-Syn1S", "PM-Syn2S", "PM-Syn3S", "cal_i_beta"}, .kind = SetKind::None,
     .then = own_name_title},
};

}  // namespace cad_defaults_machines

// The span only views the table, which has static storage, so it stays valid for the whole run.
std::span<const FetchBlock> machine_blocks() { return cad_defaults_machines::kBlocks; }

}  // namespace quelm::ui::cad_defaults
