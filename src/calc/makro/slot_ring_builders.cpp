// The two slotted ring sector builders.
#include "calc/makro/slot_ring_builders.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/control_state.h"
#include "base/numbers.h"
#include "grf/view_state.h"
#include "model/chains/ndchn_arc.h"
#include "model/chains/ndchn_line.h"
#include "model/draw/coord_axes.h"
#include "model/draw/draw_primitives.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/draw/winding_drawing.h"
#include "model/geometry/coord_helpers.h"
#include "model/materials/material_assignment.h"
#include "model/mesh/mesh_at_point.h"
#include "model/regions/boundary_conditions.h"
#include "model/regions/subregions.h"
#include "model/templates/rotor_shaft_sector.h"
#include "model/transform/ndchn_copies.h"
#include "calc/makro/makro_auto_state.h"

namespace quelm::calc {

namespace slot_ring_file {
namespace {

struct Pt {
  float x = 0.0f, y = 0.0f;
};

float distance(Pt a, Pt b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Rotates p counter-clockwise about the origin by an angle in radians; build uses it to carry
// points from the slot-axis frame to their place in the machine.
Pt turned(Pt p, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  return {c * p.x - s * p.y, s * p.x + c * p.y};
}

// The ring in metres and its key points in the frame of the slot axis.
struct Ring {
  // Lengths are in metres and m is half a slot pitch in radians. In this frame the slot axis is
  // the y axis: a and d lie on it, b and cc on the pitch edge, and pe to pm belong to the slot.
  float ra = 0, ri = 0, c = 0, h = 0, e = 0, f = 0, g = 0, k = 0, dn = 0, m = 0;
  bool round = false;
  Pt a, b, cc, d, pe, pf, pg, ph, pm;
};

Ring ring_of(const model::TplPar& par, int q) {
  Ring r;
  // Dividing mm by 2000 turns diameters and full widths into radii and half widths in metres,
  // while values that are already radii are divided by 1000: par[0] = 200 gives ra = 0.1.
  r.ra = std::fabs(par[0]) / 2000.0f;
  r.ri = std::fabs(par[1]) / 2000.0f;
  r.c = std::fabs(par[2]) / 1000.0f;
  r.h = std::fabs(par[3]) / 1000.0f;
  r.e = std::fabs(par[4]) / 2000.0f;
  r.f = std::fabs(par[5]) / 2000.0f;
  r.g = std::fabs(par[6]) / 2000.0f;
  r.k = std::fabs(par[14]);
  r.round = par[3] != 0.0f;
  // The target node distance is a fortieth of the ring's radial width, times k: ra 0.1, ri 0.05
  // and k 1 give 0.00125 m.
  r.dn = r.k * (r.ra - r.ri) / 40.0f;
  // slot_ring_counts passes q on unchecked, so a q below 1 is taken as 1 to keep the division
  // defined.
  const float tau = 2.0f * kPi / static_cast<float>(std::max(q, 1));
  r.m = tau / 2.0f;
  r.a = {0.0f, r.ra};
  r.b = {r.ra * std::sin(r.m), r.ra * std::cos(r.m)};
  r.cc = {r.ri * std::sin(r.m), r.ri * std::cos(r.m)};
  r.d = {0.0f, r.ri};
  const float half = r.round ? r.h : r.e;
  r.pe = {0.0f, r.c - half};
  r.pf = {0.0f, r.c + half};
  r.pg = {r.g, r.c - r.e};
  r.ph = {r.f, r.c + r.e};
  // pm sits at x = h and at radius c from the origin; the max keeps the root real when h exceeds
  // c.
  r.pm = {r.h, std::sqrt(std::max(0.0f, r.c * r.c - r.h * r.h))};
  return r;
}

// One node more than the rounded number of steps, so that both ends count: a length of 0.01 with
// dn 0.00125 gives 8 + 1 = 9. dn must not be 0.
int count(Pt p, Pt q, float dn) { return model::nint(distance(p, q) / dn) + 1; }

SlotRingCounts counts_of(const Ring& r) {
  SlotRingCounts n;
  // The outer arc aims at steps of two thirds of dn (a sixtieth of the ring width, not a fortieth)
  // but stops at 6 nodes, so a long arc gets coarser steps.
  n.outer_arc = std::min(6, model::nint(distance(r.a, r.b) / (r.k * (r.ra - r.ri) / 60.0f)) + 1);
  n.de = count(r.d, r.pe, r.dn);
  n.ef = count(r.pe, r.pf, r.dn);
  // The piece between slot and outer radius keeps at least 4 nodes, however thin it is.
  n.fa = std::max(count(r.pf, r.a, r.dn), 4);
  n.edge = 2 * n.de + n.ef;
  n.inner_arc = count(r.cc, r.d, r.dn);
  return n;
}

void line(Pt p, Pt q, int n, float angle) {
  float x = q.x, y = q.y;
  model::ndchn_line(p.x, p.y, x, y, n, angle);
}

// An arc about the origin, counter-clockwise from p to q.
void arc(Pt p, Pt q, int n, float angle) {
  float r1 = 0, phi1 = 0, r2 = 0, phi2 = 0;
  model::cart_to_pol(p.x, p.y, r1, phi1);
  model::cart_to_pol(q.x, q.y, r2, phi2);
  model::ndchn_arc_center(r1, phi1, r2, phi2, n, angle);
}

// Unlike arc, this one turns about (xc, yc); its ends still go in as radius and angle about the
// origin.
void slot_arc(Pt p, Pt q, float xc, float yc, float radius, int n, float angle) {
  float r1 = 0, phi1 = 0, r2 = 0, phi2 = 0;
  model::cart_to_pol(p.x, p.y, r1, phi1);
  model::cart_to_pol(q.x, q.y, r2, phi2);
  model::ndchn_slot_arc(r1, phi1, r2, phi2, xc, yc, radius, n, angle);
}

void mark(Pt p) { model::draw_symbol(p.x, p.y, 1, 3); }

enum class Side { Outer, Inner };

void build(Side side, model::TplPar& par, model::TplGpar& gpar, model::TplIpar& ipar,
           int& mirrored, const std::array<float, 4>& materials, int& ierr) {
  const int q = ipar[0], n = ipar[1];
  // The refusal comes before any shared state is changed, so this return has nothing to restore.
  if (q < 1 || par[14] == 0.0f || n < 1) {
    model::message_ok_unless_script(" Slotted ring: slots Q >= 1, pitches n >= 1 and a coefficient k > 0 are needed! ");
    ierr = 1;
    return;
  }
  ierr = 0;
  model::switch_coord_system(kCoordPolar);
  float& max_dist = grf::view().max_dist;
  const float kept = max_dist;
  // max_dist is a shared view setting, reduced while this ring is built. From here on failures set
  // ierr and go on, so that the restore at the end is reached.
  max_dist *= side == Side::Outer ? 1e-5f : 1e-4f;
  model::del_all_bcond();

  const Ring r = ring_of(par, q);
  MakroAutoState& st = makro_auto_state();
  // These values describe the ring built last; a following build of the other side overwrites
  // them.
  st.ring_ri = r.ri;
  st.ring_ra = r.ra;
  st.ring_node_distance = r.dn;
  st.ring_q = q;
  st.ring_n = n;
  const float tau = 2.0f * kPi / static_cast<float>(q);
  const float theta = gpar[2];
  // Turns the slot axis from 90 degrees to half a pitch past the start angle. With theta 0 and q
  // 12, m is 15 degrees and a0 is -75, so the axis lands at 15 and the pitch covers 0 to 30
  // degrees.
  const float a0 = (theta - 90.0f) * kPi / 180.0f + r.m;
  const SlotRingCounts c = counts_of(r);

  if (side == Side::Outer) {
    Pt p1 = turned({st.points_x[0], st.points_y[0]}, 0.05f);
    st.points_x[0] = p1.x;
    st.points_y[0] = p1.y;
  }

  // The half pitch.
  arc(r.b, r.a, c.outer_arc, a0);
  line(r.b, r.cc, c.edge, a0);
  arc(r.cc, r.d, c.inner_arc, a0);
  line(r.d, r.pe, c.de, a0);
  line(r.pe, r.pf, c.ef, a0);
  line(r.pf, r.a, c.fa, a0);
  Pt slot_point;
  if (r.round) {
    // Both arcs run counter-clockwise about the slot centre, from the inner end over the side to
    // the outer end; the straight line pe to pf laid above closes the half slot.
    slot_arc(r.pe, r.pm, 0.0f, r.c, r.h, c.ef, a0);
    slot_arc(r.pm, r.pf, 0.0f, r.c, r.h, c.ef, a0);
    slot_point = {(r.pe.x + r.pf.x + r.pm.x) / 3.0f, (r.pe.y + r.pf.y + r.pm.y) / 3.0f};
  } else {
    line(r.pe, r.pg, count(r.pe, r.pg, r.dn), a0);
    line(r.pg, r.ph, c.ef, a0);
    line(r.ph, r.pf, count(r.ph, r.pf, r.dn), a0);
    // The centroid of three outline points serves as a point inside the half slot, where the
    // mesher is started.
    slot_point = {(r.pe.x + r.pf.x + r.ph.x) / 3.0f, (r.pe.y + r.pf.y + r.ph.y) / 3.0f};
  }
  slot_point = turned(slot_point, a0);

  // Mesh and iron.
  int key = 0;
  float mu = 1000.0f;
  if (side == Side::Outer) {
    if (materials[0] != 0.0f) {
      key = model::nint(materials[0]);
      mu = materials[1];
    } else {
      key = model::current_curve_key();
    }
  } else if (materials[0] == 0.0f && materials[2] == 0.0f) {
    key = model::current_curve_key();
  } else {
    // A non-zero second key alone also leads here: materials {0, 500, 3, 0} give the inner ring
    // key 0 with permeability 500, while the outer ring would take the current curve and 1000.
    key = model::nint(materials[0]);
    mu = materials[1];
  }
  Pt iron;
  if (side == Side::Outer) {
    const float radius = std::hypot(0.01f, (r.ra + r.ri) * std::cos(r.m) / 2.0f);
    iron = {radius * std::cos(0.05f), radius * std::sin(0.05f)};
  } else {
    // The centroid of cc, d and pe lies between the inner arc and the slot; this build also leaves
    // it in the shared points.
    iron = turned({(r.cc.x + r.d.x + r.pe.x) / 3.0f, (r.cc.y + r.d.y + r.pe.y) / 3.0f}, a0);
    st.points_x[16] = iron.x;
    st.points_y[16] = iron.y;
  }
  if (control().ndchn_with_nodes != 0) {
    int sr = 0;
    // A region the mesher refuses stays unmeshed, and the mesher has said why on the message
    // line; the build goes on with its other regions (the solutions find no elements there).
    (void)model::mesh_se_at_point(iron.x, iron.y);
    // Only the iron region gets a material here; the slot region is meshed without one. The inner
    // ring's assignment also takes the iron fraction from the shared state.
    model::sel_se_subregion(iron.x, iron.y, 0, sr, std::string(17, ' '), 15);
    if (side == Side::Outer)
      model::def_mat_fm_full(iron.x, iron.y, 4, key, mu);
    else
      model::lua_def_mat_fm(iron.x, iron.y, 4, key, mu, st.iron_fraction);
    (void)model::mesh_se_at_point(slot_point.x, slot_point.y);
  }
  model::redraw_pictures();
  model::draw_model();
  if (side == Side::Outer) mark(iron);

  // The mirror about the slot axis.
  mirrored = 1;
  Pt axis_out = turned(r.a, a0), axis_in = turned(r.d, a0);
  mark(axis_out);
  mark(axis_in);
  int status = 0;
  // A failed mirror sets ierr and later skips the copies, but the boundary arc and the corners are
  // still written.
  model::mirror_ndchn(axis_out.x, axis_out.y, axis_in.x, axis_in.y, status);
  if (status != 0) ierr = 1;
  model::redraw_pictures();

  // The zero-potential arc on one pitch and the ends of the sector.
  const float rb = side == Side::Outer ? r.ra : r.ri;
  Pt first{rb, 0.0f}, second{rb * std::cos(tau), rb * std::sin(tau)};
  const int refused = side == Side::Outer
                          ? model::def_bcond_line(first.x, first.y, second.x, second.y)
                          : model::def_bcond_line(second.x, second.y, first.x, first.y);
  if (refused != 0) ierr = 1;
  if (side == Side::Outer) {
    // The outer build fills corners 3 and 0, the inner one 2 and 1, so the sector has all four
    // only after both have run.
    st.corner_x[3] = rb, st.corner_y[3] = 0.0f;
  } else {
    st.corner_x[2] = rb, st.corner_y[2] = 0.0f;
  }
  mark(first);
  mark(second);
  // The angle of the whole sector: q 12 and n 3 give 90 degrees.
  const float end = static_cast<float>(n) * tau;
  const std::size_t corner = side == Side::Outer ? 0 : 1;
  st.corner_x[corner] = rb * std::cos(end);
  st.corner_y[corner] = rb * std::sin(end);
  model::redraw_pictures();

  // The copies round the axis.
  if (n > 1 && status == 0) {
    Pt b = turned(r.b, a0), cc = turned(r.cc, a0);
    // Negating x mirrors the pitch edge about the slot axis, which gives the far edge of the full
    // pitch; together with b and cc it bounds what is copied.
    Pt b2 = turned({-r.b.x, r.b.y}, a0), c2 = turned({-r.cc.x, r.cc.y}, a0);
    for (Pt p : {b, cc, b2, c2}) mark(p);
    int copy_status = 0;
    // One pitch already stands, so n pitches need n - 1 copies.
    model::rotate_copy_ndchn(cc.x, cc.y, b.x, b.y, b2.x, b2.y, c2.x, c2.y, n - 1, copy_status);
    if (copy_status != 0) ierr = 1;
  }
  if (side == Side::Outer) {
    const float t0 = theta * kPi / 180.0f;
    mark({r.ra * std::cos(t0), r.ra * std::sin(t0)});
    mark({r.ra * std::cos(t0 + end), r.ra * std::sin(t0 + end)});
  }
  model::draw_model();
  max_dist = kept;
}

}  // namespace
}  // namespace slot_ring_file

SlotRingCounts slot_ring_counts(const model::TplPar& par, int q) {
  return slot_ring_file::counts_of(slot_ring_file::ring_of(par, q));
}

void build_slot_ring_outer(model::TplPar& par, model::TplGpar& gpar, model::TplIpar& ipar,
                           int /*flag*/, int& mirrored, const std::array<float, 4>& materials,
                           int& ierr) {
  using namespace slot_ring_file;
  build(Side::Outer, par, gpar, ipar, mirrored, materials, ierr);
}

void build_slot_ring_inner(model::TplPar& par, model::TplGpar& gpar, model::TplIpar& ipar,
                           int /*flag*/, int& mirrored, const std::array<float, 4>& materials,
                           int& ierr) {
  using namespace slot_ring_file;
  build(Side::Inner, par, gpar, ipar, mirrored, materials, ierr);
}

}  // namespace quelm::calc
