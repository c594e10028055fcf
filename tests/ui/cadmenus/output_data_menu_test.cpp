// The output-data menu of the CAD model menu (its script blocks, the recorded slots, the
// per-millimetre units, the refusals of the field items), the loss result page and the
// hand-over of the identified Ld, Lq and magnet flux to the PM motor dialog.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/app_messages.h"
#include "app/app_view_hooks.h"
#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/losses/loss_state.h"
#include "calc/multi/calc_results.h"
#include "io/files/model_file_state.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/model_db.h"
#include "model/draw/number_format.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/script_export_state.h"
#include "model/templates/template_state.h"
#include "msk/mask_fixture.h"
#include "support/test_support.h"
#include "ui/cadmenus/ldlq_menu_values.h"
#include "ui/cadmenus/loss_result_page.h"
#include "ui/cadmenus/output_data_menu.h"
#include "ui/stagemenus/stage_menu_log.h"

namespace quelm::ui::output_data_menu_test {
namespace {

// Every message, on the message line or at a place of the screen.
class SaidLog : public MessageSink {
 public:
  explicit SaidLog(std::vector<std::string>& texts) : texts_(texts) {}
  void write_mess(std::string_view text) override { texts_.emplace_back(trimmed(text)); }
  void write_mess_at(int, int, int attribute, std::string_view text) override {
    if (attribute >= 0) texts_.emplace_back(trimmed(text));
  }

 private:
  std::vector<std::string>& texts_;
};

// A number as the text bar shows it.
std::string print_cell(float v) {
  std::string t = model::print_zahl(v);
  t.erase(t.find_last_not_of(' ') + 1);
  return t;
}

class OutputData : public quelm::test::MaskScreen {
 protected:
  void SetUp() override {
    start("MFCADPAS2");
    dir.enter();
    app::install_app_view_hooks();
    test::open_tmp_unit(dir);
    state().base.messages = std::make_unique<SaidLog>(said);
    model::init_cad_param();
    state().io.model_file->model_name = "outdata";
    state().base.machine->arm_length = 100.0f;
  }
  void TearDown() override { control().batch_mode = 0; }
  model::ScriptExportState& script() { return state().model.templates->script_export; }
  bool said_text(const std::string& text) const {
    for (const std::string& s : said)
      if (s == trimmed(text)) return true;
    return false;
  }
  // The menu played with the items of `items`, then RETURN.
  int run(std::initializer_list<int> items, const std::string& name = "out.MLO") {
    test::StageLog log("MFCADPAS2");
    for (int item : items) log.menu(item);
    log.menu(kOutputReturn);
    log.play(dir, name);
    int entry = 0, group = 0;
    cad_output_menu(entry, group);
    EXPECT_TRUE(log.all_read());
    return group;
  }
  std::string script_text() const {
    const std::string path = dir.file("outdatan.qsl");
    return std::filesystem::exists(path) ? quelm::test::read_file(path) : std::string();
  }
  static const model::CadParamTable& table() { return *state().model.cad_params; }
  static std::string line(int entry, int slot) {
    return std::string(trimmed(
        table().param_line[static_cast<std::size_t>(slot - 1)][model::CadParamTable::cell(18, entry)].str()));
  }
  static float value(int entry, int slot) {
    return table().value[static_cast<std::size_t>(slot - 1)][model::CadParamTable::cell(18, entry)];
  }

  quelm::test::ScratchDir dir;
  std::vector<std::string> said;
};

TEST_F(OutputData, ReturnAtOnceWritesNothing) {
  script().script_recording = 1;
  EXPECT_EQ(run({}), kOutputGroup);
  EXPECT_EQ(script_text().find("post_models"), std::string::npos);
}

// "Torque" records both torque lines (slots 3 to 30 blank) and its block is in the script
// before the block of the item picked next.
TEST_F(OutputData, TheTorqueBlockComesBeforeTheNextItem) {
  calc::CalcResultValues& r = *state().calc.result_values;
  r.torque = 12.5f;
  r.cogg_torque = 0.25f;
  r.current = 7.0f;
  state().model.cad_params->param_line[5][model::CadParamTable::cell(18, 2)] = "stale";
  script().script_recording = 1;
  run({2, 5});
  EXPECT_EQ(line(2, 1), " load torque from fast-calculations   load_torque");
  EXPECT_EQ(line(2, 2), " cogging torque from fast-calculat.   cogging_torque");
  EXPECT_FLOAT_EQ(value(2, 1), 12.5f);
  EXPECT_FLOAT_EQ(value(2, 2), 0.25f);
  for (int k = 3; k <= 30; ++k) EXPECT_EQ(line(2, k), "") << k;
  const std::string text = script_text();
  const auto torque = text.find("post_models(\"R_TORQUE\",\"b\")");
  const auto current = text.find("post_models(\"R_CURRENT\",\"b\")");
  ASSERT_NE(torque, std::string::npos) << text;
  ASSERT_NE(current, std::string::npos) << text;
  EXPECT_LT(torque, current);
  EXPECT_NE(text.find("load_torque"), std::string::npos);
}

// Ld, Lq and the resistance each under its own name.
TEST_F(OutputData, TheInductanceItemRecordsLdLqAndRa) {
  calc::CalcResultValues& r = *state().calc.result_values;
  r.ld = 1e-3f, r.lq = 2e-3f, r.resistance = 0.5f;
  run({11});
  EXPECT_EQ(line(11, 1), blank_pad("Ld from fast-calculations  [H/z]", 38) + "Ld");
  EXPECT_EQ(line(11, 2), blank_pad("Lq from fast-calculations  [H/z]", 38) + "Lq");
  EXPECT_EQ(line(11, 3), blank_pad("Stator resistance  [Ohm/z]", 38) + "Ra");
  EXPECT_FLOAT_EQ(value(11, 1), 1e-3f);
  EXPECT_FLOAT_EQ(value(11, 2), 2e-3f);
  EXPECT_FLOAT_EQ(value(11, 3), 0.5f);
}

TEST_F(OutputData, OnlyAnIronLengthOfOneShowsPerMillimetreUnits) {
  struct Case {
    float length;
    bool per_mm;
  };
  for (const Case c : {Case{1.0f, true}, Case{1.0001f, false}, Case{100.0f, false}}) {
    SCOPED_TRACE(c.length);
    state().base.machine->arm_length = c.length;
    sent.clear();
    run({2, 12});
    EXPECT_EQ(output_per_mm(), c.per_mm);
    EXPECT_EQ(sent.find("Load torque     [Nm/mm]") != std::string::npos, c.per_mm);
    EXPECT_EQ(sent.find("Fe-losses rotor   [W/m") != std::string::npos, c.per_mm);
    EXPECT_EQ(sent.find("Load torque     [Nm]") != std::string::npos, !c.per_mm);
  }
}

// The field items without what they need say so, record nothing and the menu goes on.
TEST_F(OutputData, TheFieldItemsRefuseWithoutTheirRun) {
  script().script_recording = 1;
  state().calc.multi_ctrl->num_move_pos = 1;
  run({15, 16});
  EXPECT_TRUE(said_text("No winding defined"));
  EXPECT_TRUE(said_text(" No multi step simulation"));
  const std::string text = script_text();
  EXPECT_EQ(text.find("post_models(\"flux(x)\""), std::string::npos);
  EXPECT_EQ(text.find("post_models(\"ma_energy\""), std::string::npos);
}

// "Flux (x)" takes the winding by its key, not by its place: with winding 2 deleted the
// model holds the keys 1, 3 and 4 and the run's three result columns observe them in that
// order. Key 4 (above the count of 3) is the third column, key 3 the second; the free key 2 is
// refused. The recorded script reads the column that the item showed.
TEST_F(OutputData, TheFluxItemTakesTheColumnOfTheWindingKey) {
  for (int k = 1; k <= 4; ++k) {
    int key = 0;
    model::nxt_wbkey(key);
    model::writ_wb(key, model::WbFields{});
  }
  model::del_wb(2);
  ASSERT_EQ(model::get_numwb(), 3);
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  mc.num_move_pos = 2;
  mc.n_beta = 1;
  mc.pos_wdg_count = mc.num_windings = 3;
  calc::MultiWdgTab& t = *state().calc.multi_wdg;
  calc::RunGrid& flux = state().calc.multi_pos->results.flux_grid;
  flux.clear();
  const std::array<int, 3> keys = {1, 3, 4};
  for (std::size_t c = 0; c < keys.size(); ++c) {
    t.keys[c] = t.flux_key[c] = keys[c];
    t.kind[c] = t.flux_kind[c] = calc::kSrcWinding;
    const int col = static_cast<int>(c) + 1;
    flux.ref(1, col, 1, 1) = 0.0f;
    flux.ref(2, col, 1, 1) = 0.25f * static_cast<float>(col);  // 0.25, 0.5, 0.75 Vs
  }
  struct Case {
    int typed;
    int column;  // 0: refused
  };
  for (const Case c : {Case{4, 3}, Case{3, 2}, Case{1, 1}, Case{2, 0}, Case{5, 0}}) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(calc::observed_winding_column(c.typed), c.column);
    said.clear();
    sent.clear();
    script().script_recording = 1;
    model::CadParamTable& p = *state().model.cad_params;
    p.value[0][model::CadParamTable::cell(18, 15)] = -1.0f;
    test::StageLog log("MFCADPAS2");
    log.menu(15).real("VAL_2", c.typed).menu(kOutputReturn);
    log.play(dir, "flux" + std::to_string(c.typed) + ".MLO");
    int entry = 0, group = 0;
    cad_output_menu(entry, group);
    EXPECT_TRUE(log.all_read());
    EXPECT_EQ(said_text("W_KEY not defined"), c.column == 0);
    if (c.column == 0) {
      EXPECT_FLOAT_EQ(value(15, 1), -1.0f);  // nothing recorded
      continue;
    }
    EXPECT_FLOAT_EQ(value(15, 1), static_cast<float>(c.column));
    // VAL_5, the flux at the last step, as the mask shows it (F7.2).
    char shown[16];
    std::snprintf(shown, sizeof shown, "%7.2f", 0.25 * c.column);
    EXPECT_NE(sent.find(shown), std::string::npos) << shown;
  }
}

TEST_F(OutputData, AnInductionPathEndedAtOnceIsNotRecorded) {
  script().script_recording = 1;
  test::StageLog log("MFCADPAS2");
  log.menu(17).question("YNCANC", 2).stop().menu(kOutputReturn);
  log.play(dir, "path.MLO");
  int entry = 0, group = 0;
  cad_output_menu(entry, group);
  EXPECT_TRUE(log.all_read());
  EXPECT_TRUE(said_text(" Air gap data evaluation not selected "));
  EXPECT_EQ(script_text().find("induct(x)"), std::string::npos);
}

TEST(LossPage, TheLayoutFollowsTheLossesPresent) {
  calc::LossState& s = calc::loss_state();
  s.magnet_depth = 0.004f;
  s.magnet_skin_factor = 0.5f;
  s.magnet_freq = 400.0f;
  struct Case {
    float iron, magnet, conductor, current, length;
    int coord;
    std::vector<std::string> cells;
  };
  const Case cases[] = {
      {0, 0, 0, 0, 1, 2, {"Losses [W/mm]:", " Iron :", print_cell(0.0f), ";Conductor:", print_cell(0.0f), ";Magnet:", print_cell(0.0f), "Current [A]:", print_cell(0.0f)}},
      {5, 0, 0, 0, 1, 2, {"Fe-Losses iron [W/mm]:", print_cell(5.0f)}},
      {5, 0, 0, 0, 2, 2, {"Fe-Losses iron [W]:", print_cell(5.0f)}},
      {5, 0, 0, 0, 1, 1, {"Fe-Losses iron [W]:", print_cell(5.0f)}},
      {0, 0, 3, 10, 1, 2, {"I2R-Losses Conductor [W/mm]:", print_cell(3.0f), "Current [A]:", print_cell(10.0f)}},
      {0, 2, 0, 0, 100, 2, {" EC-Losses Magnet[W]:", print_cell(2.0f), "P-depth [mm]:", print_cell(1000.0f * 0.004f), "M-factor:", print_cell(0.5f), "M-Frequency[Hz]:", print_cell(400.0f)}},
      {5, 2, 0, 0, 100, 2, {"Losses[W]:", " Iron :", print_cell(5.0f), ";Conductor:", print_cell(0.0f), ";Magnet:", print_cell(2.0f), "Current [A]:", print_cell(0.0f)}},
  };
  for (const Case& c : cases) {
    state().base.machine->arm_length = c.length;
    control().coord_system = c.coord;
    EXPECT_EQ(loss_page_cells(c.iron, c.magnet, c.conductor, c.current), c.cells)
        << c.iron << " " << c.magnet << " " << c.conductor << " l " << c.length;
  }
  control().coord_system = 0;
}

class LdLqValues : public testing::Test {
 protected:
  void SetUp() override { model::init_cad_param(); }
  void TearDown() override { reset_state(); }
};

// The d-axis angle step (beta 0 here the second), the first current step when none is set, an
// inductance too small replaced by the first of its table, the flux as RMS, and the macro by
// the coordinate system.
TEST_F(LdLqValues, TheDAxisColumnGoesToTheMotorDialog) {
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  calc::IdentGrid& g = *state().calc.ident_grid;
  MachineParam& m = *state().base.machine;
  mc.n_beta = 3;
  mc.n_cur = 0;
  mc.pm_char_voltage = 230.0f;
  mc.pm_char_resistance = 0.2f;
  mc.num_windings = 3;
  g.angles = {30.0f, 0.0f, -30.0f};
  g.currents[0] = -10.0f;
  g.ld[0] = {1.5e-3f, 2e-3f};
  g.lq[0] = {3e-3f, 0.0f};
  g.magnet_flux[0] = 0.1f;
  m.arm_length = 80.0f;
  m.num_pol_pair = 2;
  struct Case {
    int coord;
    float speed;
    int entry;
    const char* name;
    int speed_word;
  };
  for (const Case c : {Case{2, -1500.0f, 1, "PM-Syn1S", 1500}, Case{2, 0.0f, 1, "PM-Syn1S", 3000},
                       Case{0, 2.0f, 2, "PM-Syn2S", 0}, Case{1, 2.0f, 3, "PM-Syn3S", 0}}) {
    SCOPED_TRACE(c.coord);
    control().coord_system = c.coord;
    m.speed = c.speed;
    mc.n_cur = 0;
    const LdLqMenuValues v = prepare_ldlq_menu_values(kLdLqTables);
    EXPECT_EQ(v.entry, c.entry);
    EXPECT_EQ(trimmed(state().model.cad_params->name(15, c.entry).str()), c.name);
    EXPECT_EQ(mc.n_cur, 1);
    EXPECT_EQ(mc.nsteps, 1);
    EXPECT_FLOAT_EQ(v.par[0], 230.0f);
    EXPECT_FLOAT_EQ(v.par[1], 10.0f);
    EXPECT_FLOAT_EQ(v.par[3], 0.2f);
    EXPECT_FLOAT_EQ(v.par[4], 2e-3f);
    EXPECT_FLOAT_EQ(v.par[5], 3e-3f) << "Lq below 1e-9: the first of its table";
    EXPECT_FLOAT_EQ(v.par[9], 0.1f / std::sqrt(2.0f));
    EXPECT_FLOAT_EQ(v.par[10], 80.0f);
    EXPECT_FLOAT_EQ(v.par[13], v.par[9] / v.par[4]);
    EXPECT_FLOAT_EQ(v.par[14], 1.0f);
    EXPECT_FLOAT_EQ(v.par[15], 3.0f);
    const bool linear = c.coord != 2;
    EXPECT_FLOAT_EQ(v.par[11], linear ? c.speed : std::fabs(c.speed));
    EXPECT_FLOAT_EQ(v.par[25], linear ? 1.0f : 0.0f);
    EXPECT_EQ(mc.linear_flag, linear ? 1 : 0);
    EXPECT_EQ(v.ipar[1], c.speed_word);
    EXPECT_EQ(v.ipar[9], 15);
  }
  control().coord_system = 0;
}

}  // namespace
}  // namespace quelm::ui::output_data_menu_test
