// The metafile: byte-identical round trips, the reference file, and refused or truncated files.
#include "grf/grf_metafile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text_helpers.h"
#include "grf/grf_directory.h"
#include "grf/grf_fixture.h"
#include "grf/grf_primitives.h"
#include "support/test_support.h"

namespace quelm::grf {
namespace {

using quelm::test::file_difference;
using quelm::test::read_file;
using quelm::test::write_file;

// Adds saving and listing to the started library. Files written by these tests go through file()
// into the scratch folder, so the fixtures are only read.
class Metafile : public test::KernelTest {
 protected:
  std::string file(const std::string& name) { return io::run_scratch_dir() + name; }
  // Saves "ALL" and returns the file's bytes.
  std::string save_all(const std::string& name) {
    // The file is read straight after the save, so g_save_metafile must have written it out
    // completely when it returns.
    g_save_metafile(file(name), "ALL");
    return read_file(file(name));
  }
  std::vector<std::string> picture_names() {
    std::vector<std::string> names(10);
    // Zero asks for every name. Ten elements match the most pictures a root can hold, so the
    // resize below only shortens the list.
    int count = 0;
    g_metafile_directory(count, names, 12);
    names.resize(static_cast<std::size_t>(count));
    return names;
  }
};

TEST_F(Metafile, ReferenceFileLoadsAndSavesByteIdentical) {
  const std::string reference = read_file(quelm::test::fixture("grf/two_pictures.met"));
  g_get_metafile(quelm::test::fixture("grf/two_pictures.met"));
  EXPECT_TRUE(messages.empty());
  // Both names are 12 characters wide: the first fills the width exactly, the second is padded
  // from 5. The apostrophe must come back single.
  EXPECT_EQ(picture_names(), (std::vector<std::string>{"Rotor's view", "EMPTY       "}));
  EXPECT_EQ(grf_state().root.colours[16], 12);
  // Saving what was just loaded has to reproduce each byte, so any change of number format or
  // spacing in the writer shows up here.
  EXPECT_EQ(file_difference(save_all("again.met"), reference), "");
}

// Covers the writer without a fixture: the first save is loaded and saved again, and the two files
// must agree. What both saves lose alike would go unnoticed, which is the part the reference file
// covers.
TEST_F(Metafile, DrawnPicturesSurviveSaveLoadSave) {
  g_window_attr(0, "", true, -1.0f, 2.0f, -1.0f, 1.0f);
  g_create_picture("it's");
  g_create_segment("lines");
  g_color(2);
  g_move(0.1f, 0.2f);
  g_draw(0.5f, 0.25f);
  g_text(0.3f, 0.3f, "a 'quoted' text");
  const std::vector<float> x{0, 0.5f, 0.5f}, y{0, 0, 0.5f};
  g_fill_polygone(x.data(), y.data(), 3);
  g_close_segment();
  g_create_segment("marks");
  g_marker_symbol(kMarkerCircle);
  g_marker(0.2f, 0.2f);
  g_close_segment();
  g_viewport_attr(2, "marks", true, 0.0f, 1.0f, 0.0f, 1.0f);
  g_create_picture("second");
  g_create_segment("s");
  g_textattr(0.01f, 0.02f, 1, 1);
  g_close_segment();

  const std::string first = save_all("first.met");
  g_get_metafile(file("first.met"));
  EXPECT_EQ(file_difference(save_all("second.met"), first), "");
  EXPECT_TRUE(messages.empty());
  EXPECT_FALSE(grf_state().picture_current);
  EXPECT_EQ(grf_state().root.number, 1);
  // Children hold record numbers. Loading numbers the records afresh from the root, so "second"
  // follows records 1 to 4.
  EXPECT_EQ(grf_state().root.children[1], 5);  // root, picture, its two segments, then this
}

TEST_F(Metafile, EmptyTextReadsBackAsOneBlank) {
  g_create_picture("P");
  g_create_segment("S");
  g_close_segment();
  const std::string empty = save_all("empty.met");
  // A text record with the empty text, as another program may have written it.
  const std::string with_text = empty.substr(0, empty.size() - 5) + "  13\n        1.00000        2.00000    \n''\n  99\n";
  write_file(file("text.met"), with_text);
  g_get_metafile(file("text.met"));
  const std::string saved = save_all("text2.met");
  EXPECT_NE(saved.find("\n' '\n"), std::string::npos);
}

TEST_F(Metafile, OnePictureByNameAndUnknownName) {
  g_create_picture("A");
  g_create_picture("B");
  g_save_metafile(file("one.met"), "B");
  EXPECT_EQ(grf_state().picture.name, "B");
  const std::string one = read_file(file("one.met"));
  EXPECT_NE(one.find("'B'"), std::string::npos);
  EXPECT_EQ(one.find("'A'"), std::string::npos);
  g_save_metafile(file("none.met"), "C");
  // An unknown name is no error: the file gets the root's header with a picture count of 0 and
  // nothing after it.
  EXPECT_EQ(read_file(file("none.met")), "'BASE'\nT F F F F F F    0\n");
  EXPECT_TRUE(messages.empty());
}

TEST_F(Metafile, TruncatedFileReportsUnexpectedEnd) {
  const std::string reference = read_file(quelm::test::fixture("grf/two_pictures.met"));
  // Cut before the header of the second picture.
  write_file(file("cut.met"), reference.substr(0, reference.find("'EMPTY'")));
  g_get_metafile(file("cut.met"));
  EXPECT_EQ(messages, std::vector<std::string>{"G_LIB:" + blank_pad("unexpected end-of-file.", 60)});
  EXPECT_FALSE(grf_state().picture_current);
}

// Each case raises one count in a good file to just past its table: 10 pictures, 25 segments, 16
// colours, 20000 points. The reader has to refuse the count before it uses it as an index or a
// length.
TEST_F(Metafile, CountsBeyondTheTablesAreRefused) {
  const std::string reference = read_file(quelm::test::fixture("grf/two_pictures.met"));
  struct Case {
    const char* what;
    std::string from, to;
  };
  const std::vector<Case> cases = {
      {"eleven pictures", "T T T F F F F    2", "T T T F F F F   11"},
      {"26 segments", "T F F T T T T    2", "T F F T T T T   26"},
      {"colour count 17", "  16\n", "  17\n"},
      {"20001 points", "   1\n   3\n", "   1\n20001\n"},
  };
  for (const Case& c : cases) {
    std::string bad = reference;
    // If the fixture changes and a pattern is no longer found, replace throws std::out_of_range
    // and the test fails rather than loading an unchanged file.
    bad.replace(bad.find(c.from), c.from.size(), c.to);
    write_file(file("bad.met"), bad);
    messages.clear();
    g_get_metafile(file("bad.met"));
    EXPECT_EQ(messages, std::vector<std::string>{g_lib_error_text(kErrIllegalFormat)}) << c.what;
    // Even after a refused load the root must not point at records beyond the table, since later
    // calls follow these numbers.
    for (std::int32_t child : grf_state().root.children) EXPECT_LE(child, kMaxRecords) << c.what;
  }
}

TEST_F(Metafile, CapacityZeroStoresNoName) {
  g_create_picture("A");
  g_create_picture("B");
  int count = 0;
  g_metafile_directory(count, std::span<std::string>(), 80);
  EXPECT_EQ(count, 2);
  std::vector<std::string> one(1);
  count = 1;
  // Here the room is one name but the width is 0: the name is counted and stored as an empty
  // string.
  g_metafile_directory(count, one, 0);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(one[0], "");
}

TEST_F(Metafile, PolygonOfMoreThan9999PointsReadsBack) {
  g_create_picture("P");
  g_create_segment("S");
  // With clipping on, the corners outside the window would be cut and the recorded count would no
  // longer be 10000.
  g_clipp(false);
  std::vector<float> x(10000), y(10000);
  for (std::size_t i = 0; i < x.size(); ++i) {
    x[i] = static_cast<float>(i % 7);
    y[i] = static_cast<float>(i % 5);
  }
  g_fill_polygone(x.data(), y.data(), 10000);
  g_close_segment();
  const std::string first = save_all("wide.met");
  // A small count such as 3 stands in four columns ("   3"). Five digits do not fit there, so the
  // count is written wider, with a blank before it, and the reader must accept both forms.
  EXPECT_NE(first.find("\n 10000\n"), std::string::npos);
  g_get_metafile(file("wide.met"));
  EXPECT_EQ(file_difference(save_all("wide2.met"), first), "");
}

}  // namespace
}  // namespace quelm::grf
