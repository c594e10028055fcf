// The node-chain menu played from input logs over a square of four chains, 20 mm a side: chains
// drawn along a line with the three distributions (node counts and spacings against hand
// values), arcs about the origin in a polar model and the answers to the circle questions,
// deletion one by one with the undo key, the count of the nodes in a polygon, SEL_AA before
// DEF_NC, free points, chains along a side of a selected geometry area, the template tables a
// new model starts DEFNUT with, and QUIT reading the model file
// back.
#include "ui/meshmenus/ndchn_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "app/app_messages.h"
#include "base/control_state.h"
#include "base/program_state.h"
#include "grf/view_state.h"
#include "io/files/model_file_state.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_node_chains.h"
#include "model/chains/ndchn_delete.h"
#include "model/db/db_nodes.h"
#include "model/db/db_points_lines.h"
#include "model/db/model_db.h"
#include "model/db/point_search.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/script_export_state.h"
#include "model/templates/template_state.h"
#include "model/db_test_helpers.h"
#include "store/modelfile/model_file.h"
#include "support/test_support.h"
#include "ui/meshmenus/ndchn_dialogs.h"
#include "ui/stagemenus/stage_menu_model.h"

namespace quelm::ui {
namespace ndchn_menu_test {
namespace {

constexpr double kSide = 0.02;

class NdchnMenu : public test::StageMenuScreen {
 protected:
  void SetUp() override {
    begin("MFNDCHN", "chains.I7");
    square();
  }
  // The square alone as the model and the model file.
  void square() {
    model::del_all_ndchns();
    const int a = model::test::add_node(0, 0), b = model::test::add_node(kSide, 0),
              c = model::test::add_node(kSide, kSide), d = model::test::add_node(0, kSide);
    model::test::add_chain(a, b);
    model::test::add_chain(b, c);
    model::test::add_chain(c, d);
    model::test::add_chain(d, a);
    save_model();
  }
  void run(const test::StageLog& log) {
    log.play(dir, "ndchn.MLO");
    int group = 0, entry = 0;
    try {
      fem_ndchn(group, entry);
    } catch (...) {
      ADD_FAILURE() << screen_row(23) << "\n" << screen_row(24) << "\nread "
                    << state().msk.masks->log_line_count;
    }
    EXPECT_TRUE(log.all_read()) << state().msk.masks->log_line_count;
  }
  // The nodes of the model on the line y = `y` (within 1 um), sorted by x, in mm.
  static std::vector<double> nodes_on(double y) {
    std::vector<double> xs;
    const int hwm = model::db().nod_table.hwm;
    for (int key = 1; key <= hwm; ++key) {
      model::NodFields f;
      int k = key;
      if (!model::read_nod_raw(model::kByKey, k, f)) continue;
      if (std::abs(f.y - y) < 1e-6) xs.push_back(1000.0 * f.x);
    }
    std::sort(xs.begin(), xs.end());
    return xs;
  }
  static std::string dump_nodes() {
    std::string out;
    for (int key = 1; key <= model::db().nod_table.hwm; ++key) {
      model::NodFields f;
      int k = key;
      if (model::read_nod_raw(model::kByKey, k, f))
        out += std::to_string(1000 * f.x) + "," + std::to_string(1000 * f.y) + " ";
    }
    return out;
  }
  // Radii (mm) of the nodes that are not corners of the square.
  static std::vector<double> new_node_radii() {
    std::vector<double> rs;
    const int hwm = model::db().nod_table.hwm;
    auto corner = [](double v) { return std::abs(v) < 1e-9 || std::abs(v - kSide) < 1e-9; };
    for (int key = 1; key <= hwm; ++key) {
      model::NodFields f;
      int k = key;
      if (!model::read_nod_raw(model::kByKey, k, f) || (corner(f.x) && corner(f.y))) continue;
      rs.push_back(1000.0 * std::hypot(f.x, f.y));
    }
    return rs;
  }
};

TEST(SkinDepth, MillimetresForCopperAndIron) {
  struct Case {
    float f, sigma, mu_r, mm;
  };
  const Case cases[] = {{50, 5.6e7f, 1, 9.51f}, {50, 1e7f, 1000, 0.712f}, {1000, 5.6e7f, 1, 2.127f}};
  for (const Case& c : cases) EXPECT_NEAR(skin_depth_mm(c.f, c.sigma, c.mu_r), c.mm, 0.005) << c.f;
}

// Along y = 10 mm from x = 0 to 20 mm, five nodes wanted.
TEST_F(NdchnMenu, ChainsAlongALineWithTheThreeDistributions) {
  struct Case {
    const char* name;
    int type;
    std::vector<double> expected;  // node x in mm
  };
  // Square: elements growing by 1.6^0.7 from e1 = 0.6 L / (1.6^3.5 - 1) = 2.871 mm.
  // Skin depth (f 50 Hz, 5.6e7 S/m, mu_r 1: 9.51 mm, 3 nodes a depth): e1 = 0.631 delta / 2,
  // then factors growing by 5 %, the last inner node halfway to the end.
  const Case cases[] = {
      {"equidistant", kFunctionEquidistant, {0, 5, 10, 15, 20}},
      {"square", kFunctionSquare, {0, 2.871, 6.860, 12.403, 20}},
      {"skin depth", kFunctionExponent, {0, 3.000, 6.150, 13.075, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    square();
    test::StageLog log("MFNDCHN");
    log.menu(kNdDefFl).integer("FMODEF", c.type);
    if (c.type == kFunctionEquidistant) {
      log.integer("NUMND", 5);
    } else if (c.type == kFunctionSquare) {
      log.integer("MODE", 6).integer("NUMND", 5);
    } else {
      log.real("FRENCY", 50).real("CONDUC", 5.6e7).real("FEPERM", 1).real("DELTA", 9.51);
      log.integer("MODE", 6).integer("NUMND", 3);
    }
    log.pick(0, 0.01).pick(kSide, 0.01).question("YN", 1);
    if (c.type == kFunctionSquare) log.question("YN", 1);  // first length not picked
    log.stop().menu(kNdExit);
    run(log);
    const std::vector<double> xs = nodes_on(0.01);
    std::string got;
    for (double x : xs) got += std::to_string(x) + " ";
    ASSERT_EQ(xs.size(), c.expected.size()) << got;
    for (std::size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], c.expected[i], 0.005) << i;
    // The chains along the line, and the two sides of the square split at its ends.
    EXPECT_EQ(model::get_numnc(), 4 + static_cast<int>(c.expected.size()) - 1 + 2);
  }
}

TEST_F(NdchnMenu, NoFrequencyFallsBackToEquidistant) {
  test::StageLog log("MFNDCHN");
  log.menu(kNdDefFl).integer("FMODEF", kFunctionExponent).real("FRENCY", 0);
  log.integer("MODE", 6).integer("NUMND", -3);  // the absolute value is taken
  log.pick(0, 0.01).pick(kSide, 0.01).question("YN", 1).stop().menu(kNdExit);
  run(log);
  const std::vector<double> xs = nodes_on(0.01);
  ASSERT_EQ(xs.size(), 3u);
  EXPECT_NEAR(xs[1], 10.0, 1e-3);
  EXPECT_EQ(model::ndchn_state().menu_defaults.nodes, 3);
}

TEST_F(NdchnMenu, ArcsAboutTheOriginInAPolarModel) {
  control().coord_system = kCoordPolar;
  const double r = 0.01;
  struct Case {
    const char* name;
    double end_deg;
    int circle, again;  // answers: 1 No, 2 Yes; 0 not asked
    bool built, on_circle;
  };
  const Case cases[] = {
      {"quarter arc", 90, 2, 0, true, true},
      {"straight on No", 90, 1, 0, true, false},
      {"beyond half a turn, refused", 200, 2, 1, false, true},
      {"beyond half a turn, built", 200, 2, 2, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    square();
    control().coord_system = kCoordPolar;
    const double a = c.end_deg * M_PI / 180.0;
    test::StageLog log("MFNDCHN");
    log.menu(kNdDefFl).integer("FMODEF", kFunctionEquidistant).integer("NUMND", 5);
    log.pick(r, 0).pick(r * std::cos(a), r * std::sin(a)).question("YN", c.circle);
    if (c.again != 0) log.question("YN", c.again);
    log.stop().menu(kNdExit);
    run(log);
    EXPECT_EQ(control().coord_system, kCoordPolar);
    const std::vector<double> rs = new_node_radii();
    if (!c.built) {
      EXPECT_TRUE(rs.empty());
      EXPECT_EQ(model::get_numnc(), 4);
      continue;
    }
    ASSERT_GE(rs.size(), 5u);
    // The end of the chain where it was picked: also the far end of the arc beyond 180 degrees.
    float ex = static_cast<float>(r * std::cos(a)), ey = static_cast<float>(r * std::sin(a));
    int key = 0, status = 1;
    model::find_nod_near(ex, ey, 0.01f, key, status);
    EXPECT_EQ(status, 0) << dump_nodes();
    if (c.on_circle) {
      for (double ri : rs) EXPECT_NEAR(ri, 10.0, 1e-3);
    } else {
      // The middle node of the straight chord lies at r cos 45 degrees.
      EXPECT_NEAR(*std::min_element(rs.begin(), rs.end()), 10.0 * std::cos(M_PI / 4), 1e-3);
    }
  }
}

TEST_F(NdchnMenu, DeleteSingleAndTheUndoKey) {
  test::StageLog log("MFNDCHN");
  log.menu(kNdDelSq).pick(0.01, 0.0).pick(0.0, 0.0, 0).pick(kSide, 0.01).stop().menu(kNdExit);
  run(log);
  // The first deletion was taken back by the undo key, the second stands.
  EXPECT_EQ(model::get_numnc(), 3);
  EXPECT_EQ(nodes_on(0.0).size(), 2u);
}

TEST_F(NdchnMenu, DeletingWithoutChainsTakesNoUndoPoint) {
  model::del_all_ndchns();
  save_model();
  test::StageLog log("MFNDCHN");
  log.menu(kNdDelSq).menu(kNdDelNc).menu(kNdUndo).menu(kNdQuit);
  run(log);
  EXPECT_EQ(state().io.model_file->saved(io::WorkBuffer::Temporary), 0);
}

TEST_F(NdchnMenu, CountNodesInAPolygon) {
  test::StageLog log("MFNDCHN");
  log.menu(kNdClear).question("YNCACC", 4);
  log.pick(-0.001, -0.001).pick(0.021, -0.001).pick(0.021, 0.021).pick(-0.001, 0.021).stop();
  log.menu(kNdQuit);
  run(log);
  // The four chains selected, plus one.
  EXPECT_NE(grf::view().gr_message.find("Number of Nodes in Range: 5"), std::string::npos)
      << grf::view().gr_message;
}

TEST_F(NdchnMenu, DefineOnGeometryFirstAsksForTheArea) {
  test::StageLog log("MFNDCHN");
  log.menu(kNdDefNc).menu(kNdQuit);
  term->type("\r");
  run(log);
  EXPECT_NE(sent.find(" Define geometry area first !!"), std::string::npos);
}

// DEFNUT on a model of fewer than two chains starts the templates afresh: the template history
// and the template entry list are reset (names blank, the flag and both count words 1, all else
// 0), whatever a model before left in them.
TEST_F(NdchnMenu, TheTemplatesOfANewModelStartFromAResetTable) {
  model::del_all_ndchns();
  save_model();
  model::init_cad_param();
  app::install_app_messages();
  model::CadParamHistory& history = *state().model.cad_history;
  history.slot(3).name = "STATOR_3";
  history.slot(3).values[0] = 7.0f;
  model::TplEntryList& list = *state().model.tpl_entries;
  list.n_high = 4;
  list.entries[2].name = "ROTOR";
  list.entries[2].codes = {5, 0, 0, 0, 9};
  list.entries[24].x = 0.5f;
  state().model.templates->tpl_recorded_flag = -1;

  test::StageLog log("MFNDCHN");
  log.menu(kNdDefnut);
  // The machine panel of the CAD model menu (12 slots, 4 poles), then RETURN.
  log.integer("VAL_1", 12).integer("VAL_2", 4).integer("VAL_3", 1).integer("VAL_4", 3);
  log.integer("VAL_6", 0).real("VAL_8", 0.0).integer("VAL_6", 0).real("VAL_8", 0.0).menu(20);
  log.menu(kNdQuit);
  run(log);

  EXPECT_EQ(history.slot(3).name.text(), "");
  EXPECT_EQ(history.slot(3).values[0], 0.0f);
  EXPECT_EQ(list.n_high, 0);
  for (std::size_t k : {std::size_t{0}, std::size_t{2}, std::size_t{24}}) {
    const model::TplEntryList::Entry& e = list.entries[k];
    EXPECT_TRUE(e.name.is_blank()) << k;
    EXPECT_EQ(e.x, 0.0f) << k;
    EXPECT_EQ(e.codes, (std::array<std::int32_t, 5>{0, 1, 1, 1, 0})) << k;
  }
  EXPECT_EQ(state().model.templates->tpl_recorded_flag, 1) << "the group the CAD model menu left";
}

// DEF_FR: a free polyline of chains from corner to corner through a picked point inside.
TEST_F(NdchnMenu, FreePointsMakeAPolylineOfChains) {
  test::StageLog log("MFNDCHN");
  log.menu(kNdDefFr).pick(0, 0).pick(0.01, 0.01).pick(kSide, kSide).stop().menu(kNdExit);
  run(log);
  EXPECT_EQ(model::get_numnc(), 6);
  const std::vector<double> xs = nodes_on(0.01);
  ASSERT_EQ(xs.size(), 1u) << dump_nodes();
  EXPECT_NEAR(xs[0], 10.0, 1e-3);
}

// A closed area of geometry lines without chains: the square of side kSide at the origin.
void square_of_geometry_lines() {
  const float c[4][2] = {{0, 0}, {kSide, 0}, {kSide, kSide}, {0, kSide}};
  int points[4] = {};
  for (int k = 0; k < 4; ++k) {
    model::nxt_ptkey(points[k]);
    model::writ_pnt(points[k], c[k][0], c[k][1]);
  }
  for (int k = 0; k < 4; ++k) {
    int line = 0;
    model::nxt_lnkey(line);
    model::writ_lin(line, points[k], points[(k + 1) % 4]);
  }
}

// SEL_AA picks a closed geometry area (a square of geometry lines without chains), DEF_NC lays
// five equidistant nodes along the side picked by its two ends.
TEST_F(NdchnMenu, ChainsOnTheSideOfASelectedGeometryArea) {
  model::del_all_ndchns();
  square_of_geometry_lines();
  save_model();
  test::StageLog log("MFNDCHN");
  log.menu(kNdSelAa).pick(0.01, 0.01);
  log.menu(kNdDefNc).integer("FMODEF", kFunctionEquidistant).integer("NUMND", 5);
  log.integer("PMODE", kPickEntryBase + 1).pick(0, 0).pick(kSide, 0).stop().menu(kNdExit);
  run(log);
  const std::vector<double> xs = nodes_on(0.0);
  ASSERT_EQ(xs.size(), 5u) << dump_nodes();
  for (std::size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], 5.0 * static_cast<double>(i), 1e-3);
  EXPECT_EQ(model::get_numnc(), 4);
}

// With the POLYLINE pick mode one pick in the middle of a side lays the chain of that side,
// from corner to corner.
TEST_F(NdchnMenu, APolylinePickInTheMiddleOfASideLaysThatSide) {
  model::del_all_ndchns();
  square_of_geometry_lines();
  save_model();
  test::StageLog log("MFNDCHN");
  log.menu(kNdSelAa).pick(0.01, 0.01);
  log.menu(kNdDefNc).integer("FMODEF", kFunctionEquidistant).integer("NUMND", 5);
  log.integer("PMODE", kPickEntryBase + 2).pick(0.01, 0).stop().menu(kNdExit);
  run(log);
  const std::vector<double> xs = nodes_on(0.0);
  ASSERT_EQ(xs.size(), 5u) << dump_nodes() << "\n" << screen_row(24);
  for (std::size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], 5.0 * static_cast<double>(i), 1e-3);
}

// DEF_FR leaves the settings equidistant and dense at the end, which DEF_NC keeps for the
// skin-depth distribution (it asks the density mode for the square one only): after a DEF_FL
// dense at the begin, the side of a selected area is laid dense at its begin, and after DEF_FR
// in between, dense at its end.
TEST_F(NdchnMenu, FreePointsLeaveTheSkinDepthChainsDenseAtTheEnd) {
  for (const bool free_points : {false, true}) {
    SCOPED_TRACE(free_points);
    model::del_all_ndchns();
    square_of_geometry_lines();
    save_model();
    test::StageLog log("MFNDCHN");
    log.menu(kNdDefFl).integer("FMODEF", kFunctionExponent).real("FRENCY", 50);
    log.real("CONDUC", 5.6e7).real("FEPERM", 1).real("DELTA", 5.0);
    log.integer("MODE", kDensityEntryBase + 2).integer("NUMND", 3).stop();
    if (free_points) log.menu(kNdDefFr).stop();
    log.menu(kNdSelAa).pick(0.01, 0.01);
    log.menu(kNdDefNc).integer("FMODEF", kFunctionExponent).integer("NUMND", 8);
    log.integer("PMODE", kPickEntryBase + 1).pick(0, 0).pick(kSide, 0).stop().menu(kNdExit);
    run(log);
    const std::vector<double> xs = nodes_on(0.0);
    ASSERT_GE(xs.size(), 4u) << dump_nodes();
    const double first = xs[1] - xs[0], last = xs[xs.size() - 1] - xs[xs.size() - 2];
    if (free_points) {
      EXPECT_LT(last, first) << dump_nodes();
    } else {
      EXPECT_LT(first, last) << dump_nodes();
    }
  }
}

TEST_F(NdchnMenu, QuitReadsTheModelBack) {
  test::StageLog log("MFNDCHN");
  log.menu(kNdDelSq).pick(0.01, 0.0).stop().menu(kNdQuit);
  run(log);
  EXPECT_EQ(model::get_numnc(), 4);
}

// Yes to the script question, then CAD imports of node chains: the script repeats an import
// only when its drawing was taken. An IGES file, of which only the unit is read, is refused and
// records nothing; the frame of tests/fixtures/cad/frame.dxf without its tables (the layer
// typed) comes in as chains and is recorded with its file. Before, the refused import was
// recorded as well, and the block named the model as the drawing to import.
TEST_F(NdchnMenu, TheScriptRepeatsOnlyAnImportTaken) {
  state().io.model_file->model_name = "chains";
  const std::string frame = quelm::test::read_file(quelm::test::fixture("cad/frame.dxf"));
  const std::size_t from = frame.find("  0\nLWPOLYLINE\n");
  const std::size_t to = frame.find("  0\nENDSEC\n", from);
  quelm::test::write_file(dir.file("outline.dxf"), "  0\nSECTION\n  2\nENTITIES\n" +
                                                       frame.substr(from, to - from) +
                                                       "  0\nENDSEC\n  0\nEOF\n");
  std::string iges;
  for (const auto& [data, section] : std::vector<std::pair<std::string, char>>{
           {"a start record", 'S'}, {",,1Hx,1Hy,1Hz,1Hv,3,4,5,6,7,1Hq,1.0,6;", 'G'},
           {"S      1G      1", 'T'}}) {
    std::string r = data;
    r.resize(72, ' ');
    iges += r + section + "      1\n";
  }
  quelm::test::write_file(dir.file("part.igs"), iges);
  struct Case {
    const char* file;
    int format;  // 1 IGES, 2 DXF
    bool taken;
  };
  int recorded = 0;
  for (const Case& c : {Case{"part", 1, false}, Case{"outline", 2, true}}) {
    SCOPED_TRACE(c.file);
    test::StageLog log("MFNDCHN");
    log.menu(kNdCad).question("YN", 2);
    log.integer("TRSDIR", 1).question("YN", 2);  // the node chains there replaced
    log.integer("CADFOR", c.format).menu(5);
    log.lines.emplace_back("  INPDIR ./                                       <RETURN>    0");
    log.lines.emplace_back("  OUTDIR ./                                       <RETURN>    0");
    log.lines.emplace_back("  FILNAM " + blank_pad(c.file, 255) + " <RETURN>    0");
    if (c.format == 1) {
      log.integer("UNIT", 8);  // the file's " m" taken as offered
    } else {
      // No layer table: said, and the layer typed.
      log.lines.emplace_back("%%MSGKEY");
      log.lines.emplace_back("MFCADEX  8 20  2 47");
      log.lines.emplace_back("  . DXFLAY " + blank_pad("FRAME", 40) + " <RETURN>    0");
    }
    log.question("YN", 1);  // the drawing's lines as they are
    if (!c.taken) log.lines.emplace_back("%%MSGKEY");  // the refusal
    log.menu(kNdExit);
    run(log);
    recorded += c.taken ? 1 : 0;
    const std::string script_name = state().model.templates->script_export.script_file_name;
    const std::string script = script_name.empty() ? "" : quelm::test::read_file(script_name);
    std::size_t blocks = 0;
    for (std::size_t at = script.find("m.dxf_filename"); at != std::string::npos;
         at = script.find("m.dxf_filename", at + 1))
      ++blocks;
    EXPECT_EQ(blocks, static_cast<std::size_t>(recorded)) << script;
    EXPECT_EQ(model::get_numnc() > 4, c.taken) << model::get_numnc();
    // The block names the drawing imported, not the model.
    if (c.taken) {
      EXPECT_NE(script.find("m.dxf_filename    = 'outline.dxf'"), std::string::npos) << script;
    }
  }
}

}  // namespace
}  // namespace ndchn_menu_test
}  // namespace quelm::ui
