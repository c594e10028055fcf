// What the stator, rotor and magnet templates share about the air gap: the angular node step
// of the air-gap band, the corners of the part built (so that stator and rotor can be joined
// later), and the drawing window of a part that is copied round the bore.
#pragma once

#include <array>
#include <string>

namespace quelm::model {

// `calc_airgap_mesh_step`: a width below 1e-8 m is replaced by a default from the radius, a
// width above 0.01 m becomes 0.01 m (width is written back); the angular step (radians) is
// read off the table of steps by 0.6 x width / radius in degrees.
void calc_airgap_mesh_step(float& width, float radius, float& step);

// The angular step of the air-gap nodes of a slot generator (radians) from the step computed
// for its band and the preset step (0 = none): the preset as it is when a script asked for it
// (`asked`: m.delta_angle_ndchn as its reader bounded it, `airgap_step_asked`), else the finer
// of the preset (the step of a part built before) and the computed one.
float airgap_preset_step(float computed, float preset, bool asked);

// The angular step (degrees) of the air-gap nodes for the angle a (degrees) that the mesh
// width takes at the radius: the first table row above a, from 2.5 degrees on nint(a) up to 5;
// the smallest angles (below 0.009) take 0.05 degrees so as not to crowd the band.
float airgap_step_degrees(float a);

// The least element count of an air-gap band of two layers (the fewest a band has) over the
// arc `span` (rad) at the angular node step `step` (rad): each layer lies between two arcs of
// ceil(span / step) segments and so takes at least two triangles a segment, whatever the mesh
// does inside it (4 span / step in all).
long airgap_band_least_elements(double span, double step);

// The least band height (m) from `height` on whose band over `span` at the radius `radius` (m)
// takes no more than `room` elements, the step derived from the height as
// `calc_airgap_mesh_step` derives it (its chord on the bore grows with the height, row by row of
// the table of steps); 0 when no height up to the widest band of 0.01 m does.
double airgap_band_least_height(double height, double radius, double span, long room);

// `save_airgap_corners`: x, y are the four sector corners of the first pitch (already
// rotated), `step` the angle of one pitch, n the number of pitches generated; the corners run
// round the sector: first side inner, first side outer, second side outer, second side inner.
// r1 > r2 (outer radius first) is a stator, otherwise a rotor: the part writes its own entries
// of `airgap_corners` (its air-gap pair, its part corners and with them its far corners; see
// AirgapCorners) and sets its marker of `stator_rotor_present` when that is 0. The ring sector
// between r1 and r2 over the n pitches is the outline the part means to mesh: its area is
// added to the template call's `mesh_area_meant`.
// A part that leaves an area (m^2) within the outline it registers without mesh by design (the
// gap above flat magnets or a shaped pole surface, which the join meshes) takes it off the
// template call's `mesh_area_meant`.
void leave_outline_area_open(double area);

void save_airgap_corners(const std::array<float, 4>& x, const std::array<float, 4>& y, float step,
                         float r1, float r2, int n);

// Whether an air-gap band between the radii r1 and r2 (m, either order) can be laid onto the
// model as it stands: the model holds no node in that ring (with a margin of a thousandth of
// the outer radius), or the parts built before laid their air-gap side on the model's angular
// step `model_step` (the step at the template's call, 0 when none), so that the band's nodes
// meet theirs. A band laid through the nodes of a part that
// keeps no step (a stator of point lists, a part drawn by hand) would cut that part's chains
// and drop its mesh; its air gap is left to the join of stator and rotor.
bool airgap_band_fits_model(double r1, double r2, double model_step);
// `set_window_rotated`: the drawing window from the box of the n points and of their copies
// turned about the origin by 1 to k - 1 angle steps.
void set_window_rotated(int n, const float* x, const float* y, int k, float step);

// The 80-character summary of a template run: the angular node step of the air gap (the
// "( F7.3 )" text, its first six characters) and the number of new elements.
std::string airgap_summary_line(const std::string& step_text, int new_elements);

}  // namespace quelm::model
