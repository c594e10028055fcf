#include "cmsk/builtin_masks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "cmsk/mask_reader.h"
#include "msk/mask_fields.h"
#include "msk/mask_library.h"
#include "msk/msk_state.h"
#include "msk/terminal_services.h"

namespace quelm::cmsk {
namespace {

std::string layer_row(const msk::Layer& l, int row) {
  return std::string(&l.text[row][1], msk::kMaskWidth);
}

TEST(BuiltinMasks, EveryMaskReadsWithItsFieldsInsideTheScreen) {
  std::set<std::string> names;
  for (const BuiltinMask& m : builtin_masks()) {
    std::string name(m.name.substr(0, m.name.size() - 1));  // "<name>.MAS"
    EXPECT_TRUE(names.insert(name).second) << "duplicate " << name;
    msk::Layer layer;
    std::vector<msk::MaskField> fields;
    int width = 0, next = 1, error = 0;
    mskreadfile(name, width, layer, fields, next, error);
    EXPECT_EQ(error, 0) << name;
    EXPECT_EQ(width, 80) << name;
    EXPECT_EQ(next, 1 + static_cast<int>(m.fields.size())) << name;
    for (int i = 1; i < next; ++i) {
      const msk::MaskField& f = fields[static_cast<std::size_t>(i)];
      EXPECT_GE(f.row, 1) << name << " " << f.name;
      EXPECT_LE(f.row, 22) << name << " " << f.name;
      EXPECT_GE(f.col, 1) << name << " " << f.name;
      EXPECT_LE(f.col + f.length - 1, 80) << name << " " << f.name;
    }
  }
}

// The screen or attribute text of a mask as rows: the text begins with a line break, so row r
// is line r; a row may end before column 80.
std::vector<std::string> mask_rows(std::string_view text) {
  std::vector<std::string> rows;
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t nl = std::min(text.find('\n', start), text.size());
    rows.emplace_back(text.substr(start, nl - start));
    start = nl + 1;
  }
  rows.resize(std::max<std::size_t>(rows.size(), 23));
  for (std::string& row : rows) row.resize(msk::kMaskWidth, ' ');
  return rows;
}

// The attribute digits that carry line graphics (2).
bool line_graphics(char attr) {
  return std::string_view("2367ABEF").find(attr) != std::string_view::npos;
}

// A menu item is a text field the user selects: the menu highlights the label under it, which
// begins in the field's first cells (after at most two blanks) and not inside a word, so the
// cell before the label is blank, line graphics or a cell of another field (the file box's
// page keys are one field a letter). `taken` marks the cells of the mask's fields.
bool lies_on_its_label(const std::string& row, const std::string& attrs, const std::string& taken,
                       std::size_t col, std::size_t length) {
  std::size_t first = col;
  while (first < col + length && row[first] == ' ') ++first;
  if (first == col + length || first > col + 2) return false;
  return first == 0 || row[first - 1] == ' ' || line_graphics(attrs[first - 1]) ||
         taken[first - 1] == 'x';
}

// A value shown or typed in a field leaves every label and the frame whole, so each field that
// holds a value (integer, real, choice, character, and a text field that is no menu item: a
// file name, title or name) lies on blank cells, and no field at all lies on line graphics.
// The one-key answer fields YN of the main menus are the exception: the main-menu layout places
// them on its bottom frame line, and no routine shows or edits them there (the questions are
// answered in the question line's own mask).
// Seen before: MFCOIL had the colon of "imaginary part:" under the first column of GCUR_I
// (column 42); MFWIND's NOMOD (row 21, columns 52-76) reached over the panel border in columns
// 56 and 57; FUNCT of the field-calculation masks (columns 74-79) lay on the "F(I)" of "Draw
// Multiple F(I)"; VECPOT of MFBCONZ on "us =" of "Vect.Potential x radius =".
TEST(BuiltinMasks, EveryValueFieldLiesOnBlankScreenInsideTheFrame) {
  for (const BuiltinMask& mask : builtin_masks()) {
    const std::vector<std::string> screen = mask_rows(mask.screen);
    const std::vector<std::string> attrs = mask_rows(mask.attrs);
    for (const BuiltinField& f : mask.fields) {
      ASSERT_LT(static_cast<std::size_t>(f.row), screen.size()) << mask.name << " " << f.name;
      ASSERT_LE(f.col - 1 + f.length, msk::kMaskWidth) << mask.name << " " << f.name;
    }
    std::vector<std::string> taken(screen.size(), std::string(msk::kMaskWidth, ' '));
    for (const BuiltinField& f : mask.fields)
      taken[static_cast<std::size_t>(f.row)].replace(static_cast<std::size_t>(f.col - 1),
                                                     static_cast<std::size_t>(f.length),
                                                     static_cast<std::size_t>(f.length), 'x');
    const bool main_menu = mask.name.ends_with("MFMENU.MASK");
    for (const BuiltinField& f : mask.fields) {
      if (main_menu && trimmed(f.name) == "YN") continue;
      const auto row = static_cast<std::size_t>(f.row);
      const auto col = static_cast<std::size_t>(f.col - 1);
      const auto length = static_cast<std::size_t>(f.length);
      const bool item = f.type == msk::kFieldText &&
                        lies_on_its_label(screen[row], attrs[row], taken[row], col, length);
      if (!item) {
        EXPECT_EQ(screen[row].substr(col, length), std::string(length, ' '))
            << mask.name << " " << f.name << " at row " << f.row << ", column " << f.col;
      }
      for (std::size_t c = col; c < col + length; ++c)
        EXPECT_FALSE(line_graphics(attrs[row][c]))
            << mask.name << " " << f.name << ": line graphics in row " << f.row << ", column " << c + 1;
    }
  }
}

TEST(BuiltinMasks, LookupComparesTheBaseNameWithTheStartOfEachEntry) {
  const BuiltinMask table[] = {{"MFMAGA.MASK", "", "", {}, {}}, {"MFMAG.MASK", "", "", {}, {}}};
  EXPECT_EQ(find_builtin_entry(table, "MFMAG.MAS"), 1) << "the dot keeps MFMAG from MFMAGA";
  EXPECT_EQ(find_builtin_entry(table, "MFMAGA.MAS "), 0);
  EXPECT_EQ(find_builtin_entry(table, "MFMA"), 0) << "the first entry that starts with the name";
  EXPECT_EQ(find_builtin_entry(table, "MFMAGX.MAS"), -1);
  for (const char* path : {"C:\\QUELM\\FEMMASK\\MFBCON.MAS", "/usr/share/masks/MFBCON.MAS", "[MASKS]MFBCON.MAS",
                           "C:MFBCON.MAS", "MFBCON.MAS    "}) {
    int entry = find_builtin_entry(builtin_masks(), path);
    ASSERT_GE(entry, 0) << path;
    EXPECT_EQ(builtin_masks()[static_cast<std::size_t>(entry)].name, "MFBCON.MASK") << path;
  }
}

TEST(BuiltinMasks, AMaskWhoseNameBeginsAnotherIsFoundByItsExtension) {
  // MFSELFIL is the start of MFSELFIL1..3: the program's ".MAS" ends the name, whatever the order.
  const BuiltinMask table[] = {{"MFSELFIL1.MASK", "", "", {}, {}}, {"MFSELFIL.MASK", "", "", {}, {}}};
  EXPECT_EQ(find_builtin_entry(table, "MFSELFIL.MAS "), 1);
  EXPECT_EQ(find_builtin_entry(table, "MFSELFIL1.MAS "), 0);
  for (const char* name : {"MFSELFIL", "MFSELFIL1", "MFSELFIL2", "MFSELFIL3"}) {
    const int entry = find_builtin_entry(builtin_masks(), std::string(name) + ".MAS ");
    ASSERT_GE(entry, 0) << name;
    EXPECT_EQ(builtin_masks()[static_cast<std::size_t>(entry)].name, std::string(name) + ".MASK");
  }
}

TEST(BuiltinMasks, AMissingMaskStopsWithItsBaseName) {
  try {
    mskopen_iomask("C:/QUELM/FEMMASK/NOSUCH.MAS ");
    FAIL();
  } catch (const FatalError& e) {
    EXPECT_EQ(e.message(), "MSKOPEN_IOMASK: cannot find NOSUCH.MAS");
  }
}

TEST(BuiltinMasks, BoundaryConditionsMaskIsTheWorkedExample) {
  msk::Layer layer;
  std::vector<msk::MaskField> fields;
  int width = 0, next = 1, error = 0;
  mskreadfile("MFBCON.MAS ", width, layer, fields, next, error);
  ASSERT_EQ(error, 0);
  EXPECT_EQ(layer_row(layer, 2),
            "x        *** BOUNDARY CONDITIONS ***       x             x  <<< MENU >>>    x   ");
  EXPECT_EQ(layer_row(layer, 18).substr(0, 26), "    Inner bound. V//^ t   ");
  // Row 14: 2-3 = 1, 4-23 = 5, 24 = 1, 30 = 2, 32-52 = 4, 54 = 2, 58 = 2, 61-67 = 4, 77 = 2.
  std::string expected_attrs(80, '0');
  struct Run {
    int from, to;
    char value;
  } runs[] = {{2, 3, '1'}, {4, 23, '5'}, {24, 24, '1'}, {30, 30, '2'}, {32, 52, '4'},
              {54, 54, '2'}, {58, 58, '2'}, {61, 67, '4'}, {77, 77, '2'}};
  for (const Run& r : runs)
    for (int col = r.from; col <= r.to; ++col) expected_attrs[static_cast<std::size_t>(col - 1)] = r.value;
  std::string attrs;
  for (int col = 1; col <= 80; ++col) attrs += static_cast<char>('0' + layer.attr[14][col]);
  EXPECT_EQ(attrs, expected_attrs);
  struct Expected {
    const char* name;
    int type, row, col, length;
  } expected[] = {{"BNDCND", 5, 5, 24, 19}, {"BNDINT", 5, 5, 24, 19}, {"CLRDSP", 3, 10, 59, 1},
                  {"DEFBCD", 3, 4, 59, 1},  {"DSPBCD", 3, 11, 59, 1}, {"EXIT  ", 3, 14, 59, 1},
                  {"FIRSTN", 1, 8, 25, 10}, {"LASTN ", 1, 9, 25, 10}, {"QUIT  ", 3, 13, 59, 1},
                  {"RESET ", 3, 7, 59, 1},  {"SETPOT", 3, 5, 59, 1},  {"UNDO  ", 3, 8, 59, 1},
                  {"VECPOT", 2, 6, 24, 10}, {"UNF_BC", 3, 6, 59, 1}};
  ASSERT_EQ(next, 15);
  for (int i = 0; i < 14; ++i) {
    const msk::MaskField& f = fields[static_cast<std::size_t>(i + 1)];
    EXPECT_EQ(f.name, expected[i].name);
    EXPECT_EQ(f.type, expected[i].type) << f.name;
    EXPECT_EQ(f.row, expected[i].row) << f.name;
    EXPECT_EQ(f.col, expected[i].col) << f.name;
    EXPECT_EQ(f.length, expected[i].length) << f.name;
  }
  EXPECT_EQ(fields[1].choice_max, 6);
  EXPECT_EQ(fields[2].choice_max, 3);
  EXPECT_EQ(fields[7].int_max, 2147483647);
  EXPECT_FLOAT_EQ(fields[13].real_min, -0.1e39f);
  EXPECT_EQ(fields[13].real_format, "G10.4 ");
}

TEST(BuiltinMasks, MainMenuHasItsItemsBoxAndFields) {
  msk::Layer layer;
  std::vector<msk::MaskField> fields;
  int width = 0, next = 1, error = 0;
  mskreadfile("MFMENU.MAS ", width, layer, fields, next, error);
  ASSERT_EQ(error, 0);
  ASSERT_EQ(next, 22);
  const char* items[] = {"SELINP", "GRAFIC", "GEOMET", "NODCHN", "SUPEL ", "NODE  ", "ELEM  ", "SUBREG",
                         "MATER ", "TRANSF", "BRANCH", "MAGCRV", "BCOND ", "FIELD ", "ANALYS"};
  for (int i = 0; i < 15; ++i) {
    EXPECT_EQ(fields[static_cast<std::size_t>(i + 1)].name, items[i]);
    EXPECT_EQ(fields[static_cast<std::size_t>(i + 1)].row, i + 2);
    EXPECT_EQ(fields[static_cast<std::size_t>(i + 1)].col, 59);
  }
  EXPECT_EQ(layer_row(layer, 2).substr(59, 17), "Select Input File");
  EXPECT_EQ(layer_row(layer, 19).substr(59, 4), "EXIT");
  EXPECT_EQ(layer_row(layer, 19).substr(12, 33), "Third Party Licences: type CTRL-T");
  EXPECT_EQ(layer_row(layer, 21).substr(3, 5), "File:");
  EXPECT_EQ(layer.attr[21][4], msk::kMaskBold);
  EXPECT_EQ(layer.attr[1][58], msk::kMaskGraphics);
  EXPECT_EQ(layer.attr[11][layer_row(layer, 11).find("2D") + 1], msk::kMaskReverse | msk::kMaskBold);
  const msk::MaskField& yn = fields[21];
  EXPECT_EQ(yn.name, "YN    ");
  EXPECT_EQ(yn.type, msk::kFieldChar);
  EXPECT_EQ(yn.accepted, "YJN         ");
}

TEST(BuiltinMasks, AMaskWithoutFieldsLeavesTheNextIndexAlone) {
  msk::Layer layer;
  std::vector<msk::MaskField> fields;
  int width = 0, next = 7, error = 0;
  mskreadfile("MFBLANK.MAS ", width, layer, fields, next, error);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(next, 7);
}

TEST(BuiltinMasks, AFullFieldTableIsAReadError) {
  msk::Layer layer;
  std::vector<msk::MaskField> fields(501);
  int width = 0, next = 495, error = 0;
  mskreadfile("MFBCON.MAS ", width, layer, fields, next, error);
  EXPECT_EQ(error, 1);
  EXPECT_EQ(fields.size(), 501u);
}

TEST(BuiltinMasks, TypeDataAreReadInFreeForm) {
  struct Case {
    int type;
    const char* text;
    bool ok;
  } cases[] = {{1, "           0  2147483647", true}, {1, "0,100", true},    {1, "0", false},
               {1, "a b", false},                   {2, "  -0.100000E+39   0.100000E+39 'G10.4 '", true},
               {2, "0 1", true},                    {2, "0 x 'F7.2'", false}, {4, "'YJN         '", true},
               {4, "'YJN", false},                  {5, "     1     6", true}, {3, "", true}};
  for (const Case& c : cases) {
    msk::MaskField f;
    f.type = c.type;
    EXPECT_EQ(read_type_data(f, c.text), c.ok) << c.text;
  }
  msk::MaskField f;
  f.type = 2;
  ASSERT_TRUE(read_type_data(f, "-1.5 2.5D0 'F7.2'"));
  EXPECT_FLOAT_EQ(f.real_max, 2.5f);
  EXPECT_EQ(f.real_format, "F7.2  ");
}

}  // namespace
}  // namespace quelm::cmsk
