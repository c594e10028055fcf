/*
 * Fits a power law in frequency and induction to one curve's loss table by taking logarithms,
 * which makes it a plane with a closed-form least-squares solution. Usable points are gathered,
 * centred and reduced to five sums. The shared curve store is written only after the last
 * rejection test.
 */
#include "model/materials/fe_loss_table.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "model/materials/mc_key_curves.h"

namespace quelm::model {

bool mc_loss_table_coeffs(int key) {
  if (key < 1 || key > kMaxCurves) return false;
  McKeyCurves& t = mc_key_curves();
  const auto k = static_cast<std::size_t>(key);
  const int nind = std::clamp(t.mck_nind[k], 0, kLossTableSize);
  const int nfreq = std::clamp(t.mck_nfreq[k], 0, kLossTableSize);
  // These bases only shift x and y, and centring removes the shift, so the fallbacks 50 and 1.5
  // leave alpha and beta unchanged.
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
      // The negated tests also drop NaN, which would otherwise spoil every sum.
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
  // The bound scales with the data: if x equals y at every point, sxx, syy and sxy agree and det
  // is 0.
  if (!(std::fabs(det) > 1e-12 * std::max(sxx * syy, 1e-300))) return false;
  const double alpha = (sxz * syy - syz * sxy) / det;
  const double beta = (syz * sxx - sxz * sxy) / det;
  t.mck_ind_coef[k] = static_cast<float>(beta);
  t.mck_hyst_fcoef[k] = static_cast<float>(alpha);
  t.mck_eddy_fcoef[k] = static_cast<float>(alpha);
  return true;
}

}  // namespace quelm::model
