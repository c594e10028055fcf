// Stand-in of the mesh generation driver: every region is filled by cutting ears off its
// boundary polygon (no inner nodes), then improved by diagonal swaps and raised to second order
// when the model is meshed second order.
#include "model/mesh_region.h"

#include <algorithm>
#include <vector>

#include "app/mask_front.h"
#include "calc/control_state.h"
#include "model/db_elements.h"
#include "model/db_nodes.h"
#include "model/db_superelements.h"
#include "model/element_order.h"
#include "model/mesh_improvement.h"
#include "model/mesh_order.h"
#include "model/model_db.h"
#include "model/model_scans.h"
#include "ui/view_state.h"

namespace quelm::model {

namespace {
constexpr int kStatusImpossible = 54;

double cross(float ax, float ay, float bx, float by, float cx, float cy) {
  return (static_cast<double>(bx) - ax) * (static_cast<double>(cy) - ay) -
         (static_cast<double>(by) - ay) * (static_cast<double>(cx) - ax);
}

// Fills the clockwise ring with counter-clockwise 3-node triangles of superelement se.
int cut_ears(int se, const SeRing& ring) {
  const int n = static_cast<int>(ring.nodes.size());
  if (n < 3) return kStatusImpossible;
  if (get_numel() + n - 2 >= kMaxElements) return 3;
  // Counter-clockwise order.
  std::vector<int> idx(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) idx[static_cast<std::size_t>(i)] = n - 1 - i;
  auto px = [&](int i) { return ring.x[static_cast<std::size_t>(i)]; };
  auto py = [&](int i) { return ring.y[static_cast<std::size_t>(i)]; };
  while (idx.size() > 3) {
    const int m = static_cast<int>(idx.size());
    bool cut = false;
    for (int k = 0; k < m && !cut; ++k) {
      const int a = idx[static_cast<std::size_t>((k + m - 1) % m)];
      const int b = idx[static_cast<std::size_t>(k)];
      const int c = idx[static_cast<std::size_t>((k + 1) % m)];
      if (cross(px(a), py(a), px(b), py(b), px(c), py(c)) <= 0.0) continue;
      bool empty = true;
      for (int j = 0; j < m && empty; ++j) {
        const int v = idx[static_cast<std::size_t>(j)];
        if (v == a || v == b || v == c) continue;
        if (ring.nodes[static_cast<std::size_t>(v)] == ring.nodes[static_cast<std::size_t>(a)] ||
            ring.nodes[static_cast<std::size_t>(v)] == ring.nodes[static_cast<std::size_t>(c)]) {
          continue;
        }
        empty = !(cross(px(a), py(a), px(b), py(b), px(v), py(v)) >= 0.0 &&
                  cross(px(b), py(b), px(c), py(c), px(v), py(v)) >= 0.0 &&
                  cross(px(c), py(c), px(a), py(a), px(v), py(v)) >= 0.0);
      }
      if (!empty) continue;
      const std::vector<std::int32_t> tri{ring.nodes[static_cast<std::size_t>(a)],
                                          ring.nodes[static_cast<std::size_t>(b)],
                                          ring.nodes[static_cast<std::size_t>(c)]};
      int key = 0;
      nxt_ekey(key);
      writ_ele(key, kEleTri3, se, 1.0f, 1.0f, 0.0f, 0.0f);
      writ_ele_nd(key, tri);
      add_el_to_se(se, key);
      for (std::int32_t node : tri) add_el_to_nd(node, key);
      idx.erase(idx.begin() + k);
      cut = true;
    }
    if (!cut) return kStatusImpossible;
  }
  if (cross(px(idx[0]), py(idx[0]), px(idx[1]), py(idx[1]), px(idx[2]), py(idx[2])) <= 0.0) {
    return kStatusImpossible;
  }
  const std::vector<std::int32_t> tri{ring.nodes[static_cast<std::size_t>(idx[0])],
                                      ring.nodes[static_cast<std::size_t>(idx[1])],
                                      ring.nodes[static_cast<std::size_t>(idx[2])]};
  int key = 0;
  nxt_ekey(key);
  writ_ele(key, kEleTri3, se, 1.0f, 1.0f, 0.0f, 0.0f);
  writ_ele_nd(key, tri);
  add_el_to_se(se, key);
  for (std::int32_t node : tri) add_el_to_nd(node, key);
  return 0;
}

std::vector<std::int32_t> se_elements(int se) {
  std::vector<std::int32_t> list;
  int key = se;
  get_se_ele(2, key, list);
  return list;
}

struct FailureText {
  int status;
  const char* line;     // message line, nullptr for none
  const char* message;  // returned message
};
constexpr FailureText kFailures[] = {
    {2, " Mesh generation not successful !!! Limit of nodes reached ", "Limit of nodes reached"},
    {3, " Mesh generation not successful !!! Limit of elements reached ",
     "Limit of elements reached"},
    {54, " Mesh generation impossible - Define smaller node chains !!",
     "Define smaller node chains !!"},
    {69, " Must be a clockwise cycle !!", " Must be a clockwise cycle !!"},
    {68, "Invalid number of nodes !!", "Invalid number of nodes !!"},
};
}  // namespace

int mesh_region(int& se, int mesh_type, int& kind, int order, SeRing& ring, int improve,
                std::span<const std::int32_t> outline, int free_mode, std::string& message) {
  (void)mesh_type;
  (void)improve;
  (void)outline;
  (void)free_mode;
  message.clear();
  calc::ControlState& c = calc::control();
  calc::CtrlWordBlock& w = c.ctrl_word_block;
  w.set_integer(kWordMeshCompleteSaved, w.integer(kWordMeshComplete));
  const int coord = c.coord_system;
  ui::view().graphics_on = 1;
  if (order == 2) {
    if (kind == kEleTri3) kind = kEleTri6;
    if (kind == kEleQuad4) kind = kEleQuad8;
    write_mess_at(24, 1, 5, " Node_chains quad. Generate quad. elements also ");
  }
  int status = cut_ears(se, ring);
  if (status == 0) {
    if (order == 2) kind = kEleTri6;
    std::vector<std::int32_t> elements = se_elements(se);
    status = swap_ele_diagonals(elements, 1);
    if (status > 0) {
      c.coord_system = coord;
      return status;
    }
    elements = se_elements(se);
    collect_smooth_nodes(elements, 1, 1);
    if (c.mesh_order_setting > 1) {
      std::vector<std::int32_t> chains;
      int nchains = static_cast<int>(ring.nodes.size());
      status = def_higher_order_ele(se, chains, nchains);
    }
  }
  ui::view().graphics_on = 1;
  c.coord_system = coord;
  if (status == 0) return 0;
  message = " Mesh generation not ok";
  for (const FailureText& f : kFailures) {
    if (f.status != status) continue;
    write_mess(f.line);
    message = f.message;
  }
  return 1;
}

}  // namespace quelm::model
