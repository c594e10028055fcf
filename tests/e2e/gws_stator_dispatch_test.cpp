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
#include "qsl/runtime/qsl_context.h"
#include "qsl/runtime/qsl_run.h"
#include "qsl/runtime/qsl_state.h"
#include "ui/templates/template_dispatch.h"

namespace quelm::test {
namespace gws_stator_dispatch_test {

constexpr const char* kBuild = R"(exit_on_error = true
verbosity = 0
new_model_force('gws_motor', 'Surface-magnet motor for the fundamental-wave stator')
m.hc_min = 0        m.con_hdcopy = 0    m.b_max = 2.2       m.b_min = 0
m.calc_fe_loss = 0  m.eval_force = 0    m.allow_draw = 0    m.fline_dens = 2
m.num_flines = 20   m.name_bch_log = 0  m.st_size_move = 1  m.num_nonl_it = 30
m.perm_mode = 0     m.error_perm = 0.05 m.allow_demagn = 0  m.maenergy = 0
m.el_order_ag = 1   m.export_scrpt = 0  m.intern_bndc = 0
pre_models("FE-contr-data")
m.yoke_diam = 130     m.inside_diam = 70    m.slot_height = 20  m.slot_h1 = 2
m.slot_h2 = 4         m.slot_width = 3      m.slot_r1 = 0       m.slot_r2 = 0
m.wedge_width1 = 0    m.wedge_width2 = 0    m.nodedist = 2      m.middle_line = 0
m.tooth_width = 9     m.slot_top_sh = 0     m.airgap = 1        m.tot_num_sl = 12
m.num_sl_gen = 3      m.zeroangl = 0        m.mcvkey_yoke = 'dummy'
pre_models("STATOR_3")
m.magn_rad = 33.5     m.yoke_rad = 12       m.magn_height = 5   m.magn_width = 80
m.airgap = 1          m.nodedist = 2        m.condshaft_r = 12  m.magn_num = 1
m.magn_perm = 28.5    m.magn_l = 100        m.magn_ori = 1      m.magn_type = 2
m.magn_shape = 0      m.br_height = 0       m.br_width = 0      m.num_poles = 4
m.npols_gen = 1       m.zeroangl = 0        m.cond_shaft = 0
m.mcvkey_yoke = 'dummy' m.mcvkey_mshaft = 'dummy'
pre_models("Magnet-Sector")
m.remanenc = 1.2  m.relperm = 1.05  m.magncond = 625000
pre_models("Magnet-data")
m.tot_num_slot = 12   m.num_poles = 4       m.num_phases = 3    m.num_layers = 1
m.num_wires = 40      m.current = 0         m.coil_span = 3     m.num_slots = 3
m.mat_type = 1        m.wind_type = 1       m.win_asym = 1      m.wdg_location = 1
m.curr_inp = 0        m.dq_offset = 0
pre_models("Gen_winding")
pre_models("connect_models")
m.arm_length = 100 m.num_pol_pair = 2 m.npols_gen = 1
save_model('close')
)";

TEST(GwsStatorDispatch, TheRowReplacesTheSlottedStatorOfASavedMachineInBatch) {
  ScratchDir dir;
  const ExampleRun built = run_script(dir, "gws_motor.qsl", kBuild);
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
