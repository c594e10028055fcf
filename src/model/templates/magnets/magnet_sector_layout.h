// One pole of the magnet-sector part: a surface magnet (five cross-sections, one to fifty
// sections across its width) on an iron yoke, with optional iron between the magnets, iron
// bridges round a pocket under the magnet, a conducting shaft and this part's share of the
// air-gap band. The layout is pure geometry: key points, node chains of the whole pole and the
// points at which its regions are meshed, all in the local frame of the pole.
//
// Local frame: x runs along the pole axis, y across it; the pole boundaries are the rays at
// +-theta. Heights are signed (positive on the rotor side, negative on the stator side), so
// that ra - h is always the magnet's yoke-side radius and ra + g lies in the air gap.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "model/templates/template_frame.h"

namespace quelm::model {

// The cross-sections: ring sector, ring sector with parallel sides, rectangular block, flat
// bottom with parallel sides and curved top, constant thickness with parallel sides.
enum class MagnetSectorType { ring = 1, ring_parallel = 2, block = 3, flat_bottom = 4, shell = 5 };

// Iron between the magnets: none, up to the radius rfe (air above it), up to the surface.
enum class MagnetSectorIron { none = 0, up_to_rfe = 1, up_to_surface = 2 };

// The prepared dimensions of one pole (metres, radians).
struct MagnetSectorDims {
  double ra = 0.0;     // radius of the magnet surface on the air-gap side
  double ri = 0.0;     // radius of the yoke surface that limits the part
  double h = 0.0;      // signed magnet height
  double ha = 0.0;     // surface radius (<= ra on the rotor side); < 0 inverse-cosine surface
  double alpha = 0.0;  // magnet half angle about the pole axis
  double w = 0.0;      // chord width of the magnet
  bool percent = true;  // the width was given in percent of the pole pitch
  double theta = 0.0;  // half pole pitch
  int poles = 2;
  MagnetSectorType type = MagnetSectorType::ring;
  int sections = 1;
  bool stator = false;
  double g = 0.0;       // signed band height; 0: the part builds no band
  double bh = 0.0;      // signed bridge height; 0: no bridges
  double bw = 0.0;      // bridge width
  double rfe = 0.0;     // radius of the iron between the magnets
  MagnetSectorIron iron = MagnetSectorIron::none;
  bool shaft = false;   // a conducting shaft region between rs and ri
  double rs = 0.0;
  double lg = 0.0;      // band length of the inverse-cosine surface
  double step = 0.0;    // angular node step along the air gap
  double sg = 0.0;      // node distance along the air gap (step x ra)
  double d = 1.0;       // relative node distance
  double dr = 0.0;      // node distance of the regions away from the air gap
};

// The role of a region of the pole, which decides its mesh call and material.
enum class MagnetSectorRole {
  magnet,      // a magnet section (meshed; magnetised after the copies)
  shaft,       // the conducting shaft
  air,         // air inside the part (gap beside the magnets, over a flat top, bridge pocket)
  yoke,        // the yoke (iron)
  gap_iron,    // iron between the magnets
  band_inner,  // inner layer of the air-gap band
  band_outer,  // outer layer of the air-gap band
};

struct MagnetSectorRegion {
  TplPoint ref;
  MagnetSectorRole role = MagnetSectorRole::air;
};

// The key points of the upper half pole, as indices into MagnetSectorLayout::p. The outer
// corner lies on the magnet's air-gap side, the inner corner on its yoke side; the boundary
// points lie on the pole boundary (the ray +theta), the axis points on the pole axis.
namespace magnet_sector_point {
inline constexpr std::size_t kSurfaceAxis = 0;  // the magnet surface on the axis
inline constexpr std::size_t kOuterCorner = 1;  // the magnet's outer corner
inline constexpr std::size_t kInnerCorner = 2;  // the magnet's inner corner
inline constexpr std::size_t kInnerOnBoundaryCopy = 3;  // kInnerOnBoundary once more
inline constexpr std::size_t kYokeSideAxis = 4;  // the magnet's yoke side on the axis
inline constexpr std::size_t kPocketTopAxis = 5;  // the bridge pocket's top on the axis
inline constexpr std::size_t kPocketCorner = 6;  // the pocket's top corner
inline constexpr std::size_t kBridgeTop = 7;  // the bridge's top at the boundary
inline constexpr std::size_t kBridgeFoot = 8;  // the bridge's foot at the boundary
inline constexpr std::size_t kPocketBottomAxis = 9;  // the pocket's bottom on the axis
inline constexpr std::size_t kLimitAxis = 10;  // the part's limit radius on the axis
inline constexpr std::size_t kLimitBoundary = 11;  // the limit radius on the boundary
inline constexpr std::size_t kInnerOnBoundary = 12;  // the inner corner's radius on the boundary
inline constexpr std::size_t kOuterOnBoundary = 13;  // the outer corner's radius on the boundary
inline constexpr std::size_t kOuterCornerCopy = 14;  // kOuterCorner once more
inline constexpr std::size_t kBandMidAxis = 15;  // the band's middle on the axis
inline constexpr std::size_t kBandOuterAxis = 16;  // the band's outer radius on the axis
inline constexpr std::size_t kBandOuterBoundary = 17;  // the band's outer radius on the boundary
inline constexpr std::size_t kBandMidBoundary = 18;  // the band's middle on the boundary
inline constexpr std::size_t kYokeSideAxisCopy = 19;  // the yoke side on the axis once more
inline constexpr std::size_t kYokeSideAxisCopy2 = 20;  // and a second time
inline constexpr std::size_t kIronTop = 28;  // the iron's top (radius RFE) at the magnet
inline constexpr std::size_t kIronTopBoundary = 29;  // the iron's top on the boundary
inline constexpr std::size_t kShellInnerCorner = 30;  // a shell magnet's inner corner
}  // namespace magnet_sector_point

struct MagnetSectorLayout {
  MagnetSectorDims dims;            // as used (surface radius and half angle corrected)
  std::array<TplPoint, 31> p{};     // key points (upper half), by magnet_sector_point
  double c = 0.0;                   // centre offset of the surface circle
  double alpha_c = 0.0;             // corner angle used for the sections
  int q = 0;                        // air-gap steps on a half pole
  int n_arc = 0, t = 0, n_side = 0, n_radial = 0, k = 0, a = 0, kb = 1;
  int airgap_nodes = 0;             // nodes of the air-gap arcs of the pole
  bool gap = false;                 // a region lies between the magnet and the pole boundary
  bool cusp = false;                // the surface contour ends on the yoke circle
  std::vector<TplPoint> contour;    // inverse-cosine surface from the axis to P1
  bool band = false;
  double r_out = 0.0, r_in = 0.0;   // outer and inner radius of the part's sides
  int limit_segments = 0;           // segments of the limit arc of the pole
  std::vector<TplPoint> yoke_side;  // section boundaries on the yoke side (from -y to +y)
  std::vector<TplPoint> surface;    // section boundaries on the surface
  std::vector<TplPoint> centres;    // centres of the magnet sections
  std::vector<TplChain> chains;     // the whole pole, in the order laid
  std::vector<MagnetSectorRegion> regions;  // in mesh order
  // Corners in the frame's order: limit and air-gap radius on the ray -theta, air-gap and limit
  // radius on the ray +theta.
  std::array<TplPoint, 4> corners{};
  std::array<TplPoint, 2> bcond_line{};
};

// The half width v of a shell magnet (type 5) whose outer corner lies on the ray alpha
// (percent width) or whose width is the chord w (chord width), and whether the inner corner had
// to be moved onto the pole boundary.
struct MagnetShellWidth {
  double v = 0.0;
  bool cut = false;
  double outer_angle = 0.0;  // angle of the outer corner after the cut
};
MagnetShellWidth magnet_shell_width(double rm, double h, double alpha, double w, bool percent,
                                    double theta);

// The pole for the prepared dimensions.
MagnetSectorLayout magnet_sector_layout(const MagnetSectorDims& dims);

}  // namespace quelm::model
