// Screen hardcopies: the strokes and texts of the screen walk as plot records and as
// Encapsulated PostScript, the file names, and that Ghostscript renders what is written.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "mask_fixture.h"
#include "msk/msk_state.h"
#include "msk/screen_hardcopy.h"
#include "support/test_support.h"

namespace quelm::msk {
namespace screen_hardcopy_test {
namespace {

// Starts an empty mask and enters a scratch directory, where the copies are written under relative
// names. The helpers draw straight into the screen layers, so a test knows each cell it copies.
// They are public because the case table of the PostScript test calls them through a Hardcopy
// reference, which protected access would not allow.
class Hardcopy : public test::MaskScreen {
 public:
  void SetUp() override {
    start("MFBLANK");
    dir.enter();
    clear();
  }
  // Empties all three layers; also called between cases so that one drawing does not show up in
  // the next.
  void clear() {
    MskState& m = s();
    m.mask_layer.clear();
    m.value_layer.clear();
    m.put_layer.clear();
  }
  MskState& s() { return *state().msk.masks; }
  // Line letters with the line-graphics attribute in the mask layer.
  void lines(int row, int col, std::string_view letters) {
    for (std::size_t i = 0; i < letters.size(); ++i) {
      // A blank leaves its cell as it was, so the inside of a box stays untouched.
      if (letters[i] == ' ') continue;
      s().mask_layer.text[row][col + static_cast<int>(i)] = letters[i];
      s().mask_layer.attr[row][col + static_cast<int>(i)] = kMaskGraphics;
    }
  }
  // Unlike lines, this writes blanks too, with their attribute: a blank ends a plain run but
  // belongs to a reverse bar.
  void value(int row, int col, std::string_view text, int attr) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      s().value_layer.text[row][col + static_cast<int>(i)] = text[i];
      s().value_layer.attr[row][col + static_cast<int>(i)] = static_cast<std::uint8_t>(attr);
    }
  }
  // A frame over rows 2 to 4 and columns 3 to 7; l, k, m and j are the corners, q and x the
  // horizontal and vertical lines of the terminal's line-drawing set.
  void box() {
    lines(2, 3, "lqqqk");
    lines(3, 3, "x   x");
    lines(4, 3, "mqqqj");
  }
  test::ScratchDir dir;
};

// The records of a plot-record file, each without its length frames.
std::vector<std::string> records(const std::string& bytes) {
  std::vector<std::string> out;
  std::size_t at = 0;
  while (at + 4 <= bytes.size()) {
    std::int32_t n = 0;
    std::memcpy(&n, bytes.data() + at, 4);
    out.push_back(bytes.substr(at + 4, static_cast<std::size_t>(n)));
    // The 8 covers the four-byte length before the record and the one after it. For NF with its
    // two bytes, the next record starts 10 bytes further on.
    at += 8 + static_cast<std::size_t>(n);
  }
  return out;
}

// Reads the i-th four-byte word, counted from 0. The copy avoids reading a float from an address
// that may not be aligned for it.
float real_at(const std::string& rec, std::size_t i) {
  float x = 0;
  std::memcpy(&x, rec.data() + 4 * i, 4);
  return x;
}

TEST_F(Hardcopy, TheBoxGivesItsHorizontalThenItsVerticalLinesAsPlotRecords) {
  box();
  mskhc_dmp(1, kMaskRows, 1, 80);
  const auto recs = records(test::read_file(dir.file("MFBLANK.MSKDMP-1")));
  ASSERT_GE(recs.size(), 10u);
  EXPECT_EQ(recs[0], "NF");
  EXPECT_EQ(recs[1], "WD");
  // The record after WD holds its operands, and the second of them equals the 80 columns copied.
  EXPECT_EQ(real_at(recs[2], 1), 80.0f);
  std::vector<std::string> points;
  for (std::size_t i = 0; i + 1 < recs.size(); ++i) {
    if (recs[i] != "MV" && recs[i] != "DR") continue;
    char text[64];
    std::snprintf(text, sizeof text, "%s %g %g", recs[i].c_str(), real_at(recs[i + 1], 0), real_at(recs[i + 1], 1));
    points.push_back(text);
    // Steps over the operand record, so that its bytes are not compared with the operator names.
    ++i;
  }
  // Points are cell centres with y growing upwards: x is the column less 0.5 and y is 24.5 less
  // the row. Column 3 in row 2 gives 2.5 and 22.5, column 7 in row 4 gives 6.5 and 20.5. Each side
  // is one stroke, not one per cell.
  EXPECT_EQ(points, (std::vector<std::string>{"MV 2.5 22.5", "DR 6.5 22.5", "MV 2.5 20.5", "DR 6.5 20.5",
                                             "MV 2.5 22.5", "DR 2.5 20.5", "MV 6.5 22.5", "DR 6.5 20.5"}));
}

TEST_F(Hardcopy, ValueTextsBecomeRunsEndedByTheirBlank) {
  value(3, 5, "AB CD", 0);
  // XYZ ends in column 80, the last one copied, so no blank follows to close its run.
  value(3, 78, "XYZ", 0);
  mskhc_dmp(1, kMaskRows, 1, 80);
  const auto recs = records(test::read_file(dir.file("MFBLANK.MSKDMP-1")));
  std::vector<std::string> runs;
  for (std::size_t i = 0; i + 1 < recs.size(); ++i) {
    if (recs[i] != "TX") continue;
    const std::string& op = recs[i + 1];
    // The operand record holds x, y, the text length at byte 8 and the text from byte 12. Row 3
    // gives y 21 and column 5 gives x 4.
    std::int32_t n = 0;
    std::memcpy(&n, op.data() + 8, 4);
    runs.push_back(std::to_string(static_cast<int>(real_at(op, 0))) + "," +
                   std::to_string(static_cast<int>(real_at(op, 1))) + "," + op.substr(12, static_cast<std::size_t>(n)));
  }
  EXPECT_EQ(runs, (std::vector<std::string>{"4,21,AB ", "7,21,CD ", "77,21,XYZ"}));
}

// Compared byte for byte with the start of the file. The bounding box is 480 by 384 points, which
// is 80 columns of 6 and 24 rows of 16; the coordinates in the cases below follow from these cell
// sizes.
constexpr const char* kProlog =
    "%!PS-Adobe-3.0 EPSF-3.0\n"
    "%%BoundingBox: 40 160 520 544\n"
    " 40 160 translate 2 setlinewidth 1 setlinecap 1 setlinejoin 0 setgray\n"
    " /m {moveto} def /d {lineto} def /s {stroke} def\n"
    " /image {0 -2 rlineto dup stringwidth pop 0 rlineto  dup stringwidth pop 10 exch pop 0 exch rlineto\n"
    " stringwidth pop -1 mul 0 rlineto closepath 0.0 setgray fill} def\n"
    " /image_double {0 -4 rlineto dup stringwidth pop 0 rlineto  dup stringwidth pop 20 exch pop 0 exch rlineto\n"
    " stringwidth pop -1 mul 0 rlineto closepath 0.0 setgray fill} def\n"
    " /Courier_Oblique_Double {/Courier-Oblique findfont 20 scalefont setfont} def\n"
    " /Courier_BoldOblique_Double {/Courier-BoldOblique findfont 20 scalefont setfont} def\n"
    " /Courier_Oblique {/Courier-Oblique findfont 10 scalefont setfont} def\n"
    " /Courier_BoldOblique {/Courier-BoldOblique findfont 10 scalefont setfont} def\n"
    " /Courier_Double {/Courier findfont 20 scalefont setfont} def\n"
    " /Courier_Bold_Double {/Courier-Bold findfont 20 scalefont setfont} def /Courier_ {/Courier findfont 10 "
    "scalefont setfont} def\n"
    " /Courier_Bold {/Courier-Bold findfont 10 scalefont setfont} def Courier_\n";

// The file's text with its line ends taken out: lines break only between pieces, and every
// piece after the prolog begins with a blank.
std::string joined(std::string text) {
  std::erase(text, '\n');
  return text;
}

// Renders the file with Ghostscript; true when it ran without an error.
bool renders(const std::string& file) {
  // Without Ghostscript the comparisons of the text still count and only the rendering is left
  // out.
  if (std::system("command -v gs >/dev/null 2>&1") != 0) return true;  // no Ghostscript here
  // The batch and no-pause options make Ghostscript end by itself instead of waiting at a prompt,
  // and the crop option takes the page size from the bounding box.
  const std::string cmd = "gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -sDEVICE=png16m -sOutputFile=" + file +
                          ".png " + file + " >/dev/null 2>&1";
  // The size is asked only after a successful run, because file_size throws when the image does
  // not exist.
  return std::system(cmd.c_str()) == 0 && std::filesystem::file_size(file + ".png") > 0;
}

TEST_F(Hardcopy, AnEmptyScreenGivesTheProlog) {
  mskhc_pst(1, kMaskRows, 1, 80);
  // The whole file is compared, so the closing font and gray settings, showpage and the trailer
  // must appear even when nothing is drawn.
  EXPECT_EQ(test::read_file(dir.file("MFBLANK.PS1")),
            std::string(kProlog) + " 0 setgray Courier_ 0 setgray Courier_Oblique showpage\n%%Trailer\n");
  EXPECT_TRUE(renders(dir.file("MFBLANK.PS1")));
}

TEST_F(Hardcopy, PostScriptStrokesAndTexts) {
  // Strokes: a lone q in column 3 spans its whole cell, 12 to 18, while the box corners meet at
  // the cell centre, 15. Texts start at the left edge of their cell, so column 10 gives 54, and
  // row 3 gives 21 times 16 plus 8, or 344. Reverse text stays in one piece with its blank: a
  // filled bar first, then the text in white. Parentheses and backslashes are escaped because they
  // have a meaning inside a PostScript string.
  struct Case {
    const char* name;
    void (*draw)(Hardcopy&);
    const char* body;
  } cases[] = {
      {"box", [](Hardcopy& h) { h.box(); },
       "  15 360 m  39 360 d s  15 328 m  39 328 d s  15 360 m  15 328 d s  39 360 m  39 328 d s 0 setgray "
       "Courier_ 0 setgray\n Courier_Oblique showpage\n"},
      {"q", [](Hardcopy& h) { h.lines(2, 3, "q"); }, "  12 360 m  18 360 d s"},
      {"x", [](Hardcopy& h) { h.lines(22, 80, "x"); }, " 477  48 m 477  32 d s"},
      {"plain", [](Hardcopy& h) { h.value(3, 10, "AB CD", 0); },
       " 0.0 setgray  54 344 m (AB) show 0.0 setgray  72 344 m (CD) show"},
      {"reverse", [](Hardcopy& h) { h.value(3, 10, "AB CD", kMaskReverse); },
       " newpath  54 344 m (AB CD) image 1.0 setgray 1.0 setgray  54 344 m (AB CD) show"},
      {"escaped", [](Hardcopy& h) { h.value(3, 10, "a(b)c\\d", 0); }, " (a\\(b\\)c\\\\d) show"},
      {"bold", [](Hardcopy& h) {
         // Three runs that change from bold to plain and back, so that a font change is expected
         // before each one.
         h.value(3, 1, "BB", kMaskBold);
         h.value(3, 4, "NN", 0);
         h.value(3, 7, "BB", kMaskBold);
       },
       " 0.0 setgray Courier_BoldOblique   0 344 m (BB) show 0.0 setgray Courier_Oblique  18 344 m (NN) show "
       "0.0 setgray Courier_BoldOblique  36 344 m (BB) show"},
  };
  for (const Case& c : cases) {
    clear();
    c.draw(*this);
    mskhc_pst(1, kMaskRows, 1, 80);
    const std::string file = dir.file("MFBLANK.PS1");
    const std::string text = test::read_file(file);
    // The box shows where its line breaks; the others are compared as pieces.
    const std::string seen = c.name == std::string("box") ? text : joined(text);
    EXPECT_NE(seen.find(c.body), std::string::npos) << c.name << "\n" << text.substr(std::strlen(kProlog));
    EXPECT_TRUE(renders(file)) << c.name;
    // An existing file is not overwritten, so without the removal the next case would find this
    // drawing again under the name it reads.
    std::filesystem::remove(file);
    // The count also goes into the file name; at 0 the next copy is MFBLANK.PS1 again.
    state().msk.masks->hardcopy_count = 0;
  }
}

TEST_F(Hardcopy, ALongRunIsShownInPiecesAtTheirColumns) {
  s().width = 132;
  // The 130 characters are expected as pieces of 50, 50 and 30, and at 6 points a column they
  // start at 0, 300 and 600.
  value(3, 1, std::string(130, 'A'), 0);
  mskhc_pst(1, kMaskRows, 1, 132);
  const std::string raw = test::read_file(dir.file("MFBLANK.PS1"));
  // Measures each line from its start to its newline; none may be longer than 128 characters.
  for (std::size_t at = 0, next = 0; (next = raw.find('\n', at)) != std::string::npos; at = next + 1)
    EXPECT_LE(next - at, 128u);
  const std::string text = joined(raw);
  EXPECT_NE(text.find("   0 344 m (" + std::string(50, 'A') + ") show"), std::string::npos);
  EXPECT_NE(text.find(" 300 344 m (" + std::string(50, 'A') + ") show"), std::string::npos);
  EXPECT_NE(text.find(" 600 344 m (" + std::string(30, 'A') + ") show"), std::string::npos);
  EXPECT_TRUE(renders(dir.file("MFBLANK.PS1")));
}

TEST_F(Hardcopy, NamesNeverOverwriteAFileAndCountForBothDevices) {
  // The name for number 1 is taken, so the copy has to move on to number 2 and leave the old
  // content alone.
  test::write_file(dir.file("MFBLANK.PS1"), "kept");
  mskhc_pst(1, kMaskRows, 1, 80);
  EXPECT_EQ(test::read_file(dir.file("MFBLANK.PS1")), "kept");
  EXPECT_TRUE(std::filesystem::exists(dir.file("MFBLANK.PS2")));
  // From a count of 9 the PostScript name ends in 1, while the plot-record name below carries the
  // full 10.
  s().hardcopy_count = 9;
  msk_set_hcname("MOTOR1");
  mskhc_pst(1, kMaskRows, 1, 80);
  EXPECT_TRUE(std::filesystem::exists(dir.file("MOTOR1_MFBLANK.PS1")));
  // Both devices number their files from this one count, so it is set back before the second
  // device is tried.
  s().hardcopy_count = 9;
  mskhc_dmp(1, kMaskRows, 1, 80);
  EXPECT_TRUE(std::filesystem::exists(dir.file("MOTOR1_MFBLANK.MSKDMP-10")));
}

TEST_F(Hardcopy, TheDeviceComesFromMskCopyDev) {
  // Trailing blanks in the value do not matter but the case of its letters does: msk_dmp is not
  // recognised. An empty or unknown value selects PostScript.
  struct Case {
    const char* value;
    HardcopyCallback routine;
  } cases[] = {{"MSK_DMP", mskhc_dmp}, {"MSK_DMP  ", mskhc_dmp}, {"msk_dmp", mskhc_pst},
               {"MSK_IMG", mskhc_img}, {"MSK_FACIT", mskhc_facit}, {"", mskhc_pst}, {"other", mskhc_pst}};
  for (const Case& c : cases) {
    ::setenv("MSK_COPY_DEV", c.value, 1);
    // The choice is made from the variable at this call, so each case sets its value first.
    mskhc_select_device();
    EXPECT_EQ(s().hardcopy_callback, c.routine) << c.value;
  }
  ::unsetenv("MSK_COPY_DEV");
}

}  // namespace
}  // namespace screen_hardcopy_test
}  // namespace quelm::msk
