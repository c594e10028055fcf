#include "model/transform/range_transform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "model/airgap/airgap_reconnect.h"
#include "model/airgap/rotation_reconnect.h"
#include "model/chains/ndchn_corners.h"
#include "model/chains/ndchn_cross_check.h"
#include "model/chains/ndchn_loops.h"
#include "model/db/db_room.h"
#include "model/db/mesh_index.h"
#include "model/db/model_db.h"
#include "model/draw/chain_drawing.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/geometry/plane_geometry.h"
#include "model/geometry/polygon_tests.h"
#include "model/mesh/mesh_at_point.h"
#include "model/mesh/mesh_delete.h"
#include "model/mesh/mesh_order.h"
#include "model/mesh/mesh_shape.h"
#include "model/mesh/range_elements.h"
#include "model/transform/airgap_cut_state.h"
#include "model/transform/airgap_cuts.h"
#include "model/transform/linear_reconnect.h"
#include "model/transform/move_reduction.h"
#include "model/transform/ndchn_mid_nodes.h"
#include "model/transform/rotor_move.h"

namespace quelm::model {

namespace {

auto range_at(int key) { return static_cast<std::size_t>(std::abs(key)); }

constexpr const char* kRangeTextNoCut =
    "Transformation not successful, nodechain on m-path not found";
constexpr const char* kRangeTextFewElements =
    "Transformation not successful, no elements in range !!";
constexpr const char* kRangeTextChainsCross =
    "Transformation not successful, overlapping node_chains !!";
constexpr const char* kRangeTextRedElements = "Delete mesh at red Elements !!";
constexpr const char* kRangeTextOverlappingMesh =
    "Transformation not successful, overlapping mesh !!";
constexpr const char* kRangeTextNoChainGeneration =
    "Move without nodechain generation is only possible";

// Turns and shifts below this (0.001 degree) are none.
constexpr float kRangeLeastTurn = static_cast<float>(0.001 * kDegToRad);

// The model as it was at the call, put back on every failure.
struct RangeSnapshot {
  std::unique_ptr<ModelDb> model = db().clone();
  ControlState control_state = control();
  float move_period = state().base.machine->move_period;

  // Once only: the copy goes back into the program state.
  void restore() {
    state().model.db = std::move(model);
    mesh_index_stale();
    control() = control_state;
    state().base.machine->move_period = move_period;
  }
};

// The range polygon as the cut search and the point tests take it.
struct RangePolygon {
  int n = 0;
  std::span<const float> x, y;
  int test(float px, float py) const { return pnt_in_poly(x, y, px, py); }
};

RangePolygon polygon_of(int n, std::span<const float> xs, std::span<const float> ys) {
  const std::size_t m = std::min({static_cast<std::size_t>(std::max(n, 0)), xs.size(), ys.size()});
  return {static_cast<int>(m), xs.first(m), ys.first(m)};
}

// The loop of node chains bounding the meshed model seen from far outside, closed.
void find_range_outer_loop(std::vector<std::int32_t>& list) {
  float far_x = 0.0f, far_y = 0.0f;
  point_beyond_model(100.0, far_x, far_y);
  int node = 0;
  list.clear();
  find_region_ndchn_loop(far_x, far_y, node, list);
  if (!list.empty()) list.push_back(list.front());
}

// The nodes that move: inside the range (or, inverted, on or outside it).
void collect_range_nodes(const RangePolygon& range, bool inverse,
                         std::vector<std::int32_t>& nodes) {
  nodes.clear();
  const NodTable& t = db().nod_table;
  for (int k = 1; k <= t.hwm; ++k) {
    if (!t.in_use(k)) continue;
    const int in_range = range.test(t.x[range_at(k)], t.y[range_at(k)]);
    if (inverse ? in_range != 0 : in_range == 0) nodes.push_back(k);
  }
}

// A shift brought within the period: the movement (the larger component, or the smaller for a
// negative angle) loses whole periods while it reaches 0.98 of the period; returns the number
// of periods dropped (far out, see drop_far_periods, whether it is odd). A shift along one axis
// is the movement by that component whatever its sign: the larger of the two would be the other
// axis' 0 for a shift against the axis, and the move would be lost. Such a shift below -0.98 of
// the period gains whole periods.
// A shift far beyond the period (a thousand periods) first loses its whole periods at once, by
// the exact remainder: one period at a time never ends where the period is below the rounding
// of the shift. Of their number only whether it is odd is kept (the sign of antiperiodic
// copies), in `dropped`.
void drop_far_periods(float& v, float period, int& dropped) {
  constexpr double kFar = 1000.0;
  const double p = period, shift = v;
  if (!(std::fabs(shift) > kFar * p)) return;
  const double in_period = std::fmod(shift, p), in_two = std::fmod(shift, 2.0 * p);
  if (std::fabs(in_two - in_period) > 0.5 * p) ++dropped;
  v = static_cast<float>(in_period);
}

int reduce_range_shift(float& dx, float& dy, float angle, float period, int& wraps) {
  const float threshold = 0.98f * period;
  int dropped = 0;
  float v = 0.0f;
  const bool one_axis = dx == 0.0f || dy == 0.0f;
  if (angle >= 0.0f) {
    v = one_axis ? dx + dy : std::max(dx, dy);
    ++wraps;
    drop_far_periods(v, period, dropped);
    while (v >= threshold) {
      v -= period;
      ++dropped;
    }
    while (one_axis && v < -threshold) {
      v += period;
      ++dropped;
    }
  } else {
    v = std::min(dx, dy);
    drop_far_periods(v, period, dropped);
    while (v < -threshold) {
      v += period;
      ++dropped;
    }
  }
  const float dx0 = dx, dy0 = dy;
  if (dx0 == 0.0f) dy = v;
  if (dy0 == 0.0f) dx = v;
  return dropped;
}

void turn_range_nodes(std::span<const std::int32_t> nodes, double angle) {
  NodTable& t = db().nod_table;
  const double c = std::cos(angle), s = std::sin(angle);
  for (const std::int32_t k : nodes) {
    if (!t.in_use(k)) continue;
    const double x = t.x[range_at(k)], y = t.y[range_at(k)];
    t.x[range_at(k)] = static_cast<float>(x * c - y * s);
    t.y[range_at(k)] = static_cast<float>(x * s + y * c);
  }
}

void shift_range_nodes(std::span<const std::int32_t> nodes, float dx, float dy, float angle) {
  NodTable& t = db().nod_table;
  const bool polar = control().coord_system == kCoordPolar;
  for (const std::int32_t k : nodes) {
    if (!t.in_use(k)) continue;
    const double x = t.x[range_at(k)], y = t.y[range_at(k)];
    if (polar) {
      const double r = std::hypot(x, y) + dx;
      const double phi = polar_angle_dbl(x, y) + angle;
      t.x[range_at(k)] = static_cast<float>(r * std::cos(phi));
      t.y[range_at(k)] = static_cast<float>(r * std::sin(phi));
    } else {
      t.x[range_at(k)] = static_cast<float>(x + dx);
      t.y[range_at(k)] = static_cast<float>(y + dy);
    }
  }
}

// The band closed across the cuts of one polygon after a turn: at most three cuts by the
// closing at two cut lines, four in two pairs. Returns the status of the reconnection.
int reconnect_turned(AirgapCutSet& cuts, float x0, float y0) {
  int status = 0;
  const std::span<const int> chains(cuts.boundary_chains);
  const std::span<const int> interior_chains(cuts.interior_chains);
  if (cuts.boundary_count <= 3) {
    float mx = 0.0f, my = 0.0f;
    reconnect_after_rotation(cuts.boundary, cuts.boundary_count, cuts.interior, cuts.interior_count,
                             x0, y0, 1, status, chains, interior_chains, mx, my);
  } else {
    std::array<float, 2> mx{}, my{};
    reconnect_cut_pairs(cuts.boundary, cuts.boundary_count, cuts.interior, cuts.interior_count,
                        chains, interior_chains, status, mx, my);
  }
  return status;
}

}  // namespace

TransfRangeState& transf_range_state() { return *state().model.transf_range; }

int transf_dialog_mode() { return airgap_cut_state().cut_question_mode; }
void set_transf_dialog_mode(int mode) { airgap_cut_state().cut_question_mode = mode; }

void transf_ndchn_mesh(int n_range, std::span<const float> range_x, std::span<const float> range_y,
                       float& dx, float& dy, float angle, int rotate, int translate, int& status,
                       int draw_mode, int periodic_mode, TransfRangeLists& lists,
                       TransfResult& result) {
  status = 0;
  const RangePolygon range = polygon_of(n_range, range_x, range_y);
  if (n_range <= 3 || range.n <= 3) return;
  result.work_angle = angle;
  result.period = 0.0f;
  if (translate != 0 && dx == 0.0f && dy == 0.0f) return;
  if (dx == 0.0f && dy == 0.0f && angle == 0.0f) return;

  RangeSnapshot snapshot;
  const int kind_at_entry = result.boundary_kind;
  auto fail = [&](int code) {
    snapshot.restore();
    status = code;
  };
  // A closing of the band, or a mesh, that a table had no room for: the model put back, the
  // table named.
  const MoveRoomWatch room;
  auto refuse_for_room = [&] {
    fail(kStatusModelLimit);
    write_mess(room.text());
  };
  if (periodic_mode == 0) del_infinite_bcond();

  // The outer boundary, found once for the calls of a driver.
  std::vector<std::int32_t>& outer = transf_range_state().outer_loop_list;
  if (lists.n_outer == 0 || outer.empty()) {
    find_range_outer_loop(outer);
    lists.n_outer = static_cast<int>(outer.size());
  }

  // The corners of the outer boundary whose sides a shift pairs again, found on the model as
  // it stands, before the cut search opens the band and the nodes move: afterwards the loop
  // nearest the corner of the window may be the moved part's own, whose lower corners sit on
  // the periodic sides (a driver's move takes its first position's corners alike).
  std::array<std::int32_t, 4> corners{};
  if (translate != 0) {
    std::vector<std::int32_t> corner_list;
    int corner_count = 0;
    find_outer_corners(corner_list, corner_count);
    for (std::size_t i = 0; i < 4 && i < corner_list.size(); ++i) corners[i] = corner_list[i];
  }

  // The cuts of the range.
  AirgapCutSet cuts;
  CutSearchResult found;
  const int search = cut_airgap_ndchn(range.n, range.x, range.y, result.work_angle, rotate,
                                      translate, cuts, outer, found);
  if (search != kCutsFound) {
    write_mess(kRangeTextNoCut);
    return fail(search);
  }
  result.period = found.period;
  result.boundary_kind = found.period_kind;
  const int ncut = cuts.boundary_count, nint = cuts.interior_count;
  // Elements given by the caller belong to a band that must be joined again: one cut alone, or
  // none at all, cannot be (a full ring has its interior cuts).
  if (lists.n_elem != 0 && (ncut == 1 || (ncut == 0 && nint == 0))) {
    write_mess(kRangeTextNoCut);
    return fail(kTransfRefused);
  }
  bool inverse = false;
  if (lists.n_elem < 0) {
    inverse = true;
    lists.n_elem = -lists.n_elem;
  }
  set_move_outer_region(inverse ? 1 : 0);
  if (lists.n_elem == 0) {
    sel_ele_in_range(range.n, range.x, range.y, lists.elements);
    lists.n_elem = static_cast<int>(lists.elements.size());
  }
  const std::span<const std::int32_t> elements =
      std::span<const std::int32_t>(lists.elements)
          .first(std::min(static_cast<std::size_t>(lists.n_elem), lists.elements.size()));
  if (elements.size() < 5) {
    write_mess(kRangeTextFewElements);
    return fail(kTransfRefused);
  }

  MachineParam& machine = *state().base.machine;
  const bool antiperiodic = result.boundary_kind == 3;
  result.sign = 1;
  if (translate != 0) {
    if (machine.move_period == 0.0f)
      machine.move_period = 1000.0f * result.period * (antiperiodic ? 2.0f : 1.0f);
    if (periodic_mode > 0 && result.period > 0.0f) {
      const int dropped = reduce_range_shift(dx, dy, angle, result.period, result.wraps);
      if (antiperiodic && dropped % 2 == 1) result.sign = -1;
    }
    if (result.sign < 0) {
      if (periodic_mode == 1) negate_current_densities(elements);
      negate_magnets(elements);
    }
  }
  if (rotate != 0) {
    if (machine.move_period == 0.0f)
      machine.move_period =
          static_cast<float>(result.period * 180.0 / kPiDouble) * (antiperiodic ? 2.0f : 1.0f);
    if (periodic_mode > 0) {
      result.work_angle = reduce_rotation(result.work_angle, result.period, result.boundary_kind,
                                          ncut, result.sign, result.wraps);
      if (std::fabs(result.work_angle) < kRangeLeastTurn) result.work_angle = 0.0f;
      if (result.sign < 0 && periodic_mode == 1) negate_current_densities(elements);
    }
    // The magnets turn with the range (and reverse for a negative sign).
    turn_magnets(elements, result.work_angle, result.sign);
  }

  // The nodes move.
  if (lists.n_nodes == 0) {
    collect_range_nodes(range, inverse, lists.nodes);
    lists.n_nodes = static_cast<int>(lists.nodes.size());
  }
  const std::span<const std::int32_t> nodes =
      std::span<const std::int32_t>(lists.nodes)
          .first(
              std::min(static_cast<std::size_t>(std::max(lists.n_nodes, 0)), lists.nodes.size()));
  if (rotate != 0 && result.work_angle != 0.0f) {
    turn_range_nodes(nodes, result.work_angle);
  } else if (translate != 0) {
    shift_range_nodes(nodes, dx, dy, result.work_angle);
  }
  if (!nodes.empty()) mesh_index_node_changed();
  update_ndchn_coords();

  // The band closed again.
  if (rotate != 0) {
    // A band left open (no boundary list at a cut, or a mesh that could not be made again)
    // is a failure as much as a refused closing (2, 3).
    auto closed = [](int s) { return s == 0 || s == kJoinedWithNewMesh; };
    status = reconnect_turned(cuts, kind_at_entry != 0 ? 1.0f : 0.0f, 0.0f);
    if (room.refused(status)) return refuse_for_room();
    if (!closed(status)) return fail(kTransfRefused);
  }
  if (translate != 0) {
    std::vector<float> sx(range.x.begin(), range.x.end()), sy(range.y.begin(), range.y.end());
    for (std::size_t i = 0; i < sx.size(); ++i) {
      sx[i] += dx;
      sy[i] += dy;
    }
    int pairs = ncut, interior = nint;
    reconnect_linear_move(cuts.boundary, pairs, cuts.interior, interior, range.n, sx, sy,
                          cuts.boundary_chains, dx, dy, status, 1, corners);
    if (room.refused(status)) return refuse_for_room();
    if (status == kTransfJoinFailed) return fail(status);
  }

  // What the reconnection left open is meshed.
  if (status != kJoinedWithNewMesh && (ncut > 0 || nint > 0)) {
    std::string message;
    status = mesh_all_regions(message);
    if (status == kStatusModelLimit) {
      fail(status);
      write_mess(message);
      return;
    }
    if (status != 0) return fail(status);
  }
  get_mesh_order();
  if (control().elem_order_flag >= 2) pair_periodic_mid_nodes();

  // The checks: every element sound, no two chains crossing.
  const bool elements_good = check_mesh_shapes() == 1;
  const bool chains_cross = elements_good && check_ndchn_crossing() == 0;
  if (!elements_good || chains_cross) {
    if (chains_cross) write_mess(kRangeTextChainsCross);
    snapshot.restore();
    redraw_pictures();
    draw_model();
    if (check_mesh_shapes() != 1) {
      write_mess(kRangeTextRedElements);
      write_mess(kRangeTextOverlappingMesh);
    }
    if (chains_cross) write_mess(kRangeTextNoChainGeneration);
    status = kTransfRefused;
    return;
  }
  status = 0;
  if (draw_mode == 1) {
    draw_ndchn(0);
  } else if (draw_mode == 2) {
    redraw_pictures();
    draw_model();
  }
}

}  // namespace quelm::model
