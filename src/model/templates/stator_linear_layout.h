// The half cell of the slotted linear-motor stator as pure functions (single precision): the
// working dimensions, the mesh width of the air gap, the node distances, the key points, the
// node counts and the chains and regions in the order the template lays them. One cell holds
// half a tooth at each edge and the slot between them; the cell edge is the tooth centre line,
// the slot centre line is the mirror axis. In the r-z system the two coordinates of every point
// are exchanged, so that the strip runs along z and the air-gap line lies at r = y0.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "model/templates/template_args.h"
#include "model/templates/template_frame.h"

namespace quelm::model {

// The mesh width m (mm) of the air gap for J = 2/3 of the air gap in mm.
float slinear_mesh_width(float j_mm);

// Dimensions in metres (magnitudes, with the limits the template applies).
struct SlinDims {
  float x0 = 0, y0 = 0;
  float h = 0, h1 = 0, h2 = 0, sw = 0, hj = 0, r1 = 0, r2 = 0, bz = 0, tw = 0;
  float shoe = 0;  // I: height of the shoe
  float rel = 0;   // |par(12)|
  float code = 0;  // |par(13)|
  bool rz = false;
  int coord_code = 0;  // |par(13)| truncated
  bool centre_line = false;
  float gap = 0;  // A, the air gap (m)
  float j = 0;    // mesh height in mm
  float m = 0;    // mesh width in mm
  float f = 0;    // node-distance factor of the iron
  float d_iron = 0, w = 0;  // node distances of the iron and of the air-gap side, m
};

// The dimensions for the air gap `gap` (m): the air gap the mover registered, or, when that is
// not positive, |par(14)| mm.
SlinDims slinear_dims(const TplPar& par, float gap);

// Messages of the dimensions that cannot make a cell.
inline constexpr std::string_view kSlinToothTooWide = " Tooth width TW .GE. width BZ ";
inline constexpr std::string_view kSlinOpeningTooWide = " Slot opening SW wider than the slot ";
inline constexpr std::string_view kSlinSlotTooLow = " Slot height H .LE. shoe height + R2 ";
inline constexpr std::string_view kSlinNoYoke = " Yoke height HJ = 0 ";

// The message of dimensions that cannot make a cell; empty when they can.
std::string_view slinear_check(const SlinDims& d);

// A chain of the half cell; `needs_nodes` chains are laid only while chains carry nodes.
struct SlinChain {
  TplChain chain;
  bool needs_nodes = false;
};

// A region: meshed at `ref`; iron is put into the "Iron" subregion with the iron material, the
// opening into "Iron" without material, the slot is only meshed.
enum class SlinRegion { iron, opening, slot };
struct SlinArea {
  TplPoint ref;
  SlinRegion kind = SlinRegion::iron;
};

struct SlinLayout {
  SlinDims d;
  std::array<TplPoint, 24> p{};  // P0 .. P23 (exchanged in r-z)
  std::array<int, 19> n{};       // N0 .. N18
  int n_tooth = 0;               // NT: across the tooth
  int n_centre = 0;              // the slot centre line
  int n_fillet_bottom = 0, n_fillet_shoe = 0;
  bool shoe_fillet = false;
  std::vector<SlinChain> chains;
  std::vector<SlinArea> areas;       // before the mirror
  std::vector<SlinChain> chains_after;  // after the mirror
  std::vector<SlinArea> areas_after; // after the mirror (the whole slot without centre line)
  std::array<TplPoint, 2> mirror_axis{};
  // The corners of the cell for the copies along the strip: top left, bottom left, bottom
  // right, top right (yoke back and air-gap line at both edges).
  std::array<TplPoint, 4> corners{};
  TplPoint shoe_centroid;  // centroid of the shoe region
  // Window box of P0 .. P18 (lower first coordinate 0 in r-z).
  float win_lo_x = 0, win_lo_y = 0, win_hi_x = 0, win_hi_y = 0;
  int edge_nodes = 0;  // nodes on the cell edge from the air gap to the yoke back
};

SlinLayout slinear_layout(const SlinDims& d);

// A point of the strip n cells long: (s along the strip from x0, t across from y0), exchanged
// in r-z.
TplPoint slinear_point(const SlinDims& d, float s, float t);

}  // namespace quelm::model
