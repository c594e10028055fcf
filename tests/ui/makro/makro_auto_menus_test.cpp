// The fill tables of the MAKRO_AUTO template choice menus in the automatic mode: the values
// each row proposes, the layer codes, the warnings after the fill and the refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "cmsk/builtin_masks.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_node_chains.h"
#include "model/db_test_helpers.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/template_state.h"
#include "msk/mask_fixture.h"
#include "io/files/file_units.h"
#include "msk/input_log.h"
#include "msk/mask_front.h"
#include "msk/msk_state.h"
#include "store/buffers/work_buffers.h"
#include "support/test_support.h"
#include "model/transform/message_log.h"
#include "ui/makro/makro_auto_menus.h"
#include "calc/makro/makro_auto_state.h"

namespace quelm::ui {
namespace makro_auto_menus_test {
namespace {

constexpr const char* kTwoLayer = " This rotor is not suitable for two layer winding input! ";

class MakroMenus : public testing::Test {
 protected:
  void SetUp() override {
    reset_state();
    state().base.messages = std::make_unique<model::test::MessageLineLog>(said);
  }
  MakroMenuCall call(int& item, int group) {
    return MakroMenuCall{item, group, last_group, last_item, status, gpar, ipar, 1.0f};
  }
  // The record as {position: value} of its non-zero entries.
  static std::map<int, float> filled() {
    std::map<int, float> out;
    const auto& p = calc::makro_auto_state().choice.p;
    for (std::size_t i = 0; i < p.size(); ++i)
      if (p[i] != 0.0f) out[static_cast<int>(i) + 1] = p[i];
    return out;
  }
  std::vector<std::string> said;
  int last_group = 0, last_item = 0, status = 7;
  model::TplGpar gpar{};
  model::TplIpar ipar{};
};

TEST_F(MakroMenus, RotorOneWithTwoLayersIsFilledThenWarned) {
  int item = 1;
  const MakroRotorDims d = {100, 40, 3, 1, 2, 0.6f};
  makro_auto_rotor_wdg_menu(call(item, 2), d);
  EXPECT_EQ(filled(), (std::map<int, float>{{1, 20}, {2, 20}, {7, 50}}));
  EXPECT_EQ(said, std::vector<std::string>{kTwoLayer});
  EXPECT_EQ(status, 0);
  EXPECT_EQ(calc::makro_auto_state().choice.rotor_side, 1);
}

TEST_F(MakroMenus, StatorRotorThreeTakesItsLayerCodeFromTheRotorLayers) {
  struct Case {
    float layers;
    float p12;
  };
  for (const Case c : {Case{1, 2}, Case{2, 1}, Case{0, 0}}) {
    int item = 12;
    const MakroRotorDims d = {100, 40, 3, 1, c.layers, 0.6f};
    makro_auto_rotor_wdg_menu(call(item, 2), d);
    EXPECT_EQ(calc::makro_auto_state().choice.p[11], c.p12) << c.layers;
    EXPECT_EQ(calc::makro_auto_state().choice.p[0], 40.0f);
    EXPECT_EQ(calc::makro_auto_state().choice.p[1], 100.0f);
    EXPECT_EQ(calc::makro_auto_state().choice.p[10], 3.0f);
  }
  EXPECT_TRUE(said.empty());
}

TEST_F(MakroMenus, TheHighSpeedRotorWidensItsMeshWhenTheStatorIsATemplate) {
  const MakroRotorDims d = {10, 20, 0, 0, 0, 2};
  for (const float s : {1.0f, 0.0f}) {
    int item = 10;
    makro_auto_rotor_menu(call(item, 2), d, s);
    EXPECT_EQ(filled(), (std::map<int, float>{{1, 20}, {15, 16}, {14, s == 0.0f ? 3.0f : 2.0f}}))
        << s;
  }
}

TEST_F(MakroMenus, AnItemWithoutARowLeavesTheRecord) {
  const MakroRotorDims d = {100, 40, 3, 1, 1, 0.6f};
  int item = 2;
  makro_auto_rotor_menu(call(item, 2), d, 1.0f);
  const auto before = filled();
  ASSERT_FALSE(before.empty());
  for (const int none : {15, 16, 17}) {
    item = none;
    makro_auto_rotor_menu(call(item, 2), d, 1.0f);
    EXPECT_EQ(filled(), before) << none;
    makro_auto_rotor_wdg_menu(call(item, 2), d);
    EXPECT_EQ(filled(), before) << none;
  }
  EXPECT_TRUE(said.empty());
  // The stator menu starts from an empty record.
  item = 17;
  makro_auto_stator_menu(call(item, 1), MakroStatorDims{200, 120, 0.6f, 2, 2});
  EXPECT_TRUE(filled().empty());
  EXPECT_EQ(calc::makro_auto_state().choice.rotor_side, 0);
}

TEST_F(MakroMenus, TheKsStatorsOfTheAutomaticModeCodeThreeLayersAsOne) {
  struct Case {
    int item;
    int code_at;
  };
  for (const Case c : {Case{8, 14}, Case{9, 11}, Case{10, 10}}) {
    for (const float layers : {1.0f, 2.0f, 3.0f}) {
      int item = c.item;
      makro_auto_stator_menu(call(item, 1), MakroStatorDims{200, 120, 0.6f, layers, 2});
      const float want = layers == 2.0f ? 2.0f : (layers == 3.0f ? 1.0f : 0.0f);
      EXPECT_EQ(calc::makro_auto_state().choice.p[static_cast<std::size_t>(c.code_at - 1)], want)
          << c.item << " " << layers;
      EXPECT_EQ(calc::makro_auto_state().choice.p[0], 200.0f);
      EXPECT_EQ(calc::makro_auto_state().choice.p[1], 120.0f);
    }
  }
}

TEST_F(MakroMenus, RefusalsClearTheRecordAndNameTheReason) {
  const MakroRotorDims r = {100, 40, 3, 1, 1, 0.6f};
  const MakroStatorDims s = {200, 120, 0.6f, 2, 2};
  struct Case {
    int menu;  // 0 rotor with winding, 1 rotor magnets, 2 stator magnets, 3 stator
    int item;
    const char* text;
  };
  const Case cases[] = {
      {0, 5, " This rotor is not suitable for winding input! "},
      {0, 14, " This rotor is not suitable for winding input! "},
      {1, 4, " Not yet implemented for use with automatical macro! "},
      {1, 9, " Not yet implemented for linear magnet motors! "},
      {1, 13, " Not yet implemented for this cad file! "},
      {2, 3, " Not yet available as Stator Magnet! "},
      {2, 16, " Not yet implemented for Stator Magnets! "},
      {3, 6, " Not yet implemented for use with automatical macro! "},
      {3, 12, " Macro does not work with linear stators until now! "},
      {3, 15, " Macro does not work with this stator until now! "},
  };
  for (const Case& c : cases) {
    said.clear();
    calc::makro_auto_state().choice.p.fill(5.0f);
    int item = c.item;
    switch (c.menu) {
      case 0: makro_auto_rotor_wdg_menu(call(item, 2), r); break;
      case 1: makro_auto_magnet_menu(call(item, 3), r, 1.0f); break;
      case 2: makro_auto_stator_magnet_menu(call(item, 3), s); break;
      default: makro_auto_stator_menu(call(item, 1), s); break;
    }
    EXPECT_TRUE(filled().empty()) << c.menu << " " << c.item;
    EXPECT_EQ(said, std::vector<std::string>{c.text}) << c.menu << " " << c.item;
  }
}

TEST_F(MakroMenus, StatorOneWithTwoLayersKeepsTheEmptyRecord) {
  int item = 1;
  makro_auto_stator_menu(call(item, 1), MakroStatorDims{200, 120, 0.6f, 2, 2});
  EXPECT_TRUE(filled().empty());
  EXPECT_EQ(said, std::vector<std::string>{" Only single layer winding possible with Stator 1! "});
  said.clear();
  makro_auto_stator_menu(call(item, 1), MakroStatorDims{200, 120, 0.6f, 1, 2});
  EXPECT_EQ(filled(), (std::map<int, float>{{1, 60}, {6, 100}, {7, 100}}));
  EXPECT_TRUE(said.empty());
}

TEST_F(MakroMenus, TheMagnetSectorOfTheRotorSide) {
  const MakroRotorDims d = {135.156f, 62.573f, 2, 1, 0, 0.6666667f};
  int item = 1;
  makro_auto_magnet_menu(call(item, 3), d, 0.0f);
  EXPECT_EQ(filled(), (std::map<int, float>{{1, 135.156f / 2}, {2, 62.573f / 2}, {5, 0.6666667f},
                                           {6, 2}, {7, 62.573f / 2}}));
  makro_auto_magnet_menu(call(item, 3), d, 1.0f);
  EXPECT_EQ(filled().count(5), 0u);
}

// The three menu masks carry one item per template the menus reach, then UNDO and RETURN, each
// labelled as the user picks it (the rotor templates with two blanks after "Rotor").
TEST(MakroMenuMasks, EachMaskHasTheItemsOfItsMenu) {
  struct Case {
    const char* name;
    std::vector<std::string> labels;
  };
  const Case cases[] = {
      {"MFCADPRR.MASK",
       {"Rotor  1", "Rotor  2", "Rotor  3", "Rotor  4", "Rotor  5", "Rotor  7", "Rotor  8",
        "Rotor  KS 2", "Rotor  KS 3", "Rotor  HSM", "Rotor/Stator SR", "Stator/Rotor 3",
        "Stator/Rotor 4", "ASYN Rotor", "--------", "UNDO", "RETURN"}},
      {"MFCADPMM.MASK",
       {"Magnet Sector", "Magnet in Iron", "Magnet in Iron 2", "Magnet Stator 6", "Magnets",
        "Magnet Shell", "Magnet EMB", "Magnet VAC", "Magnet Linear", "Magnet in Iron 3",
        "Magnet in Iron 4", "Magnet Rotor FC", "Magnet Single Coil", "Magnet in Iron V",
        "Magnet BG", "Magnet+Reluctance", "Magnet in Iron 5", "Magnets New", "Magnet Rotor FC2",
        "UNDO", "RETURN"}},
      {"MFCADPAS.MASK",
       {"Stator 1", "Stator 2", "Stator/Rotor 3", "Stator 4", "Stator 41", "Stator 5",
        "Stator/Rotor 7", "Stator KS 1", "Stator KS 2", "Stator KS 3", "Stator/Rotor KW",
        "Stator 3 Lin", "Stator SR", "ASYN Stator", "Stator flux/swi", "Stator BG", "Stator 4 Lin",
        "UNDO", "RETURN"}}};
  for (const Case& c : cases) {
    const std::size_t items = c.labels.size();
    const cmsk::BuiltinMask* found = nullptr;
    for (const cmsk::BuiltinMask& m : cmsk::builtin_masks())
      if (m.name == c.name) found = &m;
    ASSERT_NE(found, nullptr) << c.name;
    ASSERT_EQ(found->fields.size(), items) << c.name;
    for (std::size_t k = 0; k < items; ++k)
      EXPECT_EQ(found->fields[k].name, "MG" + std::to_string(k + 1)) << c.name;
    // Every item sits at the start of its line of text.
    std::vector<std::string> rows;
    std::string screen(found->screen);
    if (!screen.empty() && screen.front() == '\n') screen.erase(0, 1);
    for (std::size_t from = 0; from <= screen.size();) {
      const std::size_t end = std::min(screen.find('\n', from), screen.size());
      rows.push_back(screen.substr(from, end - from));
      from = end + 1;
    }
    auto text_at = [&](std::size_t k) {
      const cmsk::BuiltinField& f = found->fields[k];
      const std::size_t r = static_cast<std::size_t>(f.row - 1);
      const std::string row = r < rows.size() ? rows[r] : std::string();
      const std::size_t at = static_cast<std::size_t>(f.col - 1);
      return at < row.size() ? row.substr(at, row.find("   ", at) - at) : std::string();
    };
    for (std::size_t k = 0; k < items; ++k) EXPECT_EQ(text_at(k), c.labels[k]) << c.name << " MG" << k + 1;
  }
}

}  // namespace
}  // namespace makro_auto_menus_test
}  // namespace quelm::ui

namespace quelm::ui {
namespace makro_auto_menus_test {
namespace {

// An input log of menu choices in the mask `mask`, as a session at the terminal records them,
// played back from the next choice on.
struct MenuLog {
  std::string mask;
  std::vector<int> items;
  void play(const quelm::test::ScratchDir& dir, const std::string& name) const {
    std::string text = mask + "  1 22  1 80\n";
    for (int item : items) {
      char line[32];
      std::snprintf(line, sizeof line, "  MENUE:%3d <RETURN> ", item);
      text += std::string(line) + "\n";
    }
    quelm::test::write_file(dir.file(name), text);
    msk::mskclose_rlog();
    msk::open_mask(mask, 0);
    msk::mskopen_rlog_file(dir.file(name));
  }
  bool all_read() const {
    return state().msk.masks->log_line_count >= static_cast<int>(items.size()) + 1;
  }
};

// The interactive menus played from an input log on a model of one node chain, whose undo copy
// is kept before a second chain is laid.
class MakroMenusAtTheTerminal : public quelm::test::MaskScreen {
 protected:
  void SetUp() override {
    start("MFCADPMM");
    reset_state();
    state().base.messages = std::make_unique<model::test::MessageLineLog>(said);
    dir.enter();
    int unit = 0;
    io::file_open(dir.file("model.TMC"), io::kFormBinary, io::kModeNew, unit);
    state().io.file_units->work_unit(io::WorkFile::Tmc) = unit;
    lay_chain(0.0f);
    store::save_wrkbuf_tmp_new();
    lay_chain(0.01f);
  }
  static void lay_chain(float y) {
    model::test::add_chain(model::test::add_node(0.0f, y), model::test::add_node(0.01f, y));
  }
  MakroMenuCall call(int& item, int group) {
    return MakroMenuCall{item, group, last_group, last_item, status, gpar, ipar, 0.0f};
  }
  quelm::test::ScratchDir dir;
  std::vector<std::string> said;
  int last_group = 0, last_item = 0, status = 7;
  model::TplGpar gpar{0.0f, 0.0f, 30.0f};
  model::TplIpar ipar{};
};

// UNDO puts the model back to the copy taken before the menu and resets the side's mark: the
// magnet menus the zero angle gpar(3), the stator menu its marker; RETURN leaves the record and
// the menu.
TEST_F(MakroMenusAtTheTerminal, UndoRestoresTheModelAndResetsTheSidesMark) {
  struct Case {
    const char* name;
    const char* mask;
    int undo, ret;
    bool stator;
  };
  for (const Case c : {Case{"rotor magnets", "MFCADPMM", 20, 21, false},
                       Case{"stator", "MFCADPAS", 18, 19, true}}) {
    SCOPED_TRACE(c.name);
    auto& present = model::ndchn_state().tpl.stator_rotor_present;
    present = {1, 1};
    gpar[2] = 30.0f;
    calc::makro_auto_state().choice.p.fill(0.0f);
    calc::makro_auto_state().choice.p[0] = 5.0f;
    const MenuLog log{c.mask, {c.undo, c.ret}};
    log.play(dir, "undo.MLO");
    int item = 3;
    if (c.stator) {
      makro_auto_stator_menu(call(item, 1), MakroStatorDims{100, 60, 0.6f, 1, 3});
    } else {
      makro_auto_magnet_menu(call(item, 3), MakroRotorDims{100, 40, 3, 1, 1, 0.6f}, 0.0f);
    }
    EXPECT_TRUE(log.all_read());
    EXPECT_EQ(item, c.ret);
    EXPECT_EQ(model::get_numnc(), 1) << "the chain laid after the copy is gone";
    EXPECT_EQ(gpar[2], c.stator ? 30.0f : 0.0f);
    EXPECT_EQ(present[0], c.stator ? 0 : 1);
    EXPECT_EQ(present[1], 1);
    // The stator menu starts from an empty record; RETURN leaves it as it is.
    EXPECT_EQ(calc::makro_auto_state().choice.p[0], c.stator ? 0.0f : 5.0f);
    EXPECT_EQ(status, 4) << "RETURN is acted on afresh";
    // The undo copy stays for the next UNDO.
    lay_chain(0.01f);
  }
}

// A template chosen at the terminal is filled, then its parameter dialog opens on the proposal
// (status 4) and is left by its RETURN; the menu stays until its own RETURN.
TEST_F(MakroMenusAtTheTerminal, AChosenTemplateIsFilledAndItsDialogAskedFor) {
  model::init_cad_param();
  // The dialog's menu: LOCAL FILDAT SAVEAS (EXPORT for the CAD masks) RETURN.
  const int dialog_return = model::is_cad_mask(3, 1) ? 5 : 4;
  const MenuLog log{"MFCADPMM", {1, dialog_return, 21}};
  log.play(dir, "pick.MLO");
  auto& saved = state().model.templates->cad_param_saved;
  saved.fill(-1.0f);
  int item = 5;
  makro_auto_magnet_menu(call(item, 3), MakroRotorDims{100, 40, 3, 1, 1, 0.6f}, 0.0f);
  EXPECT_TRUE(log.all_read()) << "the dialog took its answer, the menu its RETURN";
  EXPECT_EQ(item, 21);
  EXPECT_EQ(calc::makro_auto_state().choice.p[0], 50.0f);
  EXPECT_EQ(calc::makro_auto_state().choice.p[4], 0.6f);
  EXPECT_EQ(status, 4);
  EXPECT_EQ(last_item, 21);
  // The dialog started from the proposal, not from the template's stored set.
  EXPECT_EQ(saved, calc::makro_auto_state().choice.p);
  EXPECT_EQ(std::find_if(said.begin(), said.end(),
                         [](const std::string& s) {
                           return s.find("not available") != std::string::npos;
                         }),
            said.end());
}


// At the terminal the KS stators code three winding layers as two (the automatic mode as one).
TEST_F(MakroMenusAtTheTerminal, TheKsStatorsCodeThreeLayersAsTwo) {
  for (const int at : {14, 11, 10}) {
    const int ks = at == 14 ? 8 : (at == 11 ? 9 : 10);
    SCOPED_TRACE(ks);
    // The stator chosen, its dialog left by RETURN (the general template mask has EXPORT).
    const MenuLog log{"MFCADPAS", {ks, 5, 19}};
    log.play(dir, "ks.MLO");
    int item = 1;
    last_group = last_item = 0;
    makro_auto_stator_menu(call(item, 1), MakroStatorDims{200, 120, 0.6f, 3, 2});
    EXPECT_TRUE(log.all_read());
    EXPECT_EQ(calc::makro_auto_state().choice.p[static_cast<std::size_t>(at - 1)], 2.0f);
  }
}


// A run without a user is not held at the menu: it names why and leaves the record.
TEST_F(MakroMenusAtTheTerminal, AnUnattendedRunChoosesNothing) {
  class Unattended : public model::test::MessageLineLog {
   public:
    using MessageLineLog::MessageLineLog;
    bool unattended_run() override { return true; }
  };
  state().base.messages = std::make_unique<Unattended>(said);
  calc::makro_auto_state().choice.p.fill(0.0f);
  calc::makro_auto_state().choice.p[0] = 5.0f;
  int item = 1;
  makro_auto_magnet_menu(call(item, 3), MakroRotorDims{100, 40, 3, 1, 1, 0.6f}, 0.0f);
  EXPECT_EQ(item, 21);
  EXPECT_EQ(calc::makro_auto_state().choice.p[0], 5.0f);
  EXPECT_EQ(model::get_numnc(), 2) << "nothing undone";
  ASSERT_EQ(said.size(), 1u);
  EXPECT_NE(said[0].find("needs a user"), std::string::npos);
}

}  // namespace
}  // namespace makro_auto_menus_test
}  // namespace quelm::ui
