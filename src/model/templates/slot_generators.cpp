// The general slot generator runs on the template frame: the slot contour layout gives the half
// pitch, the frame meshes, mirrors, copies and records it. The two-layer generator lives in
// stator_s4_template.cpp.
#include "model/templates/slot_generators.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_elements.h"
#include "model/db/model_db.h"
#include "model/materials/mech_therm_data.h"
#include "model/templates/airgap_band_layers.h"
#include "model/templates/rotor_fc2_template.h"
#include "model/templates/slot_contour_layout.h"
#include "model/templates/slot_generator_words.h"
#include "model/templates/template_airgap.h"
#include "model/templates/template_bounds.h"
#include "model/templates/template_fields_stators.h"
#include "model/templates/template_frame.h"
#include "model/templates/template_frame_chains.h"
#include "model/templates/template_history.h"
#include "model/templates/template_state.h"
#include "model/templates/tpl_param_rec.h"
#include "model/windings/winding_tables.h"

namespace quelm::model {

namespace slot_generators {
namespace {

// The catalogue place of the generator's own template, STATOR_3.
constexpr int kStatorGroup = 1;
constexpr int kStator3Entry = 3;
// The element count a model may reach: a model started by this part, one it joins.
constexpr long kFreshModelLimit = 24500;
constexpr long kJoinedModelLimit = 52500;
// The step count of the air gap is at most this.
constexpr int kMaxLcmSteps = 120;

TplPoint s3_tp(S3Pt p) { return {p.x, p.y}; }

// The iron's curve: the key the template reader looked up for the yoke (0, linear iron with a
// relative permeability of 1000, for "dummy" or a curve file that was not found).
int iron_curve_key() { return std::max(0, state().model.tpl_params->mcvkey_yoke); }

TplChain s3_chain(const S3Chain& c) {
  TplChain t;
  switch (c.kind) {
    case S3Kind::line:
      t.kind = TplChainKind::line;
      break;
    case S3Kind::line_dist:
      t.kind = TplChainKind::line_dist;
      break;
    case S3Kind::arc_origin:
      t.kind = TplChainKind::arc_origin;
      break;
    case S3Kind::fillet:
      t.kind = TplChainKind::arc;
      break;
    case S3Kind::polar:
      t.kind = TplChainKind::polar;
      break;
  }
  t.a = s3_tp(c.a);
  t.b = s3_tp(c.b);
  t.nodes = c.nodes;
  t.dist = c.dist;
  t.centre = s3_tp(c.centre);
  t.radius = c.radius;
  return t;
}

// The air-gap step: the step for the band height (raised by k^0.3 for a coarse mesh when no
// step is preset), or the preset step as `airgap_preset_step` takes it; capped by the step
// count. `c_step` receives the uncapped step.
double s3_airgap_step(S3Dims& d, double model_step, bool asked, int lcm, float& c_step) {
  S3Density f;
  s3_node_factors(d, f);
  float width = d.h;
  if (model_step == 0.0 && d.k > 1.0f) width = d.h * f.f_a;
  float step = 0.0f;
  calc_airgap_mesh_step(width, d.r, step);
  c_step = airgap_preset_step(step, static_cast<float>(model_step), asked);
  return std::min(c_step, 2.0f * kPi / (12.0f * static_cast<float>(lcm)));
}

// The slot and tooth of one half pitch: densities, fillet limits and the outline with its
// winding-zone seeds.
S3Layout s3_slot_outline(S3Dims& d, float c_step, int lcm, float h_ref, float band_par,
                         bool nodes, S3Density& dn) {
  dn = s3_densities(d, c_step, lcm, h_ref, band_par);
  s3_limit_fillets(d, dn.d_ag);
  return s3_layout(d, dn, nodes, false);
}

// Whether a node of the model lies inside the ring between the radii `inner` and `outer` (m) and,
// unless the part closes the circle, inside the sector of `span` radians from the angle `from`:
// there the part would be laid over a part already built.
bool model_node_inside(float inner, float outer, double from, double span, bool full_circle) {
  constexpr double kMargin = 1e-5;  // nodes on the part's own bore or far circle do not count
  const NodTable& t = db().nod_table;
  for (int k = 1; k <= t.hwm; ++k) {
    if (!t.in_use(k)) continue;
    const auto u = static_cast<std::size_t>(k);
    const double x = t.x[u], y = t.y[u];
    const double r = std::hypot(x, y);
    if (r <= inner * (1.0 + kMargin) || r >= outer * (1.0 - kMargin)) continue;
    if (full_circle) return true;
    double a = std::atan2(y, x) - from;
    a -= 2.0 * kPiDouble * std::floor(a / (2.0 * kPiDouble));
    if (a > kMargin && a < span - kMargin) return true;
  }
  return false;
}

// One call of the general slot generator: its dimensions, densities and layout, kept between
// the frame's stages.
struct S3Run {
  S3Dims d;
  S3Density dn;
  S3Layout lay;
  float c_step = 0.0f;
  int lcm = 1;  // step count of the machine (slots and poles), capped
  int numel0 = 0;  // elements of the model the part starts from
  TplRebuildRule rebuild;
  long pass_elements = 0;  // the model with the pitch of this pass meshed (budget check)
  bool band = false;  // this part lays the air-gap band
  float ref_angle_deg = 0.0f;  // gpar(3)
  bool side_present = false;   // the model held a part of this side at the call
  bool tooth_opened = false, yoke_opened = false, lining_opened = false, outside_opened = false;

  TplArea area(const S3Region& r) {
    TplArea a;
    a.ref = s3_tp(r.at);
    // The iron takes the relative iron length of its side (the loss sheet's, or the one the
    // script reader gave the part); the lining is no iron.
    const TemplateState& ts = *state().model.templates;
    const float rlength = d.stator() ? ts.rel_length_stator : ts.rel_length_rotor;
    auto join = [&a](bool& opened) {
      a.new_subregion = !opened;
      opened = true;
    };
    switch (r.role) {
      case S3Role::tooth:
      case S3Role::yoke:
        a.name = r.name;
        a.colour = r.type;
        join(r.role == S3Role::tooth ? tooth_opened : yoke_opened);
        a.material = {true, r.colour, iron_curve_key(), 1000.0, rlength};
        break;
      case S3Role::lining:
        a.name = r.name;
        a.colour = r.type;
        join(lining_opened);
        a.material = {true, 1, 0, 1.0, 1.0};
        break;
      case S3Role::outside:
        a.name = r.name.substr(0, 4);
        a.colour = r.type;
        join(outside_opened);
        break;
      case S3Role::slot:
      case S3Role::groove:
        a.name = r.name;
        a.colour = r.type;
        break;
      case S3Role::air:
      case S3Role::winding:
      case S3Role::strip:
        break;
    }
    return a;
  }

  TplIntake intake(const TplPar&) const {
    TplIntake in;
    in.yoke_radius = d.ry;
    in.airgap_radius = d.r;
    in.airgap = d.h;
    in.part_side = d.stator() ? 0 : 1;
    return in;
  }

  // The dimensions as this pass sees them (par(11) may have been coarsened), the lining and
  // the limits that come before the densities.
  bool check(TplPar& par, const TplIpar& ipar, bool nodes) {
    if (s3_dims(par, ipar[0], ipar[1], 0.0f, d) != S3Stop::none) return false;
    // Slots without their bore go into a model that lacks this part: over a part of the same
    // side they would be pushed by the air gap into its iron.
    if (d.slot_only && side_present) {
      write_mess(d.stator() ? " Slot only: the model has a stator already "
                            : " Slot only: the model has a rotor already ");
      return false;
    }
    if (d.h2_raised) par[4] = d.h2 * 1000.0f;
    // The slot as given (millimetres, degrees) goes with the model.
    TplParamRec& rec = *state().model.tpl_params;
    rec.slot_height = par[2];
    rec.slot_h1 = par[3];
    rec.slot_h2 = par[4];
    rec.slot_width = par[5];
    rec.slot_r1 = par[6];
    rec.slot_r2 = par[7];
    rec.tot_num_sl = ipar[0];
    rec.num_sl_gen = ipar[1];
    // More slots asked for than the circle holds build the circle once: the part is full.
    if (ipar[1] >= ipar[0]) ndchn_state().tpl.tpl_full_circle = 1;
    // The machine keeps its poles (at least one pair) and learns its slots.
    lcm = slot_count_words(d.q, static_cast<int>(std::lround(par[11])), kMaxLcmSteps);
    // What the copies ask for, in both modes; a part built with nodes settles it after them.
    slot_period_kind(std::min(ipar[1], ipar[0]), ipar[0], numel0, false);
    TplGeomState& tpl = ndchn_state().tpl;
    float stored = 0.0f;
    // The lining asked for is the slot insulation of the stator set (mm); a clamped value goes
    // back into the stator and the rotor set.
    SetFloats& insul = state().model.therm_materials->slot_insul;
    d.t_ins = s3_lining(insul[0], d, stored);
    if (d.stator() && insul[0] > 0.0f) insul[0] = insul[1] = stored;
    tpl.slot_insul_thick = d.t_ins;
    // Without its bore the part has nothing to lay a band against.
    band = tpl.airgap_band_off == 0 && d.band && !d.slot_only;
    s3_limit_opening(d);
    // Slots without bore or yoke leave the mirror no mesh on the slot axis unless the slot
    // halves are meshed on their own.
    const bool axis_meshed = d.from_slot || d.layers == 1 || d.layers == 3;
    if (d.slot_only && nodes && !d.yoke && !axis_meshed) {
      write_mess(" Slot only without yoke: divide the slot vertically ");
      return false;
    }
    return true;
  }

  // The step of the build; a step the script asked for serves this part only.
  double airgap_step(double model_step) {
    TplGeomState& tpl = ndchn_state().tpl;
    const bool asked = tpl.airgap_step_asked;
    tpl.airgap_step_asked = false;
    return s3_airgap_step(d, model_step, asked, lcm, c_step);
  }

  TplSector layout(const TplPar& par, const TplFrameContext& ctx) {
    TplGeomState& tpl = ndchn_state().tpl;
    d.r = static_cast<float>(ctx.airgap_radius);  // after the bore fit
    // A part of the same side joins the model only beyond the one there: laid over it, its
    // chains and areas would cross that part's.
    if (side_present && ctx.nodes &&
        model_node_inside(std::min(d.r, d.ry), std::max(d.r, d.ry),
                          ref_angle_deg * kPiDouble / 180.0, ctx.generated * ctx.pitch,
                          ctx.generated >= ctx.total)) {
      write_mess(d.stator() ? kStatorOverStator : kRotorOverRotor);
      TplSector refused;
      refused.refused = true;
      return refused;
    }
    lay = s3_slot_outline(d, c_step, lcm, tpl.airgap_height_ref, par[14], ctx.nodes, dn);
    if (const std::string no_room = s3_lining_refusal(d, lay); !no_room.empty()) {
      write_mess(no_room);
      TplSector refused;
      refused.refused = true;
      return refused;
    }
    tooth_opened = yoke_opened = lining_opened = outside_opened = false;

    TplSector s;
    for (const S3Pt& w : lay.window) s.window.push_back(s3_tp(w));
    for (const S3Chain& c : lay.half) s.chains.push_back(s3_chain(c));
    for (const S3Region& r : lay.regions) s.areas.push_back(area(r));
    const TplPoint a = s3_tp(lay.mirror_axis[0]), b = s3_tp(lay.mirror_axis[1]);
    s.mirror_axis = d.stator() ? std::array<TplPoint, 2>{a, b} : std::array<TplPoint, 2>{b, a};
    for (const S3Chain& c : lay.across) s.chains_after.push_back(s3_chain(c));
    for (const S3Region& r : lay.after) s.areas_after.push_back(area(r));
    // The frame's corners: yoke then air-gap corner on the first side, air-gap then yoke corner
    // on the second.
    const auto& k = lay.corners;
    if (d.stator()) {
      s.corners = {s3_tp(k[1]), s3_tp(k[0]), s3_tp(k[3]), s3_tp(k[2])};
      s.bcond_line = {s3_tp(k[1]), s3_tp(k[2])};
    } else {
      s.corners = {s3_tp(k[0]), s3_tp(k[1]), s3_tp(k[2]), s3_tp(k[3])};
      s.bcond_line = {s3_tp(k[3]), s3_tp(k[0])};
    }
    return s;
  }

  // The segments of one pitch on the far circle of the part (the outer layer of a stator, the
  // yoke or shaft arc of a rotor): the half pitch's chains on it twice, the chains laid across
  // the slot after the mirror once.
  int far_arc_segments() const {
    const float ro = d.ry + d.s * lay.e;
    auto on_circle = [ro](S3Pt p) { return std::fabs(std::hypot(p.x, p.y) - ro) < 1e-6f * ro; };
    auto segments = [&](const std::vector<S3Chain>& chains) {
      int count = 0;
      for (const S3Chain& c : chains) {
        if (c.kind == S3Kind::line_dist || c.nodes < 2) continue;
        if (c.kind != S3Kind::arc_origin && c.nodes != 2) continue;
        if (on_circle(c.a) && on_circle(c.b)) count += c.nodes - 1;
      }
      return count;
    };
    return 2 * segments(lay.half) + segments(lay.across);
  }

  // What the winding generator, the loss evaluation and the join read after the copies.
  void result_words(const TplFrameContext& ctx) const {
    TplGeomState& tpl = ndchn_state().tpl;
    if (band && ctx.nodes) lay_band(ctx);
    slot_period_kind(ctx.generated, ctx.total, numel0, true);
    SlotResultWords r;
    r.stator = d.stator();
    r.q = ctx.total;
    r.n = ctx.generated;
    r.pitch = d.tau;
    r.start_angle = ctx.start_angle;
    r.ref_angle_deg = ref_angle_deg;
    r.tooth_node_point = s3_tp(lay.p[19]);
    r.bore_node_point = s3_tp(lay.p[3]);
    r.tooth_seed = s3_tp(lay.tooth_seed);
    r.yoke_seed = s3_tp(lay.yoke_seed);
    r.has_yoke = lay.has_yoke_seed;
    r.has_teeth = !d.slot_only;
    r.curve_key = iron_curve_key();
    r.far_arc_segments = far_arc_segments();
    for (const S3Pt& c : lay.coil_refs) r.coil_refs.push_back(s3_tp(c));
    r.keep_saved_coils = true;
    slot_result_words(r);
    // A part built without a band of its own leaves none to the next one either.
    if (tpl.airgap_band_flags[1] == 0) tpl.airgap_band_off = 1;
  }

  // The band in front of the generated slots, from the bore 1.5 band heights into the air gap
  // (outward for a rotor), meshed in the element order of the air gap (the mesh order setting
  // keeps it).
  void lay_band(const TplFrameContext& ctx) const {
    TplGeomState& tpl = ndchn_state().tpl;
    MachineParam& machine = *state().base.machine;
    const float delta = d.from_slot ? d.alpha : 0.0f;
    float r1 = d.r, r2 = d.r - 1.5f * d.s * d.h;
    float phi1 = kPi / 2.0f - d.alpha;
    float phi2 = kPi / 2.0f + d.alpha + static_cast<float>(d.n - 1) * d.tau;
    float w = dn.hb, rm = machine.fc_radius, a = d.s, b = dn.step;
    float c = static_cast<float>(ctx.start_angle) - delta;
    float e = state().model.templates->airgap_order;
    int n = dn.n_ag, mode = 0, k2 = 0;
    airgap_band_layers(r1, r2, phi1, phi2, w, n, mode, rm, a, b, c, e,
                       control().mesh_order_setting, k2);
    // Without a band of its own (no height) the middle radius is the bore itself, which is no
    // path in air: the force path of a band another part built stays.
    if (dn.hb > 0.0f || machine.fc_radius <= 0.0f) machine.fc_radius = rm;
    if (dn.hb > 0.0f) {
      tpl.airgap_band_off = 1;
      tpl.airgap_band_flags[0] = tpl.airgap_band_flags[1] = 1;
    }
  }

  // A coarser relative node distance for the next pass: +0.25, +0.35 above 2, keeping the sign
  // that says where the sector begins; false when the rule keeps the pass.
  bool coarsen(TplPar& par) {
    if (!rebuild.next(pass_elements)) return false;
    S3Density f;
    S3Dims k = d;
    s3_node_factors(k, f);
    const float next = k.k > 2.0f ? k.k + 0.35f : k.k + 0.25f;
    par[10] = d.from_slot ? -next : next;
    state().model.tpl_params->inside_diam = 0.0f;
    return true;
  }
};

// The refusal of dimensions that leave the generator nothing to build, by the field and its
// value (the fields of its own record).
std::string s3_nothing_text(S3Stop stop, const TplPar& par, const TplIpar& ipar) {
  static constexpr TplField kToothWidth = tpl_field(stator_fields::kStator3, "m.tooth_width");
  static constexpr TplField kInsideDiam = tpl_field(stator_fields::kStator3, "m.inside_diam");
  static constexpr TplField kGenerated = tpl_field(stator_fields::kStator3, "m.num_sl_gen");
  static constexpr TplField kTotal = tpl_field(stator_fields::kStator3, "m.tot_num_sl");
  // The side as the generator takes it (a width is checked before the side is known).
  const std::string_view name = std::fabs(par[0]) > par[1] ? "STATOR_3" : "STA/ROT_3";
  switch (stop) {
    case S3Stop::no_width:
      return tpl_refusal_text(name, kToothWidth, par[12],
                              "no tooth width, and no slot width (m.wedge_width1, "
                              "m.wedge_width2 and m.slot_r1 are 0)");
    case S3Stop::no_bore:
      return tpl_refusal_text(name, kInsideDiam, par[1], "no bore to build the teeth on");
    case S3Stop::none_generated:
      return tpl_refusal_text(name, kGenerated, ipar[1], "no slot to generate");
    case S3Stop::one_slot:
      return tpl_refusal_text(name, kTotal, ipar[0],
                              "one slot is no pitch to mirror and copy (two at least)");
    default:
      return {};
  }
}

// The refusals that come before anything is recorded, each by its message.
bool s3_refusals(const TplPar& par, const TplIpar& ipar) {
  TplGeomState& tpl = ndchn_state().tpl;
  tpl.tpl_counts[0] = ipar[0];
  tpl.tpl_counts[1] = std::min(ipar[1], ipar[0]);
  S3Dims d;
  const S3Stop stop = s3_dims(par, ipar[0], ipar[1], 0.0f, d);
  switch (stop) {
    case S3Stop::none:
      return true;
    case S3Stop::no_teeth:
      write_mess(" TOT_TOOTH = 0 ");
      return false;
    case S3Stop::no_height:
      write_mess(" H_HIGHT = 0 ");
      return false;
    case S3Stop::wide_strip:
      write_mess(" Strip too wide for the yoke ");
      return false;
    case S3Stop::negative_tooth:
      write_mess(kS3NegativeTooth);
      return false;
    case S3Stop::too_deep:
      write_mess(s3_too_deep_text(d));
      return false;
    case S3Stop::no_width:
    case S3Stop::no_bore:
    case S3Stop::none_generated:
    case S3Stop::one_slot:
      write_mess(s3_nothing_text(stop, par, ipar));
      return false;
  }
  return false;
}

}  // namespace
}  // namespace slot_generators

void nodechain_s3(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr) {
  using slot_generators::S3Run;
  ierr = 0;
  if (!slot_generators::s3_refusals(par, ipar)) {
    ierr = 1;
    return;
  }
  S3Run run;
  s3_dims(par, ipar[0], ipar[1], 0.0f, run.d);
  TplSpec spec;
  spec.group = slot_generators::kStatorGroup;
  spec.entry = slot_generators::kStator3Entry;
  spec.history_slot = run.d.stator() ? 1 : 2;
  spec.counts = TplCountWords::slot;
  spec.counts_are_poles = false;
  spec.pick_factor = 0.01;
  spec.set_full_circle = true;
  TplHooks hooks;
  run.ref_angle_deg = gpar[2];
  hooks.start_up = [&run] {
    // A pass whose mesh ran the element table full before its count was taken counts as full.
    run.pass_elements = kMaxElements;
    run.numel0 = s3_start_up();
    const auto& present = ndchn_state().tpl.stator_rotor_present;
    run.side_present = present[run.d.stator() ? 0 : 1] > 0;
    return run.numel0;
  };
  hooks.intake = [&run](const TplPar& p) { return run.intake(p); };
  hooks.check = [&run, &ipar, &gpar](TplPar& p, const TplFrameContext& ctx) {
    state().model.tpl_params->zeroangl = gpar[2];
    return run.check(p, ipar, ctx.nodes);
  };
  hooks.start_angle = [&run](const TplGpar& g, const TplFrameContext&) {
    const double alpha = run.d.alpha;
    return (g[2] - 90.0) * kPiDouble / 180.0 + alpha + (run.d.from_slot ? alpha : 0.0);
  };
  hooks.lays_band = [&run] { return run.band; };
  hooks.airgap_step = [&run](const TplPar&, const TplFrameContext&, double model_step) {
    return run.airgap_step(model_step);
  };
  hooks.layout = [&run](const TplPar& p, const TplFrameContext& ctx) { return run.layout(p, ctx); };
  hooks.result_words = [&run](const TplMagnetResult&, const TplFrameContext& ctx) {
    run.result_words(ctx);
  };
  hooks.coarsen = [&run](TplPar& p) { return run.coarsen(p); };
  hooks.element_limit = [&run](int numel0) {
    run.pass_elements = get_numel();
    return numel0 < 10 ? slot_generators::kFreshModelLimit : slot_generators::kJoinedModelLimit;
  };
  run_template_frame(spec, hooks, par, gpar, ipar, ierr);
}

bool s3_half_pitch_sound(const TplPar& par, const TplIpar& ipar, double model_step) {
  S3Dims d;
  if (s3_dims(par, ipar[0], ipar[1], 0.0f, d) != S3Stop::none) return false;
  s3_limit_opening(d);
  // Teeth without a yoke are no stator of a machine.
  if (d.stator() && !d.slot_only && !d.yoke) return false;
  const int pole_pairs = std::max(state().base.machine->num_pol_pair, 1);
  const int lcm = std::min(calc_lcm_steps(d.q, pole_pairs), slot_generators::kMaxLcmSteps);
  float c_step = 0.0f;
  slot_generators::s3_airgap_step(d, model_step, ndchn_state().tpl.airgap_step_asked, lcm,
                                  c_step);
  S3Density dn;
  const S3Layout lay = slot_generators::s3_slot_outline(
      d, c_step, lcm, ndchn_state().tpl.airgap_height_ref, par[14], true, dn);
  const auto radius = [](S3Pt p) { return std::hypot(p.x, p.y); };
  const auto from_axis = [](S3Pt p) { return std::atan2(p.x, p.y); };
  const float end = d.r + d.s * d.hs;
  const float far = d.stator() ? d.ry : d.r;  // the outer circle of the part
  const float near = d.stator() ? d.r : d.ry;
  const float tol = 1e-4f * far;
  // The tooth tip corner and the slot end: inside the part's ring and the half pitch.
  for (const int i : {4, 5, 21, 22}) {
    const S3Pt p = lay.p[static_cast<std::size_t>(i)];
    if (p.x == 0.0f && p.y == 0.0f) continue;
    const float r = radius(p);
    if (r > far + tol || (i == 4 && r < near - tol)) return false;
    if (from_axis(p) > d.alpha + 1e-4f) return false;
  }
  // The seeds of the teeth between bore and slot end, those of the yoke beyond the slot end
  // (with a slot end that is an arc about the axis; a straight end is no circle to test by).
  const bool arc_end = d.top <= 0.0f && !d.top_cut;
  for (const S3Region& g : lay.regions) {
    const float r = radius(g.at);
    if (g.role == S3Role::tooth && !(r > std::min(end, d.r) && r < std::max(end, d.r)))
      return false;
    if (g.role == S3Role::yoke && d.yoke && arc_end &&
        !(r > std::min(end, d.ry) && r < std::max(end, d.ry)))
      return false;
  }
  return true;
}

double s3_opening_taken(const TplPar& par, const TplIpar& ipar) {
  S3Dims d;
  if (s3_dims(par, ipar[0], ipar[1], 0.0f, d) != S3Stop::none) return std::nan("");
  const float given = std::fabs(d.b0);
  s3_limit_opening(d);
  if (d.b0 >= given - 1e-7f) return std::nan("");
  return 1000.0 * static_cast<double>(d.b0);
}

void s3_slot_geometry(const TplPar& par, const TplGpar& gpar, const TplIpar& counts, int& result) {
  result = 0;
  // The set as given (millimetres, degrees) goes with the model first.
  TplParamRec& rec = *state().model.tpl_params;
  rec.yoke_diam = par[0];
  rec.inside_diam = par[1];
  rec.slot_height = par[2];
  rec.slot_h1 = par[3];
  rec.slot_h2 = par[4];
  rec.slot_width = par[5];
  rec.slot_r1 = par[6];
  rec.slot_r2 = par[7];
  rec.wedge_width1 = par[8];
  rec.wedge_width2 = par[9];
  rec.nodedist = par[10];
  rec.middle_line = par[11];
  rec.tooth_width = par[12];
  rec.slot_top_sh = par[13];
  rec.airgap = par[14];
  rec.tot_num_sl = counts[0];
  rec.num_sl_gen = counts[1];
  rec.zeroangl = gpar[2];
  TplGeomState& tpl = ndchn_state().tpl;
  const float ra = 0.0005f * std::fabs(par[0]), ri = 0.0005f * par[1];
  tpl.tpl_radii = {ri, ra};
  const bool stator = ri < ra;
  tpl.tpl_counts[stator ? 0 : 2] = counts[0];
  tpl.tpl_counts[stator ? 1 : 3] = std::min(counts[1], counts[0]);
  MachineParam& machine = *state().base.machine;
  machine.tot_num_slot = counts[0];
  machine.num_slots_gen = counts[1];

  S3Dims d;
  switch (s3_dims(par, counts[0], counts[1], 0.0f, d)) {
    case S3Stop::none:
      break;
    case S3Stop::no_height:
      write_mess(" H_HIGHT = 0 ");
      return;
    default:
      return;
  }
  if (counts[0] <= 1 || counts[1] == 0 || ra == ri) return;
  tpl.stator_rotor_present[stator ? 0 : 1] = 1;
  control().model_part_idx = stator ? 1 : 2;

  // The step and outline the generator would lay for this set, from the held air-gap step.
  const int lcm = slot_count_words(d.q, static_cast<int>(std::lround(par[11])),
                                   slot_generators::kMaxLcmSteps);
  float c_step = 0.0f;
  slot_generators::s3_airgap_step(d, tpl.airgap_angle_step, tpl.airgap_step_asked, lcm, c_step);
  S3Density dn;
  const S3Layout lay =
      slot_generators::s3_slot_outline(d, c_step, lcm, tpl.airgap_height_ref, par[14], false, dn);
  SlotResultWords r;
  r.stator = d.stator();
  r.q = d.q;
  r.n = d.n;
  r.pitch = d.tau;
  r.start_angle = (gpar[2] - 90.0) * kPiDouble / 180.0 + d.alpha + (d.from_slot ? d.alpha : 0.0);
  r.ref_angle_deg = gpar[2];
  for (const S3Pt& c : lay.coil_refs) r.coil_refs.push_back({c.x, c.y});
  slot_coil_points(r);
}

}  // namespace quelm::model
