#include "model/mesh/mesh_at_point.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "base/last_message.h"
#include "base/messages.h"
#include "base/control_state.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "model/db/db_elements.h"
#include "model/db/db_room.h"
#include "model/db/mesh_index.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/mesh/mesh_chain_sizing.h"
#include "model/mesh/mesh_commands.h"
#include "model/mesh/mesh_estimate.h"
#include "model/mesh/mesh_settings.h"
#include "model/mesh/mesh_order.h"
#include "model/mesh/mesh_region.h"
#include "model/db/model_db.h"
#include "model/db/model_scans.h"
#include "model/chains/ndchn_loops.h"
#include "model/chains/ndchn_open_check.h"
#include "model/db/point_search.h"
#include "model/regions/se_classify.h"
#include "model/regions/se_mesh_type.h"
#include "model/draw/model_drawing.h"
#include "model/draw/text_bar.h"
#include "grf/view_state.h"
#include "model/draw/winding_drawing.h"
#include "model/draw/draw_primitives.h"

namespace quelm::model {

namespace {
constexpr const char* kMeshExisting = " Mesh existing  at pointer location !!!";
constexpr const char* kExternal = " pointer location external to object";
constexpr const char* kAlreadyDefined = " Mesh already defined here !!";
constexpr const char* kDataError = "Data error: Delete all Mesh, Define Mesh or SE-Mesh again";
constexpr const char* kMeshError = " Error in mesh generation ";

void set_mesh_made(int value) {
  control().ctrl_word_block.set_integer(kWordMeshComplete, value);
}

// The message of statuses 1 and 2 on the graphics window's message line.
void show_refusal(int status) {
  model::show_message_gr(23, 1, -36, std::string(36, ' '));
  model::show_message_gr(23, 1, 5, status == 1 ? kMeshExisting : kExternal);
}

// The room the elements (and the nodes they bring, `per_element` of them each) need: 0, or
// the status of the table that has too little, with its text.
int mesh_room(int elements, double per_element, std::string& message) {
  if (int status = db_room(NUMEL, elements, message); status != 0) return status;
  const auto nodes = static_cast<int>(per_element * elements);
  return db_room(NUMND, nodes, message);
}

// The room for `share` of a uniform mesh of the estimate, at the nodes per element of the
// element order set.
int uniform_mesh_room(const MeshEstimate& estimate, double share, std::string& message) {
  const double per_element = control().mesh_order_setting > 1 ? 2.0 : 0.5;
  const auto elements = static_cast<int>(std::min(share * estimate.uniform_elements, 1e9));
  return mesh_room(elements, per_element, message);
}

// Type, ring and element kind of the new superelement, then the generator.
int mesh_new_se(float x, float y, int& se, std::string& message) {
  SeRing ring;
  int type = 0, count = 0;
  def_se_typ(se, type, ring, count);
  const int order = control().mesh_order_setting;
  int kind = std::abs(type) == kSeFree ? (order <= 1 ? kEleTri3 : kEleTri6)
                                       : (order <= 1 ? kEleQuad4 : kEleQuad8);
  int nearest = 0;
  std::vector<std::int32_t> loop;
  // The driver walked this loop when it defined the superelement: it closes again.
  (void)find_se_loop(x, y, nearest, loop);
  return mesh_region(se, std::abs(type), kind, order, ring, 0, loop, 1, message);
}

// Why the mesh at a point did not come about, in words: the generator's text, or the step's.
std::string failure_reason(int status, std::string_view message) {
  const std::string text = left_adjust(trimmed(message));
  if (!text.empty()) return text;
  switch (status) {
    case kSeMeshAtPoint:
      return "a mesh lies there already";
    case kSeNoCycle:
      return "no closed node chains round it";
    case kSeOverlap:
      return "overlapping node chains";
    case kSeTooFewChains:
      return "fewer than two chains round it";
    default:
      return "the mesh generator failed";
  }
}

// The common road of both entries; `marks` marks the point of a refusal.
int mesh_at(float x, float y, int& se, int status_in, bool marks) {
  ControlState& c = control();
  set_mesh_made(1);
  const bool silent = status_in < 0;
  const int coord = c.coord_system;
  std::vector<std::int32_t> chains;
  std::string message;
  int status = mesh_se_driver(x, y, se, chains, message);
  if (status == kSeMeshAtPoint || status == kSeNoCycle) {
    if (!silent) show_refusal(status);
    if (marks) model::draw_symbol(x, y, 1, 2);
    se = 0;
  } else if (status == kSeDefined) {
    status = mesh_new_se(x, y, se, message);
  }
  c.coord_system = coord;
  if (status != 0) MeshFailureWatch::report(status, failure_reason(status, message), x, y);
  return status;
}
}  // namespace

int mesh_se_driver(float x, float y, int& se, std::vector<std::int32_t>& chains,
                   std::string& message) {
  se = 0;
  chains.clear();
  message.clear();
  int found = 0, status = 1;
  find_se_at_xy(x, y, found, status);
  if (status == 0) {
    model::show_message_gr(23, 1, 4, kAlreadyDefined);
    return kSeMeshAtPoint;
  }
  int orphan = 0;
  find_orphan_ele_at_xy(x, y, orphan, status);
  if (status == 0) {
    int answer = 1;
    model::message_n_unless_script(kDataError, 4, answer);
    return kSeMeshAtPoint;
  }
  return mesh_se_point(x, y, se, chains, message);
}

void MeshFailureWatch::report(int status, std::string reason, float x, float y) {
  MeshFailureWatch* watch = mesh_settings().failure_watch;
  if (watch == nullptr || watch->first_) return;
  watch->first_ = MeshPointFailure{status, std::move(reason), x, y};
}

Status mesh_se_at_point(float x, float y, int status_in) {
  if (control().ndchn_with_nodes == 0) return status_in;
  grf::view().graphics_on = 0;
  int se = 0;
  return mesh_at(x, y, se, status_in, false);
}

Status mesh_se_at_point_t(float x, float y, int& se, int status_in) {
  se = 0;
  if (control().ndchn_with_nodes == 0) return status_in;
  return mesh_at(x, y, se, status_in, true);
}

int mesh_all_regions(std::string& message, int* limit_reached) {
  if (limit_reached != nullptr) *limit_reached = 0;
  message.clear();
  if (get_numel() == 0) mesh_settings().features_as_drawn = 0;
  std::string open_text;
  const int open = check_open_ndchn(1, open_text);
  set_mesh_made(1);
  if (open != 0) return 0;
  ControlState& c = control();
  // A mesh that cannot fit into the tables is refused before it starts; one that might not is
  // made on a copy of the model to go back to.
  const MeshEstimate estimate = estimate_unmeshed_mesh();
  if (int refused = uniform_mesh_room(estimate, kLeastMeshShare, message); refused != 0) {
    set_mesh_made(0);
    return refused;
  }
  std::unique_ptr<ModelDb> before;
  std::string tight;
  if (uniform_mesh_room(estimate, 1.0, tight) != 0) before = db().clone();
  const int coord = c.coord_system;
  int no_elements = get_numel() == 0 ? 1 : 0;
  mesh_settings().limit_reached = 0;
  // An island that the tables had no room to join to its region is refused so as well.
  const MeshLimitWatch refused;
  const int status = mesh_all_se(no_elements, 0, 1);
  c.coord_system = coord;
  const int limit = mesh_settings().limit_reached;
  mesh_settings().limit_reached = 0;
  if (limit_reached != nullptr && status != 0 && status != kMeshNoChains) *limit_reached = limit;
  if (status == 0 || status == kMeshNoChains) return 0;
  set_mesh_made(0);
  if ((limit != 0 || refused.hit()) && before != nullptr) {
    // The table ran full on the way: the model goes back to what it was, and the refusal says
    // which table.
    state().model.db = std::move(before);
    mesh_index_stale();
    if (limit != 0) {
      db_room(limit == 2 ? NUMND : NUMEL, INT_MAX, message);
    } else {
      message = refused.text();
    }
    return kStatusModelLimit;
  }
  message = kMeshError;
  model::show_message_gr(23, 1, 6, kMeshError);
  return 1;
}

int mesh_drawn_regions(std::string& message) {
  std::string open_text;
  if (check_open_ndchn(0, open_text) != 0) return mesh_all_regions(message);
  // The drawing is kept as drawn where a uniform mesh of it would not fit the tables (the test
  // mesh_all_regions makes for its own copy): there the finer features may run a table full.
  std::unique_ptr<ModelDb> as_drawn;
  std::string tight;
  if (uniform_mesh_room(estimate_unmeshed_mesh(), 1.0, tight) != 0) as_drawn = db().clone();
  bool kept_for_room = false;
  if (size_feature_chains(&kept_for_room) == 0) {
    if (!kept_for_room) return mesh_all_regions(message);
    // The tables had no room for the sized features' nodes and chains: meshed as drawn.
    write_mess(kFeaturesAsDrawn);
    const int status = mesh_all_regions(message);
    if (status == 0) mesh_settings().features_as_drawn = 1;
    return status;
  }
  int limit = 0, status = 0;
  {
    // The messages of an attempt made again as drawn are not the run's.
    LastMessageScope attempt(as_drawn != nullptr);
    status = mesh_all_regions(message, &limit);
    if (status == 0 || as_drawn == nullptr) return status;
    if (limit != 0) attempt.drop_held();
  }
  // A refused mesh leaves the drawing as drawn.
  state().model.db = std::move(as_drawn);
  mesh_index_stale();
  if (limit == 0) return status;
  write_mess(kFeaturesAsDrawn);
  status = mesh_all_regions(message);
  if (status == 0) mesh_settings().features_as_drawn = 1;
  return status;
}

// Not find_ndchn_nearest (model/chains/ndchn_loops): the steps are the same, but this walk
// measures distances as sqrt of the sum of squares (not hypot), takes chains with an unset end
// node, orients by another sum of products (its sign can differ near the chord), goes on through
// the start node until the first chain comes again, stops at kMaxNodes nodes and keeps one node
// of a list that is all the start node. Meshes made from it depend on each of these.
int find_se_loop(float x, float y, int& nearest, std::vector<std::int32_t>& loop) {
  loop.clear();
  nearest = 0;
  const NdchnTable& t = db().ndchn_table;
  // Distances in double precision: start nodes nearer by less than a 4-byte step are told
  // apart; only an exact tie goes to the first chain in the table.
  double best = 1.0e20;
  int first_chain = 0, s = 0, e = 0;
  for (int k = 1; k <= t.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (t.flag[u] != 1) continue;
    const int start = std::abs(t.ncnod1[u]);
    float sx = 0.0f, sy = 0.0f;
    node_xy(start, sx, sy);
    const double dx = static_cast<double>(sx) - x, dy = static_cast<double>(sy) - y;
    const double d = std::sqrt(dx * dx + dy * dy);
    if (d < best) {
      best = d;
      first_chain = k;
      s = start;
      e = std::abs(t.ncnod2[u]);
    }
  }
  nearest = s;
  if (first_chain == 0 || !db().nod_table.in_use(s)) return kLoopNone;
  float xs, ys, xe, ye;
  node_xy(s, xs, ys);
  node_xy(e, xe, ye);
  // Twice the signed area of (point, E, S): positive when the point lies right of S->E.
  const double px = x, py = y;
  const double d = px * ye - py * xe + static_cast<double>(xe) * ys - static_cast<double>(ye) * xs +
                   py * xs - px * ys;
  if (d > 0.0) {
    loop = {s, e};
  } else {
    loop = {e, s};
  }
  int status = kLoopNone;
  int chain = first_chain;
  const int bound = 2 * get_numnc() + 2;
  for (int steps = 0;; ++steps) {
    if (steps > bound || static_cast<int>(loop.size()) >= kMaxNodes) {
      status = kLoopNone;
      break;
    }
    const std::size_t n = loop.size();
    LoopStep step;
    status = next_ndchn_in_loop(chain, loop[n - 2], loop[n - 1], step);
    if (status != kLoopFound) break;
    if (step.next == first_chain) {
      // Entering the first chain again: the node appended last is the first node.
      if (steps > 0) loop.pop_back();
      break;
    }
    if (steps == 0 && step.far == loop.front()) break;
    loop.push_back(step.far);
    chain = step.next;
  }
  while (loop.size() > 1 && loop.back() == loop.front()) loop.pop_back();
  if (status == kLoopNone) loop.clear();
  return status;
}

}  // namespace quelm::model
