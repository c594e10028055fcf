// A polar model for the edit macros: a meshed machine sector (rotor ring 20-30 mm, air-gap band
// 30-31 mm, stator ring 31-40 mm, 90 degrees) under an open model whose work files hold the
// temporary model buffer; the macros' air-gap circle runs at 30.5 mm.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "io/files/file_units.h"
#include "model/airgap/band_fixture.h"
#include "model/db/model_db.h"
#include "model/mesh_model_helpers.h"
#include "store/modelfile/model_file_open.h"
#include "support/test_support.h"

namespace quelm::calc::edit_macro_test {

inline constexpr float kGapRadiusMm = 30.5f;

inline std::string padded(const std::string& text) {
  return text + std::string(60 - text.size(), ' ');
}

// Node coordinates by key.
struct NodeXY {
  int key;
  double x, y;
};
using Nodes = std::vector<NodeXY>;

// The nodes whose radius lies in [lo, hi] (metres).
inline Nodes nodes_between(double lo, double hi) {
  Nodes out;
  const model::NodTable& t = model::db().nod_table;
  for (int k = 1; k <= t.hwm; ++k) {
    if (!t.in_use(k)) continue;
    const auto u = static_cast<std::size_t>(k);
    const double r = std::hypot(t.x[u], t.y[u]);
    if (r >= lo && r <= hi) out.push_back({k, t.x[u], t.y[u]});
  }
  return out;
}
inline Nodes rotor_nodes() { return nodes_between(0.0, 0.030 * 1.000001); }
inline Nodes stator_nodes() { return nodes_between(0.031 * 0.999999, 1.0); }

// Each of the nodes now stands at its recorded place turned by `deg` about the origin and
// shifted by (dx, dy).
inline void expect_moved(const Nodes& before, double deg, double dx, double dy, double tol,
                         const char* what) {
  const model::NodTable& t = model::db().nod_table;
  const double a = deg * std::numbers::pi / 180.0;
  for (const NodeXY& n : before) {
    const auto u = static_cast<std::size_t>(n.key);
    ASSERT_TRUE(t.in_use(n.key)) << what << " node " << n.key;
    EXPECT_NEAR(t.x[u], n.x * std::cos(a) - n.y * std::sin(a) + dx, tol)
        << what << " node " << n.key;
    EXPECT_NEAR(t.y[u], n.x * std::sin(a) + n.y * std::cos(a) + dy, tol)
        << what << " node " << n.key;
  }
}

class EditMacroModel : public testing::Test {
 protected:
  void SetUp() override {
    reset_state();
    dir_.enter();
    store::file_fem_open("motor.I7", io::kModeNew, 1);
  }
  void TearDown() override { reset_state(); }
  // The meshed sector in the polar coordinate system.
  model::band_test::Sector build() {
    model::band_test::Sector s = model::band_test::build_sector(model::band_test::SectorSpec{});
    control().coord_system = kCoordPolar;
    return s;
  }
  quelm::test::ScratchDir dir_;
};

}  // namespace quelm::calc::edit_macro_test
