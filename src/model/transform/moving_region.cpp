// `sel_moving_region`: the moving and the standing part of the mesh along a move path.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <span>
#include <vector>

#include "base/program_state.h"
#include "model/db/db_elements.h"
#include "model/db/model_db.h"
#include "model/geometry/polygon_tests.h"
#include "model/mesh/mesh_order.h"
#include "model/transform/rotor_move.h"

namespace quelm::model {

namespace {

auto moving_at(int key) { return static_cast<std::size_t>(std::abs(key)); }

// Keeps the order of first appearance, on which the reordering and pairing of the subregion sets
// depend.
void add_once(std::vector<std::int32_t>& set, int key) {
  if (std::find(set.begin(), set.end(), key) == set.end()) set.push_back(key);
}

// What the selection looks at in one element and its superelement and subregion.
struct EleProps {
  bool magnet = false;
  bool active = false;
  int subregion = 0;
  int winding = 0;
  float reluc = 0.0f;
  float conduc = 0.0f;
  float curd = 0.0f;
};

// A superelement that is not in use leaves subregion, winding, conductivity and current density at
// 0, so its element can be active only through magnetisation or reluctivity.
EleProps element_props(int k) {
  const ModelDb& d = db();
  const EleTable& et = d.ele_table;
  EleProps p;
  const int se = et.sekey[moving_at(k)];
  p.reluc = et.reluc_1[moving_at(k)];
  p.magnet = et.mag_1[moving_at(k)] != 0.0f || et.mag_2[moving_at(k)] != 0.0f;
  if (d.se_table.in_use(se)) {
    p.subregion = d.se_table.srkey[moving_at(se)];
    p.curd = d.se_table.curd_re[moving_at(se)];
    p.conduc = d.se_table.conduc[moving_at(se)];
  }
  // The sign of the winding key is dropped: 3 and -3 count as one winding.
  if (p.subregion > 0 && d.sr_table.in_use(p.subregion))
    p.winding = std::abs(static_cast<int>(d.sr_table.wbkey[moving_at(p.subregion)]));
  p.active = p.magnet || std::fabs(p.reluc) < 1.0f || p.curd != 0.0f;
  return p;
}

// The sets and flags of one side of the path.
struct MovingSide {
  // The members refer straight into `move_region_sets`, so passing this struct by value still
  // writes to the shared sets.
  std::vector<std::int32_t>& elements;
  std::vector<std::int32_t>& free;
  std::vector<std::int32_t>& subregions;
  std::vector<std::int32_t>& windings;
  int& iron;
  int& magnets;
  int& conductor;
  int& unwound_source;
};

void add_to_side(MovingSide s, int k, const EleProps& p) {
  s.elements.push_back(k);
  // An active element without a subregion is kept singly; one with a subregion is represented by
  // that subregion, unless it is a magnet or belongs to a winding, when it enters neither set.
  if (p.active && p.subregion == 0) {
    s.free.push_back(k);
  } else if (p.active && !p.magnet && p.winding == 0) {
    add_once(s.subregions, p.subregion);
  }
  if (p.winding != 0) add_once(s.windings, p.winding);
  // This bound is tighter than the one for `active`: a reluctivity of 0.9 makes an element active
  // but does not set the iron flag.
  if (std::fabs(p.reluc) < 0.85f) s.iron = 1;
  if (p.magnet) s.magnets = 1;
  if (!p.magnet && p.conduc > 0.001f) s.conductor = 1;
  if (p.winding == 0 && p.curd != 0.0f) s.unwound_source = 1;
}

}  // namespace

void sel_moving_region(int np, std::span<const float> xs, std::span<const float> ys, int np2,
                       std::span<const float> xs2, std::span<const float> ys2, float& cx,
                       float& cy, int& winding_side) {
  MoveRegionSets& sets = move_region_sets();
  sets = MoveRegionSets{};
  winding_side = 0;
  const ClosedPath path(np, xs, ys);
  const bool second = np2 > 0;
  const ClosedPath fence(np2, xs2, ys2);
  if (second) {
    // The count is cut to the shorter span, so the copies stay in range when np2 is larger than
    // the data.
    const auto n2 = static_cast<std::size_t>(
        std::min({np2, static_cast<int>(xs2.size()), static_cast<int>(ys2.size())}));
    sets.fence_x.assign(xs2.begin(), xs2.begin() + static_cast<std::ptrdiff_t>(n2));
    sets.fence_y.assign(ys2.begin(), ys2.begin() + static_cast<std::ptrdiff_t>(n2));
  }
  const bool tested = path.vertices() > 3 || fence.vertices() > 3;
  const NodTable& nt = db().nod_table;
  const EleTable& et = db().ele_table;
  // One entry more than the highest key, so that keys 1..hwm index the marker directly.
  sets.magnet_marker.assign(moving_at(et.hwm) + 1, 0);
  MovingSide inside{sets.inside,           sets.inside_free,      sets.inside_subregions,
              sets.inside_windings,  sets.inside_iron,      sets.inside_magnets,
              sets.inside_conductor, sets.inside_unwound_source};
  MovingSide outside{sets.outside,           sets.outside_free,      sets.outside_subregions,
               sets.outside_windings,  sets.outside_iron,      sets.outside_magnets,
               sets.outside_conductor, sets.outside_unwound_source};
  double sum_x = 0.0, sum_y = 0.0;
  for (int k = 1; k <= et.hwm; ++k) {
    // Elements without a positive superelement key belong to neither side and do not enter the
    // centre.
    if (!et.in_use(k) || et.sekey[moving_at(k)] <= 0) continue;
    const EleProps p = element_props(k);
    EleNodes list{};
    int key = k;
    const int n = std::min(read_ele_nd(kByKey, key, list), ele_type_nodes(et.type[moving_at(k)]));
    // q starts at 1 so that without a second polygon an element with no node beyond the path falls
    // inside.
    int beyond = 0, q = 1;
    double ex = 0.0, ey = 0.0;
    for (int i = 0; i < n; ++i) {
      const float x = nt.x[moving_at(list[moving_at(i)])], y = nt.y[moving_at(list[moving_at(i)])];
      ex += x;
      ey += y;
      if (!tested) continue;
      if (path.test(x, y) > 0) ++beyond;
      if (second) q = fence.test(x, y);
    }
    // Nodes on or beyond the path: none (and inside the second polygon) or up to two still
    // belong to the inside; an untested element is inside.
    const bool in = !tested || n <= 0 || (beyond == 0 ? q > 0 : beyond <= 2);
    // The second polygon matters only when no node lies beyond the path. A triangle with two nodes
    // beyond is still inside; with all three beyond it is outside.
    if (in) {
      add_to_side(inside, k, p);
      // Ends as 2 or 1 after the wound element with the highest key, inside or outside, and stays
      // 0 when no element has a winding.
      if (p.winding != 0) winding_side = 2;
      if (p.magnet) sets.magnet_marker[moving_at(k)] = 1;
      if (n > 0) {
        sum_x += ex / n;
        sum_y += ey / n;
      }
    } else {
      add_to_side(outside, k, p);
      if (p.winding != 0) winding_side = 1;
    }
    // Magnet superelements of both sides share this list; once it holds `kMaxMagnetSe` entries,
    // further ones are left out.
    if (p.magnet && static_cast<int>(sets.magnet_se.size()) < kMaxMagnetSe)
      add_once(sets.magnet_se, et.sekey[moving_at(k)]);
  }

  // The subregion sets are put in the order the field calculation pairs them in: the inside
  // set as s1, sn, s2, ..., s(n-1), the outside set as sn, s1, s2, ..., s(n-1).
  if (sets.inside_subregions.size() > 1)
    std::rotate(sets.inside_subregions.begin() + 1, sets.inside_subregions.end() - 1,
                sets.inside_subregions.end());
  if (sets.outside_subregions.size() > 1)
    std::rotate(sets.outside_subregions.begin(), sets.outside_subregions.end() - 1,
                sets.outside_subregions.end());
  // The same subregion at the same place on both sides: neither set is usable.
  const std::size_t common = std::min(sets.inside_subregions.size(), sets.outside_subregions.size());
  // The comparison is by place, after the reordering. {4, 6} on both sides becomes {4, 6} and {6,
  // 4}, which differ everywhere and stay; {4, 6, 8} becomes {4, 8, 6} and {8, 4, 6}, which agree
  // at the third place, so both are emptied.
  for (std::size_t i = 0; i < common; ++i) {
    if (sets.inside_subregions[i] != sets.outside_subregions[i]) continue;
    sets.inside_subregions.clear();
    sets.outside_subregions.clear();
    // Leaving the loop is required: `common` was taken from the old sizes, and another pass would
    // index the emptied sets.
    break;
  }
  const std::size_t wi = sets.inside_windings.size(), wo = sets.outside_windings.size();
  // Both flags stay 0 when the counts are equal or one side has no winding. With 3 windings inside
  // and 2 outside, only the outside flag is set.
  sets.inside_fewer_windings = wi > 0 && wo > 0 && wi < wo ? 1 : 0;
  sets.outside_fewer_windings = wi > 0 && wo > 0 && wo < wi ? 1 : 0;

  const bool outer = move_outer_region() == 1;
  for (int k = 1; k <= nt.hwm; ++k) {
    if (!nt.in_use(k)) continue;
    const int r1 = path.test(nt.x[moving_at(k)], nt.y[moving_at(k)]);
    const int r2 = second ? fence.test(nt.x[moving_at(k)], nt.y[moving_at(k)]) : 0;
    // With a second polygon the moving nodes are those between the two tests, whatever the outer
    // region's control word says; without one, that word picks the side of the path.
    const bool take = second ? r1 == 0 && r2 > 0 : (outer ? r1 > 0 : r1 == 0);
    if (take) sets.nodes.push_back(k);
  }
  const auto count = static_cast<double>(sets.inside.size());
  // Each inside element weighs the same, whatever its size, since its node average was added once.
  // Without inside elements the point is the origin, which avoids a division by zero.
  cx = count > 0 ? static_cast<float>(sum_x / count) : 0.0f;
  cy = count > 0 ? static_cast<float>(sum_y / count) : 0.0f;
}

}  // namespace quelm::model
