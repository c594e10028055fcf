/*
 * Builds a rotor pole with one flat magnet by filling a set of hooks and handing them to the
 * shared template frame, which runs them. The check hook tests the argument record, the layout
 * hook turns it into pure geometry, and the later hooks define the magnets and finish the band
 * from that stored geometry. They pass data through one shared run record, so the layout has to be
 * computed before the magnets or the results are handled.
 */
#include "model/templates/magnets/magnet_iron2_template.h"

#include <cmath>
#include <memory>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "model/chains/ndchn_state.h"
#include "model/db/model_scans.h"
#include "model/materials/magnet_defaults.h"
#include "model/templates/magnets/embedded_magnet_parts.h"
#include "model/templates/magnets/magnet_iron2_layout.h"
#include "model/templates/template_airgap.h"
#include "model/templates/template_frame.h"
#include "model/templates/template_frame_chains.h"
#include "model/templates/tpl_param_rec.h"
#include "model/windings/winding_tables.h"

namespace quelm::model {

namespace magnet_iron2_template_detail {

// What the hooks of one call share.
struct Mi2Run {
  int numel0 = 0;
  // Handed to the start hooks, then read by the check and the layout when they run, not when they
  // are created.
  bool band_done = false;
  MagnetIron2Layout layout;
};

}  // namespace magnet_iron2_template_detail

void nodechain_magnet_eb11(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr) {
  using magnet_iron2_template_detail::Mi2Run;
  // Each hook that captures this pointer holds a share of the record, so it lives as long as any
  // of them.
  auto run = std::make_shared<Mi2Run>();

  TplSpec spec;
  spec.group = 3;
  spec.entry = 3;
  spec.history_slot = 2;
  spec.pick_distance = 1e-5;
  spec.bore_fit = false;

  TplHooks hooks;
  attach_embedded_start_hooks(hooks, run->numel0, run->band_done, 1);
  hooks.check = [run](TplPar& p, const TplFrameContext& ctx) {
    // Indices here are zero-based, so p[4] is parameter 5, DE. Writing through the reference lets
    // the layout see the same zero: 0.005 mm becomes 0, and so does a negative value.
    if (p[4] < 0.01f) p[4] = 0.0f;
    if (ctx.yoke_radius < 1e-6) {
      write_mess(" Radius RI too small ");
      return false;
    }
    if (ctx.yoke_radius >= ctx.airgap_radius) {
      write_mess(" Radius RI not below RA: Magnet Iron 2 builds a rotor ");
      return false;
    }
    // Two poles leave no room for a pocket across the pole axis between the inter-pole axes.
    if (ctx.total < 3) {
      write_mess(" Number of poles < 3 ");
      return false;
    }
    if (p[2] <= 0.0f) {
      write_mess(" Magnet height HM <= 0 ");
      return false;
    }
    if (p[3] <= 0.0f) {
      write_mess(" Magnet width BM <= 0 ");
      return false;
    }
    return embedded_check_passed(ctx.total, run->band_done, p[14]);
  };
  hooks.layout = [run](const TplPar& p, const TplFrameContext& ctx) {
    MagnetIron2Input in;
    in.par = p;
    in.poles = ctx.total;
    in.poles_total = ndchn_state().tpl.tpl_counts[2];
    in.airgap_step = ctx.airgap_step;
    in.band_done = run->band_done;
    in.nodes = ctx.nodes;
    in.iron_curve_key = state().model.tpl_params->mcvkey_yoke;
    in.shaft_curve_key = shaft_curve_key();
    run->layout = magnet_iron2_layout(in);
    if (!run->layout.refusal.empty()) {
      write_mess(run->layout.refusal);
      TplSector refused;
      refused.refused = true;
      return refused;
    }
    return run->layout.sector;
  };
  // The argument record is captured by reference, so the magnet data come from its state when this
  // hook runs; the caller's record outlives the frame call below.
  hooks.define_magnets = [run, &par](const TplSector&, const TplFrameContext& ctx) {
    const MagnetIron2Layout& L = run->layout;
    const int key = state().model.tpl_params->mcvkey_yoke;
    // The iron reference: the pole shoe of the first pole.
    const FloatPoint shoe = turn_point(L.shoe_ref, ctx.start_angle);
    SrRefTable& table = ndchn_state().tpl.sr_ref_table;
    table.entry(3) = {embedded_subregion_at(shoe.x, shoe.y), shoe.x, shoe.y, 6, 4, key};
    table.counts = {3, 3};
    // The magnet of a pole: the centre strip and the side strip at the end of the narrow gap;
    // the first group has BR at the angle-0 end, the second group BL.
    EmbeddedMagnets m;
    // With BR = 3 and BL = 1, bl_narrow is true: the first group takes the high strip, the second
    // the low one, and both take the centre. With equal gaps there are no side strips and
    // second_points stays empty.
    if (L.strips) {
      m.points = {L.bl_narrow ? L.high_strip_ref : L.low_strip_ref};
      m.second_points = {L.bl_narrow ? L.low_strip_ref : L.high_strip_ref, L.centre_ref};
    }
    // Appended after the assignment above, which would otherwise replace it.
    m.points.push_back(L.centre_ref);
    m.second_group_shift = 0.0;
    // The sign is dropped before rounding, so -2 gives kind 2.
    m.kind = static_cast<int>(std::lround(std::abs(par[11])));
    m.br = par[9];
    m.mu_r = control().ctrl_word_block.real(static_cast<std::size_t>(kWordMagnetPerm));
    m.poles_total = ndchn_state().tpl.tpl_counts[2];
    m.ref_word = key;
    return define_embedded_magnets(m, ctx);
  };
  hooks.result_words = [run](const TplMagnetResult&, const TplFrameContext&) {
    const MagnetIron2Layout& L = run->layout;
    if (L.band) finish_embedded_band(L.ra, L.gap);
    CoilRefPoints& refs = windings().coil_ref_points;
    refs.x[0] = refs.x[1] = refs.y[0] = refs.y[1] = 0.0f;
  };
  attach_embedded_budget(hooks);
  run_template_frame(spec, hooks, par, gpar, ipar, ierr);
}

}  // namespace quelm::model
