// The salient-pole model run again: adapted in the same program run (after a command that put
// back the machine words of before it), and built anew over the model (as after loading it into
// a fresh program run), the reactance runs find the model of the first build. The reactances
// themselves are compared by the end-to-end test of the example.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/ident/template/ident_wdg_data.h"
#include "calc/ident/template/wdg_axis_centre.h"
#include "model/db/db_curves.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/templates/sp_rotor_fixture.h"
#include "model/templates/sp_rotor_model.h"
#include "store/buffers/work_buffers.h"

namespace quelm::ui {
namespace {

using model::test::SpRotorTest;

// The model the reactance runs work on.
struct ModelShape {
  int elements = 0, superelements = 0, windings = 0, curves = 0, pole_pairs = 0, slots = 0;
  int iron_without_curve = 0;  // superelements naming a curve key without a record
  std::vector<float> axes;     // the electrical axis of each winding
  bool operator==(const ModelShape&) const = default;
};

class SpRotorRepeat : public SpRotorTest {
 protected:
  void SetUp() override {
    SpRotorTest::SetUp();
    machine["COEFF_S"] = "3";
    machine["COEFF_R"] = "2.5";
    machine["COEFF_D"] = "1.3";
  }
  // The run up to the completed model; an adaptation has nothing to complete.
  void run_to_model() {
    std::string message;
    ASSERT_EQ(read_files(message), 0) << message;
    model::SpBuildResult built;
    int status = 0;
    model::sp_rotor_main(status, message, &built);
    ASSERT_EQ(status, 0) << message;
    if (!built.new_model) return;
    model::SpBuildServices s;
    s.save_tmp = [] { store::save_wrkbuf_tmp_new(); };
    s.restore_tmp = [] { store::rest_wrkbuf_tmp_new(); };
    s.winding_axis = [](int key) {
      float a = 0.0f;
      calc::calc_wdg_axis(key, a);
      return a;
    };
    model::sp_complete_model(sp(), built.points, built.shaft, s);
  }
  static ModelShape shape() {
    ModelShape m;
    m.elements = model::db().db_counters[model::NUMEL];
    m.superelements = model::get_numse();
    std::vector<std::int32_t> keys;
    m.windings = calc::all_wdg_keys(keys);
    for (const std::int32_t key : keys) {
      float axis = 0.0f;
      m.axes.push_back(calc::calc_wdg_axis(key, axis));
    }
    std::vector<std::int32_t> curves;
    m.curves = model::get_mc_keys(curves);
    const model::SeTable& t = model::db().se_table;
    for (int k = 1; k <= t.hwm; ++k) {
      const int key = t.in_use(k) ? std::abs(t.mcv_typ[static_cast<std::size_t>(k)]) : 0;
      if (key > 0 && std::find(curves.begin(), curves.end(), key) == curves.end())
        ++m.iron_without_curve;
    }
    m.pole_pairs = state().base.machine->num_pol_pair;
    m.slots = state().base.machine->tot_num_slot;
    return m;
  }
};

TEST_F(SpRotorRepeat, AnAdaptationPutsBackThePolePairsTheWindingAxesAreTakenWith) {
  run_to_model();
  const ModelShape first = shape();
  ASSERT_EQ(first.pole_pairs, 2);
  ASSERT_EQ(first.slots, 36);
  ASSERT_EQ(first.windings, 7);
  EXPECT_NEAR(model::sp_reduced_axis(first.axes[0]), 0.349f, 0.01f);  // phase U at 20 degrees
  sp().sp_model_built = 1;
  // `run_models` puts back the pole pairs and slot count of before the command.
  state().base.machine->num_pol_pair = 0;
  state().base.machine->tot_num_slot = 12;
  run_to_model();
  EXPECT_TRUE(log().asked.empty());
  EXPECT_EQ(shape(), first);
}

TEST_F(SpRotorRepeat, ANewBuildOverABuiltModelKeepsTheCurvesOfItsIron) {
  run_to_model();
  const ModelShape first = shape();
  ASSERT_GT(first.curves, 0);
  ASSERT_EQ(first.iron_without_curve, 0);
  // A fresh program run that loaded the model builds it anew: the model holds a mesh.
  ASSERT_EQ(sp().sp_model_built, 0);
  run_to_model();
  EXPECT_EQ(shape(), first);
}

}  // namespace
}  // namespace quelm::ui
