#include "model/mesh/mesh_quality.h"

#include <gtest/gtest.h>

#include <string>

#include "base/program_state.h"
#include "base/control_state.h"
#include "model/grid_mesh.h"
#include "model/db/model_db.h"
#include "model/regions/superel_state.h"

namespace quelm::model {
namespace {

using test::add_element;
using test::add_node;
using test::add_se;

float quality() { return control().ctrl_word_block.real(kWordMeshFactor); }

// A triangle in a superelement of its own: base 10 mm, apex at height h above the middle.
// With h = 1.8 mm the inradius is 0.111 times the circumradius.
int lone_triangle(float x0, float h, int type, float reluc = 1.0f) {
  const int se = add_se();
  const int a = add_node(x0, 0.0f), b = add_node(x0 + 0.01f, 0.0f), c = add_node(x0 + 0.005f, h);
  if (type == 1) return add_element(1, se, {a, b, c}, reluc);
  const int ab = add_node(x0 + 0.005f, 0.0f), bc = add_node(x0 + 0.0075f, h / 2),
            ca = add_node(x0 + 0.0025f, h / 2);
  return add_element(3, se, {a, ab, b, bc, c, ca}, reluc);
}

int lone_quad(float x0, float first, float second) {
  const int se = add_se();
  const int a = add_node(x0, 0.0f), b = add_node(x0 + first, 0.0f),
            c = add_node(x0 + first, second), d = add_node(x0, second);
  return add_element(2, se, {a, b, c, d});
}

class MeshQuality : public testing::Test {
 protected:
  void SetUp() override { control().ctrl_word_block.set_real(kWordMeshFactor, 0.5f); }

  int run(std::string& err) {
    testing::internal::CaptureStderr();
    const int status = test_mesh_con();
    err = testing::internal::GetCapturedStderr();
    return status;
  }
};

TEST_F(MeshQuality, FewerThanThreeSuperelementsAreNotTested) {
  lone_triangle(0.0f, 0.0001f, 1);
  lone_triangle(0.02f, 0.0001f, 1);
  std::string err;
  EXPECT_EQ(run(err), 0);
  EXPECT_EQ(quality(), 0.5f);
}

TEST_F(MeshQuality, IronIsNotTested) {
  for (int i = 0; i < 4; ++i) lone_triangle(0.02f * i, 0.0001f, 1, 0.001f);
  std::string err;
  EXPECT_EQ(run(err), 0);
  EXPECT_EQ(quality(), 0.5f);
}

TEST_F(MeshQuality, SoundMeshSetsFullQuality) {
  for (int i = 0; i < 3; ++i) lone_triangle(0.02f * i, 0.00866f, 1);  // equilateral
  std::string err;
  EXPECT_EQ(run(err), 0);
  EXPECT_EQ(quality(), 1.0f);
  EXPECT_TRUE(err.empty());
}

TEST_F(MeshQuality, SixNodeTrianglesAreHeldToTheStricterLimit) {
  struct Case {
    int type;
    int status;
  };
  for (const Case& c : {Case{1, 0}, Case{3, kMeshSlim}}) {
    reset_state();
    control().ctrl_word_block.set_real(kWordMeshFactor, 0.5f);
    lone_triangle(0.0f, 0.0018f, c.type);
    lone_triangle(0.02f, 0.00866f, c.type);
    lone_triangle(0.04f, 0.00866f, c.type);
    std::string err;
    EXPECT_EQ(run(err), c.status) << c.type;
  }
}

TEST_F(MeshQuality, QuadrilateralIsSlimOnlyWhenItsSecondSideIsShort) {
  lone_quad(0.0f, 0.001f, 0.02f);  // short first side, long second: sound
  lone_quad(0.03f, 0.01f, 0.01f);
  lone_quad(0.06f, 0.01f, 0.01f);
  std::string err;
  EXPECT_EQ(run(err), 0);
  reset_state();
  lone_quad(0.0f, 0.02f, 0.001f);  // second side 0.05 of the first
  lone_quad(0.03f, 0.01f, 0.01f);
  lone_quad(0.06f, 0.01f, 0.01f);
  EXPECT_EQ(run(err), kMeshSlim);
  // The limit is a setting.
  reset_state();
  superel_state().quad_slim_ratio = 0.04f;
  lone_quad(0.0f, 0.02f, 0.001f);
  lone_quad(0.03f, 0.01f, 0.01f);
  lone_quad(0.06f, 0.01f, 0.01f);
  EXPECT_EQ(run(err), 0);
}

TEST_F(MeshQuality, ShareOfSlimElementsDecides) {
  // 1000 tested elements: the grid's 1000 triangles, one turned into iron, and one slim
  // triangle of its own: exactly 99.9 % sound.
  test::GridMesh g = test::make_grid(21, 26, 0.02f, 0.025f, 10);
  db().ele_table.reluc_1[static_cast<std::size_t>(g.elements[0])] = 0.001f;
  lone_triangle(1.0f, 0.0001f, 1);
  std::string err;
  EXPECT_EQ(run(err), 0);
  EXPECT_EQ(quality(), 1.0f);
  EXPECT_TRUE(err.empty());
  // A second slim one: 99.8 %, reported with the sound share of the area.
  lone_triangle(2.0f, 0.0001f, 1);
  EXPECT_EQ(run(err), kMeshSlim);
  const float total = 0.02f * 0.025f + 2 * 0.5f * 0.01f * 0.0001f;
  const float expected = (total - 2 * 0.5f * 0.01f * 0.0001f) / total;
  EXPECT_NEAR(quality(), expected, 1e-5f);
  EXPECT_NE(err.find(" GREEN elements are too slim, Mesh quality [%]:    99.800"),
            std::string::npos)
      << err;
}

TEST_F(MeshQuality, ShareJustBelowTheLimitIsReportedOnLargeMeshes) {
  // 59999 tested elements, 60 of them slim: 99.89999 % sound, below 99.9 % although the share
  // rounds to 0.999 in 4-byte reals. The grid has 60000 sound triangles, 61 of them iron.
  test::GridMesh g = test::make_grid(151, 201, 0.15f, 0.2f);
  for (int i = 0; i < 61; ++i)
    db().ele_table.reluc_1[static_cast<std::size_t>(g.elements[static_cast<std::size_t>(i)])] =
        0.001f;
  for (int i = 0; i < 60; ++i) lone_triangle(1.0f + 0.02f * static_cast<float>(i), 0.0001f, 1);
  std::string err;
  EXPECT_EQ(run(err), kMeshSlim);
  const double slim = 60 * 0.5 * 0.01 * 0.0001;
  EXPECT_NEAR(quality(), 0.03 / (0.03 + slim), 1e-5);
  EXPECT_NE(err.find(" GREEN elements are too slim, Mesh quality [%]:    99.900"),
            std::string::npos)
      << err;
}

}  // namespace
}  // namespace quelm::model
