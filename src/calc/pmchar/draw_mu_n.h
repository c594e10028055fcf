// The result diagrams of the last multi-position run, in pages of four: flux linkage and induced
// voltage of the windings and further rows with their spectra, winding currents with the
// zero-sequence current, torque (Maxwell stress beside sum i dpsi/dalpha) with its spectrum,
// force components, all over the positions or over the current steps; then the force density
// along the force path and the forces per position, each with its skew average.
#pragma once

#include <string_view>

namespace quelm::calc {

// What the pages draw (flags 0 or 1; the torque flag tests bit 0).
struct MuNFlags {
  int flux = 1;      // flux linkage and its spectra
  int current = 1;   // winding currents
  int torque = 1;    // torque
  int force1 = 1;    // first force component
  int force2 = 1;    // second force component
  int compare = 1;   // the flux-based estimate beside the forces of a linear move
};

// `draw_mu_n`: mode 1 draws the curves over the current (f(I)), any other value over the
// positions (f(x)); a run of at most one current step sets it to 2. The voltage flag asks for
// the induced voltages (which the flux-based torque estimate needs) and is cleared for an
// axisymmetric model. Nothing for a negative validity value, with graphics off, or for a run
// with neither positions nor current steps. Lasting effects: the movement period when it was
// not positive (the last abscissa), the run's electrical angular frequency (`omega` of
// `multi_ctrl`), the periods of the last torque spectrum (`torque_periods` of `calc_results`),
// the start offset of the move (0 for a rotation). A zero current of a single current step is
// drawn as 1.0 and put back before the return. After each page " Hardcopy of picture ?
// ( No/Yes )" (No proposed; a script run writes it when it names a hardcopy type and never
// waits).
void draw_mu_n(int& mode, std::string_view text, const MuNFlags& flags, int& voltage_flag,
               float validity);

}  // namespace quelm::calc
