/*
 * Lays one inner-rotor pole with embedded magnets by filling a set of hooks and handing them to
 * the shared template frame. The intake, check and step hooks turn the mm record into radii,
 * refusals and mesh distances in metres and radians. The layout hook then stores its geometry in a
 * run object shared by the hooks, and the magnet and band hooks read it back, so they depend on
 * the layout having run first. The element budget can raise the node distance through the last
 * hook.
 */
#include "model/templates/magnets/magnet_iron5_template.h"

#include <algorithm>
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
#include "model/templates/magnets/magnet_iron5_layout.h"
#include "model/templates/template_airgap.h"
#include "model/templates/template_frame.h"
#include "model/templates/template_frame_chains.h"
#include "model/templates/tpl_param_rec.h"

namespace quelm::model {

namespace magnet_iron5_template_detail {

// What the hooks of one call share.
struct Mi5Run {
  // Copied from the global band flag at start-up and passed on to the layout, which therefore does
  // not read the flag itself.
  bool band_done = false;
  MagnetIron5Layout layout;
};

// The air gap of the part: |par(15)| mm, 1.5 mm when it is 0.
double mi5_gap(const TplPar& p) {
  // The index is zero-based, so p[14] is par(15). A value of -0.8 still yields 0.0008 m, because
  // the width is needed for the mesh step even when the sign suppresses the band.
  const double g = 0.001 * std::abs(p[14]);
  return g == 0.0 ? 0.0015 : g;
}

// The subregion of the element at the model point (0 when none).
int mi5_subregion_at(float x, float y) {
  int ele = 0, status = 0;
  find_ele_at_xy(x, y, ele, status);
  if (ele <= 0) return 0;
  const int se = db().ele_table.sekey[static_cast<std::size_t>(ele)];
  return se > 0 ? db().se_table.srkey[static_cast<std::size_t>(se)] : 0;
}

}  // namespace magnet_iron5_template_detail

void nodechain_magnet_eb16(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr) {
  using magnet_iron5_template_detail::Mi5Run;
  using magnet_iron5_template_detail::mi5_gap;
  // Shared ownership lets hooks that capture the pointer by value, and copies of them, work on one
  // object.
  auto run = std::make_shared<Mi5Run>();

  TplSpec spec;
  spec.group = 3;
  spec.entry = 17;
  spec.history_slot = 2;
  spec.pick_distance = 1e-5;
  spec.bore_fit = false;
  spec.step_format = "( F7.3 )";
  spec.step_width = 6;
  spec.set_done_flag = true;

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
    in.airgap = mi5_gap(p);
    return in;
  };
  hooks.check = [](TplPar& p, const TplFrameContext& ctx) {
    // Lengths here are still in mm. Negative values also become 0, and the change reaches the
    // caller's record through the reference.
    if (p[5] < 0.01f) p[5] = 0.0f;
    if (ctx.total < 2) {
      write_mess(" Number of poles < 2 ");
      return false;
    }
    if (ctx.yoke_radius < 1e-6) {
      write_mess(" Radius RI too small ");
      return false;
    }
    if (ctx.airgap_radius <= ctx.yoke_radius) {
      write_mess(" Radius RI >= RA ");
      return false;
    }
    // Reached only once the pole count and both radii have passed, so a call refused above does
    // not get here.
    count_small_machine_as_four_poles(ctx.total);
    return true;
  };
  hooks.start_angle = [](const TplGpar& g, const TplFrameContext&) {
    return g[2] * kPiDouble / 180.0;
  };
  hooks.airgap_step = [](const TplPar& p, const TplFrameContext& ctx, double model_step) {
    if (model_step != 0.0) return model_step;
    float s = 0.0f;
    auto width = static_cast<float>(mi5_gap(p));
    calc_airgap_mesh_step(width, static_cast<float>(ctx.airgap_radius), s);
    // The step this part fixes for the model divides the pitch, so that the band nodes of
    // every pole lie on the step the other part takes over.
    return pitch_fitted_step(s, ctx.pitch);
  };
  hooks.airgap_node_dist = [](const TplPar&, const TplFrameContext& ctx) {
    TplNodeDist d;
    // Two air-gap steps of arc: a radius of 0.05 m with a step of 0.01 rad gives 0.001 m.
    d.dist = 2.0 * ctx.airgap_radius * ctx.airgap_step;
    return d;
  };
  hooks.layout = [run](const TplPar& p, const TplFrameContext& ctx) {
    MagnetIron5Input in;
    in.par = p;
    in.poles = ctx.total;
    in.airgap_step = ctx.airgap_step;
    in.band_done = run->band_done;
    in.nodes = ctx.nodes;
    in.iron_curve_key = state().model.tpl_params->mcvkey_yoke;
    run->layout = magnet_iron5_layout(in);
    if (!run->layout.refusal.empty()) write_mess(run->layout.refusal);
    return run->layout.sector;
  };
  hooks.define_magnets = [run](const TplSector&, const TplFrameContext& ctx) {
    const MagnetIron5Layout& L = run->layout;
    const int key = state().model.tpl_params->mcvkey_yoke;
    // The iron reference: the pole piece of the first pole.
    const FloatPoint shoe = turn_point(L.pole_piece_ref, ctx.start_angle);
    SrRefTable& table = ndchn_state().tpl.sr_ref_table;
    table.entry(3) = {magnet_iron5_template_detail::mi5_subregion_at(shoe.x, shoe.y), shoe.x,
                      shoe.y, 6, 4, key};
    table.counts = {3, 3};
    TplMagnetResult result;
    MagnetDefaults& defaults = *state().model.magnet;
    // With no magnets defined the result keeps its defaults, yet the iron reference above is still
    // entered.
    if (L.magnets) {
      EmbeddedMagnets m;
      m.points = L.magnet_refs;
      m.kind = 1;
      m.br = defaults.remanence;
      m.mu_r = control().ctrl_word_block.real(static_cast<std::size_t>(kWordMagnetPerm));
      m.poles_total = ndchn_state().tpl.tpl_counts[2];
      m.ref_entry = false;
      result = define_embedded_magnets(m, ctx);
    }
    // Must follow the definition above, which takes the remanence with its sign; the stored
    // default loses the sign here.
    defaults.remanence = std::abs(defaults.remanence);
    return result;
  };
  hooks.result_words = [run](const TplMagnetResult&, const TplFrameContext&) {
    const MagnetIron5Layout& L = run->layout;
    if (L.band) finish_embedded_band(L.ra, L.gap);
  };
  EmbeddedBudgetRule rule;
  rule.clear_inside_diam = false;
  attach_embedded_budget(hooks, rule);
  // This template counts the node distance from max(0.2, par(14)) as given.
  hooks.coarsen_for = [inner = hooks.coarsen_for](TplPar& p, long elements) {
    // Read before the inner hook runs, since that hook may alter p[13]. The result is then
    // overwritten: 0 counts as 0.2 and becomes 0.45, 2.5 becomes 2.75, and 3 becomes 3.5.
    const double nd = std::max(0.2, static_cast<double>(p[13]));
    const bool check = inner(p, elements);
    p[13] = static_cast<float>(nd > 2.5 ? nd + 0.5 : nd + 0.25);
    return check;
  };
  run_template_frame(spec, hooks, par, gpar, ipar, ierr);
}

}  // namespace quelm::model
