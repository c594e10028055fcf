// The automatic choice of MAKRO_AUTO without a menu: the side of the record, the stator started
// from an empty record, the proposed row filled, and an item without a row leaving the record.
#include "calc/makro/makro_auto_fills.h"

#include <gtest/gtest.h>

#include <map>

#include "base/program_state.h"
#include "calc/makro/makro_auto_state.h"

namespace quelm::calc {
namespace makro_auto_fills_test {
namespace {

// The record as {position: value} of its non-zero entries.
std::map<int, float> filled(const MakroChoiceRecord& p) {
  std::map<int, float> out;
  for (std::size_t i = 0; i < p.size(); ++i)
    if (p[i] != 0.0f) out[static_cast<int>(i) + 1] = p[i];
  return out;
}

TEST(MakroAutoFills, TheProposedRowIsFilledOnItsSide) {
  const MakroRotorDims rotor{40.0f, 10.0f, 2.0f, 3.0f, 1.0f, 0.5f};
  const MakroStatorDims stator{50.0f, 80.0f, 1.0f, 1.0f, 4.0f};
  struct Case {
    const char* name;
    MakroChoice choice;
    int item;
    int side;
    std::map<int, float> record;
  };
  const Case cases[] = {
      {"slotted rotor 14", {MakroPart::RotorSlots, rotor, {}, 0.0f}, 14, 1,
       {{1, 46.0f}, {2, 10.0f}, {3, 3.0f}, {15, 2.0f}}},
      {"magnet rotor 15", {MakroPart::RotorMagnet, rotor, {}, 1.0f}, 15, 1, {{1, 40.0f}, {2, 10.0f}}},
      {"stator 7", {MakroPart::Stator, {}, stator, 0.0f}, 7, 0,
       {{1, 50.0f}, {2, 80.0f}, {14, 4.0f}}},
      // No row: the stator's record stays empty, as it was cleared before the fill.
      {"stator, no row", {MakroPart::Stator, {}, stator, 0.0f}, 19, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_state();
    MakroAutoChoice& record = makro_auto_state().choice;
    record.p.fill(9.0f);
    record.rotor_side = 5;
    int item = c.item, last_group = 0, last_item = 0, status = 7;
    model::TplGpar gpar{};
    model::TplIpar ipar{};
    MakroMenuCall call{item, 1, last_group, last_item, status, gpar, ipar, 1.0f};
    makro_auto_fill_proposed(c.choice, call);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(record.rotor_side, c.side);
    EXPECT_EQ(filled(record.p), c.record);
  }
}

TEST(MakroAutoFills, AnItemWithoutARowLeavesTheRecord) {
  reset_state();
  MakroChoiceRecord p{};
  p.fill(3.0f);
  const MakroChoice rotor{MakroPart::RotorSlots, {40.0f, 10.0f, 2.0f, 3.0f, 1.0f, 0.5f}, {}, 0.0f};
  for (const int item : {0, 15, 16, 17}) {
    EXPECT_FALSE(makro_auto_fill(rotor, item, true, p)) << item;
    EXPECT_FLOAT_EQ(p[0], 3.0f) << item;
  }
  EXPECT_TRUE(makro_auto_fill(rotor, 1, true, p));
  EXPECT_FLOAT_EQ(p[0], 5.0f);
  EXPECT_FLOAT_EQ(p[29], 0.0f);
}

}  // namespace
}  // namespace makro_auto_fills_test
}  // namespace quelm::calc
