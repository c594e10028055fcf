#include "model/mesh/mesh_commands.h"

#include <cmath>
#include <cstdlib>

#include "base/messages.h"
#include "base/work_control.h"
#include "base/control_state.h"
#include "model/mesh/element_geometry.h"
#include "model/db/mesh_index.h"
#include "model/db/db_snapshots.h"
#include "model/db/db_elements.h"
#include "model/db/db_record_change.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/db_room.h"
#include "model/db/db_superelements.h"
#include "model/mesh/element_order.h"
#include "model/mesh/mesh_at_point.h"
#include "model/mesh/mesh_delete.h"
#include "model/mesh/mesh_region.h"
#include "model/mesh/mesh_settings.h"
#include "model/db/model_db.h"
#include "model/db/model_scans.h"
#include "model/chains/ndchn_loops.h"
#include "model/chains/ndchn_state.h"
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
constexpr const char* kTextMeshHere = " Mesh already defined here !!";
constexpr const char* kTextDataError = "Data error: Delete all Mesh, Define Mesh or SE-Mesh again";
constexpr const char* kTextMeshExisting = " Mesh existing  at pointer location !!! ";
constexpr const char* kTextOutside = " X0,Y0, outside nodechain";

// Control word of the field-solution state that a new mesh resets.
constexpr int kWordSolutionState = 19;

// Element kind for a superelement type and an element order.
int kind_for(int type, int order) {
  if (std::abs(type) == kSeFree) return order > 1 ? 3 : 1;
  return order > 1 ? 4 : 2;
}

// The cycle around the point: from the nearest free chain, else from the farthest one, else from
// the chain closest to the point. The first two start where chord midpoints lie near or far;
// in a thin ring of long chains the nearest midpoint can belong to the neighbouring ring, whose
// cycle does not hold the point, while the chain closest to the point always bounds its region.
int search_cycle(float x, float y, SeCycle& cycle) {
  float mx, my, len;
  int status = def_se_ndchs_senc(x, y, false, cycle, mx, my, len);
  if (cycle.count() < 2 && status != kCycleOverlap) status = def_se_ndchs_senc_max(x, y, cycle);
  if (cycle.count() < 2 && status != kCycleOverlap) {
    status = def_se_ndchs_senc_closest(x, y, cycle);
  }
  return status;
}

// The record of a superelement and the element attributes of its first element, kept across a
// new mesh.
struct SeAttributes {
  SeFields record;
  int type = 0;
  float reluc_1 = 0.0f, reluc_2 = 0.0f, mag_1 = 0.0f, mag_2 = 0.0f;
  bool has_element = false;
};

SeAttributes read_attributes(int se) {
  SeAttributes a;
  int key = se;
  read_se(kByKey, key, a.record);
  std::vector<std::int32_t> elements;
  key = se;
  if (get_se_ele(kByKey, key, elements) > 0) {
    int ele = elements[0], sekey;
    read_ele_sign(kByKey, ele, a.type, sekey, a.reluc_1, a.reluc_2, a.mag_1, a.mag_2);
    a.has_element = true;
  }
  return a;
}

// Gives the new mesh of `se` the kept attributes: every element the type word `kind` and the
// material values of the old first element, the record its old fields.
void restore_attributes(int se, int kind, const SeAttributes& a) {
  if (a.has_element) {
    change_se_elements(se, [&](int, EleFields& e) {
      e.type = kind;
      e.reluc_1 = a.reluc_1;
      e.reluc_2 = a.reluc_2;
      e.mag_1 = a.mag_1;
      e.mag_2 = a.mag_2;
    });
  }
  // The record is replaced whole; only the cursor is wanted (a missing one is passed over).
  int key = se;
  set_septr(kByKey, key);
  if (key == se) rewr_se(se, a.record);
}

// Boundary ring of the superelement from its chain end nodes, or with the middle nodes, and
// its type and side counts from the corners.
SeRing ring_of(int se, bool with_mid, int& type) {
  SeRing ring;
  if (with_mid) {
    read_spel_nd_all(se, ring.nodes);
  } else {
    read_spel_nd(se, ring.nodes);
  }
  for (std::int32_t n : ring.nodes) {
    float x = 0.0f, y = 0.0f;
    node_xy(n, x, y);
    ring.x.push_back(x);
    ring.y.push_back(y);
  }
  type = se_type_from_corners(ring.nodes, ring.x, ring.y, ring.divisions_1, ring.divisions_2);
  return ring;
}

std::vector<std::int32_t> se_chains(int se) {
  std::vector<std::int32_t> chains;
  int key = se;
  read_se_ndchn(kByKey, key, chains);
  return chains;
}

struct CoordKeep {
  int saved = control().coord_system;
  ~CoordKeep() { control().coord_system = saved; }
};
}  // namespace

int mesh_se_point(float x, float y, int& se, std::vector<std::int32_t>& chains,
                  std::string& message) {
  se = 0;
  chains.clear();
  message.clear();
  SeCycle cycle;
  bool coherent = false;
  for (int attempt = 0; attempt < 2 && !coherent; ++attempt) {
    const int status = search_cycle(x, y, cycle);
    // No cycle around the point: the point lies outside every closed loop of chains.
    if (cycle.count() == 0) return kSeNoCycle;
    if (cycle.nchains() < 2) return kSeTooFewChains;
    if (status != kCycleFound) {
      message = status == kCycleOverlap ? kTextOverlapping : kTextLoopNotFound;
      return kSeOverlap;
    }
    const int joined = spel_coher(cycle.x, cycle.y, cycle.chains);
    if (joined == kCoherNoRoom) {
      message = ndchn_state().last_room_refusal;
      return kStatusModelLimit;
    }
    coherent = joined == 1;
  }
  if (!coherent) return kSeNoCycle;
  int ele, status;
  find_ele_at_xy(x, y, ele, status);
  if (ele != 0) return kSeMeshAtPoint;
  chains = cycle.chains;
  se = new_se_from_chains(chains);
  return kSeDefined;
}

int def_se_at_point_short(float x, float y, int& se, SeCycle& cycle, std::string& message) {
  se = 0;
  message.clear();
  float mx, my, len;
  const int status = def_se_ndchs_senc(x, y, false, cycle, mx, my, len);
  if (cycle.count() < 2) {
    cycle.clear();
    message = kTextOutside;
    return 3;
  }
  if (status != kCycleFound) {
    cycle.clear();
    message = status == kCycleOverlap ? kTextOverlapping : kTextLoopNotFound;
    return 3;
  }
  se = new_se_from_chains(cycle.chains);
  return 0;
}

int find_or_def_se_short(float x, float y, int& se, SeCycle& cycle, std::string& message) {
  se = 0;
  int ele, status;
  find_ele_at_xy(x, y, ele, status);
  if (ele == 0) return def_se_at_point_short(x, y, se, cycle, message);
  if (db().ele_table.sekey[static_cast<std::size_t>(ele)] != 0) {
    model::show_message_gr(1, 1, 4, kTextMeshHere);
  } else {
    int answer = 1;
    model::message_n_unless_script(kTextDataError, 4, answer);
  }
  return 1;
}

Status mesh_se_short(float x, float y, int status_in) {
  int status = status_in;
  ControlState& control = quelm::control();
  if (control.ndchn_with_nodes == 0) return status;
  control.ctrl_word_block.set_integer(kWordMeshComplete, 1);
  CoordKeep coord;
  const bool quiet = status < 0;
  int se;
  SeCycle cycle;
  std::string message;
  status = find_or_def_se_short(x, y, se, cycle, message);
  if (status == 1) {
    if (!quiet) {
      model::show_message_gr(1, 1, -36, "");
      model::show_message_gr(1, 1, 5, kTextMeshExisting);
    }
    model::draw_symbol(x, y, 1, 2);
    return status;
  }
  if (status != 0) return status;
  SeRing ring;
  int type = 0, count = 0;
  def_se_typ(se, type, ring, count);
  const int order = control.mesh_order_setting;
  int kind = kind_for(type, order);
  int nearest;
  std::vector<std::int32_t> outline;
  // The driver walked this loop when it defined the superelement: it closes again.
  (void)find_se_loop(x, y, nearest, outline);
  status = mesh_region(se, type, kind, order, ring, 0, outline, 1, message);
  return status;
}

int mesh_loop_se(int se, int& elem_order, int improve, const std::vector<std::int32_t>& outline,
                 int free_mode, int chain_class) {
  ControlState& control = quelm::control();
  control.ctrl_word_block.set_integer(kWordSolutionState, 2);
  if (se == 0) return 0;
  const bool with_mid = !(chain_class < 2 || control.mesh_order_setting == 2);
  int type;
  SeRing ring = ring_of(se, with_mid, type);
  if (chain_class > 2) elem_order = 1;
  int kind = kind_for(type, elem_order);
  std::string message;
  int key = se;
  return mesh_region(key, type, kind, elem_order, ring, improve, outline, free_mode, message);
}

int mesh_all_se(int& elem_order, int improve, int free_mode) {
  ControlState& control = quelm::control();
  grf::ViewState& view = grf::view();
  const int saved_coord = control.coord_system;
  const float saved_dist = view.max_dist;
  control.coord_system = kCoordCartesian;
  view.max_dist = 0.02f;
  control.ctrl_word_block.set_integer(kWordMeshCompleteSaved, 0);
  // The coordinate system and the pick distance come back on every way out, also when a close
  // request leaves the meshing between two regions.
  struct Restore {
    ControlState& control;
    grf::ViewState& view;
    int coord;
    float dist;
    ~Restore() {
      control.coord_system = coord;
      view.max_dist = dist;
    }
  } restore{control, view, saved_coord, saved_dist};
  auto finish = [&](int status) { return status < 2 ? 0 : status; };
  if (get_numnc() == 0) return finish(kMeshNoChains);

  // Seeds: the chains of the loop bounding the meshed region seen from far outside and, when the
  // origin lies in no element, of the loop around the origin.
  float far_x, far_y;
  point_beyond_model(10.0, far_x, far_y);
  std::vector<std::int32_t> outer, inner;
  int node = 0;
  find_region_ndchn_loop(far_x, far_y, node, outer);
  int ele, st;
  find_ele_at_xy(0.0f, 0.0f, ele, st);
  if (ele == 0) find_region_ndchn_loop(0.0f, 0.0f, node, inner);
  std::vector<std::int32_t> seeds;
  std::vector<std::int32_t> counter(static_cast<std::size_t>(kMaxNodeChains) + 1, 0);
  collect_seed_ndchns(outer, inner, seeds, counter);
  const NdchnTable& t = db().ndchn_table;
  auto count_of = [&](int k) -> std::int32_t& {
    return counter[static_cast<std::size_t>(std::abs(k))];
  };

  for (int pass = 0; pass <= 2; ++pass) {
    for (std::size_t i = 0; i < seeds.size(); ++i) {
      safe_point();  // between two regions the model is whole
      const int chain = seeds[i];
      const int threshold = (pass == 0 && i == 0) ? 1 : pass;
      if (count_of(chain) > threshold || !t.in_use(chain)) continue;
      const auto u = static_cast<std::size_t>(chain);
      float sx, sy, ex, ey;
      node_xy(std::abs(t.ncnod1[u]), sx, sy);
      node_xy(std::abs(t.ncnod2[u]), ex, ey);
      const float mx = 0.5f * (sx + ex), my = 0.5f * (sy + ey);
      const float nx = -(ey - sy), ny = ex - sx;  // chord turned by +90 degrees
      float px = 0.0f, py = 0.0f;
      bool found = false;
      for (float f : {-0.1f, -0.02f, 0.02f}) {
        px = mx + f * nx;
        py = my + f * ny;
        find_ele_at_xy(px, py, ele, st);
        if (ele == 0) {
          found = true;
          break;
        }
      }
      if (!found) continue;

      // The cycle through the seed chain nearest to the probe point; when the point lies outside
      // that one's cycle (a short chain of an enclosed region may be nearer than the visited
      // chain), the cycle through the visited chain itself.
      SeCycle cycle;
      int start = 0;
      auto cycle_at = [&](float qx, float qy) {
        find_seed_ndchn(qx, qy, start);
        int result = def_se_ndchs_senc_n(qx, qy, start, cycle);
        if ((result != kCycleFound || cycle.count() < 2) && start != chain) {
          start = chain;
          result = def_se_ndchs_senc_n(qx, qy, start, cycle);
        }
        return result == kCycleFound && cycle.count() >= 2;
      };
      if (!cycle_at(px, py)) {
        px = 2.0f * mx - px;
        py = 2.0f * my - py;
        if (!cycle_at(px, py)) {
          ++count_of(chain);
          continue;
        }
      }
      find_ele_at_xy(px, py, ele, st);
      if (ele != 0) continue;

      int se;
      std::string message;
      if (const int defined = def_se_at_seed(px, py, start, se, cycle, message); defined != 0) {
        // A region whose island the tables had no room to join fails the whole mesh.
        if (defined == kStatusModelLimit) return finish(kMeshSeFailed);
        continue;
      }
      control.coord_system = saved_coord;
      const int chain_class = se_type_from_chains(cycle.chains);
      std::vector<std::int32_t> outline;
      int nearest;
      // The loop of the superelement just defined at this point closes again.
      (void)find_se_loop(px, py, nearest, outline);
      const int result = mesh_loop_se(se, elem_order, improve, outline, free_mode, chain_class);
      control.coord_system = kCoordCartesian;
      if (result == 1) {
        ++count_of(chain);
        write_mess(" No Mesh_generation !!");
        return finish(kMeshSeFailed);
      }
      if (result > 1) return finish(result);
      for (std::int32_t c : cycle.chains) ++count_of(c);
    }
  }
  return finish(0);
}

int remesh_mixed_se(int& se) {
  std::vector<std::int32_t> chains = se_chains(se);
  if (se_type_from_chains(chains) != kChainsMixed) return 0;
  std::vector<std::int32_t> elements;
  int key = se;
  get_se_ele(kByKey, key, elements);
  if (chains.empty() || elements.empty()) return 0;
  {
    int ele = elements[0], type, sekey;
    float r1, r2, m1, m2;
    read_ele_sign(kByKey, ele, type, sekey, r1, r2, m1, m2);
    if (type != 1) return 0;
  }
  // A chain middle node that no element of the superelement holds asks for a new mesh.
  bool remesh = false;
  for (std::int32_t c : chains) {
    int chain = std::abs(c), s, e, mid;
    read_ndchn(kByKey, chain, s, e, mid);
    if (mid == 0) continue;
    bool held = false;
    for (std::int32_t el : elements) {
      EleNodes nodes{};
      int ek = el;
      const int n = std::min(read_ele_nd(kByKey, ek, nodes), 8);
      for (int i = 0; i < n && !held; ++i)
        held = nodes[static_cast<std::size_t>(i)] == std::abs(mid);
      if (held) break;
    }
    if (!held) {
      remesh = true;
      break;
    }
  }
  if (!remesh) return 0;

  float cx, cy;
  model::ele_center(elements[0], cx, cy);
  const SeAttributes kept = read_attributes(se);
  int status;
  del_se_mesh(se);
  std::vector<std::int32_t> chains_new;
  std::string message;
  int new_se;
  status = mesh_se_point(cx, cy, new_se, chains_new, message);
  if (status != 0) {
    se = 0;
    return status;
  }
  int type;
  SeRing ring = ring_of(new_se, true, type);
  int kind = std::abs(type) == kSeFree ? 1 : 2;
  control().mesh_order_setting = 1;
  status = mesh_region(new_se, type, kind, 1, ring, 0, {}, 1, message);
  int found;
  find_se_at_xy(cx, cy, se, found);
  if (status > 0) return status;
  if (se != 0) restore_attributes(se, kind, kept);
  return 0;
}

int se_to_second_order_at(float x, float y, std::string& message) {
  message.clear();
  if (get_numse() == 0) {
    message = " Generate mesh first, there is no mesh";
    return 1;
  }
  int se, found;
  find_se_at_xy(x, y, se, found);
  if (se == 0) {
    message = " Superelement not found";
    return 1;
  }
  model::db_snapshots().save_tmp();
  ControlState& control = quelm::control();
  mesh_settings().gleich_seit_dreieck = 0.0f;
  control.mesh_order_setting = 2;
  std::vector<std::int32_t> chains = se_chains(se);
  const int cls = se_type_from_chains(chains);
  int status = 0;
  if (cls == kChainsSecondOrder) return 0;
  if (cls == kChainsFirstOrder) {
    int nchains = std::max(get_numnc(), 1);
    status = def_higher_order_ele(se, chains, nchains);
  } else {
    const SeAttributes kept = read_attributes(se);
    del_se_mesh(se);
    std::vector<std::int32_t> chains_new;
    int new_se;
    status = mesh_se_point(x, y, new_se, chains_new, message);
    if (status == 0) {
      SeRing ring;
      int type = 0, count = 0;
      def_se_typ(new_se, type, ring, count);
      int kind = std::abs(type) == kSeFree ? 3 : 4;
      status = mesh_region(new_se, type, kind, 2, ring, 0, {}, 1, message);
      if (status == 0) restore_attributes(new_se, kind, kept);
    }
  }
  if (status >= 1) model::db_snapshots().rest_tmp();
  return status >= 1 ? 1 : 0;
}

}  // namespace quelm::model
