// Displ_Stat/Rot, Make_Ellipse and undo_disp: the stator or rotor side of the air gap (the
// parts outside and inside a circle through the air gap) is moved or deformed in place; a
// result whose node chains cross is undone from the temporary model buffer, which holds the
// model as it was before the call.
#include "calc/editmacros/edit_macros.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/multi/move_paths.h"
#include "calc/multi/rotor_turn.h"
#include "model/chains/ndchn_cross_check.h"
#include "model/db/db_access.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_superelements.h"
#include "model/draw/chain_drawing.h"
#include "model/draw/model_drawing.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/draw/text_bar.h"
#include "model/geometry/coord_helpers.h"
#include "model/runs/multi_ctrl.h"
#include "model/templates/template_history.h"
#include "model/templates/template_state.h"
#include "model/transform/region_deform.h"

namespace quelm::calc {

namespace {

// History slots and macro places of the two macros.
constexpr int kDisplaceSlot = 24;
constexpr int kEllipseSlot = 23;
constexpr int kMacroGroup = 4;
constexpr int kDisplaceEntry = 5;
constexpr int kEllipseEntry = 4;

constexpr int kMessageRow = 23;
constexpr int kMessageAttribute = 4;
constexpr int kPathColour = 1;
constexpr int kMovedColour = 2;
// A model with no more chains than this has nothing to move.
constexpr int kFewestChains = 2;

constexpr const char* kNotPolar = " Function defined for r/PHI systems";
constexpr const char* kAskPath = "Define with path in air gap area to be deformed";
constexpr const char* kRadiusZero = " RADIUS = 0";

void set_message(std::string& message, std::string_view text) {
  message = blank_pad(text, kEditMessageLength);
}

void show_message(const std::string& message) {
  model::show_message_gr(kMessageRow, 1, kMessageAttribute, message);
}

float& deform_range_radius() { return state().model.templates->deform_range_radius; }

// The call recorded with zero counts and angles.
void record_call(int slot, int entry, const TplPar& par) {
  control().model_part_idx = slot;
  const TplGpar gpar{};
  const TplIpar ipar{};
  model::save_cad_param_history(kMacroGroup, entry, par, gpar, ipar);
}

// The air-gap circle that parts the stator side (outside) from the rotor side (inside), as
// the move path. With no radius given the user is asked for its start point; a cancelled input
// leaves the path without points and `radius` as the input left it. Otherwise `radius` becomes
// the radius of the path. Returns false for a path without points.
bool air_gap_path(float& radius, std::string& message, const EditMacroServices& io) {
  calc::PathSpec spec;
  spec.kind = 1;  // the full circle, never an arc left from an earlier path input
  spec.colour = kPathColour;
  spec.x1 = radius;
  if (radius < 1e-10f) {
    int cancel = 0;
    calc::PathSpec asked = spec;
    io.input_path(asked, cancel, message);
    if (cancel != 0) {
      calc::MultiCtrl& mc = *state().calc.multi_ctrl;
      mc.n_path1 = 0;
      mc.path1_x.clear();
      mc.path1_y.clear();
      radius = asked.radius;
      return false;
    }
    spec.xc = asked.xc;
    spec.yc = asked.yc;
    spec.x1 = asked.x1;
    spec.y1 = asked.y1;
  }
  calc::new_move_path(spec);
  radius = spec.radius;
  return state().calc.multi_ctrl->n_path1 > 0;
}

// The elements and nodes of the stator side (outside the path) or of the rotor side.
void collect_side(bool stator, std::vector<std::int32_t>& elements,
                  std::vector<std::int32_t>& nodes) {
  const calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  if (stator)
    model::deform_region_nodes_2(mc.n_path1, mc.path1_x, mc.path1_y, elements, nodes);
  else
    model::deform_region_nodes(mc.n_path1, mc.path1_x, mc.path1_y, elements, nodes);
}

void redraw_model() {
  model::redraw_pictures();
  model::draw_model();
}

}  // namespace

void makro_displace(TplPar& par, int& ierr, std::string& message,
                    const EditMacroServices& io) {
  io.save_tmp();
  show_message(message);
  if (control().coord_system != kCoordPolar) {
    set_message(message, kNotPolar);
    ierr = 1;
    return;
  }
  record_call(kDisplaceSlot, kDisplaceEntry, par);

  float radius = 0.001f * par[0];
  deform_range_radius() = radius;
  ierr = 0;
  const float d = 0.001f * par[1];
  const float phi = par[2];
  if (d == 0.0f && phi == 0.0f) {
    set_message(message, "Displacement = 0");
    write_mess("Displacement  = 0");
    ierr = 1;
    return;
  }
  if (model::get_numnc() <= kFewestChains) return;

  set_message(message, kAskPath);
  show_message(message);
  const bool has_path = air_gap_path(radius, message, io);
  deform_range_radius() = radius;
  if (radius == 0.0f) {
    set_message(message, kRadiusZero);
    ierr = 1;
    return;
  }
  par[0] = 1000.0f * radius;
  if (!has_path) return;

  const float angle = model::deg_to_rad(phi);
  const float dx = std::cos(angle) * d, dy = std::sin(angle) * d;
  std::vector<std::int32_t> elements, nodes;
  collect_side(par[3] < 1.0f, elements, nodes);
  model::translate_nodes(dx, dy, nodes);
  model::redraw_pictures();
  for (std::int32_t e : elements) model::draw_ele_fill(model::kByKey, e, kMovedColour, 0);
  model::draw_model();

  if (model::check_ndchn_crossing() == 1) return;
  write_mess("Displacement not successful, overlapping node_chains !!");
  io.restore_tmp();
  redraw_model();
  deform_range_radius() = 0.0f;
  par[0] = 0.0f;
  ierr = 1;
}

void makro_ellipse(TplPar& par, int& ierr, std::string& message,
                   const EditMacroServices& io) {
  io.save_tmp();
  float radius = 0.001f * par[0];
  deform_range_radius() = radius;
  ierr = 0;
  int side = 0;
  if (par[1] > 0.0f) side = 1;
  if (par[2] > 0.0f) side = 2;
  const float axis = 0.001f * par[3];
  if (axis == 0.0f) {
    set_message(message, "Displacement ellipse axis = 0");
    write_mess("Displacement ellipse axis = 0");
    ierr = 1;
    return;
  }
  record_call(kEllipseSlot, kEllipseEntry, par);
  if (model::get_numnc() <= kFewestChains) return;

  set_message(message, kAskPath);
  show_message(message);
  ierr = 0;
  if (control().coord_system != kCoordPolar) {
    set_message(message, kNotPolar);
    ierr = 1;
    return;
  }
  // The deformation of the stator side takes the axis displacement with its sign and moves
  // nothing for a negative one: refused rather than reported as done.
  if (side == 1 && axis < 0.0f) {
    constexpr const char* kNegativeAxis = "Ellipse axis displacement of the stator must be > 0";
    set_message(message, kNegativeAxis);
    write_mess(kNegativeAxis);
    ierr = 1;
    return;
  }

  // A cancelled input leaves no path to deform along: taken as no radius.
  if (!air_gap_path(radius, message, io)) radius = 0.0f;
  if (radius == 0.0f) {
    set_message(message, kRadiusZero);
    ierr = 1;
    return;
  }
  par[0] = 1000.0f * radius;
  deform_range_radius() = radius;

  std::vector<std::int32_t> elements, nodes;
  collect_side(side == 1, elements, nodes);
  const float amplitude = side == 1 ? axis : std::fabs(axis);
  model::redraw_pictures();
  model::def_teeth_feet(amplitude, radius, elements, nodes, side);
  model::draw_model();

  if (model::check_ndchn_crossing() == 1) return;
  constexpr const char* kFailed = "Deformation not successful, overlapping node_chains !!";
  set_message(message, kFailed);
  write_mess(kFailed);
  deform_range_radius() = 0.0f;
  io.restore_tmp();
  model::redraw_pictures();
  if (model::get_numse() > 0)
    model::draw_model();
  else if (model::get_numnc() > 0)
    model::draw_ndchn(1);
  ierr = 1;
}

void makro_undo_disp(const EditMacroServices& io) { io.restore_tmp(); }

void makro_db_rotor(TplPar&, TplGpar&, TplIpar&, int&) {}

void makro_mot_sym_fast(TplPar&, int&, std::string&, std::string&) {}

}  // namespace quelm::calc
