/*
 * Turns the dimensions in `SpRotorCommon` into the numbered key points of one rotor pole pitch,
 * with the pole axis on the x axis and the pitch running from -TAUP/2 to +TAUP/2. `pitch_points`
 * drives a `Builder` over the caller's record and point set: shoe edge, shoe width correction,
 * core and suspension, surface and slot, then the core width correction. The order matters, since
 * each step reads points laid before it, and the half at negative y is mostly laid first and then
 * mirrored. Refusals are collected and reported after the geometry steps, and the pole count is
 * stored only when every check has passed. A corrected ALPHA is written back to the record even if
 * a later check ends the run.
 */
#include "model/templates/sp_rotor_points.h"

#include <cmath>
#include <numeric>

#include "base/dialogs.h"
#include "base/messages.h"
#include "model/geometry/coord_helpers.h"

namespace quelm::model {

namespace sp_points {


inline constexpr std::string_view kE30 =
    "E30: The width of the pole shoe too high!  corrected data!";
inline constexpr std::string_view kE31 = "E31: The width of the pole too high!  corrected data!";
inline constexpr std::string_view kE31Question =
    "The width of the pole too high!  corrected data?";
inline constexpr std::string_view kE32 = "E32: The additional airgap too wide! corrected data!";
inline constexpr std::string_view kE33 = "E33: The width of the winding too high! corrected data!";
inline constexpr std::string_view kE47Two =
    "E47: The width of T-Head suspension too high! corrected Data!";
inline constexpr std::string_view kE47 =
    "E47: The width of T-Head suspension too high! corrected Data";

bool given(double v) { return v != 0.0; }

// Coordinates are rounded to float first and the polar form is taken from the rounded values, so
// the two forms of a point describe the same place.
SpPoint from_xy(double x, double y) {
  SpPoint p;
  p.x = static_cast<float>(x);
  p.y = static_cast<float>(y);
  cart_to_pol(p.x, p.y, p.r, p.phi);
  return p;
}

SpPoint from_pol(double r, double phi) {
  SpPoint p;
  p.r = static_cast<float>(r);
  p.phi = static_cast<float>(phi);
  pol_to_cart(p.r, p.phi, p.x, p.y);
  return p;
}

// Reflects in the pole axis: y changes sign and the angle is computed afresh, while x stays
// exactly equal, so both halves of the pitch match.
SpPoint mirrored(const SpPoint& p) { return from_xy(p.x, -static_cast<double>(p.y)); }

// The point of the ray from the origin at angle beta on the circle of radius rho about (xc, 0).
SpPoint ray_on_circle(double beta, double rho, double xc) {
  // Putting the ray into the circle's equation gives a quadratic in the distance t. The larger
  // root is taken, the crossing on the far side; it is real only while rho is at least |xc
  // sin(beta)|.
  const double s = std::sin(beta), c = std::cos(beta);
  const double t = xc * c + std::sqrt(rho * rho - xc * xc * s * s);
  return from_xy(t * c, t * s);
}

// A point relative to the arc centre (xc, 0) in polar form, turned back into model frame.
SpPoint about_centre(double rho, double psi, double xc) {
  return from_xy(rho * std::cos(psi) + xc, rho * std::sin(psi));
}

// Works directly on the caller's record and points through references. `taup` is the pole pitch
// angle, `rsi` the radius RSI and `rr` the rotor surface radius on the pole axis, RSI - DELTAG.
struct Builder {
  SpRotorCommon& sp;
  SpPitchPoints& g;
  SpWorkValues& v;
  double taup, rsi, rr;
  std::string refusal;

  // Key points are indexed by their own number, counted from 1. They are stored as float, so `x()`
  // and `y()` return the rounded values and later steps build on exactly what was stored.
  SpPoint& k(int n) { return g.kp[static_cast<std::size_t>(n)]; }
  void xy(int n, double x, double y) { k(n) = from_xy(x, y); }
  void pol(int n, double r, double phi) { k(n) = from_pol(r, phi); }
  void mirror(int dst, int src) { k(dst) = mirrored(k(src)); }
  double x(int n) { return k(n).x; }
  double y(int n) { return k(n).y; }
  bool has_suspension() const {
    return given(v.DELTA) && (v.AUFH == 0.0 || v.AUFH == 1.0);
  }

  // Keeps the first refusal only. The steps go on after it, so a later message cannot hide the
  // first cause; `pitch_points` looks at the text once they are through.
  void refuse(std::string_view text) {
    if (refusal.empty()) refusal = text;
  }

  // The shoe edge point 1, point 2 and the surface arc (concentric, or eccentric through the
  // pole-centre point and point 1).
  void shoe_edge() {
    // With SINUS 1 the gap grows towards the shoe edge as DELTAG / cos. With TAUP = pi / P the
    // angle is ALPHA times 90 degrees: for ALPHA 0.7 it is 63 degrees and the edge gap is about
    // 2.2 DELTAG. At ALPHA 1 the cosine would vanish, hence the check in `pitch_points`.
    const double r1 =
        v.SINUS == 1 ? rsi - v.DELTAG / std::cos(v.P * taup * v.ALPHA * 0.5) : rr;
    pol(1, r1, -(taup * v.ALPHA) / 2.0);
    xy(2, rr - v.HSCH, y(1));
    if (v.SINUS == 1) {
      // Radius of the circle centred on the pole axis that passes through (rr, 0) and point 1.
      // With a drop a of 2 mm and |y| of 20 mm it is (4 + 400) / 4 = 101 mm, and the centre lies
      // at rr - 101 mm.
      const double a = rr - x(1);
      const double rho = (a * a + y(1) * y(1)) / (2.0 * a);
      g.eccentric = true;
      g.rho = static_cast<float>(rho);
      g.xc = static_cast<float>(rr - rho);
    } else {
      g.rho = k(1).r;
      g.xc = 0.0f;
    }
  }

  // Step 10: a shoe wider than the pole pitch is cut back to the inter-polar axis.
  void shoe_too_wide() {
    // Point 2 is tested rather than point 1: both have the same y, but point 2 has the smaller x
    // and so crosses the inter-polar axis first.
    if (!(k(2).phi < -taup / 2.0)) return;
    write_mess(kE30);
    const double y2 = std::tan(-taup / 2.0) * x(2);
    xy(2, x(2), y2);
    // Point 1 slides along the existing surface arc to the new y, so an eccentric arc keeps its
    // radius and centre. ALPHA is then recomputed to agree with the shortened shoe.
    const double x1 = g.eccentric ? std::sqrt(static_cast<double>(g.rho) * g.rho - y2 * y2) + g.xc
                                  : std::sqrt(rr * rr - y2 * y2);
    xy(1, x1, y2);
    if (!g.eccentric) g.rho = k(1).r;
    v.ALPHA = 2.0 * std::fabs(static_cast<double>(k(1).phi)) / taup;
  }

  // Steps 3 to 6 from the points 1 and 2.
  void pole_and_suspension() {
    const double half_core = -v.BPKO / 2.0;
    xy(3, x(2), half_core);
    xy(4, x(2) - v.HPK, half_core);
    // -1 stands for no suspension; later steps test for >= 0 before they touch the points 5 to 7
    // and their mirrors.
    g.suspension = has_suspension() ? static_cast<int>(v.AUFH) : -1;
    const bool flank_gap = given(v.DELTA_R) && g.suspension >= 0;
    if (g.suspension >= 0 && v.BHNG == 0.0)
      refuse(g.suspension == 0 ? "SP_ROTOR: a dovetail needs its neck width BHNG!"
                               : "SP_ROTOR: the T-heads need their neck width BHNG!");
    if (g.suspension == 0) {
      double c = x(4) - v.HSCHW;
      // A gap DELTA_R between pole and yoke pushes the whole suspension inwards by the same
      // amount, so c is reduced too. The points 39 and 40 are the yoke side of that gap, opposite
      // 4 and 5.
      if (flank_gap) {
        xy(39, x(4) - v.DELTA_R, half_core);
        xy(40, x(4) - v.DELTA_R, -v.BHNG / 2.0);
        c -= v.DELTA_R;
      }
      xy(5, x(4), -v.BHNG / 2.0);
      xy(6, c, -v.BDELTA / 2.0);
      xy(7, c - v.DELTA, -v.BDELTA / 2.0);
    } else if (g.suspension == 1) {
      double c = x(4) - v.HHAMO;
      if (flank_gap) {
        xy(39, x(4) - v.DELTA_R, half_core);
        xy(40, x(4) - v.DELTA_R, -v.BHNG / 2.0);
        c -= v.DELTA_R;
      }
      xy(5, x(4), -v.BHNG / 2.0);
      xy(43, c, -v.BHNG / 2.0);
      xy(44, c, -v.BHAM / 2.0);
      xy(45, c, -v.BHAM / 2.0 - v.BDELTA_HAM);
      xy(46, c - v.HHAMU, y(45));
      xy(6, c - v.HHAMU, -v.BHAM / 2.0);
      xy(47, c - v.HHAMU - v.DELTA, y(45));
      xy(7, c - v.HHAMU - v.DELTA, -v.BHAM / 2.0);
    }
    // Step 5: winding space, yoke and inter-polar axes.
    xy(8, given(v.HW2) ? x(2) - v.HW2 : x(2) - 0.95 * v.HPK,
       given(v.BW2) ? half_core - v.BW2 : y(1));
    // Point 9 exists only with a given BW2. Without it the coil reaches out to the y of the shoe
    // edge, and without HW2 it takes 95 % of the core height HPK.
    if (given(v.BW2)) xy(9, x(2), half_core - v.BW2);
    const double t2 = std::tan(taup / 2.0);
    const double px = flank_gap ? x(39) : x(4), py = flank_gap ? y(39) : half_core;
    // Foot of the perpendicular from the corner of the pole seat onto the inter-polar axis: px cos
    // + |py| sin. For a 90 degree pitch, px 100 and |py| 20 it is (100 + 20) * 0.7071 = 84.9.
    const double r10 = std::cos(taup / 2.0) * (px + std::fabs(py) * t2);
    pol(10, r10, -taup / 2.0);
    // One third of the gap inside RSI; the points 35 and 36, set in `pitch_points`, lie at two
    // thirds, which splits the gap DELTAG into three layers on the axes.
    pol(11, rsi - v.DELTAG / 3.0, -taup / 2.0);
    // With HW2 equal to HPK the coil ends level with the core, and point 12 would fall on point 4,
    // so it is left out here and in its mirror 25.
    if (v.HW2 != v.HPK) xy(12, x(8), half_core);
    pol(13, r10 - v.HJ2, -taup / 2.0);
    mirror(14, 1);
    // Step 6: mirrors.
    mirror(15, 2);
    mirror(16, 3);
    mirror(17, 4);
    if (g.suspension >= 0) {
      mirror(18, 5);
      mirror(19, 6);
      mirror(20, 7);
      if (flank_gap) {
        mirror(41, 40);
        mirror(42, 39);
      }
    }
    if (g.suspension == 1) t_heads(flank_gap);
    mirror(21, 8);
    if (given(v.BW2)) mirror(22, 9);
    pol(23, r10, taup / 2.0);
    pol(24, k(11).r, taup / 2.0);
    if (v.HW2 != v.HPK) mirror(25, 12);
    pol(26, k(13).r, taup / 2.0);
  }

  // Copies one complete head into the block 53 to 68 (70 with a flank gap) and its slit walls into
  // 143 to 146, then repeats both blocks for the other heads. It needs the points 5 to 7, 43 to 47
  // and, with a flank gap, 39 to 42 already in place.
  void t_heads(bool flank_gap) {
    mirror(48, 47);
    mirror(49, 46);
    mirror(50, 45);
    mirror(51, 44);
    mirror(52, 43);
    static constexpr std::array<int, 8> kHalf = {5, 43, 44, 45, 6, 46, 7, 47};
    static constexpr std::array<int, 8> kOther = {7, 47, 6, 46, 44, 45, 43, 5};
    for (int i = 0; i < 8; ++i) k(53 + i) = k(kHalf[static_cast<std::size_t>(i)]);
    for (int i = 0; i < 8; ++i) k(61 + i) = mirrored(k(kOther[static_cast<std::size_t>(i)]));
    xy(143, x(43), y(43) - v.BDELTA_HAM);
    xy(144, x(43), -(y(43) - v.BDELTA_HAM));
    double b = x(5);
    if (flank_gap) {
      k(69) = k(40);
      k(70) = k(41);
      b = x(40);
    }
    xy(145, b, y(143));
    xy(146, b, y(144));
    g.heads = 1;
    const double n = v.ANZ_HAM;
    // Any other head count, 1 included, leaves the single head on the pole axis.
    if (n != 2.0 && n != 3.0 && n != 4.0 && n != 5.0) return;
    const int heads = static_cast<int>(n);
    if (v.BPKU < n * v.BHAM) write_mess(heads == 2 ? kE47Two : kE47);
    const double s = v.BPKU / n;
    // Moves the first head to the lowest place so that the row is centred on the pole axis. With
    // three heads and BPKU 90 the spacing is 30 and the shift -30, giving heads at -30, 0 and 30.
    const double shift = -(n - 1.0) * s / 2.0;
    auto move = [&](int p, double dy) { xy(p, x(p), y(p) + dy); };
    for (int p = 53; p <= 68; ++p) move(p, shift);
    move(143, shift);
    move(144, shift);
    // The slit walls follow their head also without a flank gap.
    move(145, shift);
    move(146, shift);
    if (flank_gap) {
      move(69, shift);
      move(70, shift);
    }
    // Each further head takes the next 18 outline numbers and the next 4 slit numbers. The fifth
    // head ends at 70 + 72 = 142, just below the first slit number 143, so the blocks do not
    // overlap; its slits end at 162.
    for (int h = 2; h <= heads; ++h) {
      const double dy = (h - 1) * s;
      for (int p = 53; p <= 70; ++p) {
        if (p >= 69 && !flank_gap) continue;
        xy(p + 18 * (h - 1), x(p), y(p) + dy);
      }
      for (int p = 143; p <= 146; ++p) xy(p + 4 * (h - 1), x(p), y(p) + dy);
    }
    g.heads = heads;
  }

  // The damper-slot outline, the shoe edges (rounded, bevelled or plain) and, without damper
  // slots, the two layer lines over the pole face.
  void shoe_surface_and_slot() {
    const double rho = g.rho, xc = g.xc;
    g.damper = sp_has_damper(sp);
    // The slot is laid once, symmetric about the pole axis.
    if (g.damper) {
      const double half_bs = v.BS3 / 2.0;
      if (v.BS3 >= 2.0 * std::fabs(y(1))) refuse("SP_ROTOR: BS3 wider than the pole shoe!");
      const double w = v.BS3 * v.BS3 / 4.0;
      double rtop = 0.0;
      const bool circle_top = given(v.H13) && v.H13 == v.BN3 / 2.0;
      if (circle_top) {
        // Arc radius from chord and height. As the circle case requires H13 = BN3 / 2, this gives
        // BN3 / 2 again: for BN3 10 and H13 5 it is 100 / 40 + 2.5 = 5. Any other non-zero H13
        // makes the slot top an ellipse.
        rtop = v.BN3 * v.BN3 / (8.0 * v.H13) + v.H13 / 2.0;
        g.top = SpSlotEnd::Circle;
        g.top_radius = static_cast<float>(rtop);
        g.top_centre = from_xy(rr - v.HS3 - rtop, 0.0);
      }
      // The slot opening starts where its walls, at y = -BS3/2 and +BS3/2, meet the surface arc, a
      // little below the surface height on the pole axis.
      const double cw = g.eccentric ? std::sqrt(rho * rho - w) + xc : std::sqrt(rho * rho - w);
      xy(27, cw, -half_bs);
      xy(29, cw, half_bs);
      double a = 0.0, x28 = 0.0;
      if (given(v.H13)) {
        // Under a round top the opening walls end on the top circle itself; otherwise they end HS3
        // below the surface, measured along the wall.
        x28 = circle_top ? std::sqrt(rtop * rtop - w) + (rr - v.HS3 - rtop) : cw - v.HS3;
        a = rr - v.HS3 - v.H13;
      } else {
        x28 = cw - v.HS3;
        a = cw - v.HS3;
      }
      xy(28, x28, -half_bs);
      xy(30, x28, half_bs);
      xy(31, a, -v.BN3 / 2.0);
      xy(34, a, v.BN3 / 2.0);
      xy(32, a - v.H23, -v.BN3S / 2.0);
      xy(33, a - v.H23, v.BN3S / 2.0);
      if (given(v.H13) && !circle_top) {
        g.top = SpSlotEnd::Ellipse;
        g.top_centre = from_xy(rr - v.HS3 - v.H13, 0.0);
      }
      if (given(v.H33)) {
        g.bottom_centre = from_xy(rr - v.HS3 - v.H13 - v.H23, 0.0);
        if (v.H33 == v.BN3S / 2.0) {
          g.bottom = SpSlotEnd::Circle;
          g.bottom_radius =
              static_cast<float>(v.BN3S * v.BN3S / (8.0 * v.H33) + v.H33 / 2.0);
        } else {
          g.bottom = SpSlotEnd::Ellipse;
        }
      }
    }
    // Edges.
    if (given(v.R_RDG)) {
      g.edge = SpEdge::Rounded;
      // The rounding circle touches both the straight shoe side and the surface arc from inside.
      // Its centre therefore lies R_RDG from the side and rho - R_RDG from the arc centre: with
      // rho 100, R_RDG 5 and |y| 35, x is sqrt(95^2 - 30^2) = 90.1 from the arc centre.
      const double e = std::fabs(y(1)) - v.R_RDG;
      const double base = g.eccentric ? rho - v.R_RDG : k(1).r - v.R_RDG;
      const double q = base * base - e * e;
      // Written as negated comparisons so that a NaN is refused too. The return avoids a square
      // root of a negative number and leaves out the layer lines.
      if (!(q > 0.0) || !(e > 0.0) || !(base > 0.0)) {
        refuse("SP_ROTOR: R_RDG does not fit the pole-shoe edge!");
        return;
      }
      const double xr = (g.eccentric ? xc : 0.0) + std::sqrt(q);
      if (!(xr > x(2))) refuse("SP_ROTOR: R_RDG does not fit the pole-shoe edge!");
      g.Cr = from_xy(xr, y(1) + v.R_RDG);
      g.F = from_xy(xr, y(1));
      float cr_r = 0.0f, cr_phi = 0.0f;
      cart_to_pol(static_cast<float>(xr - (g.eccentric ? xc : 0.0)), g.Cr.y, cr_r, cr_phi);
      // The tangent point on the surface lies on the line from the arc centre through the rounding
      // centre, R_RDG further out.
      g.T = about_centre(cr_r + v.R_RDG, cr_phi, g.eccentric ? xc : 0.0);
      g.Crm = mirrored(g.Cr);
      g.Fm = mirrored(g.F);
      g.Tm = mirrored(g.T);
      g.E = g.F;
      g.Em = g.Fm;
      g.Es = g.T;
      g.Esm = g.Tm;
    } else if (given(v.AL_SCHR)) {
      g.edge = SpEdge::Bevelled;
      g.B = from_xy(rr - v.HSCH + v.H_SCHR, y(1));
      // Point 1 has a negative angle, so adding AL_SCHR half pitches moves the bevel's end S along
      // the surface towards the pole axis, while B lies H_SCHR above point 2 on the side.
      const double beta = k(1).phi + v.AL_SCHR * taup / 2.0;
      g.S = g.eccentric ? ray_on_circle(beta, rho, xc) : from_pol(k(1).r, beta);
      g.Bm = mirrored(g.B);
      g.Sm = mirrored(g.S);
      g.E = g.B;
      g.Em = g.Bm;
      g.Es = g.S;
      g.Esm = g.Sm;
    } else {
      g.edge = SpEdge::Plain;
      if (!(x(1) > x(2))) refuse("SP_ROTOR: HSCH too small for the pole-shoe edge!");
      g.E = k(1);
      g.Em = k(14);
      g.Es = k(1);
      g.Esm = k(14);
    }
    // Step 5: the pole-face layer lines.
    if (g.damper) return;
    const double cx = g.eccentric ? xc : 0.0;
    float rho_e = 0.0f, psi_e = 0.0f;
    cart_to_pol(static_cast<float>(g.Es.x - cx), g.Es.y, rho_e, psi_e);
    // Both lines have 21 points in 20 equal steps over the surface arc: an edge angle of -0.5
    // gives steps of 0.05, and point 11 falls on the pole axis. Points 1 to 21 lie DELTAG below
    // the surface, 22 to 42 on it.
    const double d = std::fabs(static_cast<double>(psi_e)) / 10.0;
    g.layer_step = static_cast<float>(d);
    for (int i = 1; i <= 21; ++i)
      g.layer[static_cast<std::size_t>(i)] = about_centre(rho_e - v.DELTAG, psi_e + (i - 1) * d, cx);
    // The ends are copied rather than computed, so that the surface line meets the shoe edge at
    // exactly the same coordinates.
    g.layer[22] = g.Es;
    for (int i = 23; i <= 41; ++i)
      g.layer[static_cast<std::size_t>(i)] = about_centre(rho_e, psi_e + (i - 22) * d, cx);
    g.layer[42] = g.Esm;
    // A shift along the radius would also reduce |y| and take the ends off the straight shoe side.
    // With a plain edge they are therefore moved in x only and stay on that side.
    if (g.edge == SpEdge::Plain) {
      g.layer[1] = from_xy(x(1) - v.DELTAG, y(1));
      g.layer[21] = from_xy(x(14) - v.DELTAG, y(14));
    }
  }

  // Step 11: pole core, suspension pocket and winding wider than the pitch.
  int core_too_wide() {
    // Slope of the lower inter-polar axis: t * x is the y at which that axis passes the given x.
    const double t = std::tan(-taup / 2.0);
    const bool flank_gap = given(v.DELTA_R) && g.suspension >= 0;
    bool moved = false;
    if (!flank_gap && k(4).phi < -taup / 2.0) {
      write_mess(kE31);
      // The core corner is set 5 mm (lengths are in metres) inside the axis, which leaves room
      // between the core and the pitch boundary.
      xy(4, x(4), t * x(4) + 0.005);
      moved = true;
    } else if (flank_gap && k(39).phi < -taup / 2.0) {
      // The answer starts as 1, so a dialog that leaves it unchanged ends the run, and
      // `pitch_points` reports E31.
      int answer = 1;
      choice_dialog(kE31Question, kChoiceNoYes, answer);
      if (answer == 1) return 1;
      xy(39, x(39), t * x(39) + 0.005);
      xy(4, x(4), y(39));
      moved = true;
    }
    // The shoe-side core corner, the coil points and their mirrors were derived from the old core
    // width and have to follow the moved corner.
    if (moved) {
      xy(3, x(3), y(4));
      xy(8, x(8), y(3) - v.BW2);
      if (given(v.BW2)) xy(9, x(9), y(8));
      if (v.HW2 != v.HPK) xy(12, x(12), y(3));
      mirror(16, 3);
      mirror(17, 4);
      if (flank_gap) mirror(42, 39);
      mirror(21, 8);
      if (given(v.BW2)) mirror(22, 9);
      if (v.HW2 != v.HPK) mirror(25, 12);
    }
    // Point 7 is the innermost pocket corner, so it is the one tested; point 6 takes its y to keep
    // the pocket wall parallel to the pole axis.
    if (g.suspension >= 0 && k(7).phi < -taup / 2.0) {
      write_mess(kE32);
      xy(7, x(7), t * x(7));
      xy(6, x(6), y(7));
      mirror(19, 6);
      mirror(20, 7);
    }
    if (k(8).phi < -taup / 2.0) {
      write_mess(kE33);
      xy(8, x(8), t * x(8));
      if (given(v.BW2)) xy(9, x(9), y(8));
      mirror(21, 8);
      if (given(v.BW2)) mirror(22, 9);
    }
    return 0;
  }
};

bool finite(const SpPoint& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.r) && std::isfinite(p.phi);
}


bool has_damper(const SpRotorCommon& sp) { return sp.sp_no_damper == 0 && sp.v.N3 != 0; }

// Smallest number of poles offered as a sector for n1 slots and p pole pairs. If p divides n1, one
// pole is enough when n1 / (2p) is whole (36 slots, p 2: 9 per pole), otherwise two (30 slots:
// 7.5). Else it is 2p / gcd: 27 slots with p 6 give 12 / 3 = 4 poles holding 9 slots.
int poles_in_model(int n1, int p) {
  if (p <= 0) return 1;
  const int t = std::gcd(n1, p);
  if (t > 0 && p / t == 1) {
    const float q = static_cast<float>(n1) / (2.0f * static_cast<float>(p));
    return q - std::floor(q) > 0.0f ? 2 : 1;
  }
  return t > 0 ? 2 * p / t : 1;
}

int pitch_points(SpRotorCommon& sp, SpPitchPoints& g, std::string& message) {
  message.clear();
  g = SpPitchPoints{};
  SpWorkValues& v = sp.v;
  Builder b{sp, g, v, static_cast<double>(sp.TAUP), static_cast<double>(sp.RSI),
            static_cast<double>(sp.RSI) - v.DELTAG, {}};
  if (v.SINUS == 1 && v.ALPHA >= 1.0) {
    message = "SP_ROTOR: SINUS 1 needs ALPHA below 1!";
    return 1;
  }
  // The integer quotient is the number of damper slots per pole: N3 84 with P 2 gives 21 and is
  // refused.
  if (has_damper(sp) && v.N3 / (2 * v.P) > kSpMaxDamperSlots) {
    message = "SP_ROTOR: more than 20 damper slots per pole (N3)!";
    return 1;
  }
  b.shoe_edge();
  b.shoe_too_wide();
  b.pole_and_suspension();
  b.shoe_surface_and_slot();
  // The axis points 37 and 38 take the radius of the shoe edge point E, which exists only after
  // the edge shape has been chosen.
  const double re = g.E.r;
  b.pol(35, b.rsi - 2.0 * v.DELTAG / 3.0, -b.taup / 2.0);
  b.pol(36, b.rsi - 2.0 * v.DELTAG / 3.0, b.taup / 2.0);
  b.pol(37, re, -b.taup / 2.0);
  b.pol(38, re, b.taup / 2.0);
  // Refusals are settled before the core width is corrected, so the user is not asked about a
  // pitch that will be rejected anyway.
  if (!b.refusal.empty()) {
    message = b.refusal;
    return 1;
  }
  if (b.core_too_wide() != 0) {
    message = kE31;
    return 1;
  }
  // Inner points of the shaft.
  const float r13 = g.kp[13].r;
  // Two points at a third of the inner yoke radius, the origin, and the two yoke corners
  // themselves. They follow point 13 and are written before the checks below.
  sp.sp_inner_points[0] = from_pol(r13 / 3.0f, -sp.TAUP / 2.0f);
  sp.sp_inner_points[1] = from_pol(r13 / 3.0f, sp.TAUP / 2.0f);
  sp.sp_inner_points[2] = SpPoint{};
  sp.sp_inner_points[3] = from_pol(r13, -sp.TAUP / 2.0f);
  sp.sp_inner_points[4] = from_pol(g.kp[26].r, sp.TAUP / 2.0f);
  // Catches impossible dimensions that went through a square root or a division by zero, before
  // such a point is handed on.
  for (int n = 1; n <= kSpKeyPoints; ++n) {
    if (!finite(g.kp[static_cast<std::size_t>(n)])) {
      message = "SP_ROTOR: key point " + std::to_string(n) + " is not finite!";
      return 1;
    }
  }
  for (const SpPoint& p : {g.E, g.Es, g.Cr, g.T, g.S})
    if (!finite(p) || !std::isfinite(g.rho) || !std::isfinite(g.xc)) {
      message = "SP_ROTOR: the pole-shoe surface is not finite!";
      return 1;
    }
  for (const SpPoint& p : g.layer)
    if (!finite(p)) {
      message = "SP_ROTOR: the pole-shoe surface is not finite!";
      return 1;
    }
  // Point 13 lies HJ2 inside point 10, so a yoke as deep as that radius would leave no inner
  // circle.
  if (!(g.kp[13].r > 0.0f)) {
    message = "SP_ROTOR: the rotor yoke reaches the centre (HJ2)!";
    return 1;
  }
  // A first choice only: `sp_complete_model` raises a single pole to two when the stator winding's
  // axis requires it.
  sp.sp_poles_modelled = poles_in_model(v.N1, v.P);
  sp.sp_poles_modelled_real = static_cast<float>(sp.sp_poles_modelled);
  return 0;
}

}  // namespace sp_points

bool sp_has_damper(const SpRotorCommon& sp) { return sp_points::has_damper(sp); }
int sp_poles_in_model(int n1, int p) { return sp_points::poles_in_model(n1, p); }
int sp_pitch_points(SpRotorCommon& sp, SpPitchPoints& g, std::string& message) {
  return sp_points::pitch_points(sp, g, message);
}

}  // namespace quelm::model
