// The graphics commands of a script: `plot` refuses bad arguments before it draws anything and
// draws at most 800 points; `point`, `line` and `text` draw with their keywords and switch
// graphics on in a batch run; `save_metafile` chooses the device by the extension and leaves
// the hardcopy device as it was; `export_results_1D` fills its table.
#include "qsl/commands/graphics_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "grf/gd_device.h"
#include "grf/grf_fixture.h"
#include "grf/plot_settings.h"
#include "grf/view_state.h"
#include "model/draw/grx_file.h"
#include "base/text_helpers.h"
#include "qsl/backends/lua_plot.h"
#include "msk/mask_library.h"
#include "qsl/qsl_fixture.h"

namespace quelm::qsl::test {
namespace {

namespace fs = std::filesystem;

class GraphicsCommands : public QslFixture {
 protected:
  void SetUp() override {
    QslFixture::SetUp();
    msk::msk_set_mode(msk::kRunBatch);
    grf::view().graphics_on = 0;
    grf::gd_install(std::make_unique<grf::test::RecordingDevice>(calls));
  }
  bool logged(const std::string& text) { return log().find(text) != std::string::npos; }
  long count(const std::string& prefix) const {
    return std::count_if(calls.begin(), calls.end(),
                         [&](const std::string& c) { return c.starts_with(prefix); });
  }
  bool called(const std::string& call) const {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
  }
  std::string first_line(const std::string& name) const {
    std::string text = quelm::test::read_file(file(name));
    return text.substr(0, text.find('\n'));
  }

  std::vector<std::string> calls;
};

TEST_F(GraphicsCommands, PlotRefusesBadArgumentsBeforeDrawing) {
  struct Case {
    const char* code;
    const char* message;
  };
  const Case cases[] = {
      {"plot()", "plot_2d(), wrong number of arguments\n"},
      {"plot({1}, {1})", "plot_2d(), wrong number of arguments\n"},
      {"plot(5)", "plot_2d(), table of arguments expected\n"},
      {"plot(1, {1}, 31)", "plot_2d(), x array expected at first argument"},
      {"plot({1}, 2, 31)", "plot_2d(), y array expected at first argument"},
      // The hole at index 3 ends the x array after two values.
      {"plot({1, 2, nil, 4}, {1, 2, 3}, 31)", "plot_2d(), equal length of x and y arrays expected"},
      {"plot{x = {1, 2}, y = {1}}", "plot_2d(), equal length of x and y arrays expected"},
      {"plot{x = {1, 2}, y = {1, 2}, colour = 2}",
       "plot_2d(), argument table contains invalid entries, please check\n"},
      {"plot{x = 5, y = {1}}",
       "plot_2d(), argument table contains invalid entries, please check\n"},
      {"plot{x = {1, 2}, y = {1, 2}, color = 'purple'}",
       "plot(), invalid color specification string \"purple\"\n"},
      // Values that are not finite, or beyond a 4-byte real, in either form.
      {"plot({1, 0/0}, {1, 2}, 31)", "plot(), argument 1 is not a finite number"},
      {"plot{x = {1, 0/0}, y = {1, 2}}", "plot(), argument 1, field x is not a finite number"},
      {"plot{x = {1, 2}, y = {-1/0, 2}}", "plot(), argument 1, field y is not a finite number"},
      {"plot{x = {1, 2}, y = {[2] = 1e39, [1] = 0}}",
       "plot(), argument 1, field y (1e+39) lies beyond the largest 4-byte real"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(command_error(run(c.code))) << c.code;
    EXPECT_TRUE(logged(std::string("ERROR: ") + c.message)) << c.code;
  }
  EXPECT_EQ(count("draw"), 0);
  EXPECT_EQ(grf::view().graphics_on, 0);
}

TEST_F(GraphicsCommands, PlotDrawsTheFrameAndOneLinePerIntervalUpTo799Or800Points) {
  struct Case {
    const char* code;
    long lines;  // the diagram's lines and the curve's intervals
  };
  // Four frame sides, three inner grid lines each way, three x ticks (the labels of four
  // intervals thinned) and five y ticks.
  constexpr long kDiagram = 4 + 6 + 3 + 5;
  const Case cases[] = {
      {"plot({1, 2, 3}, {4, 5, 6}, 31)", kDiagram + 2},
      {"plot{x = {1, 'abc', 2}, y = {4, 5}, color = 'red'}", kDiagram + 1},
      // The two-array form takes 799 values, the table form 800.
      {"local t = {} for i = 1, 801 do t[i] = i end plot(t, t, 31)", kDiagram + 798},
      {"local t = {} for i = 1, 800 do t[i] = i end plot(t, t, 31)", kDiagram + 798},
      {"local t = {} for i = 1, 801 do t[i] = i end plot{x = t, y = t}", kDiagram + 799},
  };
  for (const Case& c : cases) {
    calls.clear();
    EXPECT_EQ(run(c.code), "") << c.code;
    EXPECT_EQ(count("draw "), c.lines) << c.code;
  }
  EXPECT_EQ(grf::view().graphics_on, 1);
}

// The table form pairs x[i] with y[i] however the script made its tables: entries given by
// key in a table constructor lie in the table's hash part, whose traversal is not the index
// order.
TEST_F(GraphicsCommands, PlotTableFormPairsTheValuesByTheirIndex) {
  // The lines of the diagram with its curve.
  auto drawn = [&](const std::string& code) {
    calls.clear();
    EXPECT_EQ(run(code), "") << code;
    std::vector<std::string> lines;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(lines), [](const std::string& c) {
      return c.starts_with("move ") || c.starts_with("draw ");
    });
    return lines;
  };
  const std::vector<std::string> sequence = drawn("plot{x = {1, 2, 3, 4}, y = {10, 20, 40, 30}}");
  ASSERT_GT(count("draw "), 0);
  const char* cases[] = {
      "plot{x = {1, 2, 3, 4}, y = {[1] = 10, [2] = 20, [3] = 40, [4] = 30}}",
      "plot{x = {[4] = 4, [3] = 3, [2] = 2, [1] = 1}, y = {10, 20, 40, 30}}",
  };
  for (const char* code : cases) EXPECT_EQ(drawn(code), sequence) << code;
}

TEST_F(GraphicsCommands, PlotReturnsZeroInBothForms) {
  EXPECT_EQ(run("r1 = plot({1, 2}, {3, 4}, 31) r2 = plot{x = {1, 2}, y = {3, 4}}\n"
                "assert(math.type(r1) == 'integer' and r1 == 0 and r2 == 0)"),
            "");
}

TEST_F(GraphicsCommands, PlotDrawsTheCurveInItsColour) {
  struct Case {
    const char* code;
    const char* colour;
  };
  const Case cases[] = {
      {"plot{x = {1, 2}, y = {1, 2}, color = 'red'}", "color 1"},
      {"plot{x = {1, 2}, y = {1, 2}, color = 5}", "color 5"},
      {"plot{x = {1, 2}, y = {1, 2}, color = 7}", "color 8"},
  };
  for (const Case& c : cases) {
    calls.clear();
    ASSERT_EQ(run(c.code), "") << c.code;
    // The curve's line follows its colour; the frame before it is drawn in the frame colour.
    const auto last_line = std::find_if(calls.rbegin(), calls.rend(), [](const std::string& s) {
      return s.starts_with("draw ");
    });
    const auto colour = std::find_if(last_line, calls.rend(),
                                     [](const std::string& s) { return s.starts_with("color "); });
    ASSERT_NE(colour, calls.rend()) << c.code;
    EXPECT_EQ(*colour, c.colour) << c.code;
  }
}

TEST_F(GraphicsCommands, ThePlotBackEndRefuses801PointsAndCutsItsLabelsAt40) {
  std::vector<float> v(801, 1.0f);
  int status = 0;
  std::string message;
  lua_plot(v, v, 801, 31, 0, 0, 0, 0, "", "", "", 1, status, message);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(message, blank_pad("Number of points to plot exeeds limit.", 60));
  EXPECT_EQ(count("draw"), 0);

  const std::string label = "Flux density along the path in the air gap";  // 42 characters
  ASSERT_EQ(run("plot{x = {1, 2}, y = {1, 2}, xlabel = '" + label + "'}"), "");
  EXPECT_TRUE(called("text '" + label.substr(0, 40) + "'"));
  EXPECT_FALSE(called("text '" + label + "'"));
}

TEST_F(GraphicsCommands, ThePlotBackEndTakesTheDataRangeUnlessARangeIsGiven) {
  const std::vector<float> x = {2.0f, 3.0f, 4.0f}, y = {1.0f, 3.0f, 2.0f};
  grf::view().graphics_on = 1;
  auto drawn = [&](float xmin, float xmax, float ymin, float ymax) {
    calls.clear();
    int status = -1;
    std::string message;
    lua_plot(x, y, 3, 31, xmin, xmax, ymin, ymax, "x", "y", "", 1, status, message);
    EXPECT_EQ(status, 0);
    return calls;
  };
  const std::vector<std::string> data_range = drawn(2.0f, 4.0f, 1.0f, 3.0f);
  ASSERT_GT(count("draw "), 0);
  struct Case {
    const char* what;
    float xmin, xmax, ymin, ymax;
    bool as_data;
  } cases[] = {
      {"no ranges", 0.0f, 0.0f, 0.0f, 0.0f, true},
      {"ymax below ymin", 0.0f, 0.0f, 5.0f, -1.0f, true},
      {"xmax equal to xmin", 7.0f, 7.0f, 1.0f, 3.0f, true},
      {"a wider x range", 0.0f, 8.0f, 0.0f, 0.0f, false},
      {"a wider y range", 0.0f, 0.0f, -3.0f, 3.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::string> got = drawn(c.xmin, c.xmax, c.ymin, c.ymax);
    EXPECT_EQ(got == data_range, c.as_data);
  }
}

TEST_F(GraphicsCommands, PointLineAndTextDrawWithTheirKeywordsAndSwitchGraphicsOn) {
  struct Case {
    const char* code;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"point(1, 2, 'red', 'x')", {"color 1", "symbol 2", "marker 0.001 0.002"}},
      {"point(0, 0, 4, 3)", {"color 4", "symbol 3", "marker 0 0"}},
      {"line(0, 0, 10, 20, 'blue')", {"color 4", "move 0 0", "draw 0.01 0.02"}},
      {"text(0, 0, 'Label', 'green', 1)", {"color 2", "text 'Label'"}},
  };
  for (const Case& c : cases) {
    calls.clear();
    grf::view().graphics_on = 0;
    ASSERT_EQ(run(c.code), "") << c.code;
    for (const std::string& call : c.expected) EXPECT_TRUE(called(call)) << c.code << ": " << call;
    EXPECT_EQ(grf::view().graphics_on, 1) << c.code;
    EXPECT_EQ(model::get_grx_flag(), 1) << c.code;
  }
}

TEST_F(GraphicsCommands, NumbersInPlaceOfKeywordsGiveHintsAboveVerbosityTwo) {
  ASSERT_EQ(run("verbosity = 3 point(0, 0, 1, 2) line(0, 0, 1, 1, 1) text(0, 0, 'a', 1, 1)"), "");
  for (const char* hint : {"HINT: point(), please prefer a string as the 3rd argument",
                           "HINT: point(), please prefer a string as the 4th argument",
                           "HINT: line(), please prefer a string as the 5th argument",
                           "HINT: text(), please prefer a string as the 4th argument"})
    EXPECT_TRUE(logged(hint)) << hint;
}

TEST_F(GraphicsCommands, SaveMetafileChoosesTheDeviceByTheTextAfterTheLastDot) {
  ASSERT_EQ(run("new_model('motor', '') point(1, 1, 'red', 'x')"), "");
  state().grf.hardcopy->device = grf::kHardcopyMetafile;
  struct Case {
    const char* name;
    bool metafile;  // the current device (the metafile) is kept
  };
  // The ending chooses: ".svg", ".png", ".eps", ".ps" and ".PS"; any other keeps the device.
  const Case cases[] = {
      {"a.pic", true},   {"a.ps", false},    {"noext", true},  {"a.svg", false},
      {"a.svgz", true},  {"a.b.eps", false}, {"a.PS", false},  {"a.png", false},
  };
  for (const Case& c : cases) {
    const std::string error = run(std::string("save_metafile('") + c.name + "')");
    EXPECT_EQ(state().grf.hardcopy->device, grf::kHardcopyMetafile) << c.name;
    if (c.metafile) {
      EXPECT_EQ(error, "") << c.name;
      EXPECT_TRUE(first_line(c.name).starts_with("'")) << c.name;
    } else if (fs::exists(file(c.name))) {
      EXPECT_FALSE(first_line(c.name).starts_with("'")) << c.name;
    }
  }
}

TEST_F(GraphicsCommands, SaveMetafileWithSvgLeavesTheHardcopyDeviceAsItWas) {
  ASSERT_EQ(run("new_model('motor', '') line(0, 0, 10, 10, 'red')"), "");
  for (int device : {grf::kHardcopyPsGrey, grf::kHardcopyHpgl}) {
    state().grf.hardcopy->device = device;
    run("save_metafile('drawing.svg')");
    EXPECT_EQ(state().grf.hardcopy->device, device);
  }
}

TEST_F(GraphicsCommands, TheMetafileHoldsWhatTheScriptDrew) {
  ASSERT_EQ(run("new_model('motor', '')"), "");
  state().grf.hardcopy->device = grf::kHardcopyMetafile;
  ASSERT_EQ(run("save_metafile('empty.pic') point(1, 2, 'red', 'x') save_metafile('point.pic')"),
            "");
  const std::string empty = quelm::test::read_file(file("empty.pic"));
  const std::string point = quelm::test::read_file(file("point.pic"));
  EXPECT_GT(point.size(), empty.size());
  // The cleared picture holds the axes symbol and the label block of the fresh start, but not
  // the point: drawing it again and clearing gives the same picture, without a second block.
  ASSERT_EQ(run("grf_clear() save_metafile('cleared.pic')"), "");
  const std::string cleared = quelm::test::read_file(file("cleared.pic"));
  EXPECT_NE(cleared.find("Version 8.4.0"), std::string::npos);
  ASSERT_EQ(run("point(1, 2, 'red', 'x') grf_clear() save_metafile('again.pic')"), "");
  EXPECT_EQ(quelm::test::read_file(file("again.pic")).size(), cleared.size());
}

// The script names the file: a drawing of its own (a diagram of script data) needs no model.
TEST_F(GraphicsCommands, SaveMetafileNeedsNoModelFile) {
  EXPECT_EQ(run("point(0, 0, 'red', 'x') save_metafile('a.svg')"), "") << log();
  ASSERT_TRUE(fs::exists(file("a.svg")));
  EXPECT_NE(quelm::test::read_file(file("a.svg")).find("<svg"), std::string::npos);
}

TEST_F(GraphicsCommands, ExportResults1DFillsTheTableWith101To110) {
  ASSERT_EQ(run("status = export_results_1D('anything', 'row')"), "");
  EXPECT_EQ(eval("status"), "0");
  EXPECT_EQ(eval("#row"), "10");
  EXPECT_EQ(eval("row[1]"), "101.0");
  EXPECT_EQ(eval("row[10]"), "110.0");
  EXPECT_TRUE(command_error(run("export_results_1D('anything', 'a.b')")));
  // The table writer refuses the name with its own script error.
  EXPECT_TRUE(logged("ERROR: A dot in array names \"a.b\" is not permitted."));
}

}  // namespace
}  // namespace quelm::qsl::test
