/*
 * Sets up one rotor template as a set of hooks and hands them to run_template_frame, which drives
 * the build. The hooks pass results to each other through one MrRun: start_up must run before the
 * band flag is read, and layout before define_magnets and result_words. Lengths enter in
 * millimetres and are scaled by 0.001 to metres. Indices into par count from 0, so p[14] is
 * par(15). Corrected parameters are written back to par for the caller.
 */
#include "model/templates/magnets/magnet_reluct_template.h"

#include <cmath>
#include <memory>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_elements.h"
#include "model/db/model_db.h"
#include "model/db/model_scans.h"
#include "model/db/point_search.h"
#include "model/materials/magnet_defaults.h"
#include "model/templates/magnets/embedded_magnet_parts.h"
#include "model/templates/magnets/magnet_reluct_layout.h"
#include "model/templates/template_airgap.h"
#include "model/templates/template_frame.h"
#include "model/templates/template_frame_chains.h"
#include "model/templates/tpl_param_rec.h"

namespace quelm::model {

namespace magnet_reluct_template_detail {

// What the hooks of one call share.
struct MrRun {
  int numel0 = 0;
  bool band_done = false;
  EmbeddedBudgetCounter budget{EmbeddedBudgetRule{.first_compare = -1}};
  long elements = 0;
  MagnetReluctLayout layout;
};

// The subregion of the element at the model point (0 when none).
int mr_subregion_at(float x, float y) {
  int ele = 0, status = 0;
  find_ele_at_xy(x, y, ele, status);
  if (ele <= 0) return 0;
  // Two lookups lead from the element to its subregion: sekey gives the row in se_table, and srkey
  // there the result.
  const int se = db().ele_table.sekey[static_cast<std::size_t>(ele)];
  return se > 0 ? db().se_table.srkey[static_cast<std::size_t>(se)] : 0;
}

}  // namespace magnet_reluct_template_detail

void nodechain_magnet_eb15(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr) {
  using magnet_reluct_template_detail::MrRun;
  // Each hook copies the pointer, so all work on the same MrRun; a new one per call carries
  // nothing over from an earlier build.
  auto run = std::make_shared<MrRun>();

  TplSpec spec;
  spec.group = 3;
  spec.entry = 16;
  spec.history_slot = 2;
  spec.pick_distance = 1e-5;
  spec.step_format = "( F7.3 )";
  spec.set_done_flag = true;

  TplHooks hooks;
  hooks.start_up = [run] {
    run->numel0 = tpl_start_up_reset();
    // The flag is copied once, so check, airgap_step, layout and result_words agree on whether the
    // band is still to be built.
    run->band_done = ndchn_state().tpl.airgap_band_flags[0] != 0;
    return run->numel0;
  };
  hooks.intake = [](const TplPar& p) {
    TplIntake in;
    in.airgap_radius = 0.001 * p[0];
    in.yoke_radius = 0.001 * std::abs(p[1]);
    in.airgap = 0.001 * std::abs(p[14]);
    in.part_side = 1;
    return in;
  };
  hooks.check = [run](TplPar& p, const TplFrameContext& ctx) {
    if (p[6] < 0.01f) p[6] = 0.0f;
    if (ctx.airgap_radius < ctx.yoke_radius) {
      write_mess(" Radius RI larger than RA ");
      return false;
    }
    if (ctx.total < 2) {
      write_mess(" Number of poles < 2 ");
      return false;
    }
    if (p[2] <= 0.0f || std::abs(p[8]) <= 0.0f) {
      write_mess(" Magnet height HM and circle radius R1 must be positive ");
      return false;
    }
    TplGeomState& tpl = ndchn_state().tpl;
    // Stored only after the three refusals above, which therefore leave the old count in place.
    tpl.tpl_counts[1] = ctx.generated;
    return embedded_check_passed(ctx.total, run->band_done, p[14]);
  };
  hooks.start_angle = [](const TplGpar& g, const TplFrameContext& ctx) {
    // Degrees become radians and half a pitch is added: g[2] = 30 gives pi/6 + half_pitch.
    return g[2] * kPiDouble / 180.0 + ctx.half_pitch;
  };
  hooks.airgap_step = [run](const TplPar& p, const TplFrameContext& ctx, double model_step) {
    const double ag = 0.001 * std::abs(p[14]);
    // A part joining a band built by another part keeps the model's step: the nodes of both
    // sides of the band must meet.
    if (run->band_done && model_step > 0.0) return model_step;
    // The model's step is kept while its arc is no longer than the band is high. At radius 0.05 m
    // a step of 0.02 rad spans 1 mm: kept for a 1.5 mm band, recalculated for 0.5 mm.
    if (model_step > 0.0 && ctx.airgap_radius * model_step <= ag) return model_step;
    auto width = static_cast<float>(ag);
    float step = 0.0f;
    calc_airgap_mesh_step(width, static_cast<float>(ctx.airgap_radius), step);
    return static_cast<double>(step);
  };
  hooks.layout = [run](const TplPar& p, const TplFrameContext& ctx) {
    MagnetReluctInput in;
    in.par = p;
    in.ra = ctx.airgap_radius;
    in.poles = ctx.total;
    in.poles_stored = ndchn_state().tpl.tpl_counts[2];
    in.airgap_step = ctx.airgap_step;
    in.band = !run->band_done && std::abs(p[14]) > 0.0f;
    in.nodes = ctx.nodes;
    in.iron_curve_key = state().model.tpl_params->mcvkey_yoke;
    run->layout = magnet_reluct_layout(in);
    // too_many gets no message here; result_words reports it and lowers the layer count.
    switch (run->layout.stop) {
      case MrStop::no_room:
        write_mess(kMrNoRoom);
        break;
      case MrStop::ri_too_large:
        write_mess(kMrRiTooLarge);
        break;
      case MrStop::leg_too_short:
        write_mess(kMrLegTooShort);
        break;
      default:
        break;
    }
    return run->layout.sector;
  };
  hooks.define_magnets = [run](const TplSector&, const TplFrameContext& ctx) {
    const MagnetReluctLayout& L = run->layout;
    const int key = state().model.tpl_params->mcvkey_yoke;
    // The iron reference: the core of the first pole.
    const FloatPoint core = turn_point(L.core_ref, ctx.start_angle);
    SrRefTable& table = ndchn_state().tpl.sr_ref_table;
    table.entry(3) = {magnet_reluct_template_detail::mr_subregion_at(core.x, core.y), core.x,
                      core.y, 6, 4, key};
    table.counts = {3, 3};
    MagnetDefaults& defaults = *state().model.magnet;
    EmbeddedMagnets m;
    m.points = L.magnets;
    m.axes = L.magnet_axes;
    m.kind = 1;
    m.br = defaults.remanence;
    m.mu_r = control().ctrl_word_block.real(static_cast<std::size_t>(kWordMagnetPerm));
    m.poles_total = ndchn_state().tpl.tpl_counts[2];
    m.second_group_shift = 0.0;
    m.ref_entry = false;
    const TplMagnetResult result = define_embedded_magnets(m, ctx);
    // Must follow the copy into m.br, or a negative remanence would lose its sign before the
    // magnets are defined.
    defaults.remanence = std::abs(defaults.remanence);
    return result;
  };
  // This hook receives no parameters, so it holds par by reference and must not run after this
  // function has returned.
  hooks.result_words = [run, &par](const TplMagnetResult&, const TplFrameContext&) {
    const MagnetReluctLayout& L = run->layout;
    if (!run->band_done && L.ag > 0.0) finish_embedded_band(L.r1, L.ag);
    par[3] = static_cast<float>(1000.0 * L.w);
    if (L.stop == MrStop::too_many) {
      par[10] -= 1.0f;
      write_mess(" Too many slots per pole, try again");
    }
    write_mess_at(22, 1, -80, " ");
    // The layout's area covers half a pole, hence the factor 2.
    write_mess_at(22, 1, 5, magnet_reluct_area_line(2.0 * L.magnet_area));
  };
  hooks.summary_line = [](const std::string& step_text, int new_elements, int total) {
    return magnet_reluct_summary_line(step_text, new_elements, total);
  };
  // The element budget: 52500 elements, 24500 for a model that was empty; over it the part is
  // built again with a coarser relative node distance, written back into par(14).
  hooks.element_limit = [run](int numel0) {
    // Kept for coarsen_for, which passes this count to the budget, not its own argument.
    run->elements = get_numel();
    return run->budget.limit(numel0);
  };
  hooks.coarsen_for = [run](TplPar& p, long) {
    const bool check = run->budget.rejected(run->elements);
    // Values below 1 count as 1 before the increase: 0.4 becomes 1.25, 2.5 becomes 2.75, and 2.75
    // becomes 3.25.
    const double nd = std::max(1.0, static_cast<double>(p[13]));
    p[13] = static_cast<float>(nd > 2.5 ? nd + 0.5 : nd + 0.25);
    return check;
  };
  run_template_frame(spec, hooks, par, gpar, ipar, ierr);
}

}  // namespace quelm::model
