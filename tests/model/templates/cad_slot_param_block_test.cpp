// The parameter block of the result files: one history slot as label, tab and value lines.
#include "model/templates/cad_slot_param_block.h"

#include <gtest/gtest.h>

#include <string>

#include "base/program_state.h"
#include "io/files/file_units.h"
#include "model/templates/cad_param_table.h"
#include "support/test_support.h"

namespace quelm::model::cad_slot_param_block_test {
namespace {

using Slot = CadParamHistory::Slot;

Slot& slot(int k) { return state().model.cad_history->slot(k); }

// The block of slot k as its file holds it.
std::string block(int k) {
  quelm::test::ScratchDir dir;
  const std::string path = dir.file("result.txt");
  int unit = 0;
  io::file_open(path, io::kFormText, io::kModeNew, unit);
  write_cad_slot_param_data(unit, k);
  std::string name;
  io::file_close(unit, name, 1, io::kModeNew);
  return quelm::test::read_file(path);
}

// Slot k holding cogg_calc (11, 4) as the reference block was made with.
void fill_cogg_calc(int k) {
  Slot& s = slot(k);
  s.group = 11;
  s.entry = 4;
  s.name = "cogg_calc";
  s.values = {0.0f,    120.0f, 2.0f, 4.0f, 0.0005f, 0.0f, 0.002f, 15.5f,
              -0.0005f, 1.0f,  60.0f, 1.0f, 13.0f,  5.0f, 7.0f};
  s.reals = {0.01f, 0.0f, 3000.0f};
  s.ints = {7, 0, 0};
  for (auto& l : s.labels) l = "stale label of the slot";
}

TEST(CadSlotParamBlock, TheBlockOfACalculationSlotMatchesTheReference) {
  fill_cogg_calc(1);
  EXPECT_EQ(block(1), quelm::test::read_file(quelm::test::fixture("templates/cad_slot_block.txt")));
  // The slot shows the catalogue's wording afterwards.
  EXPECT_EQ(slot(1).labels[0].text(), "Move Action: rotate=0; linear=1       m.");
  EXPECT_EQ(slot(1).labels[13].text(), "--");
}

TEST(CadSlotParamBlock, HeadingByGroupAndTheThirdCountLabelOfTheLaterSlots) {
  fill_cogg_calc(4);
  slot(4).count_labels[2] = "Own third label of the slot";
  const std::string later = block(4);
  EXPECT_NE(later.find("\nOwn third label of the slot           \t  3000.000\n"), std::string::npos);

  slot(4).group = 10;
  slot(4).entry = 4;  // GWStator
  EXPECT_EQ(block(4).substr(0, 80).find(" CAD-Parameter Data:\n"), 58u);
}

TEST(CadSlotParamBlock, PlacesOutsideTheCatalogueWriteNothing) {
  fill_cogg_calc(3);
  for (auto [g, e] : {std::pair{0, 4}, std::pair{21, 4}, std::pair{11, 21}, std::pair{11, 0}}) {
    slot(3).group = g;
    slot(3).entry = e;
    EXPECT_EQ(block(3), "") << g << " " << e;
  }
  EXPECT_EQ(block(0), "");
  EXPECT_EQ(block(101), "");
}

}  // namespace
}  // namespace quelm::model::cad_slot_param_block_test
