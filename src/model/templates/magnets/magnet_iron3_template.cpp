#include "model/templates/magnets/magnet_iron3_template.h"

#include <cmath>
#include <cstdint>
#include <memory>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "model/chains/ndchn_state.h"
#include "model/db/model_db.h"
#include "model/db/model_scans.h"
#include "model/db/point_search.h"
#include "model/materials/magnet_defaults.h"
#include "model/templates/magnets/embedded_magnet_parts.h"
#include "model/templates/magnets/magnet_iron3_layout.h"
#include "model/templates/template_airgap.h"
#include "model/templates/template_frame.h"
#include "model/templates/template_frame_chains.h"
#include "model/templates/tpl_param_rec.h"
#include "model/windings/winding_tables.h"

namespace quelm::model {

namespace magnet_iron3_template_detail {

// What the hooks of one call share.
struct Mi3Run {
  int numel0 = 0;
  bool band_done = false;
  MagnetIron3Layout layout;
};

// The subregion of the element at the model point (0 when none).
int mi3_subregion_at(float x, float y) {
  int ele = 0, status = 0;
  find_ele_at_xy(x, y, ele, status);
  if (ele <= 0) return 0;
  const int se = db().ele_table.sekey[static_cast<std::size_t>(ele)];
  return se > 0 ? db().se_table.srkey[static_cast<std::size_t>(se)] : 0;
}

// The magnetisation kind: the sign is dropped; anything but 2 and 3 is parallel. The magnet
// definitions know only the three kinds, and a code left at 0 or mistyped would leave the
// magnets without a direction: such a code takes the first and most common one.
int mi3_orientation_kind(float value) {
  const int kind = embedded_nint(std::abs(value));
  return kind == 2 || kind == 3 ? kind : 1;
}

}  // namespace magnet_iron3_template_detail

void nodechain_magnet_eb13(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr) {
  using namespace magnet_iron3_template_detail;
  auto run = std::make_shared<Mi3Run>();

  TplSpec spec;
  spec.group = 3;
  spec.entry = 10;
  spec.history_slot = 2;
  spec.pick_distance = 1e-5;
  spec.bore_fit = false;

  TplHooks hooks;
  attach_embedded_start_hooks(hooks, run->numel0, run->band_done, 1);
  hooks.check = [run](TplPar& p, const TplFrameContext& ctx) {
    if (p[4] < 0.01f) p[4] = 0.0f;
    if (ctx.yoke_radius > ctx.airgap_radius) {
      write_mess(" Radius RI > RA ");
      return false;
    }
    if (ctx.total < 2) {
      write_mess(" Number of poles < 2 ");
      return false;
    }
    if (p[2] <= 0.0f) {
      write_mess(" Magnet height HM <= 0 ");
      return false;
    }
    return embedded_check_passed(ctx.total, run->band_done, p[14]);
  };
  hooks.layout = [run](const TplPar& p, const TplFrameContext& ctx) {
    MagnetIron3Input in;
    in.par = p;
    in.poles = ctx.total;
    in.poles_total = ndchn_state().tpl.tpl_counts[2];
    in.airgap_step = ctx.airgap_step;
    in.model_airgap = ctx.model_airgap;
    in.band_done = run->band_done;
    in.nodes = ctx.nodes;
    in.iron_curve_key = state().model.tpl_params->mcvkey_yoke;
    in.shaft_curve_key = shaft_curve_key();
    run->layout = magnet_iron3_layout(in);
    if (!run->layout.refusal.empty()) {
      write_mess(run->layout.refusal);
      run->layout.sector.refused = true;
    }
    return run->layout.sector;
  };
  hooks.define_magnets = [run, &par](const TplSector&, const TplFrameContext& ctx) {
    const MagnetIron3Layout& L = run->layout;
    const int key = state().model.tpl_params->mcvkey_yoke;
    // The iron reference of the loss evaluation: the pole shoe of the first pole.
    const FloatPoint shoe = turn_point(L.iron_ref, ctx.start_angle);
    SrRefTable& table = ndchn_state().tpl.sr_ref_table;
    table.entry(3) = {mi3_subregion_at(shoe.x, shoe.y), shoe.x, shoe.y, 6, 4, key};
    table.counts = {3, 3};
    EmbeddedMagnets m;
    m.points = L.magnet_refs;
    m.axes = L.magnet_axes;
    m.kind = mi3_orientation_kind(par[11]);
    m.br = state().model.magnet->remanence;
    m.mu_r = control().ctrl_word_block.real(static_cast<std::size_t>(kWordMagnetPerm));
    m.poles_total = ndchn_state().tpl.tpl_counts[2];
    m.ref_entry = false;
    return define_embedded_magnets(m, ctx);
  };
  hooks.result_words = [run](const TplMagnetResult&, const TplFrameContext& ctx) {
    const MagnetIron3Layout& L = run->layout;
    if (L.band) finish_embedded_band(L.ra, L.gap);
    // The yoke corner at the end of the first pitch, for the coil-side definition.
    const FloatPoint c4 = turn_point(L.sector.corners[3], ctx.start_angle);
    CoilRefPoints& refs = windings().coil_ref_points;
    refs.x[3] = c4.x;
    refs.y[3] = c4.y;
  };
  attach_embedded_budget(hooks);
  run_template_frame(spec, hooks, par, gpar, ipar, ierr);
}

}  // namespace quelm::model
