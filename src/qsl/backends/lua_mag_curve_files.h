// The computational sides of the script commands on binary curve files: `recalc_mag_curve`
// (a laminated core's curve for a new fill factor, with new iron-loss parameters, written
// back) and `read_mag_curve_data` (the fill factor and loss parameters of a curve file
// appended to "Mag_Kenn_Param.txt").
#pragma once

#include <string>

namespace quelm::qsl {

// The file to which `read_mag_curve_data` appends, in the working directory.
inline constexpr const char* kMagKennParamFile = "Mag_Kenn_Param.txt";

// The nine reals of `recalc_mag_curve`, in the order of the command.
struct RecalcCurveArgs {
  float fill = 0.0f;         // new fill factor (fraction); 0 keeps the file's
  float spec_weight = 0.0f;  // g/cm³; 0 keeps the file's
  float base_freq = 0.0f;    // Hz; 0 keeps the file's
  float base_ind = 0.0f;     // T; 0 keeps the file's
  float ch = 0.0f;           // W/kg, stored as its absolute value
  float cw = 0.0f;           // W/kg, stored as its absolute value
  float hyst_fcoef = 0.0f;   // stored as its absolute value
  float eddy_fcoef = 0.0f;   // stored as its absolute value
  float ind_coef = 0.0f;     // stored as given
};

// Reads the binary curve file `name` (a bare name in the working directory; `name` becomes
// "./" + stem + ".MC"), derives the solid-iron curve from the stored fill factor, mixes it for
// the new one, sets the loss parameters, rebuilds the tables and writes the file back under
// the new name (a file written beside it replaces it when complete). A curve marked as
// recalculated for AC stays so. Status 1 with the message: the loader's ("Cannot open ...", a
// damaged file), "Curve does not exist!!" (no points), "Not implemented!!" (magnet curves),
// "Fill factor of the file must be above 0!!", or the writer's; the file is then unchanged.
void lua_recalc_mag_curve(std::string& name, const RecalcCurveArgs& args, int& status,
                          std::string& message);
// Reads the binary curve file `name` as above and appends to "Mag_Kenn_Param.txt" nine lines
// of one list-directed single-precision value each (fill factor, specific weight, base
// frequency, base induction, ch, cw, the frequency coefficients of the hysteresis and eddy-
// current losses, the induction coefficient) and a line of one blank. Status 1 with the
// loader's message when the file cannot be read; nothing is appended then.
void lua_read_mag_curve_data(std::string& name, int& status, std::string& message);

}  // namespace quelm::qsl
