#include "model/templates/stator_kw_template.h"

#include <algorithm>
#include <cmath>

#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "base/control_state.h"
#include "model/chains/ndchn_line.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_elements.h"
#include "model/db/model_db.h"
#include "model/draw/picture_management.h"
#include "model/templates/stator_kw_layout.h"
#include "model/templates/template_bounds.h"
#include "model/templates/template_fields_stators.h"
#include "model/templates/template_frame.h"
#include "model/templates/template_frame_chains.h"
#include "model/templates/tpl_param_rec.h"

namespace quelm::model {

namespace stator_kw_template {
namespace {

constexpr int kKwGroup = 1;
constexpr int kKwEntry = 11;
constexpr const char* kKwNoTeeth = " TOT_TOOTH = 0 ";
// The element count a model may reach: a model started by this part, one it joins.
constexpr long kKwFreshLimit = 24500;
constexpr long kKwJoinedLimit = 35000;

// One call: the dimensions of the pass and what the frame's stages hand on to each other.
struct KwRun {
  KwDims d;
  KwLayout lay;
  long e1 = 0;  // the model with the pitch of this pass meshed (budget check)
  TplRebuildRule rebuild;

  TplIntake intake(const TplPar& par) {
    // A pass whose mesh ran the element table full before its count was taken counts as full.
    e1 = kMaxElements;
    d = kw_dims(par);
    // An empty model takes a band again.
    if (get_numel() <= 2) ndchn_state().tpl.airgap_band_off = 0;
    TplIntake in;
    in.yoke_radius = d.ra;
    in.airgap_radius = d.ri;
    in.airgap = d.hag;
    in.part_side = d.stator() ? 0 : 1;
    // The far-arc count of this side belongs to the part built last (rotor word, stator word);
    // this part leaves none.
    ndchn_state().tpl.yoke_arc_nodes[d.stator() ? 1 : 0] = 0;
    return in;
  }

  // The air-gap radius the part is built at: moved clear of the other part's bore by one and a
  // half band heights (the frame's bore fit, which follows the checks).
  static float fitted_radius(float f, bool stator) {
    const TplGeomState& tpl = ndchn_state().tpl;
    const float i = state().model.tpl_params->inside_diam, r = tpl.airgap_height_ref;
    if (i <= 0.0f || r <= 0.0f || tpl.stator_rotor_present[0] <= 0) return f;
    return stator ? std::max(f, i / 2.0f + 1.5f * r) : std::min(f, i / 2.0f - 1.5f * r);
  }

  bool check(const TplFrameContext& ctx) const {
    const float h = 2.0f * kPi / static_cast<float>(ctx.total) / 2.0f;
    const KwRefusal r = kw_check(d, fitted_radius(d.ri, d.stator()), h);
    if (r == KwRefusal::none) return true;
    write_mess(kw_refusal_text(r));
    return false;
  }

  TplSector layout(const TplFrameContext& ctx) {
    TplGeomState& tpl = ndchn_state().tpl;
    TplParamRec& rec = *state().model.tpl_params;
    const KwDims s = kw_sign(d);
    // A rotor keeps its band height with the sign of its depths; a model that has its band
    // already keeps none.
    rec.airgap = tpl.airgap_band_off != 0 ? 0.0f : s.hag;
    KwFrame fr;
    fr.f_radius = static_cast<float>(ctx.airgap_radius);
    fr.h = 2.0f * kPi / static_cast<float>(ctx.total) / 2.0f;
    fr.step = static_cast<float>(ctx.airgap_step);
    fr.nodes = ctx.nodes;
    fr.band = tpl.airgap_band_off == 0;
    lay = kw_layout(s, fr, rec.mcvkey_yoke);
    if (fr.band && ctx.nodes) {
      tpl.airgap_band_off = 1;
      tpl.airgap_band_flags[0] = tpl.airgap_band_flags[1] = 1;
      tpl.airgap_height_ref = std::fabs(d.hag);
    }
    // The stator iron for the iron-loss evaluation: the tooth tip.
    const FloatPoint tip = turn_point(lay.iron_seed, ctx.start_angle);
    SrRefTable& table = tpl.sr_ref_table;
    table.entry(1) = {0, tip.x, tip.y, 0, 4, rec.mcvkey_yoke};
    table.counts = {1, 1};
    return lay.sector;
  }

  long element_limit(int numel0) {
    e1 = get_numel();
    return numel0 < 10 ? kKwFreshLimit : kKwJoinedLimit;
  }

  // A coarser relative node distance for the next pass; false: that pass is kept whatever its
  // count.
  bool coarsen(TplPar& par) {
    if (!rebuild.next(e1)) return false;
    par[10] = kw_coarser(lay.rel);
    return true;
  }
};

// A sketch of part of the circle ends at the two radial boundaries of the sector.
void kw_sketch_ends(const TplGpar& gpar, int total, int generated) {
  const TplGeomState& tpl = ndchn_state().tpl;
  const float pitch = 2.0f * kPi / static_cast<float>(total), h = pitch / 2.0f;
  const float rot = (gpar[2] - 90.0f) * kPi / 180.0f + h;
  const float f = tpl.tpl_radii[0], ra = tpl.tpl_radii[1];
  for (float angle : {rot - h, static_cast<float>(generated) * pitch + rot - h}) {
    float x2 = 0.0f, y2 = ra;
    ndchn_line(0.0f, f, x2, y2, 2, angle);
  }
  grf_reset_marker();
}

}  // namespace
}  // namespace stator_kw_template

void nodechain_stator_kw(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr) {
  using stator_kw_template::KwRun;
  ierr = 0;
  // Nothing to build: no tooth to generate or no yoke radius.
  if (ipar[0] >= 1 && (ipar[1] == 0 || par[1] * 0.001f < 1e-6f)) {
    static constexpr TplField kGenerated = tpl_field(stator_fields::kStatorKw, "m.num_sl_gen");
    static constexpr TplField kYokeRadius = tpl_field(stator_fields::kStatorKw, "m.yoke_rad");
    write_mess(ipar[1] == 0 ? tpl_refusal_text("STATOR_KW", kGenerated, ipar[1],
                                               "no tooth to generate")
                            : tpl_refusal_text("STATOR_KW", kYokeRadius, par[1],
                                               "no yoke radius to build the teeth on"));
    ierr = 1;
    return;
  }
  KwRun run;
  run.d = kw_dims(par);
  TplSpec spec;
  spec.group = stator_kw_template::kKwGroup;
  spec.entry = stator_kw_template::kKwEntry;
  spec.history_slot = run.d.stator() ? 1 : 2;
  spec.counts = TplCountWords::slot;
  spec.counts_are_poles = false;
  spec.counts_refusal = stator_kw_template::kKwNoTeeth;
  spec.pick_factor = 0.1;
  // The step in degrees in a field of seven characters, as the two-layer slot generator writes it.
  spec.step_width = 7;
  spec.set_full_circle = true;
  // A sketch of part of the circle ends at its two sides from the bore to the yoke circle
  // (kw_sketch_ends), not at the corners of the band that the sketch does not draw.
  spec.contour_sides = false;
  TplHooks hooks;
  hooks.intake = [&run](const TplPar& p) { return run.intake(p); };
  hooks.check = [&run](TplPar&, const TplFrameContext& ctx) { return run.check(ctx); };
  hooks.layout = [&run](const TplPar&, const TplFrameContext& ctx) { return run.layout(ctx); };
  hooks.element_limit = [&run](int numel0) { return run.element_limit(numel0); };
  hooks.coarsen = [&run](TplPar& p) { return run.coarsen(p); };
  run_template_frame(spec, hooks, par, gpar, ipar, ierr);
  if (ierr == 0 && control().ndchn_with_nodes == 0 && ipar[1] < ipar[0]) {
    stator_kw_template::kw_sketch_ends(gpar, ipar[0], ipar[1]);
  }
}

}  // namespace quelm::model
