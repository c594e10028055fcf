// The pitch of "Magnet_ebm1" as pure geometry: a small single-phase machine with an inner
// stator (yoke, one tooth per pitch with rounded root and shoe corners, an eccentric tooth tip
// and an optional ring inside the yoke), two rows of air-gap mesh and an outer rotor with one
// surface magnet per pole, its yoke and an outer air ring. The local frame has the tooth and
// pole axis on the positive x axis; the template turns everything by the reference angle plus
// half a pitch.
#pragma once

#include <string>
#include <vector>

#include "model/templates/template_args.h"
#include "model/templates/template_frame.h"

namespace quelm::model {

// Dimensions in metres and radians; counts and material values as given.
struct Ebm1Dims {
  int poles = 0, generated = 0;  // p, ng (ng clamped to p)
  double ri = 0, hj = 0, r1 = 0, r2 = 0, r3 = 0, r4 = 0, tw = 0, h = 0, h2 = 0, h3 = 0;
  double sw = 0, ra = 0, dr1 = 0, dr2 = 0, dr3 = 0, beta2 = 0, bk = 0;
  double rm = 0, hm = 0, bm = 0, lm = 0;  // bm: the magnet angle (rad); lm: length fraction
  double mu_r = 0, br = 0;
  int orientation = 0;                      // 1 parallel, 2 polar, +-3 Halbach
  double hr = 0, yoke_length = 1.0, ru = 0;  // yoke_length: rotor-yoke iron length fraction
  double nd = 1.0;                          // relative node density
  double turns = 0, current = 0;
  // Derived.
  double alpha = 0;   // half the pitch
  double theta0 = 0;  // axis of the built tooth and pole
  double gamma = 0;   // half the magnet angle, at most alpha
  double delta = 0;   // air gap RM - RA
  double s = 0;       // half slot opening
  double t = 0;       // yoke outer radius RI + HJ
  double betat = 0;   // tooth-tip angle from the slot opening
};

// The dimensions of the parameters (par in millimetres, degrees and per cent). BK below 0.1 mm
// and a node density of 0 or below are corrected in par first (see ebm1_correct_par); R3, R4
// are cut to H2, H3 and RU is raised to RM + HM + 3 HR when it leaves no outer air ring.
Ebm1Dims ebm1_dims(const TplPar& par, const TplGpar& gpar, const TplIpar& ipar);

// The corrections written back into par: BK (par 17) at least 0.1 mm; a relative node density
// (par 28) of 0 or below becomes 1.
void ebm1_correct_par(TplPar& par);

inline constexpr const char* kEbm1MagnetTooLong = " Length of Magnet too large ";
inline constexpr const char* kEbm1NoPoles = " Number of poles not defined ";
inline constexpr const char* kEbm1OddPoles = " Number of poles must be even ";
inline constexpr const char* kEbm1NoRadius = " Stator radius RI not defined ";
inline constexpr const char* kEbm1NoAirgap = " Rotor radius RM must exceed stator radius RA ";
inline constexpr const char* kEbm1NoYoke = " Stator yoke height HJ not defined ";
inline constexpr const char* kEbm1ToothHigh = " Stator tooth too high for RA ";
inline constexpr const char* kEbm1ToothWide = " Stator tooth or slot opening too wide ";
inline constexpr const char* kEbm1NoDips = " Stator tooth dips H2, H3 not defined ";
inline constexpr const char* kEbm1TipDepths = " Tooth tip depths DR1, DR2, DR3 do not fit ";
inline constexpr const char* kEbm1Corners = " Corner radius too large for the tooth ";
inline constexpr const char* kEbm1NoMagnet = " Magnet height HM or angle BM not defined ";
inline constexpr const char* kEbm1NoRotorYoke = " Rotor yoke height HR not defined ";
inline constexpr const char* kEbm1MeshFailed = " Error in mesh generation ";
inline constexpr const char* kEbm1CoilFailed = " Coil of the tooth not defined ";
inline constexpr const char* kEbm1CopyFailed = "Error in Rotate, delete all Nd-chains";

// The refusal of the dimensions, or "" when the machine can be built. The magnet length is
// checked first; then the counts, the radii and the shape of tooth, tip, magnet and yokes.
std::string ebm1_refusal(const Ebm1Dims& d);

// The angular air-gap step in degrees for the angle f (degrees) of a third of the air gap.
double ebm1_snap_step(double f_deg);

// Air-gap step and node distances.
struct Ebm1Spacing {
  double step_deg = 0;  // the snapped step
  double dphi = 0;      // the same in radians
  double h_ag = 0;      // dphi RA: node distance of air gap, tooth tip and rotor
  double h_fe = 0;      // node distance of the stator iron
};
// `model_airgap` is the band height the model holds (0 on a fresh machine).
Ebm1Spacing ebm1_spacing(const Ebm1Dims& d, double model_airgap);

// An arc whose first three steps are refined (a third, a third and a half of the nominal step).
struct Ebm1GradedArc {
  TplPoint a, b, centre;
  int nodes = 0;
};

// A region of the pitch: where it is meshed and what it is.
enum class Ebm1Region { stator_iron, air, magnet, rotor_yoke };
struct Ebm1Area {
  TplPoint at;
  Ebm1Region kind = Ebm1Region::air;
};

// Node counts the matching of the arcs across the air gap rests on.
struct Ebm1Counts {
  int n31 = 0;  // half of a row arc (the row arcs hold 2 n31 - 1 nodes)
  int n36 = 0;  // half of the magnet arc at RM (2 n36 - 1 nodes)
  int n40 = 0;  // half of the magnet arc at RM + HM (2 n40 - 1 nodes)
  int n37 = 0;  // magnet sides
  int gap = 0;  // each arc between the magnets at RM (n31 - n36 + 1)
};

// One pitch in the local frame.
struct Ebm1Layout {
  std::vector<TplChain> chains;
  std::vector<Ebm1GradedArc> graded;
  std::vector<Ebm1Area> areas;  // in meshing order: stator iron, air, magnet, rotor yoke
  TplPoint magnet;              // mesh point of the magnet (on the axis)
  TplPoint coil_upper, coil_lower;
  // Sector sides: first side inner to outer (at -alpha), second side outer to inner.
  TplPoint side_inner_lo, side_outer_lo, side_outer_hi, side_inner_hi;
  Ebm1Counts counts;
  double rotor_factor = 1.0;  // thinning of the magnet and rotor counts for small air gaps
  bool ring = false;          // a ring inside the stator yoke
};

Ebm1Layout ebm1_layout(const Ebm1Dims& d, const Ebm1Spacing& sp);

}  // namespace quelm::model
