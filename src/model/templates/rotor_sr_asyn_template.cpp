/*
 * Turns the parameters of a slotted rotor into the chains, areas and corner points that the
 * template frame meshes. The entry routine refuses unusable counts and diameters, then hands the
 * frame four hooks that work on one shared run object. Intake fills the dimensions in metres, the
 * check corrects or refuses them and decides about the air-gap band, the layout turns them into
 * geometry, and the last hook publishes points and radii for later stages. Each hook relies on
 * what the earlier ones stored, so they must run in that order. Corrections go back into the
 * parameter array in millimetres.
 */
#include "model/templates/rotor_sr_asyn_template.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "base/machine_param.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "model/chains/ndchn_state.h"
#include "model/templates/rotor_sr_asyn_layout.h"
#include "model/templates/template_frame.h"
#include "model/templates/template_frame_chains.h"
#include "model/templates/tpl_param_rec.h"
#include "model/windings/winding_tables.h"

namespace quelm::model {

namespace rotor_sr_asyn {
namespace {

constexpr const char* kSrCountsZero = "The number of teeth total or generated teeth is 0.";
constexpr const char* kSrTotalBelowGenerated = "number of teeth total .GT. generated teeth";
constexpr const char* kSrDaSmall = "DA1 is to small";
constexpr const char* kSrDiSmall = "DI1 is to small";
constexpr const char* kSrTooDeep =
    "HS1+HK1+HO1+HCUO1+HZW1+HCUU1 .GE. (DA1-DI1)/2 =>                   That is wrong!";
constexpr const char* kSrNoLowerLayer = "HCUU1 have to be .GT. 0!";

// Warnings and corrections go to the message row of the mask.
void sr_warn(const char* text) { write_mess_at(24, 2, 5, text); }

float sr_mm(double metres) { return static_cast<float>(metres * 1000.0); }

TplPoint sr_tp(SrPoint p) { return {p.x, p.y}; }

TplChain sr_chain(const SrChain& c) {
  TplChain t;
  switch (c.kind) {
    case SrChainKind::Line: t.kind = TplChainKind::line; break;
    case SrChainKind::HalfFirst: t.kind = TplChainKind::polar; break;
    case SrChainKind::ArcOrigin: t.kind = TplChainKind::arc_origin; break;
    case SrChainKind::ArcAbout: t.kind = TplChainKind::arc; break;
  }
  t.a = sr_tp(c.a);
  t.b = sr_tp(c.b);
  t.nodes = c.count;
  t.centre = sr_tp(c.centre);
  t.radius = c.radius;
  return t;
}

// One run: the dimensions as the checks leave them, handed on to the layout.
struct SrAsynRun {
  SrAsynDims d;
  // Decided in check and read in layout, where it also selects the outer edge of the window.
  bool band = false;
  int curve_key = 0;
  SrAsynLayout lay;

  // The iron of teeth and yoke (the teeth curve for all of it) and the wedge zone.
  TplMaterial iron() const {
    return {true, 4, curve_key, 1000.0, d.lfe};
  }
  // Read while the areas are built, after check has raised a permeability below 1.01 to 1.
  TplMaterial wedge() const { return {true, 1, 0, d.mu_wedge, d.lfe}; }

  TplArea area(const SrRegion& r, bool& tooth_opened) const {
    TplArea a;
    a.ref = sr_tp(r.at);
    // Air and winding zones are only meshed (an empty name opens no subregion).
    a.name = r.role == SrRole::Air || r.role == SrRole::Winding ? "" : std::string(17, ' ');
    switch (r.role) {
      case SrRole::Air:
      case SrRole::Winding: break;
      case SrRole::Tooth:
        a.colour = 15;
        a.group = "teeth";
        // The flag is shared by the calls before and after the mirror step, so the first tooth
        // region opens the subregion and later ones do not open another.
        a.new_subregion = !tooth_opened;
        tooth_opened = true;
        a.material = iron();
        break;
      case SrRole::Yoke:
        a.colour = 15;
        a.group = "yoke";
        a.material = iron();
        break;
      case SrRole::Wedge:
        a.colour = 1;
        a.group = "wedge";
        a.material = wedge();
        break;
    }
    return a;
  }

  TplIntake intake(const TplPar& par) {
    // Stored before returning, because check and layout work on d and not on par.
    d = sr_asyn_dims(par);
    // The mesh height of the air-gap band is two thirds of the air gap.
    return {d.di / 2.0, d.da / 2.0, 0.66 * d.g};
  }

  // The corrections and refusals of the dimensions, in their order.
  bool check(TplPar& par, const TplFrameContext& ctx) {
    double h0 = 0.66 * d.g;
    // Without a gap the height would be zero, so a step along the circumference replaces it: a
    // radius of 0.05 m gives pi * 0.05 / 250, about 0.63 mm.
    if (h0 < 1.0e-7) h0 = kPiDouble * ctx.airgap_radius / 250.0;
    sr_asyn_redistribute(d, h0);
    if (d.hkr > 0.0 && d.hcuu <= 1.05 * d.hkr)
      sr_warn(" HCUU1 .LE. 1.05*HKR1 -> Mesh problems might occur!");
    if (d.ho > 0.0 && d.ho < 0.001) sr_warn(" HO1 .LT. 1mm -> Mesh problems might occur!");
    // With HCUU1 = 20 mm and HKR1 = 19.9 mm the warning above appears first, then HKR1 is cut to
    // 19.8 mm here and in par.
    if (d.hkr > 0.99 * d.hcuu) {
      sr_warn("HKR1 .GT. 0.99*HCUU1; corrected: HKR1 = 0.99*HCUU1");
      d.hkr = 0.99 * d.hcuu;
      par[7] = sr_mm(d.hkr);
    }
    // The slot must leave iron above the shaft, so equality is refused too: radii of 50 and 20 mm
    // refuse a total height of 30 mm.
    if (ctx.airgap_radius - ctx.yoke_radius <= d.htot) {
      write_mess(kSrTooDeep);
      return false;
    }
    if (d.hcuu == 0.0) {
      write_mess(kSrNoLowerLayer);
      return false;
    }
    // An intermediate layer needs an upper winding layer to separate, so HZW1 is dropped along
    // with it. The indices here start at 0: par[9] is parameter 10 of the header's list.
    if (d.hcuo == 0.0) {
      par[9] = 0.0f;
      if (d.hzw != 0.0) {
        par[10] = 0.0f;
        d.hzw = 0.0;
      }
    }
    // The floor also keeps the power taken in layout well defined and away from zero: 0.2 to the
    // power 0.4 is about 0.53.
    if (d.nodedist <= 0.2) {
      sr_warn("Coeff .LT. 0.2; corrected: COEFF = 0.2");
      par[12] = 0.2f;
      d.nodedist = 0.2;
    }
    // The comma joins both assignments under the if, so the dimension and its parameter are
    // cleared together. Negative values are cleared as well.
    if (d.hs < 1.0e-5) d.hs = 0.0, par[2] = 0.0f;
    if (d.bs < 1.0e-4) d.bs = 0.0, par[3] = 0.0f;
    if (d.bn < 1.0e-4) d.bn = 0.0, par[5] = 0.0f;
    // Zero is not thin: it means that the zone is absent, which the messages for HO1 and HK1
    // recommend.
    auto thin = [](double v) { return v > 0.0 && v < 1.0e-4; };
    if (thin(d.ho)) sr_warn("HO1 .LT. 0.1mm -> Mesh problems might occur! Better: HO1=0");
    if (thin(d.hcuo)) sr_warn("HCUO1 .LT. 0.1mm -> Mesh problems might occur!");
    if (thin(d.hk)) sr_warn("HK1 .LT. 0.1mm -> Mesh problems might occur! Better: HK1=0");
    if (d.g > 0.0 && d.g < 5.0e-5) sr_warn(" AIRGAP2 .LT. 0.05mm -> Mesh problems might occur!");
    // A rotor that builds the air-gap band chooses the angular step anew.
    TplGeomState& tpl = ndchn_state().tpl;
    // A gap under 1 micrometre gets no band, nor does a model whose flag is already set.
    band = d.g >= 1.0e-6 && tpl.airgap_band_flags[0] == 0;
    if (band) tpl.airgap_angle_step = 0.0f;
    // The reader's rule: a wedge permeability below 1.01 is air; a missing iron fraction is 1.
    if (d.mu_wedge < 1.01) d.mu_wedge = 1.0;
    if (d.lfe <= 0.0) d.lfe = 1.0;
    return true;
  }

  TplSector layout(TplPar& par, const TplFrameContext& ctx) {
    SrAsynFrame fr;
    fr.r = ctx.airgap_radius;
    fr.rsh = ctx.yoke_radius;
    fr.tau = ctx.pitch;
    fr.h = ctx.airgap_node_dist;
    // The power softens the user's factor: 2 becomes about 1.32.
    fr.f = std::pow(d.nodedist, 0.4);
    fr.step = ctx.airgap_step;
    fr.g = d.g;
    fr.band = band;
    lay = sr_asyn_layout(d, fr);
    TplGeomState& tpl = ndchn_state().tpl;
    // The layout may have to enlarge the rotor, so the diameter in par and the stored radius
    // follow the radius really used.
    if (lay.r_enlarged) {
      par[0] = sr_mm(2.0 * lay.r);
      tpl.tpl_radii[0] = static_cast<float>(lay.r);
    }
    if (lay.bns_narrowed) {
      par[6] = sr_mm(lay.bns);
      par[7] = sr_mm(lay.hkr);
    }
    // Set here rather than in check, which still has to see the flag at 0 to choose the band.
    if (band) tpl.airgap_band_flags[0] = tpl.airgap_band_flags[1] = 1;

    TplSector s;
    const auto& P = lay.p;
    // With a band the window must reach out to its outer edge; otherwise it ends at P[3].
    const SrPoint outer = band ? P[21] : P[3];
    s.window = {sr_tp(P[19]), sr_tp(P[20]), sr_tp(P[1]), sr_tp(outer), TplPoint{-outer.x, outer.y}};
    for (const SrChain& c : lay.half) s.chains.push_back(sr_chain(c));
    for (const SrChain& c : lay.band) s.chains.push_back(sr_chain(c));
    bool tooth_opened = false;
    for (const SrRegion& r : lay.before_mirror) s.areas.push_back(area(r, tooth_opened));
    s.mirror_axis = {TplPoint{0.0, lay.r}, TplPoint{0.0, ctx.yoke_radius}};
    // These chains run across the slot centre line, so they are handed over separately, to be laid
    // once both halves exist.
    for (const SrChain& c : lay.across) s.chains_after.push_back(sr_chain(c));
    for (const SrRegion& r : lay.after_mirror) s.areas_after.push_back(area(r, tooth_opened));
    s.bcond = false;
    for (std::size_t i = 0; i < 4; ++i) s.corners[i] = sr_tp(lay.sides[i]);
    return s;
  }

  // What the rotor leaves for the winding generator and the calculation: the layer points,
  // the first coil side, the force path radius and the air gap.
  void result_words(const TplFrameContext& ctx) const {
    TplGeomState& tpl = ndchn_state().tpl;
    // The layout lies in the local frame, so the points are turned to the rotor's start angle
    // first.
    const FloatPoint upper = turn_point(sr_tp(lay.upper_layer), ctx.start_angle);
    const FloatPoint lower = turn_point(sr_tp(lay.lower_layer), ctx.start_angle);
    CoilRefPoints& refs = windings().coil_ref_points;
    // The two stores number the layers in opposite order: slot_layer has upper at 0 and lower at
    // 1, the coil references lower at 0 and upper at 1. With a single layer the upper entries keep
    // their previous values.
    if (lay.layers == 2) {
      tpl.slot_layer_x[0] = upper.x;
      tpl.slot_layer_y[0] = upper.y;
      refs.x[1] = refs.x_first[1] = upper.x;
      refs.y[1] = refs.y_first[1] = upper.y;
    }
    tpl.slot_layer_count = lay.layers;
    refs.x[0] = refs.x_first[0] = lower.x;
    refs.y[0] = refs.y_first[0] = lower.y;
    tpl.slot_layer_x[1] = lower.x;
    tpl.slot_layer_y[1] = lower.y;
    if (d.g > 0.0) {
      // The radius lies about 0.26 of the gap above the rotor surface, so a 0.5 mm gap puts it
      // 0.13 mm out. It starts from lay.r, which includes any enlargement.
      state().base.machine->fc_radius = static_cast<float>(lay.r + d.g / 3.8);
      state().model.tpl_params->airgap = static_cast<float>(d.g);
    }
  }
};

// The refusals that come before the frame: slot counts and diameters.
bool sr_counts_and_diameters(const TplPar& par, const TplGpar& gpar, TplIpar& ipar) {
  ipar[0] = std::abs(ipar[0]);
  ipar[1] = std::abs(ipar[1]);
  // A total of 0 with gpar[0] = 28 becomes 28. The generated count has no such fallback, and the
  // zero test follows so that an empty gpar is still refused.
  if (ipar[0] == 0) ipar[0] = static_cast<std::int32_t>(gpar[0]);
  if (ipar[0] == 0 || ipar[1] == 0) {
    write_mess(kSrCountsZero);
    return false;
  }
  if (ipar[0] < ipar[1]) {
    write_mess(kSrTotalBelowGenerated);
    return false;
  }
  // Half the diameter in mm, times 0.001, is the radius in metres; a diameter under 0.002 mm is
  // refused, whatever its sign.
  if (std::abs(par[0]) * 0.0005f < 1.0e-6f) {
    write_mess(kSrDaSmall);
    return false;
  }
  if (std::abs(par[1]) * 0.0005f < 1.0e-6f) {
    write_mess(kSrDiSmall);
    return false;
  }
  return true;
}

}  // namespace
}  // namespace rotor_sr_asyn

void nodechain_rotor_sr_asyn(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr) {
  using rotor_sr_asyn::SrAsynRun;
  ierr = 0;
  if (!rotor_sr_asyn::sr_counts_and_diameters(par, gpar, ipar)) {
    ierr = 1;
    return;
  }
  // The hooks capture this local by reference, so they are valid only until this routine returns.
  SrAsynRun run;
  run.curve_key = ipar[4];
  TplSpec spec;
  spec.group = 2;
  spec.entry = 15;
  spec.history_slot = 2;
  spec.counts = TplCountWords::slot;
  spec.counts_are_poles = false;
  spec.pick_factor = 1.0e-5;
  spec.step_format = "( F7.3 )";
  spec.bore_fit = false;
  spec.set_full_circle = true;
  spec.set_done_flag = true;
  TplHooks hooks;
  hooks.intake = [&run](const TplPar& p) { return run.intake(p); };
  hooks.check = [&run](TplPar& p, const TplFrameContext& ctx) { return run.check(p, ctx); };
  // The hook's own parameter argument is const, so the caller's par is captured to let layout
  // write its corrections back.
  hooks.layout = [&run, &par](const TplPar&, const TplFrameContext& ctx) {
    return run.layout(par, ctx);
  };
  hooks.result_words = [&run](const TplMagnetResult&, const TplFrameContext& ctx) {
    run.result_words(ctx);
  };
  run_template_frame(spec, hooks, par, gpar, ipar, ierr);
}

}  // namespace quelm::model
