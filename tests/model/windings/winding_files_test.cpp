// The winding exchange file (WID) and the commutator current file (.cmm) against gfortran's
// files of the same formats, their round trips, and the refusals that change nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <numbers>
#include <vector>
#include <string>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "model/runs/multi_ctrl.h"
#include "io/files/file_units.h"
#include "io/files/model_file_state.h"
#include "model/db/db_record_change.h"
#include "model/db/db_relations.h"
#include "model/db/db_subregions_windings.h"
#include "model/geometry/coord_helpers.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/tpl_param_rec.h"
#include "model/windings/wdg_at_point.h"
#include "model/windings/winding_data.h"
#include "model/windings/wid_file.h"
#include "model/windings/winding_tables.h"
#include "ring_model.h"
#include "msk/mask_library.h"
#include "support/fake_terminal.h"
#include "support/test_support.h"
#include "ui/windings/cmm_file.h"
#include "ui/windings/winding_exchange.h"

namespace quelm::model {
namespace winding_files_test {
namespace {

std::string reference(const std::string& name) {
  return quelm::test::read_file(quelm::test::fixture("windings/" + name));
}

// The tables of the reference files: three coil sides (one at -30 degrees) and two windings.
void reference_tables(bool polar) {
  CoilSideTab& cs = windings().coil_sides;
  SavedWdgTab& sw = windings().saved;
  cs.num_coil_sides = 3;
  const int keys[3] = {1, -1, 2};
  const float turns[3] = {10, 10, 5};
  const float r[3] = {0.05f, 0.05f, 0.0555f}, phi[3] = {-30.0f, 90.0f, 200.0f};
  const float x[3] = {0.0433013f, 0.0f, -0.0521538f}, y[3] = {-0.025f, 0.05f, -0.0189826f};
  for (std::size_t i = 0; i < 3; ++i) {
    cs.cs_wkey[i] = keys[i];
    cs.cs_turns[i] = turns[i];
    if (polar) {
      pol_to_cart(r[i], phi[i] * 3.1415927f / 180.0f, cs.cs_x[i], cs.cs_y[i]);
    } else {
      cs.cs_x[i] = x[i];
      cs.cs_y[i] = y[i];
    }
  }
  sw.num_saved_wdgs = 2;
  sw.sw_key[0] = 1;
  sw.sw_cur1[0] = 2.5f;
  sw.sw_cur2[0] = 0.0f;
  sw.sw_type[0] = 1;
  sw.sw_key[1] = 2;
  sw.sw_cur1[1] = -1.0f;
  sw.sw_cur2[1] = 0.5f;
  sw.sw_type[1] = 1;
  state().model.tpl_params->wdg_location = 1;
}

std::string write_file(const quelm::test::ScratchDir& dir, int machine_type) {
  const std::string path = dir.file("out.WID");
  int unit = -1;
  io::file_open(path, io::kFormText, io::kModeNew, unit);
  EXPECT_EQ(write_wid_file(unit, "./motorwdg.WID", machine_type), 0);
  io::file_close_keep(unit);
  return path;
}

int read_file(const std::string& path, int& machine_type) {
  int unit = -1;
  io::file_open(path, io::kFormText, io::kModeOld, unit);
  const int status = read_wid_file(unit, machine_type);
  io::file_close_keep(unit);
  return status;
}

TEST(WidFileTest, WrittenAsGfortranWritesIt) {
  quelm::test::ScratchDir dir;
  reference_tables(true);
  EXPECT_EQ(quelm::test::read_file(write_file(dir, kMachineRotating)), reference("rotating.WID"));
  // Machine type 2: the x-y lines under the R/PHI header.
  reference_tables(false);
  EXPECT_EQ(quelm::test::read_file(write_file(dir, kMachineOther)), reference("type2.WID"));
}

TEST(WidFileTest, ReadBackGivesTheSameTables) {
  quelm::test::ScratchDir dir;
  reference_tables(true);
  const CoilSideTab written = windings().coil_sides;
  const std::string path = write_file(dir, kMachineRotating);
  windings().coil_sides = CoilSideTab{};
  windings().saved = SavedWdgTab{};
  state().model.tpl_params->wdg_location = 0;
  int machine_type = 0;
  ASSERT_EQ(read_file(path, machine_type), 0);
  EXPECT_EQ(machine_type, kMachineRotating);
  const CoilSideTab& cs = windings().coil_sides;
  ASSERT_EQ(cs.num_coil_sides, 3);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(cs.cs_wkey[i], written.cs_wkey[i]);
    EXPECT_NEAR(cs.cs_x[i], written.cs_x[i], 2e-7f);
    EXPECT_NEAR(cs.cs_y[i], written.cs_y[i], 2e-7f);
  }
  EXPECT_EQ(windings().saved.num_saved_wdgs, 2);
  EXPECT_EQ(windings().saved.sw_cur2[1], 0.5f);
  // The location code is read, also after a first pass without failure.
  EXPECT_EQ(state().model.tpl_params->wdg_location, 1);
}

// Coil sides all round the circle come back from the file at their places, to the file's four
// decimals of millimetres and degrees, those just short of minus half a turn included (a 4-byte
// polar form wrote them at 180 degrees, 2.6 um from their place at 50 mm).
TEST(WidFileTest, CoilSidesComeBackAtTheirPlacesAllRoundTheCircle) {
  quelm::test::ScratchDir dir;
  reference_tables(true);
  const double degrees[] = {-179.997, -179.9999, 179.999, -90.0, 0.0001, 123.4567};
  CoilSideTab& cs = windings().coil_sides;
  cs.num_coil_sides = static_cast<int>(std::size(degrees));
  for (std::size_t i = 0; i < std::size(degrees); ++i) {
    cs.cs_wkey[i] = 1;
    cs.cs_turns[i] = 1;
    cs.cs_x[i] = static_cast<float>(0.05 * std::cos(degrees[i] * std::numbers::pi / 180.0));
    cs.cs_y[i] = static_cast<float>(0.05 * std::sin(degrees[i] * std::numbers::pi / 180.0));
  }
  const CoilSideTab written = cs;
  const std::string path = write_file(dir, kMachineRotating);
  windings().coil_sides = CoilSideTab{};
  int machine_type = 0;
  ASSERT_EQ(read_file(path, machine_type), 0);
  ASSERT_EQ(windings().coil_sides.num_coil_sides, static_cast<int>(std::size(degrees)));
  for (std::size_t i = 0; i < std::size(degrees); ++i) {
    SCOPED_TRACE(degrees[i]);
    EXPECT_NEAR(windings().coil_sides.cs_x[i], written.cs_x[i], 2e-7f);
    EXPECT_NEAR(windings().coil_sides.cs_y[i], written.cs_y[i], 2e-7f);
  }
}

TEST(WidFileTest, TitleHoldsAtMostSeventySixCharacters) {
  const std::string title = wid_title(std::string(100, 'n') + ".WID");
  EXPECT_EQ(title.size(), 80u);
  EXPECT_EQ(title.find_last_not_of(' '), 75u);
  EXPECT_EQ(wid_title("./m.WID"), blank_pad("Windings input data: ./m", 80));
}

TEST(WidFileTest, DamagedFilesChangeNothing) {
  quelm::test::ScratchDir dir;
  reference_tables(true);
  const std::string good = quelm::test::read_file(write_file(dir, kMachineRotating));
  const WindingState before = windings();
  auto lines_cut = [&](int keep) {
    std::size_t at = 0;
    for (int i = 0; i < keep; ++i) at = good.find('\n', at) + 1;
    return good.substr(0, at);
  };
  const std::string cases[] = {
      lines_cut(8),                                          // breaks off in the coil sides
      lines_cut(12),                                         // breaks off in the windings
      "t\nNumber of coil sides:\n401\nType\n1\nhead\n",      // more coil sides than the table
      good.substr(0, good.find("           2\n W-Key")) + "           201\n",  // windings
      "t\nNumber of coil sides:\nthree\n",                   // not a number
  };
  for (const std::string& text : cases) {
    const std::string path = dir.file("bad.WID");
    quelm::test::write_file(path, text);
    int machine_type = 7;
    EXPECT_EQ(read_file(path, machine_type), 1) << text;
    EXPECT_EQ(machine_type, 7);
    EXPECT_EQ(windings().coil_sides, before.coil_sides);
    EXPECT_EQ(windings().saved, before.saved);
  }
  // Numbers that are not finite are refused at their line: a coil side's turns, radius or
  // angle, a saved winding's current.
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
  };
  struct NotFinite {
    std::string text;
    int line;
  };
  const NotFinite not_finite[] = {
      {replaced("10.0000           50.0000       330.0000", "nan           50.0000       330.0000"),
       7},
      {replaced("55.5000       200.0000", "inf       200.0000"), 9},
      {replaced("-1.00000000      0.500000000", "-1.00000000      -inf"), 14},
  };
  for (const NotFinite& c : not_finite) {
    const std::string path = dir.file("nan.WID");
    quelm::test::write_file(path, c.text);
    int machine_type = 7;
    std::string reason;
    int unit = -1;
    io::file_open(path, io::kFormText, io::kModeOld, unit);
    EXPECT_EQ(read_wid_file(unit, machine_type, &reason), 1) << c.text;
    io::file_close_keep(unit);
    EXPECT_EQ(reason, "a number is not finite (line " + std::to_string(c.line) + " of " + path +
                          ")");
    EXPECT_EQ(machine_type, 7);
    EXPECT_EQ(windings().coil_sides, before.coil_sides);
    EXPECT_EQ(windings().saved, before.saved);
  }
  // A file without the location code keeps the one of the model.
  state().model.tpl_params->wdg_location = 2;
  const std::string path = dir.file("short.WID");
  quelm::test::write_file(path, lines_cut(14));
  int machine_type = 0;
  EXPECT_EQ(read_file(path, machine_type), 0);
  EXPECT_EQ(state().model.tpl_params->wdg_location, 2);
}

// The refusal names the line the file stopped at; a file without a byte is said to be empty,
// not to stop at "line 0".
TEST(WidFileTest, TheRefusalOfAnEmptyFileSaysItIsEmpty) {
  quelm::test::ScratchDir dir;
  reference_tables(true);
  const WindingState before = windings();
  const std::string path = dir.file("a.WID");
  struct Case {
    std::string text;
    std::string reason;
  };
  const Case cases[] = {
      {"", "a record cannot be read (" + path + " is empty)"},
      {"\n", "a record cannot be read (line 1 of " + path + ")"},
      {"t\nNumber of coil sides:\n", "a record cannot be read (line 2 of " + path + ")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    quelm::test::write_file(path, c.text);
    int machine_type = 7, unit = -1;
    std::string reason;
    io::file_open(path, io::kFormText, io::kModeOld, unit);
    ASSERT_GT(unit, 0);
    EXPECT_EQ(read_wid_file(unit, machine_type, &reason), 1);
    io::file_close_keep(unit);
    EXPECT_EQ(reason, c.reason);
    EXPECT_EQ(machine_type, 7);
    EXPECT_EQ(windings().coil_sides, before.coil_sides);
  }
}

// A line longer than the bound of every text read is named with the bound, wherever it stands.
// Before, a coil side so long was refused at the line before it ("a coil side cannot be read
// (line 7 of ...)" for line 8), and one in place of the location code read as a file without
// it (status 0).
TEST(WidFileTest, ALineBeyondTheBoundIsNamed) {
  quelm::test::ScratchDir dir;
  reference_tables(true);
  const std::string good = quelm::test::read_file(write_file(dir, kMachineRotating));
  const WindingState before = windings();
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < good.size();) {
    const std::size_t end = good.find('\n', at);
    lines.push_back(good.substr(at, end - at));
    at = end + 1;
  }
  struct Case {
    int line;
    const char* words;
  };
  const Case cases[] = {
      {3, "a record cannot be read"},
      {8, "a coil side cannot be read"},
      {static_cast<int>(lines.size()) - 1, "a saved winding cannot be read"},
      {static_cast<int>(lines.size()), "a record cannot be read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i)
      text += (static_cast<int>(i) + 1 == c.line ? std::string((1u << 20) + 1, '1') : lines[i]) + "\n";
    const std::string path = dir.file("long.WID");
    quelm::test::write_file(path, text);
    state().model.tpl_params->wdg_location = 2;
    int machine_type = 7, unit = -1;
    std::string reason;
    io::file_open(path, io::kFormText, io::kModeOld, unit);
    EXPECT_EQ(read_wid_file(unit, machine_type, &reason), 1);
    io::file_close_keep(unit);
    EXPECT_EQ(reason, std::string(c.words) + " (line " + std::to_string(c.line) + " of " + path +
                          " is longer than 1048576 characters)");
    EXPECT_EQ(machine_type, 7);
    EXPECT_EQ(state().model.tpl_params->wdg_location, 2);
    EXPECT_EQ(windings().coil_sides, before.coil_sides);
    EXPECT_EQ(windings().saved, before.saved);
  }
}

// The three-phase ring turned by `offset` degrees, named "motor".
void wound_model(double offset = 0.0) {
  test::three_phase_ring(offset * 3.14159265358979 / 180.0);
  state().io.model_file->model_name = "motor";
}

TEST(WidFileTest, ExportedWindingsComeBackOnTheMesh) {
  quelm::test::ScratchDir dir;
  dir.enter();
  control().batch_mode = 1;
  wound_model();
  const int subregions = get_numsr();
  int machine_type = 0, status = 0;
  std::string message;
  ui::eximp_windings(ui::kWidExportAll, machine_type, get_numwb(), {}, status, message);
  ASSERT_EQ(status, 0) << message;
  EXPECT_EQ(machine_type, kMachineRotating);
  lua_del_all_coils();
  ASSERT_EQ(get_numwb(), 0);
  ASSERT_EQ(ui::import_wid_file(dir.file("motor.WID"), machine_type, message), 0) << message;
  EXPECT_EQ(get_numwb(), 3);
  EXPECT_EQ(get_numsr(), subregions);
  // Without windings nothing is written.
  lua_del_all_coils();
  ui::eximp_windings(ui::kWidExportAll, machine_type, 0, {}, status, message);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(message, " This model has no windings ");
}

TEST(CmmFileTest, ScriptWriterWritesThreeSixtyLessThePhaseAngles) {
  quelm::test::ScratchDir dir;
  dir.enter();
  wound_model(60.0);  // phase axes 90, 210, 330 degrees
  MachineParam& mp = *state().base.machine;
  mp.num_pol_pair = 1;
  mp.skew_angle = 7.5f;
  mp.nskew = 3;
  int status = 0;
  std::string message;
  ui::lua_cmm_generation(status, message);
  ASSERT_EQ(status, 0) << message;
  EXPECT_EQ(quelm::test::read_file(dir.file("motor_2p.cmm")), reference("motor_2p.cmm"));
  EXPECT_EQ(mp.move_period, 360.0f);
  EXPECT_EQ(state().io.model_file->model_name, "motor");
  lua_del_all_coils();
  ui::lua_cmm_generation(status, message);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(message, " This model has no windings ");
}

TEST(CmmFileTest, InteractiveWriterTakesItsStartValuesInBatch) {
  quelm::test::ScratchDir dir;
  dir.enter();
  control().batch_mode = 1;
  wound_model();
  windings().cmm.wdg_poles = 4;
  int n = 0;
  ui::create_cmm_file(n);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(quelm::test::read_file(dir.file("motor_4p.cmm")), reference("motor_4p.cmm"));
  EXPECT_EQ(state().calc.multi_ctrl->linear_flag, 0);
  const CadParamHistory::Slot& h = state().model.cad_history->slot(18);
  EXPECT_EQ(h.name, "GEN_CMM");
  EXPECT_EQ(h.entry, 4);
  EXPECT_EQ(h.values[1], 4.0f);
  EXPECT_EQ(control().model_part_idx, 18);
  // A pole number below 1 ends the writer without a file.
  windings().cmm.wdg_poles = 0;
  std::remove(dir.file("motor_4p.cmm").c_str());
  ui::create_cmm_file(n);
  EXPECT_FALSE(std::filesystem::exists(dir.file("motor_4p.cmm")));
}

TEST(CmmFileTest, InteractiveWriterReadsItsValuesOnTheMask) {
  quelm::test::ScratchDir dir;
  dir.enter();
  wound_model();
  windings().cmm.wdg_poles = 4;
  auto term = quelm::test::install_fake_terminal();
  msk::mskinit("MFBLANK");
  // All windings; 4 poles, a linear period of 250 mm, skew -5, 2 steps, the shape as shown;
  // then the output-file dialog, folder and name kept.
  term->type("\r4\r250\r-5\r2\r\r" "\r\r");
  int n = 0;
  ui::create_cmm_file(n);
  EXPECT_EQ(quelm::test::read_file(dir.file("motor_4p.cmm")), "           3\n           1\n"
            "           2\n           3\n   250.000000    \n   5.00000000    \n           2\n");
  EXPECT_EQ(state().calc.multi_ctrl->linear_flag, 1);
  EXPECT_EQ(state().base.machine->skew_angle, 5.0f);
  EXPECT_EQ(state().base.machine->move_period, 250.0f);
  EXPECT_TRUE(term->input.empty());
}

TEST(CmmFileTest, NoFileWithoutSavedWindings) {
  quelm::test::ScratchDir dir;
  dir.enter();
  control().batch_mode = 1;
  // A winding of bars with given current is not saved by the winding selection.
  wound_model();
  windings().cmm.wdg_poles = 2;
  for (int wb = 1; wb <= 3; ++wb) {
    std::vector<std::int32_t> ses;
    int key = wb;
    get_wb_se(kByKey, key, ses);
    for (std::int32_t se : ses) change_se(se, [](SeFields& f) { f.cond_typ = kWdgBarCurrent; });
  }
  int n = 0;
  testing::internal::CaptureStderr();
  ui::create_cmm_file(n);
  testing::internal::GetCapturedStderr();
  EXPECT_FALSE(std::filesystem::exists(dir.file("motor_2p.cmm")));
}

}  // namespace
}  // namespace winding_files_test
}  // namespace quelm::model
