// Selecting the current picture by name: the current one is kept without a search, another is
// loaded from the directory, an unknown name is reported and changes nothing.
#include <gtest/gtest.h>

#include <string>

#include "base/text_helpers.h"
#include "grf/grf_directory.h"
#include "grf/grf_fixture.h"
#include "grf/grf_primitives.h"

namespace quelm::grf {
namespace picture_selection_test {

using PictureSelection = test::KernelTest;

const std::string kNotFound = "G_LIB:" + blank_pad("picture not found.", 60);

TEST_F(PictureSelection, TheNamedPictureBecomesCurrentForTheSegmentOperations) {
  g_create_picture("FIRST");
  g_create_picture("SECOND");
  g_set_picture("FIRST");
  EXPECT_EQ(grf_state().picture.name, "FIRST");
  g_create_segment("ONLY_IN_FIRST");
  g_close_segment();
  g_set_picture("SECOND");
  EXPECT_EQ(grf_state().picture.name, "SECOND");
  EXPECT_FALSE(g_segment_exists("ONLY_IN_FIRST"));
  g_set_picture("FIRST");
  EXPECT_TRUE(g_segment_exists("ONLY_IN_FIRST"));
  EXPECT_TRUE(messages.empty());
}

TEST_F(PictureSelection, TheCurrentPictureIsNotLookedUpAgain) {
  g_create_picture("FIRST");
  // A mark in the record held in memory survives only when the directory is not read again.
  grf_state().picture.count = 99;
  g_set_picture("FIRST");
  EXPECT_EQ(grf_state().picture.count, 99);
  g_set_picture(blank_pad("FIRST", 80));
  EXPECT_EQ(grf_state().picture.count, 99);
}

TEST_F(PictureSelection, AnUnknownNameIsReportedAndChangesNothing) {
  g_set_picture("NOWHERE");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], kNotFound);
  EXPECT_FALSE(grf_state().picture_current);

  g_create_picture("FIRST");
  g_set_picture("NOWHERE");
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[1], kNotFound);
  EXPECT_TRUE(grf_state().picture_current);
  EXPECT_EQ(grf_state().picture.name, "FIRST");
}

}  // namespace picture_selection_test
}  // namespace quelm::grf
