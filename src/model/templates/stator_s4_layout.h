// The geometry of one half slot pitch of the two-layer slot generator (STATOR_4, STA/ROT_4,
// Stator_OFREN) as pure functions of its 15 dimensions, in single precision: the dimensions in
// metres with their corrections, the winding-layer and node-distance settings, the slot
// insulation, the element sizes, the key points P1..P24 and the corner centre in the local
// frame (slot axis on the positive y axis, tooth middle at the angle h towards positive x), and
// the node counts of the contour segments. Nothing here touches the model.
#pragma once

#include <array>
#include <span>
#include <vector>

namespace quelm::model {

struct S4Point {
  float x = 0.0f, y = 0.0f;
};

// The dimensions in metres (absolute values of the millimetre parameters).
struct S4Dims {
  float ry = 0, rb = 0;  // yoke-side and air-gap-side radius
  float h = 0, h1 = 0, h2 = 0, h3 = 0, h4 = 0;
  float r1 = 0, sw = 0, b1 = 0, b2 = 0, b3 = 0;
  float hag = 0;  // height of the air-gap band
};

// par(1..15) (1-based, millimetres) into metres; diameters to radii.
S4Dims s4_dims(std::span<const float> par);

// Winding layers, relative node distance and how the half slot is closed.
struct S4Options {
  int layers = 0;            // 0: one undivided layer, 2: two layers one above the other
  bool layers_cut = false;   // more than two layers were asked for
  bool vertical = false;     // the half slot is closed along the slot axis
  bool begins_in_slot = false;  // the sector begins in a slot middle
  float f = 1.0f;            // relative node distance (magnitude, settled)
  float fs = 1.0f;           // its square root (settled)
};

// The settings from par(13) (layers; negative: side by side) and par(14) (relative node
// distance; negative: the sector begins in a slot middle).
S4Options s4_options(float layers_par, float nodedist_par);

// The slot insulation (m) of a stator from its thickness in millimetres: below 0.5 mm it is
// raised to 0.5 mm (`clamped_mm` gives the value to keep, in millimetres); thinner than H/50 or
// SW/25 it is dropped, thicker than SW/10 cut to SW/10; none with vertical layers.
float s4_insulation(float thick_mm, const S4Dims& d, float layers_par, float& clamped_mm);

// The depth ordering and the slot-bottom corner rules; an opening width of 0 takes B1. `rr` is
// the corner ratio R1/B3 after the rules.
void s4_order_depths(S4Dims& d, float& rr);

// A yoke radius not beyond the slot bottom becomes the slot bottom; false then (no yoke).
bool s4_fit_yoke(S4Dims& d, float side);

// Element sizes from the air-gap node distance w0 = R_b x step: g at the slot bottom, w (the
// air-gap node distance, enlarged for a high band) and e in iron.
struct S4Sizes {
  float g = 0, w = 0, e = 0;
};
S4Sizes s4_sizes(float w0, const S4Options& o, float hag, float height_ref);

// Drops a corner radius smaller than w / pi; false when the corner does not fit between the
// top of the winding area and the slot bottom.
bool s4_check_corner(S4Dims& d, float w);

// Key points P1..P24 (index = number) and the corner centre C.
struct S4Points {
  std::array<S4Point, 45> p{};
  S4Point c;
  int last = 22;  // last point of the slot contour (23 with two layers)
};

// The key points for a side s (+1 stator, -1 rotor), half pitch h and insulation t; false
// when the flank has no tangent to the corner circle (top of the winding area at the height of
// the corner centre).
bool s4_points(const S4Dims& d, float side, float h, int layers, float t, S4Points& out);

// Node counts N(1)..N(23) (index = segment) for the air-gap step m, the half pitch h and the
// element sizes.
std::array<int, 24> s4_counts(const S4Points& k, const S4Dims& d, float rr, float m, float h,
                              const S4Sizes& z);

}  // namespace quelm::model

namespace quelm::model {

enum class S4ChainKind {
  Line,       // straight, `count` nodes
  Polar,      // straight, first interval half as long (`ndchn_line_half_first`)
  ArcOrigin,  // arc about the origin, counter-clockwise from a to b
  SlotArc,    // corner arc about `centre` with `radius`, counter-clockwise from a to b
  Arc,        // arc about `centre` with `radius`, counter-clockwise from a to b
};

struct S4Chain {
  S4ChainKind kind = S4ChainKind::Line;
  S4Point a, b;
  int count = 0;
  S4Point centre;
  float radius = 0.0f;
};

enum class S4Role {
  Air,      // slot opening and the air-gap band: meshed only
  Wedge,    // "Wedg", its own permeability
  Tooth,    // teeth: opens `name` when given, else joins the tooth subregion
  Yoke,     // "StJo": opens `name` when given, else joins the yoke subregion
  Winding,  // winding area: meshed only, a coil reference point
  Lining,   // slot insulation: opens `name` when given, else joins the lining subregion
};

struct S4Region {
  S4Point at;
  S4Role role = S4Role::Air;
  const char* name = "";         // a new subregion of this name ("" joins the current one)
  bool becomes_tooth = false;    // the new subregion is the tooth subregion from now on
  bool only_if_empty = false;    // meshed only when no element lies there yet
  bool wedge_curve = false;      // a wedge with the wedge curve (else curve 0)
  bool airgap_band = false;      // a row of the air-gap band: meshed in the air-gap order
};

// One step of the construction, a chain or a region to mesh, in the order they are laid.
struct S4Step {
  bool region = false;
  S4Chain chain;
  S4Region area;
};

// Where the half pitch is laid.
struct S4Frame {
  float side = 1.0f;    // +1 stator, -1 rotor
  float h = 0.0f;       // half pitch, rad
  float t = 0.0f;       // slot insulation, m
  float m = 0.0f;       // air-gap angle step, rad
  bool nodes = true;    // meshing on
  bool yoke = true;     // the part has a yoke
  bool band = false;    // the air-gap band is built in the pitch (h <= 0.1)
};

struct S4Layout {
  std::vector<S4Step> half;    // the half pitch, before the mirror
  std::array<S4Point, 2> mirror_axis{};  // from the first to the second point (stator order)
  std::vector<S4Step> whole;   // across the slot and the band, after the mirror
  std::array<S4Point, 4> corners{};  // sector corners at the polar angles of the sector ends
  S4Point tooth_point, yoke_point;
  std::vector<S4Point> coil_points;  // coil reference points in the order they are taken
  int yoke_arc_nodes = 0;            // segments of the yoke arc per pitch (0 without a yoke)
  float airgap_side_radius = 0.0f;   // air-gap-side radius of the sector corners
  std::array<int, 24> n{};           // the node counts after the construction
};

// The chains and regions of one pitch for the settled dimensions, points and counts.
S4Layout s4_layout(const S4Dims& d, const S4Options& o, const S4Points& k,
                   const std::array<int, 24>& counts, const S4Sizes& z, const S4Frame& fr);

}  // namespace quelm::model

namespace quelm::model {

// Slot count and pitch: Q = ipar(1), or gpar(1) rounded when ipar(1) is 0 (0 = refused);
// n = min(Q, ipar(2)); a single slot is built as one pitch of two slots (pitch pi).
struct S4Pitch {
  int q = 0;             // 0: no slots
  int generated = 0;
  int total_word = 0;    // the slot total the counts record keeps (2 for a single slot)
  float pitch = 0.0f, h = 0.0f;
};
S4Pitch s4_pitch(int total, int generated, float total_real);

// The start angle of the local frame: (gpar(3) - 90) pi / 180 + h, plus h when the sector
// begins in a slot middle.
float s4_start_angle(float ref_deg, float h, bool begins_in_slot);

// The air-gap angle step: the computed step, or the preset (0 = none) as `airgap_preset_step`
// takes it (`asked`: a step the script asked for), and at most 2 pi / (12 lcm) so that every
// position step of the multi-position calculation falls on a node.
float s4_airgap_step(float computed, float preset, int lcm, bool asked = false);

// The element limit of the finished part: 24500 on an (almost) empty model, else 52500.
int s4_element_limit(int elements_at_start);

// The next coarser relative node distance after an over-limit pass, with the sign of par(14):
// + 0.5 above 2.5, else + 0.25, from the settled distance f.
float s4_coarser_nodedist(float nodedist_par, float f);

}  // namespace quelm::model
