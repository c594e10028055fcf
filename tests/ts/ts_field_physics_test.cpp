// The first pass of a direct time step on a linear surface-magnet machine (linear iron, a
// slotted stator), its list A and right side solved by the symmetric direct solver: without an
// interface and with the model cut at the sliding radius and linked at 0 degrees it gives the
// potentials of the static field solution; linked at whole interface pitches it gives the
// torque of the static solution of the model whose rotor is turned by as much. A block with a
// magnet and a boundary of given, anti-periodic or periodic nodes gives the same field in both
// solutions whether its boundary codes are stored positive or negative.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/magstat/field_calc_entry.h"
#include "calc/magstat/node_numbering.h"
#include "calc/magstat/static_field_state.h"
#include "calc/solver/eigen_bridge.h"
#include "calc/magnet_machine.h"
#include "calc/field_models.h"
#include "model/db/model_db.h"
#include "model/materials/magnet_defaults.h"
#include "model/regions/boundary_conditions.h"
#include "model/regions/velocity_nodes.h"
#include "ts/slide_interface.h"
#include "ts/slide_links.h"
#include "ts/ts_elemat.h"
#include "ts/ts_node_potentials.h"
#include "ts/ts_numbering.h"
#include "ts/ts_system.h"
#include "ts/ts_triplets.h"

namespace quelm::ts {
namespace ts_field_physics_test {
namespace {

namespace mt = magstat::test;

constexpr int kSectors = 240;                     // nodes per ring
constexpr double kPitch = 2.0 * M_PI / kSectors;  // of the interface (rad)
constexpr float kSlideMm = 34.75f;                 // between the rings at 34.5 and 35 mm

// The machine at the rotor angle, set up for a linear magnetostatic solution. The rotor turns
// by its materials; by whole pitches that is the model turned, as its mesh maps onto itself.
mt::Model machine(double rotor_angle = 0.0) {
  reset_state();
  mt::MagnetMachine mm;
  mm.rotor_angle = rotor_angle;
  mm.sectors = kSectors;
  mm.mirror = false;  // the mesh maps onto itself when turned by a pitch
  const mt::Model m = mt::magnet_machine(mm);
  for (int se : m.se) model::db().se_table.rlength[static_cast<std::size_t>(se)] = 1.0f;
  state().model.magnet->temp_factor = 1.0f;
  mt::set_linear_magnetostatic(kCoordCartesian);
  return m;
}

// The potentials of all nodes (by key) of the static solution.
std::vector<double> static_potentials() {
  int status = -1;
  status = calc::calc_field_mag().code;
  EXPECT_EQ(status, 0);
  const auto& nt = model::db().nod_table;
  return {nt.vp_re.begin(), nt.vp_re.end()};
}

// List A x = f of pass 1 solved by the LDLT factorisation; unknown i at index i - 1.
std::vector<double> solve_pass1(int n) {
  ts_system().f.assign(static_cast<std::size_t>(n), 0.0);
  std::string msg;
  EXPECT_EQ(ele_sys_ts_dbl(n, 1, ts_system().f.data(), msg), 0) << msg;
  const calc::RealSparse a = calc::chol_build_matrix(ts_triplet_lists().left, n);
  calc::SymmetricSolver ldlt;
  EXPECT_TRUE(calc::chol_factor(ldlt, a));
  const Eigen::VectorXd x = ldlt.solve(Eigen::Map<const Eigen::VectorXd>(ts_system().f.data(), n));
  return {x.data(), x.data() + n};
}

// The potential of each node key from the solution of the numbered system (0 without an
// equation).
std::vector<double> by_node(const std::vector<double>& x, std::size_t nodes) {
  const auto& nt = model::db().nod_table;
  std::vector<double> out(nodes, 0.0);
  for (std::size_t key = 1; key < nodes; ++key) {
    const int eq = nt.sv_pntr[key];
    if (eq > 0 && eq <= static_cast<int>(x.size())) out[key] = x[static_cast<std::size_t>(eq - 1)];
  }
  return out;
}

// The nodes of slim elements tied as before a static solution.
void tie_slim_elements() {
  int status = 0, count = 0;
  model::se_velocity_nodes(status, count);
}

// The model cut at the sliding radius and numbered; returns the node unknowns.
int cut_and_number() {
  tie_slim_elements();
  state().base.machine->sl_radius = kSlideMm / 1000.0f;
  std::string msg;
  EXPECT_EQ(def_slide_interface_ts(msg), 0) << msg;
  EXPECT_EQ(set_eq_dvp_ts(msg, 60), 0) << msg;
  EXPECT_GT(ts_system().slide.slaves, 1);
  return ts_system().dims.n_node;
}

void expect_same(const std::vector<double>& got, const std::vector<double>& ref,
                 std::size_t nodes, const char* what) {
  double peak = 0.0;
  for (std::size_t k = 1; k < nodes; ++k) peak = std::max(peak, std::fabs(ref[k]));
  ASSERT_GT(peak, 1e-4) << what;
  int bad = 0;
  for (std::size_t k = 1; k < nodes; ++k) {
    if (std::fabs(got[k] - ref[k]) > 1e-6 * peak && ++bad <= 5)
      ADD_FAILURE() << what << ": node " << k << " " << got[k] << " vs " << ref[k];
  }
  EXPECT_EQ(bad, 0) << what;
}

TEST(TsFieldPhysics, DirectPassOneEqualsTheStaticSolutionUncutAndCutAtZero) {
  machine();
  const std::vector<double> ref = static_potentials();
  const std::size_t nodes = ref.size();

  machine();
  tie_slim_elements();
  int ele_count = 0, nn = 0;
  ASSERT_EQ(calc::set_bc_nodes(ele_count, nn), 0);
  expect_same(by_node(solve_pass1(nn), nodes), ref, nodes, "uncut");

  machine();
  const int n = cut_and_number();
  slide_links_ts(0.0, 1, 0.0);
  // Only the nodes the model had before the cut: the copies are new keys.
  expect_same(by_node(solve_pass1(n), nodes), ref, nodes, "cut at 0");
}

TEST(TsFieldPhysics, LinkedAtWholePitchesTheTorqueIsThatOfTheTurnedModel) {
  const mt::Model unturned = machine();
  static_potentials();
  const double at_zero = mt::gap_torques(unturned).maxwell;
  for (int k : {3, 7}) {
    // The model turned by k pitches, solved statically.
    const mt::Model turned = machine(k * kPitch);
    static_potentials();
    const double ref = mt::gap_torques(turned).maxwell;
    // The turn changes the torque, so that the links are seen.
    ASSERT_GT(std::fabs(ref - at_zero), 0.1 * std::fabs(ref)) << k;

    // The cut model linked at k pitches, its potentials written back with those of the copies.
    const mt::Model linked = machine();
    const int n = cut_and_number();
    slide_links_ts(k * kPitch, 1, 0.0);
    const std::vector<double> x = solve_pass1(n);
    const calc::StaticFieldState& sf = calc::static_field();
    set_vp_ts(x, sf.eq_node, sf.pairs, 1, 1);
    const double got = mt::gap_torques(linked).maxwell;
    EXPECT_NEAR(got, ref, 0.01 * std::fabs(ref)) << k << " pitches";
  }
}

// A block of air 40 x 20 mm with a magnet off its centre (10 .. 15, 5 .. 10 mm, 1 T along y) and
// value zero round it, but for one side of the boundary: the nodes of the top side inside the
// corners hold the given potential 1e-3 x / 40 mm (code 2), or the nodes of the right side the
// negative or positive periodic image of the left side's node at their height (codes 3 and 4,
// the left side free); with `sign` -1 those codes are stored negated.
void coded_block(int code, int sign) {
  reset_state();
  const std::vector<double> xs = mt::grid_lines({0.0, 0.010, 0.015, 0.040}, 0.005);
  const std::vector<double> ys = mt::grid_lines({0.0, 0.005, 0.010, 0.020}, 0.0025);
  mt::grid_model(xs, ys, {{1.0f}, {1.0f, 0.0f, 0, 0.0f, 1.0f}}, [](double x, double y) {
    return x > 0.010 && x < 0.015 && y > 0.005 && y < 0.010 ? 1 : 0;
  });
  model::NodTable& nt = model::db().nod_table;
  const auto at = [&](double x, double y) {
    for (int k = 1; k <= nt.hwm; ++k)
      if (nt.in_use(k) && std::fabs(nt.x[static_cast<std::size_t>(k)] - x) < 1e-7 &&
          std::fabs(nt.y[static_cast<std::size_t>(k)] - y) < 1e-7)
        return static_cast<std::size_t>(k);
    ADD_FAILURE() << "no node at " << x << ", " << y;
    return std::size_t{0};
  };
  const auto stored = static_cast<std::int16_t>(sign * code);
  if (code == model::kBcValue) {
    for (std::size_t i = 1; i + 1 < xs.size(); ++i) {
      const std::size_t k = at(xs[i], ys.back());
      nt.bc[k] = stored;
      nt.vp_re[k] = nt.vp_im[k] = static_cast<float>(1e-3 * xs[i] / 0.040);
    }
  } else {
    for (std::size_t j = 1; j + 1 < ys.size(); ++j) {
      const std::size_t left = at(xs.front(), ys[j]), right = at(xs.back(), ys[j]);
      nt.bc[left] = 0;
      nt.bc[right] = stored;
      nt.per_nd[right] = static_cast<std::int32_t>(left);
    }
  }
  state().model.magnet->temp_factor = 1.0f;
  mt::set_linear_magnetostatic(kCoordCartesian);
}

// The static potentials of the block and those of the first pass of a direct step (written
// back to the nodes as a step writes them), by node key.
std::vector<double> block_static(int code, int sign) {
  coded_block(code, sign);
  return static_potentials();
}
std::vector<double> block_step(int code, int sign) {
  coded_block(code, sign);
  std::string msg;
  EXPECT_EQ(set_eq_dvp_ts(msg, 60), 0) << msg;
  const std::vector<double> x = solve_pass1(ts_system().dims.n_node);
  const calc::StaticFieldState& sf = calc::static_field();
  set_vp_ts(x, sf.eq_node, sf.pairs, 1, 1);
  const auto& nt = model::db().nod_table;
  return {nt.vp_re.begin(), nt.vp_re.end()};
}

// A negative boundary code is read by its absolute value, as a positive one, in the static
// solution and in the time step alike (it was read as no class in the step, which held such
// nodes at zero, and the static solution left its periodic nodes without their potential).
TEST(TsFieldPhysics, NegativeBoundaryCodesActAsTheirAbsoluteValueStaticallyAndInTime) {
  struct Case {
    const char* name;
    int code;
  };
  for (const Case& c : {Case{"given", model::kBcValue}, Case{"anti-periodic", model::kBcPeriodicNeg},
                        Case{"periodic", model::kBcPeriodicPos}}) {
    SCOPED_TRACE(c.name);
    const std::vector<double> ref = block_static(c.code, 1);
    const std::size_t nodes = ref.size();
    // The side's condition shapes the field: value zero there instead gives another one.
    coded_block(c.code, 1);
    for (int k = 1; k <= model::db().nod_table.hwm; ++k)
      if (model::db().nod_table.bc[static_cast<std::size_t>(k)] == c.code)
        model::db().nod_table.bc[static_cast<std::size_t>(k)] = model::kBcZero;
    const std::vector<double> zero_side = static_potentials();
    double change = 0.0;
    for (std::size_t k = 1; k < nodes; ++k) change = std::max(change, std::fabs(zero_side[k] - ref[k]));
    ASSERT_GT(change, 0.05 * *std::max_element(ref.begin(), ref.end()));

    expect_same(block_step(c.code, 1), ref, nodes, "step, positive code");
    expect_same(block_static(c.code, -1), ref, nodes, "static, negative code");
    expect_same(block_step(c.code, -1), ref, nodes, "step, negative code");
  }
}

}  // namespace
}  // namespace ts_field_physics_test
}  // namespace quelm::ts
