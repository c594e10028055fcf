/*
 * Splits the elements of each side of a move path into iron and magnet lists for the moving and
 * the standing part. Both entries clear the output, run `sel_moving_region`, and only then call
 * `list_parts`, which reads the shared `move_region_sets` that the selection has just filled. The
 * control word of the outer region decides which side counts as moving.
 */
#include "model/transform/move_rotor_nodes.h"

#include <cmath>
#include <cstdlib>

#include "model/db/model_db.h"
#include "model/transform/rotor_move.h"

namespace quelm::model {

namespace {

constexpr float kIronReluct = 0.85f;

// The magnetisation test comes first, so a magnet is not iron even when its superelement has a
// curve or its reluctivity is low. The bound is strict: without a curve, 0.84 is iron and 0.85 is
// not.
bool is_iron(int key) {
  const ModelDb& d = db();
  const auto e = static_cast<std::size_t>(key);
  if (d.ele_table.mag_1[e] != 0.0f || d.ele_table.mag_2[e] != 0.0f) return false;
  const int se = std::abs(d.ele_table.sekey[e]);
  if (d.se_table.in_use(se) && d.se_table.mcv_typ[static_cast<std::size_t>(se)] > 0) return true;
  return std::fabs(d.ele_table.reluc_1[e]) < kIronReluct;
}

std::vector<std::int32_t> iron_of(const std::vector<std::int32_t>& elements) {
  std::vector<std::int32_t> iron;
  for (const std::int32_t k : elements)
    if (db().ele_table.in_use(k) && is_iron(k)) iron.push_back(k);
  return iron;
}

std::vector<std::int32_t> magnets_of(const std::vector<std::int32_t>& elements) {
  const ModelDb& d = db();
  std::vector<std::int32_t> magnets;
  for (const std::int32_t k : elements) {
    if (!d.ele_table.in_use(k)) continue;
    const auto e = static_cast<std::size_t>(k);
    if (d.ele_table.mag_1[e] != 0.0f || d.ele_table.mag_2[e] != 0.0f) magnets.push_back(k);
  }
  return magnets;
}

// The lists of both parts from the sets `sel_moving_region` left, with the point (cx, cy) of
// the moving part.
void list_parts(float cx, float cy, MovingPartLists& out) {
  const MoveRegionSets& sets = move_region_sets();
  const bool outer = move_outer_region() == 1;
  out.rotor_iron = iron_of(outer ? sets.outside : sets.inside);
  out.stator_iron = iron_of(outer ? sets.inside : sets.outside);
  out.rotor_magnet_els = magnets_of(outer ? sets.outside : sets.inside);
  out.stator_magnet_els = magnets_of(outer ? sets.inside : sets.outside);
  out.ref_x = cx;
  out.ref_y = cy;
  // The flags must swap sides together with the lists above, or a part would report the magnets of
  // the other one.
  out.rotor_magnets = outer ? sets.outside_magnets : sets.inside_magnets;
  out.stator_magnets = outer ? sets.inside_magnets : sets.outside_magnets;
}

}  // namespace

void move_rotor_nodes(int np1, std::span<const float> x1, std::span<const float> y1, int np2,
                      std::span<const float> x2, std::span<const float> y2,
                      MovingPartLists& out) {
  // Both resets come before the early return, so a call without path points leaves empty lists and
  // sets, not those of an earlier run.
  out = MovingPartLists{};
  move_region_sets() = MoveRegionSets{};
  if (np1 < 1) return;
  float cx = 0.0f, cy = 0.0f;
  int winding_side = 0;
  sel_moving_region(np1, x1, y1, np2, x2, y2, cx, cy, winding_side);
  list_parts(cx, cy, out);
}

void whole_model_part(MovingPartLists& out) {
  out = MovingPartLists{};
  float cx = 0.0f, cy = 0.0f;
  int winding_side = 0;
  // Without a path every element is inside, untested.
  sel_moving_region(0, {}, {}, 0, {}, {}, cx, cy, winding_side);
  list_parts(cx, cy, out);
}

}  // namespace quelm::model
