// The geometry menu's items beyond drawing, played from input logs: the input parameters
// (INPMOD), the geometry exchange file written and read back (SAVRST), and the CAD interface
// exporting the drawing as a DXF file with a script of the import (CAD).
#include "ui/geommenus/geometry_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "grf/view_state.h"
#include "io/files/file_dirs.h"
#include "io/files/file_units.h"
#include "io/files/model_file_state.h"
#include "base/control_state.h"
#include "model/chains/ndchn_delete.h"
#include "model/db/db_points_lines.h"
#include "model/db_test_helpers.h"
#include "model/templates/template_state.h"
#include "support/test_support.h"
#include "geom_menu_test_log.h"

namespace quelm::ui {
namespace geometry_menu_files_test {
namespace {

constexpr int kInputMode = 1, kExchange = 15, kCad = 16, kSave = 18;
constexpr int kResetRead = 1, kReadAdd = 2;

class GeomFiles : public test::GeomMenuScreen {
 protected:
  void SetUp() override {
    open("MFGEOM");
    state().io.model_file->model_name = "frame";
    model::test::add_line(0.0f, 0.0f, 0.02f, 0.0f);
    model::test::add_line(0.02f, 0.0f, 0.02f, 0.01f);
    save_model();
  }
  void play(test::StageLog& log) {
    log.menu(kSave);
    run(log, [] { fem_geom(); });
  }
  // The lines as end points in um, each from its smaller end, sorted.
  static std::vector<std::array<long, 4>> lines() {
    std::vector<std::array<long, 4>> out;
    for (const test::GeomLine& l : test::geom_lines()) {
      std::array<long, 2> a = {std::lround(1e6 * l.a[0]), std::lround(1e6 * l.a[1])};
      std::array<long, 2> b = {std::lround(1e6 * l.b[0]), std::lround(1e6 * l.b[1])};
      if (b < a) std::swap(a, b);
      out.push_back({a[0], a[1], b[0], b[1]});
    }
    std::sort(out.begin(), out.end());
    return out;
  }
};

// Co-system x/y kept, drawing factor 0.8 and maximum distance 2 (the pick tolerance a fiftieth of
// it); the locator terminator of the pointer asked and answered.
TEST_F(GeomFiles, InputModeSetsTheDrawingFactorAndThePickTolerance) {
  // The parameter file of the model, which the device box reads back.
  constexpr int kTextForm = 0;
  int param_unit = 0;
  io::file_open(dir.file("model.A7A"), kTextForm, io::kModeNew, param_unit);
  ASSERT_GT(param_unit, 0);
  state().io.file_units->param_unit = param_unit;
  state().io.file_dir_table->model_file_form = kTextForm;
  state().io.file_dir_table->model_input_form = kTextForm;
  control().device = kDevicePointer;
  test::StageLog log("MFGEOM");
  log.menu(kInputMode);
  log.lines.emplace_back("  COSYS         1");
  log.lines.emplace_back("  DFACT   0.8000    ");
  log.lines.emplace_back("  DMAX    2.000     ");
  log.lines.emplace_back("   <RETURN> ");
  log.integer("LOTERM", 13);
  play(log);
  EXPECT_FLOAT_EQ(grf::view().draw_param.shrink, 0.8f);
  EXPECT_FLOAT_EQ(grf::view().max_dist, 2.0f / 50.0f);
  EXPECT_EQ(control().coord_system, kCoordCartesian);
  EXPECT_EQ(grf::view().draw_param.locator_word, 1) << "terminator Yes";
  std::string name;
  io::file_close(param_unit, name, 1, io::kModeOld);
  state().io.file_units->param_unit = 0;
}

TEST_F(GeomFiles, TheGeometryIsWrittenAndTheModelKept) {
  const std::vector<std::array<long, 4>> frame = lines();
  ASSERT_EQ(frame.size(), 2u);
  grf::view().max_dist = 0.001f;
  test::StageLog log("MFGEOM");
  test::exchange_write(log, kExchange, "frame", "the frame");
  play(log);
  const std::string written = quelm::test::read_file(dir.file("frame.GEO"));
  EXPECT_NE(written.find("TITLE OF PROBLEM : the frame"), std::string::npos) << written;
  EXPECT_NE(written.find("\n           2\n"), std::string::npos) << "two lines\n" << written;
  EXPECT_EQ(lines(), frame) << "writing leaves the model as it was";
  EXPECT_FLOAT_EQ(grf::view().max_dist, 0.001f) << "the pick tolerance comes back";
}

// Read back into the menu, both lines come back, the second starting at the first one's end
// point, whether the file replaces the other model (" Reset & read") or joins it (" Read & add").
TEST_F(GeomFiles, TheWrittenGeometryReadsBack) {
  const std::vector<std::array<long, 4>> frame = lines();
  test::StageLog log("MFGEOM");
  test::exchange_write(log, kExchange, "frame", "the frame");
  play(log);
  struct Case {
    const char* name;
    int action;
  };
  for (const Case& c : {Case{"reset and read", kResetRead}, Case{"read and add", kReadAdd}}) {
    SCOPED_TRACE(c.name);
    // Another model: one line away from the frame.
    model::del_all_geom_lines();
    model::test::add_line(0.05f, 0.05f, 0.06f, 0.05f);
    save_model();
    test::StageLog again("MFGEOM");
    test::exchange_read(again, kExchange, c.action, "frame");
    play(again);
    std::vector<std::array<long, 4>> expected = frame;
    if (c.action == kReadAdd) expected.push_back({50000, 50000, 60000, 50000});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(lines(), expected);
    EXPECT_EQ(state().io.model_file->model_name, "frame");
  }
}

// Yes to the script question, EXPORT as DXF: the drawing is written, and the script repeats the
// import of the file named.
TEST_F(GeomFiles, CadExportWritesTheDrawingAndTheScript) {
  test::StageLog log("MFGEOM");
  log.menu(kCad).question("YN", 2);
  log.integer("TRSDIR", 2).integer("CADFOR", 2);
  test::save_dialog(log, "frame");
  play(log);
  const std::string dxf = quelm::test::read_file(dir.file("frame.dxf"));
  EXPECT_NE(dxf.find("LINE"), std::string::npos);
  EXPECT_EQ(lines().size(), 2u);
  const std::string script_name = state().model.templates->script_export.script_file_name;
  ASSERT_FALSE(script_name.empty());
  const std::string script = quelm::test::read_file(script_name);
  EXPECT_NE(script.find("m.dxf_filename"), std::string::npos) << script;
  EXPECT_NE(script.find("frame.dxf"), std::string::npos) << script;
  EXPECT_EQ(state().model.templates->script_export.script_recording, 0);
}

// Yes to the script question, then imports through the CAD interface in a batch run: the script
// repeats an import only when its drawing was taken. A value that is no number, an IGES file
// (of which only the unit is read) and a file not found are refused and record nothing; a
// circle alone (no line to set the window by) and the frame are taken and recorded with their
// files. Before, every refused import was recorded as well, and
// the script's replay refused it again.
TEST_F(GeomFiles, TheScriptRepeatsOnlyAnImportTaken) {
  const std::string frame = quelm::test::read_file(quelm::test::fixture("cad/frame.dxf"));
  quelm::test::write_file(dir.file("frame.dxf"), frame);
  std::string broken = frame;
  broken.replace(broken.find("\n 10\n10.0\n", broken.find("ENTITIES")), 12, "\n 10\nabc\n");
  quelm::test::write_file(dir.file("broken.dxf"), broken);
  // A circle alone: no line to set the window by, yet a drawing taken.
  const std::size_t entities = frame.find("  0\nLWPOLYLINE\n");
  const std::size_t entities_end = frame.find("  0\nENDSEC\n", entities);
  quelm::test::write_file(dir.file("circle.dxf"),
                          frame.substr(0, entities) +
                              "  0\nCIRCLE\n  8\nFRAME\n 10\n30.0\n 20\n15.0\n 40\n5.0\n" +
                              frame.substr(entities_end));
  std::string iges;
  for (const auto& [data, section] : std::vector<std::pair<std::string, char>>{
           {"a start record", 'S'}, {",,1Hx,1Hy,1Hz,1Hv,3,4,5,6,7,1Hq,1.0,6;", 'G'},
           {"S      1G      1", 'T'}}) {
    std::string r = data;
    r.resize(72, ' ');
    iges += r + section + "      1\n";
  }
  quelm::test::write_file(dir.file("part.igs"), iges);
  control().batch_mode = 1;  // the drawing replaces the model without a question
  struct Case {
    const char* file;
    int format;  // 1 IGES, 2 DXF
    bool taken;
  };
  const Case cases[] = {{"broken", 2, false}, {"part", 1, false}, {"missing", 2, false},
                        {"circle", 2, true},  {"frame", 2, true}};
  int recorded = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    test::StageLog log("MFGEOM");
    log.menu(kCad).question("YN", 2);
    log.integer("TRSDIR", 1).integer("CADFOR", c.format).menu(5);
    log.lines.emplace_back("  INPDIR ./                                       <RETURN>    0");
    log.lines.emplace_back("  OUTDIR ./                                       <RETURN>    0");
    log.lines.emplace_back("  FILNAM " + blank_pad(c.file, 255) + " <RETURN>    0");
    if (c.format == 1) log.integer("UNIT", 8);  // the file's " m" taken as offered
    play(log);
    recorded += c.taken ? 1 : 0;
    const std::string script_name = state().model.templates->script_export.script_file_name;
    const std::string script = script_name.empty() ? "" : quelm::test::read_file(script_name);
    std::size_t blocks = 0;
    for (std::size_t at = script.find("m.dxf_filename"); at != std::string::npos;
         at = script.find("m.dxf_filename", at + 1))
      ++blocks;
    EXPECT_EQ(blocks, static_cast<std::size_t>(recorded)) << script;
    if (c.taken) {
      EXPECT_NE(script.find("= '" + std::string(c.file) + ".dxf'"), std::string::npos) << script;
      EXPECT_GE(lines().size(), 5u) << "the drawing's lines";
    } else {
      EXPECT_EQ(lines().size(), 2u) << "the model as it was";
    }
    EXPECT_EQ(state().model.templates->script_export.script_recording, 0);
  }
  control().batch_mode = 0;
}

}  // namespace
}  // namespace geometry_menu_files_test
}  // namespace quelm::ui
