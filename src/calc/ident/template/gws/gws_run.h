// The state of one run of the fundamental-wave stator substitution, shared by its two halves:
// what the dialogue gave, the radii, the axes of the real machine, the air-gap harmonics the
// real stator produced per current step, and the protocol unit. Lengths in metres, angles in
// radians (electrical where said).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "calc/ident/template/ident_model_setup.h"
#include "calc/ident/template/ident_rotor_turn.h"
#include "io/units/fortran_io.h"
#include "model/templates/template_args.h"

namespace quelm::calc {

// Most current steps and harmonics of the tables.
inline constexpr int kGwsMaxCurrents = 100;
inline constexpr int kGwsMaxHarmonics = 100;

inline constexpr std::string_view kGwsLogName = "GWSTAT.LOG";
inline constexpr std::string_view kGwsRadiiText = " Impossible relation between radii";
inline constexpr std::string_view kGwsBetweenText =
    "Bei rho=0: D-Achse zwischen Stndernut und Zahn";
inline constexpr std::string_view kGwsOnToothText = "Bei rho=0: D-Achse auf Stnderzahn";
inline constexpr std::string_view kGwsOnSlotText = "Bei rho=0: D-Achse auf Stndernut";
inline constexpr std::string_view kGwsNoRotorFluxText = " No rotor-caused flux...";
inline constexpr std::string_view kGwsNotSelectedText = " Node has been NOT SELECTED! Try again:";

// The parameters of the dialogue (par 1..10) converted.
struct GwsInput {
  float ra_rot = 0.0f, ri_rot = 0.0f, ra_stat = 0.0f, h = 0.0f;  // 0: to be picked
  float mesh_gap = 0.0f, mesh_rest = 0.0f;
  float imax = 0.0f;  // peak
  int n_i = 0, n_rho = 0;
  float beta = 0.0f;  // [0, 2 pi)
  float ref_deg = 0.0f;
  int n_c = 0, n_m = 0;  // pitches on the circle, pitches in the model
};

// par (mm, A rms, degrees) to the run's units; gpar(3) the reference angle, ipar(1..2) the
// pitch counts.
GwsInput gws_input(const model::TplPar& par, const model::TplGpar& gpar,
                   const model::TplIpar& ipar);

// Whether the pole pitches in the model given (ipar(2)) are those of the model (the pitches
// its air-gap ring spans, `airgap_ring_pitches`; below 1 they are not known and any count is
// taken). Otherwise the message " GWStator_auto: 1 pole pitches in the model given, the model
// has 4" and false.
bool gws_pitches_of_model(int given, int model_poles);

// Whether the radii can belong to one machine: RI_ROT <= RA_ROT <= RA_ROT + 1.5 H <= RA_STAT.
bool gws_radii_consistent(float ri_rot, float ra_rot, float h, float ra_stat);

// The electrical angle at which the d axis stands for the rotor position 0, from the axis of
// the first stator winding and the slot centre: a whole number N of half slot pitches from the
// slot centre (a slot centre for even N, a tooth for odd N); with one rotor position half a
// half pitch further towards the winding axis. `line` receives the protocol text.
struct GwsRho0 {
  float rho0 = 0.0f;  // [0, 2 pi)
  int n = 0;
  std::string_view line;
};
GwsRho0 gws_rho0(float phi_wb, float c_slot, int slots, int pole_pairs, int n_rho);

// The progress of the run: "[", the per cent of the completed steps in I3, "%]".
struct GwsProgress {
  int total = 1;
  int done = 1;
  void show() const;
  void step() {
    ++done;
    show();
  }
};

struct GwsRun {
  GwsInput in;
  float ra_rot = 0.0f, ri_rot = 0.0f, ra_stat = 0.0f, h = 0.0f;
  std::vector<std::int32_t> stator_wdgs;  // the windings less the field winding
  int n_phases = 0;  // the real stator's windings (phases); the substitute has one per cell
  int field_wdg = 0;                      // 0: none
  float phi_d = 0.0f, phi_wb = 0.0f, w1a = 0.0f, xsi_p = 0.0f, c_slot = 0.0f, rho0 = 0.0f;
  int n_h = 0;
  // [current step][harmonic]: the load field referred to the unturned rotor.
  std::vector<std::array<float, kGwsMaxHarmonics>> c_kpl, phi_kpl;
  std::vector<float> c_mag, phi_mag, c_wkl, phi_wkl;  // per current step
  int nonlin_kept = 0, maxit_kept = 0;
  IdentRotorBase base;  // the model each rotor position turns from
  int unit = 0;  // GWSTAT.LOG
  GwsProgress progress;
  MagnetSave magnets;
  // The fundamentals of the last analyses of the real stator (load, magnets, armature).
  float last_c_kpl1 = 0.0f, last_phi_kpl1 = 0.0f, last_c_mag1 = 0.0f, last_phi_mag1 = 0.0f;
  float last_c_wkl1 = 0.0f, last_phi_wkl1 = 0.0f;
};

// One list-directed record on the protocol (nothing when it is not open), and one text line.
template <class... A>
void gws_log(int unit, const A&... a) {
  if (unit > 0) io::write_list(unit, a...);
}
void gws_log_line(int unit, std::string_view text);

// The first half: radii (given or picked), their check, the windings, the d axis against the
// slots and the harmonics of the real stator. Returns false when the run ends here (the
// message, when there is one, is written).
bool gws_real_stator(GwsRun& run);

// The second half: the real stator removed, the fundamental-wave stator built and calibrated,
// the factor table and the macro input copy written. par, gpar, ipar are the caller's record,
// which holds the GWStator parameters afterwards. Returns true after a complete run.
bool gws_substitute(GwsRun& run, model::TplPar& par, model::TplGpar& gpar, model::TplIpar& ipar,
                    int& ierr);

}  // namespace quelm::calc
