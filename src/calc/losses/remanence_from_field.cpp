/*
 * Turns superelements into magnets whose elements take a remanence from the flux density of the
 * present solution. An accepted superelement is first stored without curve, motion, conductivity
 * and current, then its elements in use are rewritten and its vectors drawn. A refused one is
 * skipped without ending the loop, and one flag over all keys decides the final status.
 */
#include "calc/losses/remanence_from_field.h"

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "base/control_state.h"
#include "base/text_helpers.h"
#include "calc/fe/coord_scope.h"
#include "calc/fe/element_flux.h"
#include "model/db/db_elements.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/draw/model_drawing.h"
#include "model/draw/text_bar.h"
#include "model/draw/winding_drawing.h"

namespace quelm::calc {

namespace {
constexpr int kMessageOk = 4;
constexpr std::size_t kWindingMessageLength = 60;
constexpr std::size_t kWindingMessageIndent = 16;
}  // namespace

// Has to run outside `set_remanence_from_field`, during which the coordinate system is cartesian
// and a polar model would get form 1.
void rem_dialog_defaults(int& direction_mode, int& coord_form, float& angle) {
  direction_mode = 0;
  coord_form = control().coord_system == kCoordPolar ? 2 : 1;
  angle = 0.0f;
}

void set_remanence_from_field(std::span<const std::int32_t> keys, float rel_perm,
                              const model::RemanenceDialog& dialog, int& status) {
  status = 0;
  CoordSystemScope cartesian(kCoordCartesian);
  // The sign of the permeability is dropped and 0 counts as 1: both 1.25 and -1.25 give 0.8.
  const float nu = rel_perm != 0.0f ? std::fabs(1.0f / rel_perm) : 1.0f;
  model::ModelDb& d = model::db();
  bool magnetised = false;
  for (std::int32_t key : keys) {
    int se = key;
    model::SeFields f;
    model::read_se(model::kByKey, se, f);
    if (se <= 0) continue;
    if (f.srkey != 0) {
      const std::string text =
          std::string(kWindingMessageIndent, ' ').append(std::string_view(kRemanenceWindingText));
      model::message_n_unless_script(blank_pad(text, kWindingMessageLength), kMessageOk, status);
      model::show_message_gr(0, 0, 0, std::string(80, ' '));
      continue;
    }
    if (f.mcv_typ == 0 && dialog.limit1 > 0.0f) {
      model::show_message_gr(0, 0, 0, kRemanenceLinearText);
      continue;
    }
    const int curve = f.mcv_typ;  // the region's own curve gives the reluctivity below the knee
    // The cleared curve is stored, so a second call with a positive `limit1` refuses this region
    // as linear.
    f.mcv_typ = 0;
    f.vel_sys = -1;
    f.velo_1 = f.velo_2 = 0.0f;
    f.conduc = 0.0f;
    f.curd_re = f.curd_im = 0.0f;
    model::rewr_se(se, f);
    std::vector<std::int32_t> elements;
    model::get_se_ele(model::kByKey, se, elements);
    for (std::int32_t e : elements) {
      if (!d.ele_table.in_use(e)) continue;
      float bx = 0.0f, by = 0.0f;
      ele_induc(e, bx, by);
      float mx = 0.0f, my = 0.0f;
      model::ele_remanence_from_b(dialog, e, curve, bx, by, mx, my);
      const auto u = static_cast<std::size_t>(e);
      model::rewr_ele(e, d.ele_table.type[u], d.ele_table.sekey[u], nu, nu, mx, my);
      if (mx != 0.0f || my != 0.0f) magnetised = true;
    }
    model::draw_ele_vectors(se);
  }
  // Replaces an answer from the winding message box when nothing was magnetised; an empty key list
  // ends here too.
  if (!magnetised) status = kNoRemanenceSet;
}

}  // namespace quelm::calc
