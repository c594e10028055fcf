/*
 * Closes the band along one of two roads: without cut lines it hands over to the closing at the
 * first interior cut, otherwise it closes at the cut lines and then pairs the new boundary nodes.
 * The pairing uses the tables and counts that the closing leaves, so it follows only when the band
 * stands meshed.
 */
#include "model/airgap/rotation_reconnect.h"

#include <array>

#include "model/airgap/band_closing_steps.h"

namespace quelm::model {

void reconnect_after_rotation(BoundaryCuts& a, int n_cut, InteriorCuts& b, int n_int, float x0,
                              float y0, int periodic_mode, int& status,
                              std::span<const int> cut_chains, std::span<const int> interior_chains,
                              float& mesh_x, float& mesh_y) {
  status = 0;
  if (n_cut == 0 && n_int <= 0) return;
  mesh_x = x0;
  mesh_y = y0;
  const int stride = band::list_stride();
  if (n_cut == 0) {
    const int segments = interior_chains.empty() ? 1 : interior_chains[0];
    status = band::close_interior_cut(b, segments, band::InteriorCutRoad::Lines, mesh_x, mesh_y);
    return;
  }
  if (n_cut < 0) return;

  const band::CutLineClosing closing =
      band::close_cut_lines(a, n_cut, cut_chains, stride, mesh_x, mesh_y);
  status = closing.status;
  if (!closing.meshed) return;
  // Read after the closing, which may exchange the two lines and move their ends.
  const std::array<int, 2> codes = band::cut_line_codes(a, periodic_mode != 0);
  band::BoundaryList list;
  status = band::repair_list(a, stride, list);
  band::pair_walk(list, a, codes, stride, closing.arc_nodes, closing.segments);
}

}  // namespace quelm::model
