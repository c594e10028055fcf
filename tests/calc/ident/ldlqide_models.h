// Small models of the identification helper tests: windings of coil sides made of one small
// square each (at a radius and a mechanical angle, with a direction and turns), and rings of
// triangles across a circle (the air gap).
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "model/db/db_record_change.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/model_db.h"
#include "model/db_test_helpers.h"
#include "model/windings/wdg_subregion_helpers.h"
#include "model/windings/ring_model.h"

namespace quelm::calc::ldlqide_test {

// A winding with the turns (0: the coil sides' own), without coil sides.
inline int add_winding(float turns = 1.0f, float flux = 0.0f) {
  int wb = 0;
  model::nxt_wbkey(wb);
  model::WbFields f;
  f.name = "W   ";
  f.nturns = turns;
  f.volt_re = flux;
  model::writ_wb(wb, f);
  return wb;
}

// A coil side of winding `wb`: a square of 1 mm at (r, phi) with the stored direction and the
// coil side's own turns. Returns the subregion.
inline int add_coil_side(int wb, float r, float phi, int curdir, int turns = 0) {
  const float x = r * std::cos(phi), y = r * std::sin(phi), h = 0.0005f;
  const int se = model::test::add_rect_se(x - h, y - h, x + h, y + h);
  int sr = 0;
  model::new_sr_for_se(se, sr, wb);
  model::change_sr(sr, [&](model::SrFields& s) {
    s.curdir = curdir;
    s.nturns = turns;
  });
  return sr;
}

// Stored directions of the coil sides: their direction codes are 7 - curdir in plane models, so
// +1 has the code 6 (the negative coil side of the winding axis) and -1 the code 8.
inline constexpr int kDirCode6 = 1;
inline constexpr int kDirCode8 = -1;

struct GapRing {
  std::vector<int> inner, outer;  // nodes by step
  std::vector<int> elements;
};

// Triangles across the circle of radius r over `span` (mechanical, from `start`) in `steps`
// steps, inner nodes at 0.9 r, outer at 1.1 r; a span of 2 pi closes the ring. `potential`
// gives the inner nodes' vector potential from their mechanical angle. A `jag` above 0 moves
// every other inner node (the odd steps) in to (0.9 - jag) r, as the nodes of a free mesh lie
// at different radii.
template <class F>
GapRing gap_ring(float r, float start, float span, int steps, F potential, float jag = 0.0f) {
  GapRing g;
  const int se = model::test::add_se();
  const bool full = std::fabs(span - 6.2831855f) < 1e-6f;
  const int count = full ? steps : steps + 1;
  for (int i = 0; i < count; ++i) {
    const float phi = start + span * static_cast<float>(i) / static_cast<float>(steps);
    const float r_in = (0.9f - (i % 2 != 0 ? jag : 0.0f)) * r;
    const int in = model::test::add_node(r_in * std::cos(phi), r_in * std::sin(phi));
    model::db().nod_table.vp_re[static_cast<std::size_t>(in)] = potential(phi);
    g.inner.push_back(in);
    g.outer.push_back(model::test::add_node(1.1f * r * std::cos(phi), 1.1f * r * std::sin(phi)));
  }
  for (int i = 0; i < steps; ++i) {
    const auto a = static_cast<std::size_t>(i), b = static_cast<std::size_t>((i + 1) % count);
    g.elements.push_back(
        model::test::add_element(1, se, {g.inner[a], g.outer[a], g.inner[b]}));
    g.elements.push_back(
        model::test::add_element(1, se, {g.outer[a], g.outer[b], g.inner[b]}));
  }
  return g;
}

inline GapRing gap_ring(float r, float start, float span, int steps) {
  return gap_ring(r, start, span, steps, [](float) { return 0.0f; });
}

}  // namespace quelm::calc::ldlqide_test
