// The windings masks through the mask layer on a fake terminal: the name and kind fields as the
// windings menu edits them, the direction walk of the coil sides with its "Correct" step back,
// the windings functions menu, and the region pick of a winding with its series and parallel
// questions.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "io/files/model_file_state.h"
#include "model/db/db_access.h"
#include "model/db/db_record_change.h"
#include "model/db/db_relations.h"
#include "model/db/db_subregions_windings.h"
#include "model/windings/wdg_at_point.h"
#include "model/windings/poc_file.h"
#include "model/windings/wdg_region_pick.h"
#include "model/templates/template_state.h"
#include "model/windings/winding_tables.h"
#include "msk/field_editors.h"
#include "msk/mask_library.h"
#include "ring_model.h"
#include "support/fake_terminal.h"
#include "support/test_support.h"
#include "ui/windings/coil_side_polarity.h"
#include "ui/windings/windings_menu.h"

namespace quelm::model {
namespace windings_masks_test {
namespace {

class WindingsMask : public testing::Test {
 protected:
  void SetUp() override {
    term = quelm::test::install_fake_terminal();
    msk::mskinit("MFCOIL");
  }
  std::shared_ptr<quelm::test::FakeTerminalData> term;
};

int stored(int sr) {
  SrFields s;
  read_sr(kByKey, sr, s);
  return s.curdir;
}

// A winding of four coil sides in slots 0 to 3, all stored +1.
std::vector<std::int32_t> four_coil_sides(int& wb) {
  test::Ring r = test::build_ring(test::RingSpec{});
  wb = 0;
  for (int s = 0; s < 4; ++s) {
    int status = 0;
    std::string text;
    const auto& l = r.slot_label[static_cast<std::size_t>(s)][0];
    def_wdg_se_xy(l.first, l.second, wb, 2, "W", 1.0f, 1.0f, 0.0f, 1, status, text);
  }
  std::vector<std::int32_t> srs;
  get_wb_sr_list(wb, srs);
  return srs;
}

// The windings menu edits the name in a buffer of 17 characters and the kind with the list of
// all four kinds; each mask's fields decide how much of them is offered: a name of up to ten
// characters, and the kinds the menu defines (wires or bar with a current, wires with a flux;
// the time-harmonic mask offers the wires alone). A space steps to the next kind, from the last
// back to the first.
TEST_F(WindingsMask, NameAndKindFieldsOfferWhatTheMenuDefines) {
  constexpr std::string_view kKinds =
      " WIRES & CURRENT  WIRES & FLUX     BAR & CURRENT    BAR & FLUX      ";
  struct Case {
    const char* mask;
    int last_kind;  // 0: the mask has no kind field
  } cases[] = {{"MFCOIL", 3}, {"MFCOILAC", 2}, {"MFCOILTS", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    reset_state();
    term = quelm::test::install_fake_terminal();
    msk::mskinit(c.mask);
    int term_key = 0, status = 0;
    std::string name(17, ' ');
    // The tenth character fills the field and ends the input; "KL" and the RETURN stay unread.
    term->type("ABCDEFGHIJKL\r");
    msk::mskchar("BRNAME", msk::kEditInput, name, 4, term_key, status);
    EXPECT_EQ(status, msk::kEditDone);
    EXPECT_EQ(name, "ABCDEFGHIJ       ");
    EXPECT_EQ(term->input.size(), 3u);
    term->input.clear();
    if (c.last_kind == 0) continue;
    for (const int steps : {c.last_kind - 1, c.last_kind}) {
      int kind = 1;
      term->type(std::string(static_cast<std::size_t>(steps), ' ') + "\r");
      msk::mskchoice("DCCTYP", msk::kEditInput, kKinds, 17, 4, kind, term_key, status);
      EXPECT_EQ(kind, steps == c.last_kind ? 1 : c.last_kind) << steps << " steps";
      EXPECT_TRUE(term->input.empty());
    }
  }
}

TEST_F(WindingsMask, DirectionWalkStepsBackOnCorrect) {
  int wb = 0;
  const std::vector<std::int32_t> srs = four_coil_sides(wb);
  // The proposals alternate from OUT (the first coil side shows -1): answers IN, IN, Correct
  // (coil side 2 again), OUT, OUT, IN; a blank steps to the next button.
  term->type(" \r"    // 1: OUT proposed, IN
             "\r"     // 2: IN proposed, IN
             "  \r"   // 3: OUT proposed, Correct
             "\r"     // 2 again: OUT proposed, OUT
             "  \r"   // 3: IN proposed, OUT
             " \r");  // 4: OUT proposed, IN
  ui::def_wdg_polarity(wb, 0);
  EXPECT_TRUE(term->input.empty());
  // Shown IN, OUT, OUT, IN: stored -1, +1, +1, -1 in an x-y model.
  EXPECT_EQ(stored(srs[0]), -1);
  EXPECT_EQ(stored(srs[1]), 1);
  EXPECT_EQ(stored(srs[2]), 1);
  EXPECT_EQ(stored(srs[3]), -1);
}

TEST_F(WindingsMask, DirectionReviewProposesThePresentDirectionAndStepsBackOnCorrect) {
  int wb = 0;
  const std::vector<std::int32_t> srs = four_coil_sides(wb);
  // All stored +1, shown -1: OUT is proposed until a coil side shows +1.
  term->type("  \r"   // 1: Correct at the first coil side keeps it and moves on
             " \r"    // 2: IN
             "  \r"   // 3: Correct, coil side 2 again
             "\r"     // 2: IN proposed (it shows +1 now), taken
             "\r"     // 3: OUT
             " \r");  // 4: IN
  int status = -1;
  std::string message;
  ui::check_wdg_dirs(wb, status, message);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(term->input.empty());
  EXPECT_EQ(stored(srs[0]), 1);
  EXPECT_EQ(stored(srs[1]), -1);
  EXPECT_EQ(stored(srs[2]), 1);
  EXPECT_EQ(stored(srs[3]), -1);
  ui::check_wdg_dirs(0, status, message);  // no winding: nothing asked
  EXPECT_EQ(status, 0);
}

TEST_F(WindingsMask, AnsweringOutStoresByTheCoordinateSystem) {
  for (auto [system, want] : {std::pair{kCoordPolar, 1}, std::pair{kCoordRz, -1}}) {
    int wb = 0;
    const std::vector<std::int32_t> srs = four_coil_sides(wb);
    control().coord_system = system;
    change_sr(srs[0], [](SrFields& s) { s.curdir = 1; });
    // Proposed: OUT for an x-y model (shows -1), IN for r-z; step to OUT.
    term->type(system == kCoordRz ? "  \r" : "\r");
    ui::def_coil_side_polarity(wb, srs[0]);
    EXPECT_EQ(stored(srs[0]), want);
    EXPECT_TRUE(term->input.empty());
    reset_state();
    term = quelm::test::install_fake_terminal();
    msk::mskinit("MFCOIL");
  }
}

TEST_F(WindingsMask, FunctionsMenuShiftsTheWindingsAndReturns) {
  test::RingSpec spec;
  test::Ring r = test::build_ring(spec);
  int wb = 0;
  for (int s = 0; s < 6; ++s) {
    int status = 0;
    std::string text;
    const auto& l = r.slot_label[static_cast<std::size_t>(s)][0];
    def_wdg_se_xy(l.first, l.second, wb, 2, "W", 1.0f, 1.0f, 0.0f, s < 3 ? 1 : -1, status, text);
  }
  state().model.templates->wdg_shift_radius = 0.04f;
  // Item 9 "Shift winding", then item 10 "RETURN".
  std::string keys;
  for (int i = 0; i < 8; ++i) keys += "\x1b[B";
  keys += "\r";
  for (int i = 0; i < 9; ++i) keys += "\x1b[B";
  keys += "\r";
  term->type(keys);
  ui::WdgMenuArgs args;
  ui::wdg_functions_menu(args);
  EXPECT_TRUE(term->input.empty());
  EXPECT_EQ(args.field_index, 3);
  EXPECT_EQ(args.num_windings, 1);
  // Slot 5 holds now what slot 0 held (shifted one slot back round).
  int se = r.slot_se[5][0], sr = 0, owner = 0;
  get_upkeys_se(kByKey, se, sr, owner);
  EXPECT_EQ(owner, 1);
  EXPECT_EQ(stored(sr), 1);
}

// The region pick: the second area asks whether every later one goes in series; No asks series
// or parallel per area.
TEST_F(WindingsMask, RegionPickSeriesAndParallel) {
  test::Ring r = test::build_ring(test::RingSpec{});
  WdgPickArgs a;
  a.name = "W";
  auto pick = [&](int slot) {
    const auto& l = r.slot_label[static_cast<std::size_t>(slot)][0];
    pick_wdg_region(l.first, l.second, 1, a);
  };
  pick(0);
  ASSERT_NE(a.winding, 0);
  EXPECT_EQ(a.areas, 1);
  term->type("\x1bOS\r"   // all in series ? Yes proposed, PF4 to No
             "\r");        // series or parallel: series proposed
  pick(1);
  term->type("\x1bOR\r");  // PF3 to parallel
  pick(2);
  EXPECT_TRUE(term->input.empty());
  EXPECT_EQ(a.areas, 3);
  std::vector<std::int32_t> srs;
  get_wb_sr_list(a.winding, srs);
  ASSERT_EQ(srs.size(), 2u);  // the third area joined the second coil side
  std::vector<std::int32_t> ses;
  int key = srs[1];
  get_sr_se(kByKey, key, ses);
  EXPECT_EQ(ses.size(), 2u);
  // Taking back areas: the last, and with the last one the whole winding.
  pick_wdg_region(0, 0, 0, a);
  pick_wdg_region(0, 0, 0, a);
  EXPECT_EQ(a.areas, 1);
  pick_wdg_region(0, 0, 0, a);
  EXPECT_EQ(a.areas, 0);
  EXPECT_EQ(a.winding, 0);
  EXPECT_EQ(get_numwb(), 0);
}

// Two areas in one coil side (the second in parallel): taking the second back takes the coil
// side, and with it the winding; the next pick starts a new winding.
TEST_F(WindingsMask, RegionPickTakingBackTheOnlyCoilSideEndsTheWinding) {
  test::Ring r = test::build_ring(test::RingSpec{});
  WdgPickArgs a;
  a.name = "W";
  auto pick = [&](int slot) {
    const auto& l = r.slot_label[static_cast<std::size_t>(slot)][0];
    pick_wdg_region(l.first, l.second, 1, a);
  };
  pick(0);
  term->type("\x1bOS\r"   // all in series ? No
             "\x1bOR\r");  // parallel
  pick(1);
  ASSERT_EQ(a.areas, 2);
  std::vector<std::int32_t> sides;
  ASSERT_EQ(get_wb_sr_list(a.winding, sides), 1);
  pick_wdg_region(0, 0, 0, a);
  EXPECT_EQ(a.winding, 0);
  EXPECT_EQ(a.areas, 0);
  EXPECT_EQ(get_numwb(), 0);
  pick(2);
  EXPECT_TRUE(term->input.empty());
  ASSERT_NE(a.winding, 0);
  EXPECT_EQ(a.areas, 1);
  EXPECT_EQ(get_numwb(), 1);
  int se = r.slot_se[2][0], sr = 0, owner = 0;
  get_upkeys_se(kByKey, se, sr, owner);
  EXPECT_EQ(owner, a.winding);
}

TEST_F(WindingsMask, RegionPickAnsweredYesConnectsInSeriesWithoutAsking) {
  test::Ring r = test::build_ring(test::RingSpec{});
  WdgPickArgs a;
  for (int slot = 0; slot < 4; ++slot) {
    if (slot == 1) term->type("\r");  // Yes, as proposed
    const auto& l = r.slot_label[static_cast<std::size_t>(slot)][0];
    pick_wdg_region(l.first, l.second, 1, a);
  }
  EXPECT_TRUE(term->input.empty());
  std::vector<std::int32_t> srs;
  get_wb_sr_list(a.winding, srs);
  EXPECT_EQ(srs.size(), 4u);
  // A region of a winding ends the winding being defined.
  WdgPickArgs b;
  const auto& l = r.slot_label[0][0];
  term->type("\r");  // the message box
  pick_wdg_region(l.first, l.second, 1, b);
  EXPECT_EQ(b.winding, 0);
  EXPECT_EQ(b.areas, 0);
}

TEST_F(WindingsMask, PocWriterAsksItsValuesOnTheMask) {
  quelm::test::ScratchDir dir;
  dir.enter();
  test::three_phase_ring();
  state().io.model_file->model_name = "motor";
  state().base.machine->num_pol_pair = 1;
  // All windings; 4 poles (the linear period is not asked in a polar model), no skew, the
  // shape as proposed; then the output-file dialog, folder and name kept.
  term->type("\r4\r\r\r\r" "\r\r");
  int n = 0;
  create_poc_file(n);
  EXPECT_TRUE(term->input.empty());
  EXPECT_NE(term->output.find("motor_4p"), std::string::npos)
      << "the dialog proposes the name the file is written with";
  EXPECT_TRUE(std::filesystem::exists(dir.file("motor_4p.poc")));
  EXPECT_EQ(state().base.machine->move_period, 180.0f);
  EXPECT_EQ(state().base.machine->num_pol_pair, 2);
}

}  // namespace
}  // namespace windings_masks_test
}  // namespace quelm::model
