#include "model/mesh/mesh_region.h"

#include <algorithm>

#include "base/messages.h"
#include "base/control_state.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/mesh/element_geometry.h"
#include "model/mesh/mesh_delete.h"
#include "model/mesh/element_order.h"
#include "model/mesh/mesh_front.h"
#include "model/mesh/mesh_improvement.h"
#include "model/mesh/mesh_row.h"
#include "model/mesh/mesh_settings.h"
#include "model/mesh/mesh_sliver.h"
#include "model/db/model_scans.h"
#include "model/mesh/tri_pairing.h"
#include "msk/mask_library.h"
#include "grf/view_state.h"

namespace quelm::model {

namespace {

// Generators chosen by the absolute superelement type.
constexpr int kGenRows = 1;
constexpr int kGenStepAvg = 2;
constexpr int kGenFront = 3;
// A generated mesh with an element of zero or negative area, taken back.
constexpr int kNoAreaStatus = 71;

// Diagonal swap over the list, then smoothing with `passes` when the swap changed nothing
// wrong. Returns a positive swap status (the driver stops with it), else 0.
int swap_and_smooth(const std::vector<std::int32_t>& elements, int passes) {
  const int status = swap_ele_diagonals(elements, 1);
  if (status > 0) return status;
  if (status == 0) collect_smooth_nodes(elements, 1, passes);
  return 0;
}

// Estimated new nodes and elements of a structured mesh of kind `kind` with n x m cells.
void estimate(int kind, int n, int m, int& nodes, int& elements) {
  nodes = elements = 0;
  switch (kind) {
    case 1:
      nodes = (n + 1) * (m + 1) - 2 * (n + m);
      elements = 2 * n * m;
      break;
    case 2:
      nodes = (n + 1) * (m + 1) - 2 * (n + m);
      elements = n * m;
      break;
    case 3:
      nodes = (2 * n + 1) * (2 * m + 1) - 2 * (n + m) + n * m;
      elements = 2 * n * m;
      break;
    case 4:
      nodes = (2 * n + 1) * (2 * m + 1) - 2 * (n + m);
      elements = n * m;
      break;
    default:
      break;
  }
}

// The improvement sequence of a free mesh: boundary sliver passes alternating with swap and
// smoothing, the neighbours whose elements a pass split included. Returns a positive swap
// status, else 0.
int improve_free_mesh(int se, std::span<const std::int32_t> outline_span) {
  const std::vector<std::int32_t> outline(outline_span.begin(), outline_span.end());
  std::vector<std::int32_t> touched;
  std::vector<std::int32_t> elements = se_element_keys(se);
  if (mesh_improve_se(se, elements, touched, outline) == 0) return 0;

  if (int s = swap_and_smooth(se_element_keys(se), 2); s > 0) return s;
  elements = se_element_keys(se);
  if (mesh_improve_se(se, elements, touched, outline) == 0) return 0;

  elements = se_element_keys(se);
  if (mesh_improve_se(se, elements, touched, outline) == 0 || touched.empty()) return 0;
  for (std::int32_t other : touched) {
    if (int s = swap_and_smooth(se_element_keys(other), 2); s > 0) return s;
  }

  // The fourth pass works on the meshed superelement's own list.
  elements = se_element_keys(se);
  if (mesh_improve_se(se, elements, touched, outline) == 0) return 0;
  return swap_and_smooth(se_element_keys(se), 2);
}

// Whether every element of the superelement spans an area of its own.
bool all_elements_sound(int se) {
  const EleTable& t = db().ele_table;
  for (std::int32_t key : se_element_keys(se)) {
    if (!ele_area_sound(key, t.type[static_cast<std::size_t>(key)])) return false;
  }
  return true;
}

// The driver shows its progress: the graphics are switched on, except in a batch run, which
// has no graphics window, and where its caller keeps the switch.
void graphics_on() {
  if (msk::msk_get_mode() != msk::kRunBatch && mesh_settings().keep_graphics_switch == 0)
    grf::view().graphics_on = 1;
}

// The report of a failed driver call: message line and returned text by the status.
void report(int status, std::string& message) {
  switch (status) {
    case 2:
      write_mess(" Mesh generation not successful !!! Limit of nodes reached ");
      message = "Limit of nodes reached";
      break;
    case 3:
      write_mess(" Mesh generation not successful !!! Limit of elements reached ");
      message = "Limit of elements reached";
      break;
    case 54:
      write_mess(" Mesh generation impossible - Define smaller node chains !!");
      message = "Define smaller node chains !!";
      break;
    case 69:
      write_mess(" Must be a clockwise cycle !!");
      message = " Must be a clockwise cycle !!";
      break;
    case 68:
      write_mess("Invalid number of nodes !!");
      message = "Invalid number of nodes !!";
      break;
    case kNoAreaStatus:
      write_mess(" Mesh generation not successful !!! An element without area ");
      message = "An element without area";
      break;
    default:
      message = " Mesh generation not ok";
      break;
  }
}

BoundaryRing to_boundary_ring(const SeRing& r) {
  BoundaryRing ring;
  ring.keys = r.nodes;
  ring.x = r.x;
  ring.y = r.y;
  return ring;
}

int drive(int& se, int mesh_type, int& kind, int order, int n_a, int n_b, BoundaryRing& ring,
          int improve, std::span<const std::int32_t> outline, int free_mode, std::string& message) {
  ControlState& control = quelm::control();
  CtrlWordBlock& words = control.ctrl_word_block;
  grf::ViewState& view = grf::view();
  MeshSettings& settings = mesh_settings();

  int status = 0;
  words.set_integer(kWordMeshCompleteSaved, words.integer(kWordMeshComplete));
  const int entry_se = se;
  const int saved_coord = control.coord_system;
  graphics_on();

  // The structured generators need at least three segments a side; two take the row generator.
  int gen;
  if (std::min(n_a, n_b) == 2) {
    gen = kGenRows;
  } else {
    const int g = std::abs(mesh_type);
    gen = g == 1 ? kGenRows : (g == 2 ? kGenStepAvg : kGenFront);
  }

  if (order == 2) {
    if (kind == 1) kind = 3;
    if (kind == 2) kind = 4;
    write_mess_at(24, 1, 0, " Node_chains quad. Generate quad. elements also ");
  }

  bool free_mesh = gen == kGenFront;
  if (!free_mesh) {
    int new_nodes, new_elements;
    estimate(kind, n_a, n_b, new_nodes, new_elements);
    status = mesh_limit_check(new_nodes, new_elements);
  }

  if (status == 0 && !free_mesh) {
    const BoundaryRing saved = ring;
    const int shape = (kind == 2 || kind == 4) ? 2 : 1;
    settings.mesh_draw_progress = view.graphics_on;
    int rows_a = n_a, rows_b = n_b;
    status = gen == kGenRows ? mesh_rows(se, shape, rows_a, rows_b, ring)
                             : mesh_step_avg(se, shape, rows_a, rows_b, ring);
    settings.mesh_draw_progress = 0;
    if (status > 0) {
      // The structured generator removed what it made; the free generator gets the ring as
      // it was on entry.
      ring = saved;
      status = 0;
      se = entry_se;
      free_mesh = true;
    }
  }

  if (status == 0 && free_mesh) {
    settings.mesh_draw_progress = view.graphics_on;
    int last_key = 0;
    status = mesh_adv_front(se, ring, free_mode, last_key);
    graphics_on();
    if (status == 0) {
      if (order == 2) kind = 3;
      if (se == 0) {
        control.coord_system = saved_coord;
        return 0;
      }
      if (int s = swap_and_smooth(se_element_keys(se), 2); s > 0) {
        control.coord_system = saved_coord;
        return s;
      }
      if (se_element_keys(se).size() > 8) {
        if (improve == 1) {
          if (int s = improve_free_mesh(se, outline); s > 0) {
            control.coord_system = saved_coord;
            return s;
          }
        }
        if (settings.tri_pair_switch != 0) pair_triangles(se);
        collect_smooth_nodes(se_element_keys(se), 1, 1);
      }
    }
  }

  if (status == 0 && control.mesh_order_setting > 1) {
    // The conversion reads the superelement's chain list itself.
    std::vector<std::int32_t> chains;
    int nchains = std::max(ring.size(), 1);
    status = def_higher_order_ele(se, chains, nchains);
  }

  // No generator may leave an element without area: such a mesh is taken back whole.
  if (status == 0 && se != 0 && !all_elements_sound(se)) {
    del_se_mesh(se);
    se = 0;
    status = kNoAreaStatus;
  }

  graphics_on();
  control.coord_system = saved_coord;
  if (status == 0) return 0;
  report(status, message);
  return 1;
}
}  // namespace

int mesh_region(int& se, int mesh_type, int& kind, int order, SeRing& se_ring, int improve,
                std::span<const std::int32_t> outline, int free_mode, std::string& message) {
  BoundaryRing ring = to_boundary_ring(se_ring);
  const int status = drive(se, mesh_type, kind, order, se_ring.divisions_1, se_ring.divisions_2,
                           ring, improve, outline, free_mode, message);
  se_ring.nodes = ring.keys;
  se_ring.x = ring.x;
  se_ring.y = ring.y;
  return status;
}

}  // namespace quelm::model
