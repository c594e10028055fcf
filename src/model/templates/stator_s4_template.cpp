// The two-layer slot generator `nodechain_s4` (STATOR_4, STA/ROT_4, Stator_OFREN) on the
// template frame: the half pitch comes from the pure layout of stator_s4_layout, the frame
// meshes, mirrors, copies and records it. What is this generator's own: the slot count from the
// real count when the integer one is 0 (one slot built as one pitch of two), the corner check
// that needs the element sizes and so comes after the air-gap step, the wedge with its own
// curve, the yoke code that follows the model's linearity, the band built after the copies for
// wide pitches, and a node distance coarsened in steps of 0.25 (0.5 above 2.5).
#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "model/chains/ndchn_line.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_elements.h"
#include "model/db/model_db.h"
#include "model/materials/mech_therm_data.h"
#include "model/templates/airgap_band_layers.h"
#include "model/templates/slot_generator_words.h"
#include "model/mesh/mesh_at_point.h"
#include "model/templates/slot_generators.h"
#include "model/templates/stator_s4_layout.h"
#include "model/templates/template_airgap.h"
#include "model/templates/template_frame.h"
#include "model/templates/template_frame_chains.h"
#include "model/templates/template_state.h"
#include "model/templates/tpl_param_rec.h"
#include "model/windings/winding_tables.h"

namespace quelm::model {

namespace stator_s4_template {
namespace {

// The catalogue place of STATOR_4.
constexpr int kS4Group = 1;
constexpr int kS4Entry = 4;
// Subregion type codes: after a wedge the iron takes the wedge's type.
constexpr int kS4TypeWedge = 2;
constexpr int kS4TypeLining = 1;
// Material codes of the areas.
constexpr int kS4CodeIron = 4;
constexpr int kS4CodeYoke = 6;
constexpr int kS4CodeWedge = 2;
constexpr int kS4CodeLining = 1;
constexpr const char* kS4CornerRefusal = " H - R1 - H4 too small ";

TplPoint s4_tp(S4Point p) { return {p.x, p.y}; }

TplChain s4_tpl_chain(const S4Chain& c) {
  TplChain t;
  switch (c.kind) {
    case S4ChainKind::Line:
      t.kind = TplChainKind::line;
      break;
    case S4ChainKind::Polar:
      t.kind = TplChainKind::polar;
      break;
    case S4ChainKind::ArcOrigin:
      t.kind = TplChainKind::arc_origin;
      break;
    case S4ChainKind::SlotArc:
      t.kind = TplChainKind::slot_arc;
      break;
    case S4ChainKind::Arc:
      t.kind = TplChainKind::arc;
      break;
  }
  t.a = s4_tp(c.a);
  t.b = s4_tp(c.b);
  t.nodes = c.count;
  t.centre = s4_tp(c.centre);
  t.radius = c.radius;
  return t;
}

// One call of the generator: what the frame's stages hand on to each other.
struct S4Run {
  S4Pitch pitch;
  S4Dims d;
  S4Options o;
  float rr = 0.0f;
  float side = 1.0f;
  bool yoke = true;
  float t = 0.0f;       // slot insulation, m
  int lcm = 1;
  bool band = false;    // this part lays an air-gap band
  bool band_in_pitch = false;
  S4Points k;
  S4Layout lay;
  int numel0 = 0;  // elements of the model the part starts from
  float ref_angle_deg = 0.0f;  // gpar(3)
  TplRebuildRule rebuild;
  long pass_elements = 0;  // the model with the pitch of this pass meshed (budget check)

  bool stator() const { return side > 0.0f; }

  // The dimensions of this pass (par(14) may have been coarsened) with their corrections.
  void settle(const TplPar& par) {
    const std::span<const float> p(par.data(), 15);
    d = s4_dims(p);
    o = s4_options(par[12], par[13]);
    side = d.rb <= d.ry ? 1.0f : -1.0f;
    s4_order_depths(d, rr);
    yoke = s4_fit_yoke(d, side);
  }

  TplIntake intake(const TplPar& par) {
    settle(par);
    TplIntake in;
    in.yoke_radius = d.ry;
    in.airgap_radius = d.rb;
    in.airgap = d.hag;
    in.part_side = stator() ? 0 : 1;
    return in;
  }

  // The machine's words, the band switch and the slot insulation.
  void check(const TplPar& par) {
    TplGeomState& tpl = ndchn_state().tpl;
    lcm = slot_count_words(pitch.q, 1, 0);
    state().model.tpl_params->inside_diam = 2.0f * d.rb;
    band = tpl.airgap_band_off == 0 && par[14] >= 0.0f;
    // The lining asked for is the slot insulation of the stator set (mm); a clamped value goes
    // back into the stator and the rotor set.
    t = 0.0f;
    if (stator()) {
      SetFloats& insul = state().model.therm_materials->slot_insul;
      float kept = 0.0f;
      const float asked = insul[0];
      t = s4_insulation(asked, d, par[12], kept);
      if (asked > 0.0f) insul[0] = insul[1] = kept;
    }
    tpl.slot_insul_thick = t;
  }

  // The step of the build; a step the script asked for serves this part only.
  double airgap_step(double preset) const {
    float width = d.hag, step = 0.0f;
    calc_airgap_mesh_step(width, d.rb, step);
    TplGeomState& tpl = ndchn_state().tpl;
    const bool asked = tpl.airgap_step_asked;
    tpl.airgap_step_asked = false;
    return s4_airgap_step(step, static_cast<float>(preset), lcm, asked);
  }

  float rlength() const {
    const TemplateState& ts = *state().model.templates;
    return stator() ? ts.rel_length_stator : ts.rel_length_rotor;
  }

  TplSector layout(const TplFrameContext& ctx) {
    TplGeomState& tpl = ndchn_state().tpl;
    const auto m = static_cast<float>(ctx.airgap_step);
    const S4Sizes z = s4_sizes(d.rb * m, o, d.hag, tpl.airgap_height_ref);
    tpl.airgap_mesh_width = z.w;
    TplSector s;
    // The corner must fit between the top of the winding area and the slot bottom, and the
    // flank needs a tangent to it (none with the top at the height of the corner centre).
    if (!s4_check_corner(d, z.w) || !s4_points(d, side, pitch.h, o.layers, t, k)) {
      write_mess(kS4CornerRefusal);
      s.refused = true;
      return s;
    }
    const std::array<int, 24> counts = s4_counts(k, d, rr, m, pitch.h, z);
    S4Frame fr;
    fr.side = side;
    fr.h = pitch.h;
    fr.t = t;
    fr.m = m;
    fr.nodes = ctx.nodes;
    fr.yoke = yoke;
    band_in_pitch = band && pitch.h <= 0.1f && ctx.nodes;
    fr.band = band_in_pitch;
    lay = s4_layout(d, o, k, counts, z, fr);

    for (const S4Point& c : lay.corners) s.window.push_back(s4_tp(c));
    Areas areas(*this);
    for (const S4Step& st : lay.half) {
      if (st.region) {
        s.areas.push_back(areas.of(st.area));
      } else {
        s.chains.push_back(s4_tpl_chain(st.chain));
      }
    }
    const TplPoint a = s4_tp(lay.mirror_axis[0]), b = s4_tp(lay.mirror_axis[1]);
    s.mirror_axis = stator() ? std::array<TplPoint, 2>{a, b} : std::array<TplPoint, 2>{b, a};
    for (const S4Step& st : lay.whole) {
      if (st.region) {
        s.areas_after.push_back(areas.of(st.area));
      } else {
        s.chains_after.push_back(s4_tpl_chain(st.chain));
      }
    }
    // The frame's corners: yoke then air-gap corner on the first side, air-gap then yoke corner
    // on the second; the value zero along the yoke arc.
    const auto& c = lay.corners;
    if (stator()) {
      s.corners = {s4_tp(c[1]), s4_tp(c[0]), s4_tp(c[3]), s4_tp(c[2])};
      s.bcond_line = {s4_tp(c[1]), s4_tp(c[2])};
    } else {
      s.corners = {s4_tp(c[0]), s4_tp(c[1]), s4_tp(c[2]), s4_tp(c[3])};
      s.bcond_line = {s4_tp(c[3]), s4_tp(c[0])};
    }
    return s;
  }

  // The subregions of the layout's regions, in the order they are met: the tooth subregion is
  // the one a region opens as the tooth, later tooth regions join it; every iron region after a
  // wedge takes the wedge's type.
  struct Areas {
    explicit Areas(const S4Run& r) : run(r) {}
    const S4Run& run;
    int type = 0;
    int tips = 0;
    std::string tooth_name;

    TplArea of(const S4Region& r) {
      TplArea a;
      a.ref = s4_tp(r.at);
      a.only_if_empty = r.only_if_empty;
      const TplParamRec& rec = *state().model.tpl_params;
      const auto rl = static_cast<double>(run.rlength());
      const TplMaterial iron{true, kS4CodeIron, rec.mcvkey_yoke, 1000.0, rl};
      if (r.airgap_band) {
        // The rows of the band take the element order of the air gap, which the mesh order
        // setting keeps.
        a.mesh_with = [](float x, float y) {
          control().mesh_order_setting = nint(state().model.templates->airgap_order);
          int status = 0;
          status = mesh_se_at_point(x, y).code;
          return status;
        };
      }
      switch (r.role) {
        case S4Role::Air:
        case S4Role::Winding:
          break;  // meshed only
        case S4Role::Wedge:
          type = kS4TypeWedge;
          a.name = r.name;
          a.colour = kS4TypeWedge;
          a.group = "wedge";
          a.material = {true, kS4CodeWedge, r.wedge_curve ? rec.mcvkey_wedge : 0, 1.0, 1.0};
          break;
        case S4Role::Tooth:
          a.colour = type;
          a.material = iron;
          if (*r.name != '\0' && !r.becomes_tooth) {
            // A tooth tip of its own, apart from the tooth subregion.
            a.name = r.name;
            a.group = "tip" + std::to_string(++tips);
          } else {
            if (r.becomes_tooth) tooth_name = r.name;
            a.name = tooth_name.empty() ? std::string("StZa") : tooth_name;
            a.group = "tooth";
            a.new_subregion = r.becomes_tooth;
          }
          break;
        case S4Role::Yoke:
          a.name = "StJo";
          a.colour = type;
          a.group = "yoke";
          a.new_subregion = false;  // the first yoke region opens it
          a.material = {true, kS4CodeYoke, rec.mcvkey_yoke, 1000.0, rl, kS4CodeIron};
          break;
        case S4Role::Lining:
          a.name = "Insu";
          a.colour = kS4TypeLining;
          a.group = "lining";
          a.new_subregion = false;
          a.material = {true, kS4CodeLining, 0, 1.0, rl};
          break;
      }
      return a;
    }
  };

  // After the copies: the band of a wide pitch, and what the loss evaluation, the winding
  // generator and the join read.
  void result_words(const TplFrameContext& ctx) const {
    TplGeomState& tpl = ndchn_state().tpl;
    if (band_in_pitch) {
      state().base.machine->fc_radius = d.rb - 0.75f * side * d.hag;
      mark_band();
    } else if (band && ctx.nodes) {
      lay_band(ctx);
    }
    // One slot is one pitch of a circle of two: half the circle, not the whole.
    slot_period_kind(ctx.generated, pitch.total_word, numel0, false);
    SlotResultWords r;
    r.stator = stator();
    r.q = pitch.q;
    r.n = ctx.generated;
    r.pitch = pitch.pitch;
    r.start_angle = ctx.start_angle;
    r.ref_angle_deg = ref_angle_deg;
    r.tooth_node_point = s4_tp(k.p[15]);
    r.bore_node_point = s4_tp(k.p[3]);
    r.tooth_seed = s4_tp(lay.tooth_point);
    r.yoke_seed = s4_tp(lay.yoke_point);
    r.has_yoke = yoke;
    r.curve_key = state().model.tpl_params->mcvkey_yoke;
    r.far_arc_segments = lay.yoke_arc_nodes;
    for (const S4Point& c : lay.coil_points) r.coil_refs.push_back(s4_tp(c));
    slot_result_words(r);
    // A part built without a band of its own leaves none to the next one either.
    if (tpl.airgap_band_flags[1] == 0) tpl.airgap_band_off = 1;
  }

  static void mark_band() {
    TplGeomState& tpl = ndchn_state().tpl;
    tpl.airgap_band_off = 1;
    tpl.airgap_band_flags[0] = tpl.airgap_band_flags[1] = 1;
  }

  // The band in front of the generated pitches, laid once after the copies, meshed in the
  // element order of the air gap (the mesh order setting keeps it).
  void lay_band(const TplFrameContext& ctx) const {
    MachineParam& machine = *state().base.machine;
    const float h = pitch.h;
    const float offset = o.begins_in_slot ? h : 0.0f;
    float r1 = d.rb, r2 = d.rb;
    float phi1 = kPi / 2.0f - h;
    float phi2 = kPi / 2.0f + h + 2.0f * h * static_cast<float>(ctx.generated - 1);
    float w = d.hag, rm = machine.fc_radius, a = side;
    auto b = static_cast<float>(ctx.airgap_step);
    float c = static_cast<float>(ctx.start_angle) - offset;
    float e = state().model.templates->airgap_order;
    int n = nint(static_cast<float>(ctx.generated) * pitch.pitch / b) + 1;
    int mode = 0, k2 = 0;
    airgap_band_layers(r1, r2, phi1, phi2, w, n, mode, rm, a, b, c, e,
                       control().mesh_order_setting, k2);
    // No band height: rm is the bore, no path in air; a band of another part keeps its path.
    if (d.hag > 0.0f || machine.fc_radius <= 0.0f) machine.fc_radius = rm;
    if (d.hag > 0.0f) mark_band();
  }

  // The next pass meshes coarser; false when the rule keeps the pass.
  bool coarsen(TplPar& par) {
    if (!rebuild.next(pass_elements)) return false;
    par[13] = s4_coarser_nodedist(par[13], o.f);
    state().model.tpl_params->inside_diam = 0.0f;
    return true;
  }
};

}  // namespace
}  // namespace stator_s4_template

void nodechain_s4(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr) {
  using stator_s4_template::S4Run;
  ierr = 0;
  S4Run run;
  if (s4_options(par[12], par[13]).layers_cut) write_mess(" No of layers > 2, set to 2 ");
  run.pitch = s4_pitch(ipar[0], ipar[1], gpar[0]);
  if (run.pitch.q < 1) {
    write_mess(" TOT_TOOTH = 0 ");
    ierr = 1;
    return;
  }
  run.settle(par);
  // Nothing to build: no pitch generated, or no radius.
  if (run.pitch.generated < 1 || run.d.ry < 1e-6f || run.d.rb < 1e-6f) {
    ierr = 1;
    return;
  }
  TplSpec spec;
  spec.group = stator_s4_template::kS4Group;
  spec.entry = stator_s4_template::kS4Entry;
  spec.history_slot = run.stator() ? 1 : 2;
  spec.counts = TplCountWords::slot;
  spec.counts_are_poles = false;
  spec.pick_factor = 0.05;
  spec.step_width = 7;
  spec.bore_fit = false;
  spec.set_full_circle = true;
  TplHooks hooks;
  run.ref_angle_deg = gpar[2];
  hooks.start_up = [&run] {
    // A pass whose mesh ran the element table full before its count was taken counts as full.
    run.pass_elements = kMaxElements;
    run.numel0 = s4_start_up();
    return run.numel0;
  };
  hooks.intake = [&run](const TplPar& p) { return run.intake(p); };
  hooks.counts = [&run](const TplIpar&, const TplGpar&) {
    return TplCounts{run.pitch.total_word, run.pitch.generated};
  };
  hooks.check = [&run](TplPar& p, const TplFrameContext&) {
    run.check(p);
    return true;
  };
  hooks.start_angle = [&run](const TplGpar& g, const TplFrameContext&) {
    return static_cast<double>(s4_start_angle(g[2], run.pitch.h, run.o.begins_in_slot));
  };
  hooks.lays_band = [&run] { return run.band && run.d.hag > 0.0f; };
  hooks.airgap_step = [&run](const TplPar&, const TplFrameContext&, double model_step) {
    return run.airgap_step(model_step);
  };
  hooks.layout = [&run](const TplPar&, const TplFrameContext& ctx) { return run.layout(ctx); };
  hooks.result_words = [&run](const TplMagnetResult&, const TplFrameContext& ctx) {
    run.result_words(ctx);
  };
  hooks.coarsen = [&run](TplPar& p) { return run.coarsen(p); };
  hooks.element_limit = [&run](int numel0) {
    run.pass_elements = get_numel();
    return static_cast<long>(s4_element_limit(numel0));
  };
  run_template_frame(spec, hooks, par, gpar, ipar, ierr);
}

}  // namespace quelm::model
