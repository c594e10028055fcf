#include "model/templates/stator_flux_swi_template.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "grf/view_state.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/db/model_db.h"
#include "model/mesh_model_helpers.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/stator_flux_swi_layout.h"
#include "model/templates/subregion_elements.h"
#include "model/templates/template_fixture.h"
#include "model/windings/winding_tables.h"

namespace quelm::model {
namespace flux_swi_test {

// A 12-segment stator of 140/260 mm with the reference angle that puts the first magnet centre
// line on the positive y axis.
struct FlswiCall {
  TplPar par{70.0f, 130.0f, 6.0f, 1.0f, 4.0f, 3.0f, 45.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f};
  TplGpar gpar{0.0f, 0.0f, 75.0f};
  TplIpar ipar{12, 1};
  int ierr = -5;

  void set(int k, float v) { par.at(static_cast<std::size_t>(k - 1)) = v; }
  float mm(int k) const { return par.at(static_cast<std::size_t>(k - 1)) * 0.001f; }
  // Turns the first unit's magnet centre line onto the y axis.
  void axis_up() { gpar[2] = 90.0f - 180.0f / static_cast<float>(ipar[0]); }
  void run() { nodechain_flux_swi(par, gpar, ipar, ierr); }
};

// Superelements, elements and area of the subregions of one name.
struct FlswiNamed {
  int elements = 0;
  double area = 0.0;
  std::map<int, int> per_subregion;  // subregion key -> superelements
};

FlswiNamed named(const std::string& name) {
  FlswiNamed out;
  const SeTable& se = db().se_table;
  std::map<int, bool> seen;
  for (const test::SubregionElement& e : test::subregion_elements()) {
    if (e.name != name) continue;
    ++out.elements;
    int type = 0;
    out.area += test::element_area(test::corners_of(e.k, type));
    const int key = db().ele_table.sekey[static_cast<std::size_t>(e.k)];
    if (!seen[key]) {
      seen[key] = true;
      ++out.per_subregion[se.srkey[static_cast<std::size_t>(key)]];
    }
  }
  return out;
}

// The smallest and largest distance of a node from the origin (rotating parts) or y (linear).
std::pair<double, double> node_extent(bool linear) {
  double lo = 1e30, hi = -1e30;
  const NodTable& t = db().nod_table;
  for (int k = 1; k <= t.hwm; ++k) {
    if (!t.in_use(k)) continue;
    const auto u = static_cast<std::size_t>(k);
    const double v = linear ? t.y[u] : std::hypot(t.x[u], t.y[u]);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  return {lo, hi};
}

class FluxSwi : public test::TemplateFixture {
 protected:
  FluxSwi() : test::TemplateFixture("flswi.I7") {}
};

// Each construction (single-sided V and parallel, full-height winding, rotor side, two-sided on
// both sides, linear) builds a closed, conforming part that fills its ring (strip) between the
// air-gap band and the far radius, for one pitch and for three.
TEST_F(FluxSwi, EachConstructionFillsItsRingWithAClosedMesh) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, float>> changes;
    int state;
  };
  const Case cases[] = {
      {"stator, V winding", {}, 1},
      {"stator, parallel winding", {{8, 1.0f}}, 1},
      {"stator, winding over the full height", {{7, 60.0f}}, 3},
      {"stator, full height, parallel", {{7, 60.0f}, {8, 1.0f}}, 3},
      {"stator, two-sided", {{7, 20.0f}, {11, 1.0f}}, 4},
      {"rotor side, V winding", {{1, 130.0f}, {2, 70.0f}}, 2},
      {"rotor side, parallel", {{1, 130.0f}, {2, 70.0f}, {8, 1.0f}}, 2},
      {"rotor side, two-sided", {{1, 130.0f}, {2, 70.0f}, {7, 20.0f}, {11, 1.0f}}, 4},
      {"rotor side, full height", {{1, 130.0f}, {2, 70.0f}, {7, 70.0f}}, 3},
      {"linear", {{1, 10.0f}, {2, 40.0f}, {7, 20.0f}, {12, 30.0f}}, 1},
  };
  for (const Case& c : cases) {
    for (int n : {1, 3}) {
      SCOPED_TRACE(std::string(c.name) + ", pitches " + std::to_string(n));
      fresh();
      FlswiCall call;
      for (const auto& [k, v] : c.changes) call.set(k, v);
      call.ipar[1] = n;
      call.axis_up();
      const FlswiDims d = flswi_dims(call.par, call.gpar, call.ipar);
      const FlswiLayout lay = flswi_layout(d, 0.001f, true);
      EXPECT_EQ(lay.state, c.state);
      call.run();
      ASSERT_EQ(call.ierr, 0) << ::testing::PrintToString(messages);
      // The band lies on the side of r_in away from r_out, half the air gap deep.
      const double band = lay.r_in - lay.s * 0.0005;
      double area = 0.0, boundary = 2.0 * std::fabs(lay.r_out - band);
      if (d.linear) {
        area = n * lay.b * std::fabs(lay.r_out - band);
        boundary += 2.0 * n * lay.b;
      } else {
        const double a = 3.14159265358979 / 12.0;
        area = n * a * std::fabs(lay.r_out * lay.r_out - band * band);
        boundary += 2.0 * n * a * (lay.r_out + band);
      }
      const test::MeshCheck m = test::expect_closed_mesh();
      EXPECT_NEAR(m.area, area, 3e-3 * area);
      // The seams of the mirror and the copies are joined: the only open edges are the outline.
      EXPECT_NEAR(m.open_length, boundary, 3e-3 * boundary);
    }
  }
}

}  // namespace flux_swi_test
}  // namespace quelm::model
