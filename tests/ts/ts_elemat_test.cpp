// The element matrices of the direct time step: the closed-form triangle with and without
// magnetisation, the cache, the reluctivity of 0, fixed and periodic nodes, skew slices, the
// red elements after a failure, and the relaxation rules of the later passes.
#include "ts/ts_elemat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/program_state.h"
#include "calc/fe/element_state.h"
#include "calc/solver/progress_sink.h"
#include "calc/solver/solver_control.h"
#include "model/db/model_db.h"
#include "model/db_test_helpers.h"
#include "model/materials/magnet_defaults.h"
#include "ts/ts_system.h"
#include "ts/ts_triplets.h"

namespace quelm::ts {
namespace ts_elemat_test {
namespace {

struct Triangle {
  int nodes[3] = {};
  int ele = 0;
};

// The triangle (0, 0), (1, 0), (0, 1), its nodes numbered 1, 2, 3, in the element list.
Triangle unit_triangle(float nu = 1.0f, float mx = 0.0f, float my = 0.0f) {
  Triangle t;
  const float xy[3][2] = {{0, 0}, {1, 0}, {0, 1}};
  for (int i = 0; i < 3; ++i) {
    t.nodes[i] = model::test::add_node(xy[i][0], xy[i][1]);
    model::db().nod_table.sv_pntr[static_cast<std::size_t>(t.nodes[i])] = i + 1;
  }
  const int se = model::test::add_se();
  model::db().se_table.rlength[static_cast<std::size_t>(se)] = 1.0f;
  t.ele = model::test::add_element(1, se, {t.nodes[0], t.nodes[1], t.nodes[2]}, nu, mx, my);
  auto& list = state().calc.element_state->solve_ele_list;
  list.keys.push_back(t.ele);
  list.areas.push_back(0.5f);
  state().model.magnet->temp_factor = 1.0f;
  return t;
}

// The summed matrix of list A by (row, column) from 1.
std::map<std::pair<int, int>, double> list_a() {
  std::map<std::pair<int, int>, double> m;
  for (const auto& t : ts_triplet_lists().left) m[{t.row() + 1, t.col() + 1}] += t.value();
  return m;
}

TEST(TsLinearElements, UnitTriangleGivesTheLaplaceMatrixAndMagnetSource) {
  unit_triangle(1.0f, 0.0f, 1.0f);
  std::vector<double> f(3, 0.0);
  std::string msg;
  ASSERT_EQ(ele_sys_ts_dbl(3, 1, f.data(), msg), 0) << msg;
  const double k[3][3] = {{1, -0.5, -0.5}, {-0.5, 0.5, 0}, {-0.5, 0, 0.5}};
  auto a = list_a();
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR((a[{i + 1, j + 1}]), kTsNu0 * k[i][j], 1e-6) << i << j;
  const double r[3] = {0.5, -0.5, 0.0};
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(f[static_cast<std::size_t>(i)], kTsNu0 * r[i], 1e-6);
  // The cache holds r1, K11, r2, K21, K22, r3, K31, K32, K33 unscaled.
  const std::vector<double> cache = {0.5, 1, -0.5, -0.5, 0.5, 0.0, -0.5, 0, 0.5};
  ASSERT_EQ(ts_system().elemat_store.size(), cache.size());
  for (std::size_t i = 0; i < cache.size(); ++i)
    EXPECT_NEAR(ts_system().elemat_store[i], cache[i], 1e-7) << i;
}

TEST(TsLinearElements, ZeroReluctivityReadsOne) {
  const Triangle t = unit_triangle(0.0f);
  std::vector<double> f(3, 0.0);
  std::string msg;
  ASSERT_EQ(ele_sys_ts_dbl(3, 1, f.data(), msg), 0);
  const auto E = static_cast<std::size_t>(t.ele);
  EXPECT_EQ(model::db().ele_table.reluc_1[E], 1.0f);
  EXPECT_EQ(model::db().ele_table.reluc_2[E], 1.0f);
  EXPECT_NEAR((list_a()[{1, 1}]), kTsNu0, 1e-6);
}

TEST(TsLinearElements, GivenAndPeriodicNodesByTheirKind) {
  struct Case {
    int code;  // of node 3
    double f1;  // f at equation 1 (units of nu0)
    double a22;  // matrix at (2, 2) (units of nu0)
  };
  // Kind 2 with A = 2 moves -K(1,3) A = 1 into row 1 and leaves the system; kind 9 (= 4)
  // joins node 2's equation: K22 + K33 + 2 K23 = 1.
  const Case cases[] = {{2, 1.0, 0.5}, {9, 0.0, 1.0}};
  for (const Case& c : cases) {
    reset_state();
    const Triangle t = unit_triangle();
    auto& nt = model::db().nod_table;
    const auto K = static_cast<std::size_t>(t.nodes[2]);
    nt.bc[K] = static_cast<std::int16_t>(c.code);
    nt.vp_re[K] = 2.0f;
    nt.sv_pntr[K] = 0;
    if (c.code == 9) {
      nt.per_nd[K] = t.nodes[1];
      nt.sv_pntr[K] = 2;
    }
    std::vector<double> f(3, 0.0);
    std::string msg;
    ASSERT_EQ(ele_sys_ts_dbl(3, 1, f.data(), msg), 0) << msg;
    EXPECT_NEAR(f[0] / kTsNu0, c.f1, 1e-9) << c.code;
    auto a = list_a();
    EXPECT_NEAR((a[{2, 2}]) / kTsNu0, c.a22, 1e-9) << c.code;
    for (const auto& [rc, v] : a) {
      EXPECT_LE(rc.first, 2) << c.code;
      EXPECT_LE(rc.second, 2) << c.code;
    }
  }
}

TEST(TsLinearElements, EachSkewSliceReceivesTheElementOnce) {
  unit_triangle();
  std::vector<double> f(6, 0.0);
  std::string msg;
  ASSERT_EQ(ele_sys_ts_dbl(3, 2, f.data(), msg), 0);
  auto a = list_a();
  EXPECT_EQ(ts_triplet_lists().left.size(), 18u);
  EXPECT_NEAR((a[{4, 4}]), kTsNu0, 1e-6);
  EXPECT_NEAR((a[{4, 5}]), -0.5 * kTsNu0, 1e-6);
  EXPECT_EQ(a.count({1, 4}), 0u);
}

class MarkSink : public calc::ProgressSink {
 public:
  void mark_element(int key, int colour) override { marks.emplace_back(key, colour); }
  std::vector<std::pair<int, int>> marks;
};

TEST(TsLinearElements, ElementsAfterAFailureAreMarkedAndLeftOut) {
  auto sink = std::make_unique<MarkSink>();
  MarkSink* marks = sink.get();
  state().calc.progress = std::move(sink);
  const Triangle good = unit_triangle();
  // An element of a type without a matrix first, then the good triangle.
  const int se = model::test::add_se();
  const int odd = model::test::add_element(7, se, {good.nodes[0], good.nodes[1], good.nodes[2]});
  auto& list = state().calc.element_state->solve_ele_list;
  list.keys = {odd, good.ele};
  list.areas = {0.5f, 0.5f};
  std::vector<double> f(3, 0.0);
  std::string msg;
  EXPECT_EQ(ele_sys_ts_dbl(3, 1, f.data(), msg), 1);
  EXPECT_NE(msg.find(std::to_string(odd)), std::string::npos) << msg;
  EXPECT_TRUE(ts_triplet_lists().left.empty());
  ASSERT_EQ(marks->marks.size(), 2u);
  EXPECT_EQ(marks->marks[0], std::make_pair(odd, 1));
  EXPECT_EQ(marks->marks[1], std::make_pair(good.ele, 1));
}

TEST(TsNonlinearElements, RelaxationFollowsInductionAndPass) {
  struct Case {
    float b2;
    int pass;
    float factor;
  };
  const Case cases[] = {{5.0f, 10, 0.1f}, {5.0f, 30, 0.2f}, {9.0f, 10, 1.0f},
                        {9.0f, 30, 0.2f}, {2.0f, 30, 1.0f}, {2.0f, 60, 0.4f}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(ts_iron_relax(c.b2, c.pass, 0.5f), 0.5f * c.factor) << c.b2 << " " << c.pass;
}

// A step that continues the field of the step before relaxes heavily saturated iron (4.3 to
// 8 T^2) as the late passes do from its first pass on; the other rows stay.
TEST(TsNonlinearElements, AContinuedStepRelaxesSaturatedIronAsLatePasses) {
  struct Case {
    float b2;
    int pass;
    float factor;
  };
  const Case cases[] = {{5.0f, 2, 0.4f}, {5.0f, 30, 0.4f}, {9.0f, 10, 1.0f},
                        {9.0f, 30, 0.2f}, {2.0f, 3, 1.0f}, {2.0f, 60, 0.4f}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(ts_iron_relax(c.b2, c.pass, 0.5f, true), 0.5f * c.factor)
        << c.b2 << " " << c.pass;
}

TEST(TsNonlinearElements, RisingReluctivityIsRelaxedHarmonically) {
  EXPECT_NEAR(ts_relax_nu(1e-2f, 1e-3f, 0.5f), 1.0 / 640.0, 1e-9);
  EXPECT_NEAR(ts_relax_nu(1e-3f, 1e-2f, 0.5f), 0.5 * 1e-2 + 0.5 * 1e-3, 1e-9);
}

TEST(TsNonlinearElements, EmptyListHalvesTheChange) {
  calc::NonlinState& nl = *state().calc.nonlin;
  nl.norm = 0.4f;
  std::vector<double> f;
  float mur_max = -1, mur_min = -1;
  EXPECT_EQ(ele_sys_nonlin_ts_dbl(0, 1, f.data(), mur_max, mur_min), 0);
  EXPECT_FLOAT_EQ(nl.norm, 0.2f);
  EXPECT_FLOAT_EQ(nl.norm_prev, 0.4f);
  EXPECT_EQ(mur_max, 0.0f);
  EXPECT_EQ(mur_min, 1e6f);
}

TEST(TsNonlinearElements, LinearElementsReadTheCacheBack) {
  unit_triangle();
  std::vector<double> f(3, 0.0);
  std::string msg;
  ASSERT_EQ(ele_sys_ts_dbl(3, 1, f.data(), msg), 0);
  const auto first = list_a();
  sparse_ts_clear();
  state().calc.nonlin->subst_flag = 1;  // the full system
  state().calc.solver->relax_fact = 0.5f;
  float mur_max, mur_min;
  ASSERT_EQ(ele_sys_nonlin_ts_dbl(3, 1, f.data(), mur_max, mur_min), 0);
  const auto again = list_a();
  ASSERT_EQ(first.size(), again.size());
  for (const auto& [rc, v] : first) EXPECT_NEAR(again.at(rc), v, 1e-6);
}

}  // namespace
}  // namespace ts_elemat_test
}  // namespace quelm::ts
