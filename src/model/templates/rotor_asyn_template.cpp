#include "model/templates/rotor_asyn_template.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "grf/view_state.h"
#include "io/units/fortran_io.h"
#include "model/chains/ndchn_arc.h"
#include "model/chains/ndchn_line.h"
#include "model/chains/ndchn_state.h"
#include "model/chains/ndchn_store.h"
#include "model/chains/ndchn_variants.h"
#include "model/db/db_elements.h"
#include "model/draw/coord_axes.h"
#include "model/draw/draw_primitives.h"
#include "model/draw/model_drawing.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/geometry/coord_helpers.h"
#include "model/geometry/window_extent.h"
#include "model/materials/material_assignment.h"
#include "model/mesh/mesh_at_point.h"
#include "model/regions/boundary_conditions.h"
#include "model/regions/subregions.h"
#include "model/templates/rotor_shaft_sector.h"
#include "model/templates/template_airgap.h"
#include "model/transform/ndchn_copies.h"

namespace quelm::model {

namespace {

struct Pt {
  float x = 0.0f, y = 0.0f;
};

float dist(Pt a, Pt b) { return std::hypot(b.x - a.x, b.y - a.y); }

Pt turned(Pt p, float angle) {
  float r = 0.0f, phi = 0.0f;
  cart_to_pol(p.x, p.y, r, phi);
  Pt q;
  pol_to_cart(r, phi + angle, q.x, q.y);
  return q;
}

Pt polar(float r, float phi) {
  Pt q;
  pol_to_cart(r, phi, q.x, q.y);
  return q;
}

// Restores the pick distance on every return.
class PickDistance {
 public:
  explicit PickDistance(float factor) : saved_(grf::view().max_dist) {
    grf::view().max_dist *= factor;
  }
  ~PickDistance() { grf::view().max_dist = saved_; }
  PickDistance(const PickDistance&) = delete;
  PickDistance& operator=(const PickDistance&) = delete;

 private:
  float saved_;
};

// Lays the chains of the half slot, each turned by rho about the origin.
struct Layer {
  float rho;

  void line(Pt a, Pt b, int n) const {
    float x2 = b.x, y2 = b.y;
    ndchn_line(a.x, a.y, x2, y2, n, rho);
  }
  int line_n(Pt a, Pt b, float d) const {
    int n = 0;
    ndchn_line_n(a.x, a.y, b.x, b.y, d, n, rho);
    return n;
  }
  void half_first(Pt a, Pt b, int n) const { ndchn_line_half_first(a.x, a.y, b.x, b.y, n, rho); }
  // Arc about the origin.
  void arc0(Pt a, Pt b, int n) const {
    float r1 = 0.0f, p1 = 0.0f, r2 = 0.0f, p2 = 0.0f;
    cart_to_pol(a.x, a.y, r1, p1);
    cart_to_pol(b.x, b.y, r2, p2);
    ndchn_arc_center(r1, p1, r2, p2, n, rho);
  }
  // Arc about (xc, yc) whose distance from the centre steps towards `radius`.
  void slot_arc(Pt a, Pt b, float xc, float yc, float radius, int n) const {
    float r1 = 0.0f, p1 = 0.0f, r2 = 0.0f, p2 = 0.0f;
    cart_to_pol(a.x, a.y, r1, p1);
    cart_to_pol(b.x, b.y, r2, p2);
    ndchn_slot_arc(r1, p1, r2, p2, xc, yc, radius, n, rho);
  }
  void rounding(const EllipticRounding& e, float d) const {
    std::vector<float> xs, ys;
    elliptic_rounding_points(e, d, xs, ys);
    for (std::size_t i = 0; i < xs.size(); ++i) {
      const Pt p = turned({xs[i], ys[i]}, rho);
      xs[i] = p.x;
      ys[i] = p.y;
    }
    int status = 0;
    ndchn_store(static_cast<int>(xs.size()), xs, ys, status, 1);
  }
};

// Meshes the region around p; a failure of the mesher marks the run.
void mesh_at(Pt p, int& ierr) {
  int status = 0;
  mesh_se_at_point(p.x, p.y, status);
  if (status != 0) ierr = 1;
}

// Puts the superelement at p into subregion sr (0: a new one, its key returned).
void subregion_at(Pt p, int& sr, int colour) {
  sel_se_subregion(p.x, p.y, 0, sr, std::string(17, ' '), colour);
}

void use_polar_system() {
  if (control().coord_system == kCoordPolar) return;
  draw_coord_axes(grf::view().background_colour, 1, 0);
  control().coord_system = kCoordPolar;
  draw_coord_axes(1, 0, 0);
}

}  // namespace

int elliptic_rounding_points(const EllipticRounding& e, float dist, std::vector<float>& xs,
                             std::vector<float>& ys) {
  const float len = kPi / 4.0f * (1.5f * (e.a + e.b) - std::sqrt(e.a * e.b));
  int n = nint(len / dist) + 1;
  if (n <= 2) n = 3;
  const float chord = len / static_cast<float>(n);
  const float side = e.up ? 1.0f : -1.0f;
  xs.assign(1, e.xs);
  ys.assign(1, e.ys);
  float e_prev = e.a, d_prev = 0.0f;
  for (int k = 2; k <= n && e_prev > 0.0f; ++k) {
    float u = e_prev, d = d_prev;
    // Along the ellipse in steps of a/100 until the chord from the previous point is reached.
    while (u > -e.a) {
      u -= e.a / 100.0f;
      d = std::sqrt(std::max(0.0f, e.b * e.b - u * u * e.b * e.b / (e.a * e.a)));
      if (std::hypot(u - e_prev, d - d_prev) >= chord) break;
    }
    e_prev = u;
    d_prev = d;
    const float x = e.x0 + u;
    if (x > e.xe) {
      xs.push_back(x);
      ys.push_back(e.y0 + side * d);
    }
  }
  xs.push_back(e.xe);
  ys.push_back(e.ye);
  return n;
}

std::string airgap_summary_line(const std::string& step_text, int new_elements) {
  std::string line = "      Airgap mesh width: ";
  line += step_text.substr(0, 6);
  line += " [Degr]       Number of Elements: ";
  line += io::fmt_string("( I6 )", new_elements);
  line.resize(80, ' ');
  return line;
}

void nodechain_rotor_asyn_main(std::array<float, 30>& par, const std::array<float, 10>& gpar,
                               const std::array<std::int32_t, 10>& ipar, int& ierr, int side_flag,
                               int shaft_flag, const std::array<float, 4>& materials) {
  auto p = [&par](int i) -> float& { return par.at(static_cast<std::size_t>(i - 1)); };
  auto mm = [&p](int i) { return std::abs(p(i)) * 0.001f; };
  TplGeomState& tpl = ndchn_state().tpl;
  const bool nodes = control().ndchn_with_nodes != 0;

  // 1. Start.
  const int numel0 = get_numel();
  if (numel0 < 3) {
    tpl.stator_rotor_present = {0, 0};
    tpl.airgap_band_flags[0] = 0;
    tpl.airgap_band_flags[2] = 0;
    tpl.airgap_angle_step = 0.0f;
  }
  use_polar_system();
  PickDistance pick(1e-5f);
  redraw_pictures();

  // 2. Parameters.
  const float di1 = mm(1), di2 = mm(2), delta = mm(3);
  float bs2 = mm(4), hs2 = mm(5);
  const float h32 = mm(7), b42 = mm(8), h42 = mm(9), b52 = mm(10), b62 = mm(11), h52 = mm(12),
              h62 = mm(13), h72 = mm(14);
  const float ri = di2 / 2.0f, ro = di1 / 2.0f - delta;
  tpl.part_radii = {ri, ro};
  hs2 = std::max(0.0002f, hs2);
  bool closed = false;
  if (bs2 < 0.0009f) {
    closed = true;
    bs2 = 1.5f * hs2;
  }
  const float coeff = p(15);
  const float c = coeff < 1.0f ? 1.0f : coeff;
  const float c4 = coeff < 1.0f ? 1.0f : std::pow(coeff, 0.4f);
  const float c8 = coeff < 1.0f ? 1.0f : std::pow(coeff, 0.8f);
  const int n_tot = ipar[0], n_gen = ipar[1];
  tpl.slot_counts = {n_tot, n_gen};

  // The slot count is checked before the pitch is divided by it.
  if (n_tot < 3) {
    write_mess(" Number of teeth not defined ");
    ierr = 1;
    return;
  }

  // 3. Air gap.
  float g = 2.0f * delta / 3.0f;
  bool band = false;
  if (tpl.airgap_band_flags[0] == 0) {
    if (g >= 1e-6f) {
      band = true;
      p(20) = 1.0f;
    } else {
      g = 0.0f;
    }
  }
  tpl.airgap_mesh_width = g;
  float step = tpl.airgap_angle_step;
  if (step == 0.0f) calc_airgap_mesh_step(tpl.airgap_mesh_width, ro, step);
  const float tau = 2.0f * kPi / static_cast<float>(n_tot);
  const float rho = (gpar[2] - 90.0f) * kPi / 180.0f + tau / 2.0f;
  const int a3 = nint((tau / 2.0f) / (step * 1.5f * c4));
  const int n_out = a3 + 1;
  const int n_band = 2 * a3 + 1;
  const std::string step_text = io::fmt_string("( F7.3 )", 180.0f * step / kPi);
  tpl.airgap_angle_step = step;
  tpl.airgap_mesh_width = ro * step;
  const float h = tpl.airgap_mesh_width;

  // 4. Special shapes: an open single bar, and the width of the bridge.
  float bb;
  if (hs2 == 0.001f && h32 == 0.0f && h42 == 0.0f && h52 == 0.0f) {
    bs2 = b52;
    bb = b52;
  } else if (h32 != 0.0f || h42 != 0.0f) {
    bb = b42;
  } else if (h52 != 0.0f) {
    bb = bs2;
  } else {
    bb = b52;
  }

  // 6. Materials.
  int iron_key = current_curve_key(), shaft_key = iron_key;
  float iron_mu = 1000.0f, shaft_mu = 1000.0f;
  if (materials[0] != 0.0f || materials[2] != 0.0f) {
    iron_key = nint(materials[0]);
    iron_mu = materials[1];
    shaft_key = nint(materials[2]);
    shaft_mu = materials[3];
  }

  // 7. Key points of the half slot (index = point number).
  const float s = std::sin(tau / 2.0f), co = std::cos(tau / 2.0f);
  const float w = ro - hs2, yc = w - h32 / 2.0f, u = w - h32, v = u - h42, yt = v - h52,
              yb = yt - h62;
  auto on_circle = [](float half_width, float r) {
    return Pt{half_width, std::sqrt(r * r - half_width * half_width)};
  };
  std::array<Pt, 22> P{};
  P[1] = {0.0f, ro};
  P[2] = on_circle(bs2 / 2.0f, ro);
  P[3] = on_circle(bs2 / 2.0f, w);
  P[4] = {0.0f, w};
  P[5] = P[3];
  P[6] = on_circle(h32 / 2.0f + bs2 / 2.0f, yc);
  P[7] = on_circle(bb / 2.0f, u);
  P[8] = {0.0f, u};
  P[9] = {0.0f, v};
  P[10] = on_circle(bb / 2.0f, v);
  P[11] = on_circle(b52 / 2.0f, yt);
  P[12] = on_circle(b62 / 2.0f, yb);
  P[13] = {0.0f, yb - h72};
  P[14] = {0.0f, ri};
  P[15] = {ri * s, ri * co};
  P[16] = {yb * s, yb * co};
  const float r17 = h32 > 0.0f ? yc : std::hypot(P[11].x, P[11].y);
  P[17] = {r17 * s, r17 * co};
  P[18] = {0.0f, 0.0f};
  P[19] = {ro * s, ro * co};
  P[20] = P[2];

  // 8. First drawing window.
  {
    Pt lo = turned(P[1], rho), hi = lo;
    for (int i = 2; i <= 20; ++i) {
      const Pt q = turned(P[static_cast<std::size_t>(i)], rho);
      lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
      hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
    }
    set_window_extent(lo.x, lo.y, hi.x, hi.y, 1);
  }

  // 9. Node counts.
  const float m_dist = 4.5f * h * c;
  std::array<int, 21> N{};
  for (int i = 1; i <= 20; ++i) {
    const float d = dist(P[static_cast<std::size_t>(i)], P[static_cast<std::size_t>(i + 1)]);
    const float unit = (i >= 10 && i <= 16) ? 3.0f * h * c8 : m_dist;
    N[static_cast<std::size_t>(i)] = std::max(2, nint(d / unit) + 1);
  }
  const float rc = P[3].y - yc;
  const int q = nint((kPi * rc / 2.0f) / (4.5f * h * c8)) + 1;
  int n5 = q;
  if (q > 3) {
    n5 = std::min(q, 6);
  } else if (rc > 0.0f) {
    n5 = 4;
  }
  const int n6 = n5;
  N[1] = nint(dist(P[1], P[2]) / (1.5f * h * c4)) + 1;
  N[14] = std::max(4, N[14]);
  const float d8 = 4.5f * h * c8;

  // 10./11. Node chains of the half slot.
  const Layer lay{rho};
  lay.arc0(P[2], P[1], N[1]);
  lay.line_n(P[2], P[3], 2.5f * h * c4);
  lay.arc0(P[3], P[4], N[1]);
  lay.line_n(P[4], P[1], 2.5f * h * c4);
  if (h32 > 0.0f) {
    lay.slot_arc(P[6], P[3], bs2 / 2.0f, yc, rc, n5);
    lay.slot_arc(P[7], P[6], bs2 / 2.0f, yc, rc, n6);
    lay.line(P[4], P[8], std::max(4, n5 + n6 - 2));
  }
  const int n_bridge = lay.line_n(P[7], P[10], 4.5f * h * c4);
  lay.line(P[8], P[9], n_bridge);
  if (h32 != 0.0f) lay.line(P[7], P[8], N[7]);
  // The bottom of the bridge separates it from the bar whenever the bridge has a height.
  if (h42 != 0.0f) lay.line(P[9], P[10], N[7]);
  if (h32 == 0.0f) lay.arc0(P[7], P[3], nint(dist(P[3], P[7]) / d8) + 1);
  if (h52 > 0.0f) {
    lay.rounding({bb / 2.0f, yt, b52 / 2.0f - bb / 2.0f, P[10].y - yt, true, P[11].x, P[11].y,
                  P[10].x, P[10].y},
                 d8);
  } else {
    lay.arc0(P[11], P[10], nint(dist(P[10], P[11]) / d8) + 1);
  }
  if (h72 > 0.0f) {
    lay.rounding({0.0f, yb, b62 / 2.0f, std::abs(P[13].y - yb), false, P[12].x, P[12].y, P[13].x,
                  P[13].y},
                 d8);
  } else if (nodes) {
    lay.line_n(P[12], P[13], d8);
  }
  if (nodes) lay.line_n(P[9], P[13], d8);
  if (h52 == 0.0f && h72 == 0.0f) {
    lay.half_first(P[11], P[12], N[11]);
  } else {
    lay.line(P[11], P[12], N[11]);
  }
  if (nodes) lay.line_n(P[13], P[14], d8);
  lay.arc0(P[15], P[14], N[14]);
  lay.line_n(P[17], P[15], d8);
  lay.line_n(P[17], P[19], d8);
  lay.arc0(P[19], P[20], n_out);
  {
    const Pt end = h32 > 0.0f ? P[6] : P[11];
    float r_a = 0.0f, a_a = 0.0f, r_b = 0.0f, a_b = 0.0f;
    cart_to_pol(P[17].x, P[17].y, r_a, a_a);
    cart_to_pol(end.x, end.y, r_b, a_b);
    const float len = r_a * std::abs(a_b - a_a);
    lay.arc0(P[17], end, std::max(3, nint(len / d8) + 1));
  }

  // 12. Air-gap band of the rotor (only inside the automatic design).
  const bool band_laid = band && tpl.auto_design_mode == 1;
  if (band_laid) {
    tpl.airgap_band_flags[0] = 1;
    const float phi_t = kPi / 2.0f - tau / 2.0f;
    for (const float r : {ro + g / 2.0f, ro + g}) lay.arc0(polar(r, phi_t), polar(r, kPi / 2.0f), n_band);
    for (const float turn : {rho, rho - tau / 2.0f}) {
      const Layer radial{turn};
      radial.line_n({0.0f, ro}, {0.0f, ro + g / 2.0f}, h);
      radial.line_n({0.0f, ro + g / 2.0f}, {0.0f, ro + g}, h);
    }
    if (nodes) {
      for (const float r : {ro + g / 4.0f, ro + 0.75f * g})
        mesh_at(polar(r, kPi / 2.0f - tau / 8.0f + rho), ierr);
    }
  }

  // 13. Regions.
  if (nodes) {
    auto centroid = [&P](int i, int j, int k) {
      const Pt a = P[static_cast<std::size_t>(i)], b = P[static_cast<std::size_t>(j)],
               d = P[static_cast<std::size_t>(k)];
      return Pt{(a.x + b.x + d.x) / 3.0f, (a.y + b.y + d.y) / 3.0f};
    };
    const Pt s1 = turned(centroid(1, 2, 3), rho);
    const Pt s2 = turned({(P[3].x + P[6].x) / 2.0f, (P[3].y + P[6].y) / 2.0f}, rho);
    const Pt s3 = turned({P[7].x / 2.0f, (P[7].y + P[10].y) / 2.0f}, rho);
    const Pt s4 = turned(centroid(9, 13, 11), rho);
    const Pt s6 = turned(centroid(11, 17, 16), rho);
    const Pt s7 = turned(centroid(2, 17, 19), rho);
    const bool opening = bs2 != 0.0f && hs2 != 0.0f;
    if (opening && !closed) {
      int sr = 0;
      mesh_at(s1, ierr);
      subregion_at(s1, sr, 3);
    }
    if (h32 != 0.0f) {
      int sr = 0;
      mesh_at(s2, ierr);
      subregion_at(s2, sr, 1);
    }
    if (bb != 0.0f && h42 != 0.0f) {
      int sr = 0;
      mesh_at(s3, ierr);
      subregion_at(s3, sr, 6);
    }
    {
      int sr = 0;
      mesh_at(s4, ierr);
      subregion_at(s4, sr, 10);
    }
    int tooth = 0;
    draw_symbol(s6.x, s6.y, 1, 3);
    mesh_at(s6, ierr);
    subregion_at(s6, tooth, 15);
    def_mat_fm_full(s6.x, s6.y, 4, iron_key, iron_mu);
    if (h32 > 0.0f || hs2 > 0.0f) {
      draw_symbol(s7.x, s7.y, 1, 3);
      mesh_at(s7, ierr);
      subregion_at(s7, tooth, 15);
      def_mat_fm_full(s7.x, s7.y, 4, iron_key, iron_mu);
    }
    if (opening && closed) {
      mesh_at(s1, ierr);
      subregion_at(s1, tooth, 4);
      def_mat_fm_full(s1.x, s1.y, 4, iron_key, iron_mu);
    }
  }

  // 14. Mirror and shaft.
  const float y1 = band_laid ? ro + g : ro;
  const bool about_axis = side_flag == 1;
  {
    Pt a = about_axis ? Pt{0.0f, y1} : P[15];
    Pt b = about_axis ? P[14] : Pt{y1 * s, y1 * co};
    a = turned(a, rho);
    b = turned(b, rho);
    if (nodes) {
      draw_symbol(a.x, a.y, 1, 3);
      draw_symbol(b.x, b.y, 1, 3);
    }
    int status = 0;
    mirror_ndchn(a.x, a.y, b.x, b.y, status);
    if (status != 0) {
      ierr = 1;
      return;
    }
  }
  if (shaft_flag == 1) {
    ShaftSectorArgs shaft;
    shaft.theta0_deg = gpar[2];
    shaft.n_total = n_tot;
    shaft.n_gen = n_gen;
    shaft.side_flag = about_axis ? 1 : 0;
    shaft.curve_key = static_cast<float>(shaft_key);
    shaft.mu_r = shaft_mu;
    if (materials[0] == 0.0f && materials[2] == 0.0f) shaft.curve_key = 0.0f;
    rotor_shaft_sector(di2, shaft);
  }
  if (nodes) {
    redraw_pictures();
    draw_model();
  }

  // 15. Copies round the rotor. The outer corners lie on the outermost circle of the part.
  std::array<Pt, 4> corner;
  const Pt first_out = about_axis ? Pt{y1 * s, y1 * co} : Pt{y1 * std::sin(tau), y1 * std::cos(tau)};
  const Pt second_out = about_axis ? Pt{-y1 * s, y1 * co} : Pt{0.0f, y1};
  if (shaft_flag == 1) {
    corner = {Pt{0.0f, 0.0f}, first_out, second_out, Pt{0.0f, 0.0f}};
  } else if (about_axis) {
    corner = {P[15], first_out, second_out, Pt{-P[15].x, P[15].y}};
  } else {
    corner = {Pt{ri * std::sin(tau), ri * std::cos(tau)}, first_out, second_out, P[14]};
  }
  std::array<float, 4> cx{}, cy{};
  for (std::size_t i = 0; i < 4; ++i) {
    const Pt t = turned(corner[i], rho);
    cx[i] = t.x;
    cy[i] = t.y;
    if (nodes) draw_symbol(t.x, t.y, 1, 3);
  }
  if (n_gen > 1) {
    std::array<float, 4> kx = cx, ky = cy;
    int status = 0;
    rotate_copy_ndchn(kx[0], ky[0], kx[1], ky[1], kx[2], ky[2], kx[3], ky[3], n_gen - 1, status);
    if (status != 0) {
      ierr = 1;
      return;
    }
  }

  if (!nodes) {
    // 17. Contour only: the window shows every pitch.
    set_window_rotated(4, cx.data(), cy.data(), n_gen, tau);
    return;
  }

  // 16. Finish: air-gap corners, the value zero on the inner circle, the summary.
  save_airgap_corners(cx, cy, tau, ri, ro, n_gen);
  draw_model();
  // The absolute angle of the first side of the first pitch and of the last side of the last.
  const float theta_start = gpar[2] * kPi / 180.0f - (about_axis ? 0.0f : tau / 2.0f);
  const float theta_end = theta_start + static_cast<float>(n_gen) * tau;
  Pt in_end = polar(ri, theta_end), in_start = polar(ri, theta_start);
  draw_symbol(in_end.x, in_end.y, 2, 3);
  draw_symbol(in_start.x, in_start.y, 4, 3);
  tpl.side_corner_x[1] = in_end.x;
  tpl.side_corner_y[1] = in_end.y;
  tpl.side_corner_x[2] = in_start.x;
  tpl.side_corner_y[2] = in_start.y;
  // With the shaft the inner circle lies inside the model and keeps no condition.
  if (shaft_flag != 1) def_bcond_line(in_end.x, in_end.y, in_start.x, in_start.y);
  const Pt out_end = polar(ro, theta_end), out_start = polar(ro, theta_start);
  draw_symbol(out_end.x, out_end.y, 2, 3);
  draw_symbol(out_start.x, out_start.y, 1, 3);
  tpl.airgap_corner_x[2] = out_end.x;
  tpl.airgap_corner_y[2] = out_end.y;
  tpl.airgap_corner_x[3] = out_start.x;
  tpl.airgap_corner_y[3] = out_start.y;
  write_mess_at(23, 1, -80, "");
  write_mess_at(23, 1, 5, airgap_summary_line(step_text, get_numel() - numel0));
  tpl.done_flag = 1;
  tpl.stator_rotor_present[1] = 1;
}

}  // namespace quelm::model
