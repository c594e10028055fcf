// The slot templates that describe a slot in their own dimensions and leave the construction to
// the general slot generator `nodechain_s3`: STATOR_KS1, STATOR_KS2, STATOR_KS3 and STATOR_BG.
// Each conversion here is a pure function of the caller's argument record: it checks the
// dimensions, names the messages the template writes, and gives the generator's record, the
// values written back into the caller's record and the history place of the template's own
// entry. Nothing here touches the model or the template state.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "model/templates/template_args.h"

namespace quelm::model {

// What one slot template asks of the general slot generator.
struct SlotGenArgs {
  // The texts for the message line, in the order they are written.
  std::vector<std::string> messages;
  // A check failed: the generator is not called and no history entry is recorded.
  bool refused = false;
  // ipar(1) = ipar(2): the template marks the full circle (set even when a later check fails).
  bool full_circle = false;
  // STATOR_KS1 stores the slot counts before its count check; false when it refused earlier.
  bool counts_stored = false;
  // (parameter number counted from 1, value) to write into the caller's record before the call.
  std::vector<std::pair<int, float>> write_back;
  // The caller's parameter that holds the relative node distance (counted from 1): a coarsened
  // distance chosen by the generator goes back there.
  int nodedist_at = 0;
  // The generator's record (par(1..17) in millimetres; gpar (0, 0, reference angle); ipar
  // (slots on the circle, slots generated)).
  TplPar par{};
  TplGpar gpar{};
  TplIpar ipar{};
  // The template's own history entry, recorded after the generator returns: catalogue place
  // (group, entry) and history slot (1 stator, 2 rotor; 0 records nothing).
  int group = 1;
  int entry = 0;
  int part_idx = 0;

  // Refuses the slot with the message `text`.
  void refuse(const char* text) {
    messages.emplace_back(text);
    refused = true;
  }
  // The reference angle gpar(3) and the two counts every generator record carries.
  void take_counts(const TplGpar& given_gpar, const TplIpar& given_ipar) {
    gpar[2] = given_gpar[2];
    ipar[0] = given_ipar[0];
    ipar[1] = given_ipar[1];
  }
};

// The checks the KS slot templates share, in their order: the slot between the two radii (ra
// the outer, ri the inner radius, h the slot height), then the slot count, which also marks the
// full circle and limits `half_angle` (radians) to half the slot pitch. False: refused.
bool ks_slot_fits(SlotGenArgs& a, float ra, float ri, float h);
bool ks_slot_count(SlotGenArgs& a, const TplIpar& ipar, float& half_angle);

// The head height: H1 when H2 is not given, else the larger of the two.
inline float slot_head_height(float h1, float h2) { return h2 < 1e-6f ? h1 : std::max(h1, h2); }

// Parameter k (counted from 1) of a template record.
inline float slot_par(const TplPar& par, int k) { return par.at(static_cast<std::size_t>(k - 1)); }
inline float& slot_par(TplPar& par, int k) { return par.at(static_cast<std::size_t>(k - 1)); }

// The four templates' messages, as written.
inline constexpr const char* kSlotMsgInnerAboveOuter = " DI > DA ";
inline constexpr const char* kSlotMsgTooHigh = " DI+ 2H > DA ";
inline constexpr const char* kSlotMsgNoSlots = " TOT_TOOTH = 0 ";
inline constexpr const char* kSlotMsgAngleCorrected = " Angle ALFA inconsistent , corrected ";
inline constexpr const char* kSlotMsgNoToothWidth = " T_WIDTH1 = 0 ";
inline constexpr const char* kSlotMsgTopTooWide = " Slot width B too wide for the top arc ";

// STATOR_KS1: DO, DI, ALPHA (slot pitch angle, degrees), H, B (unused), BK (slot width at the
// radius DI/2 + H, for the tooth width), SW, H1, H2, R1, R2, node distance, B1 (tooth width, 0:
// from BK), centre line, air gap; gpar(3) reference angle; ipar(1), ipar(2) slot counts.
SlotGenArgs stator_ks1_slot(const TplPar& par, const TplGpar& gpar, const TplIpar& ipar);

// STATOR_KS2: DA, DI, ALPHA (flank angle, degrees), H, B (slot width at the top), SW, H1, H2,
// R1, R2, winding layers, top shape (1 line, 0 arc), node distance, air gap.
SlotGenArgs stator_ks2_slot(const TplPar& par, const TplGpar& gpar, const TplIpar& ipar);

// STATOR_KS3: as STATOR_KS2 without H2: DA, DI, ALPHA, H, B, SW, H1, R1, R2, winding layers, top
// shape, node distance, air gap. ALPHA is checked but does not shape the slot.
SlotGenArgs stator_ks3_slot(const TplPar& par, const TplGpar& gpar, const TplIpar& ipar);

// STATOR_BG (DA > DI a stator, DA < DI a rotor): DA, DI, DJ (yoke diameter at the slot bottom),
// H1, H3, SW (negative: groove), R1, R2, TW (tooth width), winding layers, node distance, air
// gap, RZ (tooth tip radius), TT (slot in the tooth). An H3 that does not fit is corrected and
// written back.
SlotGenArgs stator_bg_slot(const TplPar& par, const TplGpar& gpar, const TplIpar& ipar);

}  // namespace quelm::model
