// Pictures and segments: the directory file, the limits and their messages, the segment list
// and order, and the scratch files.
#include "grf/grf_directory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/text_helpers.h"
#include "grf/grf_fixture.h"
#include "grf/grf_primitives.h"
#include "io/units/unit_table.h"
#include "support/test_support.h"

namespace quelm::grf {
namespace {

namespace fs = std::filesystem;
using test::KernelTest;

// Copies four bytes at any offset with memcpy, so the offset need not be aligned. The value is
// read in the byte order of the machine, and nothing checks the length: callers must keep offset +
// 4 within the string.
std::int32_t int_at(const std::string& bytes, std::size_t offset) {
  std::int32_t v = 0;
  std::memcpy(&v, bytes.data() + offset, 4);
  return v;
}

using Directory = KernelTest;

// Pins the layout of the 356-byte record: number at 0, 25 children from 4, an 80-byte name from
// 104, six flags from 184, visibility at 208, the colour count at 212, 17 colours from 216, then
// the attributes, and the count of children in use at 352. Moving a field makes older directory
// files unreadable.
TEST_F(Directory, RootRecordAfterStartAtItsOffsets) {
  // The directory file as another program would read it: the unit is closed (flushed) first.
  state().io.units->close(grf_state().dir_unit);
  const std::string bytes = quelm::test::read_file(prefix);
  // Opened again before the size is asserted, so a fatal failure there still leaves TearDown and
  // read_dir_record with an open directory.
  ASSERT_EQ(open_headerfile(false), 0);
  ASSERT_EQ(bytes.size(), 356u);
  EXPECT_EQ(int_at(bytes, 0), 1);
  // -1 marks a child slot that holds no record; a new root has 25 of them.
  for (std::size_t k = 0; k < 25; ++k) EXPECT_EQ(int_at(bytes, 4 + 4 * k), -1) << k;
  EXPECT_EQ(bytes.substr(104, 80), "BASE" + std::string(76, ' '));
  for (std::size_t off = 184; off < 208; off += 4) EXPECT_EQ(int_at(bytes, off), 0) << off;
  EXPECT_EQ(int_at(bytes, 208), 1);   // visible
  EXPECT_EQ(int_at(bytes, 212), 16);  // colour count
  // Seventeen entries, 0 to 16, are stored although the colour count is 16. At the start each
  // entry maps to itself.
  for (std::size_t k = 0; k < 17; ++k) EXPECT_EQ(int_at(bytes, 216 + 4 * k), static_cast<int>(k));
  EXPECT_EQ(int_at(bytes, 352), 0);  // pictures
  // The reader of the kernel sees the same record.
  DirRecord root;
  ASSERT_EQ(read_dir_record(1, root), 0);
  EXPECT_EQ(root, grf_state().root);
}

TEST_F(Directory, RecordBytesRoundTripEveryField) {
  DirRecord r;
  r.number = 7;
  r.children[3] = 12;
  r.name = "seg 'A'";
  r.own_colours = r.textattr_override = true;
  r.visible = false;
  r.colour_count = 5;
  r.colours[16] = 9;
  r.window = {1, 2, 3, 4};
  r.viewport = {-1, 0.5f, -0.25f, 1};
  r.line_width = 17600;
  r.polygattr = {1, 2, 3, 4};
  r.hjust = 3;
  r.vjust = 2;
  r.text_width = 0.5f;
  r.text_height = 0.75f;
  r.count = 4;
  const std::string bytes = encode_dir_record(r);
  ASSERT_EQ(bytes.size(), 356u);
  // The flags start at 184, so 196 is the fourth of the six and 204 the last. One is off and the
  // other on, so swapping these two would show here.
  EXPECT_EQ(int_at(bytes, 196), 0);  // line-width override
  EXPECT_EQ(int_at(bytes, 204), 1);  // text-attribute override
  // The 17 colours end at 216 + 68 = 284; window and viewport take 32 bytes more, which puts the
  // line width at 316. After it come four polygon attributes of 16 bytes, so hjust starts at 320 +
  // 16 = 336.
  EXPECT_EQ(int_at(bytes, 316), 17600);
  EXPECT_EQ(int_at(bytes, 336), 3);
  EXPECT_EQ(decode_dir_record(bytes), r);
}

// Three kinds of answer: a known number gives the prefix and its text padded to 60, numbers 5 and
// 15 give an empty string, and numbers outside the table (0 and 22) give the fixed text without
// padding.
TEST(GrfErrors, MessageTexts) {
  struct Case {
    int n;
    std::string text;
  };
  const std::vector<Case> cases = {
      {9, "G_LIB:" + blank_pad("number of pictures exceeds number of maxpictures.", 60)},
      {1, "G_LIB:" + blank_pad("no picture has been opened.", 60)},
      {21, "G_LIB:" + blank_pad("unknown paper format.", 60)},
      {5, ""},
      {15, ""},
      {0, "G_LIB: undefined error."},
      {22, "G_LIB: undefined error."},
  };
  for (const Case& c : cases) EXPECT_EQ(g_lib_error_text(c.n), c.text) << c.n;
  // Six characters of "G_LIB:" and 60 of padded text.
  EXPECT_EQ(g_lib_error_text(9).size(), 66u);
}

TEST_F(Directory, EleventhPictureAndTwentySixthSegmentAreRefused) {
  for (int k = 1; k <= 10; ++k) g_create_picture("P" + std::to_string(k));
  EXPECT_TRUE(messages.empty());
  g_create_picture("P11");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "G_LIB:" + blank_pad("number of pictures exceeds number of maxpictures.", 60));
  // -2 is the lookup's answer for a name that is not there.
  EXPECT_EQ(pic_index("P11"), -2);
  // The refused picture gave its record number back.
  EXPECT_EQ(std::count(grf_state().record_free.begin(), grf_state().record_free.end(), false), 11);

  messages.clear();
  g_open_picture("P10");
  for (int k = 1; k <= 25; ++k) {
    g_create_segment("S" + std::to_string(k));
    g_close_segment();
  }
  EXPECT_TRUE(messages.empty());
  g_create_segment("S26");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], g_lib_error_text(8));
  // The refusal must not leave a segment open, since P10 already holds its 25.
  EXPECT_FALSE(grf_state().segment_open);
}

TEST_F(Directory, SilentAndUndefinedErrors) {
  // These two numbers have an empty text, and an empty text must not reach the message line at
  // all, not even as a blank message.
  for (int n : {5, 15}) g_lib_error(n);
  EXPECT_TRUE(messages.empty());
  g_lib_error(0);
  g_lib_error(22);
  EXPECT_EQ(messages, (std::vector<std::string>{"G_LIB: undefined error.", "G_LIB: undefined error."}));
}

// Each call but the creation of P fails in its own way, and the messages are compared in call
// order: 1 for a segment without a picture, 11 for an unknown segment, 12 for an unknown picture,
// 3 for a picture name already taken. P has to exist before the deletion of "NONE", or that call
// would meet the missing picture first.
TEST_F(Directory, SegmentsWithoutPictureAndUnknownNames) {
  g_create_segment("S");
  g_create_picture("P");
  g_delete_segment("NONE");
  g_delete_picture("NONE");
  g_create_picture("P");
  EXPECT_EQ(messages, (std::vector<std::string>{g_lib_error_text(1), g_lib_error_text(11),
                                                g_lib_error_text(12), g_lib_error_text(3)}));
}

TEST_F(Directory, PictureDirectoryFollowsTheDrawingOrderAndItsCapacity) {
  g_create_picture("P");
  for (const char* s : {"A", "B", "C", "D", "E"}) {
    g_create_segment(s);
    g_close_segment();
  }
  // Drawing order goes from A B C D E to A C D E B here, and the deletion of D then leaves A C E
  // B.
  g_segment_to_top("B");
  g_delete_segment("D");
  std::vector<std::string> names(5);
  // The count works both ways: going in it is the largest number of names wanted, with 0 for no
  // limit; coming out it is the number found. It must therefore be set again before every call.
  int count = 0;  // no limit
  g_picture_directory(count, names, 3);
  EXPECT_EQ(count, 4);
  // The width 3 pads each name to three characters; the fifth element is beyond the four segments
  // and stays as it was.
  EXPECT_EQ(names, (std::vector<std::string>{"A  ", "C  ", "E  ", "B  ", ""}));

  count = 2;
  std::vector<std::string> two(2);
  g_picture_directory(count, two, 1);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(two, (std::vector<std::string>{"A", "C"}));

  // Capacity 0 counts every name but stores none beyond the caller's (empty) array.
  count = 0;
  g_picture_directory(count, std::span<std::string>(), 80);
  EXPECT_EQ(count, 4);

  // A new segment takes the emptied slot again.
  g_create_segment("F");
  g_close_segment();
  count = 0;
  g_picture_directory(count, names, 1);
  // F stands at index 2, where D had been between C and E. A new segment fills the first gap in
  // the list, so it is not necessarily drawn last.
  EXPECT_EQ(names[2], "F");
}

TEST_F(Directory, ExistingSegmentIsAppendedTo) {
  g_create_picture("P");
  g_create_segment("S");
  g_flush();
  g_close_segment();
  const int number = grf_state().segment.number;
  g_create_segment("S");
  g_flush();
  g_close_segment();
  EXPECT_EQ(grf_state().segment.number, number);
  EXPECT_EQ(grf_state().picture.count, 1);
  // Each g_flush leaves one record, so two records show that the second opening added to the file
  // instead of starting it anew.
  EXPECT_EQ(quelm::test::split_records(quelm::test::read_file(segment_file_name(number))).size(), 2u);
}

TEST_F(Directory, HiddenSegmentOpenedAgainIsReplayedWithWhatItHeld) {
  g_create_picture("P");
  g_create_segment("S");
  g_move(0.1f, 0.1f);
  g_draw(0.2f, 0.2f);
  g_close_segment();
  g_set_visibility("S", false);
  calls.clear();
  g_draw_picture(1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "draw 0.2 0.2"), 0) << "hidden";
  // Creating a segment whose name exists opens it again and also makes it visible, which is why
  // the old line to 0.2 is expected in the next replay.
  g_create_segment("S");
  g_draw(0.3f, 0.3f);
  g_close_segment();
  calls.clear();
  g_draw_picture(1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "draw 0.2 0.2"), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "draw 0.3 0.3"), 1);
  // The lookup must succeed before the flag is read from the state's segment.
  ASSERT_NE(seg_index("S"), -2);
  EXPECT_TRUE(grf_state().segment.visible) << "kept in its directory record";
}

TEST_F(Directory, StartWithRestoreKeepsPicturesAndWithoutDeletesThem) {
  g_create_picture("P");
  g_create_segment("S");
  g_flush();
  g_close_segment();
  // Taken now, because the restarts below replace the state that holds the segment's number.
  const std::string file = segment_file_name(grf_state().segment.number);
  ASSERT_TRUE(fs::exists(file));

  // A first argument of 1 keeps what the directory file holds, so the new root name "OTHER" is
  // ignored and no picture is current; 0 starts afresh and deletes the old segment files.
  g_init_f(1, "OTHER", prefix);
  // This is the place among the root's children, counted from 1, not the record number: P itself
  // has record 2.
  EXPECT_EQ(pic_index("P"), 1);
  EXPECT_EQ(grf_state().root.name, "BASE");
  EXPECT_FALSE(grf_state().picture_current);
  // Records are numbered from 1 and this table from 0, so index 2 stands for record 3: root 1,
  // picture 2, segment 3.
  EXPECT_FALSE(grf_state().record_free[2]);  // the segment's record stays taken

  g_init_f(0, "OTHER", prefix);
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(pic_index("P"), -2);
  EXPECT_EQ(grf_state().root.name, "OTHER");
  EXPECT_TRUE(messages.empty());
}

TEST_F(Directory, CloseLibraryRemovesDirectoryAndSegmentFiles) {
  g_create_picture("P");
  g_create_segment("S");
  g_move(0, 0);
  const std::string file = segment_file_name(grf_state().segment.number);
  ASSERT_TRUE(fs::exists(file));
  // The segment is still open at this point; closing the library has to deal with it and still
  // remove its file.
  g_close_library();
  EXPECT_FALSE(fs::exists(file));
  EXPECT_FALSE(fs::exists(prefix));
  EXPECT_EQ(grf_state().dir_unit, 0);
  // The library starts again on the same prefix.
  g_init_f(0, "BASE", prefix);
  // TearDown closes the library once more, this time the one started here.
  EXPECT_TRUE(grf_state().dir_open);
}

}  // namespace
}  // namespace quelm::grf

namespace quelm::grf {
namespace {

// A plain TEST, so no SetUp installs a MessageLog and the text takes the default way out.
TEST(GrfErrors, ReachStandardErrorWithoutAScreen) {
  // The default message door of a run without the mask screen.
  ::testing::internal::CaptureStderr();
  g_lib_error(kErrMetafileOpen);
  g_lib_error(kErrHeaderfileOpen);
  // Two errors give one line: the header file error is silent. The line also ends right after its
  // text, without blanks up to 60.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "G_LIB:cannot open metafile.\n");
}

}  // namespace
}  // namespace quelm::grf
