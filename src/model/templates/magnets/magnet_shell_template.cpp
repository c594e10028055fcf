#include "model/templates/magnets/magnet_shell_template.h"

#include <algorithm>
#include <cmath>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "model/chains/ndchn_state.h"
#include "model/db/model_db.h"
#include "model/db/model_scans.h"
#include "model/db/point_search.h"
#include "model/materials/magnet_defaults.h"
#include "model/materials/material_record.h"
#include "model/regions/subregions.h"
#include "model/templates/magnets/magnet_shell_layout.h"
#include "model/templates/template_airgap.h"
#include "model/templates/template_frame.h"
#include "model/templates/template_frame_chains.h"
#include "model/templates/tpl_param_rec.h"
#include "msk/message_mask.h"

namespace quelm::model {

namespace magnet_shell_tpl {
namespace {

constexpr int kShellIronColour = 4;
constexpr double kShellIronMuR = 1000.0;
constexpr int kShellRetries = 3;

// What one call settles, shared by the hooks of the frame (each attempt starts afresh).
struct ShellRun {
  float remanence = 0.0f;
  ShellDims dims;
  ShellPoints points;
  ShellHalfPole half;
  int answer = 2;
  long previous = -1;
  int repeats = 0;
  bool keep_answer = false;  // the last build over the budget: no further question
};

bool check(TplPar& par, const TplFrameContext& ctx, ShellRun& run) {
  const ShellDimsResult d = shell_dims(par);
  if (!d.refusal.empty()) {
    write_mess(d.refusal);
    return false;
  }
  run.dims = d.dims;
  run.points = shell_points(run.dims, ctx.pitch);
  if (!run.points.refusal.empty()) {
    write_mess(run.points.refusal);
    return false;
  }
  par[11] = run.remanence;
  return true;
}

TplArea area_of(const ShellArea& a) {
  TplArea t;
  t.ref = a.ref;
  if (a.region == ShellRegion::housing) {
    // The housing takes the name of the part's subregions, "PMag", told from the magnets'
    // groups by its colour.
    t.name = "PMag";
    t.colour = kShellIronColour;
    t.material = TplMaterial{true, kShellIronColour, state().model.tpl_params->mcvkey_yoke,
                             kShellIronMuR};
  }
  return t;
}

TplSector sector_of(const TplFrameContext& ctx, ShellRun& run) {
  if (!run.keep_answer) run.answer = ctx.nodes ? magnet_shell_density_answer() : 2;
  const double dn = ctx.airgap_node_dist;
  const double dm = 4.0 * shell_density_factor(run.answer, ctx.nodes) * dn;
  const ShellCounts counts = shell_counts(run.dims, run.points, ctx.pitch, dn, dm);
  run.half = shell_half_pole(run.dims, run.points, counts, ctx.nodes);
  const ShellHalfPole& h = run.half;
  const auto& p = run.points.p;
  // Both halves are laid as chains (the areas across the pole axis are closed only then) and
  // every area is meshed at its point: no mirror of a meshed half.
  TplSector t;
  t.mirror = false;
  t.chains = shell_pole_chains(h.chains);
  t.window = {p[0], p[18], p[19], p[20], {-p[18].x, p[18].y}, {-p[20].x, p[20].y}};
  for (const ShellArea& a : h.half_areas) {
    t.areas.push_back(area_of(a));
    t.areas.push_back(area_of({a.region, {-a.ref.x, a.ref.y}}));
  }
  for (const ShellArea& a : h.axis_areas) t.areas.push_back(area_of(a));
  t.corners = h.corners;
  t.bcond_line = h.bcond_line;
  return t;
}

// The magnets of the odd poles (group 1, colour 1) and of the even poles (group 2, colour 2),
// each group one "PMag" subregion.
TplMagnetResult magnetise(const TplFrameContext& ctx, const ShellRun& run) {
  TplMagnetResult result;
  const ShellDims& d = run.dims;
  const float br = run.remanence;
  const float mu_r = control().ctrl_word_block.real(static_cast<std::size_t>(kWordMagnetPerm));
  const int positions = (ctx.generated + 1) / 2;
  for (int group = 1; group <= 2; ++group) {
    int sr = 0;
    const float group_br = group == 2 && d.orientation < 3 ? -br : br;
    for (int k = 0; k < positions; ++k) {
      const int pole = 2 * k + (group - 1);
      if (pole >= ctx.generated) break;
      const FloatPoint m = turn_point(run.half.magnet_ref, ctx.start_angle + pole * ctx.pitch);
      sel_se_subregion(m.x, m.y, 0, sr, "PMag", group);
      double angle = 0.0;
      if (d.orientation == 1) angle = std::atan2(m.y, m.x) * kRadToDeg;
      if (d.orientation == 3) angle = ctx.total / 2;
      def_magnet_at(m.x, m.y, group, group_br, mu_r, static_cast<float>(angle),
                    static_cast<float>(d.rel_length), static_cast<float>(d.orientation));
      if (group == 1) {
        result.any = true;
        result.first_group_sr = sr;
        result.x = m.x;
        result.y = m.y;
      }
    }
  }
  return result;
}

// The housing as the stator's iron reference and the remanence the magnets were given.
void result_words(const TplFrameContext& ctx, const ShellRun& run) {
  TplGeomState& tpl = ndchn_state().tpl;
  for (const ShellArea& a : run.half.axis_areas) {
    if (a.region != ShellRegion::housing) continue;
    const FloatPoint p = turn_point(a.ref, ctx.start_angle);
    int se = 0, status = 1;
    find_se_at_xy(p.x, p.y, se, status);
    const int sr = se > 0 ? db().se_table.srkey[static_cast<std::size_t>(se)] : 0;
    tpl.sr_ref_table.entry(1) = {sr, p.x, p.y, 6, 4, 0};
    for (auto& c : tpl.sr_ref_table.counts) c = std::max(c, 1);
  }
  state().model.magnet->remanence = std::fabs(run.remanence);
}

}  // namespace
}  // namespace magnet_shell_tpl

int magnet_shell_density_answer() {
  int answer = 2;
  if (control().ndchn_with_nodes == 0 || script_running()) return answer;
  msk::mess_mask(kShellDensityQuestion, 2, kShellDensityLabels, answer);
  return answer;
}

void nodechain_magnet_shell(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr) {
  using magnet_shell_tpl::ShellRun;
  ShellRun run;
  TplSpec spec;
  spec.group = 3;
  spec.entry = 6;
  spec.history_slot = 1;
  spec.counts = TplCountWords::pole;
  spec.pick_factor = 0.001;
  spec.bore_fit = false;
  spec.set_done_flag = true;
  TplHooks hooks;
  hooks.start_up = [&run] {
    ndchn_state().tpl.airgap_mesh_width = 0.0f;
    run.remanence = state().model.magnet->remanence;
    return tpl_start_up_reset();
  };
  hooks.intake = [](const TplPar& p) {
    const double rp = p[9] * 0.001;
    const double r0 = static_cast<double>(p[0]) * 0.001;
    const double r1 = rp > 0.0 ? std::min(r0, rp) : r0;
    return TplIntake{2.5 * rp, r1, std::fabs(p[14] * 0.001), 0};
  };
  hooks.counts = [](const TplIpar& i, const TplGpar&) {
    return TplCounts{std::max(i[0], 2), i[1]};
  };
  hooks.check = [&run](TplPar& p, const TplFrameContext& ctx) {
    return magnet_shell_tpl::check(p, ctx, run);
  };
  hooks.airgap_step = [](const TplPar& p, const TplFrameContext& ctx, double model_step) {
    if (model_step != 0.0) return model_step;
    float width = std::fabs(p[14] * 0.001f), step = 0.0f;
    calc_airgap_mesh_step(width, static_cast<float>(ctx.airgap_radius), step);
    return static_cast<double>(step);
  };
  hooks.layout = [&run](const TplPar&, const TplFrameContext& ctx) {
    return magnet_shell_tpl::sector_of(ctx, run);
  };
  hooks.define_magnets = [&run](const TplSector&, const TplFrameContext& ctx) {
    return magnet_shell_tpl::magnetise(ctx, run);
  };
  hooks.result_words = [&run](const TplMagnetResult&, const TplFrameContext& ctx) {
    magnet_shell_tpl::result_words(ctx, run);
  };
  hooks.element_limit = [](int numel0) -> long { return numel0 <= 9 ? 24500 : 52500; };
  hooks.coarsen_for = [&run](TplPar&, long elements) {
    // Only a new answer to the density question can change the mesh: a run that takes the
    // preset answer keeps what it has built.
    if (control().batch_mode != 0 || script_running()) return false;
    if (elements == run.previous) ++run.repeats;
    run.previous = elements;
    // After three attempts that changed nothing the last one is built without asking again.
    run.keep_answer = run.repeats >= magnet_shell_tpl::kShellRetries;
    return !run.keep_answer;
  };
  run_template_frame(spec, hooks, par, gpar, ipar, ierr);
}

}  // namespace quelm::model
