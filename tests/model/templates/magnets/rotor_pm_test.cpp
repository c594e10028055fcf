#include "model/templates/magnets/rotor_pm_template.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "grf/view_state.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_elements.h"
#include "model/db/model_db.h"
#include "model/materials/magnet_defaults.h"
#include "model/mesh_model_helpers.h"
#include "model/templates/magnets/rotor_pm_layout.h"
#include "model/templates/part_measures.h"
#include "model/templates/template_fixture.h"

namespace quelm::model {
namespace rotor_pm_test {

// A 4-pole rotor in a bore of 100 mm: magnets 4 mm high under a 1.5 mm bridge, shaft 30 mm.
struct RpmCall {
  int variant = kRotorPm1;
  TplPar par{100.0f, 5.0f, 3.0f, 1.0f, 1.0f, 1.5f, 0.5f, 2.0f, 0.0f, 30.0f,
             50.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  TplGpar gpar{0.0f, 0.0f, 0.0f};
  TplIpar ipar{4, 1};
  int ierr = -5;

  void set(int k, float v) { par.at(static_cast<std::size_t>(k - 1)) = v; }
  void run() { nodechain_rotor_pm(par, gpar, ipar, variant, ierr); }
};

class RotorPm : public test::TemplateFixture {
 protected:
  RotorPm() : test::TemplateFixture("rotorpm.I7") {}
  void SetUp() override {
    test::TemplateFixture::SetUp();
    control().ndchn_with_nodes = 1;
  }
};

TEST_F(RotorPm, Smoke) {
  RpmCall call;
  call.run();
  EXPECT_EQ(call.ierr, 0) << ::testing::PrintToString(messages);
  const test::MeshCheck m = test::expect_closed_mesh();
  EXPECT_GT(m.elements, 0);
}

}  // namespace rotor_pm_test
}  // namespace quelm::model
