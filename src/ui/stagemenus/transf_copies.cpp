// Copies by boundary segments and the mirror of the transformation menu: the map follows from
// nodes picked on the boundary of the mesh (two corresponding segments, or the two ends of the
// mirror axis), and the core of the transformations makes the copies.
#include <cstdint>
#include <string>
#include <vector>

#include "base/messages.h"
#include "model/chains/ndchn_window.h"
#include "model/db/point_search.h"
#include "model/draw/draw_primitives.h"
#include "model/draw/locator.h"
#include "model/draw/message_boxes.h"
#include "model/draw/se_drawing.h"
#include "model/regions/boundary_conditions.h"
#include "model/transform/ndchn_copies.h"
#include "model/transform/transf_core.h"
#include "grf/view_state.h"
#include "store/buffers/work_buffer_tmp.h"
#include "ui/stagemenus/menu_undo.h"
#include "ui/stagemenus/transf_menu.h"
#include "ui/stagemenus/transf_visit.h"

namespace quelm::ui::transf {

namespace {

// first_node_status hands these two on from boundary_node_list without looking the node up; the
// two overlap values below are results of the core call that core_message turns into text.
constexpr int kNoMeshStatus = 41;
constexpr int kNotBoundaryStatus = 42;
constexpr int kMeshOverlapMirror = 46;
constexpr int kMeshOverlapCopy = 47;

constexpr const char* kNotSelected = " Node has been NOT SELECTED! Try again:";
constexpr const char* kNoMesh = " Node can not be selected - mesh not defined!!";
constexpr const char* kNotBoundaryOne = " Node selected is not a boundary one !!";
constexpr const char* kNotBoundaryNode = "This node is not a boundary node!";
constexpr const char* kBeyondTurn = " Number of copies too large  i.e. total angle larger 2pi !";
constexpr const char* kMirrorAxis = "Error in definition of mirror axis !!";
constexpr const char* kIncomplete = "No boundary node!  Mesh generation not complete";

// One node picked on a node chain; false for the end key.
bool pick_node(const char* text, int& node, float& x, float& y) {
  prompt(kRowPick, 4, text);
  int found = 1, key = 0;
  // `found` stays 1 while no node chain matches the pick, so a miss shows the message and asks
  // again. Apart from a hit, only the end key leaves the loop.
  while (found == 1 && key != model::kLocEnd) {
    float r = 0.0f, phi = 0.0f;
    int status = 1;
    model::locate_rph(kLocNode, x, y, key, r, phi, status);
    if (key == model::kLocEnd) break;
    model::find_ndchn_of_nod(x, y, node, found);
    if (found == 1) model::message_ok(kNotSelected);
  }
  clear_row(kRowPick);
  if (key == model::kLocEnd) return false;
  // The mark stays on the screen after the return. erase_mark takes it away by drawing the same
  // symbol at the same place in the background colour.
  model::draw_symbol(x, y, kMarkColour, kMarkSymbol);
  return true;
}

void erase_mark(float x, float y) {
  model::draw_symbol(x, y, grf::view().background_colour, kMarkSymbol);
}

// The message of a refused or failed core call; `copy_kind` 0 for TRANSL, 1 for ROTATE and
// MIRROR.
std::string core_message(int status, int required, int limit, int copy_kind) {
  // One status needs the operation as well: kTransfCopyOverlap names the red node chains for
  // ROTATE and MIRROR, while for TRANSL it leaves the switch and gets the general text, which also
  // receives `required` and `limit`.
  switch (status) {
    case kMeshOverlapMirror: return "Overlapping mesh! - Error in mirror axis!";
    case kMeshOverlapCopy:
      return "Overlapping mesh! - Error in areas or transformation method selection !";
    case model::kTransfCopyOverlap:
      if (copy_kind != 0)
        return "Overlapping node-chains (red colour)!! - Error in areas selection !";
      break;
    default: break;
  }
  return model::transf_status_text(status, required, limit);
}

// The first node of a segment or axis: the boundary loop through it and its place in it.
int first_node_status(int node, int& pos) {
  // The walk fills s.boundary_list, which the later picks, the matrix and the core call reuse, so
  // this has to run before any other node is looked up. The result is 41 or 42 from the walk,
  // otherwise the status of the lookup, where 0 means that the node was found.
  TransfMenuState& s = transf_menu_state();
  const int walk = model::boundary_node_list(node, s.boundary_list);
  if (walk == kNoMeshStatus || walk == kNotBoundaryStatus) return walk;
  return model::index_in_list(s.boundary_list, node, pos);
}

}  // namespace

// Four picks give two segments on one boundary list; seam_pairs_matrix turns them into node pairs
// and a matrix, and transf_ndchn_core makes the copies from these. The undo copy is left to
// translate() and rotate(). Every path returns true, so the menu stays open whether or not copies
// were made.
bool Visit::copies(bool rotation) {
  (rotation ? range_rotate : range_transl) = 0;
  prompt(kRowInput, 5, " Input number of copies:");
  edit_int("NFACT", nfact);
  clear_row(kRowInput);
  choice_dialog(" Reverse polarisation of PMs or currents ? [no/yes]", 1, reverse);
  prompt(kRowInput, 5, " Define two corresponding boundary segments ( counter-clockwise ):");
  set_action("Copy area");
  // Kept for the translation, which opens this mask again after the first pick; the rotation goes
  // on without doing so.
  remember_mask();

  TransfMenuState& s = transf_menu_state();
  // Index 0 and 1 are the ends of the first segment, 2 and 3 those of the second; `pos` holds the
  // places of the nodes in s.boundary_list.
  int node[4] = {}, pos[4] = {};
  float x[4] = {}, y[4] = {};
  if (!pick_node(" - Select 1st node of 1st segment:", node[0], x[0], y[0])) return true;
  int status = first_node_status(node[0], pos[0]);
  if (!rotation) show_remembered_mask();
  if (status > 1) {
    clear_row(kRowInput);
    if (status == kNoMeshStatus)
      model::message_ok(kNoMesh);
    else if (status == kNotBoundaryStatus || !rotation)
      model::message_ok(kNotBoundaryOne);
    else
      model::message_ok(kNotBoundaryNode);
    return true;
  }
  const char* prompts[4] = {nullptr, " - Select 2nd node of 1st segment:",
                            " - Select 1st node of 2nd segment:",
                            " - Select 2st node of 2nd segment:"};
  for (int i = 1; i < 4; ++i) {
    if (!pick_node(prompts[i], node[i], x[i], y[i])) return true;
    // The list was built from the first node, so a node it does not contain is refused, and all
    // four places refer to the same list.
    if (model::index_in_list(s.boundary_list, node[i], pos[i]) != 0) {
      if (!rotation && i == 2) {
        erase_mark(x[i], y[i]);
        float rx = 0.0f, ry = 0.0f, r = 0.0f, phi = 0.0f;
        int key = 0, st = 1;
        model::locate_rph(kLocReset, rx, ry, key, r, phi, st);
      }
      model::message_ok(kNotBoundaryNode);
      return true;
    }
  }
  clear_row(kRowInput);
  const int n_bnd = static_cast<int>(s.boundary_list.size());
  int ready = 0, closed = 0, steps = 0, n_pairs = 0;
  model::TransfMatrix tmat{};
  status = 0;
  model::seam_pairs_matrix(pos[0], pos[1], pos[2], pos[3], node[0], node[1], node[2], node[3],
                           nfact, n_bnd, rotation ? 0 : 1, rotation ? 1 : 0, s.boundary_list,
                           s.pair_list, ready, closed, tmat, steps, n_pairs, status);
  if (status == model::kTransfCountsDiffer || status == model::kTransfOverlap)
    model::message_ok(model::transf_status_text(status, 0, 0));
  else if (status == model::kTransfBeyondTurn)
    model::message_ok(kBeyondTurn);
  // A call that ends with status 0 but leaves `ready` at 0 also stops here, without a message and
  // before the core is called.
  if (status > 0 || ready == 0) return true;
  clear_row(kRowPick);
  copy_mark = 1;
  // Has to come before the core call: a copy can turn present boundary nodes into inner ones, and
  // SAVE / RETURN can clear their conditions only if they were noted while still on the boundary.
  note_seam_candidates();
  int copies = nfact, required = 0, limit = 0;
  status = 0;
  // The three flags after n_bnd choose translation, rotation and mirror, one of them at a time;
  // mirror() passes 0, 0, 1. The number of copies goes in through a local, so the call cannot
  // change nfact.
  model::transf_ndchn_core(copies, n_bnd, rotation ? 0 : 1, rotation ? 1 : 0, 0, undo_mark,
                           s.boundary_list, s.pair_list, closed, tmat, steps, n_pairs, reverse,
                           status, required, limit);
  if (status == 0) {
    if (rotation) {
      refit_and_draw();
    } else {
      model::set_window_ndchn(1);
      model::draw_model();
    }
  } else {
    model::message_ok(core_message(status, required, limit, rotation ? 1 : 0));
  }
  return true;
}

// Takes its own undo copy, unlike copies(), which relies on its callers for it. The result false,
// given when the first node is missing from its own boundary list, ends the menu loop in
// fem_transf.
bool Visit::mirror() {
  undo_copy();
  undo_mark = 1;
  nfact = 1;
  choice_dialog(" Reverse VPs, PM-Magnetization, Currents ? [no/yes]", 1, reverse);
  prompt(kRowInput, 5, " Define the mirror axis ( two end nodes; counter-clockwise ):");
  set_action("Mirror area");
  remember_mask();

  TransfMenuState& s = transf_menu_state();
  int node[2] = {}, pos[2] = {};
  float x[2] = {}, y[2] = {};
  if (!pick_node(" - Select 1st node of mirror axis:", node[0], x[0], y[0])) return true;
  int status = first_node_status(node[0], pos[0]);
  if (status == kNoMeshStatus || status == kNotBoundaryStatus) {
    clear_row(kRowInput);
    model::message_ok(status == kNoMeshStatus ? kNoMesh : kNotBoundaryOne);
    erase_mark(x[0], y[0]);
    // With both counts at 0 the next move or rotation draws a new range without offering the old
    // one.
    range_transl = 0;
    range_rotate = 0;
    return true;
  }
  if (status == model::kTransfNotOnLoop) {
    clear_row(kRowInput);
    model::message_ok(kIncomplete);
    erase_mark(x[0], y[0]);
    return false;
  }
  // Shared by the failed lookup of the second node and the refusals of mirror_matrix. It erases
  // both marks, so it may be called only after the second pick has succeeded.
  auto axis_error = [&] {
    model::message_ok(kMirrorAxis);
    erase_mark(x[0], y[0]);
    erase_mark(x[1], y[1]);
    return true;
  };
  if (!pick_node(" - Select 2nd node of mirror-axis:", node[1], x[1], y[1])) return true;
  if (model::index_in_list(s.boundary_list, node[1], pos[1]) != 0) return axis_error();
  clear_row(kRowInput);
  const int n_bnd = static_cast<int>(s.boundary_list.size());
  int n_pairs = 0, steps = 0;
  model::TransfMatrix tmat{};
  status = 0;
  model::mirror_matrix(node[0], node[1], pos[0], pos[1], n_pairs, s.boundary_list, s.pair_list,
                       tmat, steps, n_bnd, status);
  if (status == model::kTransfNotOnLoop || status == model::kTransfAxisNodes) return axis_error();
  note_seam_candidates();
  int copies = 1, closed = 0, required = 0, limit = 0;
  status = 0;
  // A mirror makes a single copy, so `copies` is fixed at 1 and `closed` at 0; the third flag
  // alone is set.
  model::transf_ndchn_core(copies, n_bnd, 0, 0, 1, undo_mark, s.boundary_list, s.pair_list,
                           closed, tmat, steps, n_pairs, reverse, status, required, limit);
  if (status == 0) {
    model::set_window_ndchn(1);
    model::draw_model();
    copy_mark = 1;
  } else {
    model::message_ok(core_message(status, required, limit, 1));
  }
  return true;
}

}  // namespace quelm::ui::transf
