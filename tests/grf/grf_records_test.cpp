// Records of the segment-file form: what is written reads back as it was, through the one
// record buffer of the kernel.
#include "grf/grf_records.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "base/program_state.h"
#include "grf/grf_clip.h"
#include "grf/grf_fixture.h"
#include "grf/grf_state.h"
#include "io/units/unit_table.h"

namespace quelm::grf {
namespace {

using SegmentRecords = test::KernelTest;

constexpr int kUnit = 77;

// The order of the records matters: the polygon of 300 points comes first so that the buffer
// reaches its full size at once, then come a colour, a polygon of 3 and an empty one, which must
// all fit into it.
TEST_F(SegmentRecords, PolygonsOfEverySizeReadBackThroughOneBuffer) {
  io::UnitTable& units = *state().io.units;
  io::OpenSpec spec;
  spec.status = io::FileStatus::Scratch;
  spec.form = io::FileForm::Unformatted;
  ASSERT_EQ(units.open(kUnit, spec), 0);
  std::vector<float> x(300), y(300);
  for (std::size_t i = 0; i < x.size(); ++i) {
    // Most of these values have no exact binary form. They are still compared for equality, since
    // unformatted records keep every bit.
    x[i] = 0.1f * static_cast<float>(i);
    y[i] = -1.0f / static_cast<float>(i + 1);
  }
  g_write_polygone(kUnit, 300, x.data(), y.data(), kDevSegment);
  g_write_color(kUnit, 5, kDevSegment);
  const float sx[3] = {1.5f, 2.5f, 3.5f}, sy[3] = {-4.0f, 5.0f, 6.25f};
  g_write_polygone(kUnit, 3, sx, sy, kDevSegment);
  g_write_polygone(kUnit, 0, sx, sy, kDevSegment);
  ASSERT_EQ(units.rewind(kUnit), 0);

  // Larger than the longest polygon, because the reader fills these arrays in place and does not
  // enlarge them for the caller.
  std::vector<float> rx(400, 9.0f), ry(400, 9.0f);
  Primitive p;
  ASSERT_EQ(g_read_primitive(kUnit, kDevSegment, p, rx, ry), 0);
  ASSERT_EQ(p.kind, kKindPolygon);
  ASSERT_EQ(p.n, 300);
  for (std::size_t i = 0; i < x.size(); ++i) {
    EXPECT_EQ(rx[i], x[i]) << i;
    EXPECT_EQ(ry[i], y[i]) << i;
  }
  // The longest record took the buffer's memory; the shorter ones after it take none.
  const std::byte* buffer = grf_state().record_bytes.data();
  ASSERT_EQ(g_read_primitive(kUnit, kDevSegment, p, rx, ry), 0);
  EXPECT_EQ(p.kind, kKindColour);
  EXPECT_EQ(p.ints[0], 5);
  ASSERT_EQ(g_read_primitive(kUnit, kDevSegment, p, rx, ry), 0);
  ASSERT_EQ(p.n, 3);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(rx[i], sx[i]);
    EXPECT_EQ(ry[i], sy[i]);
  }
  // Index 3 still holds the value from the first polygon, as the second wrote only 0 to 2.
  EXPECT_EQ(rx[3], x[3]);  // beyond the count the caller's points are left as they were
  ASSERT_EQ(g_read_primitive(kUnit, kDevSegment, p, rx, ry), 0);
  EXPECT_EQ(p.n, 0);
  EXPECT_EQ(grf_state().record_bytes.data(), buffer);
  // Reading past the last record gives the end status rather than an error or an old primitive.
  EXPECT_EQ(g_read_primitive(kUnit, kDevSegment, p, rx, ry), io::kIostatEnd);
  units.close(kUnit);
}

TEST_F(SegmentRecords, ClippingLeavesThePolygonsOutsideAndTakesNoMemoryOnceWarm) {
  GrfState& g = grf_state();
  g.window = {0.0f, 1.0f, 0.0f, 1.0f};
  std::vector<float> x{-1.0f, 2.0f, 2.0f, -1.0f}, y{0.5f, 0.5f, 0.7f, 0.7f};
  int n = 4, nothing = 0;
  // The count goes in as 4 corners and comes out as the number left. The band from x = -1 to 2 is
  // cut at 0 and 1 and keeps four corners. This first call also brings the work arrays to their
  // size.
  clip_polygon(16, x, y, n, nothing);
  const std::vector<float> once_x(x.begin(), x.begin() + n), once_y(y.begin(), y.begin() + n);
  EXPECT_EQ(nothing, 0);
  EXPECT_EQ(n, 4);
  const float* buffer = g.clip_x.data();
  std::vector<float> x2{-1.0f, 2.0f, 2.0f, -1.0f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  std::vector<float> y2{0.5f, 0.5f, 0.7f, 0.7f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  int n2 = 4;
  clip_polygon(16, x2, y2, n2, nothing);
  ASSERT_EQ(n2, n);
  EXPECT_EQ(std::vector<float>(x2.begin(), x2.begin() + n2), once_x);
  EXPECT_EQ(std::vector<float>(y2.begin(), y2.begin() + n2), once_y);
  // The same address after an equal polygon shows that the second call reused the work array.
  EXPECT_EQ(g.clip_x.data(), buffer);
}

}  // namespace
}  // namespace quelm::grf
