// STATOR_SR: the stator of a switched-reluctance machine as node chains only: salient poles with
// a pole arc on the bore, tapered flanks, an optional rounded pole corner, the slot bottom on a
// circle and the yoke circle. Every generated pole pitch is a closed outline: its iron (pole and
// yoke) and the two slot halves beside it, split by the slot centre lines, so that the mesh
// generator meshes each pitch it closes.
#pragma once

#include <string_view>
#include <vector>

#include "model/templates/template_args.h"

namespace quelm::model {

inline constexpr std::string_view kStatorSrName = "STATOR_SR";

// Messages of the checks, in the order they are made.
inline constexpr std::string_view kStatorSrTopRadius = "Top Radius FR too large ";
inline constexpr std::string_view kStatorSrRadii = "R1 > R2 .OR. R2 > R3 .OR. R1 > R3 ";
inline constexpr std::string_view kStatorSrPoleArc = "BeR > 360/Total Teeth number OR BeR = 0";
inline constexpr std::string_view kStatorSrTaper = " PR .GT. 45.";
inline constexpr std::string_view kStatorSrFlankOverlap =
    " Pole flanks cross the slot centre line ";

// The node division of the bore: t segments per pole pitch of length d (m).
struct StatorSrBore {
  int t = 0;
  float d = 0.0f;
};

// t = 720 / Q / density (integer divisions), d = 2 pi RI / Q / t; with an air gap g above
// 0.001 mm the spacing is brought between 0.3 g and 0.5 g (at most 999 segments a pitch when it
// is refined).
StatorSrBore stator_sr_bore_division(int total, int density, float ri, float gap);

// One node-chain contour: polar key points (r in m, phi in rad) in build order.
struct StatorSrList {
  std::vector<float> r, phi;
  // Built together with its mirror image about the pole centre line at `mirror_angle`.
  bool mirrored = false;
  float mirror_angle = 0.0f;
};

// Everything STATOR_SR builds, pitch by pitch, in build order.
struct StatorSrLayout {
  StatorSrBore bore;
  int np = 0;                 // steps of the half pole face
  float face_spacing = 0.0f;  // spacing of the pole-face points, m
  bool rounded = false;       // the pole corner is rounded
  float slot_bottom = 0.0f;   // radius of the slot bottom (R2, or where the flanks meet)
  std::vector<float> flank_steps;  // lengths of the flank steps from the corner, m
  std::vector<StatorSrList> lists;
};

// The message of a parameter set the template refuses (counts above 0); empty when it builds.
std::string_view stator_sr_check(const TplPar& par, const TplIpar& ipar);

// The contours for a parameter set that passes the check, at the density (1 high, 2 low).
StatorSrLayout stator_sr_layout(const TplPar& par, const TplGpar& gpar, const TplIpar& ipar,
                                int density);

// `nodechain_stator_sr`: par (mm, degrees) 1 RI, 2 R2, 3 R3, 4 pole arc, 5 taper, 6 top radius,
// 7 air gap, 8 growth of the flank spacing; ipar[0] teeth on the circle, ipar[1] pitches to
// build, gpar[2] reference angle (deg). Asks for the density of the chains (batch: low). ierr 1
// on a refusal (message, nothing built) or a failed chain (the model is put back).
void nodechain_stator_sr(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr);

}  // namespace quelm::model
