/*
 * Collects elements, either all or those picked by a polygon, and the windings behind them into a
 * LossScan. Both entry points run the same scan and differ only in the selector they pass. The
 * scan first walks the element table, noting the taken elements and their distinct subregions,
 * then goes from each subregion to its winding, so a winding is found only through a taken
 * element.
 */
#include "model/materials/loss_scans.h"

#include <algorithm>
#include <cstdlib>

#include "model/db/element_selection.h"
#include "model/windings/machine_data.h"
#include "model/db/model_db.h"

namespace quelm::model {

namespace {
// Selection of one element: 0 take it, anything else not.
using Selector = int (*)(int ele, int type, std::span<const float> px, std::span<const float> py,
                         int outside);

int take_all(int, int, std::span<const float>, std::span<const float>, int) { return 0; }

// Result 0 is taken when outside is 0 and result 2 when it is not; any other result is rejected in
// both modes.
int take_by_region(int ele, int type, std::span<const float> px, std::span<const float> py,
                   int outside) {
  const int r = element_in_polygon(ele, type, px, py);
  if (r == 0 && outside == 0) return 0;
  if (r == 2 && outside != 0) return 0;
  return 1;
}

void scan(Selector select, std::span<const float> px, std::span<const float> py, int outside,
          LossScan& out) {
  // Clearing the result first lets a caller reuse one LossScan without keeping entries of an
  // earlier scan.
  out = LossScan{};
  const ModelDb& d = db();
  const EleTable& et = d.ele_table;
  const SeTable& st = d.se_table;
  float last_curd = 0.0f;
  std::vector<int> subregions;
  for (int e = 1; e <= et.hwm; ++e) {
    const auto u = static_cast<std::size_t>(e);
    if (et.flag[u] != 1) continue;
    const int se = std::abs(static_cast<int>(et.sekey[u]));
    if (se == 0 || !st.in_use(se)) continue;
    const auto s = static_cast<std::size_t>(se);
    if (select(e, et.type[u], px, py, outside) != 0) continue;
    // The curve of the elements taken: the loss evaluation shows and edits its coefficients.
    out.se_word = std::abs(static_cast<int>(st.mcv_typ[s]));
    out.elements.push_back(e);
    last_curd = st.curd_re[s];
    const int sr = st.srkey[s];
    // Many elements share a subregion; listing each once, in order of first appearance, avoids
    // repeating the winding lookup per element and fixes the order of the windings.
    if (std::find(subregions.begin(), subregions.end(), sr) == subregions.end()) {
      subregions.push_back(sr);
    }
  }
  if (last_curd != 0.0f) out.real_flag = 1;
  for (int sr : subregions) {
    out.winding_factor = 1.0f;
    const int wb = sr != 0 && d.sr_table.in_use(sr)
                       ? std::abs(static_cast<int>(d.sr_table.wbkey[static_cast<std::size_t>(sr)]))
                       : 0;
    if (wb == 0 || !d.wb_table.in_use(wb)) continue;
    float j_re = 0.0f, j_im = 0.0f;
    winding_element_scan(wb, j_re, j_im);
    const auto w = static_cast<std::size_t>(wb);
    const ScanWinding entry{wb, d.wb_table.cur_re[w], d.wb_table.cur_im[w], j_re * 1e-6f,
                            j_im * 1e-6f};
    if (out.windings.empty()) {
      out.windings.push_back(entry);
      out.winding_factor = d.wb_table.nturns[w];
      continue;
    }
    // Several subregions can lead to the same winding, which is entered once; a new winding beyond
    // kMaxScanWindings is left out without notice.
    const bool known = std::any_of(out.windings.begin(), out.windings.end(),
                                   [&](const ScanWinding& x) { return x.key == wb; });
    if (!known && static_cast<int>(out.windings.size()) < kMaxScanWindings) {
      out.windings.push_back(entry);
    }
  }
}
}  // namespace

void se_region_scan(std::span<const float> poly_x, std::span<const float> poly_y, int outside,
                    LossScan& out) {
  // The closing point repeats the first: n - 1 distinct vertices.
  const std::size_t n = std::min(poly_x.size(), poly_y.size());
  // The test for 0 keeps the unsigned subtraction from wrapping on an empty polygon; a closed
  // square of 5 points passes on 4.
  const std::size_t used = n > 0 ? n - 1 : 0;
  scan(take_by_region, poly_x.first(used), poly_y.first(used), outside, out);
}

void se_total_scan(LossScan& out) { scan(take_all, {}, {}, 0, out); }

}  // namespace quelm::model
