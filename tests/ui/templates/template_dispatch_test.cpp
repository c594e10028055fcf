#include "ui/templates/template_dispatch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/multi/calc_results.h"
#include "model/runs/multi_ctrl.h"
#include "grf/replayed_picks.h"
#include "model/airgap/band_fixture.h"
#include "model/chains/ndchn_line.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/db/point_search.h"
#include "model/geometry/window_extent.h"
#include "model/materials/loss_data.h"
#include "model/materials/mc_curve_data.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/param_texts.h"
#include "model/templates/template_records.h"
#include "model/templates/template_state.h"
#include "model/transform/message_log.h"
#include "store/buffers/work_buffers.h"
#include "store/modelfile/model_file_open.h"
#include "io/files/file_dirs.h"
#include "io/files/file_units.h"
#include "io/files/model_file_state.h"
#include "support/test_support.h"
#include "ui/templates/cad_param_fetch.h"
#include "ui/templates/data_sheet_step.h"
#include "ui/templates/dispatch_table.h"

namespace quelm::ui {
namespace dispatch_test {

using model::CadParamHistory;
using model::CadParamTable;

using MessageLog = model::test::MessageLineLog;

CadParamTable& tables() { return *state().model.cad_params; }
CadParamHistory& history() { return *state().model.cad_history; }
model::TemplateState& front() { return *state().model.templates; }
std::array<std::int32_t, 2>& markers() { return model::ndchn_state().tpl.stator_rotor_present; }

// One confirmed mask: the macro's place, its values and texts.
struct Mask {
  int group = 0, entry = 0;
  TplPar par{};
  TplGpar gpar{};
  TplIpar ipar{};
  int ierr = 0;
  MaskTexts texts;

  void run() { makro_dispatch(group, entry, par, gpar, ipar, ierr, texts); }
  std::size_t cell() const { return CadParamTable::cell(group, entry); }
};

// The mask of the macro of that name in the catalogue, with a text line per parameter.
Mask mask_of(std::string_view name) {
  Mask m;
  for (int g = 1; g <= model::kCadGroups && m.group == 0; ++g) {
    for (int e = 1; e <= model::kCadEntries; ++e) {
      if (tables().name(g, e) == name) {
        m.group = g;
        m.entry = e;
        break;
      }
    }
  }
  EXPECT_NE(m.group, 0) << name;
  for (std::size_t p = 0; p < m.texts.lines.size(); ++p)
    m.texts.lines[p] = "mask line " + std::to_string(p + 1);
  return m;
}

class TemplateMask : public testing::Test {
 protected:
  void SetUp() override { state().base.messages = std::make_unique<MessageLog>(said); }

  // The default state again, its messages kept here from none.
  void fresh_state() {
    reset_state();
    said.clear();
    state().base.messages = std::make_unique<MessageLog>(said);
  }

  // Two node chains: the model is not a new one, the template state survives.
  void two_chains() {
    model::set_window_extent(0.0f, 0.0f, 0.1f, 0.1f, 0);
    line(0.0f, 0.0f, 0.1f, 0.0f);
    line(0.0f, 0.05f, 0.1f, 0.05f);
    ASSERT_GE(model::get_numnc(), 2);
  }
  static void line(float x1, float y1, float x2, float y2) { model::ndchn_line(x1, y1, x2, y2, 2, 0.0f); }

  bool said_text(const std::string& text) const {
    for (const std::string& s : said)
      if (s == text) return true;
    return false;
  }

  std::vector<std::string> said;
};

TEST_F(TemplateMask, ANewModelStartsWithAClearedHistoryAndRegionTable) {
  for (int chains : {0, 1}) {
    SCOPED_TRACE(chains);
    reset_state();
    if (chains == 1) line(0.0f, 0.0f, 0.1f, 0.0f);
    ASSERT_EQ(model::get_numnc(), chains);
    CadParamHistory::Slot& s = history().slot(100);
    s.name = "STATOR_2";
    s.group = 1;
    s.values[29] = 5.0f;
    s.count_labels[3] = "kept";
    s.ints[3] = 9;
    model::TplEntryList& list = *state().model.tpl_entries;
    list.n_high = 4;
    list.entries[199].x = 0.3f;
    list.entries[199].codes = {2, 0, 7, 7, 7};
    list.entries[199].name = "StZa";
    front().last_tpl_key = {2, 1};
    markers() = {1, 2};
    state().base.machine->fc_radius = 0.04f;

    Mask m = mask_of("draw_multi");  // a macro that runs nothing
    m.run();

    for (const CadParamHistory::Slot& h : history().slots) {
      EXPECT_EQ(h.name.text(), "--");
      EXPECT_EQ(h.text.text(), "--");
      EXPECT_EQ(h.labels[29].text(), "--");
      EXPECT_EQ(h.group, 0);
    }
    EXPECT_EQ(s.values[29], 0.0f);
    EXPECT_EQ(s.count_labels[3].text(), "kept");  // counts 4..10 are left
    EXPECT_EQ(s.ints[3], 9);
    EXPECT_EQ(list.n_high, 0);
    EXPECT_EQ(list.entries[199].x, 0.0f);
    EXPECT_EQ(list.entries[199].codes, (std::array<std::int32_t, 5>{0, 1, 0, 0, 0}));
    EXPECT_TRUE(list.entries[199].name.is_blank());
    EXPECT_EQ(front().last_tpl_key, (std::array<std::int32_t, 2>{0, 0}));
    EXPECT_EQ(markers(), (std::array<std::int32_t, 2>{0, 0}));
    EXPECT_EQ(state().base.machine->fc_radius, 0.0f);
  }
}

// A model with its work files, whose temporary buffer holds a marked state.
class RepeatedTemplate : public TemplateMask {
 protected:
  void SetUp() override {
    TemplateMask::SetUp();
    dir_.enter();
    store::file_fem_open("motor.I7", io::kModeNew, 1);
    two_chains();
  }
  quelm::test::ScratchDir dir_;
};

TEST_F(RepeatedTemplate, OnlyTheSameTemplateAgainStartsFromTheTemporaryModel) {
  struct Case {
    const char* name;
    std::array<std::int32_t, 2> last_key;
    int with_nodes;
    bool restored;
    int magnet_bg_state = 0;
  } cases[] = {
      {"ROTOR_1", {2, 1}, 1, true},
      {"STATOR_2", {2, 1}, 1, false},  // same sum of group and entry, another macro
      {"ROTOR_1", {2, 1}, 0, false},   // templates without nodes keep the model
      {"FE-Losses-1", {6, 1}, 1, false},
      {"conduct-data", {6, 6}, 1, false},
      {"Gen_winding", {13, 1}, 1, false},
      {"Magnet_BG", {0, 0}, 0, true},  // starts afresh from the temporary model
      {"Magnet_BG", {0, 0}, 0, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    front().deform_range_radius = 0.02f;
    store::save_wrkbuf_tmp_new();
    front().deform_range_radius = 0.05f;
    front().last_tpl_key = c.last_key;
    front().magnet_bg_state = c.magnet_bg_state;
    control().ndchn_with_nodes = c.with_nodes;
    Mask m = mask_of(c.name);
    m.run();
    EXPECT_EQ(front().deform_range_radius, c.restored ? 0.02f : 0.05f);
  }
}

TEST_F(RepeatedTemplate, ATemplateRunBecomesTheLastTemplate) {
  Mask m = mask_of("STATOR_2");
  front().last_tpl_key = {2, 1};
  m.run();
  EXPECT_EQ(front().last_tpl_key, (std::array<std::int32_t, 2>{1, 2}));
}

// The table line of parameter 1 after a run: the mask's line after a second store, the
// catalogue's after the data-sheet step alone.
std::string stored_line(const Mask& m) { return tables().param_line[0][m.cell()].str(); }
std::string catalogue_line(const Mask& m) {
  model::ParamLines lines;
  std::string title;
  int n = 0;
  model::input_text(m.group, m.entry, lines, title, n, 53, 40);
  return std::string(trimmed(lines[0]));
}

TEST_F(TemplateMask, ColourgrdIsStoredOnceAndNotRecorded) {
  struct Case {
    const char* name;
    bool second_store;
  } cases[] = {{"colourgrd", false}, {"draw_multi", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Mask m = mask_of(c.name);
    m.par[0] = 4.5f;
    m.texts.lines[0] = "a line the catalogue does not hold";
    m.run();
    EXPECT_EQ(tables().value[0][m.cell()], 4.5f);
    EXPECT_EQ(stored_line(m), c.second_store ? m.texts.lines[0] : catalogue_line(m));
    EXPECT_EQ(front().tpl_recorded_flag, 0);
  }
}

TEST_F(TemplateMask, GuardsOnTheFirstTwoParameters) {
  struct Case {
    const char* name;
    float p1, p2;
    bool runs;         // the routine is asked for
    bool second_store; // the call went on to the second store
  } cases[] = {
      {"STATOR_KS2", 10, 20, false, false}, {"STATOR_KS3", 20, 20, false, false},
      {"STATOR_KS2", 30, 20, true, true},   {"Magnet Iron 3", 20, 20, false, true},
      {"Magnet Iron 2", 10, 20, false, true}, {"Magnet Iron 5", 30, 20, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.p1));
    reset_state();
    state().base.messages = std::make_unique<MessageLog>(said);
    said.clear();
    Mask m = mask_of(c.name);
    m.par[0] = c.p1;
    m.par[1] = c.p2;
    m.run();
    EXPECT_EQ(!said.empty(), c.runs);
    EXPECT_EQ(stored_line(m), c.second_store ? m.texts.lines[0] : catalogue_line(m));
    EXPECT_EQ(tables().value[1][m.cell()], c.p2);  // the mask's values are kept in any case
  }
}

// A call that fails leaves the model as it was, and the marks of its sides with it: whichever
// side the row's rule would mark (by the radii, by the magnet side, before or after the
// routine), the marks stay those of the call.
TEST_F(TemplateMask, AFailedCallKeepsTheMarksOfTheModel) {
  struct Case {
    const char* name;
    float p1, p2, p10;
  } cases[] = {
      {"Magnet Iron 3", 30, 20, 0}, {"Magnet Iron V", 20, 20, 0}, {"Magnet Iron V", 30, 20, 0},
      {"STATOR_7", 30, 20, 0},      {"STAT/ROT_7", 20, 30, 0},    {"STATOR_KS1", 30, 20, 0},
      {"MAGNET", 20, 0, 30},        {"MAGNET", 20, 0, 10},        {"ROTOR_3PM", 0, 0, 0},
      {"Linmot 4", 0, 0, 0},        {"ROTOR_KS2", 0, 0, 0},       {"QB_RT_extern", 0, 0, 0},
  };
  two_chains();
  control().ndchn_with_nodes = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.p1) + " " + std::to_string(c.p2));
    markers() = {5, 6};
    const FixedText<15> name(c.name);
    const DispatchRow* row = find_dispatch_row(DispatchStep::Template, name, 1);
    ASSERT_NE(row, nullptr);
    int group = 1, entry = 1, ierr = 0;
    TplPar par{};
    par[0] = c.p1;
    par[1] = c.p2;
    par[9] = c.p10;
    TplGpar gpar{};
    TplIpar ipar{};
    MaskTexts texts;
    DispatchCall call{group, entry, par, gpar, ipar, ierr, texts, name};
    run_dispatch_row(*row, call);
    EXPECT_NE(ierr, 0);
    EXPECT_EQ(markers(), (std::array<std::int32_t, 2>{5, 6}));
  }
}

// A call that builds (the macro's default set, on a new model) marks the side its row's rule
// names, with the group of its macro.
TEST_F(TemplateMask, ABuiltCallMarksTheSideOfItsRule) {
  struct Case {
    const char* name;
    std::array<std::int32_t, 2> markers;  // from {0, 0}; -1: the macro's group (the side marked)
  } cases[] = {
      {"STATOR_KS1", {-1, 0}},  // by the radii
      {"STATOR_7", {-1, 0}},
      {"Magnet Iron V", {0, -1}},  // by the pocket's radii
      {"ROTOR_KS2", {0, -1}},      // always the rotor
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh_state();
    control().ndchn_with_nodes = 1;
    Mask m = mask_of(c.name);
    CadLabels labels;
    std::string title;
    int g = m.group, e = m.entry;
    get_cad_param(g, e, m.par, m.gpar, m.ipar, labels, 0, title, 0);
    markers() = {0, 0};
    m.run();
    ASSERT_EQ(m.ierr, 0);
    EXPECT_GT(model::get_numel(), 50);
    std::array<std::int32_t, 2> expected = c.markers;
    for (std::int32_t& k : expected)
      if (k < 0) k = m.group;
    EXPECT_EQ(markers(), expected);
  }
}

TEST_F(TemplateMask, TheLinearAirGapIsClearedWhenTheOtherSideIsMissing) {
  struct Case {
    const char* name;
    std::array<std::int32_t, 2> markers;
    float gap;
  } cases[] = {
      {"STATOR3_Linear", {0, 0}, 0.0f}, {"STATOR3_Linear", {0, 3}, 0.5f},
      {"M-Sector-Lin", {0, 0}, 0.0f},   {"M-Sector-Lin", {1, 0}, 0.5f},
  };
  two_chains();
  control().ndchn_with_nodes = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    markers() = c.markers;
    front().linmot_airgap = 0.5f;
    Mask m = mask_of(c.name);
    m.run();
    EXPECT_EQ(front().linmot_airgap, c.gap);
    // The calls fail here (no nodes on the chains): the marks stay as they were.
    EXPECT_NE(m.ierr, 0);
    EXPECT_EQ(markers(), c.markers);
  }
}

TEST_F(TemplateMask, TheSpecialStatorRowsRunTheirTemplates) {
  control().batch_mode = 1;  // the density question of STATOR_SR takes its preset
  control().ndchn_with_nodes = 1;
  // The SR stator: chains only.
  Mask sr = mask_of("STATOR_SR");
  sr.par = {50.0f, 70.0f, 80.0f, 20.0f, 25.0f, 0.0f, 0.5f, 1.0f};
  sr.ipar = {8, 2};
  sr.run();
  EXPECT_EQ(sr.ierr, 0);
  EXPECT_GT(model::get_numnc(), 10);
  EXPECT_EQ(model::get_numel(), 0);
  EXPECT_FALSE(said_text("nodechain_stator_sr"));
  // The linear stator on a new model: the strip is meshed and the stator marked.
  reset_state();
  state().base.messages = std::make_unique<MessageLog>(said);
  control().ndchn_with_nodes = 1;
  front().linmot_airgap = 0.002f;  // left from another model: no mover here, cleared first
  Mask lin = mask_of("STATOR3_Linear");
  lin.par = {0.0f, 0.0f, 20.0f, 1.0f, 2.0f, 3.0f, 8.0f, 1.0f, 1.0f, 12.0f, 6.0f, 1.0f, 1.0f,
             1.5f, 1.0f};
  lin.ipar = {4, 2};
  lin.run();
  EXPECT_EQ(lin.ierr, 0);
  EXPECT_GT(model::get_numel(), 0);
  EXPECT_FLOAT_EQ(front().linmot_airgap, 0.0015f);
  EXPECT_EQ(markers()[0], 1);
}

// The M-Sector-Lin row builds the magnet row under the linear stator built before it: the
// model grows by the meshed row and the band, and the rotor side is marked.
TEST_F(TemplateMask, TheLinearMagnetRowRunsUnderItsStator) {
  control().ndchn_with_nodes = 1;
  markers() = {0, 0};
  Mask lin = mask_of("STATOR3_Linear");
  lin.par = {0.0f, 0.0f, 8.0f, 1.0f, 2.0f, 3.0f, 4.0f, 0.0f, 0.0f, 12.0f, 6.0f, 1.0f, 1.0f,
             1.5f, 1.0f};
  lin.ipar = {2, 2};
  lin.run();
  ASSERT_EQ(lin.ierr, 0);
  const int stator_elements = model::get_numel();
  Mask row = mask_of("M-Sector-Lin");
  row.par = {0.0f, 0.0f, 3.0f, 80.0f, 12.0f, 4.0f, 100.0f, 1.2f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f,
             1.0f, 0.0f};
  row.ipar = {4, 2};
  row.run();
  EXPECT_EQ(row.ierr, 0);
  EXPECT_GT(model::get_numel(), stator_elements + 100);
  EXPECT_FALSE(said_text("nodechain_m_sect_linear is not available in this version"));
  EXPECT_EQ(markers(), (std::array<std::int32_t, 2>{1, 3}));
  EXPECT_EQ(history().slot(2).values[4], 12.0f);
}

TEST_F(TemplateMask, TheRotor5RowLaysItsChainsAndMarksTheRotor) {
  control().ndchn_with_nodes = 1;
  markers() = {0, 0};
  Mask r5 = mask_of("ROTOR_5");
  r5.par = {60.0f, 50.0f, 30.0f, 20.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 2.0f, 0.0f, 4.0f,
            1.0f};
  r5.ipar = {24, 2};
  r5.run();
  EXPECT_EQ(r5.ierr, 0);
  EXPECT_GT(model::get_numnc(), 10);
  EXPECT_EQ(model::get_numel(), 0);
  EXPECT_FALSE(said_text("nodechain_rotor_5 is not available in this version"));
  EXPECT_EQ(markers(), (std::array<std::int32_t, 2>{0, 2}));  // the row marks the rotor
  EXPECT_EQ(history().slot(2).values[0], 60.0f);
}

// The Magnet-Sector row builds the meshed rotor and marks the rotor with its group.
TEST_F(TemplateMask, TheMagnetSectorRowBuildsAMeshedRotor) {
  control().ndchn_with_nodes = 1;
  markers() = {0, 0};
  Mask ms = mask_of("Magnet-Sector");
  ms.par = {40.0f, 25.0f, 5.0f, 80.0f, 1.0f, 1.0f, 10.0f, 1.0f, 0.0f, 100.0f, 1.0f, 1.0f};
  ms.ipar = {8, 2};
  ms.run();
  EXPECT_EQ(ms.ierr, 0);
  EXPECT_GT(model::get_numel(), 0);
  EXPECT_FALSE(said_text("nodechain_magnet_sector is not available in this version"));
  EXPECT_EQ(markers()[1], ms.group);
  EXPECT_EQ(history().slot(2).values[0], 40.0f);
}

// The Magnet-VAC row builds the meshed rotor, keeps its history in the rotor slot and writes
// back the width it built.
TEST_F(TemplateMask, TheMagnetVacRowBuildsAMeshedRotor) {
  control().ndchn_with_nodes = 1;
  markers() = {0, 0};
  Mask m = mask_of("Magnet-VAC");
  m.par = {40.0f, 25.0f, 5.0f, -20.0f, 4.0f, 30.0f, 0.0f, 1.2f, 100.0f, 2.0f,
           1.0f, 10.0f, 0.0f, 0.0f, 1.0f};
  m.ipar = {8, 1};
  m.run();
  EXPECT_EQ(m.ierr, 0);
  EXPECT_GT(model::get_numel(), 50);
  EXPECT_FALSE(said_text("nodechain_magnet_vac is not available in this version"));
  EXPECT_EQ(markers()[1], 3);
  EXPECT_EQ(history().slot(2).values[0], 40.0f);
  EXPECT_FLOAT_EQ(m.par[3], -20.0f);
}

// The Magnet_ebm1 row builds the meshed single-phase machine section and marks the rotor.
TEST_F(TemplateMask, TheMagnetEbm1RowBuildsTheMachineSection) {
  control().ndchn_with_nodes = 1;
  markers() = {0, 0};
  Mask m = mask_of("Magnet_ebm1");
  EXPECT_EQ(m.group, 3);
  EXPECT_EQ(m.entry, 13);
  m.par = {5, 4, 1, 1, 0.5f, 0.5f, 4, 5, 2, 1.5f, 2, 20, 0.3f, 1.0f, 0.5f,
           40, 0.5f, 22, 2, 50, 100, 1.05f, 1.1f, 2, 2, 100, 30, 1, 100, 2};
  m.ipar = {6, 1};
  m.run();
  EXPECT_EQ(m.ierr, 0);
  EXPECT_GT(model::get_numel(), 100);
  EXPECT_FALSE(said_text("nodechain_single_magnet is not available in this version"));
  EXPECT_EQ(markers()[1], 3);
  EXPECT_EQ(history().slot(2).entry, m.entry);
  EXPECT_EQ(history().slot(2).values[0], 5.0f);
}

// The "Magnet in Iron" row runs its routine: a meshed rotor when RA > RI, a stator otherwise,
// each marking its own side and keeping its history in its own slot.
TEST_F(TemplateMask, TheMagnetInIronRowBuildsARotorOrAStator) {
  struct Case {
    float ra, ri;
    std::array<std::int32_t, 2> markers;
    int slot;
  };
  const Case cases[] = {{50.0f, 20.0f, {0, 3}, 2}, {50.0f, 70.0f, {3, 0}, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ri);
    fresh_state();
    control().ndchn_with_nodes = 1;
    Mask m = mask_of("Magnet in Iron");
    m.par = {c.ra, c.ri, 4.0f, 20.0f, 0.0f, 1.0f, 2.0f, 1.2f, 30.0f, 1.0f,
             0.0f, 0.0f, 0.0f, 1.0f, 1.0f};
    m.ipar = {8, 1};
    m.run();
    EXPECT_EQ(m.ierr, 0);
    EXPECT_GT(model::get_numel(), 50);
    EXPECT_FALSE(said_text("nodechain_magnet_eb1 is not available in this version"));
    EXPECT_EQ(markers(), c.markers);
    EXPECT_EQ(history().slot(c.slot).values[0], c.ra);
  }
}

// The "Magnet Iron 2" row runs its routine only for RA > RI: a meshed rotor that marks the rotor
// and keeps its history in the rotor slot; with RI > RA the row returns before the routine.
TEST_F(TemplateMask, TheMagnetIron2RowBuildsARotorOnly) {
  struct Case {
    float ri;
    bool built;
  };
  const Case cases[] = {{20.0f, true}, {70.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ri);
    fresh_state();
    control().ndchn_with_nodes = 1;
    markers() = {0, 0};
    Mask m = mask_of("Magnet Iron 2");
    m.par = {50.0f, c.ri, 4.0f, 20.0f, 0.0f, 1.0f, 2.0f, 3.0f, 1.0f, 1.2f,
             10.0f, 1.0f, 0.0f, 1.0f, 1.0f};
    m.ipar = {8, 1};
    m.run();
    EXPECT_EQ(m.ierr, 0);
    EXPECT_EQ(model::get_numel() > 50, c.built);
    EXPECT_FALSE(said_text("nodechain_magnet_eb11 is not available in this version"));
    EXPECT_EQ(markers(), (c.built ? std::array<std::int32_t, 2>{0, 3}
                                  : std::array<std::int32_t, 2>{0, 0}));
    if (c.built) {
      EXPECT_EQ(history().slot(2).values[0], 50.0f);
    }
  }
}

// The inner stator has no mask: its row, found by name, marks the stator with the group and
// builds the meshed sector; seven teeth are refused (the stator not marked).
TEST_F(TemplateMask, TheInnerStatorRowBuildsAMeshedSector) {
  struct Case {
    int teeth;
    int ierr;
  } cases[] = {{8, 0}, {7, 1}};
  const FixedText<15> name("QB_ST_intern");
  const DispatchRow* row = find_dispatch_row(DispatchStep::Template, name, 1);
  ASSERT_NE(row, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.teeth);
    fresh_state();
    control().ndchn_with_nodes = 1;
    markers() = {0, 0};
    int group = 1, entry = 1, ierr = 0;
    TplPar par{20, 50, 47, 4, 5, 38, 4, 14, 3, 10, 3, 2, 2, 0};
    TplGpar gpar{};
    TplIpar ipar{c.teeth, 8};
    MaskTexts texts;
    DispatchCall call{group, entry, par, gpar, ipar, ierr, texts, name};
    run_dispatch_row(*row, call);
    EXPECT_EQ(ierr, c.ierr);
    EXPECT_EQ(model::get_numel() > 0, c.ierr == 0);
    EXPECT_EQ(markers()[0], c.ierr == 0 ? 1 : 0);  // a refused call keeps the marks
    EXPECT_FALSE(said_text("nodechain_qb_stator_intern is not available in this version"));
    EXPECT_EQ(said_text("Number of tooth must be equal or larger than 8"), c.ierr == 1);
  }
}

// The outer rotor and the one-pocket rotor have no mask either: their rows, found by name, build
// the meshed part (the outer rotor's row marks the rotor first) or refuse with the message (and
// the marks as they were).
TEST_F(TemplateMask, TheOuterRotorAndPocketRotorRowsBuildTheirParts) {
  struct Case {
    const char* name;
    TplPar par;
    int poles;
    int ierr;
    const char* routine;
    const char* refusal;
    int rotor_marker;
  } cases[] = {
      {"QB_RT_extern", {40, 46, 52, 4, 3, 20, 1, 1.1f, 1.05f}, 8, 0, "nodechain_qb_rotor_extern",
       " RR  must be greater than RA ! ", 1},
      {"QB_RT_extern", {40, 46, 44, 4, 3, 20, 1, 1.1f, 1.05f}, 8, 1, "nodechain_qb_rotor_extern",
       " RR  must be greater than RA ! ", 0},
      {"PM_DM", {30, 50, 1.5f, 8, 10, 6, 1, 15, 1, 1}, 8, 0, "nodechain_pm_dm",
       " Slot width BN too large for the pole ", 0},
      {"PM_DM", {30, 50, 1.5f, 8, 70, 6, 1, 15, 1, 1}, 8, 1, "nodechain_pm_dm",
       " Slot width BN too large for the pole ", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.ierr));
    const FixedText<15> name(c.name);
    const DispatchRow* row = find_dispatch_row(DispatchStep::Template, name, 1);
    ASSERT_NE(row, nullptr);
    fresh_state();
    control().ndchn_with_nodes = 1;
    markers() = {0, 0};
    int group = 1, entry = 1, ierr = 0;
    TplPar par = c.par;
    TplGpar gpar{};
    TplIpar ipar{c.poles, 2};
    MaskTexts texts;
    DispatchCall call{group, entry, par, gpar, ipar, ierr, texts, name};
    run_dispatch_row(*row, call);
    EXPECT_EQ(ierr, c.ierr);
    EXPECT_EQ(model::get_numel() > 0, c.ierr == 0);
    EXPECT_EQ(markers()[0], 0);
    EXPECT_EQ(markers()[1], c.rotor_marker);
    EXPECT_FALSE(said_text(std::string(c.routine) + " is not available in this version"));
    EXPECT_EQ(said_text(c.refusal), c.ierr == 1);
  }
}

// The V-pocket row builds its poles and marks the rotor with the macro group after the run; the
// angle it writes back lets a second run continue the machine, and dimensions without a pole
// are refused with their message.
TEST_F(TemplateMask, TheVPocketRowBuildsPolesThatALaterRunContinues) {
  const FixedText<15> name("Magnet_BG");
  const DispatchRow* row = find_dispatch_row(DispatchStep::Template, name, 3);
  ASSERT_NE(row, nullptr);
  struct Case {
    float db;  // apex diameter
    int ierr;
  } cases[] = {{60, 0}, {20, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.db);
    fresh_state();
    control().ndchn_with_nodes = 1;
    model::ndchn_state().tpl.airgap_mesh_width = 0.004f;  // a coarse air-gap step
    markers() = {0, 0};
    int group = 3, entry = 15, ierr = 0;
    TplPar par{84, 30, c.db, 140, 4, 30, 44, 22, 20, 0, 30, 0, 100, 0, 0};
    TplGpar gpar{6, 1, 0};
    TplIpar ipar{6, 1};
    MaskTexts texts;
    DispatchCall call{group, entry, par, gpar, ipar, ierr, texts, name};
    run_dispatch_row(*row, call);
    EXPECT_EQ(ierr, c.ierr);
    EXPECT_FALSE(said_text("nodechain_magnet_bg is not available in this version"));
    // Refused before the build, by the template, its words and the field with its bound.
    EXPECT_EQ(said_text(" Magnet_BG: Diameters must rise: DI < DB < DA: m.iron_di = 30 mm, below "
                        "20 mm "),
              c.ierr == 1);
    if (c.ierr != 0) {
      EXPECT_EQ(model::get_numel(), 0);
      continue;
    }
    EXPECT_EQ(markers()[1], 3);
    EXPECT_FLOAT_EQ(gpar[2], 60.0f);
    const int one_pole = model::get_numel();
    run_dispatch_row(*row, call);
    EXPECT_EQ(ierr, 0);
    EXPECT_FLOAT_EQ(gpar[2], 120.0f);
    EXPECT_NEAR(model::get_numel(), 2 * one_pole, 0.05 * one_pole);
  }
}

// The menu's magnet length of Magnet_BG (par(13), per cent of the armature length) gives the
// magnet segment length in metres before the template runs, as a script's m.magn_length does;
// without an armature length (1 mm) the segment length stays. A refused pole (DB below DI)
// keeps the call cheap.
TEST_F(TemplateMask, TheVPocketRowTakesTheMagnetLengthAsTheSegmentLength) {
  const FixedText<15> name("Magnet_BG");
  const DispatchRow* row = find_dispatch_row(DispatchStep::Template, name, 3);
  ASSERT_NE(row, nullptr);
  struct Case {
    float arm_length;  // mm
    float percent;
    float segment;  // m
  } cases[] = {{120, 100, 0.12f}, {120, 80, 0.096f}, {1, 100, 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.percent);
    state().base.machine->arm_length = c.arm_length;
    control().ctrl_word_block.set_real(kWordMagnLength, 0.5f);
    int group = 3, entry = 15, ierr = 0;
    TplPar par{84, 30, 20, 140, 4, 30, 44, 22, 20, 0, 30, 0, c.percent, 0, 0};
    TplGpar gpar{6, 1, 0};
    TplIpar ipar{6, 1};
    MaskTexts texts;
    DispatchCall call{group, entry, par, gpar, ipar, ierr, texts, name};
    run_dispatch_row(*row, call);
    EXPECT_EQ(ierr, 1);
    EXPECT_FLOAT_EQ(control().ctrl_word_block.real(kWordMagnLength), c.segment);
  }
}

// The magnet-pole stator row lays the chains of its poles (in batch the density question keeps
// its preset answer), records its history entry and marks neither part.
TEST_F(TemplateMask, TheMagnetPoleStatorRowLaysItsChains) {
  control().ndchn_with_nodes = 1;
  control().batch_mode = 1;
  markers() = {0, 0};
  Mask m = mask_of("STATOR_6_MAGN");
  m.par = {40.0f, 0.0f, 30.0f, 0.0f, 2.0f, 10.0f, 60.0f, 16.0f, 8.0f, 52.0f, 30.0f, 10.0f,
           6.0f, 0.0f, 1.0f};
  m.ipar = {4, 2};
  m.run();
  EXPECT_EQ(m.ierr, 0);
  EXPECT_GT(model::get_numnc(), 10);
  EXPECT_EQ(model::get_numel(), 0);
  EXPECT_FALSE(said_text("nodechain_stator_6_magn is not available in this version"));
  EXPECT_EQ(markers(), (std::array<std::int32_t, 2>{0, 0}));
  EXPECT_EQ(history().slot(2).values[0], 40.0f);
  EXPECT_EQ(history().slot(2).entry, 4);
}

TEST_F(TemplateMask, LinmotFourBuildsTheWholeMotor) {
  control().ndchn_with_nodes = 1;
  markers() = {0, 0};
  Mask m = mask_of("Linmot 4");
  m.par = {1.0f, 6.0f, 2.0f, 0.8f, 10.0f, 1.95f, 2.0f, 6.0f, 2.0f, 20.0f, 3.0f, 10.0f,
           90.0f, 3.0f, 4.0f, 0.0f, 1.0f, 1.0f};
  m.ipar = {6, 4};
  m.run();
  EXPECT_EQ(m.ierr, 0);
  EXPECT_GT(model::get_numel(), 100);
  EXPECT_EQ(control().coord_system, kCoordRz);
  EXPECT_EQ(model::ndchn_state().tpl.period_bcond_kind, 4);
  EXPECT_EQ(markers()[0], 1);
  EXPECT_FALSE(said_text("nodechain_lim"));
  // A refusal comes back through the row with the model as it was.
  const int numel = model::get_numel();
  Mask bad = mask_of("Linmot 4");
  bad.par = m.par;
  bad.par[7] = 0.0f;  // no end length
  bad.ipar = {6, 4};
  bad.run();
  EXPECT_EQ(bad.ierr, 1);
  EXPECT_EQ(model::get_numel(), numel);
}

// The surface-magnet row builds and meshes the rotor magnets, records slot 2 and marks the rotor
// (air-gap diameter above the stator diameter); a refusal comes back with its status.
TEST_F(TemplateMask, TheSurfaceMagnetRowMeshesTheModel) {
  control().ndchn_with_nodes = 1;
  markers() = {0, 0};
  Mask m = mask_of("MAGNET");
  m.par = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 4.0f, 20.0f, 80.0f, 92.0f, 20.0f, 1.0f, 1.0f, 1.0f};
  m.ipar = {4, 1};
  m.run();
  EXPECT_EQ(m.ierr, 0);
  EXPECT_GT(model::get_numel(), 100);
  EXPECT_FALSE(said_text("nodechain_ma is not available in this version"));
  EXPECT_EQ(markers(), (std::array<std::int32_t, 2>{0, 3}));
  EXPECT_EQ(history().slot(2).values[9], 92.0f);
  const int numel = model::get_numel();
  Mask bad = mask_of("MAGNET");
  bad.par = m.par;
  bad.par[9] = 50.0f;  // Drr below 0.7 (D4r + 2 hmr)
  bad.ipar = {4, 1};
  bad.run();
  EXPECT_EQ(bad.ierr, 1);
  EXPECT_EQ(model::get_numel(), numel);
}

// The subdivided surface magnets run from their mask: both parts meshed, the history in slot 2;
// a refusal comes back through the row with nothing built.
TEST_F(TemplateMask, MagnetNBuildsRotorAndStatorMagnets) {
  control().ndchn_with_nodes = 1;
  markers() = {0, 0};
  Mask m = mask_of("MAGNET_N");
  m.par = {160.0f, 3.0f, 12.0f, 104.0f, 2.0f, 0.0f, 4.0f, 10.0f, 100.0f, 40.0f, 3.0f, 20.0f,
           1.0f, 1.0f};
  m.ipar = {8, 2};
  m.run();
  EXPECT_EQ(m.ierr, 0);
  EXPECT_GT(model::get_numel(), 100);
  EXPECT_FALSE(said_text("nodechain_ma_n is not available in this version"));
  // The part with more magnets per pole (the rotor's three) is marked 3, the other one present.
  EXPECT_EQ(markers(), (std::array<std::int32_t, 2>{1, 3}));
  EXPECT_EQ(history().slot(2).entry, m.entry);
  EXPECT_EQ(history().slot(2).values[0], 160.0f);
  const int numel = model::get_numel();
  Mask bad = mask_of("MAGNET_N");
  bad.par = m.par;
  bad.par[0] = 140.0f;  // below 1.3 (Dss + 2 hms)
  bad.ipar = {8, 2};
  bad.run();
  EXPECT_EQ(bad.ierr, 1);
  EXPECT_EQ(model::get_numel(), numel);
}

TEST_F(TemplateMask, MakroAutoStartsWithItsFixedCounts) {
  Mask m = mask_of("MAKRO_AUTO");
  m.par[0] = 7.0f;
  m.ipar = {2, 3, 4, 5};
  m.run();
  EXPECT_EQ(m.par[0], 1.0f);
  EXPECT_EQ(m.ipar[0], 6);
  EXPECT_EQ(m.ipar[1], 6);
  EXPECT_EQ(m.ipar[2], 1);
  EXPECT_EQ(m.ipar[3], 5);
  EXPECT_EQ(tables().value[0][m.cell()], 1.0f);
  EXPECT_EQ(tables().ivalue[2][m.cell()], 1);
}

TEST_F(TemplateMask, CalcLossesTakesThePickedPointInMillimetres) {
  struct Case {
    int key;
    int batch;
    float p2, p3;
  } cases[] = {{-1, 0, 12.3f, 45.6f}, {46, 0, 1.0f, 2.0f}, {-1, 1, 1.0f, 2.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.key) + " batch " + std::to_string(c.batch));
    reset_state();
    state().base.messages = std::make_unique<MessageLog>(said);
    auto owned = std::make_unique<grf::test::ReplayedPicks>();
    grf::test::ReplayedPicks& picks = *owned;
    grf::install_view_hooks(std::move(owned));
    picks.pick(0.0123f, 0.0456f, c.key);
    control().batch_mode = c.batch;
    Mask m = mask_of("calc_losses");
    m.par[1] = 1.0f;
    m.par[2] = 2.0f;
    m.run();
    EXPECT_NEAR(m.par[1], c.p2, 1e-4);
    EXPECT_NEAR(m.par[2], c.p3, 1e-4);
    EXPECT_EQ(picks.pending.size(), c.batch == 1 ? 1u : 0u);  // a batch run asks nothing
    const CadParamHistory::Slot& s = history().slot(17);
    EXPECT_EQ(s.name.text(), "calc_losses");
    EXPECT_NEAR(s.values[1], c.p2, 1e-4);
    EXPECT_EQ(control().model_part_idx, 0);
  }
}

// The characteristics macros run pm_syn_motor: the field-weakening current psi / Ld comes back
// in par(14) and the run is recorded in slot 15.
TEST_F(TemplateMask, ThePmSynMacrosRunTheCharacteristicsOverSpeed) {
  quelm::test::ScratchDir dir;
  for (const char* name : {"PM-Syn1S", "PM-Syn3S"}) {
    SCOPED_TRACE(name);
    reset_state();
    state().base.messages = std::make_unique<MessageLog>(said);
    said.clear();
    std::string in, out = dir.path().string() + "/";
    io::file_dirs(io::kDirsStore, io::kKindResult, in, out);
    state().calc.multi_ctrl->ldlq_fixed_flag = 1;
    Mask m = mask_of(name);
    m.par[0] = 230.0f;
    m.par[1] = 10.0f;
    m.par[4] = 5e-5f;
    m.par[5] = 5e-5f;
    m.par[9] = 0.002f;
    m.par[10] = 100.0f;
    m.par[12] = std::string_view(name) == "PM-Syn1S" ? 2.0f : 120.0f;
    m.par[14] = 1.0f;
    m.gpar[1] = 3000.0f;
    m.gpar[2] = 1.0f;
    m.run();
    EXPECT_FALSE(said_text("pm_syn_motor is not available in this version"));
    EXPECT_NEAR(m.par[13], 40.0f, 1e-3);
    EXPECT_EQ(m.ierr, 0);
  }
}

TEST_F(TemplateMask, GenWindingKeepsNoCountsAndIsRecordedInSlot3) {
  Mask m = mask_of("Gen_winding");
  m.gpar = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  m.ipar = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  m.par[0] = 36.0f;
  tables().further_lines[2][m.cell()] = "old count line";
  m.run();
  for (std::size_t i = 0; i < 10; ++i) {
    EXPECT_EQ(tables().gvalue[i][m.cell()], 0.0f) << i;
    EXPECT_EQ(tables().ivalue[i][m.cell()], 0) << i;
  }
  for (std::size_t i = 0; i < 3; ++i) EXPECT_TRUE(tables().further_lines[i][m.cell()].is_blank());
  EXPECT_EQ(tables().value[0][m.cell()], 36.0f);
  const CadParamHistory::Slot& s = history().slot(3);
  EXPECT_EQ(s.name.text(), "Gen_winding");
  EXPECT_EQ(s.group, 13);
  EXPECT_EQ(s.entry, 1);
  EXPECT_EQ(s.values[0], 36.0f);
  EXPECT_EQ(s.reals[0], 0.0f);
  EXPECT_EQ(m.gpar[9], 0.0f);
  EXPECT_EQ(m.ipar[9], 0);
}

TEST_F(TemplateMask, TheRecordKeepsFortyCharactersOfALineAndTheTablesThirtyEight) {
  const std::string line = "Outer diameter of the stator yoke DA  [mm] m.yoke_diam";
  Mask m = mask_of("undo_disp");
  m.texts.lines[4] = line;
  m.texts.script_name = std::string(90, 's');
  m.texts.heading = "Undo the displacement";
  m.texts.history_text = "from the mask";
  m.par[4] = 2.5f;
  m.run();
  EXPECT_EQ(tables().param_label[4][m.cell()].view(), line.substr(0, 38) + "  ");
  EXPECT_EQ(tables().param_line[4][m.cell()].view(), line.substr(0, 53));
  const CadParamHistory::Slot& s = history().slot(25);
  EXPECT_EQ(s.labels[4].view(), line.substr(0, 40));
  EXPECT_EQ(s.values[4], 2.5f);
  EXPECT_EQ(s.name.text(), "undo_disp");
  EXPECT_EQ(s.group, 4);
  EXPECT_EQ(s.entry, 9);
  EXPECT_EQ(s.text.view(), std::string(80, 's'));
  EXPECT_EQ(s.text_1.text(), "Undo the displacement");
  EXPECT_EQ(s.text_2.text(), "from the mask");
  EXPECT_EQ(front().tpl_recorded_flag, -1);
  EXPECT_EQ(control().model_part_idx, 0);
}

TEST_F(TemplateMask, AStatorAndARotorTemplateFillTheirHistorySlots) {
  const std::string line(53, 'x');
  struct Case {
    const char* name;
    float p1, p2;
    int slot;
  } cases[] = {{"STATOR_2", 30, 60, 1}, {"ROTOR_1", 0, 0, 2}};
  two_chains();  // not a new model: the second run keeps the first one's record
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Mask m = mask_of(c.name);
    if (std::string_view(c.name) == "STATOR_2") {
      // A layered slot that builds: one pitch of 24 at 200 degrees, clear of the two chains.
      m.par = {0, 0, 1, 0.5f, 2, 10, 3, 1, 2.5f, 0.7f, 2};
      m.ipar = {24, 1};
      m.gpar[2] = 200.0f;
    }
    m.par[0] = c.p1;
    m.par[1] = c.p2;
    m.texts.lines[1] = line;
    m.texts.heading = c.name;
    m.run();
    const CadParamHistory::Slot& s = history().slot(c.slot);
    EXPECT_EQ(s.name.text(), c.name);
    EXPECT_EQ(s.group, m.group);
    EXPECT_EQ(s.entry, m.entry);
    EXPECT_EQ(s.values[1], c.p2);
    EXPECT_EQ(s.labels[1].view(), line.substr(0, 40));
    EXPECT_EQ(s.text_1.text(), c.name);
  }
  EXPECT_EQ(history().slot(1).name.text(), "STATOR_2");  // the rotor went to its own slot
}

// "STATOR_3" and "STA/ROT_3" are one template: the same record builds the same stator, and
// both clear the tooth-face circle and the strip of the record (par 16 and 17) first.
TEST_F(TemplateMask, Stator3AndStaRot3BuildTheSameStator) {
  std::vector<int> elements;
  for (const char* name : {"STATOR_3", "STA/ROT_3"}) {
    SCOPED_TRACE(name);
    reset_state();
    state().base.messages = std::make_unique<MessageLog>(said);
    control().ndchn_with_nodes = 1;
    Mask m = mask_of("STATOR_3");
    tables().name(m.group, m.entry) = name;
    m.par = {200, 120, 20, 1, 3, 3, 0, 0, 8, 8, 1, 0, 0, 1, 1, 40, 2};
    m.ipar = {36, 3};
    m.run();
    EXPECT_EQ(m.ierr, 0);
    EXPECT_EQ(m.par[15], 0.0f);
    EXPECT_EQ(m.par[16], 0.0f);
    elements.push_back(model::get_numel());
  }
  EXPECT_GT(elements[0], 0);
  EXPECT_EQ(elements[0], elements[1]);
}

// "STATOR_4", "STA/ROT_4" and "Stator_OFREN" are one generator: the same record builds the
// same stator; only "Stator_OFREN" sets the stator marker to its own group.
TEST_F(TemplateMask, TheTwoLayerNamesBuildTheSameStator) {
  std::vector<int> elements;
  for (const char* name : {"STATOR_4", "STA/ROT_4", "Stator_OFREN"}) {
    SCOPED_TRACE(name);
    reset_state();
    state().base.messages = std::make_unique<MessageLog>(said);
    control().ndchn_with_nodes = 1;
    Mask m = mask_of("STATOR_4");
    tables().name(m.group, m.entry) = name;
    m.par = {200, 15, 0.8f, 1.5f, 2, 3, 120, 1, 2.5f, 4, 5, 6, 2, 1, 0.5f};
    m.ipar = {36, 3};
    m.run();
    EXPECT_EQ(m.ierr, 0);
    elements.push_back(model::get_numel());
    if (std::string_view(name) == "Stator_OFREN") {
      EXPECT_EQ(markers()[0], m.group);
    } else {
      EXPECT_NE(markers()[0], m.group);
    }
  }
  EXPECT_GT(elements[0], 0);
  EXPECT_EQ(elements[0], elements[1]);
  EXPECT_EQ(elements[0], elements[2]);
}

// "Stator_OFRUN" and "Stator_S41" are one template on the two-layer generator: the same record
// builds the same stator, with the template's own values in the stator's history slot (not the
// generator's converted ones); the row itself sets no marker.
TEST_F(TemplateMask, TheOpenSlotNamesBuildTheSameStator) {
  std::vector<int> elements;
  for (const char* name : {"Stator_OFRUN", "Stator_S41"}) {
    SCOPED_TRACE(name);
    reset_state();
    state().base.messages = std::make_unique<MessageLog>(said);
    control().ndchn_with_nodes = 1;
    markers() = {0, 0};
    Mask m = mask_of(name);
    m.par = {200, 120, 16, 1, 2, 1, 7, 0.5f, 2.5f, 7, 2, 1.5f, 0.5f};
    m.ipar = {36, 3};
    m.run();
    EXPECT_EQ(m.ierr, 0);
    elements.push_back(model::get_numel());
    EXPECT_EQ(history().slot(1).values, m.par);
    EXPECT_NE(markers()[0], m.group);
  }
  EXPECT_GT(elements[0], 0);
  EXPECT_EQ(elements[0], elements[1]);
}

// "Stator_HAOFN" passes the tooth-centre strip (par 17) on: beside the tooth centre line its
// stator has air where the same record under "STATOR_3" has the tooth's iron.
TEST_F(TemplateMask, StatorHaofnBuildsTheToothCentreStrip) {
  // Half a millimetre beside the second tooth centre line (10 degrees), 80 mm from the centre.
  const float a = 10.0f * 3.1415927f / 180.0f;
  const float x = 0.08f * std::cos(a) + 0.0005f * std::sin(a);
  const float y = 0.08f * std::sin(a) - 0.0005f * std::cos(a);
  std::vector<int> subregion;
  for (const char* name : {"STATOR_3", "Stator_HAOFN"}) {
    SCOPED_TRACE(name);
    reset_state();
    state().base.messages = std::make_unique<MessageLog>(said);
    control().ndchn_with_nodes = 1;
    Mask m = mask_of(name);
    m.par = {200, 120, 20, 1, 3, 3, 0, 0, 8, 8, 1, 0, 6, 1, 1, 0, 2};
    m.ipar = {36, 3};
    m.run();
    ASSERT_EQ(m.ierr, 0);
    int ele = 0, status = 0;
    model::find_ele_at_xy(x, y, ele, status);
    ASSERT_GT(ele, 0);
    const int se = model::db().ele_table.sekey[static_cast<std::size_t>(ele)];
    subregion.push_back(model::db().se_table.srkey[static_cast<std::size_t>(se)]);
  }
  EXPECT_GT(subregion[0], 0);  // the tooth
  EXPECT_EQ(subregion[1], 0);  // the strip: air, in no subregion
}

// The mask of the stator for concentrated coils builds it and records it in the stator slot;
// the same record with the radii swapped builds the rotor into the rotor slot.
TEST_F(TemplateMask, StatorKwBuildsAStatorOrARotorByItsRadii) {
  struct Case {
    float ri, ra;
    int slot;
  } const cases[] = {{50, 80, 1}, {80, 50, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    reset_state();
    state().base.messages = std::make_unique<MessageLog>(said);
    said.clear();
    control().ndchn_with_nodes = 1;
    Mask m = mask_of("STATOR_KW");
    m.par = {c.ri, c.ra, 1, 2, 1, 15, 6, 8, 10, 12, 1, 1, 0};
    m.ipar = {12, 3};
    m.run();
    EXPECT_EQ(m.ierr, 0);
    EXPECT_TRUE(said.empty()) << said.front();
    EXPECT_GT(model::get_numel(), 0);
    const CadParamHistory::Slot& s = history().slot(c.slot);
    EXPECT_EQ(s.name.text(), "STATOR_KW");
    EXPECT_EQ(s.group, 1);
    EXPECT_EQ(s.entry, 11);
    EXPECT_EQ(s.values[0], c.ri);
  }
}

// The flux-switching stator runs from its mask: a meshed stator recorded in the stator slot
// under its name; a refused record builds nothing and says so.
TEST_F(TemplateMask, TheFluxSwitchingStatorRunsFromItsMask) {
  struct Case {
    float magnet_width;
    int ierr;
  } cases[] = {{6.0f, 0}, {0.0f, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.magnet_width);
    reset_state();
    state().base.messages = std::make_unique<MessageLog>(said);
    control().ndchn_with_nodes = 1;
    Mask m = mask_of("STATOR_flswi");
    m.par = {70, 130, c.magnet_width, 1, 4, 3, 45, 0, 1, 1, 0, 0};
    m.ipar = {12, 2};
    m.run();
    EXPECT_EQ(m.ierr, c.ierr);
    EXPECT_EQ(model::get_numel() > 0, c.ierr == 0);
    if (c.ierr == 0) {
      EXPECT_EQ(history().slot(1).name.text(), "STATOR_flswi");
      EXPECT_EQ(history().slot(1).values[0], 70.0f);
    }
  }
}

// JOCH_WELLE builds the yoke from its mask; a refusal comes back with ierr 1 and nothing built.
TEST_F(TemplateMask, TheYokeWithCoolingChannelsRunsFromItsMask) {
  struct Case {
    int pitches;
    int ierr;
  } cases[] = {{2, 0}, {0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pitches);
    reset_state();
    state().base.messages = std::make_unique<MessageLog>(said);
    said.clear();
    control().ndchn_with_nodes = 1;
    Mask m = mask_of("JOCH_WELLE");
    m.par = {100, 40, 85, 60, 8, 12, 6, 10, 8, 10, 14, 10, 1, 500, 1};
    m.ipar = {8, c.pitches, 1, 0};
    m.run();
    EXPECT_EQ(m.ierr, c.ierr);
    EXPECT_EQ(model::get_numel() > 0, c.ierr == 0);
    if (c.ierr != 0) {
      ASSERT_FALSE(said.empty());
      // The mask's road runs the template's declared checks: the refusal names the field.
      EXPECT_EQ(said.back(),
                " JOCH_WELLE: No cooling channel defined!: m.JW_nSlotsgJW2 = 0, at least 1 ");
    }
  }
}

// "STATOR_7" and "STAT/ROT_7" run one routine: the diameters decide the side, the same record
// builds the same part under either name, and the marker of that side takes the macro's group.
TEST_F(TemplateMask, Stator7AndStatRot7BuildTheSamePart) {
  struct Case {
    const char* name;
    float d;
    std::size_t side;  // 0 stator, 1 rotor
    std::int32_t group;
  } cases[] = {{"STATOR_7", 200, 0, 1}, {"STAT/ROT_7", 200, 0, 2},
               {"STATOR_7", 40, 1, 1},  {"STAT/ROT_7", 40, 1, 2}};
  std::vector<int> elements;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.d));
    reset_state();
    state().base.messages = std::make_unique<MessageLog>(said);
    control().ndchn_with_nodes = 1;
    Mask m = mask_of(c.name);
    m.par = {c.d, 120, 12, 1, 3, 2.5f, 1.2f, 1, 1, 2.5f, 3, 4, 2.5f, 1, 1};
    m.ipar = {36, 2};
    m.run();
    EXPECT_EQ(m.ierr, 0);
    EXPECT_EQ(markers()[c.side], c.group);
    EXPECT_EQ(markers()[1 - c.side], 0);
    elements.push_back(model::get_numel());
  }
  EXPECT_GT(elements[0], 0);
  EXPECT_EQ(elements[0], elements[1]);
  EXPECT_GT(elements[2], 0);
  EXPECT_EQ(elements[2], elements[3]);
  EXPECT_NE(elements[0], elements[2]);
}

// The rotor slot masks build a meshed rotor through the slot generator and record it in the
// rotor slot under their name; after ROTOR_KS2 the rotor marker holds the mask's group, after
// the others the generator's.
TEST_F(TemplateMask, TheRotorSlotMasksBuildARotor) {
  struct Case {
    const char* name;
    TplPar par;
    int entry;
    std::int32_t rotor_marker;
  } const cases[] = {
      {"ROTOR_8", {100, 30, 30, 48, 2, 6, 1.5f, 2, 1, 0, 0, 1.5f, 0, 0, 0.5f}, 7, 3},
      {"ROTOR_KS2", {100, 30, 10, 20, 6, 2, 1, 2, 0.5f, 1.5f, 1, 1.5f, 0.5f}, 8, 2},
      {"ROTOR_KS3", {100, 30, 10, 20, 6, 2, 1, 0.5f, 1.5f, 1, 1.5f, 0.5f}, 9, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_state();
    state().base.messages = std::make_unique<MessageLog>(said);
    said.clear();
    control().ndchn_with_nodes = 1;
    markers() = {5, 6};
    Mask m = mask_of(c.name);
    m.par = c.par;
    m.ipar = {24, 2};
    m.run();
    EXPECT_EQ(m.ierr, 0);
    EXPECT_TRUE(said.empty()) << said.front();
    EXPECT_GT(model::get_numel(), 0);
    const CadParamHistory::Slot& s = history().slot(2);
    EXPECT_EQ(s.name.text(), c.name);
    EXPECT_EQ(s.group, 2);
    EXPECT_EQ(s.entry, c.entry);
    EXPECT_EQ(s.values[0], 100.0f);
    EXPECT_EQ(markers()[1], c.rotor_marker);
  }
}

// The salient-pole stator runs from its mask: meshed, recorded in the stator slot under its
// name and marked as the stator; a pole that cannot be built is refused and builds nothing.
TEST_F(TemplateMask, TheSalientPoleStatorRunsFromItsMask) {
  struct Case {
    float rinner;
    int ierr;
  } cases[] = {{80.0f, 0}, {130.0f, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rinner);
    reset_state();
    state().base.messages = std::make_unique<MessageLog>(said);
    control().ndchn_with_nodes = 1;
    Mask m = mask_of("STATOR_5");
    m.par = {160, 150, 130, c.rinner, 0, 80, 2, 60, 36, 15, 0, 84, 1, 1};
    m.ipar = {8, 2};
    m.run();
    EXPECT_EQ(m.ierr, c.ierr);
    EXPECT_EQ(model::get_numel() > 0, c.ierr == 0);
    EXPECT_FALSE(said_text("nodechain_s5"));
    if (c.ierr == 0) {
      EXPECT_EQ(history().slot(1).name.text(), "STATOR_5");
      EXPECT_EQ(history().slot(1).entry, 6);
      EXPECT_GT(markers()[0], 0);
    }
  }
}

// The current-sheet stator runs from its mask: a meshed, wound stator, marked with the
// macro's group afterwards.
TEST_F(TemplateMask, TheCurrentSheetStatorRunsFromItsMask) {
  reset_state();
  state().base.messages = std::make_unique<MessageLog>(said);
  control().ndchn_with_nodes = 1;
  Mask m = mask_of("GWStator");
  m.par = {80.0f, 50.0f, 1.0f, 2.6f, 1.0f, 100.0f, 10.0f, 1.0f};
  m.ipar = {8, 2};
  m.run();
  EXPECT_EQ(m.ierr, 0);
  EXPECT_GT(model::get_numel(), 0);
  EXPECT_FALSE(said_text("nodechain_gw_stator is not available in this version"));
  EXPECT_EQ(markers()[0], m.group);
}

// The pole-shoe stator K3_63 runs from its mask: it lays chains only (no mesh, no history
// entry); a winding kind other than parallel or slanted is refused and lays nothing.
TEST_F(TemplateMask, ThePoleShoeStatorK363RunsFromItsMask) {
  struct Case {
    float kind;
    int ierr;
  } cases[] = {{1.0f, 0}, {2.0f, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    reset_state();
    state().base.messages = std::make_unique<MessageLog>(said);
    control().ndchn_with_nodes = 1;
    // No menu cell carries the name by default: a cell renamed to it.
    Mask m = mask_of("GWStator");
    tables().name(m.group, m.entry) = "K3_63";
    m.par = {120, 70, 50, 4, 1, 6, 8, 51.5f, 0.5f, 1, c.kind, 3, 0};
    m.ipar = {12, 2};
    m.run();
    EXPECT_EQ(m.ierr, c.ierr);
    EXPECT_EQ(model::get_numnc() > 0, c.ierr == 0);
    EXPECT_EQ(model::get_numel(), 0);
    EXPECT_FALSE(said_text("nodechain_k3_63 is not available in this version"));
    EXPECT_EQ(said_text(" Wicklungsart muss par=1 oder schraeg=0 sein!"), c.ierr == 1);
  }
}

TEST_F(TemplateMask, TheRotationIsRecordedInItsSlotEvenWhenItTurnsNothing) {
  Mask m = mask_of("rotate_angle");
  m.par[2] = 15.0f;
  m.run();  // an empty model: the macro returns at once
  const CadParamHistory::Slot& s = history().slot(26);
  EXPECT_EQ(s.name.text(), "rotate_angle");
  EXPECT_EQ(s.group, 4);
  EXPECT_EQ(s.entry, 7);
  EXPECT_EQ(s.values[2], 15.0f);
}

TEST_F(TemplateMask, TheConeSystemRunsUnderBothItsNames) {
  for (const char* name : {"Konussystem 1", "STAT_MOTOR_1"}) {
    SCOPED_TRACE(name);
    reset_state();
    Mask m = mask_of("Konussystem 1");
    tables().name(m.group, m.entry) = name;
    control().coord_system = kCoordPolar;
    m.run();
    EXPECT_EQ(control().coord_system, kCoordRz);
  }
}

// Records, for every message of a run, the history slot open at that moment.
class SlotAtMessage : public MessageSink {
 public:
  explicit SlotAtMessage(std::vector<int>& slots) : slots_(slots) {}
  void write_mess(std::string_view) override { slots_.push_back(control().model_part_idx); }

 private:
  std::vector<int>& slots_;
};

TEST_F(TemplateMask, TheRotationsSlotIsOpenWhileItRunsTheEllipsesOnlyAfterwards) {
  // A meshed sector and a kept base of the rotation whose work file is not open: its restore
  // reports the failure; the ellipse reports its zero axis.
  model::band_test::build_sector(model::band_test::SectorSpec{});
  control().rotate_base_saved = 1;
  state().io.model_file->saved(io::WorkBuffer::TempModel) = 1;
  control().coord_system = kCoordPolar;
  control().batch_mode = 1;  // no pointer input for the air-gap circle
  struct Case {
    const char* name;
    int slot_while_running;
    int slot;
  } cases[] = {{"rotate_angle", 26, 26}, {"Make_Ellipse", 0, 23}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int> slots;
    state().base.messages = std::make_unique<SlotAtMessage>(slots);
    Mask m = mask_of(c.name);
    m.par[1] = 1.0f;
    m.run();
    ASSERT_FALSE(slots.empty());
    for (int k : slots) EXPECT_EQ(k, c.slot_while_running);
    EXPECT_EQ(history().slot(c.slot).name.text(), c.name);
  }
}

TEST_F(TemplateMask, FastCalculationsGetTheCurrentShapeFileFoundLast) {
  struct Case {
    int length;
    std::string file;
  } cases[] = {{0, "caller.poc"}, {1023, "/data/motor.poc"}, {5, "/data"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    front().current_file = "/data/motor.poc";
    Mask m = mask_of("mot_sym_fast");
    m.texts.file_name = "caller.poc";
    m.texts.file_name_len = c.length;
    m.run();
    EXPECT_EQ(trimmed(m.texts.file_name), c.file);
    if (c.length > 0) {
      EXPECT_EQ(m.texts.file_name.size(), static_cast<std::size_t>(c.length));
    }
    EXPECT_EQ(history().slot(27).name.text(), "mot_sym_fast");
  }
}

// gen_out_file writes the position value files that par(1..4) switch on; a file that cannot
// be opened is an error said on the message line.
TEST_F(TemplateMask, GenOutFileWritesTheSwitchedPositionFiles) {
  quelm::test::ScratchDir dir;
  std::string in, out = dir.path().string() + "/";
  io::file_dirs(io::kDirsStore, io::kKindResult, in, out);
  state().io.model_file->model_name = "motor";
  calc::MultiPosTab& t = *state().calc.multi_pos;
  t.noload_pos_count = 2;
  t.results.noload[calc::PosResultTables::kNoloadPositions][1] = 0.5f;
  t.results.noload[calc::PosResultTables::kNoloadTorque][1] = 2.0f;
  Mask m = mask_of("gen_out_file");
  m.par[0] = 1.0f;
  m.par[2] = 0.0f;
  m.run();
  EXPECT_EQ(m.ierr, 0);
  const std::string torque = quelm::test::read_file(dir.file("motor_001.potnol"));
  EXPECT_NE(torque.find("  2\n        0.00\t      0.0000\n       28.65\t      2.0000\n"),
            std::string::npos)
      << torque;
  EXPECT_FALSE(std::filesystem::exists(dir.file("motor_001.potnlfl")));

  out = (dir.path() / "missing").string() + "/";
  io::file_dirs(io::kDirsStore, io::kKindResult, in, out);
  said.clear();
  Mask again = mask_of("gen_out_file");
  again.par[0] = 1.0f;
  again.run();
  EXPECT_EQ(again.ierr, 1);
  EXPECT_TRUE(said_text("Position value file (potnol) not opened"));
}

// Both names start the salient-pole rotor macro; a run without a screen leaves its file choice
// at once, and nothing is read or run.
TEST_F(TemplateMask, TheSalientPoleMacroOpensItsFileChoice) {
  const DispatchRow* sp_rotor = find_dispatch_row(DispatchStep::Template, FixedText<15>("SP_ROTOR"), 10);
  const DispatchRow* nutstreu = find_dispatch_row(DispatchStep::Template, FixedText<15>("NUTSTREU"), 10);
  ASSERT_NE(sp_rotor, nullptr);
  ASSERT_NE(nutstreu, nullptr);
  EXPECT_NE(sp_rotor->run, nullptr);
  EXPECT_EQ(nutstreu->run, sp_rotor->run);
  EXPECT_EQ(sp_rotor->missing, nullptr);
  said.clear();
  Mask m = mask_of("SP_ROTOR");
  m.run();
  EXPECT_EQ(m.ierr, 0);
  for (const std::string& text : said) {
    EXPECT_EQ(text.find("not available"), std::string::npos) << text;
    EXPECT_NE(text.rfind("E4", 0), 0u) << text;
  }
}

// The torque row runs the fast torque calculation: on a new model without windings it refuses
// with the calculation's own reason, not as a routine of a later version.
TEST_F(TemplateMask, TheTorqueRowRunsItsCalculation) {
  quelm::test::ScratchDir dir;  // the result files the refused runs open and close
  dir.enter();
  Mask first = mask_of("draw_multi");
  first.run();  // the history of a new model
  for (const char* name : {"torq_calc", "torq_calc_cur"}) {
    SCOPED_TRACE(name);
    said.clear();
    Mask m = mask_of(name);
    m.run();
    EXPECT_NE(m.ierr, 0);
    EXPECT_FALSE(said.empty());
    for (const std::string& text : said)
      EXPECT_EQ(text.find("not available"), std::string::npos) << text;
  }
}

// The analytic magnet curves of the template dialog land in the curve store: MAGCRV one curve
// from the origin to twice the remanence, DEMCRV_BR the family of gpar(3) curves, DEMCRV one.
TEST_F(TemplateMask, TheMagnetCurveMacrosFillTheCurveStore) {
  model::McCurveData& d = model::mc_curve_data();
  d = model::McCurveData{};
  Mask magcrv = mask_of("MAGCRV");
  magcrv.par[0] = 1.2f;   // Br
  magcrv.par[1] = 1.05f;  // muer
  magcrv.par[2] = 50.0f;  // K, kA/m
  magcrv.par[7] = 1.0f;   // the atan function
  magcrv.run();
  EXPECT_EQ(magcrv.ierr, 0);
  ASSERT_GE(d.mc_npts[0], 3);
  EXPECT_EQ(d.mc_b[0][0], 0.0f);
  const float last = d.mc_b[0][static_cast<std::size_t>(d.mc_npts[0] - 1)];
  EXPECT_GE(last, 2.4f);
  EXPECT_LT(last, 2.6f);
  for (int n : {3, 0}) {
    SCOPED_TRACE(n);
    d = model::McCurveData{};
    Mask m = mask_of(n == 0 ? "DEMCRV" : "DEMCRV_BR");
    m.par = {1.2f, 1.05f, 50.0f, 900.0f, 0.0f, 0.0f, 20.0f};
    m.gpar[2] = 3.0f;  // DEMCRV sets it to 0 itself
    m.run();
    EXPECT_EQ(m.ierr, 0);
    EXPECT_EQ(d.mc_ncurv, n == 0 ? 1 : 3);
    ASSERT_GE(d.mc_npts[0], 3);
    EXPECT_LT(d.mc_h[0][0], 0.0f) << "a demagnetisation curve starts in the second quadrant";
  }
}

// The motor simulations of the dialog choose their current file first: without one chosen no
// simulation runs, and the commutator motor reports the missing file as a failure.
TEST_F(TemplateMask, TheMotorSimulationsWantACurrentFile) {
  struct Case {
    const char* name;
    const char* said;
    int steps_after;  // the flux tables: untouched, or cleared by the set-up of the run
  } cases[] = {
      {"pm-motor_sim", "File not found", 5},
      {"uni-motor_sim", "File not found", 5},
      {"com-motor_sim", " No input file, Use editor to make file with name and extension", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    said.clear();
    state().calc.results->motor_sim.flux_tables.count = 5;
    Mask m = mask_of(c.name);
    m.run();
    EXPECT_NE(m.ierr, 0);
    bool found = false;
    for (const std::string& s : said) found = found || s.find(c.said) != std::string::npos;
    EXPECT_TRUE(found);
    EXPECT_EQ(state().calc.results->motor_sim.flux_tables.count, c.steps_after);
  }
}

// The short circuit runs its calculation: a machine without inductances is refused with the
// reason on the message line (the front end goes on to its template steps, which clear the
// status).
TEST_F(TemplateMask, TheShortCircuitRowRunsTheCalculation) {
  Mask m = mask_of("shortcircuit");
  m.par[0] = 0.5f;
  m.run();
  EXPECT_TRUE(said_text(" Ld or Lq not defined (below 1e-10 H)"));
  EXPECT_FALSE(said_text("pm_sc_motor is not available in this version"));
}

// Both Ld-Lq identification rows run the fast driver: without a current it refuses with its
// reason on the message line and status 1.
TEST_F(TemplateMask, TheLdLqRowsRunTheFastIdentification) {
  quelm::test::ScratchDir dir;  // the result files the refused runs open and close
  dir.enter();
  for (const char* name : {"ld_lq_fast", "ld_lq_f_cur"}) {
    SCOPED_TRACE(name);
    said.clear();
    Mask m = mask_of(name);
    m.par[1] = 100.0f;
    m.par[2] = 2.0f;
    m.par[7] = 0.0f;
    m.run();
    EXPECT_EQ(m.ierr, 1);
    EXPECT_TRUE(said_text("Current is zero"));
    EXPECT_FALSE(said_text("fast_ld_lq is not available in this version"));
  }
}

TEST_F(TemplateMask, CommutatorWindingRunsItsGeneratorAndSaysWhyItRefuses) {
  Mask m = mask_of("GEN_CMM_WDG");  // every design number 0
  m.run();
  EXPECT_EQ(m.ierr, 1);
  ASSERT_FALSE(said.empty());
  EXPECT_EQ(said[0], "Type must be 1,2 or 3");
  EXPECT_EQ(state().model.cad_history->slot(17).name, "GEN_CMM_WDG");
}

TEST_F(TemplateMask, PlacesOutsideTheTablesAreNeitherStoredNorRecorded) {
  Mask first = mask_of("draw_multi");
  first.run();  // the history of a new model
  const CadParamHistory before_history = history();
  struct Case {
    int group, entry;
    const char* message;  // the routine asked for, if any
  } cases[] = {{31, 1, nullptr}, {60, 1, nullptr}};  // group 60: the 3-D field, no pointer here
  for (const Case& c : cases) {
    SCOPED_TRACE(c.group);
    said.clear();
    Mask m;
    m.group = c.group;
    m.entry = c.entry;
    m.run();
    EXPECT_EQ(history(), before_history);
    EXPECT_EQ(said.size(), c.message ? 1u : 0u);
    if (c.message) {
      EXPECT_EQ(said[0], c.message);
    }
  }
  // pm_motor_d pre-records into the open slot, which is none at that point.
  Mask design = mask_of("pm_motor_d");
  design.run();
  EXPECT_EQ(history(), before_history);
}

TEST_F(TemplateMask, RoutinesThatNameAnotherMacroStoreNothingAfterwards) {
  // time_step names no macro afterwards: nothing further is stored or recorded.
  Mask step = mask_of("time_step");
  step.texts.lines[0] = "time step line";
  step.run();
  EXPECT_EQ(step.group, 0);
  EXPECT_EQ(step.entry, 0);
  EXPECT_EQ(tables().param_line[0][CadParamTable::cell(11, 6)].text(), catalogue_line(mask_of("time_step")));
  EXPECT_EQ(front().tpl_recorded_flag, 0);
  // pm_sym_noload's placeholder names macro (1, 1), STATOR_1: STATOR_1's stored values stay
  // and no record is made under either place.
  tables().value[4][CadParamTable::cell(1, 1)] = 7.0f;
  const CadParamHistory::Slot before = history().slot(12);
  Mask noload = mask_of("pm_sym_noload");
  noload.par[4] = 3.0f;
  const std::size_t noload_cell = noload.cell();
  noload.run();
  EXPECT_EQ(noload.group, 1);
  EXPECT_EQ(noload.entry, 1);
  EXPECT_EQ(history().slot(12), before);
  EXPECT_EQ(control().model_part_idx, 0);
  EXPECT_EQ(tables().value[4][CadParamTable::cell(1, 1)], 7.0f);
  EXPECT_EQ(tables().value[4][noload_cell], 3.0f);  // the first store of the mask
}

TEST_F(TemplateMask, TheDataSheetStepRefreshesEveryMacroFromTheCatalogue) {
  Mask m = mask_of("ROTOR_1");
  m.par[2] = 8.0f;
  m.gpar[9] = 2.0f;
  m.ipar[9] = 3;
  tables().param_line[0][m.cell()] = "old line";
  tables().further_lines[0][m.cell()] = "count line";
  makro_data_sheet(m.group, m.entry, m.par, m.gpar, m.ipar, 0);
  EXPECT_EQ(stored_line(m), catalogue_line(m));
  EXPECT_EQ(tables().value[2][m.cell()], 8.0f);
  EXPECT_EQ(tables().gvalue[9][m.cell()], 2.0f);
  EXPECT_EQ(tables().ivalue[9][m.cell()], 3);
  EXPECT_EQ(tables().further_lines[0][m.cell()].text(), "count line");
  EXPECT_TRUE(said.empty());
}

TEST_F(TemplateMask, ADataSheetExchangesItsValuesWithItsRoutineInBothDirections) {
  // The conductor-loss sheet of the rotor: a store takes the values over, a fetch shows them
  // (the conductivity of 0 repaired), neither says anything.
  said.clear();
  Mask m = mask_of("CU-Losses-2");
  m.par[2] = 0.0f;
  m.par[5] = 95.0f;
  makro_data_sheet(m.group, m.entry, m.par, m.gpar, m.ipar, 1);
  EXPECT_FLOAT_EQ(state().model.cu_loss->contemp[2], 95.0f);
  m.par[5] = 0.0f;
  makro_data_sheet(m.group, m.entry, m.par, m.gpar, m.ipar, 0);
  EXPECT_FLOAT_EQ(m.par[5], 95.0f);
  EXPECT_FLOAT_EQ(m.par[2], 4.54e7f);
  EXPECT_TRUE(said.empty());
}

// The four flat-magnet rotor names run one routine with the parameter list and the magnets per
// pole of each: a meshed pole of one or three magnets, the rotor marked.
TEST_F(TemplateMask, TheFlatMagnetRotorRowsBuildTheirVariant) {
  struct Case {
    const char* name;
    TplPar par;
    std::size_t magnets;
  } cases[] = {
      {"ROTOR_1PM", {100, 5, 3, 1, 1, 1.5f, 1.5f, 2, 0, 30, 50, 0, 0, 0, 0}, 1},
      {"ROTOR_3PM", {100, 5, 3, 1, 1, 1.5f, 1.5f, 2, 0, 30, 50, 0, 0, 0, 0}, 3},
      {"ROTOR_11PM", {100, 5, 1, 1, 1.5f, 1.5f, 1.5f, 2, 0, 30, 50, 0, 0, 0}, 1},
      {"ROTOR_31PM", {100, 5, 1, 1, 1.5f, 1.5f, 1.5f, 2, 0, 30, 50, 0, 0, 0, 3}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh_state();
    control().ndchn_with_nodes = 1;
    markers() = {0, 0};
    const FixedText<15> name(c.name);
    const DispatchRow* row = find_dispatch_row(DispatchStep::Template, name, 1);
    ASSERT_NE(row, nullptr);
    int group = 1, entry = 1, ierr = 0;
    TplPar par = c.par;
    TplGpar gpar{};
    TplIpar ipar{4, 1};
    MaskTexts texts;
    DispatchCall call{group, entry, par, gpar, ipar, ierr, texts, name};
    run_dispatch_row(*row, call);
    EXPECT_EQ(ierr, 0) << testing::PrintToString(said);
    EXPECT_FALSE(said_text("nodechain_rotor_pm is not available in this version"));
    EXPECT_EQ(markers()[1] != 0, true);
    // The magnet superelements: those of the subregion of the first magnet group.
    std::set<int> magnets;
    const model::EleTable& t = model::db().ele_table;
    for (int k = 1; k <= t.hwm; ++k) {
      const auto u = static_cast<std::size_t>(k);
      if (t.flag[u] != 1 || t.sekey[u] <= 0) continue;
      const int sr = model::db().se_table.srkey[static_cast<std::size_t>(t.sekey[u])];
      if (sr > 0 && model::db().sr_table.col[static_cast<std::size_t>(sr)] == 1)
        magnets.insert(t.sekey[u]);
    }
    EXPECT_EQ(magnets.size(), c.magnets);
  }
}

// The "Magnet Iron 4" row runs its routine for RA > RI: a meshed rotor, marked as the rotor,
// its history in the rotor slot; RA <= RI does not reach the routine.
TEST_F(TemplateMask, TheMagnetIron4RowBuildsARotor) {
  struct Case {
    float ri;
    bool built;
  };
  const Case cases[] = {{20.0f, true}, {50.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ri);
    fresh_state();
    control().ndchn_with_nodes = 1;
    Mask m = mask_of("Magnet Iron 4");
    m.par = {50.0f, c.ri, 4.0f, 24.0f, 5.0f, 0.0f, 1.0f, 3.0f, 0.8f, 0.0f,
             5.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f};
    m.ipar = {8, 1};
    m.run();
    EXPECT_EQ(m.ierr, 0);
    EXPECT_EQ(model::get_numel() > 50, c.built);
    EXPECT_FALSE(said_text("nodechain_magnet_eb14 is not available in this version"));
    if (c.built) {
      EXPECT_EQ(markers(), (std::array<std::int32_t, 2>{0, 3}));
      EXPECT_EQ(history().slot(2).values[0], 50.0f);
    }
  }
}

// The "Magnet Iron 5" row runs its routine for RA > RI: a meshed rotor, the rotor marked and
// its history in the rotor slot.
TEST_F(TemplateMask, TheMagnetIron5RowBuildsARotor) {
  fresh_state();
  control().ndchn_with_nodes = 1;
  Mask m = mask_of("Magnet Iron 5");
  m.par = {50.0f, 20.0f, 4.0f, 20.0f, 5.0f, 0.0f, 2.0f, 4.0f, 0.5f, 0.0f,
           1.0f, 0.0f, 2.0f, 1.0f, 1.0f};
  m.ipar = {8, 1};
  m.run();
  EXPECT_EQ(m.ierr, 0);
  EXPECT_GT(model::get_numel(), 50);
  EXPECT_FALSE(said_text("nodechain_magnet_eb16 is not available in this version"));
  EXPECT_EQ(markers(), (std::array<std::int32_t, 2>{0, 3}));
  EXPECT_EQ(history().slot(2).values[0], 50.0f);
}

// The "Magnets_EMB" row runs its routine: the outline of one half pole as node chains, no
// mesh; no poles are refused with its message, the field, its value and the bound after it.
TEST_F(TemplateMask, TheMagnetsEmbRowLaysTheOutline) {
  struct Case {
    int poles;
    int ierr;
  } cases[] = {{8, 0}, {0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.poles);
    fresh_state();
    control().ndchn_with_nodes = 1;
    Mask m = mask_of("Magnets_EMB");
    m.par = {20.0f, 50.0f, 0.0f, 5.0f, 1.5f, 3.0f, 3.0f, 15.0f, 50.0f, 1.0f, 1.0f};
    m.ipar = {c.poles, 1};
    m.run();
    EXPECT_EQ(m.ierr, c.ierr);
    EXPECT_FALSE(said_text("nodechain_magnets_emb is not available in this version"));
    EXPECT_EQ(said_text(" TOT_TOOTH = 0: m.num_poles = 0, above 0 "), c.poles == 0);
    EXPECT_EQ(model::get_numnc() > 20, c.poles > 0);
    EXPECT_EQ(model::get_numel(), 0);
  }
}

// The "Magnet Iron 3" row runs its routine only when RA > RI: a meshed rotor, marked by the
// row and kept in the rotor's history slot; with RA <= RI the row returns without a part.
TEST_F(TemplateMask, TheMagnetIron3RowBuildsARotorWhenRaExceedsRi) {
  struct Case {
    float ri;
    bool built;
  };
  const Case cases[] = {{20.0f, true}, {50.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ri);
    fresh_state();
    control().ndchn_with_nodes = 1;
    Mask m = mask_of("Magnet Iron 3");
    m.par = {50.0f, c.ri, 4.0f, 2.0f, 0.0f, 1.0f, 2.0f, 1.0f, 1.0f, 10.0f,
             1.0f, 1.0f, 0.0f, 1.0f, 1.0f};
    m.ipar = {8, 1};
    m.run();
    EXPECT_EQ(m.ierr, 0);
    EXPECT_EQ(model::get_numel() > 50, c.built);
    EXPECT_FALSE(said_text("nodechain_magnet_eb13 is not available in this version"));
    if (c.built) {
      EXPECT_GT(markers()[1], 0);
      EXPECT_EQ(history().slot(2).values[0], 50.0f);
    }
  }
}

// The "Magnet Iron V" row runs its routine: a meshed V-magnet rotor when RA > RI, a stator
// otherwise; the row marks the side by the radii and both keep their history in the rotor slot.
TEST_F(TemplateMask, TheMagnetIronVRowBuildsARotorOrAStator) {
  struct Case {
    float ra, ri;
    std::array<std::int32_t, 2> markers;
  };
  const Case cases[] = {{50.0f, 20.0f, {0, 3}}, {50.0f, 80.0f, {3, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ri);
    fresh_state();
    control().ndchn_with_nodes = 1;
    Mask m = mask_of("Magnet Iron V");
    m.par = {c.ra, c.ri, 4.0f, 15.0f, 120.0f, 2.0f, 2.0f, 0.5f, 1.0f, 0.0f,
             2.0f, 1.2f, 1.0f, 10.0f, 1.0f};
    m.ipar = {8, 1};
    m.run();
    EXPECT_EQ(m.ierr, 0);
    EXPECT_GT(model::get_numel(), 50);
    EXPECT_FALSE(said_text("nodechain_magnet_v is not available in this version"));
    EXPECT_EQ(markers(), c.markers);
    EXPECT_EQ(history().slot(2).values[0], c.ra);
  }
}

// The "Magnet+Reluct" row runs its routine only for RA > RI, then marks the rotor with the
// macro's group; RA <= RI builds nothing.
TEST_F(TemplateMask, TheMagnetReluctRowBuildsARotorOnlyForRaAboveRi) {
  struct Case {
    float ra;
    bool built;
  };
  const Case cases[] = {{50.0f, true}, {10.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ra);
    fresh_state();
    control().ndchn_with_nodes = 1;
    markers() = {0, 0};
    Mask m = mask_of("Magnet+Reluct");
    m.par = {c.ra, 10.0f, 3.0f, 16.0f, 4.0f, 4.0f, 0.0f, 1.0f, 1.5f, 0.0f,
             3.0f, 2.0f, 50.0f, 1.0f, 1.0f};
    m.ipar = {4, 1};
    m.run();
    EXPECT_EQ(m.ierr, 0);
    EXPECT_FALSE(said_text("nodechain_magnet_eb15 is not available in this version"));
    EXPECT_EQ(model::get_numel() > 50, c.built);
    if (c.built) {
      EXPECT_EQ(markers()[1], m.group);
      EXPECT_EQ(history().slot(2).values[0], c.ra);
    }
  }
}

// The MAGNET_SHELL row builds the meshed stator without asking in a batch run, keeps its
// history in the stator slot and marks the stator with its group; a refusal comes back with
// its status and nothing built.
TEST_F(TemplateMask, TheMagnetShellRowBuildsAMeshedStator) {
  control().ndchn_with_nodes = 1;
  control().batch_mode = 1;
  markers() = {0, 0};
  Mask m = mask_of("MAGNET_SHELL");
  m.par = {30.0f, 0.0f, 0.0f, 0.0f, 2.0f, 100.0f, 30.0f, 12.0f, 0.0f, 40.0f, 0.0f, 0.0f, 5.0f,
           2.0f, 1.0f};
  m.ipar = {4, 1};
  m.run();
  EXPECT_EQ(m.ierr, 0);
  EXPECT_GT(model::get_numel(), 100);
  EXPECT_FALSE(said_text("nodechain_magnet_shell is not available in this version"));
  EXPECT_EQ(markers(), (std::array<std::int32_t, 2>{3, 0}));
  EXPECT_EQ(history().slot(1).entry, m.entry);
  EXPECT_EQ(history().slot(1).values[9], 40.0f);
  const int numel = model::get_numel();
  Mask bad = mask_of("MAGNET_SHELL");
  bad.par = m.par;
  bad.par[9] = 0.0f;  // no housing
  bad.ipar = {4, 1};
  bad.run();
  EXPECT_EQ(bad.ierr, 1);
  EXPECT_EQ(model::get_numel(), numel);
}

// The template dialog reaches every template of the records under each of its names, but
// ROTOR_KL_ASYN, which its script reader alone builds.
TEST(TemplateDispatchRows, EveryTemplateRecordHasARowUnderEachOfItsNames) {
  for (const model::TemplateRecord& r : model::template_records())
    for (const model::TemplatePlace& p : r.places) {
      if (p.name == "ROTOR_KL_ASYN") continue;
      EXPECT_NE(find_dispatch_row(DispatchStep::Template, FixedText<15>(p.name), p.group), nullptr)
          << p.name;
    }
}

}  // namespace dispatch_test
}  // namespace quelm::ui
