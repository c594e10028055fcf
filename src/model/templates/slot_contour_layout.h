// The geometry of one half slot pitch of the general slot generator, as pure functions of its
// parameters: the checked dimensions with their silent corrections, the node densities, the key
// points P1..P55, the node counts N1..N33, the node chains (with the slot lining and the
// tooth-face variants) and the regions with their subregions and materials, in the local frame
// (slot axis on the positive y axis, tooth centre line at the angle alpha = pi/Q toward +x).
// Nothing here touches the model.
//
// The arithmetic is single precision throughout: the node counts of the generated part follow
// from 4-byte rounding, as do the counts stored with the model.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "model/templates/template_args.h"

namespace quelm::model {

struct S3Pt {
  float x = 0.0f, y = 0.0f;
};

// Why a call builds nothing.
enum class S3Stop {
  none,
  no_teeth,    // Q < 1: " TOT_TOOTH = 0 "
  no_height,   // slot height <= 0: " H_HIGHT = 0 "
  no_width,    // B1 = B2 = R1 = TW = 0: no slot width
  no_bore,     // a stator's bore radius below 1e-6 m
  none_generated,  // n = 0: no slot to generate
  one_slot,    // Q = 1: one pitch is no sector to mirror and copy
  wide_strip,  // neighbouring tooth-centre strips would meet: " Strip too wide for the yoke "
  negative_tooth,  // TW < 0 (0 takes the widths B1 and B2): kS3NegativeTooth
  too_deep,    // a stator slot reaches past the yoke diameter: `s3_too_deep_text`
};

inline constexpr const char* kS3NegativeTooth =
    " Tooth width TW (m.tooth_width) below 0: give TW > 0, or 0 for B1 and B2 ";

// The dimensions of one run (metres, radians) after the checks and corrections.
struct S3Dims {
  float r = 0, ry = 0;           // air-gap and yoke-side radius
  float hs = 0, h1 = 0, h2 = 0;  // slot height, opening height, head height
  float b0 = 0;                  // opening width
  float r1 = 0, r2 = 0, b1 = 0, b2 = 0, tw = 0;
  float k = 0;       // relative node distance abs(par(11))
  float h = 0;       // air-gap band height
  float w = 0;       // tooth-centre strip width
  float face_r = 0;  // tooth-face circle radius (signed)
  float top = 0;     // slot end shape: <= 0 arc, 1 line, 2 corner, 3
  float s = 1;       // +1 stator, -1 rotor
  float tau = 0, alpha = 0;
  float t_ins = 0;  // slot lining thickness
  int q = 0, n = 0, layers = 0;
  bool slot_only = false, closed = false, parallel = false, groove = false, yoke = false;
  bool top_cut = false, from_slot = false, band = true, h2_raised = false;
  bool stator() const { return s > 0.0f; }
};

// par (millimetres, 1-based in the text: par(1) = par[0]), Q and n: the dimensions and the
// refusals in the order the generator checks them. `rotor_gap_radius` is the rotor radius an
// earlier template recorded (0 = none); it sets the band height when par(15) is 0.
S3Stop s3_dims(const TplPar& par, int q, int n, float rotor_gap_radius, S3Dims& d);

// The refusal of a stator slot higher than the room between bore and yoke diameter (a slot
// that reaches just to the yoke diameter builds the teeth without a yoke): the slot height and
// the room, in millimetres.
std::string s3_too_deep_text(const S3Dims& d);

// The lining thickness of a stator from the stored setting (millimetres): raised to 0.5 mm,
// dropped below HS/50 (and with parallel teeth below TW/50, at most TW/5). `stored_mm` receives
// the setting to keep (0.5 or the given value).
float s3_lining(float setting_mm, const S3Dims& d, float& stored_mm);

// The slot lining setting (millimetres) of both slot generators as a thickness in metres: 0 for
// none, raised to 0.5 mm when thinner; `stored_mm` receives the setting to keep.
float slot_lining_least(float setting_mm, float& stored_mm);

// The opening, groove, upper-fillet, yoke and lower-fillet limits taken before the densities.
void s3_limit_opening(S3Dims& d);

struct S3Density {
  float f_a = 0, f_c = 0;
  bool fine = false;
  float c_step = 0;  // the uncapped step
  float step = 0;    // the angular step on the air-gap circle
  float d_ag = 0, d_open = 0, d_slot = 0;
  float hb = 0;  // band height
  int m = 0;     // angular steps on the half pitch
  int n_ag = 0;  // nodes of the band over the generated sector
};

// The relative node distance: k <= 0.5 is taken as 0.5 (fine), f_a = k^0.3, f_c = k^0.6.
void s3_node_factors(S3Dims& d, S3Density& dn);

// The densities from the air-gap step `c_step` (already reconciled with a preset step), the step
// count L of the model and the registered band height `h_ref` (0: none, the opening of a fine
// mesh then keeps the distance of the step). `band_par` is par(15).
S3Density s3_densities(S3Dims& d, float c_step, int lcm, float h_ref, float band_par);

// The fillet limits that depend on the air-gap node distance, and the head height rule.
void s3_limit_fillets(S3Dims& d, float d_ag);

enum class S3Kind {
  line,        // straight, `nodes` nodes
  line_dist,   // straight, count from the node distance `dist`
  arc_origin,  // about the origin, counter-clockwise a -> b, radius and angle interpolated
  fillet,      // about `centre` with `radius`, counter-clockwise a -> b
  polar,       // straight a -> b, first interval half as long (`ndchn_line_half_first`)
};

struct S3Chain {
  S3Kind kind = S3Kind::line;
  S3Pt a, b;
  int nodes = 0;
  float dist = 0;
  S3Pt centre;
  float radius = 0;
  bool nodes_only = false;  // left out when only the contour is drawn
};

enum class S3Role { air, tooth, yoke, outside, slot, groove, lining, winding, strip };

struct S3Region {
  S3Pt at;
  S3Role role = S3Role::air;
  std::string name;  // subregion; empty: meshed only
  int type = 0;      // subregion type code
  bool iron = false;
  int colour = 0;  // material code
};

struct S3Layout {
  std::array<S3Pt, 56> p{};  // P1..P55 (index = number)
  std::array<int, 34> nc{};  // N1..N33
  std::array<float, 34> len{};
  S3Pt c1, c2, c16, q21;
  float e = 0;             // thickness of the outer layer (stator with yoke)
  float z = 0.5f;          // flank division
  int n_y = 0;             // yoke arc nodes beside the tooth
  int yoke_arc_nodes = 0;  // per pitch: n_y + N20 - 1
  bool lining = false;
  std::vector<S3Chain> half;      // before the mirror, in order
  std::vector<S3Region> regions;  // meshed with the half pitch, in order
  std::vector<S3Chain> across;    // after the mirror (horizontal division)
  std::vector<S3Region> after;    // meshed after the mirror (winding regions)
  std::vector<S3Pt> coil_refs;    // winding-region seeds (local), 1 to 4
  S3Pt tooth_seed, yoke_seed;
  bool has_yoke_seed = false;
  std::array<S3Pt, 2> mirror_axis{};
  std::array<S3Pt, 4> corners{};  // corners 1..4 (local, before the start offset)
  std::vector<S3Pt> window;       // key points framing the drawing
};

// The layout of the half pitch for the checked dimensions and densities. `nodes` false: the
// contour only (no lining, no chains marked nodes_only). `nonlin` selects the yoke material
// code 4 instead of 6.
S3Layout s3_layout(const S3Dims& d, const S3Density& dn, bool nodes, bool nonlin);

// The refusal of a slot lining that leaves the slot no room inside it: the half width of the
// flank at its head end and at its slot end (unless the slot ends in a point) both not above
// the lining thickness, in a slot of the widths B1 and B2 (parallel teeth limit the lining by
// their width); empty when the lining fits or none is built.
std::string s3_lining_refusal(const S3Dims& d, const S3Layout& lay);

}  // namespace quelm::model
