// The construction dialogs of the node-chain menu: node chains between two picked points
// (straight, or along an arc about the origin or through a third pick) with an equidistant,
// square or skin-depth distribution; a free polyline of chains through picked points; the
// selection of a closed geometry area and the chains along its lines. Their parameters are
// asked in value panels of the graphics window (logged and replayed) and shown in MFNDCHN.
#pragma once

#include "ui/ndchn_two_points.h"

namespace quelm::ui {

// Entries of the distribution list (10 characters each); entry 1 is never offered.
inline constexpr int kFunctionEquidistant = 2;
inline constexpr int kFunctionSquare = 3;
inline constexpr int kFunctionExponent = 4;
inline constexpr int kDensityEntryBase = 4;  // DENSE END, DENSE BEG, DENSE: entries 5..7
inline constexpr int kPickEntryBase = 7;     // 2 POINTS, POLYLINE: entries 8..9

// The construction settings of one call of the node-chain menu.
struct NdchnSettings {
  int function_type = kFunctionEquidistant;  // entry 2..4 of the distribution list
  int density_mode = 2;                      // 1 dense end, 2 dense begin, 3 dense both
  int pick_mode = 1;                         // 1 two points, 2 polyline
  int nodes = 2;
  float frequency = 50.0f;  // Hz
  float mu_r = 1.0f;
  float delta = 0.0f;  // skin depth, m
  bool area_selected = false;
  NdchnMenuData area;  // the outline of the selected geometry area
};

// The skin depth in millimetres, sqrt(2 / (omega mu0 mu_r sigma)), in the single-precision
// form the mask shows: 500 sqrt(1e7 / (mu_r f pi^2 sigma)).
float skin_depth_mm(float frequency, float conductivity, float mu_r);

// DEF_FL: chains between pairs of picked points until the full stop.
void define_free_line(NdchnSettings& s);
// DEF_FR: a free polyline of two-node chains through the picked points; the settings become
// equidistant, dense at the end.
void define_free_points(NdchnSettings& s);
// SEL_AA: the closed geometry polyline around a picked point; true when one was found (the
// menu then moves to DEF_NC).
bool select_geometry_area(NdchnSettings& s);
// DEF_NC: chains along the lines of the selected area between picks; false (with " Define
// geometry area first !!") when no area is selected.
bool define_on_geometry(NdchnSettings& s);

}  // namespace quelm::ui
