// Closing the band at one or two cut lines after the rotor was turned (band_closing_steps.h
// builds and meshes the band), then the periodic partners along the sides restored: by the
// pair walk from the line ends, or the sides paired between the corners of the outer boundary.
#include "model/airgap/airgap_reconnect.h"

#include <array>
#include <cstddef>

#include "model/airgap/band_closing_steps.h"

namespace quelm::model {

namespace {

using band::BoundaryList;
using band::list_through;

// Step 11: periodic partners at the ends of the lines, or along the sides between the corners.
int repair_periodic(const BoundaryCuts& a, int switch_on, int stride, int k, int segments,
                    const std::array<std::int32_t, 4>& d) {
  const std::array<int, 2> codes = band::cut_line_codes(a, switch_on != 0);
  const int code1 = codes[0];
  BoundaryList l;
  const int status = band::repair_list(a, stride, l);

  if (d[0] < 1 || d[0] == d[1]) {
    // Pair walk outwards from the two outer ends.
    band::pair_walk(l, a, codes, stride, k, segments);
    return status;
  }

  // Range pairing: the side from D1 to D2 against the side from D4 backwards.
  int list_status = 0;
  const BoundaryList r = list_through(d[0], stride, list_status);
  if (r.count() == 0) return status;
  std::array<int, 4> pos{};
  int code = 0;
  for (int i = 1; i <= r.count(); ++i) {
    for (std::size_t c = 0; c < 4; ++c) {
      if (r.at(i) == d[c]) pos[c] = i;
    }
    if (band::node_code(r.at(i)) >= 3) code = band::node_code(r.at(i));
  }
  if (code < 3) code = code1;
  if (pos[0] == 0 || pos[1] == 0 || pos[2] == 0 || pos[3] == 0 || pos[0] == pos[1] || code < 3) {
    return status;
  }
  if (pos[0] < pos[1]) {
    for (int j = 0; j <= pos[1] - pos[0]; ++j) {
      // The walk back from D4 stops at the first entry of the list.
      if (pos[3] - j < 1) break;
      const int p = r.at(pos[0] + j), q = r.at(pos[3] - j);
      band::set_node_code(p, code, q);
      band::set_node_code(q, 0, p);
    }
  }
  for (const int corner : d) band::set_node_code(corner, 1, 0);
  return status;
}

}  // namespace

void reconnect_cut_lines(BoundaryCuts& cuts, int n, InteriorCuts& b, int m,
                         std::span<const int> cut_segments, std::span<const int> interior_segments,
                         float x0, float y0, int periodic_repair, int& status, float& mesh_x,
                         float& mesh_y, const std::array<std::int32_t, 4>& corners) {
  status = 0;
  if (n == 0 && m == 0) return;
  mesh_x = x0;
  mesh_y = y0;
  const int stride = band::list_stride();
  if (n <= 0) {
    if (m <= 0) return;
    const int segments = interior_segments.empty() ? 1 : interior_segments[0];
    status = band::close_interior_cut(b, segments, band::InteriorCutRoad::Lines, mesh_x, mesh_y);
    return;
  }

  // The caller keeps its table; the ends are moved to corners on a copy.
  BoundaryCuts a = cuts;
  const band::CutLineClosing closing =
      band::close_cut_lines(a, n, cut_segments, stride, mesh_x, mesh_y);
  status = closing.status;
  if (!closing.meshed) return;
  status = repair_periodic(a, periodic_repair, stride, closing.arc_nodes, closing.segments,
                           corners);
}

}  // namespace quelm::model
