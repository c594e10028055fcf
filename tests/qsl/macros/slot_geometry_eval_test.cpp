// The slot geometry of a STATOR_3 set evaluated without building it: the coil-side points of
// the slot's winding zones are those the slot generator leaves when it builds the same set,
// and the set marks its side of the machine.
#include <gtest/gtest.h>

#include <string>

#include "base/control_state.h"
#include "base/program_state.h"
#include "model/chains/ndchn_state.h"
#include "model/templates/slot_generators.h"
#include "model/templates/tpl_param_rec.h"
#include "model/windings/winding_tables.h"
#include "qsl/macros/pre_models_fixture.h"

namespace quelm::qsl::test {
namespace slot_geometry_eval_test {

// par(1..15) of a stator with 12 slots (3 built): 130 mm outside, 70 mm bore.
const float kSet[15] = {130, 70, 20, 2, 4, 3, 0, 0, 0, 0, 2, 0, 9, 0, 1};

class SlotGeometryEval : public PreModelsFixture {};

TEST_F(SlotGeometryEval, TheCoilSidesAreThoseOfTheBuiltSlot) {
  ASSERT_EQ(run("m.yoke_diam = 130 m.inside_diam = 70 m.slot_height = 20 m.slot_h1 = 2 "
                "m.slot_h2 = 4 m.slot_width = 3 m.slot_r1 = 0 m.slot_r2 = 0 m.wedge_width1 = 0 "
                "m.wedge_width2 = 0 m.nodedist = 2 m.middle_line = 0 m.tooth_width = 9 "
                "m.slot_top_sh = 0 m.airgap = 1 m.tot_num_sl = 12 m.num_sl_gen = 3 "
                "m.zeroangl = 0 m.mcvkey_yoke = 'dummy'"),
            "");
  ASSERT_EQ(pre_models("STATOR_3"), "") << log();
  const model::CoilRefPoints built = model::windings().coil_ref_points;
  ASSERT_GT(model::ndchn_state().tpl.coil_ref_count, 0);

  model::windings().coil_ref_points = model::CoilRefPoints{};
  model::TplPar par{};
  for (std::size_t k = 0; k < 15; ++k) par[k] = kSet[k];
  model::TplGpar gpar{};
  model::TplIpar counts{};
  counts[0] = 12;
  counts[1] = 3;
  int result = -1;
  model::s3_slot_geometry(par, gpar, counts, result);
  EXPECT_EQ(result, 0);
  const model::CoilRefPoints& got = model::windings().coil_ref_points;
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(got.x[i], built.x[i], 1e-6f) << i;
    EXPECT_NEAR(got.y[i], built.y[i], 1e-6f) << i;
  }
  EXPECT_EQ(control().model_part_idx, 1);
  EXPECT_EQ(model::ndchn_state().tpl.stator_rotor_present[0], 1);
  EXPECT_EQ(state().model.tpl_params->tot_num_sl, 12);
}

TEST_F(SlotGeometryEval, AnInnerLaminationMarksTheRotorAndNoHeightIsSaid) {
  model::TplPar par{};
  for (std::size_t k = 0; k < 15; ++k) par[k] = kSet[k];
  par[0] = 30.0f;  // yoke inside the bore: slots open outwards
  model::TplGpar gpar{};
  model::TplIpar counts{};
  counts[0] = 12;
  counts[1] = 3;
  int result = -1;
  model::s3_slot_geometry(par, gpar, counts, result);
  EXPECT_EQ(control().model_part_idx, 2);
  EXPECT_EQ(model::ndchn_state().tpl.stator_rotor_present[1], 1);
  par[2] = 0.0f;
  control().model_part_idx = 0;
  model::s3_slot_geometry(par, gpar, counts, result);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(control().model_part_idx, 0) << "nothing evaluated";
}

}  // namespace slot_geometry_eval_test
}  // namespace quelm::qsl::test
