// The fixture of the model drawing tests: a started graphics kernel with the logging device, a
// picture "MODEL" whose segment "DRAW" is open, graphics switched on, distinct colours for the
// superelement edges, outlines and element edges, and the logged calls read back as numbers.
// A drawing can be rendered to an SVG file and read back.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/control_state.h"
#include "grf/grf_directory.h"
#include "grf/grf_fixture.h"
#include "grf/grf_primitives.h"
#include "grf/grf_render.h"
#include "grf/grf_state.h"
#include "grf/plot_drivers.h"
#include "grf/view_state.h"
#include "io/files/run_scratch.h"
#include "model/db/db_elements.h"
#include "model/db/db_superelements.h"
#include "support/test_support.h"

namespace quelm::model::drawing_test {

// The colours of the fixture: superelement edges in the model picture, superelement outlines,
// element edges.
inline constexpr int kSeEdge = 4, kSeOutline = 6, kEleEdge = 5;

// One logged device call: its name and its numbers.
struct Call {
  std::string name;
  std::vector<float> v;
};

inline Call parse_call(const std::string& line) {
  std::istringstream in(line);
  Call c;
  in >> c.name;
  float x = 0;
  while (in >> x) c.v.push_back(x);
  return c;
}

// The polygon of a "fill" call as point pairs.
struct Pt {
  float x = 0, y = 0;
};
inline std::vector<Pt> points_of(const Call& c) {
  std::vector<Pt> p;
  for (std::size_t i = 0; i + 1 < c.v.size(); i += 2) p.push_back({c.v[i], c.v[i + 1]});
  return p;
}

inline bool near(Pt a, Pt b, float tol = 1e-5f) {
  return std::fabs(a.x - b.x) < tol && std::fabs(a.y - b.y) < tol;
}

// How often `what` occurs in the text.
inline int occurrences(const std::string& text, std::string_view what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Rewrites a superelement's record through `change`.
template <class Change>
void change_se_fields(int se, Change&& change) {
  int key = se;
  SeFields f;
  read_se(kByKey, key, f);
  change(f);
  rewr_se(key, f);
}

// Rewrites every element of a superelement through `change`.
template <class Change>
void change_se_elements(int se, Change&& change) {
  for (std::int32_t e : se_element_keys(se)) {
    int key = e;
    EleFields f;
    read_ele_sign(kByKey, key, f);
    change(f);
    rewr_ele(key, f);
  }
}

class ModelDrawingTest : public grf::test::KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    grf::grf_state().aspect = 1.0f;
    grf::grf_state().zoom_window = {-0.1f, 0.1f, -0.1f, 0.1f};
    grf::g_window(-0.1f, 0.15f, -0.1f, 0.15f);
    grf::g_create_picture("MODEL");
    grf::g_create_segment("DRAW");
    grf::view().graphics_on = 1;
    grf::se_colour() = kSeEdge;
    grf::se_outline_colour() = kSeOutline;
    grf::view().ele_outline_colour = kEleEdge;
    control().coord_system = kCoordCartesian;
    calls.clear();
  }

  // Every logged call, or those of one name, in order.
  std::vector<Call> logged() const {
    std::vector<Call> out;
    for (const std::string& line : calls) out.push_back(parse_call(line));
    return out;
  }
  std::vector<Call> logged(std::string_view name) const {
    std::vector<Call> out;
    for (const std::string& line : calls) {
      Call c = parse_call(line);
      if (c.name == name) out.push_back(c);
    }
    return out;
  }
  // The colour set last before the n-th call of the name (-1 when none).
  int colour_before(std::string_view name, std::size_t n = 0) const {
    int colour = -1;
    std::size_t seen = 0;
    for (const Call& c : logged()) {
      if (c.name == "color") colour = static_cast<int>(c.v.at(0));
      if (c.name == name && seen++ == n) return colour;
    }
    return -1;
  }

  // Closes the segment, renders the picture to an SVG file and returns its text.
  std::string render_svg(const std::string& name) {
    grf::g_close_segment();
    const std::string file = io::run_scratch_dir() + name;
    grf::g_render_pictures(std::vector<std::string>{"MODEL"}, "SVG", "NONE", 1, file, 10.0f, 10.0f);
    return quelm::test::read_file(file);
  }
  // The SVG fill style of a polygon in the colour, with its edge.
  static std::string svg_fill(int colour) { return "fill:" + grf::svg_color_name(colour) + ";"; }
};

}  // namespace quelm::model::drawing_test
