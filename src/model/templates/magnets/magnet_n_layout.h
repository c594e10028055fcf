// The geometry of MAGNET_N, a row of flat (bread-loaf) magnets per pole on the rotor surface and
// on the stator bore, as pure functions of the template parameters: the dimensions with their
// checks and width corrections, the node counts and, for one pole pitch of each part, the node
// chains, the mesh points of its regions and the sector corners in model coordinates. Nothing
// here touches the model.
//
// A pole spans the model angles theta0 .. theta0 + tau; its axis lies at theta0 + tau / 2. The
// magnets of a pole touch at their corners nearer the centre line of the row (the rotor bases,
// the stator fronts) and leave a wedge of air between their other corners; the outermost magnets
// leave a pocket of air against the pole sides.
#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "model/templates/template_frame.h"

namespace quelm::model {

inline constexpr const char* kMaNDasTooSmall =
    " Das  too small, should be larger 1.3*(Dss +2*hms)";
inline constexpr const char* kMaNBmrCorrected = " bmr  too large, corrected ";
inline constexpr const char* kMaNBmsCorrected = " bms  too large, corrected ";
inline constexpr const char* kMaNNoDiameter = " Rotor and stator airgap diameter not defined ";
inline constexpr const char* kMaNNoPoles = " Number of poles not defined ";
inline constexpr const char* kMaNNoMagnets = " Number of magnets per pole not defined ";
inline constexpr const char* kMaNDirTooLarge = " Dir  too large, magnets reach the inner diameter ";
inline constexpr const char* kMaNDasMagnets = " Das  too small, magnets reach the outer diameter ";
inline constexpr const char* kMaNRotorMagnets = " Rotor magnets not defined: Drr, hmr, bmr ";
inline constexpr const char* kMaNStatorMagnets = " Stator magnets not defined: Dss, hms, bms ";

// The dimensions in metres and radians (the lengths of par in millimetres times 0.001).
struct MaNDims {
  double ra = 0, hms = 0, bms = 0, rs = 0;  // stator: outer radius, magnet height, width, bore
  int ns = 0;                               // stator magnets per pole
  double hmr = 0, bmr = 0, rr = 0, ri = 0;  // rotor: magnet height, width, air gap, inner radius
  int nr = 0;                               // rotor magnets per pole
  double rh = 0;                            // shaft radius (at most ri)
  double ib = 0;                            // distance of the rotor magnet bases from the centre
  double k = 0.6;                           // relative node distance in the iron (>= 0.6)
  double ag = 0;                            // mesh height of the air gap
  int poles = 0, generated = 0;             // P and G (G at most P)
  double theta0 = 0, tau = 0;               // first pole side, pole pitch
  double rref = 0, tol = 0;                 // reference radius of the air-gap mesh, zero length
};

// par(1..14), the counts and the reference angle, before any check.
MaNDims magnet_n_dims(std::span<const float> par, int poles, int generated, float theta0_deg);

// The refusals, in their order: the message of the first that applies, or empty.
std::string magnet_n_refusal(const MaNDims& d);

// The width corrections: too many magnets for the pole are reduced to as many as fit; when not
// even one fits, its width is made to fill the pole and the message is returned (rotor first,
// then stator, one message per line).
std::vector<std::string> magnet_n_fit(MaNDims& d);

// After the corrections: the magnets must stay clear of the rotor's inner and the stator's outer
// circle. The message, or empty.
std::string magnet_n_room(const MaNDims& d);

// The count of a chain of length len at spacing h with at least `least` nodes; 0 for a length not
// above tol.
int magnet_n_count(double len, double h, int least, double tol);

// Node spacings for the settled angular step s: air gap dG = s rref, far arc dA = 2.5 dG, iron
// dI = 3 dG k.
struct MaNSpacing {
  double step = 0, dg = 0, da = 0, di = 0;
};
MaNSpacing magnet_n_spacing(const MaNDims& d, double step);

// The angular step of an empty model: tau / m with m = 4 nint(tau / (4 s)) (at least 4, 798 from
// 801 on).
double magnet_n_divided_step(double tau, double step);

enum class MaNRegion { magnet, pocket, shaft, yoke };

struct MaNArea {
  MaNRegion kind = MaNRegion::pocket;
  TplPoint at;
};

// One pole pitch of a part, in model coordinates.
struct MaNPart {
  bool rotor = true;
  std::vector<TplChain> chains;  // in the order they are laid
  std::vector<MaNArea> areas;    // magnets first, then pockets, shaft, yoke
  // C1, C2 on the first side, C3, C4 on the second, each pair in the order of the sector's
  // boundary loop (rotor: inner then air gap; stator: air gap then outer).
  std::array<TplPoint, 4> corners{};
  double r_far = 0, r_gap = 0;   // the radius pair handed to the corner record
  // The area of one pole between the air-gap circle r_gap and the flat tops of the magnets and
  // the straight edges between them (m^2): the join meshes it.
  double open_area = 0;
  int far_arc_nodes = 0;         // nodes of the innermost (rotor) or outermost (stator) arc
  TplPoint last_magnet;          // centre of the last magnet of the pole
};

MaNPart magnet_n_rotor(const MaNDims& d, const MaNSpacing& s);
MaNPart magnet_n_stator(const MaNDims& d, const MaNSpacing& s);

}  // namespace quelm::model
