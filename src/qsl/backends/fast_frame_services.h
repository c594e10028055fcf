// What the fast calculation drivers share beside the path set-up: the boundary-condition test
// of the model, the preview of the winding currents over one period and the winding-current
// block of their result files.
#pragma once

#include <string>
#include <string_view>

namespace quelm::qsl {

// The titles of the force-density and field-strength files of the fast runs.
inline constexpr const char* kForceDensityTitle = "*** NORMAL + TANG. FORCE DENSITY in air gap ***";
inline constexpr const char* kLineDensityTitle =
    "*** CALC. OF NORMAL and TANGENT. FORCE DENSITY ***";
inline constexpr const char* kFieldStrengthTitle = "FIELD-STRENGTH HXM HY";
// Force-density file units per extra force path in the unit table of a run.
inline constexpr std::size_t kLineUnitStride = 17;

// A line of the protocol file.
void fast_protocol_line(std::string_view text);

// The magnets of the model for the excitation section of a result file: how many elements
// carry a magnetisation, and the largest remanence among them (T).
void model_magnets(int& count, float& remanence);

// `check_bcond_fast`: refreshes the nonlinear flag (and the curves-loaded word when curves are
// attached) and the model extents, then tests the node boundary conditions: status 3 with
// " Boundary conditions not defined !!" or " Zero potentail not defined !!" in `text2`. A
// batch run is not stopped by it: the text is logged as a script warning and the status is 0.
// Both texts are 60 characters, blank-padded.
void check_bcond_fast(int& status, std::string& text1, std::string& text2);

// `plot_wdg_currents`: gives every winding of the run the amplitude (A) and draws the currents
// of the first 20 windings at 25 points over one period of the movement (degrees, mm, or ms in
// a run over time) in the windings' colours.
void plot_wdg_currents(float amplitude);

// The block of the result file with the currents of the first three windings of the run: a
// line of "[" and 56 asterisks, the title (" winding currents " or "Fixed winding currents "),
// "Current phase a      [A]:" .. "c" with a tab and the current in G11.4, an empty line.
void write_winding_currents(int unit, std::string_view title, float ia, float ib, float ic);

}  // namespace quelm::qsl
