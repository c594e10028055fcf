// The writers of the force-path table: a path laid with its points keeps the definition it was
// laid from, and one laid without a definition a script run could rebuild is refused.
#include "calc/multi/force_path_tab.h"

#include <gtest/gtest.h>

#include <array>

#include "base/errors.h"
#include "base/program_state.h"
#include "calc/multi/multi_results.h"

namespace quelm::calc {
namespace {

// Four corners of a square of side 0.01, without repeating the first one at the end. The count
// comes from the caller and need not match the four corners, so a definition with a count of 0 or
// one above the limit can be built as well.
ForcePath closed_square(int def_count) {
  ForcePath p;
  p.type = kPathPolyline;
  p.def_count = def_count;
  p.def_x = {0.01f, 0.02f, 0.02f, 0.01f};
  p.def_y = {0.01f, 0.01f, 0.02f, 0.02f};
  return p;
}

TEST(ForcePathTab, ALaidPathIsDefinedWithTheDefinitionItCameFrom) {
  reset_state();
  const std::array<float, 5> xs{0.01f, 0.02f, 0.02f, 0.01f, 0.01f};
  const std::array<float, 5> ys{0.01f, 0.01f, 0.02f, 0.02f, 0.01f};
  struct Case {
    int defined_given;  // 0: defined with the definition count
    int defined;
  } cases[] = {{0, 4}, {5, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.defined_given);
    ForcePath def = closed_square(4);
    def.defined = c.defined_given;
    // The five laid points go to the move paths and the four-corner definition to the force paths,
    // both under index 1.
    set_force_path(1, def, xs, ys);
    const ForcePath& p = state().calc.force_paths->paths[1];
    EXPECT_EQ(p.defined, c.defined);
    EXPECT_EQ(p.def_count, 4);
    EXPECT_EQ(p.def_x, def.def_x);
    const MovePathTab& out = *state().calc.move_paths;
    ASSERT_EQ(out.points[1], 5);
    // Zero-based point 4 is the fifth one laid, which closes the square on its first corner.
    EXPECT_EQ(out.coord_1[1][4], 0.01f);
    EXPECT_EQ(out.coord_2[1][2], 0.02f);
  }
  clear_force_path(1);
  EXPECT_EQ(state().calc.force_paths->paths[1].defined, 0);
  EXPECT_EQ(state().calc.force_paths->paths[1].def_count, 0);
  EXPECT_EQ(state().calc.move_paths->points[1], 0);
}

TEST(ForcePathTab, APathWithoutARebuildableDefinitionIsRefused) {
  reset_state();
  const std::array<float, 2> xs{0.01f, 0.02f}, ys{0.01f, 0.01f};
  struct Case {
    // An empty definition, one point more than the limit, an index below zero, and the first index
    // past the end.
    int path, def_count;
  } cases[] = {{0, 0}, {0, kMaxPathDefPoints + 1}, {-1, 2}, {kMaxPaths, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.path << " " << c.def_count);
    EXPECT_THROW(set_force_path(c.path, closed_square(c.def_count), xs, ys),
                 IllegalArgumentException);
    // The cases share one reset, so a refused call must leave both tables as they were; a partial
    // write would also fail the later cases.
    EXPECT_EQ(*state().calc.force_paths, ForcePathTab{});
    EXPECT_EQ(state().calc.move_paths->points, (std::array<std::int32_t, kMaxPaths>{}));
  }
}

}  // namespace
}  // namespace quelm::calc
