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

}  // namespace quelm::model
