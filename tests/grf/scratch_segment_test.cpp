// The scratch segment: transient drawing goes into it, and a pause keeps drawing out of it.
#include "grf/scratch_segment.h"

#include <gtest/gtest.h>

#include "grf/grf_directory.h"
#include "grf/grf_fixture.h"
#include "grf/grf_primitives.h"
#include "support/test_support.h"

namespace quelm::grf {
namespace {

using ScratchSegment = test::KernelTest;

TEST_F(ScratchSegment, PauseKeepsDrawingOutAndReopensWhatWasOpen) {
  g_create_picture("P");
  scratch_segment(1);
  g_move(1, 1);
  {
    const ScratchSegmentPause pause;
    EXPECT_EQ(get_scratch_flag(), 0);
    EXPECT_FALSE(grf_state().segment_open);
    g_move(2, 2);  // on the screen only
  }
  EXPECT_EQ(get_scratch_flag(), 1);
  EXPECT_TRUE(grf_state().segment_open);
  g_move(3, 3);
  scratch_segment(0);
  ASSERT_EQ(seg_index("SCRATCH"), 1);
  const auto records = quelm::test::split_records(quelm::test::read_file(segment_file_name(grf_state().segment.number)));
  EXPECT_EQ(records.size(), 4u);  // the two moves inside the scratch segment
  {
    const ScratchSegmentPause pause;  // closed before: stays closed
  }
  EXPECT_EQ(get_scratch_flag(), 0);
  EXPECT_FALSE(grf_state().segment_open);
  EXPECT_TRUE(messages.empty());
}

}  // namespace
}  // namespace quelm::grf
