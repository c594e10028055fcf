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
#include "model/templates/sp_rotor_common.h"
#include "model/templates/template_state.h"
#include "qsl/macros/template_readers.h"
#include "qsl/runtime/qsl_output.h"
#include "qsl/runtime/qsl_var_api.h"
#include "ui/templates/edit_macro_hooks.h"

namespace quelm::qsl {

namespace hole_edit_readers {

// The three hole readers set only record, slot and plane count; the other TemplateReader fields
// stay at their defaults, so no check, prepare or result step is named here.
constexpr TemplateReader kHoleTeethReader{.record = "HOLE_TEETH", .slot = 20, .value_planes = 15};
constexpr TemplateReader kHoleGeneralReader{
    .record = "HOLE_GENERAL", .slot = 21, .value_planes = 11};
constexpr TemplateReader kHoleMultiReader{.record = "HOLE_MULTI", .slot = 22, .value_planes = 13};

float req(std::string_view name) { return read_real(name); }

// A length of 0 or less leaves the message untouched. The test has to precede the cast, since a
// negative int turned into size_t would ask blank_pad for a huge string.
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
  // Written as a negated comparison so that NaN is refused along with 0 and negative values.
  if (!(p[3] > 0.0f)) {
    status = 1;
    hole_edit_readers::say(message, message_len, "Displacement ellipse axis = 0");
    return;
  }
  std::string text(calc::kEditMessageLength, ' ');
  calc::makro_ellipse(p, status, text, ui::edit_macro_services());
  // The macro's text is passed on only with a non-zero status; on success the caller gets blanks,
  // so no earlier text lingers.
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
  // The size counts, not the sign: -0.5 goes on to the macro, while 5e-7 and NaN are refused.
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
  // The cap keeps the closing point, written at index n further down, at index 9 or below. The
  // stored count leaves that point out and is never negative.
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
  // Script values are in millimetres and become metres here, so 25 turns into 0.025. Only the n
  // counted points are scaled; for n from 1 to 8 the extra point read above is replaced by the
  // closing point.
  for (int k = 0; k < n; ++k) {
    x[static_cast<std::size_t>(k)] /= 1000.0f;
    y[static_cast<std::size_t>(k)] /= 1000.0f;
  }
  // Without a point there is no polygon: the call ends with status 0, no chain turned and the
  // message untouched.
  if (n < 1) return;
  // Closes the polygon by repeating its first point: 4 corners become 5 points with x[4] = x[0].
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
  // The join takes no geometry arguments, so the value is stored in the shared rotor record before
  // the call.
  state().model.sp_rotor->lfe_div_li_r = hole_edit_readers::req("m.lfedivliR");
  std::string text;
  model::join_stator_rotor_new(status, text);
  // A join made with corners that are not aligned says so, with status 0, also in the log.
  hole_edit_readers::say(message, message_len, first_chars(text, 60));
  if (status == 0 && !trimmed(text).empty()) qsl_warning_f("con_models_new: " + text);
}

}  // namespace quelm::qsl
