/*
 * Turns the dimensions of one machine part into the 30 numbered parameters of the drawing template
 * picked for it. makro_auto_fill chooses a table by part, and the table's row for the item decides
 * which entry receives which dimension, halved or whole. Entries a filled row does not name end up
 * zero, because the record is cleared first. The bool result only says whether the item has a row,
 * so a refused template also returns true. makro_auto_fill_proposed runs the same tables on the
 * choice record in the shared macro state.
 */
#include "calc/makro/makro_auto_fills.h"

#include <cstddef>
#include <string_view>

#include "calc/makro/makro_auto_state.h"
#include "model/draw/message_boxes.h"

namespace quelm::calc {

namespace makro_auto_fills_detail {
namespace {

// The messages differ in what they leave behind: kTwoLayer follows a row that stays filled,
// kSingleLayer comes with an untouched record, and the others go through refuse, which zeroes it.
constexpr std::string_view kTwoLayer = " This rotor is not suitable for two layer winding input! ";
constexpr std::string_view kNoWinding = " This rotor is not suitable for winding input! ";
constexpr std::string_view kNotForMacro = " Not yet implemented for use with automatical macro! ";
constexpr std::string_view kLinearMagnet = " Not yet implemented for linear magnet motors! ";
constexpr std::string_view kCadFile = " Not yet implemented for this cad file! ";
constexpr std::string_view kNotStatorMagnet = " Not yet available as Stator Magnet! ";
constexpr std::string_view kStatorMagnets = " Not yet implemented for Stator Magnets! ";
constexpr std::string_view kSingleLayer = " Only single layer winding possible with Stator 1! ";
constexpr std::string_view kLinearStator = " Macro does not work with linear stators until now! ";
constexpr std::string_view kThisStator = " Macro does not work with this stator until now! ";

// The record as the rows write it: P(i) is entry i (1-based).
struct Fill {
  // A reference, so the tables can take Fill by value and still write the caller's record.
  MakroChoiceRecord& p;
  void clear() { p.fill(0.0f); }
  // i must lie in 1 to 30; the subscript is not range-checked, and 0 would wrap to a huge index.
  float& operator()(int i) { return p[static_cast<std::size_t>(i - 1)]; }
};

// A refusal whose row names no values: the record cleared, then the message.
void refuse(Fill& f, std::string_view text) {
  f.clear();
  model::message_ok_unless_script(text);
}

// The rotor menu with the winding-layer checks; false for an item without a row.
bool fill_rotor_wdg(int item, const MakroRotorDims& d, Fill f) {
  // l is the number of winding layers, and d5 is the same entry. Items 2 and 4 therefore pass the
  // number on unchanged, while items 3, 8, 9, 12 and 13 translate it into a code of their own. For
  // l = 2, item 3 writes 1, items 8, 9 and 13 write 2, and item 12 writes 1.
  const float d1 = d[0], d2 = d[1], d3 = d[2], d5 = d[4], l = d[4];
  const bool two = l >= 2.0f;
  switch (item) {
    case 1:
      // The comma operator runs left to right, so the clear is finished before the first entry is
      // written. The same holds for the other rows that begin this way.
      f.clear(), f(1) = d2 / 2, f(2) = d2 / 2, f(7) = d1 / 2;
      if (two) model::message_ok_unless_script(kTwoLayer);
      return true;
    case 2: f.clear(), f(1) = d1 / 2, f(2) = d2 / 2, f(9) = d3, f(11) = d5; return true;
    case 3: f.clear(), f(1) = d2, f(2) = d2, f(6) = d1, f(12) = d3, f(13) = two ? 1.0f : 0.0f; return true;
    case 4: f.clear(), f(1) = d2, f(7) = d1, f(13) = d5, f(14) = d3; return true;
    case 6:
      f.clear(), f(1) = d2, f(2) = d1, f(14) = d3;
      if (two) model::message_ok_unless_script(kTwoLayer);
      return true;
    case 7:
      f.clear(), f(1) = d1, f(2) = d2, f(12) = d3;
      if (two) model::message_ok_unless_script(kTwoLayer);
      return true;
    case 8: f.clear(), f(1) = d1, f(2) = d2, f(12) = d3, f(11) = two ? 2.0f : 0.0f; return true;
    case 9: f.clear(), f(1) = d1, f(2) = d2, f(11) = d3, f(10) = two ? 2.0f : 0.0f; return true;
    case 5: case 10: case 11: case 14: refuse(f, kNoWinding); return true;
    case 12:
      f.clear(), f(1) = d2, f(2) = d1, f(11) = d3;
      // One layer gives 2 and two layers give 1, the reverse of the count; any other value gives
      // 0.
      f(12) = l == 1.0f ? 2.0f : (l == 2.0f ? 1.0f : 0.0f);
      return true;
    case 13: f.clear(), f(1) = d2, f(7) = d1, f(14) = d3, f(13) = two ? 2.0f : 0.0f; return true;
    default: return false;
  }
}

bool fill_rotor(int item, const MakroRotorDims& d, float s, Fill f) {
  const float d1 = d[0], d2 = d[1], d3 = d[2], d4 = d[3], d6 = d[5];
  // With s at zero most rows also store d6; otherwise that entry keeps the zero from the clear.
  // Items 10 and 14 do not follow this pattern.
  const bool s0 = s == 0.0f;
  // An item without a row (the separator, UNDO, RETURN) leaves the record as it is.
  if (item < 1 || item > 14) return false;
  f.clear();
  switch (item) {
    case 1: f(1) = d2 / 2, f(2) = d2 / 2, f(7) = d1 / 2; if (s0) f(10) = d6; return true;
    case 2: f(1) = d1 / 2, f(2) = d2 / 2, f(9) = d3; if (s0) f(10) = d6; return true;
    case 3: f(1) = d2, f(2) = d2, f(6) = d1, f(12) = d3; if (s0) f(15) = d6; return true;
    case 4: f(1) = d2, f(7) = d1, f(14) = d3; if (s0) f(15) = d6; return true;
    case 5: f(1) = d1 / 2, f(4) = d2 / 2, f(14) = d3; if (s0) f(15) = d6; return true;
    case 6: f(1) = d2, f(2) = d1, f(14) = d3; if (s0) f(15) = d6; return true;
    case 7: f(1) = d1, f(2) = d2, f(12) = d3; if (s0) f(15) = d6; return true;
    case 8: f(1) = d1, f(2) = d2, f(12) = d3; if (s0) f(13) = d6; return true;
    case 9: f(1) = d1, f(2) = d2, f(11) = d3; if (s0) f(12) = d6; return true;
    // d6 counts here whatever s is, and s only changes the factor. With d1 = 100 and d6 = 2, entry
    // 15 is 106, and entry 14 is 3 for s = 0 or 2 otherwise.
    case 10: f(1) = d2, f(15) = d1 + 3 * d6, f(14) = s0 ? 1.5f * d6 : d6; return true;
    case 11: f(1) = d2 / 2, f(3) = d1 / 2, f(8) = d3; if (s0) f(4) = d6; return true;
    case 12: f(1) = d2, f(2) = d1, f(11) = d3; if (s0) f(15) = d6; return true;
    case 13: f(1) = d2, f(7) = d1, f(14) = d3; if (s0) f(15) = d6; return true;
    // Here d4 is added on both sides of d1: d1 = 100 and d4 = 5 give 110 in entry 1 and 5 in entry
    // 3.
    case 14: f(1) = d1 + 2 * d4, f(2) = d2, f(3) = d4, f(15) = d3; return true;
    default: return false;
  }
}

bool fill_magnet(int item, const MakroRotorDims& d, float s, Fill f) {
  const float d1 = d[0], d2 = d[1], d3 = d[2], d6 = d[5];
  const bool s0 = s == 0.0f;
  // The refused items are sorted out first; they lie inside 1 to 18 and would otherwise pass the
  // range test and return an empty record without a message.
  switch (item) {
    case 4: case 6: refuse(f, kNotForMacro); return true;
    case 9: refuse(f, kLinearMagnet); return true;
    case 13: refuse(f, kCadFile); return true;
    default: break;
  }
  if (item < 1 || item > 18) return false;
  f.clear();
  switch (item) {
    // d2 / 2 goes into two entries in this row, as in items 2, 3, 8, 10, 14 and 16; a change to
    // one usually concerns the other.
    case 1: f(1) = d1 / 2, f(2) = d2 / 2, f(6) = d3, f(7) = d2 / 2; if (s0) f(5) = d6; break;
    case 2: f(1) = d1 / 2, f(2) = d2 / 2, f(9) = d2 / 2, f(14) = d3; if (s0) f(15) = d6; break;
    case 3: f(1) = d1 / 2, f(2) = d2 / 2, f(11) = d2 / 2, f(14) = d3; if (s0) f(15) = d6; break;
    case 5: f(1) = d1, f(11) = d2, f(13) = d3; if (s0) f(14) = d6; break;
    case 7: f(1) = d2 / 2, f(2) = d1 / 2, f(10) = d3; if (s0) f(11) = d6; break;
    case 8: f(1) = d1 / 2, f(2) = d2 / 2, f(11) = d3, f(12) = d2 / 2; if (s0) f(15) = d6; break;
    case 10: f(1) = d1 / 2, f(2) = d2 / 2, f(10) = d2 / 2, f(14) = d3; if (s0) f(15) = d6; break;
    case 11: f(1) = d2 / 2, f(2) = d1 / 2, f(14) = d3; if (s0) f(15) = d6; break;
    case 12: f(1) = d2 / 2, f(3) = d1 / 2, f(14) = d3; if (s0) f(7) = d6; break;
    case 14: f(1) = d1 / 2, f(2) = d2 / 2, f(13) = d3, f(14) = d2 / 2; if (s0) f(15) = d6; break;
    case 15: f(1) = d1, f(2) = d2; break;
    case 16: f(1) = d1 / 2, f(2) = d2 / 2, f(13) = d2 / 2, f(14) = d3; if (s0) f(15) = d6; break;
    case 17: f(1) = d1 / 2, f(2) = d2 / 2, f(14) = d3; if (s0) f(15) = d6; break;
    case 18: f(9) = d1, f(10) = d2, f(13) = d3; if (s0) f(14) = d6; break;
    default: break;
  }
  return true;
}

// No range test is needed, since each filling row clears for itself and the default touches
// nothing. Entry d[3] is written as a plain value here, whereas fill_stator reads it as the layer
// number.
bool fill_stator_magnet(int item, const MakroStatorDims& d, Fill f) {
  const float d1 = d[0], d2 = d[1], d3 = d[2], d4 = d[3], d5 = d[4];
  switch (item) {
    case 3: case 5: case 7: refuse(f, kNotStatorMagnet); return true;
    case 4: case 6: refuse(f, kNotForMacro); return true;
    case 9: refuse(f, kLinearMagnet); return true;
    case 10: case 11: case 12: case 15: case 16: case 17: refuse(f, kStatorMagnets); return true;
    case 13: refuse(f, kCadFile); return true;
    case 1: f.clear(), f(1) = d2 / 2, f(2) = d1 / 2, f(5) = d3, f(6) = d5, f(7) = 1; return true;
    case 2: f.clear(), f(1) = d2 / 2, f(2) = d1 / 2, f(14) = d5, f(15) = d3; return true;
    case 8: f.clear(), f(1) = d2 / 2, f(2) = d1 / 2, f(15) = d3; return true;
    case 14: f.clear(), f(1) = d2 / 2, f(2) = d1 / 2, f(13) = d4, f(15) = d3; return true;
    case 18: f.clear(), f(1) = d1, f(4) = d2, f(13) = d4, f(14) = d3; return true;
    default: return false;
  }
}

bool fill_stator(int item, const MakroStatorDims& d, bool automatic, Fill f) {
  const float d1 = d[0], d2 = d[1], d5 = d[4], l = d[3];
  const bool two = l >= 2.0f;
  // Used by items 8, 9 and 10. For l = 3 the automatic mode gives 1 and the menu 2; for l = 2 both
  // give 2, and for l = 1 both give 0.
  const float code = automatic ? (l == 2.0f ? 2.0f : (l == 3.0f ? 1.0f : 0.0f)) : (two ? 2.0f : 0.0f);
  switch (item) {
    case 1: case 7: case 11:
      // Tested before the clear, so the old values survive; moving the clear up would wipe them.
      if (two) {
        model::message_ok_unless_script(kSingleLayer);  // the record keeps what it held
        return true;
      }
      f.clear();
      if (item == 1) f(1) = d2 / 2, f(6) = d1 / 2, f(7) = d1 / 2;
      if (item == 7) f(1) = d1, f(2) = d2, f(14) = d5;
      if (item == 11) f(1) = d2 / 2, f(2) = d1 / 2, f(11) = d5;
      return true;
    case 6: refuse(f, kNotForMacro); return true;
    case 12: refuse(f, kLinearStator); return true;
    case 15: refuse(f, kThisStator); return true;
    default: break;
  }
  if (item < 1 || item > 16) return false;
  f.clear();
  switch (item) {
    case 2: f(1) = d2 / 2, f(2) = d1 / 2, f(9) = d5, f(11) = l; break;
    // This item has its own coding, independent of the mode: three layers give 1 from the menu
    // too.
    case 3: f(1) = d1, f(2) = d2, f(11) = d5, f(12) = l == 2.0f ? 2.0f : (l == 3.0f ? 1.0f : 0.0f); break;
    case 4: f(1) = d1, f(7) = d2, f(14) = d5, f(13) = two ? 2.0f : 0.0f; break;
    case 5: f(1) = d1, f(2) = d2, f(12) = d5, f(11) = two ? 2.0f : 0.0f; break;
    case 8: f(1) = d1, f(2) = d2, f(12) = d5, f(14) = code; break;
    case 9: f(1) = d1, f(2) = d2, f(13) = d5, f(11) = code; break;
    case 10: f(1) = d1, f(2) = d2, f(12) = d5, f(10) = code; break;
    case 13: f(1) = d2 / 2, f(3) = d1 / 2, f(8) = d5; break;
    case 14: f(1) = d1, f(2) = d2, f(14) = d5, f(13) = two ? 2.0f : 0.0f; break;
    case 16: f(1) = d1, f(2) = d2, f(11) = d5, f(10) = two ? 2.0f : 0.0f; break;
    default: break;
  }
  return true;
}

}  // namespace
}  // namespace makro_auto_fills_detail

bool makro_auto_fill(const MakroChoice& choice, int item, bool automatic, MakroChoiceRecord& p) {
  using namespace makro_auto_fills_detail;  // NOLINT(google-build-using-namespace)
  const Fill f{p};
  // The three rotor parts read choice.rotor and the two stator parts choice.stator. Only the
  // stator table depends on `automatic`.
  switch (choice.part) {
    case MakroPart::RotorMagnet: return fill_magnet(item, choice.rotor, choice.layer_switch, f);
    case MakroPart::RotorSlots: return fill_rotor(item, choice.rotor, choice.layer_switch, f);
    case MakroPart::RotorWinding: return fill_rotor_wdg(item, choice.rotor, f);
    case MakroPart::StatorMagnet: return fill_stator_magnet(item, choice.stator, f);
    case MakroPart::Stator: return fill_stator(item, choice.stator, automatic, f);
  }
  return false;
}

int makro_auto_rotor_side(MakroPart part) {
  return part == MakroPart::StatorMagnet || part == MakroPart::Stator ? 0 : 1;
}

void makro_auto_fill_proposed(const MakroChoice& choice, MakroMenuCall& call) {
  MakroAutoChoice& record = makro_auto_state().choice;
  // Items 1, 7 and 11 return without writing when there are two or more layers. Emptying the
  // record here keeps values of an earlier part from being taken for the stator's.
  if (choice.part == MakroPart::Stator) record.p.fill(0.0f);
  call.status = 0;
  record.rotor_side = makro_auto_rotor_side(choice.part);
  // The result is not passed on and status is already 0, so a refused item shows up only through
  // its message and the zeroed record.
  makro_auto_fill(choice, call.item, true, record.p);
}

}  // namespace quelm::calc
