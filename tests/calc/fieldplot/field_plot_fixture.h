// The fixture of the field-plot tests: a started graphics kernel with the logging device,
// graphics on, an x-y model, a window round the unit square, and readers of the logged
// polylines (a "move" starts one, the "draw"s after it continue it) with their colours.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "calc/grid_model.h"
#include "grf/grf_fixture.h"
#include "grf/grf_primitives.h"
#include "grf/grf_state.h"
#include "grf/view_state.h"

namespace quelm::calc::test {

struct Pt {
  float x = 0.0f, y = 0.0f;
};

// One pen-down run: its colour and points.
struct Polyline {
  int colour = -1;
  std::vector<Pt> points;
};

class FieldPlotTest : public grf::test::KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    control().coord_system = kCoordCartesian;
    control().problem_type = kProblemMagnetostatic;
    grf::grf_state().zoom_window = {-2.0f, 2.0f, -2.0f, 2.0f};
    grf::g_window(-2.0f, 2.0f, -2.0f, 2.0f);
    grf::view().graphics_on = 1;
    calls.clear();
  }

  // The polylines drawn since the last clear of the log.
  std::vector<Polyline> polylines() const {
    std::vector<Polyline> out;
    int colour = -1;
    for (const std::string& line : calls) {
      const std::vector<float> v = grf::test::logged_numbers(line);
      if (line.rfind("color ", 0) == 0) colour = static_cast<int>(v.at(0));
      if (line.rfind("move ", 0) == 0) out.push_back({colour, {{v.at(0), v.at(1)}}});
      if (line.rfind("draw ", 0) == 0 && !out.empty()) out.back().points.push_back({v.at(0), v.at(1)});
    }
    return out;
  }
};

// A unit square of nx x ny cells of the element type, one superelement.
inline evals::test::GridModel unit_square(int n, int type = 1, double x0 = 0.0, double x1 = 1.0) {
  evals::test::Grid g;
  g.type = type;
  g.nx = g.ny = n;
  g.x0 = g.y0 = x0;
  g.x1 = g.y1 = x1;
  return evals::test::make_grid(g);
}

}  // namespace quelm::calc::test
