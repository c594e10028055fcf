// Stand-in of the meshing commands of the mesh generation: the whole-model meshing probes both
// sides of every chain that is not yet meshed on both sides.
#include "model/mesh_commands.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/mask_front.h"
#include "calc/control_state.h"
#include "model/db_elements.h"
#include "model/db_node_chains.h"
#include "model/db_nodes.h"
#include "model/db_relations.h"
#include "model/db_superelements.h"
#include "model/element_geometry.h"
#include "model/mesh_at_point.h"
#include "model/mesh_delete.h"
#include "model/mesh_order.h"
#include "model/mesh_region.h"
#include "model/model_db.h"
#include "model/model_scans.h"
#include "model/point_search.h"
#include "model/se_classify.h"
#include "model/se_from_chains.h"
#include "model/se_mesh_type.h"
#include "ui/view_state.h"

namespace quelm::model {

namespace {
bool element_at(float x, float y) {
  int ele = 0, status = 1;
  find_ele_at_xy(x, y, ele, status);
  return status == 0;
}

// Meshes the region around the probe point; 0 meshed, 1 failed, 2 nothing there to mesh.
int mesh_probe(float x, float y, int coord) {
  int se = 0;
  std::vector<std::int32_t> chains;
  std::string message;
  if (mesh_se_point(x, y, se, chains, message) != kSeDefined) return 2;
  calc::ControlState& c = calc::control();
  // The region is looked up in the coordinate system that the caller has set for probing;
  // classification and meshing run in the one passed as coord. A return between this switch and
  // the line that puts the probing system back would leave the caller's later probes in the wrong
  // system.
  const int probing = c.coord_system;
  c.coord_system = coord;
  SeRing ring;
  int type = 0, count = 0;
  def_se_typ(se, type, ring, count);
  // An order setting of 0 or 1 gives three-node triangles for a free region and four-node
  // quadrilaterals otherwise; 2 or more gives the six-node and eight-node kinds.
  const int order = c.mesh_order_setting;
  int kind = std::abs(type) == kSeFree ? (order <= 1 ? kEleTri3 : kEleTri6)
                                       : (order <= 1 ? kEleQuad4 : kEleQuad8);
  int nearest = 0;
  std::vector<std::int32_t> loop;
  find_se_loop(x, y, nearest, loop);
  const int status = mesh_region(se, std::abs(type), kind, order, ring, 1, loop, 0, message);
  c.coord_system = probing;
  return status == 0 ? 0 : 1;
}
}  // namespace

int mesh_all_se() {
  if (get_numnc() < 1) return kMeshNoChains;
  calc::ControlState& c = calc::control();
  ui::ViewState& v = ui::view();
  // Both values are changed for the probing only and put back at the single exit below; the return
  // above comes before any change.
  const int coord = c.coord_system;
  const float pick = v.max_dist;
  c.coord_system = calc::kCoordCartesian;
  v.max_dist = 0.02f;
  c.ctrl_word_block.set_integer(kWordMeshCompleteSaved, 0);
  int status = 0;
  const NdchnTable& t = db().ndchn_table;
  std::vector<std::int32_t> edge;
  // The chains are swept again as long as a sweep meshed something; a sweep that meshes nothing
  // ends the loop, and so does a failure through status.
  for (bool meshed = true; meshed && status == 0;) {
    meshed = false;
    for (int k = 1; k <= t.hwm && status == 0; ++k) {
      const auto u = static_cast<std::size_t>(k);
      if (t.flag[u] != 1) continue;
      const int s = std::abs(t.ncnod1[u]), e = std::abs(t.ncnod2[u]);
      if (get_edge_ele(s, e, edge) >= 2) continue;
      float xs, ys, xe, ye;
      node_xy(s, xs, ys);
      node_xy(e, xe, ye);
      const float mx = 0.5f * (xs + xe), my = 0.5f * (ys + ye);
      // For a chain from (0, 0) to (2, 0) the midpoint is (1, 0) and the normal (0, 2), so the
      // probes fall at (1, 0.04) and (1, -0.04): the offset is 2 percent of the chord on either
      // side.
      const float nx = -(ye - ys), ny = xe - xs;  // left normal, chord length
      for (float f : {0.02f, -0.02f}) {
        const float px = mx + f * nx, py = my + f * ny;
        if (element_at(px, py)) continue;
        // A result of 2 means that no region was found at the probe and is passed over; 1 stops
        // the whole run, and regions meshed before it keep their mesh.
        const int r = mesh_probe(px, py, coord);
        if (r == 0) meshed = true;
        if (r == 1) {
          write_mess(" No Mesh_generation !!");
          status = kMeshSeFailed;
          break;
        }
      }
    }
  }
  c.coord_system = coord;
  v.max_dist = pick;
  return status;
}

int remesh_mixed_se(int& se) {
  std::vector<std::int32_t> chains;
  int key = se;
  const int n = std::max(read_se_ndchn(2, key, chains), 0);
  chains.resize(static_cast<std::size_t>(n));
  if (se_type_from_chains(chains) != kChainsMixed || chains.empty()) return 0;
  std::vector<std::int32_t> elements;
  key = se;
  get_se_ele(2, key, elements);
  if (elements.empty()) return 0;
  const int first = elements.front();
  int type = 0, se_word = 0;
  float r1, r2, m1, m2;
  int k = first;
  read_ele_sign(2, k, type, se_word, r1, r2, m1, m2);
  if (type != kEleTri3) return 0;
  // A middle node of a chain that no element holds starts the re-mesh.
  const NdchnTable& t = db().ndchn_table;
  bool loose = false;
  for (std::int32_t c : chains) {
    const int mid = t.ncnodmid[static_cast<std::size_t>(std::abs(c))];
    if (mid <= 0) continue;
    std::vector<std::int32_t> holders;
    int node = mid;
    read_nd_ele(2, node, 20, holders);
    if (holders.empty()) loose = true;
  }
  if (!loose) return 0;
  // The centre and the record fields must be read before del_se_mesh removes the elements and the
  // record. As the boundary chains stay, the centre then serves to find the region again, and
  // later the new superelement, by position.
  int centre_type = 0;
  float cx = 0.0f, cy = 0.0f;
  get_ele_centre(first, centre_type, cx, cy);
  SeFields fields;
  key = se;
  read_se(2, key, fields);
  int status = 0;
  del_se_mesh(se, status);
  std::string message;
  int new_se = 0;
  mesh_se_point(cx, cy, new_se, chains, message);
  SeRing ring;
  read_spel_nd_all(new_se, ring.nodes);
  for (std::int32_t node : ring.nodes) {
    float x = 0.0f, y = 0.0f;
    node_xy(node, x, y);
    ring.x.push_back(x);
    ring.y.push_back(y);
  }
  int mesh_type =
      se_type_from_corners(ring.nodes, ring.x, ring.y, ring.divisions_1, ring.divisions_2);
  int kind = std::abs(mesh_type) == kSeFree ? kEleTri3 : kEleQuad4;
  // mesh_region runs its higher-order step whenever this setting is above 1, whatever order it is
  // passed, so it must be 1 here; it keeps that value after the call.
  calc::control().mesh_order_setting = 1;
  status = mesh_region(new_se, std::abs(mesh_type), kind, 1, ring, 0, {}, 1, message);
  int found = 0, st = 1;
  find_se_at_xy(cx, cy, found, st);
  // From here on the caller's key is the one found at the old centre, 0 when none is there, even
  // if the meshing failed.
  se = found;
  if (status > 0 || se == 0) return status;
  elements.clear();
  key = se;
  get_se_ele(2, key, elements);
  for (std::int32_t e : elements) {
    int ek = e, et, es;
    float a, b, cc, d;
    read_ele_sign(2, ek, et, es, a, b, cc, d);
    // The old superelement word keeps its sign under the key of the re-made superelement.
    rewr_ele(ek, kind, se_word < 0 ? -se : se, r1, r2, m1, m2);
  }
  key = se;
  SeFields now;
  read_se(2, key, now);
  rewr_se(se, fields);  // the old record fields
  return 0;
}

}  // namespace quelm::model
