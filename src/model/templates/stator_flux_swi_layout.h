// The geometry of one unit of the flux-switching stator "STATOR_flswi" as pure functions of the
// template parameters: the dimensions, the refusals, the construction state (single-sided,
// full-height winding, rotor side, two-sided), the key points P0..P22 of half a unit in the
// construction frame (magnet centre line = positive y axis, half pitch towards positive x), the
// node counts and the node chains and regions in the order the template lays and meshes them.
// All arithmetic is single precision. Nothing here touches the model.
//
// In the linear variant the "circles" of the rotating variant are the lines y = const and the
// half-pitch line is x = b/2: a point "at radius r on the half-pitch line" is (b/2, r).
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "model/templates/template_args.h"

namespace quelm::model {

inline constexpr const char* kFlswiCountsZero = " Number of segments not defined ";
inline constexpr const char* kFlswiOddTotal = " Number of segments must be even ";
inline constexpr const char* kFlswiRadii = " Radii RI and RA must be positive and differ ";
inline constexpr const char* kFlswiNoMagnet = " Magnet width BM must be positive ";
inline constexpr const char* kFlswiMagnetTooWide = " Magnet BM wider than the segment pitch ";
inline constexpr const char* kFlswiNoTooth =
    " Tooth width TW and winding height HW must be positive ";
inline constexpr const char* kFlswiNodeDist = " Relative node distance must be positive ";

struct FlswiPoint {
  float x = 0.0f, y = 0.0f;
  bool operator==(const FlswiPoint&) const = default;
};

// The parameters in metres, the codes and counts as the template reads them.
struct FlswiDims {
  float ri = 0, ra = 0, bm = 0, tw = 0, bw = 0, hw = 0, h = 0;
  // |RA - RI| and HW as given (mm): the state selection compares them unscaled, so that a
  // winding height equal to the segment height is taken as equal.
  float span_mm = 0, hw_mm = 0;
  float ag = 0;            // band height: |par(10)| mm, 2 mm when 0
  float nodedist = 0;      // par(9)
  int layers_asked = 0;    // NINT(par(4))
  bool parallel = false;   // NINT(par(8)) = 1
  bool band_asked = true;  // par(10) >= 0
  bool two_sided = false;  // par(11) >= 0.001
  bool linear = false;     // par(12) > 0
  int total = 0, generated = 0;
  float zero_angle = 0;  // gpar(3), degrees
};

FlswiDims flswi_dims(const TplPar& par, const TplGpar& gpar, const TplIpar& ipar);

// The refusal text for dimensions that give no sound unit, empty when they are fine. The
// generated count is clamped to the total by the caller, not refused.
std::string flswi_refusal(const FlswiDims& d);

enum class FlswiChainKind {
  line,       // straight, `nodes` nodes
  line_dist,  // straight, node count from the distance `dist`
  arc,        // about the origin, counter-clockwise from a to b (straight in the linear variant)
};

struct FlswiChain {
  FlswiChainKind kind = FlswiChainKind::line;
  FlswiPoint a, b;
  int nodes = 0;
  float dist = 0.0f;
};

enum class FlswiRole {
  magnet,   // one magnet layer of the half unit
  iron,     // the tooth and yoke region ("YOKE")
  winding,  // a winding area (coil side)
  air,      // the slot space between a parallel winding and the segment edge
  band,     // the air-gap band below the bore
};

struct FlswiArea {
  FlswiRole role = FlswiRole::air;
  FlswiPoint at;                    // seed point of the mesh
  std::vector<FlswiPoint> corners;  // the region's corners in boundary order (its area test)
};

namespace flswi_key {
// The key points of half a unit by number (FlswiLayout::p).
enum FlswiKey : std::size_t {
  kMagnetBoreAxis = 0,    // P0: the magnet's bore side on its centre line
  kMagnetBore = 1,        // P1: the magnet's corner on the bore
  kMagnetYoke = 2,        // P2: the magnet's corner on the yoke side
  kMagnetYokeAxis = 3,    // P3: the magnet's yoke side on its centre line
  kTipStart = 4,          // P4: the tooth tip's start on the bore (P1)
  kTipEnd = 5,            // P5: the tooth tip's end on the bore
  kBoreHalf = 6,          // P6: the bore on the half-pitch line
  kWindingHalf = 7,       // P7: the half-pitch line at the winding's far side
  kYokeHalf = 8,          // P8: the yoke side on the half-pitch line
  kWindingHalfTop = 9,    // P9: the winding's far corner on the half-pitch line
  kWindingCorner = 10,    // P10: the winding's far corner beside the half-pitch line
  kWindingTop = 11,       // P11: the winding's far corner beside the tooth
  kWindingFoot = 12,      // P12: the winding's corner on the tooth tip (P5)
  kSlotHalf = 13,         // P13: the slot space's corner on the half-pitch line
  kRotorYokeHalf = 14,    // P14: the rotor side's yoke on the half-pitch line
  kOuterMagnetYoke = 15,  // P15, P16: the magnet's yoke side seen from the outer tooth (P3, P2)
  kOuterMagnet = 16,
  kOuterTipEnd = 17,         // P17: the outer tooth tip's end on the yoke side
  kOuterBoreHalf = 18,       // P18: the yoke side above the inner winding's half-pitch corner
  kOuterHalf = 19,           // P19: the yoke side on the half-pitch line
  kOuterWindingHalf = 20,    // P20: the outer winding's far side on the half-pitch line
  kOuterWindingCorner = 21,  // P21: the outer winding's corner beside the half-pitch line
  kOuterWindingTop = 22,     // P22: the outer winding's far corner beside the tooth
};
}  // namespace flswi_key

struct FlswiLayout {
  int state = 1;              // 1 single-sided, 2 rotor side, 3 full-height winding, 4 two-sided
  float s = 1.0f;             // side sign
  float r_in = 0, r_out = 0;  // radii after the state selection (tpl_radii)
  float a = 0;                // half pitch angle (0 in the linear variant)
  float b = 0;                // pitch of the linear variant
  float w = 0;                // air-gap node distance
  float d_iron = 0;           // iron node distance
  bool parallel = false;      // the winding shape as built
  int layers = 1;
  std::array<FlswiPoint, 30> p{};
  std::array<int, 22> n{};
  int m_yoke = 0;
  std::vector<FlswiChain> chains;  // half unit, construction frame, in the order laid
  std::vector<FlswiChain> band_chains;
  std::vector<FlswiArea> areas;     // magnet layers, iron, windings, air; in the order meshed
  FlswiArea band;                   // meshed when the band is built
  std::vector<FlswiPoint> magnets;  // the layer seed points of the half unit
  FlswiPoint iron_point;
  std::vector<FlswiPoint> coil_sides;  // 1 (+ 3 in state 4); the others are their mirrors
  // The edges handed to the copy and the corner record: the half-pitch side from the smaller to
  // the larger radius, then its mirror image from the larger to the smaller one.
  std::array<FlswiPoint, 4> edges{};
};

// The unit for the air-gap node distance w (m) settled by the template.
FlswiLayout flswi_layout(const FlswiDims& d, float w, bool band);

// Area of a polygon (shoelace, positive counter-clockwise), single precision.
float flswi_polygon_area(const std::vector<FlswiPoint>& corners);

}  // namespace quelm::model
