#include "model/templates/magnets/magnet_ebm1_template.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>

#include "base/control_state.h"
#include "grf/view_state.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_elements.h"
#include "model/mesh_model_helpers.h"
#include "model/templates/magnets/magnet_ebm1_layout.h"
#include "model/templates/part_measures.h"
#include "model/templates/subregion_elements.h"
#include "model/templates/template_fixture.h"

namespace quelm::model {
namespace magnet_ebm1_test {

constexpr double kPi = 3.14159265358979;

// A six-pole machine: stator yoke from RI 5 to 9 mm, a 4 mm tooth 5 mm high, the shoe reaching
// RA 20 mm, a 1 mm air gap, 2 mm magnets of 50 degrees, a 2 mm rotor yoke and air to RU 30 mm.
struct Ebm1Call {
  TplPar par{5, 4, 1, 1, 0.5f, 0.5f, 4, 5, 2, 1.5f, 2, 20, 0.3f, 1.0f, 0.5f,
             40, 0.5f, 21, 2, 50, 100, 1.05f, 1.1f, 2, 2, 100, 30, 1, 100, 1};
  TplGpar gpar{0, 0, 0};
  TplIpar ipar{6, 1};
  int ierr = -5;
  void set(int k, float v) { par.at(static_cast<std::size_t>(k - 1)) = v; }
  double mm(int k) const { return 0.001 * par.at(static_cast<std::size_t>(k - 1)); }
  void run() { nodechain_single_magnet(par, gpar, ipar, ierr); }
};

class MagnetEbm1 : public test::TemplateFixture {};

TEST_F(MagnetEbm1, Smoke) {
  control().ndchn_with_nodes = 1;
  Ebm1Call call;
  call.run();
  for (auto& m : messages) std::printf("msg [%s]\n", m.c_str());
  std::printf("summary [%s]\n", log->summary.c_str());
  ASSERT_EQ(call.ierr, 0);
  std::printf("numel %d numse %d\n", get_numel(), get_numse());
  const double a = kPi / 6;
  test::expect_sound_mesh(a * 2 * (0.03 * 0.03 - 0.002 * 0.002) / 2.0, 0.01);
}

}  // namespace magnet_ebm1_test
}  // namespace quelm::model
