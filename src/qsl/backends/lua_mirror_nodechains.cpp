#include "qsl/backends/lua_mirror_nodechains.h"

#include <cstdint>
#include <vector>

#include "base/control_state.h"
#include "base/text_helpers.h"
#include "grf/grf_segment_copy.h"
#include "model/chains/ndchn_window.h"
#include "model/db/point_search.h"
#include "model/draw/draw_primitives.h"
#include "model/draw/dxf_capture.h"
#include "model/draw/dxf_entities.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/draw/sketch_lines.h"
#include "model/regions/boundary_conditions.h"
#include "model/transform/ndchn_copies.h"
#include "model/transform/transf_core.h"
#include "qsl/backends/lua_copy_nodechains.h"

namespace quelm::qsl {

namespace {

void fail(int code, std::string_view text, int& status, std::string& message) {
  status = code;
  message = blank_pad(text, kMirrorMessageLength);
}

// The message of a refusal of the transformation: the mirror's own texts, else the
// transformation's text, so that no failure reaches the script without a reason.
std::string refusal_text(int status, int required, int limit) {
  switch (status) {
    case model::kTransfBadElement:
      return "Bad Element at red pos.! Delete nodechain there, Generate new mesh";
    case 46: return "Overlapping mesh! Error in mirror axis!";
    case 47: return "Overlapping mesh! Error in area selection!";
    case model::kTransfMirrorOverlap:
      return "Overlapping node-chains (red colour)! Error in mirror axis!";
    case model::kTransfCopyOverlap:
      return "Overlapping node-chains (red colour)! Error in area selection!";
    case model::kTransfCrossing: return "Overlapping mesh !!";
    default: break;
  }
  std::string text = left_adjust(model::transf_status_text(status, required, limit));
  if (text.empty()) text = "No transformation, status " + std::to_string(status);
  return text;
}

}  // namespace

void lua_mirror_nodechains(float x1, float y1, float x2, float y2, std::string& message,
                           int& status) {
  status = 0;
  message = blank_pad("", kMirrorMessageLength);
  if (control().ndchn_with_nodes == 0) {
    // Geometry only: the captured DXF entities or the drawing are mirrored.
    if (model::dxf_capture().dxf_capture_on != 0) model::dxfconv_mirror(x1, y1, x2, y2);
    else grf::g_mirror_segment(x1, y1, x2, y2);
    return;
  }
  int node1 = 0, node2 = 0, found = 1;
  model::find_ndchn_of_nod(x1, y1, node1, found);
  if (found == 1) return fail(1, "Node has been NOT SELECTED! Try again.", status, message);
  std::vector<std::int32_t> loop;
  const int walk = model::boundary_node_list(node1, loop);
  int pos1 = 0, pos2 = 0;
  int lookup = model::index_in_list(loop, node1, pos1);
  // A walk that does not close gives no piece to mirror (its polygon would be open).
  if (walk != 0 && lookup == 0) lookup = model::kTransfNotOnLoop;
  if (lookup > 1)
    return fail(lookup, "Error in nodechains: arguments 1, 2 lie on no boundary loop", status,
                message);
  model::find_ndchn_of_nod(x2, y2, node2, found);
  if (found == 1) return fail(1, "Node has been NOT SELECTED! Try again.", status, message);
  lookup = model::index_in_list(loop, node2, pos2);
  std::vector<model::SeamPair> pairs;
  model::TransfMatrix tmat{};
  int n_pairs = 0, seam_steps = 0;
  const int n_bnd = static_cast<int>(loop.size());
  if (lookup != model::kTransfNotOnLoop)
    model::mirror_matrix(node1, node2, pos1, pos2, n_pairs, loop, pairs, tmat, seam_steps, n_bnd,
                         lookup);
  // Both points on one node leave no axis: mirroring about it would turn the piece over onto
  // itself, so it is refused like an axis off the loop.
  if (lookup == model::kTransfNotOnLoop || lookup == model::kTransfAxisNodes)
    return fail(lookup, "Error in definition of mirror axis.", status, message);

  save_ndchn_copy_undo();
  int n_copies = 1, kept = 0, closed = 0, required = 0, limit = 0;
  model::transf_ndchn_core(n_copies, n_bnd, 0, 0, 1, kept, loop, pairs, closed, tmat, seam_steps,
                           n_pairs, 2, status, required, limit);
  if (status < 45) {
    model::set_window_ndchn(1);
    model::redraw_pictures();
    model::draw_model();
  }
  if (status != 0) message = blank_pad(refusal_text(status, required, limit), kMirrorMessageLength);
  if (status > 0) {
    // The axis that failed, for the user to see.
    model::draw_symbol(x1, y1, 1, 3);
    model::draw_symbol(x2, y2, 1, 4);
    model::draw_line_col(x1, y1, x2, y2, 1);
  }
}

}  // namespace quelm::qsl
