#include "model/templates/unsym_slot_template.h"

#include <algorithm>
#include <string>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "model/chains/ndchn_line.h"
#include "model/chains/ndchn_state.h"
#include "model/draw/draw_primitives.h"
#include "model/templates/template_airgap.h"
#include "model/templates/template_bounds.h"
#include "model/templates/template_frame.h"
#include "model/templates/template_frame_chains.h"
#include "model/templates/template_records.h"
#include "model/templates/template_window.h"
#include "model/templates/tpl_param_rec.h"
#include "model/templates/unsym_slot_layout.h"
#include "model/windings/winding_tables.h"

namespace quelm::model {

namespace unsym_slot_template {
namespace {

// The macro coordinates under which the part is recorded (either template name).
constexpr int kUsGroup = 2;
constexpr int kUsEntry = 6;

// One call: the dimensions and key points of the attempt under way, kept between the stages.
struct UsRun {
  UsDims d;
  UsPoints pts;
  bool band = false;
  UsRebuilds rebuilds;

  TplIntake intake(const TplPar& par, const TplGpar& gpar, const TplIpar& ipar) {
    d = us_dims(par, gpar, ipar);
    TplIntake in;
    in.yoke_radius = d.ry;
    in.airgap_radius = d.rg;
    in.airgap = d.ag;
    return in;
  }

  bool check() {
    std::string refusal = us_refusal(d);
    if (refusal.empty()) {
      pts = us_points(d);
      refusal = us_point_refusal(d, pts);
    }
    if (refusal.empty()) return true;
    // Named as the template's other refusals are; the call adds the field at fault.
    const TemplateRecord* named = template_record(nodechain_r7);
    write_mess(tpl_named_text(named != nullptr ? named->name() : std::string_view(), refusal));
    return false;
  }

  // The model's step, or the step for two thirds of the air gap at the air-gap radius.
  double airgap_step(double model_step) const {
    if (model_step != 0.0) return model_step;
    float width = 0.66f * d.ag, step = 0.0f;
    calc_airgap_mesh_step(width, d.rg, step);
    return step;
  }

  TplSector layout(const TplFrameContext& ctx) {
    set_window_sector(d.q, 2 * d.k, d.zeta, std::min(d.ry, d.rg),
                      1.1f * (std::max(d.ry, d.rg) + d.ag));
    // The band is laid by the first part of a model that has an air gap.
    band = ndchn_state().tpl.airgap_band_flags[0] == 0 && d.band_asked;
    const UsCounts counts = us_counts(d, pts, static_cast<float>(ctx.airgap_step),
                                      static_cast<float>(ctx.airgap_node_dist), band && ctx.nodes);
    return us_sector(d, pts, counts, ctx.nodes, band, state().model.tpl_params->mcvkey_yoke);
  }

  // Over the limit: a coarser node distance, written back, until rebuilds stop paying.
  bool coarsen(TplPar& par, long elements) { return rebuilds.next(par[13], elements); }

  // What the part leaves for the winding generator, the join and the calculation.
  void result_words(bool nodes) const {
    TplGeomState& tpl = ndchn_state().tpl;
    const FloatPoint coil = turn_point({us_coil_point(pts).x, us_coil_point(pts).y}, d.theta);
    CoilRefPoints& refs = windings().coil_ref_points;
    refs.x[0] = refs.x_first[0] = coil.x;
    refs.y[0] = refs.y_first[0] = coil.y;
    state().base.machine->fc_radius = d.rg + 0.75f * d.g * d.ag;
    if (2 * d.k == d.q) tpl.tpl_full_circle = 1;
    if (!nodes) return;
    draw_symbol(coil.x, coil.y, 4, 3);
    TplParamRec& rec = *state().model.tpl_params;
    rec.rotor_words_1 = {coil.x, 0.0f};
    rec.rotor_words_2 = {coil.y, 0.0f};
    if (band) {
      tpl.airgap_band_flags[0] = tpl.airgap_band_flags[1] = 1;
      tpl.airgap_band_off = 1;
    }
  }

  // Outline only, short of the full circle: the two ends of the part are closed by radial
  // lines from the yoke to the air gap.
  void close_outline() const {
    if (d.q / 2 <= d.k) return;
    for (float a : {d.zeta, d.zeta + 2.0f * static_cast<float>(d.k) * d.tau}) {
      const FloatPoint p = turn_point({0.0, d.ry}, a - kPi / 2.0f);
      FloatPoint q = turn_point({0.0, d.rg}, a - kPi / 2.0f);
      ndchn_line(p.x, p.y, q.x, q.y, 2, 0.0f);
    }
  }
};

}  // namespace
}  // namespace unsym_slot_template

void nodechain_r7(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr) {
  using unsym_slot_template::UsRun;
  template_prologue();
  ierr = 0;
  UsRun run;
  TplSpec spec;
  spec.group = unsym_slot_template::kUsGroup;
  spec.entry = unsym_slot_template::kUsEntry;
  // A stator's parameters go to history slot 2, a rotor's to slot 1.
  spec.history_slot = par[0] > par[1] ? 2 : 1;
  spec.counts = TplCountWords::slot;
  spec.counts_are_poles = false;
  spec.pick_factor = 0.1;
  spec.bore_fit = false;
  spec.set_done_flag = true;
  spec.element_budget = UsRebuilds::kLimit;
  TplHooks hooks;
  hooks.intake = [&run, &gpar, &ipar](const TplPar& p) { return run.intake(p, gpar, ipar); };
  hooks.check = [&run](TplPar&, const TplFrameContext&) { return run.check(); };
  hooks.start_angle = [&run](const TplGpar&, const TplFrameContext&) {
    return static_cast<double>(run.d.theta);
  };
  hooks.airgap_step = [&run](const TplPar&, const TplFrameContext&, double model_step) {
    return run.airgap_step(model_step);
  };
  hooks.layout = [&run](const TplPar&, const TplFrameContext& ctx) { return run.layout(ctx); };
  hooks.coarsen_for = [&run](TplPar& p, long elements) { return run.coarsen(p, elements); };
  // The periodic kind of the sides is the winding's business: the part leaves it as it was.
  const std::int32_t period_kind = ndchn_state().tpl.period_bcond_kind;
  // A refusal or failure is an error of the call (its text is on the message line): the
  // model is as it was.
  run_template_frame(spec, hooks, par, gpar, ipar, ierr);
  if (ierr != 0) {
    ierr = 1;
    return;
  }
  ndchn_state().tpl.period_bcond_kind = period_kind;
  const bool nodes = control().ndchn_with_nodes != 0;
  run.result_words(nodes);
  if (!nodes) run.close_outline();
}

}  // namespace quelm::model
