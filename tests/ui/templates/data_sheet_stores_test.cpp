// The FE control, magnet and RZV machine data sheets: what a store sets in the program's data
// and what a fetch shows of it.
#include "ui/templates/data_sheet_stores.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "calc/eval/run_report.h"
#include "calc/pmsim/pm_sim_current_curves.h"
#include "calc/pmsim/pm_sim_dialog_run.h"
#include "calc/solver/solver_control.h"
#include "grf/plot_settings.h"
#include "model/chains/ndchn_state.h"
#include "model/db/model_scans.h"
#include "model/materials/loss_data.h"
#include "model/materials/magnet_defaults.h"
#include "model/regions/magnet_scan.h"
#include "model/regions/superel_state.h"
#include "model/templates/template_state.h"

namespace quelm::ui {
namespace data_sheet_stores_test {

class Notices : public MessageSink {
 public:
  void choice_dialog(std::string_view text, int, int&) override { notices.emplace_back(text); }
  void write_mess_at(int, int, int, std::string_view text) override { status_line = text; }
  std::vector<std::string> notices;
  std::string status_line;
};

class DataSheets : public ::testing::Test {
 protected:
  void SetUp() override {
    auto sink = std::make_unique<Notices>();
    sink_ = sink.get();
    state().base.messages = std::move(sink);
  }
  void fe_contr(model::TplPar& par, int mode) {
    model::TplGpar gpar{};
    model::TplIpar ipar{};
    set_fe_contr_data(par, gpar, ipar, mode);
  }
  bool noticed(const char* text) const {
    for (const std::string& n : sink_->notices)
      if (n == text) return true;
    return false;
  }
  Notices* sink_ = nullptr;
};

TEST_F(DataSheets, FeControlHardcopiesStayOffUntilTheSwitchIsSetAgain) {
  model::TplPar par{};
  par[1] = -1.0f;
  fe_contr(par, 1);
  const calc::FeContrData& fc = *state().calc.fe_contr;
  EXPECT_EQ(fc.hardcopy_on, 0);
  EXPECT_EQ(fc.hardcopy_interactive, 0);
  par[1] = 1.0f;
  fe_contr(par, 1);
  EXPECT_EQ(fc.hardcopy_interactive, 1);
  EXPECT_EQ(fc.hardcopy_on, 0);
  model::TplPar shown{};
  fe_contr(shown, 0);
  EXPECT_FLOAT_EQ(shown[1], -1.0f);
  EXPECT_FLOAT_EQ(fc.con_hdcopy, -1.0f);
}

TEST_F(DataSheets, FeControlStoreRepairsItsLimits) {
  struct Case {
    int line;
    float value, kept;
  } cases[] = {{8, 0.4f, 1.0f}, {8, 2.5f, 2.5f}, {9, 0.0f, 10.0f}, {9, 250.0f, 100.0f},
               {9, 40.0f, 40.0f}};
  for (const Case& c : cases) {
    model::TplPar par{};
    par[7] = 2.0f;
    par[8] = 20.0f;
    par[static_cast<std::size_t>(c.line - 1)] = c.value;
    fe_contr(par, 1);
    EXPECT_FLOAT_EQ(par[static_cast<std::size_t>(c.line - 1)], c.kept) << c.line << " " << c.value;
  }
  model::TplPar par{};
  par[7] = 2.5f;
  fe_contr(par, 1);
  EXPECT_EQ(state().grf.flux_lines->line_density, 3);
  par[8] = 250.0f;
  fe_contr(par, 1);
  EXPECT_FLOAT_EQ(state().calc.fe_contr->num_flines, 100.0f);
  par[13] = 0.5f;
  fe_contr(par, 1);
  EXPECT_FLOAT_EQ(state().calc.solver->maxcop, 0.005f);
}

TEST_F(DataSheets, FeControlMovingSideAndAirGapOrder) {
  model::TplPar par{};
  par[2] = 1.6f;
  par[3] = 1.0f;
  fe_contr(par, 1);
  // The colour scale of the flux-density plots, from 1 T (line 4) to line 3.
  EXPECT_FLOAT_EQ(state().model.fe_loss->basind[model::kColourScaleMax], 1.6f);
  EXPECT_FLOAT_EQ(state().calc.fe_contr->b_max, 1.6f);
  EXPECT_FLOAT_EQ(state().model.fe_loss->basind[model::kColourScaleMin], 1.0f);
  EXPECT_EQ(state().model.superel->move_outside, 1);
  EXPECT_FLOAT_EQ(state().calc.fe_contr->b_min, 0.0f);
  state().calc.fe_contr->el_order_ag = 0.0f;
  state().calc.fe_contr->num_nonl_it = 25.0f;
  state().calc.solver->maxit = 3;
  model::TplPar shown{};
  fe_contr(shown, 0);
  EXPECT_FLOAT_EQ(shown[16], 1.0f);
  EXPECT_FLOAT_EQ(state().calc.fe_contr->el_order_ag, 1.0f);
  EXPECT_FLOAT_EQ(shown[11], 25.0f);  // the recorded count, not MAXIT
  EXPECT_FLOAT_EQ(shown[3], 1.0f);
}

// What another road set alone (the field-line menu's line width, the result-name switch, the
// demagnetisation limit the loss data hold) is what the sheet shows, and the record follows
// it: a store of the sheet then keeps it.
TEST_F(DataSheets, FeControlFetchShowsTheWorkingSettings) {
  model::TplPar par{};
  par[7] = 1.0f;
  par[8] = 20.0f;
  par[9] = 0.0f;
  fe_contr(par, 1);
  calc::FeContrData& fc = *state().calc.fe_contr;
  state().grf.flux_lines->line_density = 3;
  fc.log_result_name = 1;
  state().model.fe_loss->basind[6] = 80.0f;
  model::TplPar shown{};
  fe_contr(shown, 0);
  struct Case {
    int line;
    float shown;
    const float* record;
  } cases[] = {{1, 80.0f, &fc.hc_min}, {8, 3.0f, nullptr}, {10, 1.0f, &fc.name_bch_log}};
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(shown[static_cast<std::size_t>(c.line - 1)], c.shown) << c.line;
    if (c.record != nullptr) {
      EXPECT_FLOAT_EQ(*c.record, c.shown) << c.line;
    }
  }
  fe_contr(shown, 1);
  EXPECT_EQ(state().grf.flux_lines->line_density, 3);
  EXPECT_EQ(fc.log_result_name, 1);
  EXPECT_FLOAT_EQ(state().model.fe_loss->basind[6], 80.0f);
}

// A magnet sheet with the given segment length over an armature of 100 mm.
model::TplPar magnet_values(float segment_length) {
  model::TplPar par{};
  par[0] = 1.2f;
  par[1] = 1.05f;
  par[2] = 7.5f;
  par[7] = 10.0f;
  par[8] = segment_length;
  return par;
}

TEST_F(DataSheets, MagnetSegmentLengthIsCheckedAgainstTheMagnetLength) {
  struct Case {
    float length, stored;
    const char* notice;
  } cases[] = {{1.0f, 1.0f, kSegmentDiffersNotice},
               {0.0f, 1.0f, kSegmentDiffersNotice},
               {150.0f, 100.0f, kSegmentLimitedNotice},
               {50.0f, 50.0f, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    sink_->notices.clear();
    state().base.machine->arm_length = 100.0f;
    model::magnet_scan().length = 1.0f;
    model::TplPar par = magnet_values(c.length);
    model::TplGpar gpar{};
    model::TplIpar ipar{};
    set_magnet_data(par, gpar, ipar, 1);
    EXPECT_TRUE(noticed(kNoMagnetsNotice));
    EXPECT_FLOAT_EQ(par[8], c.stored);
    EXPECT_FLOAT_EQ(control().ctrl_word_block.real(kWordMagnLength), c.stored / 1000.0f);
    if (c.notice != nullptr) {
      EXPECT_TRUE(noticed(c.notice));
    } else {
      EXPECT_EQ(sink_->notices.size(), 1u);
    }
  }
}

TEST_F(DataSheets, MagnetStoreWithoutArmatureLengthOrWithABadPermeability) {
  state().base.machine->arm_length = 0.0f;
  control().ctrl_word_block.set_real(model::kWordMagnetPerm, 1.05f);
  model::TplPar par = magnet_values(5.0f);
  par[1] = 0.0f;
  model::TplGpar gpar{};
  model::TplIpar ipar{};
  set_magnet_data(par, gpar, ipar, 1);
  EXPECT_TRUE(noticed(kArmLengthZeroNotice));
  EXPECT_TRUE(noticed(kPermNotPositiveNotice));
  EXPECT_FLOAT_EQ(control().ctrl_word_block.real(model::kWordMagnetPerm), 1.05f);
  EXPECT_FLOAT_EQ(state().model.magnet->remanence, 1.2f);
  EXPECT_FLOAT_EQ(state().model.magnet->seg_width, 0.01f);
}

TEST_F(DataSheets, RzvStoreDistributesTheMachineData) {
  model::TplPar par{};
  for (std::size_t k = 0; k < 17; ++k) par[k] = static_cast<float>(k + 1);
  par[1] = 1.7f;   // star
  par[16] = 0.9f;  // permeability below 1
  model::TplGpar gpar{};
  model::TplIpar ipar{};
  ipar[0] = 3000;
  ipar[1] = 4;
  ipar[2] = 5;
  state().base.machine->nskew = 7;
  state().base.machine->conductivity = 5.7e7f;
  model::ndchn_state().tpl.stator_rotor_present = {1, 1};
  set_rzv_data(par, gpar, ipar);
  const auto& rec = state().model.templates->rzv_data;
  EXPECT_FLOAT_EQ(rec[16], 0.9f);
  EXPECT_FLOAT_EQ(rec[18], 3000.0f);
  EXPECT_FLOAT_EQ(rec[20], 5.0f);
  EXPECT_FLOAT_EQ(control().ctrl_word_block.real(model::kWordMagnetPerm), 1.05f);
  EXPECT_EQ(state().calc.run_report->wdg_connection, calc::kConnectionStar);
  EXPECT_FLOAT_EQ(state().base.machine->arm_length, 7.0f);
  EXPECT_FLOAT_EQ(state().model.cu_loss->cuconduct[1], 5.7e7f);
  EXPECT_FLOAT_EQ(state().base.machine->speed, 3000.0f);
  EXPECT_EQ(state().base.machine->nskew, 0);
  EXPECT_EQ(model::ndchn_state().tpl.stator_rotor_present[0], 0);
  // Slot 17 of a permeability of 1 or more is stored as it is.
  par[16] = 1.1f;
  set_rzv_data(par, gpar, ipar);
  EXPECT_FLOAT_EQ(control().ctrl_word_block.real(model::kWordMagnetPerm), 1.1f);
}

// The PM motor simulation takes the sheet's rated current with the connection the sheet stored:
// an entry between two codes counts as the lower one there too.
TEST_F(DataSheets, TheSimulationFeedsTheWindingsByTheConnectionTheSheetStored) {
  struct Case {
    float connection;
    int stored;
    float amplitude;  // rated 10 A (RMS), one parallel winding
  } cases[] = {
      {1.0f, calc::kConnectionStar, 14.142f},
      {1.7f, calc::kConnectionStar, 14.142f},
      {2.0f, calc::kConnectionDelta, 8.165f},
      {2.4f, calc::kConnectionDelta, 8.165f},
  };
  for (const Case& c : cases) {
    model::TplPar par{};
    par[1] = c.connection;
    par[2] = 10.0f;
    par[6] = 100.0f;
    par[7] = 1.0f;
    par[16] = 1.05f;
    model::TplGpar gpar{};
    model::TplIpar ipar{};
    ipar[0] = 3000;
    set_rzv_data(par, gpar, ipar);
    model::ndchn_state().tpl.stator_rotor_present = {1, 1};  // the templates built after it
    calc::PmSimFlags flags;
    calc::pm_sim_current_curves(flags, 3, 0);
    EXPECT_EQ(state().calc.run_report->wdg_connection, c.stored) << c.connection;
    ASSERT_EQ(flags.saved_amplitudes.size(), 3u);
    EXPECT_NEAR(flags.saved_amplitudes[0], c.amplitude, 5e-3f) << c.connection;
  }
}

}  // namespace data_sheet_stores_test
}  // namespace quelm::ui
