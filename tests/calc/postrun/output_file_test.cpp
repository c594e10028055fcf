// The position value files of the last runs: their rows against the gfortran references, the
// switches, runs without positions, a file that cannot be opened, and the rows as awk and
// Octave read them.
#include "calc/postrun/output_file.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/messages.h"
#include "base/program_state.h"
#include "io/files/file_dirs.h"
#include "io/files/model_file_state.h"
#include "model/runs/multi_ctrl.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace output_file_test {
namespace {

namespace fs = std::filesystem;

// The protocol lines and the names the output-file dialog was offered; `redirect` replaces
// the next offered name.
class Sink : public MessageSink {
 public:
  void write_mess(std::string_view text) override { messages.emplace_back(text); }
  void write_mess_at(int, int, int, std::string_view) override {}
  void write_protocol_line(std::string_view text) override { protocol.emplace_back(text); }
  void ask_output_file(std::string& path, std::string_view, int& status) override {
    if (!redirect.empty()) path = redirect;
    redirect.clear();
    offered.push_back(path);
    status = 0;
  }
  std::vector<std::string> protocol, offered, messages;
  std::string redirect;
};

// The values of the references (tests/fixtures/templates/position_files.f90).
constexpr int kCount = 5;
constexpr std::array<float, kCount> kPositions = {0.0f, 0.5f, 1.0471976f, 6.2831855f, -0.25f};
constexpr std::array<float, kCount> kTorque = {1.5f, -12.3456f, 123456789.0f, 0.00004f,
                                               -0.00005f};
constexpr std::array<std::array<float, 3>, kCount> kFlux = {{{0.0123f, -0.5f, 2.125f},
                                                             {1.0f, 2.0f, -3.0f},
                                                             {123456789.0f, 0.004f, -0.006f},
                                                             {-1.5f, 0.0f, 1.5f},
                                                             {99.999f, -99.995f, 0.125f}}};

class PositionFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    auto s = std::make_unique<Sink>();
    sink = s.get();
    state().base.messages = std::move(s);
    std::string in, out = dir.path().string() + "/";
    io::file_dirs(io::kDirsStore, io::kKindResult, in, out);
    state().io.model_file->model_name = "motor";
  }

  // The reference values in the no-load tables.
  static void fill_noload() {
    MultiPosTab& t = *state().calc.multi_pos;
    PosResultTables& r = t.results;
    t.noload_pos_count = kCount;
    for (int p = 1; p <= kCount; ++p) {
      const auto u = static_cast<std::size_t>(p - 1);
      r.noload[PosResultTables::kNoloadPositions][u] = kPositions[u];
      r.noload[PosResultTables::kNoloadTorque][u] = kTorque[u];
      r.noload[PosResultTables::kNoloadForce1][u] = 1e3f;  // not written
      for (int w = 1; w <= 3; ++w)
        r.q3[PosResultTables::wdg_index(p, w)] = kFlux[u][static_cast<std::size_t>(w - 1)];
    }
  }
  // The reference values in the load tables at current step 2 and angle step 3; the other
  // steps hold other values.
  static void fill_load() {
    MultiPosTab& t = *state().calc.multi_pos;
    MultiCtrl& mc = *state().calc.multi_ctrl;
    PosResultTables& r = t.results;
    t.load_pos_count = kCount;
    mc.n_cur = 2;
    mc.n_beta = 3;
    r.pos_torque.size_for(kCount, 1, 2, 3);
    r.flux_grid.size_for(kCount, 4, 2, 3);
    for (int p = 1; p <= kCount; ++p) {
      const auto u = static_cast<std::size_t>(p - 1);
      r.pos_value[u] = kPositions[u];
      r.pos_torque.ref(p, 1, 1, 3) = 7.0f;
      r.pos_torque.ref(p, 1, 2, 2) = 7.0f;
      r.pos_torque.ref(p, 1, 2, 3) = kTorque[u];
      for (int w = 1; w <= 3; ++w) {
        r.flux_grid.ref(p, w, 1, 3) = 7.0f;
        r.flux_grid.ref(p, w, 2, 3) = kFlux[u][static_cast<std::size_t>(w - 1)];
      }
      r.flux_grid.ref(p, 4, 2, 3) = 7.0f;  // a fourth column is not written
    }
  }

  // Runs output_file with the switches; the files written, by kind.
  std::vector<std::string> written(const std::array<float, 4>& par) {
    sink->offered.clear();
    status = -1;
    output_file(par, status, text);
    std::vector<std::string> kinds;
    for (const std::string& path : sink->offered)
      kinds.push_back(fs::path(path).extension().string());
    return kinds;
  }
  // The rows of a file from its first line "Number of position values:" on, and the number of
  // header lines before it.
  static std::string rows(const std::string& path, int* header_lines = nullptr) {
    const std::string all = quelm::test::read_file(path);
    const std::size_t at = all.find("Number of position values:");
    if (at == std::string::npos) return "";
    if (header_lines != nullptr) {
      *header_lines = 0;
      for (std::size_t i = 0; i < at; ++i)
        if (all[i] == '\n') ++*header_lines;
    }
    return all.substr(at);
  }
  static std::string reference(const char* name) {
    return quelm::test::read_file(quelm::test::fixture(std::string("templates/") + name));
  }

  quelm::test::ScratchDir dir;
  Sink* sink = nullptr;
  int status = -1;
  std::string text;
};

TEST_F(PositionFiles, TheRowsOfEveryFileAreThoseOfTheReference) {
  fill_noload();
  fill_load();
  EXPECT_EQ(written({1, 1, 1, 1}),
            (std::vector<std::string>{".potnol", ".potlo", ".potnlfl", ".potlfl"}));
  EXPECT_EQ(status, 0) << text;
  ASSERT_EQ(sink->offered.size(), 4u);
  const char* refs[] = {"position_torque.txt", "position_torque.txt", "position_flux.txt",
                        "position_flux.txt"};
  for (std::size_t k = 0; k < 4; ++k) {
    SCOPED_TRACE(sink->offered[k]);
    EXPECT_EQ(quelm::test::file_difference(rows(sink->offered[k]), reference(refs[k])), "");
  }
  // The position of 0.5 rad in 12 columns; each file's header names its run.
  EXPECT_NE(rows(sink->offered[0]).find("\n       28.65\t"), std::string::npos);
  EXPECT_NE(quelm::test::read_file(sink->offered[0]).find(" write data in ascii file: NOLOAD"),
            std::string::npos);
  EXPECT_NE(quelm::test::read_file(sink->offered[3]).find(" write data in ascii file: LOAD"),
            std::string::npos);
  ASSERT_EQ(sink->protocol.size(), 1u);
  EXPECT_EQ(sink->protocol[0], std::string(" WRITE OUTPUT_FILE") + std::string(62, ' '));
}

TEST_F(PositionFiles, OnlySwitchedFilesOfRunsWithPositionsAreWritten) {
  struct Case {
    const char* what;
    std::array<float, 4> par;
    bool noload, load;
    std::vector<std::string> kinds;
  };
  const Case cases[] = {
      {"all switches 0", {0, 0, 0, 0}, true, true, {}},
      {"negative switches", {-1, -2, -0.5f, -3}, true, true, {}},
      {"the load flux only", {0, 0, 0, 15}, true, true, {".potlfl"}},
      {"no load run", {1, 1, 1, 1}, true, false, {".potnol", ".potnlfl"}},
      {"no runs", {1, 1, 1, 1}, false, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset_state();
    SetUp();
    if (c.noload) fill_noload();
    if (c.load) fill_load();
    EXPECT_EQ(written(c.par), c.kinds);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(sink->protocol, std::vector<std::string>{std::string(" WRITE OUTPUT_FILE") +
                                                       std::string(62, ' ')});
  }
}

TEST_F(PositionFiles, AFileThatCannotBeOpenedIsAnErrorAndTheOthersAreWritten) {
  fill_noload();
  sink->redirect = (dir.path() / "missing" / "motor.potnol").string();
  EXPECT_EQ(written({1, 0, 1, 0}), (std::vector<std::string>{".potnol", ".potnlfl"}));
  EXPECT_EQ(status, 1);
  EXPECT_EQ(text, "Position value file (potnol) not opened");
  EXPECT_FALSE(fs::exists(dir.path() / "missing"));
  EXPECT_FALSE(fs::exists(dir.path() / "motor_001.potnol"));
  EXPECT_EQ(quelm::test::file_difference(rows(sink->offered[1]), reference("position_flux.txt")),
            "");
}

// What a command prints, or "" when it cannot run.
std::string command_output(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (p == nullptr) return out;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, p) != nullptr) out += buffer;
  if (pclose(p) != 0) return "";
  return out;
}

bool installed(const char* program) {
  return !command_output(std::string("command -v ") + program + " 2>/dev/null").empty();
}

TEST_F(PositionFiles, AwkAndOctaveReadTheRows) {
  fill_noload();
  // Values that fit their fields.
  PosResultTables& r = state().calc.multi_pos->results;
  r.noload[PosResultTables::kNoloadTorque][2] = 3.25f;
  r.noload[PosResultTables::kNoloadTorque][4] = 2.0f;
  r.q3[PosResultTables::wdg_index(3, 1)] = 4.5f;
  ASSERT_EQ(written({1, 0, 1, 0}).size(), 2u);
  int header = 0;
  ASSERT_FALSE(rows(sink->offered[0], &header).empty());
  const int first_row = header + 4;  // after the title, the heads and the count
  if (!installed("awk")) GTEST_SKIP() << "awk is not installed";
  const std::string from = "awk -F'\\t' 'NR >= " + std::to_string(first_row);
  const std::string torque =
      command_output(from + " { printf \"%s|%s;\", $1 + 0, $2 + 0 }' " + sink->offered[0]);
  EXPECT_EQ(torque, "0|1.5;28.65|-12.3456;60|3.25;360|0;-14.32|2;");
  const std::string flux =
      command_output(from + " { printf \"%d:%s \", NF, $4 + 0 }' " + sink->offered[1]);
  // Four values and the empty field after the last tab.
  EXPECT_EQ(flux, "5:2.12 5:-3 5:-0.01 5:1.5 5:0.12 ");
  if (!installed("octave")) GTEST_SKIP() << "octave is not installed";
  const std::string octave = command_output(
      "octave --no-gui --no-window-system -q --eval \"m = dlmread('" + sink->offered[1] +
      "', '\\t', " + std::to_string(first_row - 1) +
      ", 0); printf('%d %d %.2f %.2f', rows(m), columns(m), m(2, 1), m(3, 2))\" 2>/dev/null");
  // Octave drops the empty field after the last tab.
  EXPECT_EQ(octave, "5 4 28.65 4.50");
}

}  // namespace
}  // namespace output_file_test
}  // namespace quelm::calc
