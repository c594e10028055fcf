// GWStator_auto end to end: `quelm -b` builds the 12-slot surface-magnet motor from the
// templates (STATOR_3, Magnet-Sector, Gen_winding, connect_models) and saves it; the saved model
// is loaded and the dispatcher's row "GWStator_auto" runs on it in batch, with the four radii
// given: the fundamental-wave stator takes the slotted one's place, and the protocol, the factor
// table and the macro input copy are written beside the model.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/control_state.h"
#include "base/program_state.h"
#include "calc/ldlqide/gws/gwstator_auto.h"
#include "calc/ldlqide/gws_table.h"
#include "example_runs.h"
#include "gws_motor_script.h"
#include "qsl/runtime/qsl_context.h"
#include "qsl/runtime/qsl_run.h"
#include "qsl/runtime/qsl_state.h"
#include "ui/templates/template_dispatch.h"

namespace quelm::test {
namespace gws_stator_dispatch_test {

TEST(GwsStatorDispatch, TheRowReplacesTheSlottedStatorOfASavedMachineInBatch) {
  ScratchDir dir;
  const ExampleRun built = run_script(dir, "gws_motor.qsl", kGwsMotorScript);
  ASSERT_EQ(built.result.status, 0) << built.result.err << built.log;
  ASSERT_TRUE(std::filesystem::exists(dir.file("gws_motor.I7"))) << built.log;
  std::string macro;
  for (int i = 1; i <= 285; ++i) macro += "line " + std::to_string(i) + "\n";
  write_file(dir.file("MAKRO_AUTO.dat"), macro);
  write_file(dir.file("load.qsl"), "exit_on_error = true\nload_model('gws_motor')\n");

  dir.enter();
  qsl::qsl_log_open(1);
  qsl::QslContext& context = qsl::qsl_state().context;
  qsl::qsl_context_create(context);
  ASSERT_EQ(qsl::qsl_run_script(context, dir.file("load.qsl"), {"quelm", "-b", "load.qsl"}), 0)
      << read_file(dir.file("QUELM-QSL.log"));
  control().batch_mode = 1;
  // GWStator_auto is place (10, 5) of the macro tables.
  int group = 10, entry = 5, ierr = 0;
  ui::TplPar par{33.5f, 12.0f, 65.0f, 1.0f, 1.0f, 1.0f, 10.0f, 1.0f, 1.0f, 0.0f};
  ui::TplGpar gpar{};
  ui::TplIpar ipar{4, 1};
  ui::MaskTexts texts;
  ui::makro_dispatch(group, entry, par, gpar, ipar, ierr, texts);
  EXPECT_EQ(ierr, 0);
  EXPECT_TRUE(calc::gwstator_auto_changed());
  EXPECT_TRUE(calc::model_has_gws_stator());
  // The record holds the GWStator built: bore 35 mm, outer radius 60 % of the way to 65 mm.
  EXPECT_FLOAT_EQ(par[1], 35.0f);
  EXPECT_FLOAT_EQ(par[0], 53.0f);
  const std::string protocol = read_file(dir.file("GWSTAT.LOG"));
  EXPECT_NE(protocol.find(" C_MAG_FEHL = "), std::string::npos) << protocol;
  calc::GwsTable table;
  EXPECT_TRUE(calc::read_gws_table(dir.file("gws_motor.GWS"), table));
  EXPECT_EQ(table.count, 1);
  const std::string copy = read_file(dir.file("MAKRO_AUTO_GW.dat"));
  EXPECT_NE(copy.find("Z75                  M1 ="), std::string::npos);
  reset_state();
}

}  // namespace gws_stator_dispatch_test
}  // namespace quelm::test
