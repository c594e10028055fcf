#include "model/mesh/tri_pairing.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/program_state.h"
#include "model/db_test_helpers.h"
#include "model/mesh/element_geometry.h"
#include "mesh_test_helpers.h"

namespace quelm::model {
namespace tri_pairing_test {
namespace {

using test::add_element;
using test::add_node;
using test::add_se;
using test::element_nodes;

struct Quad {
  int key = 0;
  int type = 0;
  float reluc = 0.0f;
  std::vector<int> nodes;
};

// The elements of the superelement with their type, first reluctivity and nodes.
std::vector<Quad> elements_of(int se) {
  std::vector<std::int32_t> keys;
  int k = se;
  get_se_ele(2, k, keys);
  std::vector<Quad> out;
  for (std::int32_t e : keys) {
    Quad q;
    q.key = e;
    int ek = e, sekey;
    float r2, m1, m2;
    read_ele(2, ek, q.type, sekey, q.reluc, r2, m1, m2);
    q.nodes = element_nodes(e);
    out.push_back(q);
  }
  return out;
}

TEST(TrianglePairing, JoinsTheTwoTrianglesOfASquareIntoOneQuadrilateral) {
  const int se = add_se();
  const int a = add_node(0, 0), b = add_node(1, 0), c = add_node(1, 1), x = add_node(0, 1);
  add_element(1, se, {a, b, c}, 1.0f);
  add_element(1, se, {a, c, x}, 2.0f);
  pair_triangles(se);
  const std::vector<Quad> result = elements_of(se);
  ASSERT_EQ(result.size(), 1u);
  EXPECT_EQ(result[0].type, 2);
  EXPECT_EQ(result[0].nodes, (std::vector<int>{a, b, c, x}));
  EXPECT_FLOAT_EQ(result[0].reluc, 2.0f);  // the neighbour's values
  EXPECT_EQ(get_numel(), 1);
}

TEST(TrianglePairing, KeepsAPairWhoseNewDiagonalWouldBeTooLong) {
  const int se = add_se();
  const int a = add_node(0, -0.05f), b = add_node(0, 0.05f);
  add_element(1, se, {a, b, add_node(-1, 0)});
  add_element(1, se, {b, a, add_node(1, 0)});
  pair_triangles(se);
  EXPECT_EQ(get_numel(), 2);
}

TEST(TrianglePairing, ExaminesOnlyTheSmallTrianglesWhenTheAreasDifferMuch) {
  // Areas 1.0 and 0.05: only the small one is examined, and joined with the large one.
  const int se = add_se();
  const int a = add_node(0, 0), b = add_node(1.2f, 0);
  add_element(1, se, {b, a, add_node(0.6f, -1.6666667f)}, 3.0f);
  add_element(1, se, {a, b, add_node(0.6f, 0.0833333f)}, 1.0f);
  pair_triangles(se);
  const std::vector<Quad> result = elements_of(se);
  ASSERT_EQ(result.size(), 1u);
  EXPECT_EQ(result[0].type, 2);
  EXPECT_FLOAT_EQ(result[0].reluc, 3.0f);  // the small one chose the large one as partner
}

TEST(TrianglePairing, LeavesATriangleWhoseNeighbourBelongsToAnotherSuperelement) {
  const int se = add_se(), other = add_se();
  const int a = add_node(0, 0), b = add_node(1, 0), c = add_node(1, 1), x = add_node(0, 1);
  add_element(1, se, {a, b, c});
  add_element(1, other, {a, c, x});
  pair_triangles(se);
  EXPECT_EQ(get_numel(), 2);
}

TEST(TrianglePairing, LetsTheLastEdgeWithAnEligibleNeighbourDecide) {
  // t = (A, B, C); across A-B a neighbour that would pass, across B-C a large one that fails
  // (its new diagonal is too long), across C-A none.
  for (bool with_failing_neighbour : {true, false}) {
    SCOPED_TRACE(with_failing_neighbour);
    reset_state();
    const int se = add_se();
    const int a = add_node(0, 0), b = add_node(1, 0), c = add_node(0, 1);
    const int x1 = add_node(0.5f, -0.5f);
    add_element(1, se, {a, b, c}, 1.0f);
    add_element(1, se, {b, a, x1}, 3.0f);
    if (with_failing_neighbour) add_element(1, se, {c, b, add_node(3.5f, 3.5f)}, 5.0f);
    pair_triangles(se);
    const std::vector<Quad> result = elements_of(se);
    const Quad* quad = nullptr;
    for (const Quad& q : result)
      if (q.type == 2) quad = &q;
    ASSERT_NE(quad, nullptr);
    if (with_failing_neighbour) {
      // t stayed; its neighbour below then joined it, starting after their shared edge.
      EXPECT_EQ(result.size(), 2u);
      EXPECT_EQ(quad->nodes, (std::vector<int>{a, x1, b, c}));
      EXPECT_FLOAT_EQ(quad->reluc, 1.0f);
    } else {
      // t itself joined the neighbour across its first edge.
      EXPECT_EQ(result.size(), 1u);
      EXPECT_EQ(quad->nodes, (std::vector<int>{b, c, a, x1}));
      EXPECT_FLOAT_EQ(quad->reluc, 3.0f);
    }
  }
}

TEST(TrianglePairing, PairsAFreeMeshIntoAValidMixedMesh) {
  // Two triangles per cell of a grid: every cell becomes one quadrilateral again.
  const int se = add_se();
  const int n = 4;
  std::vector<std::vector<int>> grid(n + 1, std::vector<int>(n + 1));
  for (int i = 0; i <= n; ++i)
    for (int j = 0; j <= n; ++j) grid[i][j] = add_node(0.0025f * i, 0.0025f * j);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      add_element(1, se, {grid[i][j], grid[i + 1][j], grid[i + 1][j + 1]});
      add_element(1, se, {grid[i][j], grid[i + 1][j + 1], grid[i][j + 1]});
    }
  pair_triangles(se);
  const std::vector<Quad> result = elements_of(se);
  EXPECT_EQ(result.size(), static_cast<std::size_t>(n * n));
  for (const Quad& q : result) {
    EXPECT_EQ(q.type, 2);
    EXPECT_TRUE(ele_shape_ok(q.key, 2));
  }
}

}  // namespace
}  // namespace tri_pairing_test
}  // namespace quelm::model
