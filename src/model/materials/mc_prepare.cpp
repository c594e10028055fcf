/*
 * Resamples the B(H) points of the curves in the shared curve store into tables of relative
 * reluctivity with linear coefficients for each interval. prepare_mc_curves picks the branch by
 * curve kind. The soft-iron branch first completes the points in the store itself up to
 * saturation, then tabulates over B². The magnet branch extends copies of the points towards
 * negative B and tabulates over B minus the curve's parameter. In both, the points must be final
 * before the table is built, because step and coefficients derive from them.
 * soft_iron_energy_samples reuses the soft-iron table on a private store and leaves the shared one
 * untouched.
 */
#include "model/materials/mc_prepare.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "base/messages.h"
#include "model/materials/mc_curve_data.h"
#include "model/materials/mc_eval.h"
#include "base/numbers.h"

namespace quelm::model {

namespace {

// Stopping limits: soft-iron points are added until the permeability is within 1 % of µ0, the tail
// of a magnet curve until it is within 5 %.
constexpr double kMu0x101 = 1.2692034789080979e-6;  // 1.01 µ0
constexpr double kMu0x105 = 1.3194689157590108e-6;  // 1.05 µ0

// 1-based views of one curve of the store.
struct CurveView {
  // Borrowed, so writes through the view change the store at once. c counts from 0 while the
  // accessors count from 1: B(1) is mc_b[c][0].
  McCurveData& d;
  std::size_t c;
  float& B(int i) { return d.mc_b[c][static_cast<std::size_t>(i - 1)]; }
  float& H(int i) { return d.mc_h[c][static_cast<std::size_t>(i - 1)]; }
  // The polarisation B - µ0 H, taken in double because it is a small difference when H is large.
  double J(int i) { return static_cast<double>(B(i)) - kMu0FD * H(i); }
  float& xtab(int k) { return d.mc_xtab[c][static_cast<std::size_t>(k - 1)]; }
  float& nur(int k) { return d.mc_nur[c][static_cast<std::size_t>(k - 1)]; }
  float& nua(int k) { return d.mc_nua[c][static_cast<std::size_t>(k - 1)]; }
  float& nub(int k) { return d.mc_nub[c][static_cast<std::size_t>(k - 1)]; }
  float& wint(int k) { return d.mc_wint[c][static_cast<std::size_t>(k - 1)]; }
};

// Steps 4 to 6 of a soft-iron curve: the Fröhlich fit of the saturation, the slope check of
// the last segment and the extension. Returns false when the whole preparation must end.
bool saturate_soft_iron(CurveView& v, double rel) {
  McCurveData& d = v.d;
  int n = d.mc_npts[v.c];
  // The fit runs only when J still changes by more than 1 % over the last segment. Fröhlich's law
  // J = H / (c H + d) makes H/J a straight line in H, so each segment yields its own c (slope) and
  // d (intercept).
  if (rel > 0.01 && n > 2) {
    int u = 1;
    double c = 0.2, dd = 0.0, w = rel, best = 0.0;
    double jt = v.J(n);
    for (int k = 3; k <= n; ++k) {
      if (v.B(k) <= 1.0f) continue;
      jt = v.J(k - 1);
      const double jk = v.J(k), jk1 = v.J(k - 1);
      // These cases would divide by zero in q or ck.
      if (jk == 0.0 || jk1 == 0.0 || v.H(k) == v.H(k - 1)) continue;
      const double q = v.H(k) / jk;
      const double ck = (q - v.H(k - 1) / jk1) / (static_cast<double>(v.H(k)) - v.H(k - 1));
      const double dk = q - ck * v.H(k);
      // Among the segments ending above 1.5 T the one with the largest positive intercept wins.
      // Its upper point u becomes the start of the fitted part and its width in H the first step.
      if (v.B(k) > 1.5f && dk > best) {
        best = dk;
        u = k;
        w = static_cast<double>(v.H(k)) - v.H(k - 1);
        c = ck;
        dd = dk;
      }
    }
    const double hu = v.H(u);
    // u is still 1 when no segment qualified. Positive c and denominator are needed for a finite
    // saturation value 1/c: c = 0.5 per tesla gives 2 T.
    if (jt > 1.6 && c > 0.0 && c * hu + dd > 0.0 && u != 1 && u <= std::min(n, 48)) {
      const double js = 1.0 / c;
      const double ju = hu / (c * hu + dd);
      if (ju > 0.0 && std::fabs(ju - js) / ju > 0.005) {
        v.B(u) = static_cast<float>(ju + kMu0FD * hu);
        int last = u;
        // Points above u are overwritten by the fit, so the curve may end with fewer points than
        // before. The step doubles each time: with w = 1000 the new points lie 1000, 3000 and 7000
        // A/m above u. It stops within 0.5 % of js or after eight points.
        double h = hu, step = w;
        for (int i = 1; i <= 8 && last < kMcPoints; ++i) {
          h += step;
          step *= 2.0;
          const double j = h / (c * h + dd);
          ++last;
          v.H(last) = static_cast<float>(h);
          v.B(last) = static_cast<float>(kMu0FD * h + j);
          if (!(std::fabs(j - js) / j > 0.005 && j > 0.0)) break;
        }
        d.mc_npts[v.c] = n = last;
      }
    }
  }
  if (rel > 0.01) {
    const double dh = static_cast<double>(v.H(n)) - v.H(n - 1);
    // Without a rise in H the last slope is undefined. The false return makes the caller stop, so
    // later curves are not prepared either.
    if (dh < 1e-5) return false;
    if ((static_cast<double>(v.B(n)) - v.B(n - 1)) / dh < kMu0FD) {
      v.B(n) = static_cast<float>(v.B(n - 1) + kMu0FD * dh);
      write_mess(" dB/dH < mueo in saturation range ");
    }
    // H = 0 is tested first to keep it out of the division.
    if (n <= 49 && (v.H(n) == 0.0f || static_cast<double>(v.B(n)) / v.H(n) > kMu0x101)) {
      const double db = std::max(0.05, 0.03 * v.B(n));
      double mu = 1.1 * kMu0FD;
      for (int i = n + 1, k = 1; i <= kMcPoints; ++i, ++k) {
        // The excess over µ0 shrinks by a growing divisor: from 10 % to about 8.2, 4.4, 1.9 and
        // 0.7 %. The fourth point thus falls below the 1 % limit, and at most four are added.
        mu = std::max(kMu0FD, kMu0FD + (mu - kMu0FD) / std::sqrt(2.0 * k - 0.5));
        v.B(i) = static_cast<float>(v.B(i - 1) + db);
        v.H(i) = static_cast<float>(v.H(i - 1) + db / mu);
        d.mc_npts[v.c] = i;
        if (i == kMcPoints || mu <= kMu0x101 || static_cast<double>(v.B(i)) / v.H(i) <= kMu0x101)
          break;
      }
    }
  }
  return true;
}

// Step 7: the table of a soft-iron curve over B².
void soft_iron_table(CurveView& v, double mur_max) {
  McCurveData& d = v.d;
  const int n = d.mc_npts[v.c];
  const int m = d.mc_ntab[v.c];
  const double bmax = v.B(n);
  const double b1 = v.B(1);
  // Equal steps in B²: 0 to 2 T with 45 entries gives 4 / 44 = 0.0909 T².
  const double db2 = (bmax * bmax - b1 * b1) / (m - 1);
  if (!(db2 > 0.0)) return;  // no rise of B: no table
  d.mc_dtab[v.c] = static_cast<float>(db2);
  double nu_prev = v.B(2) != v.B(1) ? (static_cast<double>(v.H(2)) - v.H(1)) /
                                          (static_cast<double>(v.B(2)) - v.B(1))
                                    : kNu0D;
  v.xtab(1) = static_cast<float>(b1 * b1);
  v.wint(1) = 0.0f;
  v.nur(1) = static_cast<float>(mur_max > 0.0 ? 1.0 / mur_max : 1.0);
  // Provisional end mark; it stays only if the loop below stops before entry m, otherwise the loop
  // overwrites it.
  v.xtab(m) = static_cast<float>(1.1 * bmax * bmax);
  double j_last = v.J(2), j_prev = 0.0;
  if (m >= 2 && bmax >= 0.0 && v.J(2) >= 0.0) {
    double x_prev = b1 * b1, j_before = 0.0;
    // p is the upper point of the segment that holds bk. It only moves up, since bk rises from
    // entry to entry, and starting at 2 keeps p - 1 valid.
    int p = 2;
    for (int k = 2;; ++k) {
      const double x = x_prev + db2;
      v.xtab(k) = static_cast<float>(x);
      const double bk = std::sqrt(x);
      while (p < n && v.B(p) < bk) ++p;
      double den = static_cast<double>(v.B(p)) - v.B(p - 1);
      if (den == 0.0) den = 1e-4;
      const double s = (static_cast<double>(v.H(p)) - v.H(p - 1)) / den;
      // H/B on the segment: with H = H(p-1) + s (B - B(p-1)), dividing by B leaves the slope plus
      // an offset over B.
      const double nu = s + (v.H(p - 1) - s * v.B(p - 1)) / bk;
      // The straight line in B² through the entries k - 1 and k, stored at the lower one:
      // reluctivity = nua + nub · B².
      v.nua(k - 1) = static_cast<float>(kMu0FD * (x * nu_prev - x_prev * nu) / db2);
      v.nub(k - 1) = static_cast<float>(kMu0FD * (nu - nu_prev) / db2);
      v.nur(k) = static_cast<float>(kMu0FD * nu);
      const double b_prev = std::sqrt(x_prev);
      v.wint(k) = static_cast<float>(v.wint(k - 1) + nu * (bk * bk - b_prev * b_prev) / 2.0);
      const double jk = static_cast<double>(v.B(p)) - kMu0FD * v.H(p);
      j_prev = k <= 4 ? 0.0 : j_before;
      j_last = jk;
      const double compare = k <= 4 ? 0.0 : j_before;
      // Ends at the table size, beyond the last point, or where the polarisation falls from one
      // entry to the next. Up to entry 4 it only has to be non-negative.
      if (k >= m || bk > bmax || jk < compare) break;
      j_before = jk;
      nu_prev = nu;
      x_prev = x;
    }
  }
  double sigma = 0.0;
  const double dbn = static_cast<double>(v.B(n)) - v.B(n - 1);
  if (dbn > 0.0) sigma = (static_cast<double>(v.H(n)) - v.H(n - 1)) / dbn;
  if (d.mcrtyp == kCurveMagnet || d.mcrtyp == kCurveSoftIronAc) {
    v.nua(m) = static_cast<float>(kMu0FD * sigma);
    v.nub(m) = static_cast<float>(kMu0FD * (v.H(n) - sigma * v.B(n)));
  } else {
    // Full saturation, µ0 H = B - J, as a line in B rather than B². With B = 2.1 T and µ0 H = 0.1
    // T at the last point the offset is -2.0, so 2.5 T gives µ0 H = 0.5 T.
    v.nua(m) = 1.0f;
    v.nub(m) = static_cast<float>(kMu0FD * v.H(n) - v.B(n));
  }
  d.mc_js[v.c] = static_cast<float>((j_last + j_prev) / 2.0);
}

// The third-quadrant extension of a magnet curve (a copy in ascending B), for its table only.
// Returns false when the whole preparation must end.
bool extend_magnet(std::vector<double>& B, std::vector<double>& H, double br) {
  const int n0 = static_cast<int>(B.size());
  // Reversed: b[0] is the H = 0 point.
  std::vector<double> b(B.rbegin(), B.rend()), h(H.rbegin(), H.rend());
  auto at = [](std::vector<double>& x, int i) -> double& {
    return x[static_cast<std::size_t>(i - 1)];
  };
  const int n = n0;
  if (n == 1) return false;
  // Half the mean spacing in B, negative because the reversed curve descends: seven points from
  // 1.2 T to 0 give -0.1 T.
  double delta = (at(b, n) - at(b, 1)) / (2.0 * (n - 1));
  const double delta0 = delta;
  double mur;
  if (at(h, 2) < at(h, 1)) {
    mur = (at(b, 2) - at(b, 1)) / (at(h, 2) - at(h, 1));
  } else {
    // A second point without a lower H is moved so that the first segment has slope µ0; otherwise
    // mur would be undefined or negative.
    at(h, 2) = (at(b, 2) - at(b, 1)) / kMu0FD;
    mur = kMu0FD;
  }
  const double mue =
      at(h, n) != at(h, n - 1) ? (at(b, n) - at(b, n - 1)) / (at(h, n) - at(h, n - 1)) : kMu0FD;
  if (mue < kMu0FD) return false;
  // The line with the slope at H = 0 but remanence -br, which the extension approaches from above.
  auto line = [&](double hh) { return mur * hh - br; };

  if (n <= 49) {
    bool tail = false;
    double slope = mue;
    if (b.back() < 0.9 * line(h.back())) {
      tail = true;
    } else {
      double mu = mue;
      while (static_cast<int>(b.size()) < kMcPoints) {
        // Permeability and B step both grow from point to point, by 1.4 and 1.2, so the curve
        // steepens towards the line.
        mu *= 1.4;
        const double bp = b.back(), hp = h.back();
        double bi = bp + delta;
        // A step that would pass below the line is cut back to it.
        if (line(hp) > bi) {
          bi = line(hp);
          delta = 1.01 * line(hp) - bp;
        }
        const double hi = hp + delta / mu;
        delta *= 1.2;
        b.push_back(bi);
        h.push_back(hi);
        if (static_cast<int>(b.size()) >= kMcPoints) break;
        if (bi < 0.9 * line(hi)) {
          tail = true;
          slope = hi != hp ? (bi - bp) / (hi - hp) : 0.0;
          break;
        }
      }
    }
    // Flattens the end: mux is divided by 3.5 and the B step by 1.3 per point until the slope is
    // near µ0 or the point limit is reached.
    if (tail && slope > kMu0x105 && static_cast<int>(b.size()) < kMcPoints) {
      double mux = (30.0 * mur - kMu0FD) / 3.5;
      double t = delta0 / 2.0;
      b.push_back(b.back() + t);
      h.push_back(h.back() + t / (mux + kMu0FD));
      t /= 1.3;
      while (mux + kMu0FD > kMu0x105 && static_cast<int>(b.size()) < kMcPoints) {
        mux /= 3.5;
        b.push_back(b.back() + t);
        h.push_back(h.back() + t / (mux + kMu0FD));
        t /= 1.3;
      }
    }
  }
  B.assign(b.rbegin(), b.rend());
  H.assign(h.rbegin(), h.rend());
  return true;
}

// The table of a magnet curve over x = B - Br from its (possibly extended) copy.
void magnet_table(CurveView& v, const std::vector<double>& B, const std::vector<double>& H) {
  McCurveData& d = v.d;
  const int n = static_cast<int>(B.size());
  int m = d.mc_ntab[v.c];
  if (m < 2) m = 45;  // a curve without a table size gets the size of the soft-iron tables
  const double par = d.mc_par[v.c];
  std::vector<double> x(B.size());
  for (std::size_t i = 0; i < B.size(); ++i) x[i] = B[i] - par;
  auto X = [&](int i) { return x[static_cast<std::size_t>(i - 1)]; };
  auto Hh = [&](int i) { return H[static_cast<std::size_t>(i - 1)]; };
  const double xe = X(n);
  const double delta = (xe - X(1)) / m;
  d.mc_dtab[v.c] = static_cast<float>(delta);
  v.xtab(1) = static_cast<float>(X(1));
  double nu_prev = X(1) != 0.0 ? Hh(1) / X(1) : 0.0;
  v.nur(1) = static_cast<float>(kMu0FD * nu_prev);
  int written = 1;
  if (xe >= 0.0) {
    double x_prev = X(1);
    int p = 2;
    for (int k = 2; k <= kMcPoints; ++k) {
      const double xk = x_prev + delta;
      while (p < n && X(p) < xk) ++p;
      double den = X(p) - X(p - 1);
      if (den == 0.0) den = 1e-4;
      const double s = (Hh(p) - Hh(p - 1)) / den;
      double nu;
      // A segment without positive slope keeps the previous reluctivity. Near x = 0 the quotient
      // H/x has no usable value, so the segment's slope, its limit there, is used.
      if (s <= 0.0)
        nu = nu_prev;
      else if (std::fabs(xk) < delta / 2.0)
        nu = s;
      else
        nu = s + (Hh(p - 1) - s * X(p - 1)) / xk;
      double slope = kMu0FD * (nu - nu_prev) / delta;
      if (std::fabs(slope) < 2e-6) slope = 0.0;
      v.nub(k - 1) = static_cast<float>(slope);
      v.nua(k - 1) = static_cast<float>(kMu0FD * (xk * nu_prev - x_prev * nu) / delta);
      v.xtab(k) = static_cast<float>(xk);
      v.nur(k) = static_cast<float>(kMu0FD * nu);
      written = k;
      if (xk > xe) break;
      nu_prev = nu;
      x_prev = xk;
    }
  }
  // The loop runs until xk exceeds the last point, so the count can differ from the size asked
  // for. It must be stored, as the line beyond the table sits in the last written entry.
  d.mc_ntab[v.c] = written;
  double den = n >= 2 ? X(2) - X(1) : 0.0;
  if (den == 0.0) den = 1e-4;
  // This line continues the two points of lowest B, unlike the soft-iron one, and is expressed in
  // x, not B.
  const double sigma = n >= 2 ? (Hh(2) - Hh(1)) / den : 0.0;
  v.nua(written) = static_cast<float>(kMu0FD * sigma);
  v.nub(written) = static_cast<float>(kMu0FD * (Hh(1) - sigma * X(1)));
}

}  // namespace

void calc_mc_nu_tab() {
  McCurveData& d = mc_curve_data();
  for (int j = 0; j < std::clamp(d.mc_ncurv, 0, kMcFileCurves); ++j) {
    CurveView v{d, static_cast<std::size_t>(j)};
    const int n = d.mc_npts[v.c];
    int m = d.mc_ntab[v.c];
    // At least 45 entries, at least one per point, at most kMcPoints.
    if (m <= 44) m = 45;
    if (n < 2) return;
    if (m < n) m = n;
    d.mc_ntab[v.c] = m = std::min(m, kMcPoints);

    const double ja = v.J(n - 1), jb = v.J(n);
    // Relative change of J over the last segment: 1.90 to 1.95 T gives 0.026, above the 0.01 that
    // triggers fit and extension. A non-positive J gives 0 and skips both.
    const double rel = ja > 0.0 ? std::fabs(ja - jb) / ja : 0.0;
    if (d.mc_js_all > 0.0f) d.mc_js_all = static_cast<float>((ja + jb) / 2.0);

    double mur_max = 0.0;
    for (int i = 2; i <= n; ++i) {
      if (v.H(i) != 0.0f)
        mur_max = std::max(mur_max, (static_cast<double>(v.B(i)) / v.H(i)) / kMu0FD);
    }
    if (!saturate_soft_iron(v, rel)) return;
    soft_iron_table(v, mur_max);
  }
}

void calc_mc_nu_tab_pm() {
  McCurveData& d = mc_curve_data();
  if (d.mc_npts[0] < 2) return;
  mc_normalise_curves();
  for (int j = 0;
       j < std::clamp(d.mc_ncurv, 0, kMcFileCurves) && d.mc_npts[static_cast<std::size_t>(j)] != 0;
       ++j) {
    CurveView v{d, static_cast<std::size_t>(j)};
    const int n = d.mc_npts[v.c];
    // A curve cut to a single point (it starts at H >= 0) has no table: the operation ends.
    if (n < 2) return;
    // Copies, so the extension never reaches the stored points and a repeated run starts from the
    // same curve.
    std::vector<double> B, H;
    for (int i = 1; i <= n; ++i) {
      B.push_back(v.B(i));
      H.push_back(v.H(i));
    }
    // Extended only if B does not reach as far below zero as above: 0.2 to 1.2 T is extended,
    // -1.25 to 1.2 T is not.
    if (B.front() > -B.back()) {
      if (!extend_magnet(B, H, d.mc_br_last)) return;
    }
    magnet_table(v, B, H);
  }
}

void sort_mc_curves() {
  McCurveData& d = mc_curve_data();
  const int nc = std::clamp(d.mc_ncurv, 0, kMcFileCurves);
  if (nc <= 1) return;
  const auto lo = std::min_element(d.mc_par.begin(), d.mc_par.begin() + nc);
  const auto hi = std::max_element(d.mc_par.begin(), d.mc_par.begin() + nc);
  // With equal parameters the existing order stays; the <= below would otherwise shuffle the
  // curves.
  if (*lo == *hi) return;
  for (int n = 0; n < nc; ++n) {
    int cand = n;
    float value = std::min(d.mc_par[static_cast<std::size_t>(n)], 1000.0f);
    for (int k = n + 1; k < nc; ++k) {
      if (d.mc_par[static_cast<std::size_t>(k)] <= value) {
        cand = k;
        value = d.mc_par[static_cast<std::size_t>(k)];
      }
    }
    if (cand == n) continue;
    const auto a = static_cast<std::size_t>(n), b = static_cast<std::size_t>(cand);
    std::swap(d.mc_b[a], d.mc_b[b]);
    std::swap(d.mc_h[a], d.mc_h[b]);
    std::swap(d.mc_xtab[a], d.mc_xtab[b]);
    std::swap(d.mc_nur[a], d.mc_nur[b]);
    std::swap(d.mc_nua[a], d.mc_nua[b]);
    std::swap(d.mc_nub[a], d.mc_nub[b]);
    std::swap(d.mc_dtab[a], d.mc_dtab[b]);
    std::swap(d.mc_par[a], d.mc_par[b]);
  }
}

int soft_iron_energy_samples(const McCurveData::Curve& b, const McCurveData::Curve& h, int n,
                             int table_size, float& step, McCurveData::Curve& w) {
  w.fill(0.0f);
  step = 0.0f;
  n = std::min(n, kMcPoints);
  if (n < 2) return 0;
  // The step and the sample count of the preparation's table of the points as they are, on a
  // store of their own.
  const auto work = std::make_unique<McCurveData>();
  McCurveData& d = *work;
  d.mc_b[0] = b;
  d.mc_h[0] = h;
  d.mc_npts[0] = n;
  d.mc_ntab[0] = std::min(std::max({table_size, 45, n}), kMcPoints);
  CurveView v{d, 0};
  soft_iron_table(v, 0.0);
  step = d.mc_dtab[0];
  if (!(step > 0.0f)) return 0;
  int table = 1;
  // wint rises with every entry written while the reluctivity is positive, so the first entry
  // without a rise ends the count.
  for (int k = 2; k <= kMcPoints && v.wint(k) > v.wint(k - 1); ++k) table = k;
  // The preparation's table starts at the first point's B², the samples at B² = 0: as many
  // samples as reach its last entry (a curve from 0.1 T to 1.8 T read 0.1 T² low at every B).
  const double s = step;
  const double table_end = static_cast<double>(v.xtab(1)) + (table - 1) * s;
  // The small addition keeps a quotient such as 43.9999999 from losing a sample.
  const int samples = std::min(kMcPoints, static_cast<int>(std::floor(table_end / s + 1e-6)) + 1);
  // The densities ∫H dB from B = 0, H linear in B from the origin to a first point above it (as
  // the curve's other readers take the curve there) and on each segment of the points, to B of
  // each sample (the preparation's own sums take the reluctivity at the upper end of each step,
  // which reads a curve that saturates high by a tenth at its end).
  const double b_first = b[0], h_first = h[0];
  double below = 0.0;  // ∫H dB up to point p - 1
  int p = 2;
  for (int k = 1; k <= samples; ++k) {
    const double bk = std::sqrt((k - 1) * s);
    // Triangle under the line from the origin: a first point at 0.1 T and 50 A/m contributes 2.5
    // J/m³ in full, and 0.625 at 0.05 T.
    const double origin = !(b_first > 0.0) ? 0.0
                          : bk < b_first   ? h_first * bk * bk / (2.0 * b_first)
                                           : h_first * b_first / 2.0;
    while (p < n && b[static_cast<std::size_t>(p - 1)] < bk) {
      const auto q = static_cast<std::size_t>(p - 1);
      // Whole segments passed are added once as trapezoids; those without a rise in B add nothing.
      if (b[q] > b[q - 1])
        below += (static_cast<double>(h[q - 1]) + h[q]) / 2.0 * (b[q] - b[q - 1]);
      ++p;
    }
    const auto q = static_cast<std::size_t>(p - 1);
    const double b0 = b[q - 1], b1 = b[q];
    double part = 0.0;
    if (bk > b0 && b1 > b0) {
      // From (1.0 T, 100 A/m) to (1.2 T, 300 A/m), a sample at 1.1 T has H = 200 and adds 150 ·
      // 0.1 = 15 J/m³.
      const double hk = h[q - 1] + (bk - b0) / (b1 - b0) * (static_cast<double>(h[q]) - h[q - 1]);
      part = (h[q - 1] + hk) / 2.0 * (bk - b0);
    }
    w[static_cast<std::size_t>(k - 1)] = static_cast<float>(origin + below + part);
  }
  return samples;
}

void prepare_mc_curves() {
  // The absolute value sends kind -1 the same way as kind 1.
  const int kind = std::abs(mc_curve_data().mcrtyp);
  if (kind == kCurveSoftIron || kind == kCurveSoftIronAngle)
    calc_mc_nu_tab();
  else
    calc_mc_nu_tab_pm();
}

}  // namespace quelm::model
