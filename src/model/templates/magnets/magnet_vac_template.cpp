#include "model/templates/magnets/magnet_vac_template.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "model/chains/ndchn_state.h"
#include "model/db/model_scans.h"
#include "model/materials/magnet_defaults.h"
#include "model/materials/material_record.h"
#include "model/regions/boundary_conditions.h"
#include "model/regions/subregions.h"
#include "model/templates/magnets/embedded_magnet_parts.h"
#include "model/templates/magnets/magnet_vac_layout.h"
#include "model/templates/template_airgap.h"
#include "model/templates/template_frame.h"
#include "model/templates/template_frame_chains.h"
#include "model/templates/tpl_param_rec.h"

namespace quelm::model {

namespace magnet_vac_tpl {
namespace {

constexpr int kVacIronColour = 4;
constexpr double kVacIronMuR = 1000.0;
// Control word of the magnet width that the magnet-loss evaluation reads (m).
constexpr std::size_t kWordMagnetSectionWidth = 43;
// Passes whose element count came out as the one before before the budget gives up, and the
// passes after which it gives up in any case.
constexpr int kVacUnchangedPasses = 3;
constexpr int kVacMaxPasses = 40;

// What one call settles, shared by the hooks of the frame (each pass starts afresh from the
// intake).
struct VacRun {
  int numel0 = 0;
  bool stator = false;
  MagnetVacDims dims;
  MagnetVacLayout layout;
  long previous = -1;
  int unchanged = 0;
  int passes = 0;
};

TplIntake intake(const TplPar& par, VacRun& run) {
  const double ra = par[0] * 0.001, ri = par[1] * 0.001, hm5 = std::fabs(par[2] * 0.001);
  run.stator = ri > ra;
  // The yoke of a rotor lies under the magnet's flank corners.
  const double yoke = !run.stator && ri >= ra - hm5 ? ra - hm5 : ri;
  return TplIntake{yoke, ra, std::fabs(par[14] * 0.001), run.stator ? 0 : 1};
}

bool check(const TplPar& par, const TplFrameContext& ctx, VacRun& run) {
  const bool band_free = ndchn_state().tpl.airgap_band_flags[0] == 0;
  MagnetVacSettle s = magnet_vac_settle(par, ctx.total, band_free);
  if (!s.refusal.empty()) {
    write_mess(s.refusal);
    return false;
  }
  run.dims = s.dims;
  ndchn_state().tpl.yoke_arc_nodes[run.stator ? 1 : 0] = 0;
  state().model.tpl_params->airgap = static_cast<float>(std::fabs(s.dims.delta)) *
                                     (run.stator ? -1.0f : 1.0f);
  return true;
}

// The first part of a machine makes the step divide its half pole exactly; a later part takes
// the step the model has.
double airgap_step(const TplFrameContext& ctx, double model_step, const VacRun& run) {
  double step = model_step;
  if (step == 0.0) {
    float width = static_cast<float>(ctx.airgap), s = 0.0f;
    calc_airgap_mesh_step(width, static_cast<float>(ctx.airgap_radius), s);
    step = s;
  }
  const int n_half = std::max(1, embedded_nint(ctx.half_pitch / step));
  if (run.numel0 == 0) step = ctx.half_pitch / n_half;
  return step;
}

TplSector sector_of(TplPar& par, const TplFrameContext& ctx, VacRun& run) {
  MagnetVacDims& d = run.dims;
  d.step = ctx.airgap_step;
  d.n_half = std::max(1, embedded_nint(d.alpha / d.step));
  run.layout = magnet_vac_layout(d);
  const MagnetVacLayout& l = run.layout;
  TplSector t;
  if (!l.refusal.empty()) {
    write_mess(l.refusal);
    t.refused = true;
    return t;
  }
  par[3] = l.width_par;
  control().ctrl_word_block.set_real(
      kWordMagnetSectionWidth, static_cast<float>(d.percent ? l.chord : d.width));
  if (d.band && ctx.nodes) {
    TplGeomState& tpl = ndchn_state().tpl;
    tpl.airgap_band_flags[1] = 1;
    tpl.airgap_band_flags[0] = 1;
    state().base.machine->fc_radius = static_cast<float>(d.ra + 0.825 * d.delta);
  }
  t.mirror = false;
  t.bcond = false;
  t.chains = l.chains;
  t.window = {l.corners[0], l.corners[1], l.corners[2], l.corners[3], l.p[1]};
  // The iron takes the yoke curve the template's curve file attached (0: none, linear iron).
  const int curve_key = std::max(0, state().model.tpl_params->mcvkey_yoke);
  const TplMaterial iron{true, kVacIronColour, curve_key, kVacIronMuR};
  for (const MagnetVacRegion& r : l.regions) {
    TplArea a;
    a.ref = r.ref;
    if (r.role == MagnetVacRole::sleeve) {
      a = shaft_ring_area(r.ref, shaft_curve_key());
    } else if (r.role == MagnetVacRole::iron) {
      a.name = "Iron";
      a.colour = kVacIronColour;
      a.group = "Iron";
      a.new_subregion = false;
      a.material = iron;
    }
    t.areas.push_back(std::move(a));
  }
  t.corners = l.corners;
  return t;
}

// The two magnet groups: the odd poles with +Br (colour 1), the even poles (colour 2) with -Br
// for the parallel and polar orientations; each group in a subregion "PMag" of its own.
TplMagnetResult magnetise(const TplPar& par, const TplFrameContext& ctx, const VacRun& run) {
  const int n = ctx.generated;
  const int first = tpl_first_group_count(n);
  const int kind = embedded_nint(par[9]);
  // A length of 0 (or below) is a field left empty: the magnet runs the full iron length, as
  // the other magnet templates take it, not a magnet of no length that would carry no flux.
  double rel_length = par[8] / 100.0;
  if (rel_length <= 0.0) rel_length = 1.0;
  const float mu_r = control().ctrl_word_block.real(static_cast<std::size_t>(kWordMagnetPerm));
  SrRefTable& table = ndchn_state().tpl.sr_ref_table;
  TplMagnetResult result;
  for (int group = 1; group <= 2; ++group) {
    const int count = group == 1 ? first : n - first;
    const auto br = static_cast<float>(embedded_magnet_remanence(kind, group, par[7]));
    int sr = 0;
    for (int j = 0; j < count; ++j) {
      const double axis = ctx.start_angle + (group == 1 ? 0.0 : ctx.pitch) + 2.0 * j * ctx.pitch;
      const FloatPoint p = turn_point(run.layout.magnet_ref, axis);
      sel_se_subregion(p.x, p.y, 0, sr, "PMag", group);
      const double orient = embedded_magnet_orientation(kind, axis * kRadToDegF, ctx.total,
                                                        run.stator);
      def_magnet_at(p.x, p.y, group, br, mu_r, static_cast<float>(orient),
                    static_cast<float>(rel_length), static_cast<float>(kind));
      if (group == 1) {
        result.any = true;
        result.first_group_sr = sr;
        result.x = p.x;
        result.y = p.y;
      }
    }
    table.entry(group == 1 ? 5 : 6) = {sr, 0.0f, 0.0f, 6, 1, 0};
  }
  table.counts = {6, 6};
  return result;
}

// After the copies: the iron reference entry, the yoke arc nodes, the periodic sides of a part
// of the circle.
void result_words(const TplFrameContext& ctx, const VacRun& run) {
  TplGeomState& tpl = ndchn_state().tpl;
  const FloatPoint iron = turn_point(run.layout.iron_ref, ctx.start_angle);
  const int iron_class = run.stator ? 1 : 3;
  tpl.sr_ref_table.entry(iron_class) = {embedded_subregion_at(iron.x, iron.y), iron.x, iron.y,
                                        6, 4, 0};
  tpl.yoke_arc_nodes[run.stator ? 1 : 0] = ctx.generated * run.layout.yoke_intervals + 1;
  if (ctx.generated >= ctx.total) return;
  // The two sides of the generated sector, in the loop order of its boundary (first side from
  // the yoke to the air gap, second side back); value zero on the air-gap stretch between
  // them until the join of stator and rotor.
  const AirgapCorners& ag = tpl.airgap_corners;
  const auto& c = ag.ag_part_corners;
  std::array<float, 4> x{}, y{};
  const std::array<std::size_t, 4> rotor{4, 5, 2, 3}, stator{6, 7, 0, 1};
  // A rotor down to the centre has both yoke-side corners in the origin: the loop is then
  // started at the second side, so that the sides' outer ends come first and last.
  const std::array<std::size_t, 4> centre{2, 3, 4, 5};
  const bool at_centre = !run.stator && std::hypot(c.x[4], c.y[4]) < 1e-6f;
  const auto& idx = run.stator ? stator : (at_centre ? centre : rotor);
  for (std::size_t i = 0; i < 4; ++i) {
    x[i] = c.x[idx[i]];
    y[i] = c.y[idx[i]];
  }
  // A refusal (said on the message line) fails the pass: the frame watches its hooks' requests.
  if (def_bcond_segments_2(x, y, tpl.period_bcond_kind, run.stator || at_centre ? 0 : 1) != 0)
    return;
}

}  // namespace
}  // namespace magnet_vac_tpl

void nodechain_magnet_vac(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr) {
  using magnet_vac_tpl::VacRun;
  VacRun run;
  TplSpec spec;
  spec.group = 3;
  spec.entry = 8;
  spec.history_slot = par[1] > par[0] ? 1 : 2;
  spec.counts = TplCountWords::pole;
  spec.pick_distance = 1e-4;
  spec.step_format = "( F6.4 )";
  spec.bore_fit = false;
  TplHooks hooks;
  hooks.start_up = [&run] {
    run.numel0 = tpl_start_up_reset();
    return run.numel0;
  };
  hooks.intake = [&run](const TplPar& p) { return magnet_vac_tpl::intake(p, run); };
  hooks.start_angle = [](const TplGpar& g, const TplFrameContext& ctx) {
    return ctx.half_pitch + kPiDouble * g[2] / 180.0;
  };
  hooks.check = [&run](TplPar& p, const TplFrameContext& ctx) {
    return magnet_vac_tpl::check(p, ctx, run);
  };
  hooks.airgap_step = [&run](const TplPar&, const TplFrameContext& ctx, double model_step) {
    return magnet_vac_tpl::airgap_step(ctx, model_step, run);
  };
  hooks.layout = [&run, &par](const TplPar&, const TplFrameContext& ctx) {
    return magnet_vac_tpl::sector_of(par, ctx, run);
  };
  hooks.define_magnets = [&run, &par](const TplSector&, const TplFrameContext& ctx) {
    return magnet_vac_tpl::magnetise(par, ctx, run);
  };
  hooks.result_words = [&run](const TplMagnetResult&, const TplFrameContext& ctx) {
    magnet_vac_tpl::result_words(ctx, run);
  };
  hooks.element_limit = [](int numel0) -> long { return numel0 <= 9 ? 24500 : 52500; };
  hooks.coarsen_for = [&run](TplPar& p, long elements) {
    // A coarser node distance in iron; the bore diameter is taken again by the next pass.
    state().model.tpl_params->inside_diam = 0.0f;
    double nd = magnet_vac_node_distance(p[10]);
    nd += nd > 2.5 ? 0.5 : 0.25;
    p[10] = static_cast<float>(nd);
    if (run.previous >= 0 && elements == run.previous) ++run.unchanged;
    run.previous = elements;
    ++run.passes;
    return run.unchanged < magnet_vac_tpl::kVacUnchangedPasses &&
           run.passes < magnet_vac_tpl::kVacMaxPasses;
  };
  run_template_frame(spec, hooks, par, gpar, ipar, ierr);
}

}  // namespace quelm::model
