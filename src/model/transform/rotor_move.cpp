#include "model/transform/rotor_move.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>

#include "base/control_state.h"
#include "base/program_state.h"
#include "model/db/db_elements.h"
#include "model/db/model_db.h"
#include "model/geometry/polygon_tests.h"
#include "model/mesh/mesh_order.h"
#include "model/transform/airgap_cut_state.h"

namespace quelm::model {

namespace {

auto idx(int key) { return static_cast<std::size_t>(std::abs(key)); }

}  // namespace

MoveRegionSets& move_region_sets() { return *state().model.move_region; }
AirgapCutState& airgap_cut_state() { return *state().model.airgap_cut; }

// The control word that the rotor movement and the stator-rotor join read.
int move_outer_region() { return control().ctrl_word_block.integer(kWordMoveJoinFlag); }
void set_move_outer_region(int outer) {
  control().ctrl_word_block.set_integer(kWordMoveJoinFlag, outer);
}

void sel_moving_region(int np, std::span<const float> xs, std::span<const float> ys, int np2,
                       std::span<const float> xs2, std::span<const float> ys2, float& cx,
                       float& cy, int& winding_side) {
  MoveRegionSets& sets = move_region_sets();
  sets = MoveRegionSets{};
  winding_side = 0;
  const ClosedPath path(np, xs, ys);
  const bool second = np2 > 0;
  const ClosedPath fence(np2, xs2, ys2);
  const bool tested = path.vertices() > 3 || fence.vertices() > 3;
  const NodTable& nt = db().nod_table;
  const EleTable& et = db().ele_table;
  double sum_x = 0.0, sum_y = 0.0;
  for (int k = 1; k <= et.hwm; ++k) {
    if (!et.in_use(k) || et.sekey[idx(k)] <= 0) continue;
    const int c = ele_type_nodes(et.type[idx(k)]);
    EleNodes list{};
    int key = k;
    const int n = std::min(read_ele_nd(kByKey, key, list), c);
    int beyond = 0, q = 1;
    double ex = 0.0, ey = 0.0;
    if (tested && n > 0) {
      for (int i = 0; i < n; ++i) {
        const float x = nt.x[idx(list[idx(i)])], y = nt.y[idx(list[idx(i)])];
        if (path.test(x, y) > 0) ++beyond;
        if (second) q = fence.test(x, y);
        ex += x;
        ey += y;
      }
      ex /= n;
      ey /= n;
    }
    // Nodes on or beyond the path: none or up to two still belong to the inside.
    const bool inside = beyond == 0 ? q > 0 : beyond <= 2;
    if (inside) {
      sets.inside.push_back(k);
      sum_x += ex;
      sum_y += ey;
    } else {
      sets.outside.push_back(k);
    }
  }
  const bool outer = move_outer_region() == 1;
  for (int k = 1; k <= nt.hwm; ++k) {
    if (!nt.in_use(k)) continue;
    const int r1 = path.test(nt.x[idx(k)], nt.y[idx(k)]);
    const int r2 = second ? fence.test(nt.x[idx(k)], nt.y[idx(k)]) : 0;
    bool take = false;
    if (second) {
      take = r1 == 0 && r2 > 0;
    } else {
      take = outer ? r1 > 0 : r1 == 0;
    }
    if (take) sets.nodes.push_back(k);
  }
  const auto count = static_cast<double>(sets.inside.size());
  cx = count > 0 ? static_cast<float>(sum_x / count) : 0.0f;
  cy = count > 0 ? static_cast<float>(sum_y / count) : 0.0f;
}

void connect_rotor_stator(int np, std::span<const float>, std::span<const float>, float dx,
                          float dy, float angle, int, int linear, int& status,
                          std::span<const std::int32_t>, std::span<const std::int32_t>,
                          std::span<const std::int32_t>, float&, int&, int&, float,
                          float& moved_angle, int&, int, int, int, int, int&) {
  if (np < 4) return;
  moved_angle = angle;
  status = 0;
  if (linear == 1 && dx == 0.0f && dy == 0.0f) return;
  if (dx == 0.0f && dy == 0.0f && angle == 0.0f) return;
  // The reconnection of the air gap is not built yet: a move would leave the two parts
  // unconnected, so nothing is moved and the move is reported as failed.
  status = kRotorNotConnected;
}

}  // namespace quelm::model
