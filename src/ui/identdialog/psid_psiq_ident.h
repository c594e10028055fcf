// `fem_psid_psiq_ident`, item "Psid-Psiq-Identification" of the motor calculation menu: the
// interactive identification of the d- and q-axis flux linkages of a permanent-magnet or
// reluctance synchronous machine over a grid of d- and q-axis currents. The current-shape file
// is read and its currents drawn, the operating data are edited on MFPM_ROT (MFPM_LIN for a
// linear machine), the motion on MFMULTI; a no-load run fixes the d axis and the magnet flux,
// the grid run solves every id/iq point over the move positions, and the result file gets the
// current angles, the Psi table, the Ld/Lq table and the air-gap Fourier section. Ld, Lq and
// the magnet flux go to the Ld/Lq values of the motor menus.
#pragma once

#include <array>
#include <functional>
#include <string>

namespace quelm::calc {
struct MultiRunArgs;
struct PsidPsiqGridArgs;
}  // namespace quelm::calc

namespace quelm::ui {

// The operating data of the mask: VAL_1 .. VAL_15 and the speed (GENNUT), as read.
struct PsiOperatingData {
  std::array<float, 15> val{};
  float speed = 0.0f;
  bool read = false;        // the mask loop was left (the values are the machine's)
  bool reluctance = false;  // no magnets and no field winding
  bool linear = false;
};

// The editing loop of the operating-data mask with its corrections; the values go to the
// machine data and the identification limits. False for an r-z model (the routine ends).
bool psid_psiq_operating_mask(PsiOperatingData& op, int magnets);

// What the dialogue hands its field solutions to: the no-load run (the fast multi-position
// run when empty) and the grid run (`calc_psid_psiq_grid` when empty). Tests put stand-ins here.
struct PsidPsiqHooks {
  std::function<void(calc::MultiRunArgs&)> noload_run;
  std::function<void(calc::PsidPsiqGridArgs&)> grid_run;
  std::string poc_file;  // blank: the user selects the current-shape file
};

void fem_psid_psiq_ident();
void fem_psid_psiq_ident_with(const PsidPsiqHooks& hooks);

}  // namespace quelm::ui
