/*
 * Supplies the shared building blocks of templates with embedded magnets: pole contours, node
 * distances, the air-gap band, magnet definition and the element budget. The geometry functions
 * are pure and work in metres and radians, while the others read or write the node-chain state,
 * the template record and the machine data. Two attach functions install callbacks in TplHooks
 * that pass values to one another through captured variables, so they depend on the order in which
 * the frame calls them. Start-up settles whether a band exists before intake and the air-gap step
 * use it, and the element limit is asked before coarsening.
 */
#include "model/templates/magnets/embedded_magnet_parts.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_elements.h"
#include "model/db/model_db.h"
#include "model/db/point_search.h"
#include "model/materials/magnet_defaults.h"
#include "model/materials/material_record.h"
#include "model/regions/subregions.h"
#include "model/templates/template_airgap.h"
#include "model/templates/template_frame_chains.h"
#include "model/templates/tpl_param_rec.h"

namespace quelm::model {

namespace embedded_magnet_parts_detail {

constexpr double kEmbeddedDegPerRad = 57.295776;

}  // namespace embedded_magnet_parts_detail

// ---- Pole contour ---------------------------------------------------------------------------

PoleContour pick_pole_contour(double ha, double ra, double half_pitch, double band_height,
                              bool stator) {
  // The one number ha selects the contour by sign and size relative to ra. A negative value below
  // 0.2 ra in size gives the field-shaped form, a positive one below 0.2 ra the cosine form, and
  // one above 0.8 ra an arc of radius ha. Stator parts, values larger than ra and values in
  // between keep the default kind.
  PoleContour c;
  c.edge_radius = ra;
  if (std::abs(ha) > std::abs(ra) || stator) ha = 0.0;
  if (ha < 0.0 && std::abs(ha) < 0.2 * ra) {
    c.kind = PoleContourKind::field_shaped;
    c.depth = std::abs(ha) / 0.66666;
    c.delta = std::abs(band_height) / 0.66666;
    if (c.delta < 1e-6) c.delta = c.depth;
  } else if (ha > 0.0 && ha < 0.2 * ra) {
    c.kind = PoleContourKind::cosine;
    c.depth = ha;
  } else if (ha > 0.8 * ra) {
    // The arc of radius ha is centred on the pole axis at ra - ha, so it touches ra there. x0 and
    // y0 split that offset along the pole edge, and the depth is what the arc has lost at the
    // edge: ra 50, ha 45 and a half pitch of 45 degrees give about 1.6.
    const double x0 = (ra - ha) * std::cos(half_pitch);
    const double y0 = (ra - ha) * std::sin(half_pitch);
    const double d = ha * ha - y0 * y0;
    if (d > 0.0) {
      c.kind = PoleContourKind::eccentric;
      c.arc_radius = ha;
      c.centre_dist = ra - ha;
      c.depth = ra - (x0 + std::sqrt(d));
    }
  }
  c.edge_radius = ra - c.depth;
  return c;
}

double pole_contour_allowance(const PoleContour& contour, double ra, double pitch) {
  if (contour.kind == PoleContourKind::round || !(contour.depth > 0.0)) return 0.0;
  const double inner = std::max(ra - contour.depth, 0.0);
  // This is the area of the ring sector between the lowest contour radius and ra over one pitch:
  // ra 50, depth 2 and pitch 0.5 give 0.25 x (2500 - 2304) = 49.
  return 0.5 * std::fabs(pitch) * (ra * ra - inner * inner);
}

double cosine_contour_radius(double ra, double depth, double pitch, double psi) {
  // psi counts from the pole axis: at 0 the radius is ra, at half a pitch the cosine is -1 and the
  // radius is ra - depth.
  return ra - 0.5 * depth * (1.0 - std::cos(2.0 * kPiDouble * psi / pitch));
}

double field_shaped_radius(double ra, double delta, int poles, double psi) {
  // Integer division drops an odd pole, so 5 poles count as 4. Fewer than 2 poles give q = 0 and
  // return ra, which also keeps 1 / v below from dividing by zero.
  const int q = 2 * (poles / 2);
  if (q <= 0) return ra;
  const double v = q / 2.0;
  const double outer = std::pow(ra + delta, q);
  // c is chosen so that psi = 0 gives exactly ra: there the root and c add up to ra^v. For a
  // positive delta c is negative, and dividing it by the falling cosine pulls the radius inward
  // towards the pole edge.
  const double c = (std::pow(ra, q) - outer) / (2.0 * std::pow(ra, v));
  const double cs = std::cos(v * psi);
  // The law runs out at v psi = pi / 2: the radius has fallen to 0 there.
  if (cs <= 1e-12) return 0.0;
  const double k = c / cs;
  // base is r^v, the positive root of b^2 - 2 k b - outer = 0.
  const double base = std::sqrt(outer + k * k) + k;
  if (base <= 0.0) return 0.0;
  return std::pow(base, 1.0 / v);
}

std::vector<ContourPoint> field_shaped_points(const FieldContourArgs& a) {
  std::vector<ContourPoint> pts;
  // Without room for a contour the result is a single point on the cut circle at the pole edge, so
  // callers must not count on two points.
  if (a.max_points <= 2 || a.ra <= a.cut_radius || a.half_pitch <= 0.0 || a.base_step <= 0.0) {
    pts.push_back({a.cut_radius, a.half_pitch});
    return pts;
  }
  // The longest chord allowed is the arc that base_step spans at ra. Where the contour falls
  // steeply the same angle gives a longer chord, hence the shortening below.
  const double limit = a.ra * a.base_step;
  pts.push_back({a.ra, 0.0});
  for (;;) {
    const ContourPoint prev = pts.back();
    double step = a.base_step;
    ContourPoint next;
    // Shorten the step until the chord is within the limit (bounded: the step shrinks fast).
    for (int k = 0; k < 2000; ++k) {
      next.psi = std::min(prev.psi + step, a.half_pitch);
      next.r = field_shaped_radius(a.ra, a.delta, a.poles, next.psi);
      const double dx = next.r * std::cos(next.psi) - prev.r * std::cos(prev.psi);
      const double dy = next.r * std::sin(next.psi) - prev.r * std::sin(prev.psi);
      if (std::hypot(dx, dy) <= limit) break;
      step *= 0.99;
    }
    pts.push_back(next);
    // stop_at_cut decides whether a point exactly on the cut radius ends the contour or lets it
    // run on.
    const bool cut = a.stop_at_cut ? next.r <= a.cut_radius : next.r < a.cut_radius;
    if (static_cast<int>(pts.size()) >= a.max_points || cut || next.psi >= a.half_pitch) break;
  }
  // The last point is moved radially onto the cut circle, whichever condition ended the loop, so
  // the contour closes at a known radius.
  pts.back().r = a.cut_radius;
  return pts;
}

std::vector<TplPoint> contour_to_local(const std::vector<ContourPoint>& pts, double axis,
                                       int sign) {
  std::vector<TplPoint> out;
  out.reserve(pts.size());
  for (const ContourPoint& p : pts) {
    // A negative sign mirrors the contour about the axis: axis 0.3 and psi 0.1 give 0.2 instead of
    // 0.4. The point order is unchanged.
    const double phi = axis + (sign < 0 ? -p.psi : p.psi);
    out.push_back({p.r * std::cos(phi), p.r * std::sin(phi)});
  }
  return out;
}

// ---- Node distances -------------------------------------------------------------------------

EmbeddedNodeFactor embedded_node_factor(double nodedist) {
  // Small entries, 0 included, count as 1, and entries from 0.2 up to 0.5 are raised to 0.5. The
  // second value is the first to the power 0.6, in the middle case written out as a constant.
  if (nodedist < 0.2) return {1.0, 1.0};
  if (nodedist < 0.5) return {0.5, 0.6597539};
  return {nodedist, std::pow(nodedist, 0.6)};
}

double embedded_gap_width(double band_height, double ra) {
  if (band_height > 0.0) return band_height;
  // Without a band height the width follows from the radius, with a floor of 0.6 mm: ra 0.05 gives
  // about 0.00083, ra 0.03 gives 0.0006.
  return std::max(0.0006, (0.66 * std::max(band_height, 0.0) + ra) / 100.0 / 0.6);
}

double pitch_fitted_step(double step, double pitch) {
  if (step <= 0.0) return step;
  // The step is changed so that a whole number fits the pitch: pitch 0.5 and step 0.09 give 6
  // steps of 0.0833. A step more than twice the pitch rounds to 0 and is returned as it is.
  const int n = embedded_nint(pitch / step);
  return n > 0 ? pitch / n : step;
}

double embedded_airgap_step(double model_step, double gap_width, double airgap_radius,
                            double fit_pitch, bool first_part) {
  double step = model_step;
  if (step == 0.0) {
    auto width = static_cast<float>(gap_width);
    float s = 0.0f;
    calc_airgap_mesh_step(width, static_cast<float>(airgap_radius), s);
    step = s;
  }
  // Only the first part in the model may fit the step to its own pitch; a later part keeps the
  // step it was handed, since nodes along the gap already follow it.
  return first_part ? pitch_fitted_step(step, fit_pitch) : step;
}

void attach_embedded_start_hooks(TplHooks& hooks, int& numel0, bool& band_done, int part_side) {
  // The callbacks hold references to numel0 and band_done, so both variables must outlive the
  // hooks. start_up fills them, and the later callbacks rely on those values.
  hooks.start_up = [&numel0, &band_done] {
    numel0 = tpl_start_up_reset();
    band_done = ndchn_state().tpl.airgap_band_flags[0] != 0;
    return numel0;
  };
  hooks.intake = [part_side, &band_done](const TplPar& p) {
    TplIntake in;
    in.airgap_radius = 0.001 * p[0];
    in.yoke_radius = 0.001 * p[1];
    in.airgap = 0.001 * std::abs(p[14]);
    in.part_side = part_side;
    // A part across the gap that keeps no air-gap step takes no band: the join meshes the gap.
    if (!band_done && !airgap_band_fits_model(in.airgap_radius - in.airgap,
                                              in.airgap_radius + in.airgap,
                                              ndchn_state().tpl.airgap_angle_step)) {
      band_done = true;
    }
    return in;
  };
  hooks.start_angle = [](const TplGpar& g, const TplFrameContext&) {
    return g[2] * kPiDouble / 180.0;
  };
  hooks.airgap_step = [&numel0, &band_done](const TplPar& p, const TplFrameContext& ctx,
                                            double model_step) {
    // With the band already there the gap counts as 0, and embedded_gap_width falls back to its
    // width from the radius.
    const double gap = band_done ? 0.0 : 0.001 * std::abs(p[14]);
    return embedded_airgap_step(model_step, embedded_gap_width(gap, ctx.airgap_radius),
                                ctx.airgap_radius, ctx.pitch, numel0 == 0);
  };
}

void count_small_machine_as_four_poles(int total_poles) {
  // A machine of 2 poles is entered as 4 poles and 2 pole pairs; from 4 poles on the stored counts
  // are left alone.
  if (total_poles >= 4) return;
  ndchn_state().tpl.tpl_counts[2] = 4;
  state().base.machine->num_pol_pair = 2;
}

bool embedded_check_passed(int total_poles, bool band_done, float band_height_mm) {
  count_small_machine_as_four_poles(total_poles);
  // The recorded air gap is 0 when the band is already done, otherwise the band height in metres
  // without its sign.
  state().model.tpl_params->airgap =
      band_done ? 0.0f : static_cast<float>(0.001 * std::abs(band_height_mm));
  return true;
}

int embedded_nint(double x) { return static_cast<int>(std::lround(x)); }

// ---- Shaft ring -----------------------------------------------------------------------------

int shaft_curve_key() { return control().ctrl_word_block.integer(kWordConductorCurveKey); }

TplArea embedded_iron_area(TplPoint ref, int curve_key, bool first, const char* group,
                           int colour) {
  TplArea a;
  a.ref = ref;
  a.name = "Iron";
  a.colour = colour;
  a.group = group;
  a.new_subregion = first;
  a.material.defined = true;
  a.material.colour = 4;
  a.material.curve_key = curve_key;
  a.material.mu_r = 1000.0;
  return a;
}

TplArea embedded_air_area(TplPoint ref) {
  TplArea a;
  a.ref = ref;
  return a;
}

TplArea shaft_ring_area(TplPoint ref, int curve_key) {
  const MagnetDefaults& m = *state().model.magnet;
  TplArea a;
  a.ref = ref;
  a.name = "Shaf";
  a.colour = 6;
  a.group = "Shaf";
  a.new_subregion = true;
  a.material.defined = true;
  a.material.conductor = true;
  a.material.colour = 6;
  a.material.curve_key = curve_key;
  // Unlike the iron areas with their fixed permeability of 1000, the shaft takes permeability and
  // conductivity from the current magnet defaults, so these must be set before the call.
  a.material.mu_r = m.conrelperm;
  a.material.conductivity = m.conduct;
  return a;
}

// ---- Air-gap band ---------------------------------------------------------------------------

void add_embedded_band(const EmbeddedBand& b, std::vector<TplChain>& chains,
                       std::vector<TplArea>& areas) {
  // The band has two layers that meet at half its height; the inner one reaches from the pole
  // contour to r1, the outer one from r1 to r2.
  const double r1 = b.ra + 0.5 * b.height, r2 = b.ra + b.height;
  const double c = std::cos(b.pitch), s = std::sin(b.pitch);
  const TplPoint p13{r1, 0.0}, p14{r2, 0.0}, p15{r2 * c, r2 * s}, p16{r1 * c, r1 * s};
  TplChain g;
  g.kind = TplChainKind::line_dist;
  g.a = b.contour_start;
  g.b = p13;
  g.dist = b.h;
  chains.push_back(g);
  chains.push_back(tpl_chain(TplChainKind::line, p13, p14, 2));
  // Both arcs carry the same number of nodes, so the nodes on the two sides of the outer layer
  // face each other.
  chains.push_back(tpl_chain(TplChainKind::arc_origin, p13, p16, b.arc_nodes));
  chains.push_back(tpl_chain(TplChainKind::arc_origin, p14, p15, b.arc_nodes));
  chains.push_back(tpl_chain(TplChainKind::line, p15, p16, 2));
  // g keeps its kind and node distance, so the closing edge at the far end of the pitch is divided
  // like the one at the start.
  g.a = p16;
  g.b = b.contour_end;
  chains.push_back(g);
  // The reference points sit at a quarter of the pitch and at mid-height of the layers: ra 50 and
  // height 1 give radii 50.25 and 50.75.
  const double q = 0.25 * b.pitch;
  for (const double r : {b.ra + 0.25 * b.height, b.ra + 0.75 * b.height}) {
    TplArea a;
    a.ref = {r * std::cos(q), r * std::sin(q)};
    areas.push_back(a);
  }
}

void finish_embedded_band(double ra, double height) {
  TplGeomState& tpl = ndchn_state().tpl;
  // attach_embedded_start_hooks reads flag 0 at the next start-up and then treats the band as
  // done, so this belongs after the band has been built.
  tpl.airgap_band_flags[1] = 1;
  tpl.airgap_band_flags[0] = 1;
  state().base.machine->fc_radius = static_cast<float>(ra + 0.75 * height);
}

// ---- Magnets --------------------------------------------------------------------------------

double embedded_magnet_orientation(int kind, double axis_deg, int poles_total, bool stator) {
  if (kind == 1) return axis_deg;
  if (std::abs(kind) == 3) {
    // The result depends on the pole pairs and not on the magnet's axis: 8 poles and kind 3 give
    // 4, kind -3 gives -4, and a stator reverses the sign.
    const double v = (poles_total / 2) * kind / 3.0;
    return stator ? -v : v;
  }
  return 0.0;
}

double embedded_magnet_remanence(int kind, int group, double br) {
  // For kinds up to 2, negative ones included, the second group gets the opposite sign. For kind 3
  // both groups keep the same remanence.
  return group == 2 && kind <= 2 ? -br : br;
}

TplMagnetResult define_embedded_magnets(const EmbeddedMagnets& m, const TplFrameContext& ctx) {
  using embedded_magnet_parts_detail::kEmbeddedDegPerRad;
  TplMagnetResult result;
  const int first = tpl_first_group_count(ctx.generated);
  for (int group = 1; group <= 2; ++group) {
    const int count = group == 1 ? first : ctx.generated - first;
    const float br = static_cast<float>(embedded_magnet_remanence(m.kind, group, m.br));
    // The subregion key starts at 0 for each group and is carried from magnet to magnet, so a
    // group shares one subregion.
    int sr = 0;
    for (int j = 0; j < count; ++j) {
      // The groups alternate along the circumference: with a pitch of 45 degrees and start 0,
      // group 1 lies at 0, 90, 180 and group 2 at 45, 135, 225.
      const double alpha = ctx.start_angle + (group == 1 ? 0.0 : ctx.pitch) + 2.0 * j * ctx.pitch;
      const double shift = group == 1 ? 0.0 : m.second_group_shift * ctx.pitch;
      const std::vector<TplPoint>& points =
          group == 2 && !m.second_points.empty() ? m.second_points : m.points;
      for (std::size_t i = 0; i < points.size(); ++i) {
        // The extra shift of the second group moves the point alone; the axis below is taken from
        // alpha without it.
        const FloatPoint p = turn_point(points[i], alpha + shift);
        // A point without an axis of its own is given the middle of the pitch.
        const double axis = i < m.axes.size() ? m.axes[i] : ctx.half_pitch;
        const double axis_deg = (axis + alpha) * kEmbeddedDegPerRad;
        const double orient =
            m.orientation ? m.orientation(group, i, axis_deg)
                          : embedded_magnet_orientation(m.kind, axis_deg, m.poles_total, m.stator);
        sel_se_subregion(p.x, p.y, 0, sr, "PMag", group);
        def_magnet_at(p.x, p.y, group, br, static_cast<float>(m.mu_r),
                      static_cast<float>(orient), 1.0f, static_cast<float>(m.kind));
        // Later points overwrite earlier ones, so the result ends with the last point of group 1.
        // If that group has no points, any is not set here and no reference entry is written.
        if (group == 1) {
          result.any = true;
          result.first_group_sr = sr;
          result.x = p.x;
          result.y = p.y;
        }
      }
    }
  }
  if (m.ref_entry && result.any) {
    SrRefTable& table = ndchn_state().tpl.sr_ref_table;
    table.entry(5) = {result.first_group_sr, static_cast<float>(result.x),
                      static_cast<float>(result.y), 6, 1, m.ref_word};
    table.counts = {5, 5};
  }
  return result;
}

int embedded_subregion_at(float x, float y) {
  int ele = 0, status = 0;
  find_ele_at_xy(x, y, ele, status);
  // A point outside the elements, or an element that belongs to no region, yields 0, so callers
  // can test for a subregion without a separate status.
  if (ele <= 0) return 0;
  const int se = db().ele_table.sekey[static_cast<std::size_t>(ele)];
  return se > 0 ? db().se_table.srkey[static_cast<std::size_t>(se)] : 0;
}

// ---- Element budget -------------------------------------------------------------------------

long EmbeddedBudgetCounter::limit(int numel0) const {
  return numel0 <= rule_.empty_max ? rule_.empty_limit : rule_.limit;
}

bool EmbeddedBudgetCounter::rejected(long elements) {
  const long before = previous_ < 0 ? rule_.first_compare : previous_;
  // The count of passes without a change is not reset by a pass that does change. True means
  // another attempt: the third unchanged pass ends it, and so does reaching max_passes, even if
  // the limit is still exceeded.
  if (elements == before) ++unchanged_;
  previous_ = elements;
  ++passes_;
  return unchanged_ <= 2 && passes_ < rule_.max_passes;
}

double EmbeddedBudgetCounter::next_nodedist(double nodedist) const {
  // The step starts from the effective node distance, so an entry of 0 counts as 1 and becomes
  // 1.25. 2.5 becomes 2.75, which then grows by 0.5 to 3.25.
  const double nd = embedded_node_factor(nodedist).nodedist;
  return nd > 2.5 ? nd + 0.5 : nd + 0.25;
}

void attach_embedded_budget(TplHooks& hooks, const EmbeddedBudgetRule& rule) {
  struct Shared {
    EmbeddedBudgetCounter counter;
    long elements = 0;
  };
  // The two callbacks share one counter through the shared pointer, which keeps it alive after
  // this function returns and carries the pass history from one rebuild to the next.
  auto shared = std::make_shared<Shared>(Shared{EmbeddedBudgetCounter(rule), 0});
  hooks.coarsen = nullptr;
  hooks.element_limit = [shared](int numel0) {
    // Asked right after the pass, with the pass's elements in the model.
    shared->elements = get_numel();
    return shared->counter.limit(numel0);
  };
  hooks.coarsen_for = [shared, rule](TplPar& par, long) {
    // This uses the element number stored by element_limit, so that hook must have run for the
    // same pass. The node distance in par is coarsened even when the answer is false.
    const bool check = shared->counter.rejected(shared->elements);
    float& nd = par.at(rule.nodedist_index);
    nd = static_cast<float>(shared->counter.next_nodedist(nd));
    if (rule.clear_inside_diam) state().model.tpl_params->inside_diam = 0.0f;
    return check;
  };
}

}  // namespace quelm::model
