#include "model/templates/rotor_sr_template.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "base/messages.h"
#include "base/numbers.h"
#include "io/units/fortran_io.h"
#include "model/templates/rotor_sr_layout.h"
#include "model/templates/template_airgap.h"
#include "model/templates/template_frame.h"

namespace quelm::model {

namespace rotor_sr_template_detail {

constexpr double kRsrPickDistance = 1.0e-4;
constexpr int kRsrHistoryGroup = 1;
constexpr int kRsrHistoryEntry = 13;

TplPoint rsr_tp(RsrPoint p) { return {p.x, p.y}; }

TplChain rsr_chain(TplChainKind kind, RsrPoint a, RsrPoint b, int n) {
  return tpl_chain(kind, rsr_tp(a), rsr_tp(b), n);
}

// An arc about the origin, or about a fillet centre: the end reached counter-clockwise within
// half a turn comes second, so the arc runs the short way between its ends.
TplChain rsr_arc(RsrPoint a, RsrPoint b, int n, RsrPoint centre = {}, double radius = 0.0) {
  double sweep = std::atan2(b.y - centre.y, b.x - centre.x) -
                 std::atan2(a.y - centre.y, a.x - centre.x);
  while (sweep < 0.0) sweep += kTwoPiDouble;
  if (sweep > kPiDouble) std::swap(a, b);
  TplChain c = rsr_chain(radius > 0.0 ? TplChainKind::arc : TplChainKind::arc_origin, a, b, n);
  c.centre = rsr_tp(centre);
  c.radius = radius;
  return c;
}

// Iron of the poles (colour 4) or of the layer under the slots (colour 1): two "YOKE"
// subregions, each opened once; the inner set of a double-sided ring joins them.
TplArea rsr_iron(RsrPoint ref, int colour, const char* group, bool opens) {
  TplArea a;
  a.ref = rsr_tp(ref);
  a.name = "YOKE";
  a.colour = colour;
  a.group = group;
  a.new_subregion = opens;
  a.material.defined = true;
  a.material.colour = 4;
  a.material.mu_r = 1000.0;
  return a;
}

TplArea rsr_air(RsrPoint ref) {
  TplArea a;
  a.ref = rsr_tp(ref);
  return a;
}

// One run: the checked dimensions between the hooks.
struct RsrRun {
  RsrIntake in;

  // The chains of a set laid straight in the linear part where the rotary one lays arcs about
  // the origin.
  TplChain face(RsrPoint a, RsrPoint b, int n, TplChainKind straight) const {
    return in.d.linear() ? rsr_chain(straight, a, b, n) : rsr_arc(a, b, n);
  }
  TplChain fillet(RsrPoint a, RsrPoint b, RsrPoint centre, int n) const {
    return in.d.fr > 0.0 ? rsr_arc(a, b, n, centre, in.d.fr)
                         : rsr_chain(TplChainKind::polar, a, b, n);
  }

  // Chains and areas of the outer pole set: the pole with the iron under it, the layer under
  // the slot, the slot air.
  void outer_set(const RsrLayout& lo, TplSector& s) const {
    const RsrDims& d = in.d;
    const auto& P = lo.p;
    auto N = [&lo](int i) { return lo.count(i); };
    using K = TplChainKind;
    s.chains.push_back(face(P[5], P[4], N(4), K::line));
    s.chains.push_back(fillet(P[4], P[3], lo.c1, N(3)));
    s.chains.push_back(rsr_chain(K::polar, P[3], P[2], N(2)));
    s.chains.push_back(face(P[2], P[1], N(1), K::polar));
    // The shaft line is the circle of radius Rs (a straight line in the linear part): chords
    // would make a polygon whose corners the join takes for the sides of the sector.
    s.chains.push_back(face(P[7], P[22], N(7), K::line));
    // Without the layer the slot bottom itself runs along the shaft line.
    if (d.layer) s.chains.push_back(face(P[8], P[22], N(1), K::line));
    s.chains.push_back(rsr_chain(K::line, P[8], P[9], N(8)));
    s.chains.push_back(rsr_chain(K::line, P[2], P[22], N(8)));
    s.chains.push_back(rsr_chain(K::polar, P[5], P[6], N(5)));
    s.chains.push_back(rsr_chain(K::line, P[6], P[7], N(8)));
    s.chains.push_back(face(P[3], P[24], N(10), K::line));
    s.chains.push_back(rsr_chain(K::polar, P[24], P[9], N(2)));
    s.areas.push_back(rsr_iron(lo.ref_pole, 4, "pole", true));
    if (d.layer) s.areas.push_back(rsr_iron(lo.ref_layer, 1, "layer", true));
    s.areas.push_back(rsr_air(lo.ref_air));
  }

  // A double-sided ring: the inner pole set on the same flank lines.
  void inner_set(const RsrLayout& lo, TplSector& s) const {
    const RsrDims& d = in.d;
    const auto& P = lo.p;
    auto N = [&lo](int i) { return lo.count(i); };
    using K = TplChainKind;
    s.chains.push_back(face(P[15], P[14], N(4), K::line));
    s.chains.push_back(rsr_chain(K::polar, P[15], P[16], N(5)));
    s.chains.push_back(rsr_chain(K::line, P[16], P[17], N(8)));
    s.chains.push_back(rsr_chain(K::line, P[12], P[22], N(8)));
    if (d.layer) s.chains.push_back(face(P[12], P[11], N(1), K::line));
    s.chains.push_back(rsr_chain(K::polar, P[13], P[12], N(2)));
    s.chains.push_back(rsr_chain(K::line, P[18], P[19], N(8)));
    s.chains.push_back(rsr_chain(K::polar, P[20], P[19], N(2)));
    s.chains.push_back(face(P[13], P[20], N(10), K::line));
    s.chains.push_back(fillet(P[14], P[13], lo.c2, N(3)));
    s.areas.push_back(rsr_iron(lo.ref_inner_pole, 4, "pole", false));
    if (d.layer) s.areas.push_back(rsr_iron(lo.ref_inner_layer, 1, "layer", false));
    s.areas.push_back(rsr_air(lo.ref_inner_air));
  }

  TplSector layout(const TplFrameContext& ctx) const {
    const RsrLayout lo = rsr_layout(in.d, ctx.airgap_node_dist);
    TplSector s;
    outer_set(lo, s);
    if (in.d.double_sided) inner_set(lo, s);
    s.mirror_axis = {rsr_tp(lo.axis[0]), rsr_tp(lo.axis[1])};
    s.bcond = false;
    // The frame's corners run yoke, air gap on the first side, air gap, yoke on the second.
    const auto& S = lo.side;
    const bool yoke_first = in.d.s == 1;
    s.corners = yoke_first ? std::array<TplPoint, 4>{rsr_tp(S[0]), rsr_tp(S[1]), rsr_tp(S[2]),
                                                     rsr_tp(S[3])}
                           : std::array<TplPoint, 4>{rsr_tp(S[1]), rsr_tp(S[0]), rsr_tp(S[3]),
                                                     rsr_tp(S[2])};
    s.window = {s.corners[0], s.corners[1], s.corners[2], s.corners[3], rsr_tp(lo.at(24)),
                rsr_tp(lo.at(8))};
    s.translate = in.d.linear();
    if (!in.d.linear()) s.open_area = 2.0 * outer_gap(lo);
    return s;
  }

  // The gap between the air-gap circle and the slot's air over the pole's tip fillet and the
  // arc from the fillet's foot to the slot centre line: the join meshes it.
  double outer_gap(const RsrLayout& lo) const {
    constexpr int kSteps = 32;
    const auto& P = lo.p;
    std::vector<TplPoint> gap{rsr_tp(P[4])};
    const double fr = in.d.fr;
    if (fr > 0.0) {
      const double a = std::atan2(P[4].y - lo.c1.y, P[4].x - lo.c1.x);
      double sweep = std::atan2(P[3].y - lo.c1.y, P[3].x - lo.c1.x) - a;
      if (sweep > kPiDouble) sweep -= kTwoPiDouble;
      if (sweep < -kPiDouble) sweep += kTwoPiDouble;
      for (int k = 1; k < kSteps; ++k) {
        const double phi = a + sweep * k / kSteps;
        gap.push_back({lo.c1.x + fr * std::cos(phi), lo.c1.y + fr * std::sin(phi)});
      }
    }
    // The arc about the origin runs its radius evenly from the fillet's foot to the centre line.
    const TplPoint from = rsr_tp(P[3]), to = rsr_tp(P[24]);
    const double r0 = tpl_radius(from), r1 = tpl_radius(to);
    const double p0 = tpl_angle(from), p1 = tpl_angle(to);
    for (int k = 0; k <= kSteps; ++k) {
      const double t = static_cast<double>(k) / kSteps;
      gap.push_back(tpl_polar(r0 + (r1 - r0) * t, p0 + (p1 - p0) * t));
    }
    return tpl_gap_area(gap, in.d.airgap_radius);
  }
};

}  // namespace rotor_sr_template_detail

void nodechain_rsr(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr) {
  using namespace rotor_sr_template_detail;
  ierr = 0;
  RsrRun run;
  TplSpec spec;
  spec.group = kRsrHistoryGroup;
  spec.entry = kRsrHistoryEntry;
  spec.history_slot = 2;
  spec.counts = TplCountWords::slot;
  spec.counts_refusal = " Number of poles not defined ";
  spec.pick_distance = kRsrPickDistance;
  spec.part_marker = 1;
  spec.bore_fit = false;
  spec.set_full_circle = true;
  TplHooks hooks;
  hooks.intake = [&run, &ipar](const TplPar& p) {
    run.in = rsr_intake(p, ipar[0], ipar[1]);
    const RsrDims& d = run.in.d;
    TplIntake out;
    out.airgap = d.gap;
    if (run.in.refused) {
      // The checks give the message; the radii as given carry the run that far.
      out.yoke_radius = p[0] * 0.001;
      out.airgap_radius = p[2] * 0.001;
      return out;
    }
    out.yoke_radius = d.yoke_radius;
    out.airgap_radius = d.airgap_radius;
    // A linear part keeps the marker of its orientation as given, before the heights swap.
    if (d.linear()) out.part_side = d.outer_marker ? 0 : 1;
    return out;
  };
  hooks.check = [&run](TplPar&, const TplFrameContext&) {
    if (!run.in.correction.empty()) write_mess(run.in.correction);
    if (!run.in.refused) return true;
    write_mess(run.in.refusal);
    return false;
  };
  hooks.start_angle = [&run](const TplGpar& g, const TplFrameContext& ctx) {
    return run.in.d.linear() ? 0.0 : (g[2] - 90.0) * kPiDouble / 180.0 + ctx.half_pitch;
  };
  // The first part of the model fixes the step, the second takes it over.
  hooks.airgap_step = [&run](const TplPar&, const TplFrameContext& ctx, double model_step) {
    if (model_step != 0.0) return model_step;
    float width = static_cast<float>(0.7 * run.in.d.gap), step = 0.0f;
    calc_airgap_mesh_step(width, static_cast<float>(ctx.airgap_radius), step);
    return static_cast<double>(step);
  };
  hooks.airgap_node_dist = [&run](const TplPar&, const TplFrameContext& ctx) {
    TplNodeDist out;
    out.dist = 1.5 * ctx.airgap_radius * ctx.airgap_step;
    if (run.in.d.linear()) {
      out.dist = 0.7 * run.in.d.gap;
      out.text = io::fmt_string("( F6.4 )", static_cast<float>(out.dist));
    }
    return out;
  };
  hooks.layout = [&run](const TplPar&, const TplFrameContext& ctx) { return run.layout(ctx); };
  run_template_frame(spec, hooks, par, gpar, ipar, ierr);
}

}  // namespace quelm::model
