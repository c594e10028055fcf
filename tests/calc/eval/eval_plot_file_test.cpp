// The plot data file of the evaluation along lines against its gfortran reference (after the
// result-file header), and the message when nothing new is stored.
#include "calc/eval/eval_plot_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "calc/eval/eval_plot_store.h"
#include "io/files/file_dirs.h"
#include "io/files/model_file_state.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace eval_plot_file_test {

namespace fs = std::filesystem;

class Dialogs : public MessageSink {
 public:
  void write_mess_at(int, int, int, std::string_view) override {}
  void write_mess(std::string_view text) override { messages += std::string(text) + "\n"; }
  void ask_output_file(std::string& path, std::string_view, int& status) override {
    chosen = path;
    status = 0;
  }
  std::string chosen, messages;
};

class EvalPlotFile : public ::testing::Test {
 protected:
  void SetUp() override {
    auto sink = std::make_unique<Dialogs>();
    dialogs = sink.get();
    state().base.messages = std::move(sink);
    std::string in, out = dir.path().string();
    io::file_dirs(io::kDirsStore, io::kKindResult, in, out);
    state().io.model_file->model_name = "M";
    control().coord_system = kCoordPolar;
    EvalPlotStore& s = eval_plots().store;
    s.plot_count = 2;
    s.written = 0;
    s.slot_start[1] = 0;
    s.slot_start[2] = kSlotPoints;
    // Slot 1: a sampled curve of |B| in mm (12 points, a near-coincident pair), curve 2 not drawn.
    s.code[1] = {kQtyAbsB, kQtyNotDrawn};
    s.count[1] = {12, 12};
    s.curve_titles[1] = "Air gap             flux density";
    for (int i = 1; i <= 12; ++i) {
      const auto u = static_cast<std::size_t>(i);
      s.x[u][0] = 0.001f * static_cast<float>(i - 1);
      s.y[u][0] = 0.5f + 0.1f * static_cast<float>(i);
    }
    s.x[5][0] = s.x[4][0] + 5.0e-7f;
    s.y[5][0] = s.y[4][0];
    s.path[1] = {0.01f, 0.02f};
    s.path[12] = {0.05f, 0.02f};
    // Slot 2: equidistant force density over degrees with its radius; curve 2 of two points.
    s.code[2] = {kQtyForceN, kQtyB1};
    s.count[2] = {4, 2};
    s.smoothing[2] = {1, 0};
    s.unit_flag[2] = 1;
    s.curve_titles[2] = "Force density";
    for (int i = 1; i <= 4; ++i) {
      const auto u = static_cast<std::size_t>(kSlotPoints + i);
      s.x[u][0] = 10.0f * static_cast<float>(i - 1);
      s.y[u][0] = 1.0e5f * static_cast<float>(i);
      s.radius[u] = {0.05f, 0.07f};
    }
  }
  std::string written_data() const {
    const std::string text = quelm::test::read_file(dialogs->chosen);
    return text.substr(text.find("========"));
  }
  quelm::test::ScratchDir dir;
  Dialogs* dialogs = nullptr;
};

TEST_F(EvalPlotFile, CurvesOfTheStoredPlotsAgainstTheReference) {
  write_plot_data();
  ASSERT_FALSE(dialogs->chosen.empty());
  EXPECT_EQ(fs::path(dialogs->chosen).extension(), ".PLP");
  EXPECT_EQ(written_data(),
            quelm::test::read_file(quelm::test::fixture("plotdata/plot_data.txt")));
  EXPECT_EQ(eval_plots().store.written, 1);
  // Nothing new since: the message, no second file.
  dialogs->chosen.clear();
  write_plot_data();
  EXPECT_TRUE(dialogs->chosen.empty());
  EXPECT_NE(dialogs->messages.find(" Generate picture(s) first !!"), std::string::npos);
}

}  // namespace eval_plot_file_test
}  // namespace quelm::calc
