#include "model/templates/sp_rotor_main.h"

#include <string>
#include <cmath>
#include <vector>

#include "base/control_state.h"
#include "base/dialogs.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "grf/view_state.h"
#include "io/files/dir_file_names.h"
#include "model/chains/ndchn_delete.h"
#include "model/db/db_node_chains.h"
#include "model/draw/coord_axes.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/geometry/coord_helpers.h"
#include "model/materials/material_assignment.h"
#include "model/materials/mc_attach.h"
#include "model/templates/sp_rotor_chains.h"
#include "model/templates/sp_rotor_common.h"
#include "model/templates/sp_rotor_model.h"
#include "model/templates/sp_rotor_points.h"
#include "model/templates/template_window.h"

namespace quelm::model {

namespace sp_main {

inline constexpr std::string_view kE40 =
    "E40: You change some .*ein values. => no adaption. Continue?";
inline constexpr std::string_view kE41 = "E41: You don't take the same *.SYN file. Continue?";
inline constexpr std::string_view kE42 =
    "E42: You change some QUELM values (*.ein). => no adaption. Continue?";
inline constexpr std::array<std::string_view, 6> kCurveMessages = {
    "E34: You took a not existing magnetic curve for MAG_SZMAG!",
    "E35: You took a not existing magnetic curve for MAG_SJMAG!",
    "E36: You took a not existing magnetic curve for MAG_LZMAG!",
    "E37: You took a not existing magnetic curve for MAG_LPKMAG!",
    "E38: You took a not existing magnetic curve for MAG_LJMAG!",
    "E39: You took a not existing magnetic curve for MAG_WELLE!",
};

// Single-precision thresholds widened to 64 bits.
constexpr double kS02 = static_cast<double>(0.2f);
constexpr double kS095 = static_cast<double>(0.95f);
constexpr double kS13 = static_cast<double>(1.3f);
constexpr double kS07 = static_cast<double>(0.7f);
constexpr double kS0001 = static_cast<double>(0.001f);

// The pick distance is tight while the run lays chains and restored on every way out.
class PickDistanceGuard {
 public:
  PickDistanceGuard() : saved_(grf::view().max_dist) {
    grf::view().max_dist = saved_ * 1e-6f;
  }
  ~PickDistanceGuard() { grf::view().max_dist = saved_; }
  PickDistanceGuard(const PickDistanceGuard&) = delete;
  PickDistanceGuard& operator=(const PickDistanceGuard&) = delete;

 private:
  float saved_;
};

constexpr int kSpPhases = 3;  // the phases of the stator winding

int end_with(std::string_view text, std::string& message) {
  write_mess(text);
  message = text;
  return 1;
}

// The question with No (1, proposed) and Yes (2); true when the answer ends the run, with the
// question as the run's message.
bool asks_no(std::string_view question, std::string& message) {
  int answer = 1;
  choice_dialog(question, kChoiceNoYes, answer);
  if (answer == 2) return false;
  message = question;
  return true;
}

// Phase 2: whether the stored model may be adapted to the re-read values; false when the
// user says no.
bool adaptation_questions(SpRotorCommon& sp, std::string& message) {
  const bool azweig_defaulted = sp.sp_ein_values[7] == 1.0 && sp.sp_new_ein_values[7] == 0.0;
  if (!azweig_defaulted && sp.sp_ein_values != sp.sp_new_ein_values && asks_no(kE40, message))
    return false;
  for (std::size_t i = 0; i < 4; ++i)
    if (sp.sp_fem_values[i] != sp.sp_new_fem_values[i] && asks_no(kE41, message)) return false;
  for (std::size_t i = 5; i < 16; ++i)
    if (sp.sp_extra_values[i] != sp.sp_new_extra_values[i] && asks_no(kE42, message))
      return false;
  for (std::size_t i = 0; i < 5; ++i) sp.sp_extra_values[i] = sp.sp_new_extra_values[i];
  for (std::size_t i = 17; i < 39; ++i) sp.sp_extra_values[i] = sp.sp_new_extra_values[i];
  return true;
}

// Phase 3: absolute values in the model set, then the working values.
void fill_working_values(SpRotorCommon& sp) {
  for (std::size_t i = 0; i < 49; ++i) sp.sp_ein_values[i] = std::fabs(sp.sp_ein_values[i]);
  for (double& f : sp.sp_fem_values) f = std::fabs(f);
  for (double& e : sp.sp_extra_values) e = std::fabs(e);
  const auto& a = sp.sp_ein_values;
  const auto& f = sp.sp_fem_values;
  const auto& e = sp.sp_extra_values;
  auto i32 = [](double d) { return static_cast<std::int32_t>(std::trunc(d)); };
  SpWorkValues& v = sp.v;
  v = SpWorkValues{};
  v.UN = a[0]; v.IDRE = i32(a[1]); v.F1 = a[2]; v.P = i32(a[3]); v.N1 = i32(a[4]);
  v.ZN1R = i32(a[5]); v.WEITE1 = i32(a[6]); v.AZWEIG = i32(a[7]);
  v.DA1 = a[8]; v.DI1 = a[9]; v.LA1 = a[10]; v.DELTAG = a[11]; v.bs1 = a[12]; v.BN1 = a[13];
  v.BN1S = a[14]; v.HS1 = a[15]; v.HK1 = a[16]; v.HO1 = a[17]; v.HCUO1 = a[18]; v.HZW1 = a[19];
  v.HCUU1 = a[20]; v.HKR1 = a[21]; v.WE2P = i32(a[22]); v.HW2 = a[23]; v.HJ2 = a[24];
  v.LJL = a[25]; v.BDELTA = a[26]; v.DELTA = a[27]; v.BPKO = a[28]; v.BPKU = a[29];
  v.HPK = a[30]; v.LPK = a[31]; v.HSCH = a[32]; v.LSCH = a[33]; v.SINUS = i32(a[34]);
  v.ALPHA = a[35]; v.BS3 = a[36]; v.BN3 = a[37]; v.BN3S = a[38]; v.HS3 = a[39]; v.H13 = a[40];
  v.H23 = a[41]; v.H33 = a[42]; v.N3 = i32(a[43]); v.SZMAG = i32(a[44]); v.SJMAG = i32(a[45]);
  v.LZMAG = i32(a[46]); v.LPKMAG = i32(a[47]); v.LJMAG = i32(a[48]);
  v.ALPHAX = a[49] * kDegToRad;
  v.IE0 = f[0]; v.XN = f[1]; v.LI = f[2]; v.IE_KS = f[3];
  v.XDS_g = i32(e[0]); v.XQSS_g = i32(e[1]); v.XDS_ug = i32(e[2]); v.XQSS_ug = i32(e[3]);
  v.LIN_MODE = i32(e[4]); v.BW2 = e[5]; v.HSCHW = e[6]; v.COEFF_S = e[8]; v.COEFF_R = e[9];
  v.COEFF_D = e[10]; v.R_RDG = e[11]; v.H_SCHR = e[12]; v.AL_SCHR = e[13]; v.AL_D = e[14];
  v.DELTA_R = e[15]; v.R_AUS = e[16]; v.LEER_Anz = i32(e[17]); v.KS_Anz = i32(e[18]);
  v.FIELD_L = i32(e[19]);
  for (std::size_t i = 0; i < 12; ++i) v.COL_GRAD[i] = i32(e[20 + i]);
  v.BHNG = e[32]; v.AUFH = e[33]; v.ANZ_HAM = e[34]; v.BHAM = e[35]; v.BDELTA_HAM = e[36];
  v.HHAMO = e[37]; v.HHAMU = e[38];
}

// Phase 4: the checks in their order; 1 with the message of the first that ends the run.
int run_checks(SpRotorCommon& sp, std::string& message) {
  SpWorkValues& v = sp.v;
  auto note = [](std::string_view text) { write_mess(text); };
  if (v.UN == 0.0) return end_with("E1: The related voltage is zero!", message);
  if (v.WE2P == 0) return end_with("E2: The number of windings (Rotor) is zero!", message);
  if (v.N1 == 0) return end_with("E3: The number of stator slots is zero!", message);
  if (v.ALPHA == 0.0) return end_with("E4: The relative magnet width is zero!", message);
  if (v.ALPHA > 1.0) {
    note("E5: ALPHA .GT. 1!  ALPHA=1.");
    v.ALPHA = 1.0;
  }
  if (v.AL_SCHR > v.ALPHA) {
    note("E6: AL_SCHR .GT. ALPHA!  AL_SCHR = 0.25*ALPHA");
    v.AL_SCHR = 0.25 * v.ALPHA;
  }
  if (v.N3 != 0 && v.AL_D == 0.0)
    return end_with("E7: The relative damper slot width is zero!", message);
  if (v.N3 != 0 && v.AL_D > kS095 * v.ALPHA) {
    note("E8: AL_D .GT. 0.95*ALPHA!  AL_D = 0.95*ALPHA");
    v.AL_D = kS095 * v.ALPHA;
  }
  if ((v.XDS_ug == 1 || v.XQSS_ug == 1) && v.LIN_MODE != 0 && v.LIN_MODE != 1)
    return end_with("E9: You did not choose a calculation mode!", message);
  if (v.IE0 == 0.0) return end_with("E10: IE0 is zero!", message);
  if (v.XN == 0.0) return end_with("E11: XN is zero!", message);
  if (v.HW2 > v.HPK) {
    note("E12: HW2 too high!  HW2 = HPK");
    v.HW2 = v.HPK;
  }
  if (v.P == 0) return end_with("E13: The number of poles is zero!", message);
  sp.sp_no_damper = 0;
  const float q = static_cast<float>(sp.sp_ein_values[43]) /
                  (2.0f * static_cast<float>(sp.sp_ein_values[3]));
  if (v.DA1 <= kS0001) return end_with("E14: The outer diameter too small!", message);
  if (v.DI1 <= kS0001) return end_with("E15: The inner diameter too small!", message);
  if (v.DI1 >= v.DA1) return end_with("E16: The inner diameter .GE. the outer diameter!", message);
  if (v.H_SCHR >= v.HSCH) return end_with("E17: H_SCHR .GE. HSCH => wrong!", message);
  if (v.N3 > 0 && v.N3 < 2 * v.P) {
    note("E18: Maybe N3 too small! out damping slots.");
    sp.sp_no_damper = 1;
  }
  if (v.N3 > 0 && q != std::trunc(q)) {
    note("E19: Maybe N3 is wrong! out damping slots.");
    sp.sp_no_damper = 1;
  }
  if (v.SINUS > 1) return end_with("E20: You did not choose a pole type!", message);
  if (v.R_RDG != 0.0 && v.AL_SCHR != 0.0)
    return end_with("E21: R_RDG and AL_SCHR .NE. 0 at the same time! => wrong!", message);
  if (v.COEFF_S < kS02) {
    note("E22: COEFF_S too small!  COEFF_S = 0.2");
    v.COEFF_S = kS02;
  }
  if (v.COEFF_R < 0.5) {
    note("E23: COEFF_R too small!  COEFF_R = 0.5");
    v.COEFF_R = 0.5;
  }
  if (v.COEFF_S > 3.0) {
    note("E24: COEFF_S too high!  COEFF_S = 3");
    v.COEFF_S = 3.0;
  }
  if (v.COEFF_R > 2.5) {
    note("E25: COEFF_R too high!  COEFF_R = 2.5");
    v.COEFF_R = 2.5;
  }
  if (v.COEFF_D > kS13) {
    note("E26: COEFF_D too high!  COEFF_D = 1.3");
    v.COEFF_D = kS13;
  } else if (v.COEFF_D < kS07) {
    note("E27: COEFF_D too small!  COEFF_D = 0.7");
    v.COEFF_D = kS07;
  }
  if (v.LEER_Anz > 40) {
    note("E28: LEER_Anz is .GT. 40!  LEER_Anz = 40");
    v.LEER_Anz = 40;
  }
  if (v.KS_Anz > 20) {
    note("E29: KS_Anz is .GT. 20!  KS_Anz = 20");
    v.KS_Anz = 20;
  }
  for (std::int32_t* flag : {&v.XDS_g, &v.XQSS_g, &v.XDS_ug, &v.XQSS_ug, &v.LIN_MODE, &v.FIELD_L})
    if (*flag > 1) *flag = 1;
  for (std::int32_t& flag : v.COL_GRAD)
    if (flag > 1) flag = 1;
  if (v.AUFH == 1.0 && v.ANZ_HAM == 0.0) v.AUFH = 2.0;
  if (v.ANZ_HAM > 5.0) {
    note("E48: Number of T-Head ANZ_HAM too High! corrected Data");
    v.ANZ_HAM = 5.0;
  } else if (v.BDELTA_HAM == 0.0 && v.ANZ_HAM == 1.0) {
    note("E49: BDELTA_HAM too small!  corrected Data!");
  }
  // The stator winding is three-phase: its slots share out among the phases.
  if (v.N1 % kSpPhases != 0) {
    return end_with("N1 = " + std::to_string(v.N1) +
                        " stator slots make no three-phase winding (not a multiple of 3)",
                    message);
  }
  return 0;
}

// The text after the last separator of a curve name is "0": no shaft curve.
bool shaft_wanted(std::string_view name) {
  const std::size_t sep = name.find_last_of("\\/");
  const std::string_view tail = sep == std::string_view::npos ? name : name.substr(sep + 1);
  return tail != "0";
}

std::string_view up_to_blank(std::string_view s) { return s.substr(0, s.find(' ')); }

// Attaches one curve; its key and linear permeability go into the record. The status of the
// attachment (0 attached).
// The message of curve k that could not be attached, with the file the input names for it.
std::string curve_message(std::size_t k, std::string_view name) {
  const std::string_view file = trimmed(name);
  if (file.empty()) return std::string(kCurveMessages[k]);
  return std::string(kCurveMessages[k]) + " (" + std::string(file) + ")";
}

int attach_curve(SpRotorCommon& sp, std::size_t k, const std::string& name) {
  if (name.empty()) return kAttachNotFound;
  int key = 0, status = 0;
  float mu = 0.0f, remanence = 0.0f;
  attach_mc_name(key, std::string_view(name).substr(0, 30), name, "", kExpectSoftIron, mu,
                 remanence, status);
  if (status == 0) {
    sp.sp_curve_keys[k] = key;
    sp.sp_curve_mu[k] = mu;
  }
  return status;
}

void record_name_lengths(SpRotorCommon& sp) {
  for (std::size_t k = 0; k < 6; ++k)
    sp.sp_curve_name_len[k] = static_cast<std::int32_t>(up_to_blank(sp.sp_curve_names[k]).size()) + 1;
}

// A seed of pole 1 as the model holds it: turned by ALPHAX.
SpPoint turned_seed(const SpRotorCommon& sp, const SpPoint& p) {
  SpPoint q = p;
  q.phi = p.phi + static_cast<float>(sp.v.ALPHAX);
  pol_to_cart(q.r, q.phi, q.x, q.y);
  return q;
}

double length_fraction(const SpWorkValues& v, double part) {
  if (v.LA1 == 0.0) return 1.0;
  return (part == 0.0 ? v.LA1 : part) / v.LA1;
}

// The machine words the built model's winding gave it. A script command between two runs may
// have put back other values (`run_models` restores its basic model parameters), and the axes
// of the windings, by which the reactance runs turn the rotor, are taken with the pole pairs.
void model_machine_words(const SpRotorCommon& sp) {
  MachineParam& machine = *state().base.machine;
  machine.num_pol_pair = sp.v.P;
  machine.tot_num_slot = sp.v.N1;
}

// Phase 6 of an adaptation: the changed curves to the regions built with them.
int adapt_model(SpRotorCommon& sp, std::string& message) {
  std::array<bool, 6> changed{};
  std::array<int, 6> errors{};
  bool shaft = true;
  for (std::size_t k = 0; k < 6; ++k) {
    const std::string_view fresh = up_to_blank(sp.sp_new_curve_names[k]);
    const std::string_view stored = std::string_view(sp.sp_curve_names[k])
        .substr(0, static_cast<std::size_t>(std::max(0, sp.sp_curve_name_len[k] - 1)));
    if (fresh == stored) continue;
    changed[k] = true;
    if (k == 5) {
      shaft = shaft_wanted(sp.sp_new_curve_names[k]);
      if (!shaft) continue;
    }
    errors[k] = attach_curve(sp, k, sp.sp_new_curve_names[k]);
  }
  for (std::size_t k = 0; k < 6; ++k)
    if (changed[k] && errors[k] != 0) return end_with(curve_message(k, sp.sp_new_curve_names[k]), message);
  model_machine_words(sp);
  const SpWorkValues& v = sp.v;
  const double angle = v.ALPHAX - sp.TAUP / 2.0 + 2.0 * kPiDouble / v.N1;
  auto mat_at_polar = [&](double r, int colour, std::size_t k) {
    float x = 0.0f, y = 0.0f;
    pol_to_cart(static_cast<float>(r), static_cast<float>(angle), x, y);
    def_mat_fm_full(x, y, colour, sp.sp_curve_keys[k], sp.sp_curve_mu[k]);
  };
  auto mat_at_seed = [&](const SpPoint& seed, int colour, std::size_t k, double fraction) {
    const SpPoint p = turned_seed(sp, seed);
    lua_def_mat_fm(p.x, p.y, colour, sp.sp_curve_keys[k], sp.sp_curve_mu[k],
                   static_cast<float>(fraction));
  };
  if (changed[0]) mat_at_polar(sp.RSI + 0.5 * v.HCUU1, 4, 0);
  if (changed[1]) mat_at_polar(0.99999988 * sp.RSA, 5, 1);
  if (changed[2]) mat_at_seed(sp.sp_region_seeds[1], 6, 2, length_fraction(v, v.LSCH));
  if (changed[3]) mat_at_seed(sp.sp_region_seeds[2], 8, 3, length_fraction(v, v.LPK));
  if (changed[4]) mat_at_seed(sp.sp_region_seeds[4], 9, 4, length_fraction(v, v.LJL));
  if (changed[5] && shaft)
    for (const SpPoint& s : sp.sp_inner_seeds) mat_at_seed(s, 10, 5, length_fraction(v, v.LJL));
  redraw_pictures();
  draw_model();
  // The outer ring to the re-read radius, on the pole pitch of the stored design (the key
  // points again from the model set; the pole count stays the one the model was built with).
  if (std::fabs(sp.sp_new_extra_values[16]) != std::fabs(sp.v.R_AUS)) {
    const int poles = sp.sp_poles_modelled;
    const float poles_real = sp.sp_poles_modelled_real;
    SpPitchPoints g;
    const int pitch = sp_pitch_points(sp, g, message);
    sp.sp_poles_modelled = poles;
    sp.sp_poles_modelled_real = poles_real;
    if (pitch != 0) {
      const std::string text = message;
      return end_with(text, message);
    }
    sp_rebuild_outer_ring(sp, g, shaft_wanted(sp.sp_curve_names[5]), sp.sp_new_extra_values[16]);
  }
  sp.sp_extra_values[16] = std::fabs(sp.sp_new_extra_values[16]);
  sp.v.R_AUS = sp.sp_extra_values[16];
  sp.sp_curve_names = sp.sp_new_curve_names;
  record_name_lengths(sp);
  return 0;
}

// Phase 6 of a new model: curves, key points, chains and seeds.
int build_model(SpRotorCommon& sp, std::string& message, SpPitchPoints& g, bool& shaft_out) {
  SpWorkValues& v = sp.v;
  if (v.F1 == 0.0) v.F1 = 50.0;
  if (v.AZWEIG == 0) {
    v.AZWEIG = 1;
    sp.sp_ein_values[7] = 1.0;
  }
  sp.RSA = static_cast<float>(v.DA1 * 0.5);
  sp.RSI = static_cast<float>(v.DI1 * 0.5);
  sp.TAUP = 3.1415927f / static_cast<float>(v.P);
  record_name_lengths(sp);
  const bool shaft = shaft_wanted(sp.sp_curve_names[5]);
  shaft_out = shaft;
  std::array<int, 6> errors{};
  for (std::size_t k = 0; k < 6; ++k)
    if (k < 5 || shaft) errors[k] = attach_curve(sp, k, sp.sp_curve_names[k]);
  for (std::size_t k = 0; k < 6; ++k)
    if (errors[k] != 0) return end_with(curve_message(k, sp.sp_curve_names[k]), message);
  const std::string model_name = io::output_stem();
  sp.sp_model_name = std::string(up_to_blank(model_name));
  sp.sp_model_name_len = static_cast<std::int32_t>(sp.sp_model_name.size());
  sp.sp_progress_file = ".\\" + sp.sp_model_name + "_Prog_01.txt";

  if (sp_pitch_points(sp, g, message) != 0) {
    if (!message.empty()) write_mess(message);
    return 1;
  }
  // A new build starts from an empty model. Emptying a model that holds a mesh (one loaded
  // or built before) takes its curve records along, those just attached among them: they are
  // attached again, or every solution of the new model would run without its curves.
  const bool had_mesh = get_numnc() > 0;
  del_all_ndchns();
  del_all_geom_lines();
  if (had_mesh)
    for (std::size_t k = 0; k < 6; ++k)
      if ((k < 5 || shaft) && attach_curve(sp, k, sp.sp_curve_names[k]) != 0)
        return end_with(kCurveMessages[k], message);
  // Polar input, and the window of the modelled poles: the store's merge distances follow it.
  switch_coord_system(kCoordPolar);
  set_window_sector(2 * v.P, sp.sp_poles_modelled, static_cast<float>(v.ALPHAX), 0.0f, sp.RSA);
  const SpNodeCounts counts = sp_node_counts(sp, g);
  sp_region_seeds(sp, g);
  const SpDamperCage cage = sp_damper_cage(sp, g);
  sp_lay_chains(sp, g, counts, cage, shaft);
  return 0;
}

void rotor_main(int& status, std::string& message, SpBuildResult* out) {
  status = 0;
  message.clear();
  SpRotorCommon& sp = *state().model.sp_rotor;
  write_mess_at(24, 75, 4, "[  0%]");
  // An end before the model is built leaves the model set as it was.
  const std::array<double, 50> ein = sp.sp_ein_values;
  const std::array<double, 4> fem = sp.sp_fem_values;
  const std::array<double, 39> extra = sp.sp_extra_values;
  if (sp.sp_model_built == 1 && !adaptation_questions(sp, message)) {
    sp.sp_extra_values = extra;
    status = 1;
    return;
  }
  fill_working_values(sp);
  if (run_checks(sp, message) != 0) {
    sp.sp_ein_values = ein;
    sp.sp_fem_values = fem;
    sp.sp_extra_values = extra;
    status = 1;
    return;
  }
  const PickDistanceGuard pick;
  SpBuildResult local;
  SpBuildResult& r = out != nullptr ? *out : local;
  r.new_model = sp.sp_model_built == 0;
  r.shaft = shaft_wanted(sp.sp_curve_names[5]);
  const int built = r.new_model ? build_model(sp, message, r.points, r.shaft)
                                : adapt_model(sp, message);
  if (built != 0) {
    sp.sp_ein_values = ein;
    sp.sp_fem_values = fem;
    sp.sp_extra_values = extra;
    status = 1;
    return;
  }
}

}  // namespace sp_main

void sp_rotor_main(int& status, std::string& message, SpBuildResult* out) {
  sp_main::rotor_main(status, message, out);
}

}  // namespace quelm::model
