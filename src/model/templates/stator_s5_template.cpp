#include "model/templates/stator_s5_template.h"

#include <algorithm>

#include "base/messages.h"
#include "base/program_state.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_elements.h"
#include "model/templates/stator_s5_layout.h"
#include "model/templates/template_airgap.h"
#include "model/templates/template_frame.h"
#include "model/templates/template_frame_chains.h"
#include "model/templates/tpl_param_rec.h"
#include "model/windings/winding_tables.h"

namespace quelm::model {

namespace stator_s5_template {
namespace {

constexpr int kS5Group = 1;
constexpr int kS5Entry = 6;
constexpr float kS5MinAirgap = 0.001f;

// One call: the corrected dimensions and what the stages hand on to each other.
struct S5Run {
  S5Dims d;
  S5Layout lay;
  // Words this part leaves as it finds them (the frame writes them in its count stage).
  int period_kind = 0;
  float model_airgap = 0.0f;

  int start_up() {
    const int before = get_numel();
    const int numel0 = tpl_start_up_reset();
    // A complete machine cleared for a script run forgets the other part's bore as well.
    if (before > 2 && numel0 == 0) state().model.tpl_params->inside_diam = 0.0f;
    return numel0;
  }

  TplIntake intake(const TplPar& par, const TplIpar& ipar) {
    d = s5_dims(par, ipar);
    const TplGeomState& tpl = ndchn_state().tpl;
    period_kind = tpl.period_bcond_kind;
    model_airgap = tpl.airgap_height_ref;
    TplIntake in;
    // The bore radius goes into the first radius word, the outer iron radius into the second.
    in.airgap_radius = d.ri;
    in.yoke_radius = d.ra;
    in.airgap = d.gap;
    in.part_side = 0;
    return in;
  }

  bool check() {
    TplGeomState& tpl = ndchn_state().tpl;
    tpl.period_bcond_kind = period_kind;
    tpl.airgap_height_ref = model_airgap;
    TplParamRec& rec = *state().model.tpl_params;
    rec.inside_diam = 2.0f * d.ri;
    rec.airgap = d.gap;
    const S5Refusal r = s5_check(d);
    if (r == S5Refusal::none) return true;
    write_mess(s5_refusal_text(r));
    return false;
  }

  // The model's step, else the step for the template air gap (at least 1 mm) at the bore.
  double airgap_step(double model_step) const {
    if (model_step != 0.0) return model_step;
    float width = std::max(d.gap, kS5MinAirgap), step = 0.0f;
    calc_airgap_mesh_step(width, d.ri, step);
    return step;
  }

  TplSector layout(const TplFrameContext& ctx) {
    lay = s5_layout(d, static_cast<float>(ctx.airgap_step), ctx.nodes,
                    state().model.tpl_params->mcvkey_yoke);
    return lay.sector;
  }

  // The winding region of the first pole is the first coil reference point.
  void result_words(const TplFrameContext& ctx) const {
    if (!lay.winding) return;
    const FloatPoint w = turn_point(lay.winding_seed, ctx.start_angle);
    CoilRefPoints& refs = windings().coil_ref_points;
    refs.x[0] = w.x;
    refs.y[0] = w.y;
  }
};

}  // namespace
}  // namespace stator_s5_template

void nodechain_s5(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr) {
  using stator_s5_template::S5Run;
  ierr = 0;
  S5Run run;
  TplSpec spec;
  spec.group = stator_s5_template::kS5Group;
  spec.entry = stator_s5_template::kS5Entry;
  spec.history_slot = 1;
  spec.counts = TplCountWords::slot;
  spec.counts_are_poles = false;
  spec.set_full_circle = true;
  spec.bore_fit = false;
  spec.save_corners = false;
  TplHooks hooks;
  hooks.start_up = [&run] { return run.start_up(); };
  hooks.intake = [&run, &ipar](const TplPar& p) { return run.intake(p, ipar); };
  hooks.check = [&run](TplPar&, const TplFrameContext&) { return run.check(); };
  hooks.airgap_step = [&run](const TplPar&, const TplFrameContext&, double model_step) {
    return run.airgap_step(model_step);
  };
  hooks.layout = [&run](const TplPar&, const TplFrameContext& ctx) { return run.layout(ctx); };
  hooks.result_words = [&run](const TplMagnetResult&, const TplFrameContext& ctx) {
    run.result_words(ctx);
  };
  run_template_frame(spec, hooks, par, gpar, ipar, ierr);
}

}  // namespace quelm::model
