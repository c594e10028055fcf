// The rotor of a salient-pole machine ("ROT_HSM"): an iron rim and on it one pole per pole
// pitch, a pole core (optionally lifted off the rim by an air layer) under a pole shoe whose
// surface is an arc about a centre on the pole axis, optionally with a row of round damper bars
// in slots below that surface. One whole pole pitch is laid in a frame whose y axis is the pole
// axis (every chain of the right half together with its mirror image), meshed, copied round the
// rotor, and the inner rim circle gets the value zero.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "model/templates/template_args.h"
#include "model/templates/template_frame.h"

namespace quelm::model {

// The dimensions of the template in metres (lengths of par x 0.001, signs kept) and the counts.
struct HsmDims {
  double bsh = 0, dpol = 0, hpk = 0, hpo = 0, rps = 0, bpk2 = 0, bpk = 0, bpss = 0, bpsu = 0;
  double bdns = 0, hdns = 0, dd = 0, taud = 0, g = 0, db = 0;
  int q = 0, k = 0;      // poles on the full circle, poles generated
  double z_deg = 0;      // reference angle of the right edge of the first pitch, degrees
};

// par 1..15 (mm): BSH, DPOL, HPK, HPO, RPS, BPK2, BPK, BPSS, BPSU, BDNS, HDNS, DD, TAUD, air gap,
// bore diameter; ipar 1, 2: poles on the circle and generated; gpar 3: reference angle.
HsmDims hsm_dims(const TplPar& par, const TplGpar& gpar, const TplIpar& ipar);

// The message that refuses the dimensions, empty when they can be built: no poles, no pole
// radius or bore, a shoe wider than its arc, damper bars narrower than their slot opening,
// bars that reach the shoe surface, touch each other or reach past the shoe edge, or bars
// without a pitch.
std::string hsm_refusal(const HsmDims& d);

struct HsmPoint {
  double x = 0, y = 0;
};

// One damper slot: the eleven profile points Q1..Q11 (local frame), the outline of its bar and
// the arc points of the shoe surface laid before it, from the previous mouth edge (or the shoe
// edge) to its mouth. The bar is the whole circle of diameter DD: from Q1 round the bottom
// through Q2 .. Q6 to Q7 and over the top back to Q1, in steps of at most 10 degrees, so that
// its area (and its resistance) is that of the round bar; the slot opening Q8 .. Q11 closes on
// the arc over the top.
struct HsmDamperSlot {
  std::array<HsmPoint, 11> q{};
  std::vector<HsmPoint> bar;  // closed: the last point is Q1 again
  std::vector<HsmPoint> surface;
};

// The pole pitch in its local frame (pole axis on +y): derived quantities, the key points
// P1..P20 (index = number) after the corrections, the node counts N(1)..N(20), the band node
// count and the shoe surface (plain arc or damper slots).
struct HsmLayout {
  double tau = 0, alpha = 0, ri = 0, rp = 0, rw = 0, theta0 = 0;
  double y_sb = 0, y_cd = 0, y_cb = 0, yc = 0;
  double h = 0;   // node distance along the air gap (bore radius x angular step)
  bool band = false;
  bool rim = false;  // the rim has an inner arc and edge lines
  int nb = 0;        // nodes of each band arc
  std::array<HsmPoint, 21> p{};
  std::array<int, 21> n{};
  int damper_n = -1;  // n of the damper row (n + 1 bars), -1 without damper bars
  std::vector<HsmDamperSlot> slots;
  std::vector<HsmPoint> last_surface;  // from the last mouth (or the shoe edge) to P17'
  // Reference points of the areas (local frame): shoe, rim, core, inter-pole air (right), pole
  // gap air layer, field-coil space (right), air above the shoe edge.
  HsmPoint shoe_ref, rim_ref, core_ref, interpole_ref, layer_ref, coil_ref, above_ref;
  // Sector corners: inner right, air-gap right, air-gap left, inner left.
  std::array<HsmPoint, 4> corners{};
};

// The layout for the refused-free dimensions, the angular air-gap step (rad) and the band flag.
HsmLayout hsm_layout(const HsmDims& d, double step, bool band);

// The damper row: n = int(2 gamma / Delta) with gamma = atan2(BPSS/2, RPS), Delta = TAUD/RPS;
// -1 when there are no bars (DD = 0 or TAUD = 0).
int hsm_damper_n(const HsmDims& d);

// The pitch as the template frame lays it: every chain of the right half with its mirror image
// (no mirror stage), the areas with their subregion and material, the value zero along the inner
// boundary and the sector corners. curve_key: the magnetisation curve of the iron (0 linear).
TplSector hsm_sector(const HsmDims& d, const HsmLayout& L, int curve_key);

// `nodechain_hsm`: builds the rotor. A refusal or a failure of the mesh or of the copies writes
// a message, sets ierr to 1 and leaves the model and the template words as before the call.
void nodechain_hsm(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr);

}  // namespace quelm::model
