/*
 * Runs the mesh driver on one region at a time and checks which generator's elements come out, how
 * they are raised to second order, and which texts the limits and failures give. Each test builds
 * a boundary ring, sets up Args and calls drive, which hands both to mesh_region and copies the
 * ring back. The results are then read from the model database by element type, and in several
 * tests check_mesh compares them with the returned ring. Settings, graphics switch and control
 * words are shared global state, so tests set the values they depend on before the call.
 */
#include "model/mesh/mesh_region.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "model/db_test_helpers.h"
#include "model/mesh/mesh_settings.h"
#include "mesh_test_helpers.h"
#include "model/db/model_scans.h"
#include "model/regions/se_classify.h"
#include "msk/mask_library.h"
#include "grf/view_state.h"

namespace quelm::model {
namespace {

using test::add_se;
using test::check_mesh;
using test::polygon_ring;

// Clockwise, as the driver needs it: the same square taken counter-clockwise is refused in a test
// below.
const std::vector<std::pair<double, double>> kSquare{{0, 0}, {0, 0.1}, {0.1, 0.1}, {0.1, 0}};

// The driver's arguments besides the key and the ring.
struct Args {
  int se_type = 3;
  // Also an output: the driver writes back the kind it really made, for example 3 for a requested
  // 1 when the mesh is raised to second order.
  int elem_kind = 1;
  int elem_order = 1;
  // Segment counts of the two pairs of opposite sides. They must agree with the ring, which then
  // has 2 * (n_a + n_b) positions; the tests of free regions leave them at 0.
  int n_a = 0, n_b = 0;
  int improve = 0;
  std::vector<std::int32_t> outline;
  int free_mode = 1;
};

// The driver on a generator ring; the ring comes back as the driver left it.
int drive(int& se, BoundaryRing& ring, Args& a, std::string& message) {
  // The driver works on r, so its nodes and coordinates have to be copied back afterwards;
  // check_mesh must see the ring that the mesh was made for.
  SeRing r{ring.keys, ring.x, ring.y, a.n_a, a.n_b};
  const int status = mesh_region(se, a.se_type, a.elem_kind, a.elem_order, r, a.improve, a.outline,
                                 a.free_mode, message);
  ring.keys = r.nodes;
  ring.x = r.x;
  ring.y = r.y;
  return status;
}

// Opposite sides get equal counts, which a row-by-row mesh needs: four_sided(2, 5) has 14
// positions and room for 2 * 5 = 10 quadrilaterals.
BoundaryRing four_sided(int n_a, int n_b) { return polygon_ring(kSquare, {n_a, n_b, n_a, n_b}); }

// A free outline: a pentagon, clockwise, `per_side` segments a side.
BoundaryRing pentagon(int per_side) {
  return polygon_ring({{0, 0}, {0, 0.06}, {0.05, 0.1}, {0.1, 0.06}, {0.1, 0}}, {per_side});
}

// Reads the types back from the database, so the tests see what was stored and not what was
// requested.
std::vector<int> element_types(int se) {
  std::vector<std::int32_t> elements;
  int key = se;
  get_se_ele(2, key, elements);
  std::vector<int> types;
  for (std::int32_t e : elements) {
    int ek = e, type, sk;
    float r1, r2, m1, m2;
    read_ele_sign(2, ek, type, sk, r1, r2, m1, m2);
    types.push_back(type);
  }
  return types;
}

int count_of(const std::vector<int>& v, int value) {
  return static_cast<int>(std::count(v.begin(), v.end(), value));
}

TEST(MeshDriver, FourSidedRegionWithTwoSegmentsTakesTheRowGenerator) {
  int se = add_se();
  BoundaryRing ring = four_sided(2, 5);
  Args args;
  args.se_type = kSeMappedStraight;
  args.elem_kind = 2;
  args.n_a = 2;
  args.n_b = 5;
  std::string message;
  ASSERT_EQ(drive(se, ring, args, message), 0);
  const std::vector<int> types = element_types(se);
  EXPECT_EQ(types.size(), 10u);
  EXPECT_EQ(count_of(types, 2), 10);
  EXPECT_TRUE(check_mesh(se, ring).valid());
  // The driver has switched the graphics on for its progress display and leaves them on, while the
  // progress drawing itself is off again.
  EXPECT_EQ(grf::view().graphics_on, 1);
  EXPECT_EQ(mesh_settings().mesh_draw_progress, 0);
}

TEST(MeshDriver, FreeRegionOfSecondOrderIsNotedAndRaised) {
  control().mesh_order_setting = 2;
  int se = add_se();
  BoundaryRing ring = pentagon(3);
  Args args;
  args.se_type = kSeFree;
  args.elem_kind = 1;
  // The order is asked for twice, in the model's setting and in the argument; kind 1 then comes
  // back as 3.
  args.elem_order = 2;
  std::string message;
  testing::internal::CaptureStderr();
  ASSERT_EQ(drive(se, ring, args, message), 0);
  const std::string out = testing::internal::GetCapturedStderr();
  EXPECT_NE(out.find(" Node_chains quad. Generate quad. elements also"), std::string::npos);
  EXPECT_EQ(args.elem_kind, 3);
  const std::vector<int> types = element_types(se);
  ASSERT_FALSE(types.empty());
  EXPECT_EQ(count_of(types, 3), static_cast<int>(types.size()));
}

TEST(MeshDriver, StructuredMeshIsRaisedToSecondOrderWhenTheModelIsOfSecondOrder) {
  control().mesh_order_setting = 2;
  int se = add_se();
  BoundaryRing ring = four_sided(3, 3);
  Args args;
  args.se_type = kSeMappedStraight;
  args.elem_kind = 2;
  args.elem_order = 2;
  args.n_a = 3;
  args.n_b = 3;
  std::string message;
  ASSERT_EQ(drive(se, ring, args, message), 0);
  EXPECT_EQ(args.elem_kind, 4);
  const std::vector<int> types = element_types(se);
  // Raising the order changes the type from 2 to 4 but not the number of elements: 3 * 3 segments
  // still give 9.
  EXPECT_EQ(count_of(types, 4), 9);
}

TEST(MeshDriver, NodeLimitIsFoundBeforeAnyNodeIsMade) {
  // The filler nodes lie in rows of 300 from (1, 1) on, well away from the 0.1 wide square, so
  // only their number matters.
  for (int i = 0; i < 79500; ++i)
    test::add_node(1.0f + 1e-4f * static_cast<float>(i % 300),
                   1.0f + 1e-4f * static_cast<float>(i / 300));
  int se = add_se();
  BoundaryRing ring = four_sided(30, 30);
  Args args;
  args.se_type = kSeMappedStraight;
  args.elem_kind = 1;
  args.n_a = 30;
  args.n_b = 30;
  std::string message;
  testing::internal::CaptureStderr();
  EXPECT_EQ(drive(se, ring, args, message), 1);
  const std::string out = testing::internal::GetCapturedStderr();
  EXPECT_NE(out.find(" Mesh generation not successful !!! Limit of nodes reached"),
            std::string::npos);
  EXPECT_EQ(message, "Limit of nodes reached");
  // A 30 by 30 mesh has 29 * 29 = 841 inner nodes, which would make 80341 in all. An unchanged
  // count shows that the run stopped before writing a part of them.
  EXPECT_EQ(get_numnd(), 79500);
  EXPECT_EQ(get_numel(), 0);
}

TEST(MeshDriver, ElementLimitHasItsOwnTexts) {
  // The elements are written without nodes, because only the element count is to come near its
  // limit. Nine cells of two triangles add 18, and 69990 + 18 = 70008.
  for (int i = 0; i < 69990; ++i) {
    int key;
    nxt_ekey(key);
    writ_ele(key, 1, 0, 1.0f, 1.0f, 0.0f, 0.0f);
  }
  int se = add_se();
  BoundaryRing ring = four_sided(3, 3);
  Args args;
  args.se_type = kSeMappedStraight;
  args.elem_kind = 1;
  args.n_a = 3;
  args.n_b = 3;
  std::string message;
  testing::internal::CaptureStderr();
  EXPECT_EQ(drive(se, ring, args, message), 1);
  const std::string out = testing::internal::GetCapturedStderr();
  EXPECT_NE(out.find(" Mesh generation not successful !!! Limit of elements reached"),
            std::string::npos);
  EXPECT_EQ(message, "Limit of elements reached");
}

TEST(MeshDriver, RefusedStructuredGeneratorFallsBackToTheFreeGenerator) {
  int se = add_se();
  // The counts claim a ring of 12 positions; the ring holds 10: the row generator refuses.
  BoundaryRing ring = polygon_ring(kSquare, {2, 3, 2, 3});
  Args args;
  args.se_type = kSeMapped;
  args.elem_kind = 2;
  args.n_a = 3;
  args.n_b = 3;
  std::string message;
  ASSERT_EQ(drive(se, ring, args, message), 0) << message;
  const std::vector<int> types = element_types(se);
  EXPECT_FALSE(types.empty());
  // Quadrilaterals were requested, but the free generator delivers triangles. The status is still
  // 0, so a caller learns of the fallback only from the elements.
  EXPECT_EQ(count_of(types, 1), static_cast<int>(types.size()));
  EXPECT_TRUE(check_mesh(se, ring).valid());
}

TEST(MeshDriver, CounterClockwiseRingFailsWithTheGeneralText) {
  int se = add_se();
  BoundaryRing ring = polygon_ring({{0, 0}, {0.1, 0}, {0.1, 0.1}, {0, 0.1}}, {2});
  Args args;
  args.se_type = kSeFree;
  std::string message;
  EXPECT_EQ(drive(se, ring, args, message), 1);
  // This failure has no limit text of its own, so the caller gets the general one, and no element
  // is left behind.
  EXPECT_EQ(message, " Mesh generation not ok");
  EXPECT_EQ(get_numel(), 0);
}

TEST(MeshDriver, PairingRunsOnlyForFreeMeshesOfMoreThanEightElements) {
  mesh_settings().tri_pair_switch = 1;
  int small = add_se();
  BoundaryRing ring = pentagon(1);
  Args args;
  args.se_type = kSeFree;
  std::string message;
  ASSERT_EQ(drive(small, ring, args, message), 0);
  std::vector<int> types = element_types(small);
  // Guards the premise of the test. Five boundary nodes give 3 triangles, and each inner node adds
  // 2, so up to two inner nodes stay within eight.
  ASSERT_LE(types.size(), 8u);
  EXPECT_EQ(count_of(types, 2), 0);

  int large = add_se();
  // Thirty boundary nodes give at least 28 triangles, well above the eight below which pairing is
  // left out.
  ring = pentagon(6);
  ASSERT_EQ(drive(large, ring, args, message), 0);
  types = element_types(large);
  EXPECT_GT(count_of(types, 2), 0);
  // Skipping the small region must not clear the switch, or the large one would not have been
  // paired either.
  EXPECT_EQ(mesh_settings().tri_pair_switch, 1);
}

TEST(MeshDriver, BatchRunKeepsTheGraphicsOff) {
  msk::msk_set_mode(msk::kRunBatch);
  grf::view().graphics_on = 0;
  int se = add_se();
  BoundaryRing ring = pentagon(3);
  Args args;
  std::string message;
  ASSERT_EQ(drive(se, ring, args, message), 0);
  EXPECT_EQ(grf::view().graphics_on, 0);
}

// Outside a batch run the driver switches the graphics on to show its progress, unless its
// caller keeps the switch (a run that meshes its air gap at every position): then the graphics
// stay off and no element is drawn, and the setting before comes back at the end.
TEST(MeshDriver, ACallerThatKeepsTheGraphicsSwitchGetsNoProgressDrawing) {
  // Set explicitly, because in a batch run the graphics would stay off in both cases and the
  // difference would not show.
  msk::msk_set_mode(msk::kRunInteractive);
  const struct {
    bool kept;
    int graphics_after;
  } cases[] = {{false, 1}, {true, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kept ? "switch kept" : "switch not kept");
    grf::view().graphics_on = 0;
    int se = add_se();
    BoundaryRing ring = pentagon(3);
    Args args;
    std::string message;
    {
      // The optional creates the guard only in the kept case. The inner block ends its life before
      // the last check, which expects the keep switch to be 0 again.
      std::optional<KeptGraphicsSwitch> kept;
      if (c.kept) kept.emplace();
      ASSERT_EQ(drive(se, ring, args, message), 0);
      EXPECT_EQ(grf::view().graphics_on, c.graphics_after);
    }
    EXPECT_EQ(mesh_settings().keep_graphics_switch, 0);
  }
}

TEST(MeshDriver, KeepsTheCoordinateSystemAndSavesTheMeshMadeWord) {
  control().coord_system = kCoordPolar;
  control().ctrl_word_block.set_integer(kWordMeshComplete, 1);
  int se = add_se();
  BoundaryRing ring = pentagon(3);
  Args args;
  std::string message;
  ASSERT_EQ(drive(se, ring, args, message), 0);
  EXPECT_EQ(control().coord_system, kCoordPolar);
  // The 1 set in the mesh-complete word before the run must turn up in its saved copy.
  EXPECT_EQ(control().ctrl_word_block.integer(kWordMeshCompleteSaved), 1);
}

}  // namespace
}  // namespace quelm::model
