// The line walk and the two reader passes of a DXF import: group codes, cleaning, optional
// codes, units, entities of chosen layers, polylines, marker points and the full tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "model/cad/cad_import.h"
#include "model/cad/cad_polygons.h"
#include "model/cad/cad_primitive_table.h"
#include "model/cad/dxf_entity_reader.h"
#include "model/cad/dxf_groups.h"
#include "model/cad/dxf_layers.h"
#include "model/templates/template_fixture.h"
#include "model/templates/template_state.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_points_lines.h"
#include "model/db/db_room.h"
#include "model/db/model_db.h"
#include "model/db_test_helpers.h"

#include <cmath>

namespace quelm::model {
namespace dxf_readers_test {

// A drawing built from group-code pairs: {code, value} per pair.
struct Pairs {
  std::vector<std::string> lines;
  Pairs& add(int code, const std::string& value) {
    std::string c = std::to_string(code);
    lines.push_back(std::string(3 - std::min<std::size_t>(3, c.size()), ' ') + c);
    lines.push_back(value);
    return *this;
  }
  Pairs& section(const std::string& name) { return add(0, "SECTION").add(2, name); }
  Pairs& endsec() { return add(0, "ENDSEC"); }
  Pairs& line(double x1, double y1, double x2, double y2, const std::string& layer = "0",
              double z1 = 0) {
    add(0, "LINE").add(8, layer).add(10, num(x1)).add(20, num(y1));
    if (z1 != 0) add(30, num(z1));
    return add(11, num(x2)).add(21, num(y2));
  }
  Pairs& circle(double x, double y, double r, const std::string& layer = "0") {
    return add(0, "CIRCLE").add(8, layer).add(10, num(x)).add(20, num(y)).add(40, num(r));
  }
  Pairs& point(double x, double y, double z) {
    return add(0, "POINT").add(8, "0").add(10, num(x)).add(20, num(y)).add(30, num(z));
  }
  Pairs& end() { return add(0, "EOF"); }
  static std::string num(double v) {
    std::string s = std::to_string(v);
    return s;
  }
};

CadPrimitiveTable& table() { return state().model.cad_exchange->cad_primitives; }

class DxfReaders : public test::TemplateFixture {
 protected:
  // The first pass over the drawing; its status.
  int first_pass(const std::vector<std::string>& lines, int unit = kCadMillimetre,
                 const DxfLayerList& layers = {}) {
    file = DxfFile(lines);
    table().reset();
    stats = DxfStats{};
    unit_flag = unit;
    int status = 0;
    read_dxf(file, counter, error_line, layers, status, unit_flag, stats);
    return status;
  }
  DxfFile file;
  DxfStats stats;
  int counter = 0, unit_flag = 0;
  std::string error_line;
};

TEST(DxfGroupCodes, CodeLinesMatchByTheirFirstFiveColumns) {
  struct Case {
    const char* line;
    const char* code;
    int found;
  };
  const Case cases[] = {
      {" 10", "10", 1},   {" 10", "10 ", 1}, {"100", "10", 0},    {"100", "10 ", 0},
      {"  0", "0", 1},    {"0.0", "0", 0},   {"     0", "0", 0}, {" 70", "0", 0},
      {" 10", "10   ", 1}, {"  8", "8    ", 1}, {"102", "2 ", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.line) + " / '" + c.code + "'");
    EXPECT_EQ(dxf_code_match(dxf_clean_line(c.line), c.code), c.found);
  }
}

TEST(DxfGroupCodes, CleaningStopsAtTheFirstForeignCharacter) {
  EXPECT_EQ(trimmed(dxf_clean_line("LAYER_2")), "LAYER");
  EXPECT_EQ(trimmed(dxf_clean_name("LAYER_2")), "LAYER_2");
  EXPECT_EQ(trimmed(dxf_clean_line("*Model_Space")), "");
  EXPECT_EQ(trimmed(dxf_clean_line(" 10\r")), " 10");
  EXPECT_EQ(dxf_clean_line(std::string(50, '7')).size(), 40u);
}

TEST(DxfGroupCodes, AMissingOptionalCodeLeavesTheNextReadAtTheSameLine) {
  DxfFile f({" 11", "5.0", " 30", "2.5"});
  int counter = 7, status = -1;
  float v = 9.0f;
  std::string error;
  dxf_extract_co3(f, counter, error, "30   ", v, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(v, 0.0f);
  EXPECT_EQ(counter, 7);
  dxf_extract_co(f, counter, error, "11", v, status);
  EXPECT_EQ(v, 5.0f);
  EXPECT_EQ(counter, 9);
  dxf_extract_co3(f, counter, error, "30   ", v, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(v, 2.5f);
}

TEST(DxfGroupCodes, AValueLineEndingInACarriageReturnIsANumber) {
  DxfFile f({" 70\r", "4\r", " 40\r", "2.5e-1\r"});
  int counter = 0, status = -1;
  float v = 0.0f;
  std::string error;
  dxf_extract_co(f, counter, error, "70", v, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(v, 4.0f);
  dxf_extract_co3(f, counter, error, "40   ", v, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(v, 0.25f);
  EXPECT_EQ(counter, 4);
}

TEST(DxfGroupCodes, AValueThatIsNoNumberShowsItsLineAndNumber) {
  DxfFile f({" 10", "abc"});
  int counter = 0, status = 0;
  float v = 0;
  std::string error;
  dxf_extract_co(f, counter, error, "10", v, status);
  EXPECT_EQ(status, kCadUnreadableLine);
  EXPECT_EQ(error, "abc");
  EXPECT_EQ(counter, 2);
  EXPECT_EQ(cad_error_text(kCadUnreadableLine, 57), "Error while reading upper line No.    57");
  EXPECT_EQ(cad_error_text(kCadUnreadableLine, 1234567),
            "Error while reading upper line No.******");
  EXPECT_EQ(cad_error_text(kCadNoPrimitives, 0), " CAD primitives not found!!!");
  EXPECT_EQ(cad_error_text(0, 0), "");
  EXPECT_EQ(cad_error_text(8015, 0), "");
}

TEST_F(DxfReaders, CarriageReturnsReadAsLineFeeds) {
  Pairs p;
  p.section("ENTITIES").line(0, 0, 10, 0).circle(5, 5, 2).endsec().end();
  std::vector<std::string> crlf = p.lines;
  for (std::string& l : crlf) l += "\r";
  ASSERT_EQ(first_pass(p.lines), 0);
  const CadPrimitiveTable lf = table();
  ASSERT_EQ(first_pass(crlf), 0);
  EXPECT_EQ(table(), lf);
  EXPECT_EQ(table().lines.size(), 1u);
  EXPECT_EQ(table().circles.size(), 1u);
}

TEST_F(DxfReaders, CarriageReturnsInTheHeaderReadAsLineFeeds) {
  Pairs p;
  p.section("HEADER").add(9, "$LUNITS").add(70, "4").endsec();
  p.section("ENTITIES").line(0, 0, 100, 0).endsec().end();
  for (std::string& l : p.lines) l += "\r";
  ASSERT_EQ(first_pass(p.lines, kCadMillimetre), 0) << error_line;
  EXPECT_EQ(unit_flag, kCadCentimetre);
  EXPECT_FLOAT_EQ(table().lines.at(0).x2, 1.0f);
}

TEST_F(DxfReaders, UnitsComeFromTheHeaderBeforeTheUsersChoice) {
  Pairs p;
  p.section("HEADER").add(9, "$LUNITS").add(70, "4").endsec();
  p.section("ENTITIES").line(0, 0, 100, 0).endsec().end();
  ASSERT_EQ(first_pass(p.lines, kCadMillimetre), 0);
  EXPECT_EQ(unit_flag, kCadCentimetre);
  EXPECT_FLOAT_EQ(table().lines[0].x2, 1.0f);
  Pairs q;
  q.section("ENTITIES").line(0, 0, 100, 0).endsec().end();
  ASSERT_EQ(first_pass(q.lines, kCadInch), 0);
  EXPECT_FLOAT_EQ(table().lines[0].x2, 2.54005f);
}

TEST_F(DxfReaders, ALineWithAZCoordinateIsReadInYAndZ) {
  Pairs p;
  p.section("ENTITIES").line(1, 2, 3, 4, "0", 5).endsec().end();
  ASSERT_EQ(first_pass(p.lines, kCadMetre), 0);
  const CadLine& l = table().lines.at(0);
  EXPECT_EQ(l.x1, 2.0f);
  EXPECT_EQ(l.y1, 5.0f);
  EXPECT_EQ(l.x2, 4.0f);
  EXPECT_EQ(l.y2, 0.0f);
}

TEST_F(DxfReaders, MarkerCodesAreTheRoundedZ) {
  Pairs p;
  p.section("ENTITIES").point(1, 1, 2.5).point(2, 2, -2.5).point(3, 3, 41.2).endsec().end();
  ASSERT_EQ(first_pass(p.lines), 0);
  ASSERT_EQ(table().markers.size(), 3u);
  EXPECT_EQ(table().markers[0].code, 3);
  EXPECT_EQ(table().markers[1].code, -3);
  EXPECT_EQ(table().markers[2].code, 41);
  EXPECT_EQ(control().ctrl_word_block.integer(kWordCadMarkers), 3);
}

TEST_F(DxfReaders, EqualLargestCirclesCentreOnTheSecond) {
  Pairs p;
  p.section("ENTITIES").circle(1, 1, 10).circle(5, 6, 10).circle(0, 0, 0).endsec().end();
  ASSERT_EQ(first_pass(p.lines, kCadMetre), 0);
  EXPECT_EQ(stats.cx, 5.0f);
  EXPECT_EQ(stats.cy, 6.0f);
  EXPECT_EQ(stats.rmin, 10.0f);  // the circle of radius 0 counts nowhere
  EXPECT_EQ(table().circles.size(), 3u);
}

TEST_F(DxfReaders, LayersAreChosenByTheirWholeName) {
  Pairs p;
  p.section("ENTITIES").line(0, 0, 10, 0, "LAYER_1").line(0, 5, 10, 5, "LAYER_2");
  p.line(0, 9, 10, 9, "OTHER").endsec().end();
  DxfLayerList layers{{"LAYER_1", "LAYER_2", "OTHER"}, {1, 0, 1}};
  ASSERT_EQ(first_pass(p.lines, kCadMillimetre, layers), 0);
  ASSERT_EQ(table().lines.size(), 2u);
  EXPECT_FLOAT_EQ(table().lines[1].y1, 0.009f);
  ASSERT_EQ(first_pass(p.lines, kCadMillimetre), 0);
  EXPECT_EQ(table().lines.size(), 3u);
}

TEST_F(DxfReaders, EntityNamesCompareWholeAndCodesStayInTheirEntity) {
  Pairs p;
  // LINEX is no line; the LINE without its end point takes nothing of the circle after it.
  p.section("ENTITIES").add(0, "LINEX").add(8, "0").add(10, "1").add(20, "1").add(11, "2")
      .add(21, "2");
  p.add(0, "LINE").add(8, "0").add(10, "1").add(20, "1");
  p.add(0, "CIRCLE").add(8, "0").add(10, "0").add(20, "0").add(11, "5").add(21, "5").add(40, "3");
  p.endsec().end();
  ASSERT_EQ(first_pass(p.lines), 0);
  EXPECT_TRUE(table().lines.empty());
  EXPECT_EQ(table().circles.size(), 1u);
}

TEST_F(DxfReaders, PolylinesCloseOnBitOne) {
  for (int flag : {1, 129, 0}) {
    SCOPED_TRACE(flag);
    Pairs p;
    p.section("ENTITIES").add(0, "POLYLINE").add(8, "0").add(66, "1").add(70, std::to_string(flag));
    for (auto [x, y] : {std::pair{0, 0}, {10, 0}, {10, 10}, {0, 10}})
      p.add(0, "VERTEX").add(8, "0").add(10, std::to_string(x)).add(20, std::to_string(y));
    p.add(0, "SEQEND").endsec().end();
    ASSERT_EQ(first_pass(p.lines), 0);
    EXPECT_EQ(table().lines.size(), flag == 0 ? 3u : 4u);
  }
}

TEST_F(DxfReaders, LightPolylinesAreTheSecondPass) {
  Pairs p;
  p.section("ENTITIES").add(0, "LWPOLYLINE").add(8, "A").add(100, "AcDbEntity")
      .add(100, "AcDbPolyline").add(90, "4").add(70, "1").add(43, "0.0");
  for (auto [x, y] : {std::pair{0, 0}, {10, 0}, {10, 10}, {0, 10}})
    p.add(10, std::to_string(x)).add(20, std::to_string(y)).add(42, "0.5");
  p.add(0, "LWPOLYLINE").add(8, "B").add(100, "AcDbPolyline").add(90, "2").add(10, "0")
      .add(20, "20").add(10, "5").add(20, "20");
  p.line(0, 30, 10, 30, "B").endsec().end();
  DxfLayerList layers{{"A", "B"}, {1, 0}};
  ASSERT_EQ(first_pass(p.lines, kCadMillimetre, layers), 0);
  EXPECT_TRUE(table().lines.empty());
  int status = -1;
  read_dxf_poly(file, counter, error_line, layers, status, unit_flag, stats);
  EXPECT_EQ(status, 0);
  ASSERT_EQ(table().lines.size(), 4u);  // the closing side too; B is not chosen
  EXPECT_FLOAT_EQ(table().lines[3].x1, 0.0f);
  EXPECT_FLOAT_EQ(table().lines[3].y1, 0.01f);
  EXPECT_FLOAT_EQ(table().lines[3].y2, 0.0f);
}

TEST_F(DxfReaders, BlocksBeforeEntitiesAreReadOnce) {
  Pairs p;
  p.section("BLOCKS").add(0, "BLOCK").add(8, "0").add(2, "PART").line(0, 0, 5, 0)
      .add(0, "ENDBLK").endsec();
  p.section("ENTITIES").add(0, "INSERT").add(8, "0").add(2, "PART").add(10, "50").add(20, "0")
      .line(0, 10, 5, 10).endsec().end();
  ASSERT_EQ(first_pass(p.lines), 0);
  EXPECT_EQ(table().lines.size(), 2u);
}

TEST_F(DxfReaders, AFullMarkerTableRefusesTheDrawing) {
  Pairs p;
  p.section("ENTITIES");
  for (int k = 0; k < 51; ++k) p.point(k, 0, 11);
  p.endsec().end();
  EXPECT_EQ(first_pass(p.lines), kCadTableFull);
  EXPECT_NE(table().refusal.find("50 marker points"), std::string::npos);
}

TEST(DxfLayerTable, NamesUpToTheCapacity) {
  auto drawing = [](int layers) {
    Pairs p;
    p.section("TABLES").add(0, "TABLE").add(2, "LAYER").add(70, std::to_string(layers));
    for (int k = 1; k <= layers; ++k) p.add(0, "LAYER").add(2, "L_" + std::to_string(k)).add(70, "0");
    p.add(0, "ENDTAB").endsec().end();
    return DxfFile(p.lines);
  };
  struct Case {
    int layers, count, status;
  };
  for (const Case c : {Case{60, 51, kCadTooManyLayers}, Case{0, 0, kCadNoPrimitives},
                       Case{3, 3, 0}}) {
    SCOPED_TRACE(c.layers);
    DxfFile f = drawing(c.layers);
    int count = -1, status = -1;
    std::vector<std::string> names;
    std::string line;
    extract_dxf_layers(f, count, names, kDxfLayerCapacity, line, status);
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(status, c.status);
    if (c.count > 0) {
      EXPECT_EQ(names[0], "L_1");
    }
  }
}

}  // namespace dxf_readers_test
}  // namespace quelm::model

namespace quelm::model {
namespace dxf_import_driver_test {

using dxf_readers_test::Pairs;

class DxfImportDriver : public test::TemplateFixture {
 protected:
  int import(const Pairs& p, int kind = kCadGeometry) {
    file = DxfFile(p.lines);
    imp = CadImport{};
    imp.kind = kind;
    int status = -1;
    cad_to_fem(file, imp, status);
    return status;
  }
  DxfFile file;
  CadImport imp;
};

TEST_F(DxfImportDriver, NearlyEqualConcentricCirclesConvertOnce) {
  struct Case {
    double second_radius;
    bool both;
  };
  Pairs one;
  one.section("ENTITIES").circle(0, 0, 51).endsec().end();
  ASSERT_EQ(import(one), 1);  // no line: the window stays, the circle is converted
  const int single = get_numln();
  ASSERT_GT(single, 6);
  for (const Case c : {Case{51, false}, Case{53, true}}) {
    SCOPED_TRACE(c.second_radius);
    fresh();
    Pairs p;
    p.section("ENTITIES").circle(0, 0, 50).circle(0, 0, c.second_radius).endsec().end();
    import(p);
    if (c.both) {
      EXPECT_GT(get_numln(), single + 6);
    } else {
      EXPECT_EQ(get_numln(), single);
    }
  }
}

// A drawing without lines leaves the window as it was (status 1) when it gives geometry lines;
// when it gives node chains the status is that of building the chains, which fit the window
// themselves: 0 for a ring of two circles. Before, the 1 stayed, and the node-chain menu took
// the good import for a failed one and meshed nothing.
TEST_F(DxfImportDriver, NodeChainsOfADrawingWithoutLinesAreAGoodImport) {
  Pairs ring;
  ring.section("ENTITIES").circle(0, 0, 30).circle(0, 0, 50).endsec().end();
  EXPECT_EQ(import(ring, kCadGeometry), 1);
  fresh();
  EXPECT_EQ(import(ring, kCadNodeChains), 0);
  EXPECT_GT(get_numnc(), 12);
}

// A drawing that runs a table of the model full (the nodes of its chains, the points of its
// geometry lines) is refused whole: the model keeps what it had, and the refusal names the
// table. Before, the chains and lines laid before the refusal stayed and nothing was said.
TEST_F(DxfImportDriver, ADrawingATableHasNoRoomForLeavesTheModelAsItWas) {
  struct Case {
    const char* what;
    int kind;
    bool fill_points;
    const char* refusal;  // the count its chains or lines reached (not the model's put back)
  };
  const Case cases[] = {
      {"node chains, the node table nearly full", kCadNodeChains, false,
       "Model limit reached: nodes (80000 at most, 80000 reached)"},
      {"geometry lines, the point table nearly full", kCadGeometry, true,
       "Model limit reached: geometry points (30500 at most, 30500 reached)"},
  };
  Pairs ring;
  ring.section("ENTITIES").circle(0, 0, 30).circle(0, 0, 50).line(30, 0, 50, 0).endsec().end();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    // A chain and a line of the model before the import, far from the drawing.
    test::add_chain(test::add_node(-0.4f, -0.4f), test::add_node(-0.4f, -0.3f));
    test::add_line(-0.4f, 0.4f, -0.3f, 0.4f);
    if (c.fill_points) {
      while (get_numpt() < kMaxPoints - 20) {
        int key = 0;
        nxt_ptkey(key);
        writ_pnt(key, -0.5f, 0.9f);
      }
    } else {
      test::fill_nodes(20);
    }
    const int nodes = get_numnd(), chains = get_numnc(), points = get_numpt(),
              lines = get_numln();
    EXPECT_EQ(import(ring, c.kind), kStatusModelLimit);
    EXPECT_EQ(imp.message, c.refusal);
    EXPECT_EQ(get_numnd(), nodes);
    EXPECT_EQ(get_numnc(), chains);
    EXPECT_EQ(get_numpt(), points);
    EXPECT_EQ(get_numln(), lines);
  }
}

TEST_F(DxfImportDriver, TheLargestCircleBecomesTheOrigin) {
  Pairs p;
  p.section("ENTITIES").circle(100, 50, 30).line(100, 80, 100, 90).line(100, 90, 120, 90);
  p.line(120, 90, 100, 80).endsec().end();
  import(p);
  EXPECT_FLOAT_EQ(imp.xc, 0.1f);
  EXPECT_FLOAT_EQ(imp.yc, 0.05f);
  // The triangle touching the circle at its top stays; its corner sits at (0, 0.03).
  bool corner = false;
  for (int i = 0, key = 0, a = 0, b = 0; i < get_numln(); ++i) {
    read_lin(i == 0 ? 0 : 1, key, a, b);
    float x = 0, y = 0;
    read_pnt(2, a, x, y);
    if (std::fabs(x) < 1e-6f && std::fabs(y - 0.03f) < 1e-6f) corner = true;
  }
  EXPECT_TRUE(corner);
}

// The node-distance proposal of an import: the drawing's extent, the largest of the diameter
// of its largest circle (or the distance of its far corner from the origin, without one), its
// width and its height; a circle joined about the reference centre makes it 1.2 times that
// circle's first chord. Before, the proposal stayed at the extent after such a circle.
TEST_F(DxfImportDriver, ACircleAboutTheCentreProposesItsSnapDistance) {
  // The polygon of a circle of K segments has the chord 2 r sin(pi / K).
  CadPoints points;
  const int n = circle_polygon(0.0f, 0.0f, 0.05f, points, 0.05f, 0.05f);
  ASSERT_GT(n, 6);
  const double chord = 2.0 * 0.05 * std::sin(3.14159265358979 / (n - 1));
  struct Case {
    const char* what;
    Pairs drawing;
    double proposal;
  };
  Pairs ring, corner;
  ring.section("ENTITIES").circle(0, 0, 50).line(50, 0, 80, 0).endsec().end();
  corner.section("ENTITIES").line(0, 0, 30, 0).line(30, 0, 30, 20).endsec().end();
  const Case cases[] = {
      {"a circle of 50 mm about the centre", ring, 1.2 * chord},
      {"lines only: twice the far corner's distance", corner, 2.0 * std::hypot(0.03, 0.02)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    import(c.drawing);
    EXPECT_NEAR(imp.node_distance, c.proposal, 1e-6 * c.proposal);
  }
}

TEST_F(DxfImportDriver, ReadErrorsAndEmptyDrawingsAreRefused) {
  Pairs empty;
  empty.section("ENTITIES").endsec().end();
  EXPECT_EQ(import(empty), kCadNoPrimitives);
  EXPECT_EQ(imp.message, " CAD primitives not found!!!");
  Pairs bad;
  bad.section("ENTITIES").line(0, 0, 10, 0).add(0, "LINE").add(8, "0").add(10, "x1").add(20, "0")
      .add(11, "5").add(21, "5").endsec().end();
  EXPECT_EQ(import(bad), kCadUnreadableLine);
  EXPECT_EQ(imp.error_line, "x1");
  EXPECT_EQ(bad.lines[static_cast<std::size_t>(imp.counter - 1)], "x1");
  EXPECT_EQ(get_numln(), 0);
}

// A value the drawing holds that is no number, not finite, beyond the model's extent, or a
// flag or code beyond the integers it is kept in, refuses the import with the file, the line
// and what is wrong, before anything is converted. Before, a flag of 2147483648 was converted
// out of range, "nan" and 1e300 were stored, and a vertex's y of "abc" ended the polyline
// where it stood and the import went on.
TEST_F(DxfImportDriver, DamagedValuesRefuseTheDrawingWithTheirLine) {
  auto lw = [](const std::string& flag, const std::string& y) {
    Pairs p;
    p.section("ENTITIES").add(0, "LWPOLYLINE").add(8, "0").add(100, "AcDbPolyline").add(90, "3")
        .add(70, flag).add(10, "0").add(20, "0").add(10, "10").add(20, y).add(10, "0")
        .add(20, "10");
    return p;
  };
  auto entity = [](const std::string& name, std::vector<std::pair<int, std::string>> codes) {
    Pairs p;
    p.section("ENTITIES").line(0, 0, 10, 0).add(0, name).add(8, "0");
    for (const auto& [code, value] : codes) p.add(code, value);
    return p;
  };
  struct Case {
    const char* what;
    Pairs drawing;
    const char* bad;  // the damaged value line
    const char* fault;
  };
  Case cases[] = {
      {"a light polyline's flag beyond the integers", lw("2147483648", "10"), "2147483648",
       "2.14748e+09 is no whole number from -32767 to 32767"},
      {"a flag that is not whole", lw("1.5", "10"), "1.5",
       "1.5 is no whole number from -32767 to 32767"},
      {"a vertex's y of text", lw("1", "abc"), "abc", "\"abc\" is not a number"},
      {"a vertex's y that is not finite", lw("1", "nan"), "nan", "a number is not finite"},
      // Before, a blank value line left the coordinate as it was, and a byte outside ASCII cut
      // the number where it stood ("4\xB6.0" read as 4).
      {"a vertex's y of a blank line", lw("1", ""), "", "a blank value line"},
      {"a vertex's y with a byte outside ASCII", lw("1", "4\xB6.0"), "4\xB6.0", "byte 0xB6 in a number"},
      {"a line's x that is nan", entity("LINE", {{10, "nan"}, {20, "0"}, {11, "5"}, {21, "5"}}),
       "nan", "a number is not finite"},
      {"a line's y beyond a 4-byte real", entity("LINE", {{10, "1"}, {20, "1e300"}, {11, "5"}, {21, "5"}}),
       "1e300", "a number is not finite"},
      {"a circle beyond the model's extent", entity("CIRCLE", {{10, "0"}, {20, "0"}, {40, "1e30"}}),
       "1e30", "1e+30 lies beyond the model's extent (100 m)"},
      {"an arc's angle that is infinite",
       entity("ARC", {{10, "0"}, {20, "0"}, {40, "5"}, {50, "-inf"}, {51, "90"}}), "-inf",
       "a number is not finite"},
      {"a polyline's flag of text",
       entity("POLYLINE", {{66, "1"}, {70, "one"}}), "one", "\"one\" is not a number"},
      {"a marker code beyond the integers", entity("POINT", {{10, "1"}, {20, "1"}, {30, "1e20"}}),
       "1e20", "1e+20 is no whole number from -2.14748e+09 to 2.14748e+09"},
  };
  // A code line that holds no group code: a damaged line, or pairs shifted by a deleted line
  // (before, such a pair was passed over and the entity lost its value without a word: the
  // import went on, and the mesh failed later on an open chain, naming neither file nor line).
  auto coded = [](const std::string& name, std::vector<std::pair<std::string, std::string>> raw) {
    Pairs p;
    p.section("ENTITIES").line(0, 0, 10, 0).add(0, name).add(8, "0");
    for (const auto& [code, value] : raw) {
      p.lines.push_back(code);
      if (!value.empty()) p.lines.push_back(value);
    }
    return p;
  };
  const Case codes[] = {
      {"a line's code line of text",
       coded("LINE", {{" 10", "0"}, {"x20", "0"}, {" 11", "5"}, {" 21", "5"}}), "x20",
       "\"x20\" is no group code"},
      {"a light polyline's vertex code of text",
       coded("LWPOLYLINE", {{"100", "AcDbPolyline"}, {" 90", "2"}, {" 70", "0"}, {" 10", "0"},
                            {" 20", "0"}, {"abc", "10"}, {" 20", "10"}}),
       "abc", "\"abc\" is no group code"},
      {"a code beyond the integers",
       coded("CIRCLE", {{" 10", "0"}, {" 20", "0"}, {"99999999999", "5"}}), "99999999999",
       "\"99999999999\" is no group code"},
      {"a deleted code line shifts a value into its place",
       coded("LINE", {{" 10", "0"}, {"0.5", ""}, {" 11", "5"}, {" 21", "5"}}), "0.5",
       "\"0.5\" is no group code"},
      {"a code of text in an entity the import does not take",
       coded("TEXT", {{" 10", "0"}, {" 2O", "0"}, {"  1", "label"}}), " 2O",
       "\"2O\" is no group code"},
  };
  // A line deleted in the header shifts every later pair, also those of the entities that the
  // readers walk by their own search (before, the import went on with the header's values
  // misread).
  Pairs shifted;
  shifted.section("HEADER").add(9, "$INSBASE").add(10, "0.0").add(20, "0.0").add(30, "0.0");
  shifted.endsec().section("ENTITIES").line(0, 0, 10, 0).line(10, 0, 10, 10).endsec().end();
  shifted.lines.erase(shifted.lines.begin() + 6);  // the code line " 10"
  Pairs header;
  header.section("HEADER").add(9, "$LUNITS").add(70, "1e10").endsec();
  header.section("ENTITIES").line(0, 0, 10, 0).endsec().end();
  for (Case& c : cases) c.drawing.endsec().end();
  std::vector<Case> all(std::begin(cases), std::end(cases));
  for (Case c : codes) {
    c.drawing.endsec().end();
    all.push_back(std::move(c));
  }
  all.push_back({"a unit flag beyond the integers", header, "1e10",
                 "1e+10 is no whole number from -32767 to 32767"});
  all.push_back({"a line deleted in the header", shifted, "0.0", "\"0.0\" is no group code"});
  for (const Case& c : all) {
    SCOPED_TRACE(c.what);
    fresh();
    const auto at = std::find(c.drawing.lines.begin(), c.drawing.lines.end(), c.bad);
    ASSERT_NE(at, c.drawing.lines.end());
    const long line = (at - c.drawing.lines.begin()) + 1;
    EXPECT_EQ(import(c.drawing, kCadNodeChains), kCadUnreadableLine);
    EXPECT_EQ(imp.message, "Error in File-data, " + std::string(c.fault) + " (line " +
                               std::to_string(line) + " of drawing)");
    EXPECT_EQ(imp.counter, line);
    EXPECT_EQ(imp.error_line, c.bad);
    EXPECT_EQ(get_numln(), 0);
    EXPECT_EQ(get_numnc(), 0);
  }
}

// Arcs that sweep 0.2 radians or less are never the reference: their polygons are counted
// against the largest radius of the drawing as read, not against a radius of 0. A sector of
// 10 degrees and radius 40 mm gets 5 chords (6 points) beside its two radii; before, the
// polygon went in 0.9-degree steps (11 chords), as though the drawing had no radius at all.
TEST_F(DxfImportDriver, ShortArcsKeepTheDrawingsLargestRadius) {
  const double end = 10.0 * std::acos(-1.0) / 180.0;
  Pairs p;
  p.section("ENTITIES").line(0, 0, 40, 0).line(0, 0, 40 * std::cos(end), 40 * std::sin(end));
  p.add(0, "ARC").add(8, "0").add(10, "0").add(20, "0").add(40, "40").add(50, "0").add(51, "10");
  p.endsec().end();
  EXPECT_EQ(import(p), 0);
  EXPECT_FLOAT_EQ(imp.xc, 0.0f);
  EXPECT_FLOAT_EQ(imp.yc, 0.0f);
  EXPECT_FLOAT_EQ(imp.stats.rmax, 0.04f);
  EXPECT_EQ(get_numln(), 2 + 5);
}

// A drawing beyond the point limit is refused with a failure status, not reported as imported
// (before, the status stayed 0 and the node-chain menu went on to mesh a drawing it lacked).
TEST_F(DxfImportDriver, TooManyPointsAreRefusedAndConvertNothing) {
  // 9999 lines give 10000 store points, 55 full arcs of the largest radius 181 each and the
  // circle 252: more than 20000, the store full on the way.
  Pairs lines;
  lines.section("ENTITIES").circle(0, 0, 40);
  for (int k = 0; k < 9999; ++k) lines.line(k * 1.0, 50, (k + 1) * 1.0, 50);
  for (int k = 0; k < 55; ++k)
    lines.add(0, "ARC").add(8, "0").add(10, "0").add(20, "0").add(40, "40").add(50, "0")
        .add(51, "359.9");
  lines.endsec().end();
  // 80 circles of the largest radius, 252 points each: the circles alone pass the limit.
  Pairs circles;
  circles.section("ENTITIES");
  for (int k = 0; k < 80; ++k) circles.circle(100.0 * k, 0, 40);
  circles.endsec().end();
  struct Case {
    const Pairs& drawing;
    int kind;
    const char* message;
  };
  const Case cases[] = {{lines, kCadNodeChains, " Limit of nodechains exeeded!!"},
                       {circles, kCadGeometry, " Limit of geometry points or lines exeeded!!"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    fresh();
    EXPECT_EQ(import(c.drawing, c.kind), kCadPointLimit);
    EXPECT_EQ(imp.message, c.message);
    EXPECT_EQ(get_numln(), 0);
    EXPECT_EQ(get_numnc(), 0);
  }
}

// An import that replaces the model deletes its lines and chains only once the drawing is
// taken: a drawing refused by its reader or by the point limit leaves them; one taken leaves
// its own lines alone. Before, the callers deleted the model before the file was read.
TEST_F(DxfImportDriver, TheModelIsReplacedOnlyByADrawingTaken) {
  Pairs good;
  good.section("ENTITIES").line(0, 0, 10, 0).line(10, 0, 10, 10).line(10, 10, 0, 0).endsec().end();
  Pairs bad;
  bad.section("ENTITIES").line(0, 0, 10, 0).add(0, "LINE").add(8, "0").add(10, "x1").add(20, "0")
      .add(11, "5").add(21, "5").endsec().end();
  Pairs circles;
  circles.section("ENTITIES");
  for (int k = 0; k < 80; ++k) circles.circle(100.0 * k, 0, 40);
  circles.endsec().end();
  struct Case {
    const char* what;
    const Pairs& drawing;
    int status;
    bool kept;
  };
  const Case cases[] = {{"taken", good, 0, false},
                        {"a value no number", bad, kCadUnreadableLine, true},
                        {"beyond the point limit", circles, kCadPointLimit, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    test::add_line(0.5f, 0.5f, 0.6f, 0.5f);
    test::add_line(0.6f, 0.5f, 0.6f, 0.6f);
    file = DxfFile(c.drawing.lines);
    imp = CadImport{};
    imp.kind = kCadGeometry;
    imp.replace_model = true;
    int status = -1;
    cad_to_fem(file, imp, status);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(get_numln(), c.kept ? 2 : 3);
    const PntTable& points = db().pnt_table;
    bool old_point = false;
    for (int key = 1; key <= points.hwm; ++key)
      old_point = old_point || (points.in_use(key) &&
                                std::fabs(points.x[static_cast<std::size_t>(key)] - 0.5f) < 1e-6f);
    EXPECT_EQ(old_point, c.kept);
  }
}

}  // namespace dxf_import_driver_test
}  // namespace quelm::model
