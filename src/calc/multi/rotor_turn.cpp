/*
 * Turns one side of the air-gap circle and joins the meshes again. A turn checks its arguments,
 * optionally lays a new circle, selects the moving region along path 1, and hands the selection to
 * the join. The path and the join's period, boundary and pitch values live in multi_ctrl, so they
 * carry over from one turn to the next until a new path clears them.
 */
#include "calc/multi/rotor_turn.h"

#include <numbers>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/multi/move_paths.h"
#include "model/db/db_elements.h"
#include "model/db/db_room.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/runs/multi_ctrl.h"
#include "model/transform/airgap_cut_state.h"
#include "model/transform/rotor_move.h"

namespace quelm::calc {

namespace {

constexpr float kDefaultTolerance = 0.0174533f;  // one degree, radians
constexpr int kPathColour = 1;

// Returns nothing, so the caller can refuse and leave in one return statement.
void refuse(std::string_view text, int& ierr, std::string& message) {
  ierr = 1;
  message = blank_pad(text, kRotorTurnMessageLength);
}

// The full circle of `radius` about the origin into path 1; the join starts afresh on it.
void new_turn_path(float radius) {
  PathSpec spec;
  spec.kind = 1;
  spec.colour = kPathColour;
  spec.x1 = radius;
  spec.y1 = 0.0f;
  new_move_path(spec);
}

}  // namespace

void new_move_path(PathSpec& spec) {
  MultiCtrl& mc = *state().calc.multi_ctrl;
  mc.path_mode = spec.mode;
  mc.n_path2 = 0;
  def_move_path(spec, mc.path1_x, mc.path1_y);
  // The count is taken from the points def_move_path produced, so it must follow that call.
  mc.n_path1 = static_cast<int>(mc.path1_x.size());

  model::AirgapCutSet& cuts = model::airgap_cut_state().paths[0];
  cuts.airgap_se_count = 0;
  cuts.boundary_count = 0;
  // These values are passed to the join at every turn; left uncleared, they would still describe
  // the previous path.
  mc.turn_period = 0.0f;
  mc.turn_period_kind = 0;
  mc.turn_boundary_count = 0;
  mc.turn_pitch_counter = 0;
}

void rotate_rotor_airgap(float radius, float angle, int region, int new_path, int& count,
                         float& tolerance, int& ierr, std::string& message) {
  ierr = 0;
  message = blank_pad("", kRotorTurnMessageLength);
  // The negated comparison also refuses a NaN radius. The radius is checked even when the old path
  // is used again, and a refusal here leaves count and tolerance unchanged.
  if (model::get_numel() < 2 || control().coord_system != kCoordPolar || !(radius > 0.0f))
    return refuse("Check arguments, movement of machine part is not possible.", ierr, message);

  const bool outer = region < 1;
  model::set_move_outer_region(outer ? 1 : 0);
  // The caller gives degrees and the join takes radians: 90 becomes about 1.5708.
  const auto radians = static_cast<float>(angle * std::numbers::pi / 180.0);
  if (new_path > 0) new_turn_path(radius);
  // The region is selected along path 1 at every turn: the join of the previous turn meshed the
  // air gap anew, so the element and node keys selected then may name other entities now.
  MultiCtrl& mc = *state().calc.multi_ctrl;
  // Emptied even when there is no path: the selection is then skipped, and the check below refuses
  // the turn instead of moving the elements of the previous one.
  model::move_region_sets() = model::MoveRegionSets{};
  if (mc.n_path1 > 0) {
    float cx = 0.0f, cy = 0.0f;
    int winding_side = 0;
    model::sel_moving_region(mc.n_path1, mc.path1_x, mc.path1_y, 0, {}, {}, cx, cy,
                             winding_side);
  }

  const model::MoveRegionSets& sets = model::move_region_sets();
  // Only the side that moves must have elements, but the node list is needed for either side.
  const std::size_t elements = outer ? sets.outside.size() : sets.inside.size();
  if (elements < 1 || sets.nodes.empty())
    return refuse("No elements in region to move", ierr, message);

  // Defaults are set only after the refusals above, and through the references the caller sees
  // them.
  if (count == 0) count = 1;
  if (tolerance <= 0.0f) tolerance = kDefaultTolerance;
  model::airgap_cut_state().cut_question_mode = 2;
  float moved_angle = 0.0f;
  int status = 0;
  std::string refusal;
  // The two zeros are the x and y shifts, so this is a pure rotation. The period, boundary and
  // pitch arguments come from multi_ctrl, which lets the next turn on the same path continue with
  // them.
  model::connect_rotor_stator(mc.n_path1, mc.path1_x, mc.path1_y, 0.0f, 0.0f, radians, 1, 0,
                              status, sets.inside, sets.outside, sets.nodes, mc.turn_period,
                              mc.turn_period_kind, count, tolerance, moved_angle,
                              mc.turn_boundary_count, sets.outside_magnets, sets.inside_magnets,
                              sets.inside_fewer_windings, sets.outside_fewer_windings,
                              mc.turn_pitch_counter, &refusal);
  // The join ends with 0, or 5 when it laid a new mesh in the air gap.
  if (status != 0 && status != model::kJoinedWithNewMesh) {
    ierr = status;
    // The inside set is counted whichever side moves: with 5 or more elements the text says the
    // rotor is not connected, with 4 it says no elements were in range.
    const bool joined_nothing = status == model::kRotorNotConnected && sets.inside.size() >= 5;
    if (status == model::kStatusModelLimit) {
      message = blank_fill(refusal, kRotorTurnMessageLength);
    } else {
      message = blank_pad(joined_nothing ? "rotor not connected to stator"
                                         : "Transformation not successful, no elements in range !!",
                          kRotorTurnMessageLength);
    }
    return;
  }
  // Reached only after a successful join; a refused or failed turn returns earlier without
  // redrawing.
  model::redraw_pictures();
  model::draw_model();
}

}  // namespace quelm::calc
