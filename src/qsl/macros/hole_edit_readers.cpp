// The hole readers (HOLE_TEETH, HOLE_GENERAL, HOLE_MULTI) on the template reader frame, and the
// edit readers (Make_Ellipse, Displ_Stat/Rot, nchn_rotate, con_models_new).
#include "qsl/macros/edit_readers.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/editmacros/edit_macros.h"
#include "model/cad/join_stator_rotor_new.h"
#include "model/chains/ndchn_line.h"
#include "model/edit/refine_ndchn_area.h"
#include "model/templates/hole_templates.h"
#include "model/templates/sp_rotor_common.h"
#include "model/templates/template_state.h"
#include "qsl/macros/template_readers.h"
#include "qsl/runtime/qsl_output.h"
#include "qsl/runtime/qsl_var_api.h"
#include "ui/templates/edit_macro_hooks.h"

namespace quelm::qsl {

namespace hole_edit_readers {

using K = ReadKind;
using P = Place;

#define HOLE_ROWS                                                                            \
  {"m.hole_circle", K::Real, P::Par, 1}, {"m.hole_rad1", K::Real, P::Par, 2},                \
      {"m.hole_rad2", K::Real, P::Par, 3}, {"m.hole_b1", K::Real, P::Par, 4},                \
      {"m.hole_b2", K::Real, P::Par, 5}, {"m.hole_r_dist", K::Real, P::Par, 6},              \
  {                                                                                          \
    "m.num_nodes", K::Real, P::Par, 7                                                        \
  }

// The teeth the holes go into: the counts and the reference angle of the slotted part, as the
// count lines of the template dialog give them.
constexpr VarRead kHoleTeeth[] = {
    HOLE_ROWS,
    {"m.tot_num_sl", K::Integer, P::Ipar, 1},
    {"m.num_sl_gen", K::Integer, P::Ipar, 2},
    {"m.zeroangl", K::Real, P::Gpar, 3},
};

constexpr VarRead kHoleGeneral[] = {
    HOLE_ROWS,
    {"m.conn_line", K::Real, P::Par, 8},
    {"m.conn_linepos", K::Real, P::Par, 9},
    {"m.hole_first", K::Real, P::Par, 10},
    {"m.hole_last", K::Real, P::Par, 11},
    {"m.tot_num_holes", K::Integer, P::Ipar, 1, false, 0.0f, true},
    {"m.num_holes_gen", K::Integer, P::Ipar, 2, false, 0.0f, true},
    {"m.zeroangl", K::Real, P::Gpar, 3},
};

// HOLE_MULTI takes its section counts as HOLE_GENERAL does: without them its template would
// build nothing.
constexpr VarRead kHoleMulti[] = {
    HOLE_ROWS,
    {"m.conn_line", K::Real, P::Par, 8},
    {"m.conn_linepos", K::Real, P::Par, 9},
    {"m.num_holes", K::Real, P::Par, 10},
    {"m.hole_dist", K::Real, P::Par, 11},
    {"m.hole_first", K::Real, P::Par, 12},
    {"m.hole_last", K::Real, P::Par, 13},
    {"m.tot_num_holes", K::Integer, P::Ipar, 1, false, 0.0f, true},
    {"m.num_holes_gen", K::Integer, P::Ipar, 2, false, 0.0f, true},
};

#undef HOLE_ROWS

constexpr TemplateReader kHoleTeethReader{
    .history_name = "HOLE_TEETH", .group = 4, .entry = 1, .slot = 20, .reads = kHoleTeeth,
    .value_planes = 15, .routine = model::nodechain_hole_teeth};
constexpr TemplateReader kHoleGeneralReader{
    .history_name = "HOLE_GENERAL", .group = 4, .entry = 2, .slot = 21, .reads = kHoleGeneral,
    .value_planes = 11, .routine = model::nodechain_hole_general};
constexpr TemplateReader kHoleMultiReader{
    .history_name = "HOLE_MULTI", .group = 4, .entry = 3, .slot = 22, .reads = kHoleMulti,
    .value_planes = 13, .routine = model::nodechain_hole_multi};

float req(std::string_view name) { return read_real(name); }

void say(std::string& message, int message_len, std::string_view text) {
  if (message_len > 0) message = blank_pad(text, static_cast<std::size_t>(message_len));
}

}  // namespace hole_edit_readers

void lua_hole_teeth_input(ReaderCall& call) {
  run_template_reader(hole_edit_readers::kHoleTeethReader, call);
}
void lua_hole_general_input(ReaderCall& call) {
  run_template_reader(hole_edit_readers::kHoleGeneralReader, call);
}
void lua_hole_multi_input(ReaderCall& call) {
  run_template_reader(hole_edit_readers::kHoleMultiReader, call);
}

void lua_make_ellipse_input(int& status, std::string& message, int message_len) {
  using hole_edit_readers::req;
  status = 0;
  model::TplPar p{};
  p[0] = req("m.fc_radius");
  p[1] = req("m.def_stator");
  p[2] = req("m.def_rotor");
  p[3] = req("m.disp_axis_b");
  if (p[1] > 0.0f && p[2] > 0.0f) p[2] = 0.0f;  // both sides on: the stator is deformed
  if (!(p[3] > 0.0f)) {
    status = 1;
    hole_edit_readers::say(message, message_len, "Displacement ellipse axis = 0");
    return;
  }
  std::string text(calc::kEditMessageLength, ' ');
  calc::makro_ellipse(p, status, text, ui::edit_macro_services());
  hole_edit_readers::say(message, message_len, status != 0 ? std::string_view(text) : "");
}

void lua_displ_stat_rot_input(int& status, std::string& message, int message_len) {
  using hole_edit_readers::req;
  status = 0;
  model::TplPar p{};
  p[0] = req("m.fc_radius");
  p[1] = req("m.disp_radius");
  p[2] = req("m.disp_phi");
  p[3] = req("m.disp_info");
  if (!(std::fabs(p[1]) > 1.0e-6f)) {
    status = 1;
    hole_edit_readers::say(message, message_len, "Displacement  = 0");
    return;
  }
  std::string text(calc::kEditMessageLength, ' ');
  calc::makro_displace(p, status, text, ui::edit_macro_services());
  hole_edit_readers::say(message, message_len, status != 0 ? std::string_view(text) : "");
}

void lua_nchn_rotate_input(int& status, std::string& message, int message_len) {
  using hole_edit_readers::req;
  status = 0;
  float angle = req("m.rot_ndchn");
  int n = std::min(model::nint(req("m.numpolgpts")), 9);
  model::TemplateState& t = *state().model.templates;
  t.nchn_rotate_count = std::max(n, 0);
  auto& x = t.nchn_rotate_x;
  auto& y = t.nchn_rotate_y;
  // Points 1 to n + 1 (at most 9); a point the script leaves out keeps its last value.
  for (int k = 1; k <= 9 && (k == 1 || n >= k - 1); ++k) {
    const auto i = static_cast<std::size_t>(k - 1);
    int soft = 0;
    qsl_getfloat_soft("m.fcpx_mm" + std::to_string(k), x[i], soft);
    qsl_getfloat_soft("m.fcpy_mm" + std::to_string(k), y[i], soft);
  }
  for (int k = 0; k < n; ++k) {
    x[static_cast<std::size_t>(k)] /= 1000.0f;
    y[static_cast<std::size_t>(k)] /= 1000.0f;
  }
  if (n < 1) return;
  x[static_cast<std::size_t>(n)] = x[0];
  y[static_cast<std::size_t>(n)] = y[0];
  ++n;
  int found = 0;
  std::string text;
  model::refine_ndchn_area(n, x, y, status, angle, found, model::kAreaRotate, text);
  hole_edit_readers::say(message, message_len, status != 0 ? std::string_view(text) : "");
}

void lua_con_models_new_input(int& status, std::string& message, int message_len) {
  hole_edit_readers::say(message, std::min(message_len, 60), "");
  status = 0;
  state().model.sp_rotor->lfe_div_li_r = hole_edit_readers::req("m.lfedivliR");
  std::string text;
  model::join_stator_rotor_new(status, text);
  // A join made with corners that are not aligned says so, with status 0, also in the log.
  hole_edit_readers::say(message, message_len, first_chars(text, 60));
  if (status == 0 && !trimmed(text).empty()) qsl_warning_f("con_models_new: " + text);
}

}  // namespace quelm::qsl
