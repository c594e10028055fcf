// Primitives: what reaches the screen device, what is recorded in the open segment, and the
// replay of the records.
#include "grf/grf_primitives.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "grf/grf_directory.h"
#include "grf/grf_fixture.h"
#include "grf/grf_records.h"
#include "grf/view_hooks.h"
#include "support/test_support.h"

namespace quelm::grf {
namespace {

using test::KernelTest;

// The payloads of the segment file's records, and payloads built from values.
std::vector<std::string> segment_records(int number) {
  // Call this only after the segment is closed, as close_segment() in the arguments below ensures;
  // records still held back by the open unit would be missing.
  return quelm::test::split_records(quelm::test::read_file(segment_file_name(number)));
}
// Builds the bytes a record should hold, in the machine's own byte order. Exactly four bytes are
// taken per value, so T must be a four-byte type.
template <class T>
std::string words(std::initializer_list<T> values) {
  std::string out;
  for (T v : values) out.append(reinterpret_cast<const char*>(&v), 4);
  return out;
}
std::string ints(std::initializer_list<std::int32_t> v) { return words(v); }
std::string reals(std::initializer_list<float> v) { return words(v); }
// A text is stored as its length in four bytes, then its characters without an end mark.
std::string text(const std::string& t) { return ints({static_cast<std::int32_t>(t.size())}) + t; }

// Starts each test with picture P, a window of 0 to 10 on both axes and segment S open. The window
// is set before the segment exists and the log is cleared last, so calls and records begin with
// the test's own primitives.
class Primitives : public KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    g_create_picture("P");
    g_window(0.0f, 10.0f, 0.0f, 10.0f);
    g_create_segment("S");
    calls.clear();
  }
  int close_segment() {
    g_close_segment();
    // The state still holds the segment after closing, so its number can be used to find the file.
    return grf_state().segment.number;
  }
};

TEST_F(Primitives, ReplayGivesTheSameDeviceCalls) {
  g_color(3);
  g_lwidth(17600);
  g_marker_symbol(kMarkerCross);
  g_textattr(0.5f, 0.75f, 2, 3);
  g_polygattr(1, 1, 4, 0);
  g_background_color(7);
  g_move(1, 1);
  g_draw(5, 5);
  g_draw(15, 5);  // leaves the window
  g_draw(5, 8);   // comes back
  g_marker(2, 3);
  g_text(4, 4, "pole  ");
  const std::vector<float> px{1, 9, 9}, py{1, 1, 12};
  g_fill_polygone(px.data(), py.data(), 3);
  g_clipp(false);
  g_draw(20, 20);
  g_flush();
  const std::vector<std::string> drawn = calls;
  close_segment();

  calls.clear();
  // The recording ended with clipping off but had begun with it on. It is switched on again, and
  // the pen moved away, so that the replay starts as the drawing did; the second clear drops the
  // call made by that move.
  g_clipp(true);
  g_move(0, 0);
  calls.clear();
  g_draw_picture(1);
  EXPECT_EQ(calls, drawn);
  EXPECT_TRUE(messages.empty());
}

TEST_F(Primitives, ClippedLineDrawsToTheBorderAndRecordsTheOutsideEnd) {
  g_move(5, 5);
  g_draw(15, 5);
  g_draw(15, 8);  // wholly right of the window: only the pen moves
  // The first draw stops at the border x = 10, then the pen is moved to the true end at 15. The
  // second line starts and ends outside, so it gives a move alone. The records keep the unclipped
  // ends, which lets a replay clip them against another window.
  EXPECT_EQ(calls, (std::vector<std::string>{"move 5 5", "draw 10 5", "move 15 5", "move 15 8"}));
  EXPECT_EQ(segment_records(close_segment()),
            (std::vector<std::string>{ints({3}), reals({5, 5}), ints({4}), reals({15, 5}), ints({4}),
                                      reals({15, 8})}));
}

TEST_F(Primitives, ProjectionAppliesToMovesButTextsAndMarkersAreRecordedAsGiven) {
  // Seen from above (theta = pi/2) with phi = 0, (x, y) becomes (y, -x); in mode 2 the eye's
  // height is 0 whatever is given.
  g_3d_projection(true, 2);
  g_set_3d_view(0.0f, kHalfPi, 0.0f, 0.0f, 5.0f);
  // The projected point (2, -1) lies below the window, so with clipping on the marker would not be
  // drawn.
  g_clipp(false);
  g_move(1, 2);
  g_text(1, 2, "A");
  g_marker(1, 2);
  // Three primitives give four calls, because a text is preceded by a move to its place.
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0], "move 2 -1");
  EXPECT_EQ(calls[3], "marker 2 -1");
  // Clipping off is kind 5 with value 0. The move (kind 3) holds the projected point, while the
  // text (13) and the marker (12) hold the point (1, 2) as it was passed.
  EXPECT_EQ(segment_records(close_segment()),
            (std::vector<std::string>{ints({5}), ints({0}), ints({3}), reals({2, -1}), ints({13}),
                                      reals({1, 2}), text("A"), ints({12}), reals({1, 2})}));
}

TEST_F(Primitives, MarkerOutsideTheWindowIsRecordedNotDrawn) {
  g_marker(20, 5);
  EXPECT_TRUE(calls.empty());
  float x = 0, y = 0;
  g_get_position(x, y);
  // The pen goes to the marker's place even when nothing is drawn there.
  EXPECT_EQ(x, 20.0f);
  EXPECT_EQ(segment_records(close_segment()), (std::vector<std::string>{ints({12}), reals({20, 5})}));
}

TEST_F(Primitives, TextsAreTrimmedToOneCharacterAndCutTo132) {
  g_text(1, 1, "");
  g_text(1, 1, "     ");
  g_text(1, 1, std::string(140, 'x'));
  // Three texts go in but only two come out, with two calls each (move, text) and three records
  // each (kind, place, characters). The empty and the blank text together leave a single " ".
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[1], "text ' '");
  EXPECT_EQ(calls[3], "text '" + std::string(132, 'x') + "'");
  const auto records = segment_records(close_segment());
  ASSERT_EQ(records.size(), 6u);
  EXPECT_EQ(records[2], text(" "));
  EXPECT_EQ(records[5], text(std::string(132, 'x')));
}

TEST_F(Primitives, PolygonBeyondItsLimitIsCutAndShortOnesDropped) {
  std::vector<float> x(20000, 5.0f), y(20000, 5.0f);
  g_fill_polygone(x.data(), y.data(), 2);
  EXPECT_TRUE(calls.empty());
  g_fill_polygone_noclip(x.data(), y.data(), 20000);
  EXPECT_EQ(messages, std::vector<std::string>{g_lib_error_text(kErrMaxEdges)});
  ASSERT_EQ(calls.size(), 1u);
  // Each coordinate in the logged line is led by one blank, so the blanks count two per corner:
  // 19998 corners are kept of the 20000 given.
  EXPECT_EQ(std::count(calls[0].begin(), calls[0].end(), ' '), 2 * 19998);
  const auto records = segment_records(close_segment());
  // Only the cut polygon is recorded, as its kind and one record that starts with the corner
  // count. The polygon of two points left neither a call nor a record.
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].substr(0, 4), ints({19998}));
}

TEST_F(Primitives, PolygonBesideTheWindowIsRecordedNotDrawn) {
  const std::vector<float> x{12, 15, 15, 12}, y{2, 2, 8, 8};
  g_fill_polygone(x.data(), y.data(), 4);
  EXPECT_TRUE(calls.empty());
  // Clipping leaves no corner, yet the polygon is still recorded, as kind 1 with a count of 0.
  // Readers must therefore accept an empty polygon.
  EXPECT_EQ(segment_records(close_segment()), (std::vector<std::string>{ints({1}), ints({0})}));
}

TEST_F(Primitives, ColoursAreMappedOnlyWhileASegmentIsOpen) {
  DirRecord& root = grf_state().root;
  root.own_colours = true;
  root.colour_count = 4;
  root.colours = {10, 11, 12, 13};
  g_color(6);  // 6 mod 4 = 2
  close_segment();
  g_color(6);
  // With the segment open, 6 becomes colours[2] = 12; once it is closed the number passes through
  // unchanged.
  EXPECT_EQ(calls, (std::vector<std::string>{"color 12", "color 6"}));
  // The test for an open segment is not in map_color, which maps here with none open. Negative
  // numbers wrap round: -1 with four colours gives index 3, not a place before the table.
  EXPECT_EQ(map_color(-1), 13);
}

TEST_F(Primitives, WindowWithoutExtentKeepsTheLastMapping) {
  g_window(2.0f, 2.0f, 0.0f, 4.0f);
  float xn = 0, yn = 0, x = 0, y = 0;
  // Norm coordinates run from -1 to 1. The window 0 to 10 is still in force for the mapping, so
  // its middle, 5, gives 0, and 1 maps back to 10. A width of 2 - 2 = 0 would otherwise be a
  // divisor.
  g_window_to_norm(5.0f, 5.0f, xn, yn);
  EXPECT_FLOAT_EQ(xn, 0.0f);
  EXPECT_FLOAT_EQ(yn, 0.0f);
  g_norm_to_window(1.0f, 1.0f, x, y);
  EXPECT_FLOAT_EQ(x, 10.0f);
  EXPECT_FLOAT_EQ(y, 10.0f);
  float a, b, c, d;
  g_get_window(a, b, c, d);
  EXPECT_EQ(b, 2.0f);  // the window as given
  EXPECT_EQ(calls, std::vector<std::string>{"window 0 10 0 10"});
}

TEST_F(Primitives, LocatorPositionIsLoggedAndLoggedPicksAreReplayed) {
  // Plays back the pending records in order, one per call, and answers false once they are used
  // up; records the kernel writes are kept for comparison.
  class Hooks : public ViewHooks {
   public:
    std::vector<std::string> pending, written;
    bool logged_locator(std::string& record) override {
      if (pending.empty()) return false;
      record = pending.front();
      pending.erase(pending.begin());
      return true;
    }
    void log_locator(std::string_view record) override { written.emplace_back(record); }
  };
  auto owned = std::make_unique<Hooks>();
  // The reference is taken before ownership moves to the kernel; it holds only as long as these
  // hooks stay installed.
  Hooks& hooks = *owned;
  install_view_hooks(std::move(owned));
  hooks.pending = {"GLOCAT:     1.500000         -2.000000           3", "GLOCAT: x y"};
  float x = 0, y = 0;
  int key = 0;
  g_get_locator_position(x, y, key);
  EXPECT_EQ(x, 1.5f);
  EXPECT_EQ(y, -2.0f);
  EXPECT_EQ(key, 3);
  // A malformed record is reported; the switched-off device leaves the position as it was.
  g_get_locator_position(x, y, key);
  EXPECT_EQ(messages, std::vector<std::string>{"GLOCAT: Input conversion error."});
  // Two picks were made but one record is written.
  ASSERT_EQ(hooks.written.size(), 1u);
  // As gfortran writes "(A,2(G15.7,2X),I4)" into 50 characters.
  EXPECT_EQ(hooks.written[0], "GLOCAT:    1.500000        -2.000000         3    ");
  // The label takes 8 columns, each number 15 + 2 and the key 4, which makes 46; four blanks fill
  // the record up to 50.
  EXPECT_EQ(hooks.written[0].size(), 50u);
}

}  // namespace
}  // namespace quelm::grf
