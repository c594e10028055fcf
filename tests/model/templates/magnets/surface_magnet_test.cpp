#include "model/templates/magnets/surface_magnet_template.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "base/control_state.h"
#include "base/program_state.h"
#include "grf/view_state.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/db/model_db.h"
#include "model/mesh_model_helpers.h"
#include "model/templates/magnets/surface_magnet_layout.h"
#include "model/templates/template_fixture.h"

namespace quelm::model {
namespace surface_magnet_test {

class SurfaceMagnet : public test::TemplateFixture {
 protected:
  SurfaceMagnet() : TemplateFixture("magnet.I7") {}
  void SetUp() override {
    TemplateFixture::SetUp();
    control().ndchn_with_nodes = 1;
  }
};

TEST_F(SurfaceMagnet, Explore) {
  //            Das   hms  bms  D4s  Drs  ns   hmr  bmr   D4r   Drr   Dir   nr   nd    ag
  TplPar par{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 4.0f, 20.0f, 80.0f, 92.0f, 20.0f, 1.0f, 1.0f, 1.0f};
  TplGpar gpar{};
  TplIpar ipar{4, 1};
  int ierr = -1;
  nodechain_ma(par, gpar, ipar, ierr);
  std::printf("ierr %d numel %d numnc %d summary '%s'\n", ierr, get_numel(), get_numnc(),
              log->summary.c_str());
  for (auto& m : messages) std::printf("msg '%s'\n", m.c_str());
  const test::MeshCheck mc = test::check_whole_mesh();
  std::printf("el %d inv %d over %d open %d area %.9g\n", mc.elements, mc.inverted, mc.overused,
              mc.open_inside, mc.area);
  const double tau = 2 * 3.14159265358979 / 4;
  std::printf("ring %.9g\n", tau / 2 * (0.047 * 0.047 - 0.01 * 0.01));
}

}  // namespace surface_magnet_test
}  // namespace quelm::model
namespace quelm::model::surface_magnet_test {
TEST_F(SurfaceMagnet, Explore2) {
  TplPar par{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 4.0f, 20.0f, 80.0f, 92.0f, 20.0f, 1.0f, 1.0f, 1.0f};
  TplGpar gpar{};
  TplIpar ipar{4, 1};
  int ierr = -1;
  nodechain_ma(par, gpar, ipar, ierr);
  const NodTable& t = db().nod_table;
  double amin = 9, amax = -9, rmin = 9, rmax = 0;
  for (int k = 1; k <= t.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (t.flag[u] != 1) continue;
    double a = std::atan2(t.y[u], t.x[u]), r = std::hypot(t.x[u], t.y[u]);
    amin = std::min(amin, a); amax = std::max(amax, a); rmin = std::min(rmin, r); rmax = std::max(rmax, r);
  }
  std::printf("a %.6f %.6f r %.6f %.6f\n", amin, amax, rmin, rmax);
  for (int se = 1; se <= db().se_table.hwm; ++se) {
    if (db().se_table.flag[static_cast<std::size_t>(se)] != 1) continue;
    int n = 0;
    std::printf("se %d area %.9g\n", se, test::se_area(se, &n));
  }
}
}
