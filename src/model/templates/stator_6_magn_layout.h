// STATOR_6_MAGN: a stator made of a housing ring carrying one permanent-magnet pole per pole
// pitch, laid as node chains only. The pole is a shell with an eccentric face, straight flanks,
// a rounded pole end and a back that leans on the housing; the housing is circular or
// flattened between the poles; an outer air boundary lies at 2.5 times the housing radius.
// Every list of points below is one half of a pole; the routine stores it together with its
// mirror image about the pole's centre line.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "model/templates/template_args.h"

namespace quelm::model {

inline constexpr std::string_view kStator6MagnName = "STATOR_6_MAGN";

// Messages of the checks (only the first stops the routine).
inline constexpr std::string_view kS6mR1AboveRp = "R1 > RP";
inline constexpr std::string_view kS6mB2BelowB1 = "B2 < B1";
inline constexpr std::string_view kS6mB2Adjusted = "B2 adjusted: B2 = B1";
inline constexpr std::string_view kS6mH2AboveRp = " H2 > RP - R1 + E1";
// Refusals of shapes that cannot be drawn (ierr 1, nothing built).
inline constexpr std::string_view kS6mNoPart = " R1, RP and the pole counts must be > 0 ";
inline constexpr std::string_view kS6mTooManyPoles = " Poles to generate > poles on the circle ";
inline constexpr std::string_view kS6mNoFace = " Angle A2 misses the pole face R1 ";
inline constexpr std::string_view kS6mNoFlank = " H2 - H1 + R1 above the flank radius ";
inline constexpr std::string_view kS6mPoleTooWide = " B1/2 > R1 ";
inline constexpr std::string_view kS6mPoleEndAboveR4 = " Pole end above the arc R4 ";
inline constexpr std::string_view kS6mPoleEndInsideA4 =
    " Pole end inside the angle A4: B1 too narrow ";

// The node-density question and its answers (1 High, 2 Low).
inline constexpr std::string_view kS6mDensityQuestion = "Density of node-chains ?";
inline constexpr std::string_view kS6mDensityLabels = " High      Low      ";

struct S6mPoint {
  float x = 0.0f, y = 0.0f;
};

// One list of a pole: local points (x, y in m; the y axis is the pole's centre line) and the
// same as polar pairs in the model frame, ready for the mirror store.
struct S6mList {
  int kind = 0;  // 1 pole contour, 2 pole end to housing, 3 gap arc, 4 housing, 5 outer air
  std::vector<S6mPoint> local;
  std::vector<float> r, phi;
};

struct S6mLayout {
  std::vector<std::string_view> messages;  // the check messages in order
  bool refused = false;                    // a refusal: nothing is built
  // Parameters after the checks (m, rad).
  float r1 = 0, e1 = 0, a2 = 0, r2 = 0, r3 = 0, a3 = 0, b1 = 0, h1 = 0, h2 = 0, rp = 0, a4 = 0,
        r4 = 0, d = 0, b2 = 0, g = 0, rho = 0;
  int total = 0, generated = 0;
  float pitch = 0.0f;
  bool flattened = false;
  bool gap = false;  // a gap between pole back and housing (list 3 made)
  // Key points P1 .. P20 (index = point number; 0 and 18 unused), the fillet centre.
  std::array<S6mPoint, 21> p{};
  S6mPoint fillet_centre;
  // Node distances and counts.
  float fine = 0.0f, coarse = 0.0f;  // d and a (m)
  float airgap_node_dist = 0.0f;
  int face = 0, flank = 0, fillet = 0, n45 = 0, n56 = 0, n67 = 0, n78 = 0, n511 = 0, n1112 = 0,
      n1213 = 0, n1319 = 0;
  std::vector<S6mList> lists;  // the lists of every pole, pole by pole
};

// The checks and the key points (no counts, no lists). `with_nodes`: the corner of the pole
// end is rounded with R3.
S6mLayout stator_6_magn_geometry(const TplPar& par, const TplGpar& gpar, const TplIpar& ipar,
                                 bool with_nodes);

// Everything: the geometry, the node distances for the density answer (1 High, 2 Low), the
// counts and the lists of every pole (nothing when refused).
S6mLayout stator_6_magn_layout(const TplPar& par, const TplGpar& gpar, const TplIpar& ipar,
                               bool with_nodes, int density);

}  // namespace quelm::model
