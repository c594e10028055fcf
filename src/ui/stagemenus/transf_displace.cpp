// Displacement of the stator or the rotor and the ellipse deformation of the transformation
// menu: a path through the air gap parts the rotor side (inside) from the stator side
// (outside); one side is shifted or deformed without meshing again, and the change is taken
// back when node chains cross afterwards.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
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
#include "model/draw/locator.h"
#include "model/draw/message_boxes.h"
#include "model/draw/model_drawing.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/draw/text_bar.h"
#include "model/runs/multi_ctrl.h"
#include "model/templates/template_state.h"
#include "model/transform/region_deform.h"
#include "msk/mask_front.h"
#include "store/buffers/work_buffer_tmp.h"
#include "ui/arc_path_input.h"
#include "ui/polyline_input.h"
#include "ui/stagemenus/transf_menu.h"
#include "ui/stagemenus/transf_visit.h"

namespace quelm::ui::transf {

namespace {

constexpr int kBarRow = 23;
constexpr int kBarAttr = 4;
constexpr std::size_t kBarLength = 60;
constexpr int kMovedColour = 2;
constexpr int kFewestChains = 3;
constexpr int kStator = 1;

// Refers into the template state, so an assignment to the result is kept there. ellipse() leaves 0
// in it when the input is cancelled, refused or taken back.
float& ellipse_radius() { return state().model.templates->deform_range_radius; }

void show_bar(std::string_view text) {
  // Padding to 60 characters lets a short text cover the rest of a longer one before it; clear_bar
  // writes the same length in blanks.
  model::show_message_gr(kBarRow, 1, kBarAttr, blank_pad(text, kBarLength));
}
void clear_bar() { model::show_message_gr(kBarRow, 1, -kBarAttr, std::string(kBarLength, ' ')); }

// The air-gap path typed as a circle about the origin (r-phi): its radius, 0 when cancelled.
float typed_path() {
  calc::PathSpec spec;
  spec.mode = 0;
  spec.colour = kMarkColour;
  int cancel = 0;
  input_arc_path_keys(spec, cancel);
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  // A cancelled input and a radius of 0 or less are treated alike. displace() notices them by the
  // point count 0, ellipse() by the returned radius 0.
  if (cancel != 0 || spec.radius <= 0.0f) {
    mc.n_path1 = 0;
    return 0.0f;
  }
  const float radius = spec.radius;
  calc::new_move_path(spec);
  mc.path_mode = 0;
  return radius;
}

// The air-gap path drawn with the pointer as a closed polygon; its point count.
int drawn_path(float tolerance) {
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  // Both arrays get their full capacity first because the points are entered by index up to `n`;
  // after the end key they are cut so that their size agrees with n_path1.
  mc.path1_x.assign(static_cast<std::size_t>(kPolylineCapacity), 0.0f);
  mc.path1_y.assign(static_cast<std::size_t>(kPolylineCapacity), 0.0f);
  int n = 0;
  for (;;) {
    float x = 0.0f, y = 0.0f, r = 0.0f, phi = 0.0f;
    int key = 0, status = 1;
    model::locate_rph(kLocPath, x, y, key, r, phi, status);
    add_polyline_pnt(n, x, y, mc.path1_x, mc.path1_y, 1, key, mc.path_mode, kMarkColour,
                     tolerance);
    // Tested after add_polyline_pnt and not before it, so that the end key reaches that function
    // too.
    if (key == model::kLocEnd) break;
  }
  mc.path1_x.resize(static_cast<std::size_t>(n));
  mc.path1_y.resize(static_cast<std::size_t>(n));
  mc.n_path1 = n;
  return n;
}

void collect_side(bool stator) {
  // Both variants fill the same two lists in the shared menu state, and the callers read them from
  // there. The path must already be defined.
  TransfMenuState& s = transf_menu_state();
  const calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  if (stator)
    model::deform_region_nodes_2(mc.n_path1, mc.path1_x, mc.path1_y, s.region_elements,
                                 s.region_nodes);
  else
    model::deform_region_nodes(mc.n_path1, mc.path1_x, mc.path1_y, s.region_elements,
                               s.region_nodes);
}

void draw_model_or_chains() {
  // Elements take precedence over bare node chains; with neither, nothing is drawn.
  if (model::get_numse() > 0)
    model::draw_model();
  else if (model::get_numnc() > 0)
    model::draw_ndchn(1);
}

}  // namespace

// The temporary copy taken first serves twice: it brings the model back when chains cross, and
// UNDO uses it after a shift that passed. No step between may therefore save another one.
void Visit::displace(bool stator) {
  undo_copy();
  undo_mark = 1;
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  mc.path_mode = 0;
  const bool polar = control().coord_system == kCoordPolar;
  int n = 0;
  if (polar) {
    const float radius = typed_path();
    // After a stator shift that passes the check the typed radius stays here; a rotor shift and a
    // failed stator shift both set it to 0 further down.
    if (radius > 0.0f) machine().fc_radius = radius;
    n = mc.n_path1;
  } else {
    show_bar(stator ? "Define path in air gap for stator selection with pointer"
                    : "Define path in air gap for rotor selection with pointer");
    n = drawn_path(3.0f);
  }
  clear_bar();
  if (n == 0) return;

  if (polar) {
    msk::open_mask("MFTRADI", 0);
    float d = 0.0f;
    edit_mm("TRANSX", d);
    TransfMenuState& s = transf_menu_state();
    s.rotang = 0.0f;
    edit_real("ROTANG", s.rotang);
    angle = s.rotang * kDegToRad;
    if (std::fabs(d) < kZeroShift) return;
    // For 0.5 mm at 90 degrees, d is 0.0005, dx comes out almost 0 and dy 0.0005. That is why d
    // itself is tested above and not a component.
    dx = d * std::cos(angle);
    dy = d * std::sin(angle);
  } else {
    msk::open_mask("MFTRXDI", 0);
    edit_mm("TRANSX", dx);
    edit_mm("TRANSY", dy);
    // Both components must be negligible to stop here: 0 in x with 0.2 mm in y goes on.
    if (std::fabs(dx) < kZeroShift && std::fabs(dy) < kZeroShift) return;
  }
  collect_side(stator);
  TransfMenuState& s = transf_menu_state();
  // Only the coordinates of the collected nodes change, so a shift too large for the air gap makes
  // chains cross, which the check below looks for.
  model::translate_nodes(dx, dy, s.region_nodes);
  model::redraw_pictures();
  if (!stator) machine().fc_radius = 0.0f;
  for (std::int32_t e : s.region_elements) model::draw_ele_fill(model::kByKey, e, kMovedColour, 0);
  model::draw_model();
  // The value 1 means that the chains passed; any other result takes the shift back.
  if (model::check_ndchn_crossing() == 1) return;
  write_mess("Displacement not successful, overlapping node_chains !!");
  store::rest_wrkbuf_tmp();
  model::redraw_pictures();
  model::draw_model();
  if (stator) machine().fc_radius = 0.0f;
}

void Visit::ellipse() {
  if (model::get_numnc() < kFewestChains) return;
  edit_real("AXIXR", axixr);
  // Leaves before undo_copy, so an entry of 0 keeps the earlier temporary copy and its undo mark.
  if (axixr == 0.0f) return;
  undo_copy();
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  mc.path_mode = 0;
  undo_mark = 1;
  float radius = 0.0f;
  show_bar("Define with path in air gap area to be deformed");
  const bool polar = control().coord_system == kCoordPolar;
  if (polar) {
    radius = typed_path();
    ellipse_radius() = radius;
  } else {
    model::redraw_pictures();
    draw_model_or_chains();
    const int n = drawn_path(2.0f);
    // The distance of the first point from the origin stands for the whole path: a first point at
    // (0.03, 0.04) gives 0.05. Without points the radius stays 0 and the method ends below.
    if (n > 0) radius = std::hypot(mc.path1_x[0], mc.path1_y[0]);
    ellipse_radius() = radius;
  }
  clear_bar();
  if (radius == 0.0f) return;
  int answer = kStator;
  model::message_n("Deforme stator (ST) or rotor (RO) ? ", 3, answer);
  // Any answer other than 1 counts as the rotor.
  const bool stator = answer == kStator;
  // AXIXR is typed in mm and used in metres. An entry of -0.2 becomes 0.0002 for the rotor, but
  // stays -0.0002 for the stator and is refused below.
  const float amplitude = stator ? axixr / 1000.0f : std::fabs(axixr) / 1000.0f;
  // The deformation acts on polar models and outward stator axes only: say so rather than
  // redraw an unchanged model as if it had been deformed.
  if (!polar || amplitude < 0.0f) {
    write_mess(!polar ? "Ellipse only in r-phi models: nothing was deformed"
                      : "Negative ellipse axis of the stator: nothing was deformed");
    // The radius was recorded before the side was known, so a refusal has to clear it again.
    ellipse_radius() = 0.0f;
    return;
  }
  collect_side(stator);
  model::redraw_pictures();
  TransfMenuState& s = transf_menu_state();
  model::def_teeth_feet(amplitude, radius, s.region_elements, s.region_nodes, stator ? 1 : 2);
  model::draw_model();
  // On success the recorded radius stays with the deformed model; otherwise radius and model are
  // both put back.
  if (model::check_ndchn_crossing() == 1) return;
  write_mess("Deformation not successful, overlapping node_chains !!");
  ellipse_radius() = 0.0f;
  store::rest_wrkbuf_tmp();
  model::redraw_pictures();
  draw_model_or_chains();
}

}  // namespace quelm::ui::transf
