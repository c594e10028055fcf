// What the fast calculation drivers share beside the path set-up: the boundary-condition test
// of the model, the preview of the winding currents over one period, the winding-current
// block of their result files, the magnets of the model, the extra force paths of a run and
// their protocol lines.
#pragma once

#include <string>
#include <string_view>

namespace quelm::qsl {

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

// The magnets of the model for the excitation section of a result file: how many elements
// carry a magnetisation, and the largest remanence among them (T).
void fast_model_magnets(int& count, float& remanence);

// The extra force paths of a run: the path input of the last call is dropped, so that a script
// run regenerates every path from its definition and an interactive one asks again; the
// points become the run's extra lines, whose forces it integrates (not sampled, following the
// movement). False with the status and message of the input when it failed.
bool fast_extra_force_paths(int& status, std::string& message);

// One line of the protocol file.
void fast_protocol_line(std::string_view text);

}  // namespace quelm::qsl
