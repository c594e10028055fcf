// The geometry of one half slot pitch of the induction-machine rotor "ROTOR_SR_ASYN", as pure
// functions of the template parameters: the slot dimensions with their silent redistributions,
// the key points P1..P26 and mesh reference points M1..M13 in the construction frame (slot
// centre line = positive y axis, air-gap circle of radius R, shaft line at Rsh, tooth centre
// line at the polar angle pi/2 - tau/2), the node counts and the node chains and regions in the
// order the template lays and meshes them. Nothing here touches the model.
#pragma once

#include <array>
#include <span>
#include <vector>

namespace quelm::model {

struct SrPoint {
  double x = 0.0, y = 0.0;
};

// Slot dimensions in metres (absolute values of the millimetre parameters times 0.001).
struct SrAsynDims {
  double da = 0, di = 0;  // air-gap diameter DA, shaft diameter DI
  double hs = 0, bs = 0, hk = 0, bn = 0, bns = 0, hkr = 0, ho = 0, hcuo = 0, hzw = 0, hcuu = 0;
  double nodedist = 0;   // relative node distance as given (par(13))
  double g = 0;          // air gap (par(14))
  double mu_wedge = 1;   // relative permeability of the wedge zone (par(15))
  double lfe = 1;        // iron length fraction (par(16))
  double htot = 0;       // HK + HS + HO + HCUO + HZW + HCUU as given
};

// par(1..16) (1-based; millimetres) into metres, before any correction.
SrAsynDims sr_asyn_dims(std::span<const float> par);

// The redistribution of layers too thin for the air-gap mesh width h0 (half to each winding
// layer), of the intermediate layer of machines above 1 m shaft diameter, the leakage zone of a
// slot that has neither opening, wedge nor leakage zone (5 % of the slot height), and the limits
// of the bottom rounding (below BNS/5 dropped, above BNS/2 cut to BNS/2).
void sr_asyn_redistribute(SrAsynDims& d, double h0);

// The node count of a straight chain of length `len` at the node distance `dist` (the rule of
// `ndchn_line_n`): NINT(len / dist) + 1 when 1.3 len exceeds dist, else 2.
int sr_asyn_count_at(double len, double dist);

enum class SrChainKind {
  Line,       // straight, nodes equally spaced
  HalfFirst,  // straight, first interval half as long (`ndchn_line_half_first`)
  ArcOrigin,  // arc about the origin, counter-clockwise from a to b
  ArcAbout,   // arc about `centre` with `radius`, counter-clockwise from a to b
};

struct SrChain {
  SrChainKind kind = SrChainKind::Line;
  SrPoint a, b;
  int count = 0;
  SrPoint centre;
  double radius = 0.0;
};

// What a meshed region is.
enum class SrRole {
  Air,        // slot opening and the two layers of the air-gap band: meshed only
  Tooth,      // teeth: the first iron subregion
  Yoke,       // the yoke below the slot: the second iron subregion
  Wedge,      // wedge and leakage zone: the third subregion, material of its own
  Winding,    // winding layers (meshed after the mirror, across the slot centre line)
};

struct SrRegion {
  SrPoint at;
  SrRole role = SrRole::Air;
  int m = 0;  // number of the mesh reference point M1..M13
};

// Where the layout is laid: radii (m), the slot pitch, the node distance h along the air gap,
// the node-distance factor f, the angular air-gap step and whether the band is built.
struct SrAsynFrame {
  double r = 0, rsh = 0, tau = 0, h = 0, f = 1, step = 0, g = 0;
  bool band = false;
};

struct SrAsynLayout {
  std::array<SrPoint, 27> p{};   // P1..P26 (index = point number)
  std::array<SrPoint, 14> m{};   // M1..M13
  SrPoint rounding_centre;       // centre of the bottom rounding
  double r = 0;                  // air-gap radius (enlarged when the slot bottom reaches it)
  double bns = 0, hkr = 0;       // bottom width and rounding after the corrections
  bool r_enlarged = false, bns_narrowed = false;
  int layers = 1;
  std::array<int, 22> n{};       // N1..N21
  std::vector<SrChain> half;     // chains of the half slot pitch, in the order laid
  std::vector<SrChain> band;     // chains of the two-layer air-gap band
  std::vector<SrRegion> before_mirror;  // regions meshed before the mirror, in order
  std::vector<SrChain> across;   // chains across the whole slot, laid after the mirror
  std::vector<SrRegion> after_mirror;   // regions meshed after the mirror
  std::array<SrPoint, 4> sides{};  // sector corners: shaft and outer on the tooth line, then mirrored
  SrPoint upper_layer, lower_layer;  // reference points of the winding layers (M11, M13)
};

// The layout of the half slot pitch for the (redistributed and checked) dimensions d. Writes
// the corrected bottom width and rounding back into d.
SrAsynLayout sr_asyn_layout(SrAsynDims& d, const SrAsynFrame& fr);

}  // namespace quelm::model
