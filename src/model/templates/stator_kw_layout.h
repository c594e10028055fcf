// The half pitch of the stator (or rotor) for concentrated coils, "STATOR_KW", as pure
// functions in single precision: the dimensions with their defaults and signs, the checks, the
// key points P1..P46 in the local frame (axis of the wound tooth on the positive y axis, the
// pitch boundary at the half pitch towards positive x), the node counts N(1)..N(45), and the
// chains and areas of the half pitch with its air-gap band in the order they are laid.
// Nothing here touches the model.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/templates/template_frame.h"

namespace quelm::model {

struct KwPt {
  float x = 0.0f, y = 0.0f;
};

// The dimensions in metres (par x 0.001, no absolute value taken). After kw_dims T1 carries
// its default and KW its equality with SW; after kw_sign the depths and the band height of a
// rotor carry the negative sign (measured towards the centre).
struct KwDims {
  float ri = 0, ra = 0;                  // air-gap radius F as given, yoke radius RA
  float t1 = 0, t2 = 0, t3 = 0, hs = 0;  // tip height, tip to corner, corner to coil, coil space
  float sw = 0, kw = 0, tw = 0, tb = 0;  // slot, corner, tooth and tooth-tip widths
  float f = 0;                           // relative node distance as given (par(11))
  float hag = 0;                         // height of the air-gap band
  float closing = 0;                     // slot closing switch (par(13))
  bool stator() const { return ri <= ra; }
};

// par(1..13) (1-based, millimetres) into metres with the defaults: T1 = 0 takes TW/5 (HS/5
// when TW/5 exceeds HS/2); T2 = T3 = 0 makes KW = SW.
KwDims kw_dims(std::span<const float> par);

// What a check refuses, in the order tested.
enum class KwRefusal {
  none,
  widths,  // " Number of coils or TW+KW too large ": the teeth and slots do not fit in the pitch
  airgap,  // " Size of airgap too small "
  tip,     // the tooth tip reaches the unwound tooth
  depths,  // the slot does not fit between the bore and the yoke circle
};

// The refusals' messages.
inline constexpr std::string_view kKwWidthsText = " Number of coils or TW+KW too large ";
inline constexpr std::string_view kKwAirgapText = " Size of airgap too small ";
inline constexpr std::string_view kKwTipText = " Tooth width airgap TB too large ";
inline constexpr std::string_view kKwDepthsText = " Slot depths do not fit between RI and RA ";

// The message of a refusal (empty for none).
std::string kw_refusal_text(KwRefusal r);

// The checks for the air-gap radius F the part is built at and the half pitch h (rad).
KwRefusal kw_check(const KwDims& d, float f_radius, float h);

// Where the half pitch is laid: air-gap radius F (after the bore fit), half pitch h, air-gap
// angle step m (rad), whether chains carry nodes and whether this part lays the air-gap band.
struct KwFrame {
  float f_radius = 0.0f;
  float h = 0.0f;
  float step = 0.0f;
  bool nodes = true;
  bool band = true;
};

// The key points of the layout's `p` by index (the tooth axis is the y axis, the pitch
// boundary the ray at h from it; x runs across the slot). The wound tooth's flank lies at TW / 2,
// the unwound tooth's at SW + TW / 2 ("far"). The segment counts `n` are numbered by the point a
// segment starts at: n[i] for the way from p[i] to p[i + 1]; the points from 30 on repeat earlier
// ones so that those ways are the cuts across the slot.
enum KwPoint : std::size_t {
  kKwBoreAxis = 1,       // the bore on the tooth axis
  kKwTipCorner = 2,      // the tooth tip's corner on the bore (TB / 2)
  kKwTipFoot = 3,        // the tip's foot on the flank (T1)
  kKwCornerInner = 4,    // the corner of width KW at T2
  kKwCoilTop = 5,        // the coil space's top on the flank (T3)
  kKwCoilSide = 6,       // the coil side's start, 2 T1 further
  kKwCoilFoot = 7,       // the flank at the slot's bottom
  kKwFarSlotBottom = 8,  // the slot's bottom at the far flank
  kKwFarCoilSide = 9,    // the far flank's points, as on the wound tooth
  kKwFarCoilTop = 10,
  kKwFarCorner = 11,
  kKwFarTipFoot = 12,
  kKwFarBore = 13,
  kKwBorePitch = 14,          // the bore on the pitch boundary
  kKwPitchCoilTop = 15,       // the pitch boundary level with the far coil top
  kKwPitchCoilSide = 16,      //   with the far coil side
  kKwPitchSlotBottom = 17,    //   with the slot's bottom
  kKwYokePitch = 18,          // the yoke circle RA on the pitch boundary
  kKwYokeAxis = 19,           //   and on the tooth axis
  kKwAxisSlotBottom = 20,     // the tooth axis level with the slot's bottom
  kKwAxisCoilSide = 21,       //   with the coil side
  kKwAxisCoilTop = 22,        //   with the coil top
  kKwBoreAxisAgain = 23,      // kKwBoreAxis, closing the tooth's outline
  kKwTipCornerAgain = 24,     // kKwTipCorner, as the bore arc of the slot opening
  kKwFarBoreAgain = 25,       // kKwFarBore, its other end
  kKwBandMidAxis = 26,        // the band's middle circle on the tooth axis
  kKwBandMidPitch = 27,       //   and on the pitch boundary
  kKwBandOuterAxis = 28,      // the band's outer circle on the tooth axis
  kKwBandOuterPitch = 29,     //   and on the pitch boundary
  kKwBandMidPitchAgain = 30,  // kKwBandMidPitch, as the band's start on the pitch boundary
  kKwBorePitchAgain = 31,     // kKwBorePitch, twice: the ways from the band's start to the cuts
  kKwBorePitchCut = 32,
  kKwCutTopAxis = 33,      // the cut across the coil top: from the tooth axis
  kKwCutTopTooth = 34,     //   to the flank (at the corner without T3)
  kKwCutFarTop = 35,       // the cut across the far coil top: from the far flank
  kKwCutFarTopPitch = 36,  //   to the pitch boundary
  kKwCutCoilTop = 37,      // kKwCoilTop and kKwFarCoilTop, between the cuts
  kKwCutFarCoilTop = 38,
  kKwCutSideTooth = 39,  // the cuts at the coil side's start and at the slot's bottom,
  kKwCutSideAxis = 40,   //   each from the flank to the axis or the pitch boundary
  kKwCutFarSide = 41,
  kKwCutFarSidePitch = 42,
  kKwCutBottomAxis = 43,
  kKwCutBottomTooth = 44,
  kKwCutFarBottom = 45,
  kKwCutFarBottomPitch = 46,
};

struct KwLayout {
  std::array<KwPt, 47> p{};     // by `KwPoint` (p[0] unused)
  std::array<int, 47> n{};      // N(1)..N(45)
  int k = 0;                    // the count shared by the chains of the 1.4 w node distance
  int nh = 0;                   // nodes of the half pitch on the air-gap arcs
  float w = 0.0f;               // air-gap node distance
  float b = 0.0f;               // iron element size
  float rel = 0.0f;             // relative node distance after its lower limits
  bool closing_region = false;  // the region between the opening and the coil space exists
  int flank_case = 0;           // 1, 2 or 3: how the flank of the unwound tooth runs
  TplSector sector;             // chains, areas, mirror axis, corners and value-zero line
  TplPoint iron_seed;           // seed of the tooth tip (first iron region)
};

// Signs the depths and the band height of a rotor.
KwDims kw_sign(const KwDims& d);

// The half pitch for the signed dimensions d (kw_sign), the frame fr and the iron curve key.
KwLayout kw_layout(const KwDims& d, const KwFrame& fr, int curve_key);

// The coarser relative node distance of a rebuild over the element limit.
float kw_coarser(float rel);

}  // namespace quelm::model
