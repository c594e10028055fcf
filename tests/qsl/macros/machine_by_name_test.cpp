// A machine built by name (FE control data, STATOR_3, Magnet-Sector, its winding, the join of
// stator and rotor): its multi-position run from "mult_cal_fast", and the machine exported
// macro by macro by the model script export, the exported script replayed by the program in a
// batch run to the same mesh, superelements, windings and history.
#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <string>

#include "base/machine_param.h"
#include "base/program_state.h"
#include "io/files/file_dirs.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "model/templates/cad_param_lookup.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/param_texts.h"
#include "model/templates/template_state.h"
#include "model/templates/tpl_param_rec.h"
#include "model/runs/multi_ctrl.h"
#include "qsl/macros/calc_readers.h"
#include "qsl/macros/pre_models_fixture.h"
#include "ui/templates/script_export.h"

namespace quelm::qsl::test {
namespace machine_by_name_test {

// The variables of the machine: FE control data, a 12-slot stator of 130 mm and a 4-pole
// magnet rotor, one pole pitch of each; a one-layer three-phase winding. Every value has at
// most three significant digits, as the export writes them.
constexpr const char* kFeContr =
    "m.hc_min = 0 m.con_hdcopy = 1 m.b_max = 2.5 m.b_min = 0 m.calc_fe_loss = 0 "
    "m.eval_force = 0 m.allow_draw = 1 m.fline_dens = 2 m.num_flines = 20 m.name_bch_log = 0 "
    "m.st_size_move = 1 m.num_nonl_it = 20 m.perm_mode = 0 m.error_perm = 0.05 "
    "m.allow_demagn = 0 m.maenergy = 0 m.el_order_ag = 1 m.export_scrpt = 1 m.intern_bndc = 0";
constexpr const char* kExtras =
    " m.mcvkey_yoke = 'dummy' m.mcvkey_mshaft = 'dummy' m.cond_shaft = 0";
constexpr const char* kWinding =
    "m.tot_num_slot = 12 m.num_poles = 4 m.num_phases = 3 m.num_layers = 1 m.num_wires = 10 "
    "m.current = 0 m.coil_span = 3 m.num_slots = 3 m.mat_type = 1 m.wind_type = 1 "
    "m.win_asym = 1 m.wdg_location = 1 m.curr_inp = 0 m.dq_offset = 0";

struct Snapshot {
  int nodes = 0, elements = 0, superelements = 0, windings = 0;
  std::array<std::string, 3> names;
  std::array<std::array<float, 30>, 3> values{};
};

Snapshot snapshot() {
  Snapshot s;
  s.nodes = model::get_numnd();
  s.elements = model::get_numel();
  s.superelements = model::get_numse();
  s.windings = model::get_numwb();
  for (int k = 1; k <= 3; ++k) {
    const model::CadParamHistory::Slot& h = state().model.cad_history->slot(k);
    s.names[static_cast<std::size_t>(k - 1)] = std::string(h.name.text());
    s.values[static_cast<std::size_t>(k - 1)] = h.values;
  }
  return s;
}

// The macro tables of a data sheet as its dialog leaves them (a script's data sheet records
// nothing): the parameter lines and the values in their order.
void record_sheet(int group, int entry, std::initializer_list<float> values) {
  model::CadParamTable& t = *state().model.cad_params;
  const std::size_t cell = model::CadParamTable::cell(group, entry);
  model::ParamLines lines;
  std::string title;
  int n = 0;
  model::input_text(group, entry, lines, title, n, 53, 40);
  for (std::size_t p = 0; p < lines.size(); ++p) {
    t.param_line[p][cell] = lines[p];
    t.param_label[p][cell] = lines[p].substr(0, 40);
  }
  std::size_t p = 0;
  for (float v : values) t.value[p++][cell] = v;
}

class MachineByName : public QslFixture {
 protected:
  void SetUp() override {
    QslFixture::SetUp();
    ASSERT_EQ(run("new_model_force('machine', 'export')"), "");
    std::string in = path().string() + "/", out = in;
    io::file_dirs(io::kDirsStore, io::kKindResult, in, out);
  }
  // The machine; its iron linear, or of the curve file named.
  void build_machine(const std::string& curve = "dummy") {
    const std::string curves = std::string(kExtras) + " m.mcvkey_yoke = '" + curve + "'";
    build(kFeContr, "FE-contr-data");
    build(default_set("STATOR_3") + curves, "STATOR_3");
    build(default_set("Magnet-Sector") + curves, "Magnet-Sector");
    build(kWinding, "Gen_winding");
    build("", "connect_models");
  }
  // Runs the variables and the macro, then exports it as the menus do.
  void build(const std::string& variables, const std::string& name) {
    ASSERT_EQ(run(variables), "");
    ASSERT_EQ(run("pre_models('" + name + "')"), "") << log();
    int group = 0, entry = 0, status = 0;
    std::string message;
    model::find_cad_param_name(name, group, entry, status, message);
    ASSERT_EQ(status, 0) << name;
    if (name == "FE-contr-data")
      record_sheet(group, entry, {0, 1, 2.5f, 0, 0, 0, 1, 2, 20, 0, 1, 20, 0, 0.05f, 0, 0, 1, 1});
    state().model.templates->script_export.script_new_model = 1;
    ui::write_cad_param_data_script(group, entry, "machine", "");
  }
};

TEST_F(MachineByName, TheExportedScriptRebuildsTheSameMachine) {
  build_machine();
  const Snapshot built = snapshot();
  ASSERT_GT(built.elements, 0);
  EXPECT_EQ(built.names[0], "STATOR_3");
  EXPECT_EQ(built.names[1], "Magnet-Sector");
  EXPECT_EQ(built.names[2], "Gen_winding");
  EXPECT_EQ(built.windings, 3);

  const std::string exported = quelm::test::read_file(file("machinen.qsl"));
  ASSERT_NE(exported.find("pre_models(\"Magnet-Sector\")"), std::string::npos) << exported;
  quelm::test::write_file(file("replay.qsl"),
                          exported + "\nsave_model('close')\n");
  // The log of this folder is the program's run: the fixture gives its own up.
  qsl_log_close();
  const quelm::test::RunResult r = quelm::test::run_quelm({"-b", "replay.qsl"}, path().string());
  const std::string replay_log = quelm::test::read_file(file("QUELM-QSL.log"));
  EXPECT_EQ(r.status, 0) << replay_log;
  EXPECT_EQ(replay_log.find("ERROR"), std::string::npos) << replay_log;

  ASSERT_EQ(run("close_model() load_model('machinen')"), "") << log();
  const Snapshot replayed = snapshot();
  EXPECT_EQ(replayed.nodes, built.nodes);
  EXPECT_EQ(replayed.elements, built.elements);
  EXPECT_EQ(replayed.superelements, built.superelements);
  EXPECT_EQ(replayed.windings, built.windings);
  for (std::size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(built.names[k]);
    EXPECT_EQ(replayed.names[k], built.names[k]);
    for (std::size_t p = 0; p < 30; ++p)
      EXPECT_FLOAT_EQ(replayed.values[k][p], built.values[k][p]) << "value " << p + 1;
  }
}

// The calculation reader drives the multi-position run: 2 move steps run 8 positions with a
// current-shape file the reader writes, and the model is back at its start afterwards.
TEST_F(MachineByName, MultCalFastRunsItsPositions) {
  quelm::test::write_file(file("M330.MC"),
                          quelm::test::read_file(quelm::test::fixture("curves/M330.MC")));
  build_machine("M330");
  const Snapshot built = snapshot();
  ASSERT_EQ(run("m.move_action = 0 m.nu_skew_steps = 0 m.skew_angle = 0 m.nu_force_pat = 0 "
                "m.current = 10 m.angl_i_up = 0 m.num_par_wdgs = 1 m.cur_control = 1 "
                "m.max_current = 100 m.num_cur_steps = 1 m.nu_move_steps = 2 m.range_phi = 30 "
                "m.phi_start = 0 m.speed = 1000 m.fc_mult_move_type = 0 m.loss_funct = 0 "
                "m.loss_fact = 1 m.pocfilename = ''"),
            "");
  int status = -1;
  std::string message(kRunModelsMessageLength, ' ');
  ASSERT_EQ(call([&] {
              lua_mult_cal_fast_input("mult_cal_fast", status, message, kRunModelsMessageLength);
            }),
            "")
      << log();
  EXPECT_EQ(status, 0) << message;
  EXPECT_EQ(state().model.tpl_params->nu_move_steps, 8.0f);
  EXPECT_EQ(state().calc.multi_ctrl->num_move_pos, 8);
  EXPECT_EQ(state().base.machine->num_pol_pair, 2);
  const Snapshot after = snapshot();
  EXPECT_EQ(after.elements, built.elements);
  EXPECT_EQ(after.nodes, built.nodes);
}

// The same machine and its multi-position run from a script in a batch run: run_models returns
// the passes of the run, and the machine values of the model come back.
TEST_F(MachineByName, ABatchRunEndsInRunModels) {
  quelm::test::write_file(file("M330.MC"),
                          quelm::test::read_file(quelm::test::fixture("curves/M330.MC")));
  const std::string curves = std::string(kExtras) + " m.mcvkey_yoke = 'M330'";
  const std::string script =
      "exit_on_error = true\nnew_model_force('batch', 'run models')\n" + std::string(kFeContr) +
      // Converged within the pass limit: a run that stops on its limit fails the batch run.
      " m.num_nonl_it = 100 m.error_perm = 2\npre_models('FE-contr-data')\n" + default_set("STATOR_3") + curves +
      "\npre_models('STATOR_3')\n" + default_set("Magnet-Sector") + curves +
      "\npre_models('Magnet-Sector')\n" + kWinding + "\npre_models('Gen_winding')\n" +
      "pre_models('connect_models')\n"
      "m.move_action = 0 m.nu_skew_steps = 0 m.skew_angle = 0 m.nu_force_pat = 0 "
      "m.current = 10 m.angl_i_up = 0 m.num_par_wdgs = 1 m.cur_control = 1 "
      "m.max_current = 100 m.num_cur_steps = 1 m.nu_move_steps = 2 m.range_phi = 30 "
      "m.phi_start = 0 m.speed = 1000 m.fc_mult_move_type = 0 m.loss_funct = 0 "
      "m.loss_fact = 1 m.pocfilename = ''\n"
      "local passes = run_models('mult_cal_fast')\n"
      "printf('Passes %d', passes)\n"
      "save_model('close')\n";
  quelm::test::write_file(file("batch.qsl"), script);
  qsl_log_close();  // the folder's log is the program's run
  const quelm::test::RunResult r = quelm::test::run_quelm({"-b", "batch.qsl"}, path().string());
  const std::string batch_log = quelm::test::read_file(file("QUELM-QSL.log"));
  EXPECT_EQ(r.status, 0) << batch_log << r.err;
  EXPECT_EQ(batch_log.find("WARNING"), std::string::npos) << batch_log;
  const std::size_t at = batch_log.find("Passes ");
  ASSERT_NE(at, std::string::npos) << batch_log;
  EXPECT_GT(std::stoi(batch_log.substr(at + 7)), 0) << batch_log;
}

// The other current sources of the multi-position run, and the torque calculation on it.
TEST_F(MachineByName, ConstantCurrentsACurrentListAndTheTorqueCalculation) {
  quelm::test::write_file(file("M330.MC"),
                          quelm::test::read_file(quelm::test::fixture("curves/M330.MC")));
  build_machine("M330");
  quelm::test::write_file(file("currents.txt"),
                          "currents of winding 1\nposition current\n0 10\n15 10\n30 10\n");
  const std::string common =
      "m.move_action = 0 m.nu_skew_steps = 0 m.skew_angle = 0 m.nu_force_pat = 0 "
      "m.current = 10 m.angl_i_up = 0 m.num_par_wdgs = 1 m.nu_move_steps = 3 "
      "m.range_phi = 30 m.phi_start = 0 m.speed = 1000 m.fc_mult_move_type = 0 "
      "m.pocfilename = '' m.max_current = 100 m.num_cur_steps = 1 m.loss_funct = 0 "
      "m.loss_fact = 1 m.magn_temp = 20 m.winding_temp = 20 ";
  struct Case {
    const char* what;
    void (*reader)(std::string_view, int&, std::string&, int);
    const char* name;
    const char* variables;
    int status;
    const char* message;  // the start of it
  };
  const Case cases[] = {
      {"constant currents", lua_mult_cal_fast_input, "mult_cal_fast",
       "m.cur_control = 6 m.pocfilename = nil", 0, ""},
      {"a current list", lua_mult_cal_fast_input, "mult_cal_fast",
       "m.cur_control = 2 m.txtfilename = 'currents.txt'", 0, ""},
      {"torque", lua_torq_calc_input, "torq_calc", "", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(run(common + c.variables), "");
    int status = -1;
    std::string message(kRunModelsMessageLength, ' ');
    ASSERT_EQ(call([&] { c.reader(c.name, status, message, kRunModelsMessageLength); }), "")
        << log();
    EXPECT_EQ(status, c.status) << message;
    EXPECT_EQ(message.rfind(c.message, 0), 0u) << message;
    if (c.status == 0) {
      EXPECT_EQ(state().calc.multi_ctrl->num_move_pos, 3);
    }
  }
  EXPECT_EQ(state().model.cad_history->slot(8).name, "torq_calc");
}

}  // namespace machine_by_name_test
}  // namespace quelm::qsl::test
