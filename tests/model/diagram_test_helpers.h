// Helpers of the diagram tests: a started graphics kernel with the logging device, graphics on,
// the window -1..1 and a diagram frame in the plot record; readers of the logged calls.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "grf/grf_fixture.h"
#include "grf/grf_primitives.h"
#include "grf/view_state.h"
#include "model/diagram/diagram_frame.h"

namespace quelm::model::diagram_test {

// A text as the screen device got it: the pen position before it and the text.
struct DrawnText {
  float x, y;
  std::string text;
};

inline std::vector<DrawnText> drawn_texts(const std::vector<std::string>& calls) {
  std::vector<DrawnText> out;
  float x = 0, y = 0;
  for (const std::string& c : calls) {
    if (std::sscanf(c.c_str(), "move %f %f", &x, &y) == 2) continue;
    if (c.starts_with("text '")) out.push_back({x, y, c.substr(6, c.size() - 7)});
  }
  return out;
}

inline std::vector<std::string> texts_only(const std::vector<std::string>& calls) {
  std::vector<std::string> out;
  for (const DrawnText& t : drawn_texts(calls)) out.push_back(t.text);
  return out;
}

inline long calls_starting(const std::vector<std::string>& calls, const std::string& prefix) {
  return std::count_if(calls.begin(), calls.end(),
                       [&](const std::string& c) { return c.starts_with(prefix); });
}

inline bool has_call(const std::vector<std::string>& calls, const std::string& call) {
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

using Strings = std::vector<std::string>;

// The frame of the curve plots' defaults: 1.7 wide, 1.55 high.
inline constexpr float kLeft = -0.8f, kRight = 0.9f, kBottom = -0.75f, kTop = 0.8f;
inline constexpr float kWidth = kRight - kLeft, kHeight = kTop - kBottom;

class DiagramTest : public grf::test::KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    grf::view().graphics_on = 1;
    grf::g_window(-1.0f, 1.0f, -1.0f, 1.0f);
    grf::g_viewport(-1.0f, 1.0f, -1.0f, 1.0f);
    grf::PlotState& p = plot_state();
    p.frame = {{{kLeft, kBottom}, {kRight, kBottom}, {kRight, kTop}, {kLeft, kTop}}};
    p.n_xint = p.n_yint = 4;
    calls.clear();
  }
  // Character width and height of a size code in the test frame.
  static float char_width(int code) {
    float s = 0, unused = 0;
    plot_text_size(code, s, unused);
    return (kRight - kLeft) * s;
  }
  static float char_height(int code) {
    float s = 0, unused = 0;
    plot_text_size(code, s, unused);
    return (kTop - kBottom) * s;
  }
};

}  // namespace quelm::model::diagram_test
