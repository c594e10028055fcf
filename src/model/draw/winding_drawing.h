// Drawing of windings, coil sides and voltage phasors in the graphics window, and the message
// boxes of the graphics window. Every drawing routine returns at once while graphics are off.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "model/db/db_access.h"
#include "model/draw/locator.h"
#include "model/draw/logged_inputs.h"
#include "model/draw/message_boxes.h"

namespace quelm::model {

// The winding drawing below reads the windings, subregions and superelements of the model;
// a subregion is placed at the label points of its meshed superelements (a superelement without
// elements has none). At most 1000 subregions of a winding and 4000 superelements of a
// subregion are looked at. The switch `wdg_mark_once` of the view state (non-zero: no
// superelement boundaries, a mark on the last subregion of each winding only) and the
// co-system (`coord_system`) steer them; nothing is drawn while graphics are off.
//
// The current-direction mark and label of a subregion at the label point of its first
// superelement: the direction symbol (1 cross, -1 dot, 0 the circle alone) in black, white when
// the subregion's colour is black, and the label number (1 to 999; any other number a blank
// label) beside it; in a polar model the label moves outwards by 0.008 (inner windings) or
// 0.032 (outer windings) of 0.8 x the view width when its radius lies more than 2 % below or
// above the mean winding radius. Nothing for number 0.
void draw_sr_polarization(int sr, int shown_dir, int wb);
// The marks of every listed subregion, labelled wb: each subregion's shown direction (its
// stored direction, negated outside the r-z system) times the sign of sign_re (0: the circle
// alone). sign_im is not read: the marks show the real part of the excitation.
void draw_sr_list_polar(std::span<const std::int32_t> subregions, int sign_re, int sign_im,
                        int wb);
// The marks of a winding's subregions by their stored directions.
void draw_wdg_polarization(int wb);
// The marks of a winding's subregions by the signs of its excitation: the current pair when its
// first subregion is of kind 1, 3, 5 or 6, the voltage pair otherwise.
void draw_wdg_direction(int wb);
// For every winding in table order draw_wdg_polarization (mode 1) or draw_wdg_direction.
void draw_wdg_polar_all(int mode);
// All windings: an asterisk in colour 1 at the label point of each subregion, the boundaries of
// its superelements in the winding's colour, then draw_wdg_polar_all(mode). Sets the view
// state's `wdg_mean_radius` to the mean radius of those label points, the last winding in
// table order left out (0 when no other winding has a placed subregion).
void draw_windings(int mode);
// The current-direction mark of superelement `se` (key 1 and above) by the sign of the value:
// a cross for a positive value in the r-z system, a dot in every other one (the reverse for a
// negative value); nothing for |value| < 1e-10. Black stepped away from `colour` and the
// background, white when `colour` is black, colour 3 while the 26-level colour plot is shown.
void draw_se_current_mark(int se, float value, int colour);

// The key that ends a picking sequence (the full stop) of the locator (model/draw/locator.h).
inline constexpr int kKeyEndPicking = 46;

}  // namespace quelm::model
