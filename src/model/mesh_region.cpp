// The mesh generation driver for one superelement: the structured generators for four-sided
// regions with the free generator as fall-back, the improvement of a free mesh and the element
// order.
#include "model/mesh_region.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "app/mask_front.h"
#include "calc/control_state.h"
#include "model/db_superelements.h"
#include "model/element_order.h"
#include "model/mesh_front.h"
#include "model/mesh_improvement.h"
#include "model/mesh_order.h"
#include "model/mesh_ring.h"
#include "model/mesh_row.h"
#include "model/mesh_settings.h"
#include "model/mesh_sliver.h"
#include "model/model_db.h"
#include "model/model_scans.h"
#include "model/se_classify.h"
#include "model/tri_pairing.h"
#include "ui/view_state.h"

namespace quelm::model {

namespace {
// The generator number is taken straight from the mesh type, so these two must stay equal to the
// mesh types that they serve.
constexpr int kGenRows = 1, kGenStepAvg = 2;
constexpr int kSmoothAfterSwap = 2, kSmoothFinal = 1;

std::vector<std::int32_t> se_elements(int se) {
  std::vector<std::int32_t> list;
  int key = se;
  get_se_ele(2, key, list);
  return list;
}

BoundaryRing to_ring(const SeRing& r) {
  BoundaryRing ring;
  for (std::size_t i = 0; i < r.nodes.size(); ++i) ring.push(r.nodes[i], r.x[i], r.y[i]);
  return ring;
}

void from_ring(const BoundaryRing& ring, SeRing& r) {
  r.nodes = ring.keys;
  r.x = ring.x;
  r.y = ring.y;
}

// New nodes and elements a structured generator may make.
void estimate(int kind, int n, int m, int& nodes, int& elements) {
  // For n = 4 and m = 3 the first-order grids have 5 * 4 = 20 nodes, of which 2 * (4 + 3) = 14 lie
  // on the boundary and exist already, so 6 are new; the elements are 24 triangles or 12
  // quadrilaterals. An unknown kind gives 0 for both.
  nodes = elements = 0;
  switch (kind) {
    case kEleTri3:
      nodes = (n + 1) * (m + 1) - 2 * (n + m);
      elements = 2 * n * m;
      break;
    case kEleQuad4:
      nodes = (n + 1) * (m + 1) - 2 * (n + m);
      elements = n * m;
      break;
    case kEleTri6:
      nodes = (2 * n + 1) * (2 * m + 1) - 2 * (n + m) + n * m;
      elements = 2 * n * m;
      break;
    case kEleQuad8:
      nodes = (2 * n + 1) * (2 * m + 1) - 2 * (n + m);
      elements = n * m;
      break;
    default:
      break;
  }
}

// Swap over the list, then smoothing when the swap went through; a positive swap status.
int swap_and_smooth(const std::vector<std::int32_t>& elements) {
  // A negative swap status is not passed on as a failure: the smoothing is left out and 0 is
  // returned.
  const int status = swap_ele_diagonals(elements, 1);
  if (status == 0) collect_smooth_nodes(elements, 1, kSmoothAfterSwap);
  return status > 0 ? status : 0;
}

// The improvement sequence of the free mesh: sliver passes alternating with swaps and
// smoothing, over the neighbours that the passes touched too. A positive swap status.
int improve_free_mesh(int se, std::span<const std::int32_t> outline) {
  const std::vector<std::int32_t> loop(outline.begin(), outline.end());
  std::vector<std::int32_t> touched;
  std::vector<std::int32_t> elements = se_elements(se);
  // A pass that returns 0 ends the sequence early and counts as success. When touched is still
  // empty after the third pass, the swaps over other superelements and the last pass are left out
  // too.
  if (mesh_improve_se(se, elements, touched, loop) == 0) return 0;
  int status = swap_and_smooth(se_elements(se));
  if (status > 0) return status;
  elements = se_elements(se);
  if (mesh_improve_se(se, elements, touched, loop) == 0) return 0;
  elements = se_elements(se);
  if (mesh_improve_se(se, elements, touched, loop) == 0 || touched.empty()) return 0;
  for (std::int32_t other : touched) {
    status = swap_and_smooth(se_elements(other));
    if (status > 0) return status;
  }
  if (mesh_improve_se(se, elements, touched, loop) == 0) return 0;
  return swap_and_smooth(se_elements(se));
}

struct FailureText {
  int status;
  const char* line;     // message line
  const char* message;  // returned message
};
// A status with no entry here gives only the general message, and nothing on the message line.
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

// Returns 0 on success and 1 when the limit check, a generator or the higher-order step failed; a
// positive status of a diagonal swap is returned as it is, with an empty message. The ring is
// written back to the caller on each of these exits.
int mesh_region(int& se, int mesh_type, int& kind, int order, SeRing& ring, int improve,
                std::span<const std::int32_t> outline, int free_mode, std::string& message) {
  message.clear();
  calc::ControlState& c = calc::control();
  calc::CtrlWordBlock& w = c.ctrl_word_block;
  ui::ViewState& view = ui::view();
  MeshSettings& settings = mesh_settings();
  w.set_integer(kWordMeshCompleteSaved, w.integer(kWordMeshComplete));
  const int entry_se = se;
  const int coord = c.coord_system;
  view.graphics_on = 1;

  int n_a = ring.divisions_1, n_b = ring.divisions_2;
  int generator = std::abs(mesh_type) >= kSeFree ? kSeFree : std::abs(mesh_type);
  // Two divisions as the smaller count pick the row generator even when the mesh type asks for the
  // free one.
  if (std::min(n_a, n_b) == 2) generator = kGenRows;
  if (order == 2) {
    if (kind == kEleTri3) kind = kEleTri6;
    if (kind == kEleQuad4) kind = kEleQuad8;
    write_mess_at(24, 1, 5, " Node_chains quad. Generate quad. elements also ");
  }

  int status = 0;
  bool structured_done = false;
  BoundaryRing work = to_ring(ring);
  if (generator == kGenRows || generator == kGenStepAvg) {
    int new_nodes = 0, new_elements = 0;
    estimate(kind, n_a, n_b, new_nodes, new_elements);
    // A nonzero result here skips the free generator as well and leads straight to the failure
    // table.
    status = mesh_limit_check(new_nodes, new_elements);
    if (status == 0) {
      const BoundaryRing saved = work;
      const int shape = (kind == kEleTri3 || kind == kEleTri6) ? 1 : 2;
      settings.mesh_draw_progress = view.graphics_on;
      status = generator == kGenRows ? mesh_rows(se, shape, n_a, n_b, work)
                                     : mesh_step_avg(se, shape, n_a, n_b, work);
      settings.mesh_draw_progress = 0;
      if (status > 0) {
        // The structured generator refused: the free generator gets the ring as it came.
        work = saved;
        status = 0;
        se = entry_se;
      } else {
        structured_done = true;
      }
    }
  }
  if (status == 0 && !structured_done) {
    settings.mesh_draw_progress = view.graphics_on;
    int last_key = 0;
    status = mesh_adv_front(se, work, free_mode, last_key);
    view.graphics_on = 1;
    if (status == 0) {
      // At second order the free branch reports six-node triangles, even when the caller asked for
      // eight-node quadrilaterals.
      if (order == 2) kind = kEleTri6;
      if (se != 0) {
        std::vector<std::int32_t> elements = se_elements(se);
        const int swap = swap_ele_diagonals(elements, 1);
        if (swap > 0) {
          // The early exits repeat two steps of the normal end, handing back the ring and
          // restoring the coordinate system; the higher-order step is skipped.
          from_ring(work, ring);
          c.coord_system = coord;
          return swap;
        }
        if (swap == 0) collect_smooth_nodes(elements, 1, kSmoothAfterSwap);
        elements = se_elements(se);
        // With 8 elements or fewer the mesh stays as the first swap and smoothing left it;
        // improvement, pairing and the final smoothing start at 9.
        if (elements.size() > 8) {
          if (improve == 1) {
            const int s = improve_free_mesh(se, outline);
            if (s > 0) {
              from_ring(work, ring);
              c.coord_system = coord;
              return s;
            }
          }
          // Pairing follows the swaps and sliver passes and replaces element keys, so the list for
          // the last smoothing is read anew.
          if (settings.tri_pair_switch != 0) pair_triangles(se);
          collect_smooth_nodes(se_elements(se), 1, kSmoothFinal);
        }
      }
    } else {
      message = " Mesh generation not ok";
    }
  }
  from_ring(work, ring);
  // This step comes after the pairing, because pair_triangles joins three-node triangles only. The
  // test uses the control setting and not order, so a caller that wants a first-order mesh has to
  // set both.
  if (status == 0 && c.mesh_order_setting > 1 && se != 0) {
    std::vector<std::int32_t> chains;
    int nchains = static_cast<int>(ring.nodes.size());
    status = def_higher_order_ele(se, chains, nchains);
  }
  view.graphics_on = 1;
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
