// The template rows of the Ld/Lq identification run through the dispatcher in batch: the load
// calculation makes one pass into its protocol "VELTOR" and ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "calc/ident/template/zov_file.h"
#include "grf/view_state.h"
#include "io/files/model_file_state.h"
#include "model/templates/cad_param_table.h"
#include "model/transform/message_log.h"
#include "support/test_support.h"
#include "ui/templates/template_dispatch.h"

namespace quelm::ui {
namespace ld_lq_ident_dispatch_test {
namespace {

calc::ZovData small_simulation() {
  calc::ZovData d;
  d.current_factor = 1.0f;
  d.poles = 4.0f;
  d.tables.resize(2, 1);
  d.tables.first_beta = -20.0f;
  d.tables.last_beta = 20.0f;
  d.tables.betas = {-20.0f, 20.0f};
  d.tables.currents = {10.0f};
  for (int i = 1; i <= 2; ++i) {
    const std::size_t x = calc::LoadTables::at(i, 1);
    d.tables.ld[x] = 2.0e-5f;
    d.tables.lq[x] = 3.0e-5f;
    d.tables.lhd[x] = 1.5e-5f;
    d.tables.lhq[x] = 2.5e-5f;
    d.tables.ie[x] = 15.0f;
  }
  d.cn.assign(calc::kZovSeriesLength, 0.0f);
  d.phin.assign(calc::kZovSeriesLength, 0.0f);
  return d;
}

TEST(LdLqIdentDispatch, TheLoadCalculationRowMakesOnePassInBatch) {
  reset_state();
  std::vector<std::string> said;
  state().base.messages = std::make_unique<model::test::MessageLineLog>(said);
  quelm::test::ScratchDir dir;
  dir.enter();
  grf::view().graphics_on = 0;
  state().io.model_file->model_name = "pm";
  MachineParam& m = *state().base.machine;
  m.num_pol_pair = 2;
  m.npols_gen = 4;
  m.arm_length = 100.0f;
  m.num_par_wdgs = 1.0f;
  m.speed = 1500.0f;
  ASSERT_EQ(calc::write_zov_data(dir.file("pm.ZOV"), small_simulation()), calc::kZovRead);
  int group = 12, entry = 6;
  ASSERT_TRUE(state().model.cad_params->name(group, entry) == "ld_lq_ide_ana");
  TplPar par{};
  TplGpar gpar{};
  TplIpar ipar{};
  MaskTexts texts;
  int ierr = -1;
  makro_dispatch(group, entry, par, gpar, ipar, ierr, texts);
  for (const std::string& s : said) EXPECT_EQ(s.find("not available"), std::string::npos) << s;
  const std::string protocol = quelm::test::read_file(dir.file("VELTOR"));
  EXPECT_NE(protocol.find("***** LD-LQ-Bestimmung *****"), std::string::npos);
  EXPECT_NE(protocol.find("***** Lastrechnung *****"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(dir.file("ld_lq2.m")));
  EXPECT_TRUE(std::filesystem::exists(dir.file("cogtorq")));
}

TEST(LdLqIdentDispatch, TheIdentificationRowRefusesAModelWithoutWindings) {
  reset_state();
  std::vector<std::string> said;
  state().base.messages = std::make_unique<model::test::MessageLineLog>(said);
  quelm::test::ScratchDir dir;
  dir.enter();
  grf::view().graphics_on = 0;
  state().io.model_file->model_name = "pm";
  int group = 12, entry = 5;
  ASSERT_TRUE(state().model.cad_params->name(group, entry) == "ld_lq_ide_alt");
  TplPar par{};
  TplGpar gpar{};
  TplIpar ipar{};
  MaskTexts texts;
  int ierr = -1;
  makro_dispatch(group, entry, par, gpar, ipar, ierr, texts);
  ASSERT_FALSE(said.empty());
  EXPECT_EQ(said.back(), " This model has no windings ");
  EXPECT_FALSE(std::filesystem::exists(dir.file("pm.SDA")));
  EXPECT_FALSE(std::filesystem::exists(dir.file("pm.PFR")));
}

}  // namespace
}  // namespace ld_lq_ident_dispatch_test
}  // namespace quelm::ui
