#include "model/materials/fe_loss_table.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "model/materials/mc_key_curves.h"

namespace quelm::model {

namespace {

struct Column {
  double f = 0.0;
  std::vector<double> b, p;  // inductions and losses, both positive, b increasing
};

// log p at log b along the column; below its first point the base formula.
double column_log_loss(const Column& c, double b, double below) {
  const double lb = std::log(b);
  if (b < c.b.front()) return below > 0.0 ? std::log(below) : -1e300;
  std::size_t k = 1;
  while (k + 1 < c.b.size() && c.b[k] < b) ++k;
  const double b0 = std::log(c.b[k - 1]), b1 = std::log(c.b[k]);
  const double p0 = std::log(c.p[k - 1]), p1 = std::log(c.p[k]);
  return b1 > b0 ? p0 + (p1 - p0) * (lb - b0) / (b1 - b0) : p1;
}

}  // namespace

float get_fe_loss_table(int key, float c, float f, float b) {
  if (key < 1 || key > kMaxCurves || !(f > 0.0f) || !(b > 0.0f)) return 0.0f;
  const McKeyCurves& t = mc_key_curves();
  const auto k = static_cast<std::size_t>(key);
  const int nind = std::clamp(t.mck_nind[k], 0, kLossTableSize);
  const int nfreq = std::clamp(t.mck_nfreq[k], 0, kLossTableSize);
  std::vector<Column> cols;
  for (int j = 0; j < nfreq; ++j) {
    Column col;
    col.f = t.mck_loss_freq[k][static_cast<std::size_t>(j)];
    if (!(col.f > 0.0)) continue;
    for (int i = 0; i < nind; ++i) {
      const double bi = t.mck_loss_ind[k][static_cast<std::size_t>(i)];
      const double pi = t.mck_loss[k][static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
      if (bi > 0.0 && pi > 0.0 && (col.b.empty() || bi > col.b.back())) {
        col.b.push_back(bi);
        col.p.push_back(pi);
      }
    }
    if (col.b.size() >= 2) cols.push_back(std::move(col));
  }
  if (cols.size() < 2) return 0.0f;
  std::sort(cols.begin(), cols.end(), [](const Column& a, const Column& z) { return a.f < z.f; });
  const double f0 = t.mck_base_freq[k] > 0.0f ? t.mck_base_freq[k] : 50.0;
  const double b0 = t.mck_base_ind[k] > 0.0f ? t.mck_base_ind[k] : 1.5;
  const double below = c * std::pow(f / f0, static_cast<double>(t.mck_hyst_fcoef[k])) *
                       std::pow(b / b0, static_cast<double>(t.mck_ind_coef[k]));
  std::size_t j = 1;
  while (j + 1 < cols.size() && cols[j].f < f) ++j;
  const Column& lo = cols[j - 1];
  const Column& hi = cols[j];
  const double l0 = column_log_loss(lo, b, below), l1 = column_log_loss(hi, b, below);
  if (l0 < -1e299 || l1 < -1e299) return 0.0f;
  const double x0 = std::log(lo.f), x1 = std::log(hi.f);
  const double lp = x1 > x0 ? l0 + (l1 - l0) * (std::log(f) - x0) / (x1 - x0) : l1;
  return static_cast<float>(std::exp(lp));
}

bool mc_loss_table_coeffs(int key) {
  if (key < 1 || key > kMaxCurves) return false;
  McKeyCurves& t = mc_key_curves();
  const auto k = static_cast<std::size_t>(key);
  const int nind = std::clamp(t.mck_nind[k], 0, kLossTableSize);
  const int nfreq = std::clamp(t.mck_nfreq[k], 0, kLossTableSize);
  const double f0 = t.mck_base_freq[k] > 0.0f ? t.mck_base_freq[k] : 50.0;
  const double b0 = t.mck_base_ind[k] > 0.0f ? t.mck_base_ind[k] : 1.5;
  // Normal equations of the plane in (x, y) = (ln f/f0, ln b/b0), centred on the means.
  std::vector<double> xs, ys, zs;
  for (int j = 0; j < nfreq; ++j) {
    const double f = t.mck_loss_freq[k][static_cast<std::size_t>(j)];
    if (!(f > 0.0)) continue;
    for (int i = 0; i < nind; ++i) {
      const double b = t.mck_loss_ind[k][static_cast<std::size_t>(i)];
      const double p = t.mck_loss[k][static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
      if (!(b > 0.0) || !(p > 0.0)) continue;
      xs.push_back(std::log(f / f0));
      ys.push_back(std::log(b / b0));
      zs.push_back(std::log(p));
    }
  }
  const std::size_t n = xs.size();
  if (n < 3) return false;
  double mx = 0.0, my = 0.0, mz = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    mx += xs[i];
    my += ys[i];
    mz += zs[i];
  }
  mx /= static_cast<double>(n);
  my /= static_cast<double>(n);
  mz /= static_cast<double>(n);
  double sxx = 0.0, syy = 0.0, sxy = 0.0, sxz = 0.0, syz = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const double x = xs[i] - mx, y = ys[i] - my, z = zs[i] - mz;
    sxx += x * x;
    syy += y * y;
    sxy += x * y;
    sxz += x * z;
    syz += y * z;
  }
  const double det = sxx * syy - sxy * sxy;
  if (!(std::fabs(det) > 1e-12 * std::max(sxx * syy, 1e-300))) return false;
  const double alpha = (sxz * syy - syz * sxy) / det;
  const double beta = (syz * sxx - sxz * sxy) / det;
  t.mck_ind_coef[k] = static_cast<float>(beta);
  t.mck_hyst_fcoef[k] = static_cast<float>(alpha);
  t.mck_eddy_fcoef[k] = static_cast<float>(alpha);
  return true;
}

}  // namespace quelm::model
