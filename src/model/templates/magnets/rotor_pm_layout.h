// The geometry of one pole of the flat-magnet rotors ROTOR_1PM, ROTOR_3PM, ROTOR_11PM and
// ROTOR_31PM as pure functions of the template parameters: the dimensions of each variant, the
// refusals, the key points P1..P60 of the upper half pole in the construction frame (pole axis
// on the positive x axis, pole boundaries on the rays at +h and -h), the node counts, the node
// chains of the pole and the reference points of its iron and magnet areas. All arithmetic is
// single precision. Nothing here touches the model.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "model/templates/template_args.h"

namespace quelm::model {

// The variant constants the dispatcher passes for the four template names.
inline constexpr int kRotorPm1 = 1;   // ROTOR_1PM: one magnet per pole
inline constexpr int kRotorPm3 = 3;   // ROTOR_3PM: three magnets per pole
inline constexpr int kRotorPm11 = 4;  // ROTOR_11PM: one magnet, new parameter list
inline constexpr int kRotorPm31 = 6;  // ROTOR_31PM: three magnets, new parameter list

inline constexpr const char* kRotorPmOddPoles = " Number of Poles unpair ";
inline constexpr const char* kRotorPmNoPoles = " Number of Poles = 0 ";
inline constexpr const char* kRotorPmWebD2 = " B1 < D2, but has to be: B1 >= D2";
inline constexpr const char* kRotorPmWebD4 = " B1 < D4, but has to be: B1 >= D4";
inline constexpr const char* kRotorPmContour = " DA - 4*AMPLCOS too small ";
inline constexpr const char* kRotorPmMagnetWidth = " Magnet width <= 0, check DA, D2, D3, HM, B3 ";
inline constexpr const char* kRotorPmShaft = " Magnet pocket below DI, check DI, HM, D3 ";
inline constexpr const char* kRotorPmChannel = " Cooling channels do not fit, check DL, H2-H4 ";
inline constexpr const char* kRotorPmWeb = " Bridge or web width 0, check D2, D4 ";
inline constexpr const char* kRotorPmPocket = " Pocket does not fit, check D3, HM, H1 ";

struct RpmPoint {
  float x = 0.0f, y = 0.0f;
};

// The parameters of one call, lengths in metres, angles in radians.
struct RpmDims {
  int variant = kRotorPm1;
  bool new_list = false;  // ROTOR_11PM, ROTOR_31PM
  int magnets = 1;        // magnets per pole: 1 or 3
  int poles = 0;          // p on the full circle
  int generated = 0;      // n_g
  float ref_deg = 0.0f;   // gpar(3)
  float da = 0, hm = 0, b1 = 0, b3 = 0, h1 = 0, d2 = 0, d4 = 0, delta = 0, d3 = 0, ampl = 0;
  float di = 0, dl = 0, h2 = 0, h3 = 0, b2 = 0, h4 = 0;
};

// Reads par, gpar and ipar for the variant (the sign rules of the old and the new lists and
// the dependent zeros); n_g is not clamped here.
RpmDims rpm_dims(const TplPar& par, const TplGpar& gpar, const TplIpar& ipar, int variant);

// The magnets per pole of a variant constant: the constant below 4, else the constant minus 3;
// anything but 1 or 3 counts as 1.
int rpm_magnets_per_pole(int variant);

// The angular air-gap step (degrees) for the angle l (degrees) the node distance takes.
float rpm_step_degrees(float l);

enum class RpmChainKind { line, grow, arc_origin };

// A chain of the construction frame; `mirror` chains are laid a second time with y negated.
struct RpmChain {
  RpmChainKind kind = RpmChainKind::line;
  RpmPoint a, b;
  int nodes = 0;
  bool mirror = true;
};

// The key points of the layout's `p` by index (the pole axis is the x axis, the pole edge the
// ray at half a pitch; y runs across the pole). The magnet lies between x = U (its inner face)
// and U + HM, from the axis out to its side at VB; the pocket beyond its side reaches VT and
// the depth W = U + H1; the bridge of width D2 under the surface RO closes it.
enum RpmPointIndex : std::size_t {
  kRpmEdgeSurface = 1,            // the pole edge at the surface RO
  kRpmEdgeBridge = 2,             // the pole edge under the bridge (R1)
  kRpmEdgeWebFoot = 3,            // the pole edge level with the web's foot
  kRpmEdgePocket = 4,             // the pole edge at R2
  kRpmPocketTop = 5,              // the pocket at the magnet's inner face, at VT
  kRpmPocketFoot = 6,             // the pocket's foot at the depth W
  kRpmPocketBottom = 7,           //   and at the magnet's side VB
  kRpmPocketMagnet = 8,           // the pocket's corner at the magnet's inner face
  kRpmPocketTopAgain = 9,         // kRpmPocketTop, as the pocket's far end
  kRpmPocketBottomAgain = 10,     // kRpmPocketBottom, as the magnet side's start
  kRpmMagnetOuterSide = 11,       // the magnet's outer face at its side
  kRpmCoverSide = 12,             // the iron over the magnet (D3) at the magnet's side
  kRpmWebTop = 13,                // the web's end at the bridge, half the web off the edge
  kRpmEdgeBridgeAgain = 14,       // kRpmEdgeBridge, as the web's far side
  kRpmCoverAxis = 15,             // the iron over the magnet on the axis
  kRpmCoverSideAgain = 16,        // kRpmCoverSide, as the cover's end
  kRpmMagnetOuterSideAgain = 17,  // kRpmMagnetOuterSide, as the magnet's outer face's end
  kRpmMagnetOuterAxis = 18,       // the magnet's outer face on the axis
  kRpmMagnetInnerAxis = 19,       // the magnet's inner face on the axis
  kRpmMagnetInnerSide = 20,       // the magnet's inner face at its side
  kRpmSurfaceAxis = 21,           // the surface RO on the axis
  kRpmSurfaceBridge = 22,         // the surface over the bridge's 2 mm piece
  kRpmEdgeGrowStart = 23,         // the pole edge's graded chain: from R2
  kRpmEdgeGrowEnd = 24,           //   to the shaft or the cooling channel
  kRpmChannelInnerAxis = 26,      // the cooling channel: its corners on the axis and its side
  kRpmChannelInnerSide = 27,
  kRpmChannelOuterSide = 28,
  kRpmChannelOuterAxis = 29,
  kRpmChannel2OuterAxis = 30,  // the second channel's corners
  kRpmChannel2OuterSide = 31,
  kRpmChannel2InnerSide = 32,
  kRpmChannel2InnerAxis = 33,
  kRpmEdgeChannelOuter = 34,  // the pole edge at the channels' corners' radii
  kRpmEdgeChannelInner = 35,
  kRpmEdgeChannel2Outer = 36,
  kRpmEdgeChannel2Inner = 37,
  kRpmChannelLast = 38,      // the innermost channel's corner on its side
  kRpmEdgeChannelLast = 39,  //   and the pole edge beside it
  kRpmEdgeShaft = 40,        // the shaft DI on the pole edge
  kRpmShaftAxis = 41,        //   and on the axis
  kRpmPieceBridge = 42,      // the 2 mm pieces at the bridge: across it from the web's end,
  kRpmPieceWeb = 43,         //   down the web
  kRpmPieceEdge = 44,        //   and down the pole edge
  // Three magnets: the webs between them, four rows across the pole (at Y1, Y2, Y4, Y3) of the
  // points on the magnet's inner face, the pocket's depth, the magnet's outer face and the cover.
  kRpmWeb1Inner = 45,
  kRpmWeb1Pocket = 46,
  kRpmWeb1Outer = 47,
  kRpmWeb1Cover = 48,
  kRpmWeb2Cover = 49,
  kRpmWeb3Cover = 50,
  kRpmWeb4Cover = 51,
  kRpmWeb4Outer = 52,
  kRpmWeb4Pocket = 53,
  kRpmWeb4Inner = 54,
  kRpmWeb2Pocket = 55,
  kRpmWeb2Outer = 56,
  kRpmWeb3Outer = 57,
  kRpmWeb3Pocket = 58,
  kRpmWeb3Inner = 59,
  kRpmWeb2Inner = 60,
};

struct RpmLayout {
  // Derived values (m, rad).
  float h = 0, c = 0, s = 0, theta = 0;
  float r = 0, dl = 0, ro = 0, r1 = 0, r2 = 0, f = 0;
  float u = 0, vt = 0, vb = 0, w = 0;
  float y1 = 0, y2 = 0, y3 = 0, y4 = 0;
  float step_deg = 0, dag = 0;
  bool channels = false, two_channels = false;
  float l2 = 0;                  // height of the second channel
  std::array<RpmPoint, 61> p{};  // by `RpmPointIndex` (p[0] and p[25] unused)
  // Lengths of the chains with their own rules.
  float len21 = 0, len23 = 0, len40 = 0;
  int n1 = 0, n21 = 0, n23 = 0, n42 = 0, nm = 0, nw = 0;
  // With channels: the nodes of the shaft arc of a half pole, those of the boundary of the yoke
  // below the innermost channel.
  int n40 = 0;
  // The shaped rotor contour (AMPLCOS not 0): radii and angles (relative to the sector start)
  // of its W = 2 N21 points; empty for the circular rotor.
  std::vector<float> contour_r, contour_t;
  std::vector<RpmChain> chains;
  std::vector<RpmPoint> iron;     // iron area references, mirrors included
  std::vector<RpmPoint> magnets;  // magnet area references of one pole; [0] carries the material
  RpmPoint shoe, channel_iron;    // C1 and C5 (C5 the origin without channels)
  // The sector corners: outer at the start and the end, inner at the start and the end, local.
  RpmPoint outer_lo, outer_hi, inner_lo, inner_hi;
};

// The refusal message of the dimensions, empty when they can be built. p and n_g non-zero and
// even p come first, then the web checks, the contour and the geometry checks.
std::string rpm_refusal(const RpmDims& d);

// The key points, the air-gap step and the counts that do not depend on the growing chain.
RpmLayout rpm_geometry(const RpmDims& d);

// The node counts of the channel region and the chains and areas, for the last step `hs` of
// the growing chain along the pole boundary.
void rpm_chains(const RpmDims& d, float hs, RpmLayout& lay);

}  // namespace quelm::model
