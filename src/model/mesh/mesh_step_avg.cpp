// The step-averaging generator of four-sided superelements with straight sides.
#include <cmath>

#include "grf/grf_primitives.h"
#include "model/mesh/mesh_row.h"
#include "model/mesh/mesh_rows_internal.h"
#include "model/mesh/mesh_settings.h"

namespace quelm::model {

int mesh_step_avg(int se, int shape, int n_a, int n_b, BoundaryRing& ring) {
  if (int status = rows::prepare_ring(ring, shape, n_a, n_b); status != 0) return status;
  const int n = n_a, m = n_b;
  rows::RowWork w;
  rows::load(w, ring, se, shape, n, m);
  const rows::Point corner_right = w.at(n + m + 1), corner_left = w.at(2 * n + m + 1);
  const bool draw = mesh_settings().mesh_draw_progress != 0;

  // Weights of the bottom row and of the far side in the step along the row. They are kept as
  // ratios to the growing total (m, m^2, m^3 ...), which would leave the range of the reals
  // after a few dozen rows; the ratios stay between 0 and 1.
  double far_share = 0.0;  // w1 / w0
  int status = 0;
  for (int j = 1; j <= m && status == 0; ++j) {
    const int p = w.length, q = n + 2;
    const rows::Point b0 = w.at(1), bn = w.at(n + 1), pp = w.at(p), pq = w.at(q);
    // Bulges of the two sides and the steps up them.
    const double b4 = signed_dist_to_line(corner_left, b0, pp);
    const double b2 = signed_dist_to_line(bn, corner_right, pq);
    const double d4x = pp[0] - b0[0], d4y = pp[1] - b0[1];
    const double d2x = pq[0] - bn[0], d2y = pq[1] - bn[1];
    const double bottom_share = (1.0 + far_share) * (m - j) / m;
    far_share = (j - far_share * (m - j)) / m;

    rows::row_from_ring(w, 0, p);
    for (int i = 1; i <= n && status == 0; ++i) {
      if (j == m) {
        rows::row_from_ring(w, i, 2 * n + m + 2 - j - i);
      } else if (i == n) {
        rows::row_from_ring(w, i, q);
      } else {
        const rows::Point bi = w.at(1 + i), bl = w.at(i);
        const rows::Point ui = w.at(2 * n + m + 2 - j - i), ul = w.at(2 * n + m + 3 - j - i);
        const rows::Point tl = w.row_at(i - 1);
        const double cb = signed_dist_to_line(b0, bn, bi);
        const double ct = signed_dist_to_line(corner_right, corner_left, ui);
        // The step along the row and the step up, each lengthened by the bulges.
        const double sx = (bi[0] - bl[0]) * bottom_share + (ui[0] - ul[0]) * far_share;
        const double sy = (bi[1] - bl[1]) * bottom_share + (ui[1] - ul[1]) * far_share;
        const double dx = (d4x * (n - i) + d2x * i) / n, dy = (d4y * (n - i) + d2y * i) / n;
        const double fd = 1.0 + ((cb + ct) / (m - j + 1)) / std::hypot(dx, dy);
        const double fs = 1.0 + ((b4 + b2) / n) / std::hypot(sx, sy);
        const double tx = ((bi[0] + fd * dx) + (tl[0] + fs * sx)) * 0.5;
        const double ty = ((bi[1] + fd * dy) + (tl[1] + fs * sy)) * 0.5;
        status = rows::row_new_node(w, i, tx, ty);
        if (status != 0) break;
      }
      status = rows::make_cell(w, i, 2.7f, draw);
    }
    if (status == 0) rows::next_row(w);
  }
  grf::g_flush();
  if (status != 0) rows::remove_made(w, true);
  return status;
}

}  // namespace quelm::model
