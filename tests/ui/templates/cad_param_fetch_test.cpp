// The frame of the parameter fetch: the title, the place clamp, the line count, the names
// without a block, the data sheets and the end-winding tail.
#include "ui/templates/cad_param_fetch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "calc/solver/solver_control.h"
#include "model/materials/loss_data.h"
#include "model/materials/magnet_defaults.h"
#include "model/materials/mech_therm_data.h"
#include "model/regions/superel_state.h"
#include "model/templates/param_texts.h"
#include "model/templates/template_state.h"
#include "store/defaults/default_state.h"
#include "ui/templates/cad_defaults/cad_fetch_blocks.h"
#include "ui/templates/cad_fetch_support.h"

namespace quelm::ui::cad_fetch_test {
namespace frame_test {

// The catalogue names that have no block: nothing but ipar(10) is written.
const std::set<std::string> kWithoutBlock = {
    "JOCH_WELLE", "ROTOR_KL_ASYN", "reset_angle", "undo_disp", "Konussystem 1", "Mantel+Pol_R1", "Konussystem 2", "Mantel+Pol_R2", "Konussystem 3",
    "Mantel+Pol_R3", "MAKRO_ASYN", "ROTOR_ID", "time_step", "draw_multi", "colourgrd",
    "rel_motor", "RID_LH", "RID_LH_ana", "ORIENT_CRV", "ld_lq_ide_ana", "coil_coordinate",
    "GEN_WID", "GEN_POC", "asyn_motor2", "CM-MOT", "UNIVE1", "UNIVE2", "UNIVE3", "PM-Syn2FE",
    "id_iq_iden", "PM-Syn4FE", "PM-Syn5FE", "connect_models", "con_models_new", "id_iq_cur",
    "psd_psq", "cad_muster2", "cad_muster3", "cad_muster4", "cad_muster5", "cad_muster6",
    "cad_muster7", "cad_muster8", "cad_muster9", "cad_muster10", "cad_muster11", "cad_muster12",
    "induction", "R_TORQUE", "R_HARM_TORQUE", "R_FORCE_XY", "R_CURRENT", "R_LOAD_VOLTAGE",
    "R_COSPHI", "R_BETA_OPT", "R_FLUX_LOAD", "R_FLUX_MAGNET", "R_LDQ/R", "R_FE_LOSSES",
    "R_LOSSES_MAGNET", "AV_DEMAGN", "flux(x)", "ma_energy", "induct(x)", "force_ag",
    "force_torque", "flux(x1,x2)", "end_wind_leak", "basic_modpar", "nchn_rotate", "dxfscript",
    "calc_field_s", "draw_c_grad", "draw_f_lines", "input_nl_fe"};

// The data sheets without a block of their own: the data-sheet step alone serves them.
const std::set<std::string> kSheetsOnly = {"FE-Losses-1", "FE-Losses-2", "CU-Losses-1",
                                           "CU-Losses-2", "conduct-data"};

bool has_block(std::string_view name) {
  for (auto table : {cad_defaults::rotor_blocks(), cad_defaults::stator_blocks(),
                     cad_defaults::magnet_blocks(), cad_defaults::calc_blocks(),
                     cad_defaults::machine_blocks()}) {
    for (const cad_defaults::FetchBlock& b : table) {
      if (b.matches(name)) return true;
    }
  }
  return false;
}

TEST(ParameterFetch, EveryMacroOfTheCatalogueHasItsBlockOrIsListedWithout) {
  for (int g = 1; g <= 20; ++g) {
    for (int e = 1; e <= 20; ++e) {
      const std::string name = tables().name(g, e).str();
      if (name.empty()) continue;
      SCOPED_TRACE(name);
      const bool without = kWithoutBlock.count(name) + kSheetsOnly.count(name) > 0;
      EXPECT_NE(has_block(name), without);
    }
  }
}

TEST(ParameterFetch, NamesWithoutABlockLeaveEveryOutputButTheLineCount) {
  for (const std::string& name : kWithoutBlock) {
    SCOPED_TRACE(name);
    store_value(name, 1, 5.0f);
    const Fetched f = fetch(name, 99.0f);
    EXPECT_EQ(f.title, std::string(40, ' '));
    for (float v : f.par) EXPECT_EQ(v, 99.0f);
    for (float v : f.gpar) EXPECT_EQ(v, 99.0f);
    for (int k = 1; k <= 9; ++k) EXPECT_EQ(f.i(k), 99);
    for (const std::string& label : f.labels) EXPECT_EQ(label, "label");
  }
  Fetched f = fetch("JOCH_WELLE", 99.0f);
  EXPECT_EQ(f.i(10), 13);
}

TEST(ParameterFetch, APlaceBeyondTwentyIsClampedAndNothingFetched) {
  struct Case {
    int group, entry;
    int group_after, entry_after;
  } cases[] = {{2, 21, 2, 20}, {21, 5, 20, 5}, {25, 30, 20, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.group) + "," + std::to_string(c.entry));
    model::TplPar par{};
    model::TplGpar gpar{};
    model::TplIpar ipar{};
    par.fill(9.0f);
    ipar.fill(9);
    CadLabels labels;
    std::string title = "old";
    int group = c.group, entry = c.entry;
    get_cad_param(group, entry, par, gpar, ipar, labels, 53, title, 10);
    EXPECT_EQ(group, c.group_after);
    EXPECT_EQ(entry, c.entry_after);
    EXPECT_EQ(title, std::string(10, ' '));
    EXPECT_EQ(ipar[9], 9);
    EXPECT_EQ(par[0], 9.0f);
  }
}

TEST(ParameterFetch, TitlesThatDifferFromTheName) {
  struct Case {
    const char* name;
    const char* title;
    int title_len = 40;
  } cases[] = {
      {"STA/ROT_3", "STATOR_3"},          {"STA/ROT_4", "STATOR_4"},
      {"ROTOR_3PM", "ROTOR_1PM"},         {"ROTOR_11PM", "ROTOR_1PM"},
      {"ROTOR_31PM", "ROTOR_1PM"},        {"Stator_OFRUN", "Stator_S41"},
      {"pm_syn_mot", "PM/REl_Motor"},     {"pm_syn_linmot", "PM_LIN_Motor"},
      {"MAGCRV", "B(H)-characteristics"}, {"DEMCRV", "B(H)-characteristics"},
      {"asyn_motor", "Induction motor data:"},
      {"asyn_motor", "Inductio", 8},      {"com-motor_sim", "COM_MOT_SIM"},
      {"pm-motor_sim", "PM-MOT-SIM"},     {"uni-motor_sim", "UNI-MOT-SIM"},
      {"ld_lq_f_cur", "ld_lq_fast"},      {"psd_psq_f_cur", "psd_psq_f_cur"},
      {"Gen_winding", "Gen_winding"},     {"FE-contr-data", "FE-contr-data"},
      {"PM-Syn2S", "PM-Syn2S"},           {"cal_i_beta", "cal_i_beta"},
      {"Magnet-data", "Magnet-data"},     {"FE-Losses-1", ""},
      {"ROT_HSM", "ROT_H", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Fetched f = fetch(c.name, 0.0f, c.title_len);
    EXPECT_EQ(f.title.size(), static_cast<std::size_t>(c.title_len));
    EXPECT_EQ(word(f), c.title);
  }
  // The induction motor's stored set keeps its own name.
  store_value("asyn_motor", 1, 1.0f);
  EXPECT_EQ(word(fetch("asyn_motor")), "asyn_motor");
  // A title length of 0 leaves the title as passed.
  const Fetched f = fetch("ROTOR_2", 0.0f, 0);
  EXPECT_EQ(f.title, "");
}

// The rotor iron-loss sheet always hands out the model's data and keeps them as its stored set.
TEST(ParameterFetch, ADataSheetReturnsTheModelsValuesAndStoresThem) {
  model::FeLossCoeffs& fe = *state().model.fe_loss;
  fe.ch[2] = 3.3f;
  fe.basfreq[2] = 60.0f;
  state().model.mech_materials->thcond[3] = 42.0f;
  state().model.templates->rel_length_rotor = 0.9f;
  store_value("FE-Losses-2", 3, 77.0f);
  const Fetched f = fetch("FE-Losses-2", 99.0f);
  EXPECT_EQ(f.p(1), 60.0f);
  EXPECT_EQ(f.p(3), 3.3f);
  EXPECT_EQ(f.p(14), 42.0f);
  EXPECT_FLOAT_EQ(f.p(16), 90.0f);
  EXPECT_EQ(f.p(17), 99.0f);
  const Place p = place_of("FE-Losses-2");
  for (int k = 1; k <= 30; ++k) EXPECT_EQ(tables().value[k - 1][p.cell()], f.p(k)) << k;
  model::ParamLines lines;
  std::string heading;
  int n = 0;
  model::input_text(p.group, p.entry, lines, heading, n, 53, 40);
  EXPECT_EQ(tables().param_line[8][p.cell()].view(), lines[8]);
  EXPECT_EQ(tables().param_label[8][p.cell()].view(), lines[8].substr(0, 40));
}

TEST(ParameterFetch, MagnetDataComeFromTheDataSheetWithClearedCounts) {
  state().model.magnet->remanence = 1.25f;
  control().ctrl_word_block.set_real(kWordMagnWeight, 0.0f);
  state().model.magnet->seg_width = 0.004f;
  store_value("Magnet-data", 1, 9.0f);
  const Fetched f = fetch("Magnet-data", 99.0f);
  EXPECT_EQ(word(f), "Magnet-data");
  EXPECT_EQ(f.p(1), 1.25f);
  EXPECT_EQ(f.p(2), 1.05f);
  EXPECT_EQ(f.p(3), 7.6f);  // an implausible weight is repaired by the sheet
  EXPECT_FLOAT_EQ(f.p(8), 4.0f);
  EXPECT_EQ(f.p(10), 0.0f);
  EXPECT_EQ(f.g(1), 0.0f);
  EXPECT_EQ(f.i(9), 0);
}

// The first fetch of the FE control data on a new model establishes them; later fetches find
// them stored and write nothing.
TEST(ParameterFetch, FeControlDataAreEstablishedOnceByTheFirstFetch) {
  calc::SolverControl& solver = *state().calc.solver;
  calc::FeContrData& fc = *state().calc.fe_contr;
  EXPECT_EQ(control().fe_contr_flag, 0);
  Fetched f = fetch("FE-contr-data", 0.0f, 60, 40);
  EXPECT_EQ(control().fe_contr_flag, 1);
  EXPECT_EQ(fc.hc_min, 95.0f);
  EXPECT_EQ(fc.b_max, 2.4f);
  EXPECT_EQ(fc.num_flines, 20.0f);
  EXPECT_EQ(fc.fline_dens, 1.0f);
  EXPECT_EQ(solver.maxit, 300);
  EXPECT_EQ(fc.perm_mode, 1.0f);
  EXPECT_EQ(solver.permode, 1);
  EXPECT_EQ(solver.maxcop, 1.0e-5f);
  EXPECT_EQ(fc.el_order_ag, 1.0f);
  const std::vector<float> want = {95, 0, 2.4f, 0, 1, 0, 1, 1, 20, 0, 0, 300, 1, 0.001f, 0, 0, 1, 0};
  for (std::size_t k = 0; k < want.size(); ++k) EXPECT_EQ(f.par[k], want[k]) << k + 1;
  EXPECT_EQ(tables().value[0][place_of("FE-contr-data").cell()], 95.0f);

  solver.maxit = 50;
  state().model.fe_loss->basind[6] = 80.0f;  // the demagnetisation limit in use
  state().model.fe_loss->basind[model::kColourScaleMax] = 1.8f;  // the colour scale in use
  f = fetch("FE-contr-data", 0.0f, 60, 40);
  EXPECT_EQ(solver.maxit, 50);
  EXPECT_EQ(fc.hc_min, 80.0f);
  EXPECT_EQ(f.p(1), 80.0f);
  EXPECT_EQ(f.p(3), 1.8f);
}

// A new model starts without FE control data: its first fetch establishes them again.
TEST(ParameterFetch, TheDefaultInitialisationClearsTheFeControlFlag) {
  fetch("FE-contr-data");
  EXPECT_EQ(control().fe_contr_flag, 1);
  store::init_defaults();
  EXPECT_EQ(control().fe_contr_flag, 0);
}

// Once the FE control data of a model are established, no fetch lays the defaults over them,
// also when the set stored since gives a demagnetisation limit of 0 (a limit as any other).
TEST(ParameterFetch, EstablishedFeControlDataGetNoDefaultsWithALimitOfZero) {
  reset_state();
  fetch("FE-contr-data");
  calc::SolverControl& solver = *state().calc.solver;
  calc::FeContrData& fc = *state().calc.fe_contr;
  solver.maxit = 57;
  solver.permode = 0;
  fc.num_nonl_it = 57.0f;
  state().model.fe_loss->basind[6] = 0.0f;  // the demagnetisation limit in use
  store_value("FE-contr-data", 1, 0.0f);
  const Fetched f = fetch("FE-contr-data");
  EXPECT_EQ(solver.maxit, 57);
  EXPECT_EQ(solver.permode, 0);
  EXPECT_EQ(fc.perm_mode, 0.0f);
  EXPECT_EQ(fc.num_nonl_it, 57.0f);
  EXPECT_EQ(f.p(1), 0.0f);
  EXPECT_EQ(f.p(12), 57.0f);
}

TEST(ParameterFetch, FeControlDefaultsShowTheMovingSide) {
  state().model.superel->move_outside = 1;
  const Fetched f = fetch("FE-contr-data");
  EXPECT_EQ(f.p(4), 1.0f);
  EXPECT_EQ(state().calc.fe_contr->b_min, 1.0f);
}

// The PM synchronous-machine sets decide only their end-winding inductance: stored when not 0,
// else from the windings (0 without windings).
TEST(ParameterFetch, TheEndWindingTailTakesTheStoredInductanceOrTheWindings) {
  for (const char* name : {"PM-Syn1S", "PM-Syn2S", "PM-Syn3S", "cal_i_beta"}) {
    SCOPED_TRACE(name);
    reset_state();
    Fetched f = fetch(name, 99.0f);
    EXPECT_EQ(f.p(8), 0.0f);
    EXPECT_EQ(f.p(7), 99.0f);
    EXPECT_EQ(f.p(9), 99.0f);
    store_value(name, 8, 0.002f);
    store_value(name, 1, 5.0f);
    f = fetch(name, 99.0f);
    EXPECT_EQ(f.p(8), 0.002f);
    EXPECT_EQ(f.p(1), 99.0f);
    store_value(name, 8, kNan);
    EXPECT_TRUE(std::isnan(fetch(name).p(8)));
  }
}

}  // namespace frame_test
}  // namespace quelm::ui::cad_fetch_test
