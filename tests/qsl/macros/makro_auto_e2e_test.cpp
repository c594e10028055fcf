// MAKRO_AUTO builds the pre-dimensioning's example machine (36 slots, 4 poles, magnets in the
// rotor, the whole machine) from its design file; the same machine built by hand from the
// merged parameter files the run leaves (pre_models of STATOR_3 and Magnet-Sector,
// connect_models, Gen_winding) carries the same torque and phase flux linkages. The design file
// is edited as a designer would for a quick model: coarse node chains (coefficients 24) and a
// 2 mm air gap, whose band sets a 0.5 degree step on both sides. The slot is the one the
// pre-dimensioning sizes: its head rises 0.3 mm above the opening, less than the slot lining
// (1 mm) is thick.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "base/text_helpers.h"
#include "io/files/file_dirs.h"
#include "io/files/file_units.h"
#include "io/files/model_file_state.h"
#include "model/chains/ndchn_delete.h"
#include "model/templates/param_text_catalogue.h"
#include "qsl/macros/pre_models_fixture.h"
#include "ui/makro/makro_run_hooks.h"
#include "store/modelfile/slot_param_data.h"
#include "ui/templates/template_dispatch.h"

namespace quelm::qsl::test {
namespace makro_auto_e2e_test {

std::vector<std::string> lines_of(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// The script variables of a merged parameter file: its dimensions by the catalogue's names.
std::string variables(const std::string& file, int group, int entry, const char* name) {
  store::SlotParamSet set;
  set.dim_label_len = set.count_label_len = 40;
  int unit = 0;
  io::file_open(file, io::kFormText, io::kModeOld, unit);
  EXPECT_GT(unit, 0) << file;
  if (unit <= 0) return "";
  store::slot_param_data(store::kSlotRead, group, entry, unit, set);
  std::string closed;
  io::file_close(unit, closed, 1, io::kModeOld);
  std::string text;
  for (const model::CatalogueEntry& e : model::param_text_catalogue()) {
    if (e.names[0] == nullptr || std::string(e.names[0]) != name) continue;
    for (const model::CatalogueLine& l : e.lines) {
      const std::string t = l.text;
      const std::size_t at = t.rfind(" m.");
      if (at == std::string::npos) continue;
      text += t.substr(at + 1) + " = " +
              std::to_string(set.dims[static_cast<std::size_t>(l.number - 1)]) + " ";
    }
    break;
  }
  return text + "ccounts = {" + std::to_string(set.counts[0]) + ", " +
         std::to_string(set.counts[1]) + "} ";
}

class MakroAutoE2e : public PreModelsFixture {
 protected:
  struct Result {
    double torque = 0;
    double psi[3] = {0, 0, 0};
  };
  Result solve() {
    Result r;
    EXPECT_EQ(run("calc_field_single() local _, _, t = force_torque() torque = t "
                  "psi1 = flux_winding_wk(1) psi2 = flux_winding_wk(2) psi3 = flux_winding_wk(3)"),
              "")
        << log();
    r.torque = std::stod(eval("torque"));
    r.psi[0] = std::stod(eval("psi1"));
    r.psi[1] = std::stod(eval("psi2"));
    r.psi[2] = std::stod(eval("psi3"));
    return r;
  }
};

// The value of design line n (the field of columns 26..45).
void set_value(std::vector<std::string>& design, int line, const std::string& value) {
  std::string& l = design[static_cast<std::size_t>(line - 1)];
  l = blank_pad(l, 45).substr(0, 25) + std::string(20 - value.size(), ' ') + value +
      (l.size() > 45 ? l.substr(45) : std::string("! "));
}

TEST_F(MakroAutoE2e, TheMacroBuildsTheMachineThatTheMergedFilesBuildByHand) {
  const std::string folder = std::filesystem::current_path().string() + "/";
  ASSERT_EQ(call([&] {
              std::string in = folder, out = folder;
              std::int32_t in_form = 2, out_form = 2;
              io::file_dirs(io::kDirsStore, io::kKindText, in, out, in_form, out_form);
              io::file_dirs(io::kDirsStore, io::kKindResult, in, out, in_form, out_form);
              state().io.model_file->model_name = "motor";
              model::TplPar par{};
              model::TplGpar gpar{};
              model::TplIpar ipar{};
              const float v[] = {10, 400, 50, 2, 3, 36, 20, 1, 0.8f, 1.6f, 1.4f, 0, 2, 1,
                                 90, 0.9f, 0.4f, 1, 1, 1.2f, 900, 80, 0.9f, 5, 1.5f, 1};
              for (std::size_t k = 0; k < std::size(v); ++k) par[k] = v[k];
              ui::MaskTexts texts;
              for (std::string& l : texts.lines) l = std::string(53, ' ');
              for (std::string& l : texts.count_lines) l = std::string(53, ' ');
              texts.history_text = std::string(40, ' ');
              texts.script_name = std::string(255, ' ');
              texts.heading = std::string(40, ' ');
              int group = 10, entry = 7, ierr = 0;
              ui::makro_dispatch(group, entry, par, gpar, ipar, ierr, texts);
            }),
            "");
  std::vector<std::string> design = lines_of("MAKRO_AUTO.dat");
  ASSERT_GE(design.size(), 227u);
  set_value(design, 14, "2.000");
  set_value(design, 82, "24.000");
  set_value(design, 83, "24.000");
  {
    std::ofstream out("MAKRO_AUTO.dat", std::ios::trunc);
    for (const std::string& l : design) out << l << '\n';
  }
  ui::MakroOutcome built;
  ASSERT_EQ(call([&] { built = ui::makro_auto_run("MAKRO_AUTO.dat"); }), "") << log();
  ASSERT_EQ(built.status, 0) << built.message;
  const Result automatic = solve();
  // The machine carries a field: the flux linkages of the phases, and a torque at this position.
  ASSERT_GT(std::fabs(automatic.psi[0]), 1e-3) << log();
  ASSERT_GT(std::fabs(automatic.torque), 0.1) << log();

  const std::string stator_file = std::string(trimmed(left_adjust(design[95])));
  const std::string rotor_file = std::string(trimmed(left_adjust(design[125])));
  const std::string stator = variables(stator_file, 1, 3, "STATOR_3");
  const std::string rotor = variables(rotor_file, 3, 1, "Magnet-Sector");
  ASSERT_EQ(call([] { model::clear_model_mesh(); }), "");
  ASSERT_EQ(run(stator + "m.tot_num_sl = ccounts[1] m.num_sl_gen = ccounts[2] m.zeroangl = 0 "
                         "m.mcvkey_yoke = 'dummy'"),
            "");
  ASSERT_EQ(pre_models("STATOR_3"), "") << log();
  ASSERT_EQ(run(rotor + "m.num_poles = ccounts[1] m.npols_gen = ccounts[2] m.zeroangl = 0 "
                        "m.cond_shaft = 0 m.mcvkey_mshaft = 'dummy' m.mcvkey_yoke = 'dummy'"),
            "");
  ASSERT_EQ(pre_models("Magnet-Sector"), "") << log();
  ASSERT_EQ(pre_models("connect_models"), "") << log();
  ASSERT_EQ(run("m.tot_num_slot = 36 m.num_poles = 4 m.num_phases = 3 m.num_layers = 1 "
                "m.num_wires = 22 m.current = " + std::to_string(std::sqrt(2.0f) * 17.819f) +
                " m.coil_span = 9 m.num_slots = 36 m.mat_type = 1 m.wind_type = 1 "
                "m.win_asym = 1 m.wdg_location = 1 m.curr_inp = 1 m.dq_offset = 0"),
            "");
  ASSERT_EQ(pre_models("Gen_winding"), "") << log();
  const Result hand = solve();

  EXPECT_NEAR(automatic.torque, hand.torque, 0.01 * std::fabs(hand.torque));
  const double psi_max = std::max({std::fabs(hand.psi[0]), std::fabs(hand.psi[1]), std::fabs(hand.psi[2])});
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(automatic.psi[k], hand.psi[k], 0.01 * psi_max) << k;
}

}  // namespace makro_auto_e2e_test
}  // namespace quelm::qsl::test
