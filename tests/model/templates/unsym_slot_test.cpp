#include "model/templates/unsym_slot_template.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "model/db/db_elements.h"
#include "model/mesh_model_helpers.h"
#include "model/templates/template_fixture.h"
#include "model/templates/unsym_slot_layout.h"

namespace quelm::model {
namespace unsym_slot_test {

struct UsCall {
  TplPar par{200, 120, 12, 1, 3, 2.5f, 1.2f, 1, 1, 2.5f, 3, 4, 2.5f, 1, 1};
  TplGpar gpar{};
  TplIpar ipar{36, 1};
  int ierr = -5;
  void run() { nodechain_r7(par, gpar, ipar, ierr); }
};

class UnsymSlot : public test::TemplateFixture {};

TEST_F(UnsymSlot, Explore) {
  for (int k : {1, 2, 18}) {
    for (float d : {200.0f, 40.0f}) {
      fresh();
      UsCall c;
      c.par[0] = d;
      c.ipar[1] = k;
      c.run();
      const auto m = test::check_whole_mesh();
      std::printf("D %g K %d ierr %d el %d inv %d over %d open %d area %g summary '%s'\n", d, k,
                  c.ierr, m.elements, m.inverted, m.overused, m.open_inside, m.area,
                  log->summary.c_str());
      for (auto& s : messages) std::printf("  msg '%s'\n", s.c_str());
    }
  }
}

}  // namespace unsym_slot_test
}  // namespace quelm::model
