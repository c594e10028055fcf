// The complete linear motor with surface magnets as pure functions (single precision): the
// working dimensions, the checks, and the chains and regions of the slotted stator, the air-gap
// band and the mover in the order the template lays them. y is the direction of motion, x the
// direction across the air gap (the radius of a tubular motor); the stator lies at larger x.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "model/templates/template_args.h"
#include "model/templates/template_frame.h"

namespace quelm::model {

// Dimensions in metres.
struct Lim4Dims {
  bool rz = false;          // par(1) = 1: tubular motor in r-z
  float iron_length = 0;    // par(1) x 0.001
  float h = 0, sw = 0, h1 = 0, hj = 0, tw = 0, twe = 0, le = 0, he = 0, da = 0;
  float hm = 0, tp = 0, hjm = 0, di = 0;
  float magn_code = 0;      // par(13) as given
  float fill = 0;           // par(16), at most 100
  float nodedist = 0;       // par(17)
  float shift = 0;          // gpar(3) x 0.001
  int slots = 0, poles = 0;  // N, K
  float ag = 0;             // mechanical air gap
  float gt = 0;             // template air gap
  bool gap_corrected = false;  // ag < 0: gt 1 mm, DI reduced by 2 mm
  float s = 0, fn = 0, ai = 0;  // node distances of the air gap and of the iron, iron factor
  float x0 = 0, x1 = 0, x2 = 0, x3 = 0, xb1 = 0, xb2 = 0;
  float xa = 0, xm1 = 0, xm2 = 0, xm3 = 0;
  float e = 0, f = 0, l = 0, lm = 0, c = 0;  // pitch, end length, model and mover length, start
  float bm = 0;             // magnet width
  bool gaps = false;        // gaps between the magnets
};

Lim4Dims lim4_dims(const TplPar& par, const TplGpar& gpar, const TplIpar& ipar);

// The message of dimensions that cannot make a closed motor; empty when they can.
std::string_view lim4_check(const Lim4Dims& d);

inline constexpr std::string_view kLim4NoEnd = " LE <= 0: end length not defined ";
inline constexpr std::string_view kLim4ShortEnd = " LE < 2 * HE: end too short ";
inline constexpr std::string_view kLim4NegativeHe = " HE < 0 ";
inline constexpr std::string_view kLim4NoMagnet = " Magnet width <= 0 ";
inline constexpr std::string_view kLim4NoPoles = " Number of poles not defined ";
inline constexpr std::string_view kLim4Shift = " Mover shifted beyond the end of the model ";
inline constexpr std::string_view kLim4NoSlot = " Slot, yoke or magnet not defined ";
inline constexpr std::string_view kLim4Overlap = " Magnets reach into the air-gap band ";

enum class Lim4Region {
  air,         // meshed only
  stator_yoke, // "Stjo"
  tooth,       // "StZa"
  end_piece,   // "end "
  mover_yoke,  // "R-j "
  magnet_odd,  // "P-PO", + remanence
  magnet_even, // "N-PO", - remanence
};

struct Lim4Area {
  TplPoint ref;
  Lim4Region kind = Lim4Region::air;
};

struct Lim4Layout {
  std::vector<TplChain> chains;  // each segment once, in the order they are laid
  std::vector<Lim4Area> areas;   // regions, magnets last
  std::array<TplPoint, 2> coil_refs{};
  int coil_ref_count = 0;        // 0, 1 or 2 (slot pitches 0 and 1)
  // Corners of the periodic ends: (x3, L), (xa, L), (xa, 0), (x3, 0).
  std::array<TplPoint, 4> corners{};
  float win_lo_x = 0, win_lo_y = 0, win_hi_x = 0, win_hi_y = 0;
};

Lim4Layout lim4_layout(const Lim4Dims& d);

}  // namespace quelm::model
