// Macros that change a finished model instead of building one: displace the stator or rotor
// side of the air gap, make one side elliptic, undo the last of these, and turn the moving part
// to an absolute angle. Each keeps the temporary model buffer as its undo copy, which the
// caller hands over in `EditMacroServices` with the asking for a path.
#pragma once

#include <string>

#include "calc/editmacros/edit_macro_services.h"
#include "model/templates/template_args.h"

namespace quelm::calc {

using model::TplGpar;
using model::TplIpar;
using model::TplPar;

// Length of the message field of the edit macros.
inline constexpr std::size_t kEditMessageLength = 60;

// Displ_Stat/Rot: par (mm, deg) 1 air-gap radius of the range (0 asks for the path),
// 2 displacement r, 3 direction phi, 4 side (below 1 the stator side).
void makro_displace(TplPar& par, int& ierr, std::string& message, const EditMacroServices& io);
// Make_Ellipse: par 1 air-gap radius of the range, 2 deform the stator side (> 0), 3 the rotor
// side (> 0), 4 ellipse axis displacement B (mm).
void makro_ellipse(TplPar& par, int& ierr, std::string& message, const EditMacroServices& io);
// undo_disp: the model from the temporary model buffer, when that is valid.
void makro_undo_disp(const EditMacroServices& io);
// rotate_angle: par 2 moving part (stator 0, rotor 1), 3 angle (deg), 4 air-gap radius (mm; 0
// asks for a point), written back as used.
void makro_rotate_angle(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr,
                        std::string& message, const EditMacroServices& io);
// DB-ROTOR and mot_sym_fast: nothing.
void makro_db_rotor(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr);
void makro_mot_sym_fast(TplPar& par, int& ierr, std::string& file_name, std::string& message);

}  // namespace quelm::calc
