/*
 * Rewrites model records in place for two independent adjustments, node radii for the air gap and
 * turns for windings; repeated calls compound.
 */
#include "calc/ident/template/gws/airgap_scaling.h"

#include <cmath>

#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "model/db/db_access.h"
#include "model/db/db_nodes.h"
#include "model/geometry/coord_helpers.h"
#include "io/units/fortran_io.h"
#include "model/windings/winding_data.h"

namespace quelm::calc {

bool scale_airgap(float f, float r_rot, float& h) {
  // The negated comparison also catches NaN, which an f <= 0 test would let through.
  if (!(f > 0.0f) || !std::isfinite(f)) {
    write_mess(io::fmt_string("(A,1PE10.3,A)", " GWStator_auto: the air gap cannot be scaled by ", f,
                              ": it would close"));
    return false;
  }
  // For h = 1 and f = 1.2, b is 0.3: nodes 0.5, 1.0 and 1.5 above the rotor move to 0.6, 1.2 and
  // 1.8. A factor below 1 moves them inward.
  const float b = (f - 1.0f) * h * 1.5f;
  const int count = model::get_numnd();
  for (int i = 0; i < count; ++i) {
    int key = 0;
    model::NodFields n;
    if (!model::read_nod_raw(i == 0 ? model::kFirstRecord : model::kNextRecord, key, n)) break;
    float r = 0.0f, phi = 0.0f;
    model::cart_to_pol(n.x, n.y, r, phi);
    if (!(r > r_rot + 0.25f * h)) continue;
    if (r > r_rot + 1.25f * h) {
      r += b;
    } else if (r > r_rot + 0.75f * h) {
      r += (2.0f / 3.0f) * b;
    } else {
      r += (1.0f / 3.0f) * b;
    }
    model::pol_to_cart(r, phi, n.x, n.y);
    model::rewr_nod(key, n);
  }
  state().base.machine->fc_radius += (2.0f / 3.0f) * b;
  // Only now, since the zone limits above need the old h.
  h *= f;
  return true;
}

void scale_wdg_turns(float f, std::span<const std::int32_t> keys) {
  for (const std::int32_t key : keys) {
    model::WdgData w;
    model::manage_wdg_data(1, key, w);
    w.mask_real(model::kMaskTurns) *= f;
    manage_wdg_data(2, key, w);
    // Follows the write-back, so that the refresh finds the new turns.
    model::set_wdg_curdens(key, 0);
  }
}

}  // namespace quelm::calc
