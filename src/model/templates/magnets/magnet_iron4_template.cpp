/*
 * Builds a rotor pole with one buried flat magnet by filling a specification and a set of hooks
 * and handing both to the shared template frame. The hooks work in the frame's context and pass
 * results to one another through one run record per call: the start-up hook stores the band flag,
 * the layout hook reads it and stores the laid pole, and the magnet and result hooks read that
 * pole. The layout hook therefore has to run before those two.
 */
#include "model/templates/magnets/magnet_iron4_template.h"

#include <cmath>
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
#include "model/templates/magnets/magnet_iron4_layout.h"
#include "model/templates/template_frame.h"
#include "model/templates/template_frame_chains.h"
#include "model/templates/tpl_param_rec.h"

namespace quelm::model {

namespace magnet_iron4_template_detail {

// What the hooks of one call share.
struct Mi4Run {
  bool band_done = false;
  MagnetIron4Layout layout;
};

// The subregion of the element at the model point (0 when none).
int mi4_subregion_at(float x, float y) {
  // Goes from the element to its sekey and from there to the srkey; a key of 0 or below at either
  // step ends the search with 0.
  int ele = 0, status = 0;
  find_ele_at_xy(x, y, ele, status);
  if (ele <= 0) return 0;
  const int se = db().ele_table.sekey[static_cast<std::size_t>(ele)];
  return se > 0 ? db().se_table.srkey[static_cast<std::size_t>(se)] : 0;
}

}  // namespace magnet_iron4_template_detail

void nodechain_magnet_eb14(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr) {
  using magnet_iron4_template_detail::Mi4Run;
  // The hooks capture this pointer by value, so they share one record, and each call starts with a
  // fresh one.
  auto run = std::make_shared<Mi4Run>();

  TplSpec spec;
  spec.group = 3;
  spec.entry = 11;
  spec.history_slot = 2;
  spec.pick_distance = 1e-5;
  spec.bore_fit = false;
  spec.step_format = "( F7.3 )";

  TplHooks hooks;
  hooks.start_up = [run] {
    const int numel0 = tpl_start_up_reset();
    run->band_done = ndchn_state().tpl.airgap_band_flags[0] != 0;
    return numel0;
  };
  hooks.intake = [](const TplPar& p) {
    TplIntake in;
    in.airgap_radius = 0.001 * p[0];
    in.yoke_radius = 0.001 * p[1];
    // Index 14 is par(15), whose minus sign only switches the band off: -0.8 still gives a gap of
    // 0.0008 m.
    in.airgap = 0.001 * std::abs(p[14]);
    in.part_side = 1;
    return in;
  };
  hooks.check = [](TplPar& p, const TplFrameContext& ctx) {
    if (p[5] < 0.01f) p[5] = 0.0f;
    if (ctx.airgap_radius < ctx.yoke_radius) {
      write_mess(" Radius RI > RA ");
      return false;
    }
    if (ctx.total < 2) {
      write_mess(" Number of poles < 2 ");
      return false;
    }
    // Comes after both refusals, so a refused call never reaches this count adjustment.
    count_small_machine_as_four_poles(ctx.total);
    return true;
  };
  hooks.start_angle = [](const TplGpar& g, const TplFrameContext&) {
    return g[2] * kPiDouble / 180.0;
  };
  hooks.layout = [run](const TplPar& p, const TplFrameContext& ctx) {
    MagnetIron4Input in;
    in.par = p;
    // The real pole count sets the pitch (6 poles give 60 degrees), while poles_total comes from
    // the shared counts.
    in.poles = ctx.total;
    in.poles_total = ndchn_state().tpl.tpl_counts[2];
    in.airgap_step = ctx.airgap_step;
    in.band_done = run->band_done;
    in.nodes = ctx.nodes;
    in.iron_curve_key = state().model.tpl_params->mcvkey_yoke;
    run->layout = magnet_iron4_layout(in);
    if (run->layout.sector.refused) write_mess(run->layout.refusal);
    return run->layout.sector;
  };
  hooks.define_magnets = [run, &par](const TplSector&, const TplFrameContext& ctx) {
    const MagnetIron4Layout& L = run->layout;
    const int key = state().model.tpl_params->mcvkey_yoke;
    // The iron reference: inside the pole shoe of the first pole.
    const FloatPoint shoe = turn_point(L.iron_ref, ctx.start_angle);
    SrRefTable& table = ndchn_state().tpl.sr_ref_table;
    table.entry(3) = {magnet_iron4_template_detail::mi4_subregion_at(shoe.x, shoe.y), shoe.x,
                      shoe.y, 6, 4, key};
    table.counts = {3, 3};
    MagnetDefaults& defaults = *state().model.magnet;
    EmbeddedMagnets m;
    m.points = L.piece_refs;
    // Index 11 is par(12); the sign is dropped and the value rounded, so -2.0 gives kind 2.
    m.kind = static_cast<int>(std::lround(std::abs(par[11])));
    m.br = defaults.remanence;
    m.mu_r = control().ctrl_word_block.real(static_cast<std::size_t>(kWordMagnetPerm));
    m.poles_total = ndchn_state().tpl.tpl_counts[2];
    m.ref_entry = false;
    // The piece centres lie inside their pieces on every pole: a further turn of the south
    // poles would move narrow pieces' points into their neighbours or the pockets.
    m.second_group_shift = 0.0;
    const TplMagnetResult result = define_embedded_magnets(m, ctx);
    // The sign goes only after the magnets are defined, because m.br takes the remanence with its
    // sign.
    defaults.remanence = std::abs(defaults.remanence);
    // Sets the first count and the kind of entry 3 again, so both hold whatever the magnet
    // definition did to the table.
    table.counts[0] = 3;
    table.entry(3).kind = 6;
    return result;
  };
  hooks.result_words = [run](const TplMagnetResult&, const TplFrameContext&) {
    const MagnetIron4Layout& L = run->layout;
    if (L.band) finish_embedded_band(L.r1, L.ag);
  };
  EmbeddedBudgetRule budget;
  budget.empty_limit = budget.limit;  // one limit, whatever the model held before
  budget.first_compare = -2;          // the first pass has nothing to compare with
  budget.clear_inside_diam = false;
  attach_embedded_budget(hooks, budget);
  // The hooks run inside this call, so the reference to par held by the magnet hook stays valid.
  run_template_frame(spec, hooks, par, gpar, ipar, ierr);
}

}  // namespace quelm::model
