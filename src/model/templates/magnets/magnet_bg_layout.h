// The pole of "Magnet_BG" in its local frame (pure geometry): the pole axis is the positive
// x axis and the pole lies between the rays at -h and +h (h = pi / P). The iron below the
// radius RB is the yoke; two V faces start at (RB, 0) and open with the half angle alpha towards
// the air gap; the iron between the faces of neighbouring poles (the horns) ends at the chord
// near RA. The magnet fills the V up to its half widths (upper and lower half on their own),
// with sides parallel to the pole axis and a top arc of radius RM that passes through
// (RB + HM, 0); its corners may be rounded. Above the magnet corners the corner lines run to the
// rays at RB + HM, so that the pole's air-gap contour reaches from ray to ray. A round hole lies
// in the yoke, off the pole axis on a side that alternates from pole to pole; two radial chains
// through it put it on the boundary of the yoke areas, so that it stays free of mesh.
//
// Lengths in metres, angles in radians.
#pragma once

#include <string>
#include <vector>

#include "model/templates/template_frame.h"

namespace quelm::model {

// The machine: what a first call fixes for the poles of later calls.
struct MagnetBgMachine {
  int poles = 0;            // P
  double ra = 0.0;          // horn radius DA / 2
  double ri = 0.0;          // inner iron radius DI / 2
  double rb = 0.0;          // V apex radius DB / 2
  double alpha = 0.0;       // half opening angle of the V
  bool operator==(const MagnetBgMachine&) const = default;
};

// The magnet and hole of a call, from par(5) .. par(15) in millimetres and degrees.
struct MagnetBgMagnet {
  double rh = 0.0;        // hole radius
  double hole_angle = 0.0;  // AH / 2: the hole centre's angle off the pole axis
  double rk = 0.0;        // radius of the hole centres
  double hm = 0.0;        // magnet height on the axis
  double bm = 0.0;        // magnet width
  double dbm = 0.0;       // the upper half is BM/2 + DBM wide, the lower BM/2 - DBM
  double rm = 0.0;        // radius of the top arc
  double dym = 0.0;       // sideways offset of the top-arc centre
  double rel_length = 1.0;  // relative magnet length
  double corner_radius = 0.0;  // rounding of the magnet corners (0 = sharp)
  double am = 0.0;        // magnetisation angle against the pole axis (degrees)
};

MagnetBgMachine magnet_bg_machine_of(const TplPar& par, int poles);
MagnetBgMagnet magnet_bg_magnet_of(const TplPar& par);

// The points on the upper sector ray and the V face that the first call of a machine fixes
// (upper half; the lower ones are their mirror images, A24 being the lower twin of A29).
struct MagnetBgRays {
  TplPoint a3;   // the V face on the circle RA
  TplPoint a4;   // RA on the ray
  TplPoint a5;   // RB on the ray
  TplPoint a6;   // RI on the ray
  TplPoint a17;  // the V face on the ray
  TplPoint a29;  // the ray at the magnet top radius (or where the top arc meets it)
  TplPoint a24;  // the lower twin of a29
  bool operator==(const MagnetBgRays&) const = default;
};

// What a machine under construction keeps between calls.
struct MagnetBgProgress {
  int counter = 0;          // poles built so far
  MagnetBgMachine machine;  // fixed by the call that built the first pole
  MagnetBgRays rays;
  bool operator==(const MagnetBgProgress&) const = default;
};

// One half of the magnet.
struct MagnetBgHalf {
  int kind = 1;     // 1 face reaches RA beyond the width, 2 wider than the face in RA, 3 by the ray
  double width = 0.0;
  TplPoint side;    // S: the V face at the width (A17 / A16 for kind 3)
  TplPoint corner;  // K: the magnet corner on the top arc
  // With rounded corners: the touching points on the face (tf) and on the side (ts) of the
  // rounding at S, on the side (tl) and on the top circle (tc) of the rounding at K, and the two
  // rounding centres. Without rounding tf = ts = S and tl = tc = K.
  TplPoint tf, ts, tl, tc;
  TplPoint face_centre, top_centre;
};

struct MagnetBgArea {
  TplPoint ref;
  bool iron = false;  // soft iron (else air)
};

struct MagnetBgPole {
  std::string refusal;  // non-empty: the dimensions give no pole (nothing to lay)
  double h = 0.0;
  double node_dist = 0.0;  // dn = RA x step
  int contour_nodes = 0;   // n = nint(2 h / step)
  TplPoint a0, a1, a7;
  TplPoint top_centre;     // (Cx, DYM) as used (DYM taken as 0 when a corner was pulled in)
  MagnetBgRays rays;
  MagnetBgHalf upper, lower;
  std::vector<TplChain> chains;  // everything but the hole, in laying order
  // The areas in meshing order: the two tips beyond the chords and the two air pockets above
  // the corners (air), then the two horns (iron).
  std::vector<MagnetBgArea> areas;
  // The yoke of an odd pole: the half with the hole (cut in two by the radial chains through
  // the hole) and the other half; an even pole's yoke is the mirror image.
  std::vector<TplPoint> yoke;
  TplPoint magnet;         // reference point of the magnet
  bool hole = false;
  TplPoint hole_centre;    // of an odd pole (upper half); an even pole's is its mirror image
  // The radial chains from the inner circle to the hole and from the hole to the apex circle,
  // so that the hole lies on the boundary of the yoke areas (odd pole; mirrored for even).
  std::vector<TplChain> hole_chains;
};

// The ray points for the machine and the magnet (those a first call keeps).
// `refusal` non-empty when the V does not give a pole.
MagnetBgRays magnet_bg_rays(const MagnetBgMachine& m, const MagnetBgMagnet& g,
                            std::string& refusal);

// The whole pole for the air-gap step (rad) with the kept ray points.
MagnetBgPole magnet_bg_pole(const MagnetBgMachine& m, const MagnetBgMagnet& g, double step,
                            const MagnetBgRays& rays);

// The polar angle of a pole's upper ray for the reference angle written back: 0 from 359.9 to
// 361.9 degrees, so that the next call starts the machine's circle anew.
double magnet_bg_next_angle(double upper_ray_deg);

// The periodic kind a call leaves: 4 for an even counter, else 100 when the machine is
// complete, else 3.
int magnet_bg_period_kind(int counter, int poles);

inline constexpr const char* kMbgCounts = " Number of poles not defined ";
inline constexpr const char* kMbgRadius = " Diameters DA and DI not defined ";
inline constexpr const char* kMbgComplete = " All poles of the machine are built ";
inline constexpr const char* kMbgRadii = " Diameters must rise: DI < DB < DA ";
inline constexpr const char* kMbgAngle = " V angle AP too small for the pole pitch ";
inline constexpr const char* kMbgFaceInside = " V face meets the pole boundary inside DA ";
inline constexpr const char* kMbgHeight = " Magnet height HM does not reach beyond the horns ";
inline constexpr const char* kMbgWidth = " Magnet width BM / DBM out of range ";
inline constexpr const char* kMbgTop = " Radius RM / DYM do not close the magnet top ";
inline constexpr const char* kMbgHole = " Hole DR / DK / AH does not fit in the yoke ";
inline constexpr const char* kMbgRounding = " Corner radius RM_C does not fit the magnet ";
inline constexpr const char* kMbgMesh = " Error in mesh generation ";

}  // namespace quelm::model
