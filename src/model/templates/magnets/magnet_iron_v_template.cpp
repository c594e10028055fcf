#include "model/templates/magnets/magnet_iron_v_template.h"

#include <cmath>
#include <memory>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "io/units/fortran_io.h"
#include "model/chains/ndchn_state.h"
#include "model/db/model_scans.h"
#include "model/materials/magnet_defaults.h"
#include "model/templates/magnets/embedded_magnet_parts.h"
#include "model/templates/magnets/magnet_iron_v_layout.h"
#include "model/templates/template_airgap.h"
#include "model/templates/template_bounds.h"
#include "model/templates/template_frame.h"
#include "model/templates/tpl_param_rec.h"

namespace quelm::model {

namespace magnet_iron_v_template_detail {

// What the hooks of one call share.
struct MivRun {
  int numel0 = 0;
  bool band = false;        // no band in the model yet and a band height >= 0
  double raw_step = 0.0;    // the air-gap step before it is fitted to the half pole
  MagnetIronVLayout layout;
};

constexpr double kMivDegPerRad = 57.295776;

constexpr TplField kMagnetVYoke{"m.yoke_rad", TplArg::par, 2};
constexpr TplField kMagnetVWidth{"m.magn_width", TplArg::par, 4};
constexpr TplField kMagnetVAngle{"m.magn_angle", TplArg::par, 5, TplUnit::degree};

}  // namespace magnet_iron_v_template_detail

void nodechain_magnet_v(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr) {
  using magnet_iron_v_template_detail::kMivDegPerRad;
  using magnet_iron_v_template_detail::MivRun;
  using magnet_iron_v_template_detail::kMagnetVAngle;
  using magnet_iron_v_template_detail::kMagnetVWidth;
  using magnet_iron_v_template_detail::kMagnetVYoke;
  auto run = std::make_shared<MivRun>();

  TplSpec spec;
  spec.group = 3;
  spec.entry = 14;
  spec.history_slot = 2;  // a stator too keeps its history in the rotor slot
  spec.pick_distance = 1e-5;
  spec.bore_fit = false;
  spec.step_format = "( F7.3 )";
  spec.set_done_flag = true;

  TplHooks hooks;
  hooks.start_up = [run, &par] {
    run->numel0 = tpl_start_up_reset();
    run->band = ndchn_state().tpl.airgap_band_flags[0] == 0 && par[14] >= 0.0f;
    return run->numel0;
  };
  hooks.intake = [](const TplPar& p) {
    TplIntake in;
    in.airgap_radius = 0.001 * std::abs(p[0]);
    in.yoke_radius = 0.001 * p[1];
    in.airgap = 0.001 * std::abs(p[14]);
    in.part_side = p[1] > p[0] ? 0 : 1;
    return in;
  };
  hooks.check = [](TplPar& p, const TplFrameContext& ctx) {
    if (ctx.yoke_radius < 1e-6) {
      write_mess(" Radius RI too small ");
      return false;
    }
    if (p[2] <= 0.0f) {
      write_mess(" Magnet height HM too small ");
      return false;
    }
    if (p[3] <= 0.0f) {
      write_mess(" Magnet width BM too small ");
      return false;
    }
    // The generated count is kept with the slot counts as well.
    ndchn_state().tpl.tpl_counts[1] = ctx.generated;
    return true;
  };
  hooks.start_angle = [](const TplGpar& g, const TplFrameContext& ctx) {
    return g[2] * kPiDouble / 180.0 + ctx.half_pitch;
  };
  hooks.airgap_step = [run](const TplPar&, const TplFrameContext& ctx, double model_step) {
    double step = model_step;
    if (step == 0.0) {
      float width = static_cast<float>(ctx.airgap), s = 0.0f;
      calc_airgap_mesh_step(width, static_cast<float>(ctx.airgap_radius), s);
      step = s;
    }
    run->raw_step = step;
    // The first part of a model fits the step to the half pole.
    if (run->numel0 == 0) step = pitch_fitted_step(step, ctx.half_pitch);
    return step;
  };
  hooks.airgap_node_dist = [run](const TplPar&, const TplFrameContext& ctx) {
    TplNodeDist d;
    d.dist = ctx.airgap_radius * ctx.airgap_step;
    d.text = io::fmt_string("( F7.3 )", static_cast<float>(run->raw_step * 180.0 / 3.1415927));
    return d;
  };
  hooks.layout = [run, &par](const TplPar& p, const TplFrameContext& ctx) {
    MagnetIronVInput in;
    in.par = p;
    in.poles = ctx.total;
    in.airgap_step = ctx.airgap_step;
    in.model_airgap = ctx.model_airgap;
    in.band = run->band;
    in.nodes = ctx.nodes;
    in.iron_curve_key = state().model.tpl_params->mcvkey_yoke;
    in.shaft_curve_key = shaft_curve_key();
    run->layout = magnet_iron_v_layout(in);
    const MagnetIronVLayout& L = run->layout;
    // `p` is the record itself: the values as given are kept before the corrected ones go in.
    const float given_alpha = p[4];
    par[4] = static_cast<float>(L.par_alpha);
    if (L.refused) {
      write_mess(L.message);
      TplSector none;
      none.refused = true;
      return none;
    }
    // What the outline takes otherwise than given is said, as the record of the call keeps it.
    const auto said = [](const TplField& field, float given, double taken, std::string_view why) {
      if (std::abs(taken - given) >= 0.005) write_mess(tpl_taken_text(field, given, taken, why));
    };
    said(kMagnetVAngle, given_alpha, L.par_alpha, "the V angle the pole holds");
    said(kMagnetVYoke, p[1], L.par_ri, "iron below the V bottom");
    said(kMagnetVWidth, p[3], L.par_bm, "the width its pocket holds");
    par[1] = static_cast<float>(L.par_ri);
    par[3] = static_cast<float>(L.par_bm);
    return L.sector;
  };
  hooks.define_magnets = [run, &par](const TplSector&, const TplFrameContext& ctx) {
    const MagnetIronVLayout& L = run->layout;
    EmbeddedMagnets m;
    m.points = L.magnets;
    m.axes.assign(L.magnets.size(), 0.0);  // the orientation is told the pole axis
    m.kind = 1;
    m.br = par[11];
    m.mu_r = control().ctrl_word_block.real(static_cast<std::size_t>(kWordMagnetPerm));
    m.stator = L.stator;
    m.second_group_shift = 0.0;
    m.ref_entry = false;
    // Across the bar: the upper leg's pieces first, then the mirrored ones.
    const std::size_t upper = L.magnets.size() / 2;
    const double across = (L.gamma - kPiDouble / 2.0) * kMivDegPerRad;
    const double sign = L.stator ? -1.0 : 1.0;
    m.orientation = [upper, across, sign](int, std::size_t i, double axis_deg) {
      return i < upper ? axis_deg + sign * across : axis_deg - sign * across;
    };
    return define_embedded_magnets(m, ctx);
  };
  hooks.result_words = [run, &par](const TplMagnetResult&, const TplFrameContext&) {
    const MagnetIronVLayout& L = run->layout;
    if (L.band) {
      const double h = L.stator ? -L.gap : L.gap;
      finish_embedded_band(L.ra, h);
      state().base.machine->fc_radius = static_cast<float>(L.ra + 0.825 * h);
    }
    state().model.magnet->remanence = std::abs(par[11]);
  };
  attach_embedded_budget(hooks, {.nodedist_index = 12, .clear_inside_diam = false});
  // The coarser node distance of a rebuild: + 0.25, + 0.5 above 2.5, from the value as given.
  auto coarsen = hooks.coarsen_for;
  hooks.coarsen_for = [coarsen](TplPar& p, long elements) {
    const float nd = std::max(p[12], 0.2f);
    const bool check = coarsen(p, elements);
    p[12] = nd > 2.5f ? nd + 0.5f : nd + 0.25f;
    return check;
  };
  run_template_frame(spec, hooks, par, gpar, ipar, ierr);
}

}  // namespace quelm::model
