// The scratch segment: transient drawing goes into it, and a pause keeps drawing out of it.
#include "grf/scratch_segment.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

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

// A worker made by fork draws into a library of its own: the parent's directory and segment
// files stay as the parent left them, and the parent draws on.
TEST_F(ScratchSegment, ACopyOfTheProcessDrawsIntoALibraryOfItsOwn) {
  g_create_picture("P");
  scratch_segment(1);
  g_move(1, 1);
  g_draw(2, 2);
  const std::string scratch_file = segment_file_name(grf_state().segment.number);
  scratch_segment(0);
  scratch_segment(1);  // open again, appended to
  std::fflush(nullptr);
  const std::string directory = quelm::test::read_file(prefix);
  const std::string segment = quelm::test::read_file(scratch_file);
  std::string own = io::make_scratch_subdir();
  ASSERT_FALSE(own.empty());
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    state().io.units->own_descriptors_in_copy();
    g_restart_library_in_copy(own + "worker.GRX");
    const GrfState& g = grf_state();
    int status = g.dir_open && g.picture_current && g.segment_open ? 0 : 2;
    // As a worker's moves do: many pauses of the scratch segment, each opening it again.
    for (int k = 0; k < 3 * kMaxSegments; ++k) {
      const ScratchSegmentPause pause;
      g_move(static_cast<float>(k), 0.0f);
    }
    g_draw(5, 5);
    scratch_segment(0);
    g_create_segment("WORKER");
    g_draw(6, 6);
    g_close_segment();
    if (!messages.empty() || g.lib_errors != 0) status = 3;
    ::_exit(status);
  }
  int w = 0;
  ASSERT_EQ(::waitpid(child, &w, 0), child);
  ASSERT_TRUE(WIFEXITED(w));
  EXPECT_EQ(WEXITSTATUS(w), 0);
  EXPECT_TRUE(quelm::test::read_file(prefix) == directory) << "the copy wrote the parent's directory";
  EXPECT_TRUE(quelm::test::read_file(scratch_file) == segment) << "the copy wrote the parent's segment";
  // The parent's open segment and its directory go on where they were.
  g_draw(3, 3);
  scratch_segment(0);
  g_create_segment("AFTER");
  g_close_segment();
  EXPECT_EQ(seg_index("SCRATCH"), 1);
  EXPECT_GE(seg_index("AFTER"), 1);
  // The draw after the fork appended to the parent's scratch segment, as one before it did.
  const std::size_t before = quelm::test::split_records(segment).size();
  EXPECT_EQ(quelm::test::split_records(quelm::test::read_file(scratch_file)).size(), before + 2);
  EXPECT_TRUE(messages.empty());
  io::remove_scratch_subdir(own);
}

}  // namespace
}  // namespace quelm::grf
