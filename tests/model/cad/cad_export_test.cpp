// The CAD export: the DXF and IGES files of the geometry lines and node chains, byte for byte
// where the layout is fixed, read back by ezdxf and by gmsh; the IGES Global section reader.
#include "model/cad/cad_export.h"
#include "model/cad/iges_global.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "io/files/file_units.h"
#include "model/db_test_helpers.h"
#include "support/test_support.h"

namespace quelm::model {
namespace cad_export_test {

// Geometry lines and node chains, held in metres, are written to a scratch directory through a
// file unit, and the records are compared by index and column. The fixture's written() covers this
// direction; read_global() covers the other, putting a text into a file and passing it through the
// format check and then the Global section reader. record() builds the 80-column records for those
// inputs. The tests with gmsh and ezdxf read the files with a foreign program and are skipped
// where it is not installed. Splitting a file into lines drops the line ends, so an index into the
// result is the record number less one.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

class CadExport : public ::testing::Test {
 protected:
  // The tests open files by bare name, so the scratch directory has to be the working directory
  // before the first file is opened.
  void SetUp() override { dir.enter(); }
  // The file written by the writer on a fresh unit.
  template <class Writer>
  std::string written(const std::string& name, Writer&& writer) {
    int unit = 0;
    io::file_open(name, io::kFormText, io::kModeNew, unit);
    EXPECT_GT(unit, 0);
    // The unit is not closed here: the writer has to finish the file itself, or the read that
    // follows would miss its end.
    writer(unit);
    return quelm::test::read_file(dir.file(name));
  }
  quelm::test::ScratchDir dir;
};

TEST_F(CadExport, ADxfWithoutChainsIsTheSectionAloneAndALineIsWrittenInMillimetres) {
  EXPECT_EQ(written("none.dxf", [](int u) { fem_to_dxf(u, kExportChains, kIgesMillimetre); }),
            "  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nEOF\n\n");
  test::add_line(0.0f, 0.0f, 0.1f, 0.05f);
  const std::vector<std::string> file =
      lines_of(written("line.dxf", [](int u) { fem_to_dxf(u, kExportLines, kIgesMillimetre); }));
  // 4 records open the section, a line takes 8 pairs of group code and value, and 5 records close
  // the file, the last of them empty.
  ASSERT_EQ(file.size(), 4u + 16u + 5u);
  // Values stand at the odd indices, each with 16 significant digits: 0.1 m becomes 100 and 0.05 m
  // becomes 50.
  EXPECT_EQ(file[9], "  0.000000000000000    ");
  EXPECT_EQ(file[15], "  100.0000000000000    ");
  EXPECT_EQ(file[17], "  50.00000000000000    ");
  EXPECT_EQ(file[18], " 31");
}

TEST_F(CadExport, NodeChainsAreExportedAsTheChordBetweenTheirEndNodes) {
  const int a = test::add_node(0.01f, 0.0f), b = test::add_node(0.0f, 0.01f);
  // The negative node numbers make the chain an arc, yet the 25 records below leave room for one
  // LINE entity and no points between the ends.
  test::add_chain(-a, -b);  // an arc chain
  const std::vector<std::string> file =
      lines_of(written("chain.dxf", [](int u) { fem_to_dxf(u, kExportChains, kIgesMillimetre); }));
  ASSERT_EQ(file.size(), 25u);
  EXPECT_EQ(file[9], "  10.00000000000000    ");
  EXPECT_EQ(file[17], "  10.00000000000000    ");
}

TEST_F(CadExport, TheIgesUnitsMapBothWaysAndConvertMetres) {
  struct Case {
    int flag, choice;
  } cases[] = {{1, 1}, {2, 2}, {6, 3}, {10, 4}, {4, 13}, {11, 13}};
  for (const Case& c : cases) {
    int choice = 0, flag = c.flag;
    // Mode 1 turns the file's unit flag into a choice, and mode 2 turns a choice back into a flag;
    // the result comes back through the argument.
    map_iges_unit(1, choice, flag);
    EXPECT_EQ(choice, c.choice) << c.flag;
    // Flags 4 and 11 both give choice 13, so there is no single flag to return to.
    if (c.choice > 4) continue;
    // 99 is no expected flag, so a call that leaves the variable alone fails the comparison.
    int back = 99;
    map_iges_unit(2, choice, back);
    EXPECT_EQ(back, c.flag);
  }
  // A choice without a flag, here 5, must leave the caller's flag untouched at 7.
  int flag = 7, choice = 5;
  map_iges_unit(2, choice, flag);
  EXPECT_EQ(flag, 7);
  EXPECT_FLOAT_EQ(metres_to_cad_unit(kIgesInch, 0.0254f), 1.0f);
  EXPECT_FLOAT_EQ(metres_to_cad_unit(kIgesMillimetre, 0.5f), 500.0f);
  EXPECT_FLOAT_EQ(metres_to_cad_unit(kIgesMetre, 0.5f), 0.5f);
  EXPECT_FLOAT_EQ(metres_to_cad_unit(kIgesCentimetre, 0.5f), 50.0f);
}

TEST_F(CadExport, AnEmptyIgesFileHasItsSectionsAndTheTerminateCounts) {
  const std::vector<std::string> file = lines_of(
      written("empty.igs", [](int u) { fem_to_iges(u, kExportLines, kIgesMillimetre, "empty", "empty.igs"); }));
  // 2 Start, 6 Global and 1 Terminate record; without geometry there are no Directory or Parameter
  // records.
  ASSERT_EQ(file.size(), 2u + 6u + 1u);
  for (const std::string& record : file) EXPECT_EQ(record.size(), 80u) << record;
  // Column 73 holds the section letter and columns 74 to 80 the sequence number.
  EXPECT_EQ(file[0].substr(72), "S      1");
  // The two bare commas leave both delimiters at their defaults. A Hollerith string starts with
  // its length, so \"empty.igs\" is written with 9H.
  EXPECT_EQ(file[2].substr(0, 24), ",, 5Hempty, 9Hempty.igs,");
  EXPECT_EQ(file[5].substr(0, 11), "1.0,2,2HMM,");
  // The four section counts take 8 columns each; 32 + 40 blanks + 8 make the 80 columns.
  EXPECT_EQ(file.back(), std::string("S      2G      6D      0P      0") + std::string(40, ' ') + "T0000001");
}

TEST_F(CadExport, ThreeLinesGiveTheirDirectoryAndParameterPointersAndDExponents) {
  test::add_line(0.0f, 0.0f, 0.0125f, 0.0f);
  test::add_line(0.0125f, 0.0f, 0.0125f, 0.01f);
  test::add_line(0.0125f, 0.01f, 0.0f, 0.0f);
  const std::vector<std::string> file = lines_of(
      written("three.igs", [](int u) { fem_to_iges(u, kExportLines, kIgesMillimetre, "three", "three.igs"); }));
  // Each line takes two Directory and two Parameter records, so the Directory starts at index 8
  // and the Parameters at index 14.
  ASSERT_EQ(file.size(), 2u + 6u + 6u + 6u + 1u);
  for (int i = 0; i < 3; ++i) {
    const std::string& d1 = file[static_cast<std::size_t>(8 + 2 * i)];
    // Entity type 110 is followed by the number of the line's first Parameter record: 1, 3 and 5,
    // as each line uses two.
    EXPECT_EQ(d1.substr(0, 16), "     110       " + std::to_string(2 * i + 1));
    EXPECT_EQ(d1.substr(72), "D      " + std::to_string(2 * i + 1));
    const std::string& p1 = file[static_cast<std::size_t>(14 + 2 * i)];
    const std::string& p2 = file[static_cast<std::size_t>(15 + 2 * i)];
    // Both Parameter records point back to the first Directory record of their line, so the two
    // pointers must agree in either direction.
    EXPECT_EQ(p1.substr(64, 8), "       " + std::to_string(2 * i + 1));
    EXPECT_EQ(p2.substr(64, 8), "       " + std::to_string(2 * i + 1));
  }
  EXPECT_EQ(file[14].substr(0, 50), "110, 0.0000000000000D+00, 0.0000000000000D+00,0.0,");
  // 0.0125 m is 12.5 mm, written as 1.25D+01. The semicolon ends the entity, while the comma at
  // the end of the record before carries it on.
  EXPECT_EQ(file[15].substr(0, 46), " 1.2500000000000D+01, 0.0000000000000D+00,0.0;");
  EXPECT_EQ(file.back().substr(0, 32), "S      2G      6D      6P      6");
}

// Lengths of 4-byte reals are written as the decimals they stand for, in double precision:
// the 65 mm of a radius computed in 4-byte arithmetic (0.065000005f) is 65, not
// 65.00000762939453, and a point where two lines meet is written with the same digits at
// both ends, in the DXF and in the IGES file.
TEST_F(CadExport, LengthsAreTheDecimalsTheyStandForAndAJoinedEndHasOneSetOfDigits) {
  const float r = std::nextafter(0.065f, 1.0f), x = 0.035f * 0.8660254f, y = 0.035f * 0.5f;
  // The test needs a radius that plain 4-byte scaling gets wrong; if the product were exactly 65,
  // the checks below would prove nothing.
  ASSERT_NE(r * 1000.0f, 65.0f);
  test::add_line(r, 0.0f, x, y);
  test::add_line(x, y, 0.0f, r);
  const std::vector<std::string> dxf =
      lines_of(written("joined.dxf", [](int u) { fem_to_dxf(u, kExportLines, kIgesMillimetre); }));
  ASSERT_EQ(dxf.size(), 4u + 2u * 16u + 5u);
  // Line 1: 10 at 9, 20 at 11, 11 at 15, 21 at 17; line 2 sixteen records on.
  EXPECT_EQ(dxf[9], "  65.00000000000000    ");
  EXPECT_EQ(dxf[15], "  30.31089000000000    ");
  EXPECT_EQ(dxf[17], "  17.50000000000000    ");
  EXPECT_EQ(dxf[15 + 10], dxf[15]);
  EXPECT_EQ(dxf[17 + 10], dxf[17]);
  EXPECT_EQ(dxf[17 + 16], "  65.00000000000000    ");
  const std::vector<std::string> iges = lines_of(
      written("joined.igs", [](int u) { fem_to_iges(u, kExportLines, kIgesMillimetre, "joined", "joined.igs"); }));
  ASSERT_EQ(iges.size(), 2u + 6u + 4u + 4u + 1u);
  EXPECT_EQ(iges[12].substr(0, 25), "110, 6.5000000000000D+01,");
  EXPECT_EQ(iges[13].substr(0, 42), " 3.0310890000000D+01, 1.7500000000000D+01,");
  EXPECT_EQ(iges[14].substr(0, 46), "110, 3.0310890000000D+01, 1.7500000000000D+01,");
}

TEST_F(CadExport, LongNamesAreShortenedToKeepTheGlobalRecordsWithinTheirColumns) {
  const std::string base(70, 'b'), name = std::string(80, 'p') + ".igs";
  const std::vector<std::string> file = lines_of(
      written("long.igs", [&](int u) { fem_to_iges(u, kExportLines, kIgesInch, base, name); }));
  for (const std::string& record : file) {
    ASSERT_EQ(record.size(), 80u);
    if (record[72] != 'G') continue;
    // Whole parameters only: each Global record ends with a delimiter.
    const char last = record[record.find_last_not_of(' ', 71)];
    EXPECT_TRUE(last == ',' || last == ';') << record;
  }
  // The 70 characters of the base name are cut to 54 and the 84 of the file name to 68. The latter
  // fills its record exactly: 3 for \"68H\", 68 for the text and 1 for the comma.
  EXPECT_EQ(file[2].substr(0, 5), ",,54H");
  EXPECT_EQ(file[3].substr(0, 3), "68H");
  EXPECT_NE(file[6].find("1,4HINCH,"), std::string::npos);
}

// The shell's command -v exits with 0 when it finds gmsh; its output is thrown away because the
// exit status is enough.
bool have_gmsh() { return std::system("command -v gmsh >/dev/null 2>&1") == 0; }

TEST_F(CadExport, GmshReadsTheIgesLineInMillimetresInEveryUnit) {
  if (!have_gmsh()) GTEST_SKIP() << "no gmsh";
  test::add_line(0.0f, 0.0f, 0.1f, 0.05f);
  // The numbers in the file differ with the unit, but gmsh converts them by the unit flag, so a
  // flag that does not match its scaling would miss 100 and 50.
  for (int flag : {kIgesInch, kIgesMillimetre, kIgesMetre, kIgesCentimetre}) {
    const std::string name = "u" + std::to_string(flag) + ".igs";
    written(name, [&](int u) { fem_to_iges(u, kExportLines, flag, "u", name); });
    const std::string geo = dir.file(name + ".geo_unrolled");
    const std::string command = "gmsh -0 " + dir.file(name) + " -o " + geo + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << flag;
    const std::string text = quelm::test::read_file(geo);
    EXPECT_NE(text.find("Point(1) = {0, 0, 0"), std::string::npos) << flag << "\n" << text;
    const std::size_t at = text.find("Point(2) = {");
    ASSERT_NE(at, std::string::npos) << flag << "\n" << text;
    double x = 0.0, y = 0.0;
    ASSERT_EQ(std::sscanf(text.c_str() + at, "Point(2) = {%lf, %lf", &x, &y), 2) << text;
    EXPECT_NEAR(x, 100.0, 1e-4) << flag;
    EXPECT_NEAR(y, 50.0, 1e-4) << flag;
  }
}

TEST_F(CadExport, EzdxfReadsTheDxfLines) {
  test::add_line(0.0f, 0.0f, 0.1f, 0.05f);
  test::add_line(0.1f, 0.05f, -0.02f, 0.0f);
  written("read.dxf", [](int u) { fem_to_dxf(u, kExportLines, kIgesMillimetre); });
  const std::string script = dir.file("read.py");
  // The script exits with a code of its own when ezdxf cannot be imported, so a missing module
  // leads to a skip and a failed read to an error.
  quelm::test::write_file(script,
                          "import sys\ntry:\n    import ezdxf\nexcept ImportError:\n    sys.exit(" +
                              std::to_string(quelm::test::kNoPythonModule) + ")\n"
                              "doc = ezdxf.readfile('" + dir.file("read.dxf") + "')\n"
                              "print('audit', len(doc.audit().errors))\n"
                              "for e in doc.modelspace():\n"
                              "    print(e.dxftype(), '%g %g %g %g' % (e.dxf.start.x, e.dxf.start.y, e.dxf.end.x, e.dxf.end.y))\n");
  std::string out;
  const int status = quelm::test::run_python(script, out);
  if (status == quelm::test::kNoPythonModule) GTEST_SKIP() << "no python3 with ezdxf";
  EXPECT_EQ(status, 0) << out;
  EXPECT_EQ(out, "audit 0\nLINE 0 0 100 50\nLINE 100 50 -20 0\n");
}

// ---- IGES Global section ------------------------------------------------------------------

std::string record(const std::string& data, char section, int seq) {
  std::string r = data;
  // Resizing pads short data with blanks and cuts longer data at column 72, so that the section
  // letter always lands in column 73.
  r.resize(72, ' ');
  // Seven digits and the terminating null.
  char number[8];
  std::snprintf(number, sizeof number, "%7d", seq);
  return r + section + number + "\n";
}

// The starting values are ones a good file does not give, so a field the reader left alone can be
// told from one it set: a scale still at -1 was not written.
struct Global {
  int status = -1, flag = -1, unit = 0;
  bool open_after = false;  // the unit still open when the reader returned
  float scale = -1.0f;
  char pd = '?', rd = '?';
  std::string text, reason;
};

Global read_global(const std::string& file_text, const std::string& name = "g.igs") {
  quelm::test::write_file(name, file_text);
  Global g;
  io::file_open(name, io::kFormText, io::kModeOld, g.unit);
  // The format check must accept damaged files as well, even an empty one; the refusal is expected
  // from the reader after it.
  EXPECT_TRUE(check_iges_format(g.unit, name, g.reason)) << g.reason;
  read_iges_global_par(g.unit, g.flag, g.scale, g.pd, g.rd, g.text, g.status, g.reason, name);
  // The reader gets the unit itself and resets it when it closes the file, so this has to be noted
  // before the unit is closed below.
  g.open_after = g.unit > 0;
  if (g.unit > 0) io::file_close_keep(g.unit);
  return g;
}

TEST_F(CadExport, TheGlobalSectionGivesDelimitersScaleAndUnit) {
  const std::string start = record("a start record", 'S', 1);
  // These are parameters 3 to 6 and the tail begins at 7, which puts the scale 1.0 at 13 and the
  // unit flag 6 at 14.
  const std::string head = "1Hx,4Hx.ig,5HQUELM,1Hv,";
  const std::string tail = "32,38,6,99,15,1Hx,1.0,6,1HM,32767,3.276D1,13H940426.000000,1.0D-6;";
  // An empty scale is accepted and leaves the field at -1. A failure over the delimiters still
  // reports flag 2. Delimiters inside a counted string are text: 3Ha,b is one parameter, and 13H
  // takes in both commas of 940426,000,00.
  struct Case {
    const char* what;
    std::string global;
    int status, flag;
    char pd, rd;
    float scale;
  } cases[] = {
      {"defaults", ",," + head + tail, 0, 6, ',', ';', 1.0f},
      {"hollerith delimiters", "1H,,1H;," + head + tail, 0, 6, ',', ';', 1.0f},
      {"hollerith record delimiter only", ",1H;,1Hx;", 8011, 2, '?', '?', -1.0f},
      {"zero scale", ",,1Hx,1Hy,1Hz,1Hv,3,4,5,6,7,1Hq,0.0,2;", 8013, 2, ',', ';', 0.0f},
      {"empty scale", ",,1Hx,1Hy,1Hz,1Hv,3,4,5,6,7,1Hq,,2;", 0, 2, ',', ';', -1.0f},
      {"feet", ",,1Hx,1Hy,1Hz,1Hv,3,4,5,6,7,1Hq,1.0,4;", 0, 4, ',', ';', 1.0f},
      {"unit 12", ",,1Hx,1Hy,1Hz,1Hv,3,4,5,6,7,1Hq,1.0,12;", 8014, 12, ',', ';', 1.0f},
      {"delimiter in a string", ",,3Ha,b,1Hy,1Hz,1Hv,3,4,5,6,7,1Hq,2.5,10;", 0, 10, ',', ';', 2.5f},
      {"a count of two digits", ",,1Hx,1Hy,1Hz,1Hv,3,4,5,6,7,13H940426,000,00,2.5,1;", 0, 1, ',', ';', 2.5f},
  };
  for (const Case& c : cases) {
    // The scale and the unit flag have to lie within the 72 columns that record() keeps; in the
    // first case they stand in columns 44 to 48.
    const Global g = read_global(start + record(c.global, 'G', 1) + record("S      1G      1", 'T', 1));
    EXPECT_EQ(g.status, c.status) << c.what;
    EXPECT_EQ(g.flag, c.flag) << c.what;
    EXPECT_EQ(g.pd, c.pd) << c.what;
    EXPECT_EQ(g.rd, c.rd) << c.what;
    EXPECT_EQ(g.scale, c.scale) << c.what;
    EXPECT_EQ(g.open_after, c.status == 0) << c.what << ": a failure closes the file";
  }
}

TEST_F(CadExport, TheFailingParameterIsKeptAndLongOrMissingSectionsAreHandled) {
  const Global bad = read_global(record(",,1Hx,1Hy,1Hz,1Hv,3,4,5,6,7,1Hq,1.0,12;", 'G', 1) + record("", 'T', 1));
  // The text holds the refused parameter padded with blanks; the blank after 12 shows that nothing
  // else was kept with it.
  EXPECT_EQ(bad.text.substr(0, 3), "12 ");
  std::string nine;
  // No record holds a semicolon, so the section does not end by itself. Nine records exceed what
  // the reader takes and give 8012; six may fail, but not for their length.
  for (int k = 1; k <= 9; ++k) nine += record(",," + std::string(58, 'x'), 'G', k);
  EXPECT_EQ(read_global(nine).status, 8012);
  std::string six;
  for (int k = 1; k <= 6; ++k) six += record(",," + std::string(58, 'x'), 'G', k);
  EXPECT_NE(read_global(six).status, 8012);
  // An empty file has no Global section: it is no IGES file (it was taken as one of
  // millimetres before).
  const Global none = read_global("");
  EXPECT_EQ(none.status, kIgesBadParameter);
  EXPECT_EQ(none.flag, 2);
  EXPECT_FALSE(none.open_after);
}

// Each fault of a damaged file is named with its line (before, an empty or random file was
// taken for one of millimetres, and a random one was refused as "Not standard sequence of
// signs" whatever its fault).
TEST_F(CadExport, DamagedIgesFilesAreRefusedWithWhatIsWrongAndTheirLine) {
  const std::string start = record("a start record", 'S', 1);
  const std::string end = record("S      1G      1", 'T', 1);
  const std::string params = ",,1Hx,1Hy,1Hz,1Hv,3,4,5,6,7,1Hq,";
  struct Case {
    const char* what;
    std::string text;
    int status;
    std::string reason;
  } cases[] = {
      {"empty", "", kIgesBadParameter, "g.igs is no IGES file: it holds no record"},
      {"random text", "\x01\x02 some text\nmore text\n", kIgesBadParameter,
       "g.igs is no IGES file: none of its 2 records is of the Global section (G in column 73)"},
      {"ends inside its Global section", start + record(params + "1.0,2;", 'G', 1),
       kIgesBadParameter,
       "g.igs is no IGES file: it ends inside its Global section, without a Directory and "
       "Parameter section"},
      {"delimiters", start + record(",1H;,1Hx;", 'G', 1) + end, kIgesBadDelimiters,
       "the Global section starts with neither two delimiters nor two Hollerith delimiters "
       "(\",1H;,1Hx\") (line 2 of g.igs)"},
      {"a scale of text", start + record(params + "abc,2;", 'G', 1) + end, kIgesBadParameter,
       "the model space scale (parameter 13): \"abc\" is not a number (line 2 of g.igs)"},
      {"a scale that is not finite", start + record(params + "nan,2;", 'G', 1) + end,
       kIgesBadParameter,
       "the model space scale (parameter 13): a number is not finite (line 2 of g.igs)"},
      {"a negative scale", start + record(params + "-1.0,2;", 'G', 1) + end, kIgesBadScale,
       "the model space scale (parameter 13) -1 is not above 1e-20 (line 2 of g.igs)"},
      {"a unit flag of text", start + record(params + "1.0,mm;", 'G', 1) + end,
       kIgesBadParameter,
       "the unit flag (parameter 14) \"mm\" is no whole number (line 2 of g.igs)"},
      {"a unit flag of the second record", start + record(params, 'G', 1) +
       record("1.0,12;", 'G', 2) + end, kIgesBadUnitFlag,
       "the unit flag (parameter 14) 12 lies outside 1 to 11 (line 3 of g.igs)"},
      {"a Hollerith count of text", start + record(",,xH1,1Hy;", 'G', 1) + end,
       kIgesBadParameter,
       "the count of the Hollerith string of parameter 3 (\"x\") is no number of characters "
       "(line 2 of g.igs)"},
      // A count that runs past the section swallowed the scale and the unit flag: the file was
      // read as one of millimetres.
      {"a Hollerith count beyond the section", start + record(",,99Hx,1Hy,1.0,1;", 'G', 1) + end,
       kIgesBadParameter,
       "the Hollerith string of parameter 3 (99 characters) runs past the end of the Global "
       "section (line 2 of g.igs)"},
  };
  for (const Case& c : cases) {
    const Global g = read_global(c.text);
    EXPECT_EQ(g.status, c.status) << c.what;
    // The whole message is compared, so the prefix, the parameter number and the line are part of
    // what the reader must keep.
    EXPECT_EQ(g.reason, "Error in File-data, " + c.reason) << c.what;
    EXPECT_FALSE(g.open_after) << c.what;
  }
}

TEST_F(CadExport, TheGlobalSectionThatTheWriterWritesReadsBack) {
  for (int flag : {kIgesInch, kIgesMillimetre, kIgesMetre, kIgesCentimetre}) {
    written("back.igs", [&](int u) { fem_to_iges(u, kExportLines, flag, "back", "back.igs"); });
    // The text is copied to a second name, so the reader's input is a separate file from the one
    // the writer made.
    const Global g = read_global(quelm::test::read_file(dir.file("back.igs")), "again.igs");
    EXPECT_EQ(g.status, 0) << flag;
    EXPECT_EQ(g.flag, flag);
    // The scale stays 1 in all four units, because the coordinates are already converted and the
    // flag alone names the unit.
    EXPECT_EQ(g.scale, 1.0f);
    EXPECT_EQ(g.pd, ',');
    EXPECT_EQ(g.rd, ';');
  }
}

TEST_F(CadExport, AStreamOfRecordsWithoutLineEndsIsReadThroughItsCopy) {
  std::string stream = record("start", 'S', 1) + record(",,1Hx,1Hy,1Hz,1Hv,3,4,5,6,7,1Hq,1.0,1;", 'G', 1) +
                       record("S      1G      1", 'T', 1);
  std::string joined;
  // Without line ends the three records form one line of 240 characters, which can be split by the
  // fixed length of 80 alone.
  for (const std::string& r : lines_of(stream)) joined += r;
  const Global g = read_global(joined, "stream.igs");
  EXPECT_EQ(g.status, 0);
  EXPECT_EQ(g.flag, 1);
  // The source must stay as it was; the reader puts the split records, one to a line, into cad.tmp
  // in the working directory.
  EXPECT_EQ(quelm::test::read_file(dir.file("stream.igs")), joined);
  EXPECT_EQ(lines_of(quelm::test::read_file(dir.file("cad.tmp"))).size(), 3u);
}

}  // namespace cad_export_test
}  // namespace quelm::model
