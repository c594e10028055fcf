// Materials given to the superelements at a point of the meshed model by script: nonlinear
// soft iron and nonlinear magnets whose magnetisation curve comes from a curve file, and air.
// The superelements at the point are the element's own, or every superelement of its
// subregion (a winding region: only its own). Points in metres; messages cut to 60 characters.
#pragma once

#include <string>
#include <string_view>

namespace quelm::qsl {

// Soft iron with the curve of the file (a name without extension gets ".MC"; the directory in
// the name, else the remembered directory of curve files), the colour (1..16) and the fill
// factor (a fraction; above 20 taken as a percentage). Status 0; 1 " Color index out of range
// 1..16 "; 2 "MCV-File not found " (also when the curve cannot be attached or the material not
// written) or " Superelement not found "; afterwards the status and message of reading the
// model's curves for the calculation. Nothing while meshing is switched off.
void set_mat_fm_nlin(float x, float y, int colour, std::string_view curve_file, float fill_factor,
                     int& status, std::string& message);

// A magnet with the remanence and relative permeability of the magnet curve of the file, the
// colour, the conductivity (S/m), the relative length (fraction) and the magnetisation at
// `angle` degrees of kind 3 to 6: 3 and 5 fixed in x-y, 4 and 6 turned with the polar angle of
// each element's centre; 3 and 4 anisotropic (second reluctivity 1.01), 5 and 6 isotropic.
// Statuses as set_mat_fm_nlin.
void lua_def_mat_pm_nlin(float x, float y, int colour, std::string_view curve_file, int kind,
                         float angle, float conductivity, float rlength, int& status,
                         std::string& message);

// Air: colour 7, no curve, no velocity, conductivity or current, relative length 1; every
// element relative reluctivity 1 and no magnetisation. Status 1 " No superelement at pointer
// location" when nothing lies at the point (nothing changed).
void lua_def_mat_air(float x, float y, int& status, std::string& message);

}  // namespace quelm::qsl
