// The linear system of a direct step's first pass on a magnet rotor in a meshed air gap, solved
// directly: the model cut at the sliding radius and linked at a rotor angle of k pitches gives
// the stator the potentials of the uncut model whose magnets are turned by k pitches.
#include <gtest/gtest.h>

#include <Eigen/SparseLU>
#include <cmath>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "calc/magstat/node_numbering.h"
#include "calc/magstat/static_field_state.h"
#include "model/db/db_elements.h"
#include "model/db/model_db.h"
#include "model/materials/magnet_defaults.h"
#include "model/mesh/element_geometry.h"
#include "ts/slide_links.h"
#include "ts/ts_elemat.h"
#include "ts/ts_numbering.h"
#include "ts/ts_state.h"
#include "ts/ts_system.h"
#include "ts/ts_triplets.h"
#include "ts_ring_mesh.h"

namespace quelm::ts {
namespace ts_direct_system_test {
namespace {

struct Machine {
  bool full = true;
  int edge_code = 0;
  int sectors = 12;
  double span = 2.0 * kPiDouble;
};

// Rotor elements magnetised radially with cos(2 (theta - shift)).
test::RingMesh build(const Machine& m, double shift) {
  test::RingSpec s;
  s.radii = {0.018f, 0.022f, 0.024f, 0.026f, 0.030f};
  s.slide = 0.0245f;
  s.full = m.full;
  s.edge_code = m.edge_code;
  s.sectors = m.sectors;
  s.theta0 = 0.0;
  s.theta1 = m.span;
  test::RingMesh mesh = test::make_ring_mesh(s);
  model::EleTable& et = model::db().ele_table;
  for (int e : mesh.elements) {
    const auto E = static_cast<std::size_t>(e);
    if (std::abs(et.sekey[E]) != mesh.rotor_se) continue;
    int type;
    float cx, cy;
    model::get_ele_centre(e, type, cx, cy);
    const double t = std::atan2(cy, cx);
    const double f = std::cos(2.0 * (t - shift));
    et.mag_1[E] = static_cast<float>(f * std::cos(t));
    et.mag_2[E] = static_cast<float>(f * std::sin(t));
  }
  for (int se : {mesh.rotor_se, mesh.stator_se})
    model::db().se_table.rlength[static_cast<std::size_t>(se)] = 1.0f;
  state().model.magnet->temp_factor = 1.0f;
  return mesh;
}

// Solves list A x = f and writes the potentials of the free nodes (by node key).
std::vector<double> solve(int n) {
  const calc::RealSparse a = ts_list_matrix(ts_triplet_lists().left, n);
  Eigen::SparseLU<calc::RealSparse> lu;
  lu.compute(a);
  EXPECT_EQ(lu.info(), Eigen::Success);
  const Eigen::VectorXd f = Eigen::Map<const Eigen::VectorXd>(ts_system().f.data(), n);
  const Eigen::VectorXd x = lu.solve(f);
  return {x.data(), x.data() + n};
}

// The potentials of the stator ring nodes [ring 3] of the uncut model, magnets turned by
// `shift`.
std::vector<double> uncut(const Machine& m, double shift) {
  reset_state();
  const test::RingMesh mesh = build(m, shift);
  int ele_count = 0, nn = 0;
  EXPECT_EQ(calc::set_bc_nodes(ele_count, nn), 0);
  ts_system().f.assign(static_cast<std::size_t>(nn), 0.0);
  std::string msg;
  EXPECT_EQ(ele_sys_ts_dbl(nn, 1, ts_system().f.data(), msg), 0) << msg;
  const std::vector<double> x = solve(nn);
  std::vector<double> out;
  const auto& nt = model::db().nod_table;
  for (int key : mesh.node[3]) {
    const int eq = nt.sv_pntr[static_cast<std::size_t>(key)];
    const double sign = nt.bc[static_cast<std::size_t>(key)] % 5 == 3 ? -1.0 : 1.0;
    out.push_back(eq > 0 ? sign * x[static_cast<std::size_t>(eq - 1)] : 0.0);
  }
  return out;
}

// The same of the model cut at the sliding radius, the rotor turned by `angle` through the
// links.
std::vector<double> cut(const Machine& m, double angle) {
  reset_state();
  const test::RingMesh mesh = build(m, 0.0);
  state().base.machine->sl_radius = 0.0245f;
  std::string msg;
  EXPECT_EQ(def_slide_interface_ts(msg), 0) << msg;
  EXPECT_EQ(set_eq_dvp_ts(msg, 60), 0) << msg;
  const int n = ts_system().dims.n_node;
  EXPECT_EQ(n + ts_system().slide.slaves, static_cast<int>(calc::static_field().eq_node.size()));
  slide_links_ts(angle, 1, 0.0);
  ts_system().f.assign(static_cast<std::size_t>(n), 0.0);
  EXPECT_EQ(ele_sys_ts_dbl(n, 1, ts_system().f.data(), msg), 0) << msg;
  const std::vector<double> x = solve(n);
  std::vector<double> out;
  const auto& nt = model::db().nod_table;
  for (int key : mesh.node[3]) {
    const int eq = nt.sv_pntr[static_cast<std::size_t>(key)];
    const double sign = nt.bc[static_cast<std::size_t>(key)] % 5 == 3 ? -1.0 : 1.0;
    out.push_back(eq > 0 ? sign * x[static_cast<std::size_t>(eq - 1)] : 0.0);
  }
  return out;
}

TEST(TsDirectSystem, TurnedRotorThroughTheInterfaceEqualsTurnedMagnets) {
  struct Case {
    Machine m;
    int pitches;
  };
  const Case cases[] = {
      {Machine{true, 0, 12, 2.0 * kPiDouble}, 0},
      {Machine{true, 0, 12, 2.0 * kPiDouble}, 1},
      {Machine{true, 0, 12, 2.0 * kPiDouble}, 5},
      {Machine{false, 3, 6, kPiDouble / 2.0}, 0},   // antiperiodic quarter
      {Machine{false, 3, 6, kPiDouble / 2.0}, 2},
      {Machine{false, 3, 6, kPiDouble / 2.0}, 7},   // more than one sector: the sign flips
      {Machine{false, 4, 6, kPiDouble}, 3},         // periodic half
  };
  for (const Case& c : cases) {
    const double pitch = c.m.span / c.m.sectors;
    const std::vector<double> ref = uncut(c.m, c.pitches * pitch);
    const std::vector<double> got = cut(c.m, c.pitches * pitch);
    ASSERT_EQ(ref.size(), got.size());
    double peak = 0.0;
    for (double v : ref) peak = std::max(peak, std::fabs(v));
    ASSERT_GT(peak, 0.0);
    for (std::size_t i = 0; i < ref.size(); ++i)
      EXPECT_NEAR(got[i], ref[i], 1e-6 * peak) << c.m.edge_code << " k=" << c.pitches << " i=" << i;
  }
}

}  // namespace
}  // namespace ts_direct_system_test
}  // namespace quelm::ts
