/*
 * Moves header values and curve points between the shared curve store and a caller's copy, the
 * mode giving the direction and the store's own curve count the extent both ways.
 */
#include "model/materials/mc_record_xchg.h"

#include <algorithm>

#include "base/text_helpers.h"
#include "model/materials/mc_curve_data.h"

namespace quelm::model {

void mc_record_xchg(int mode, McRecordCopy& copy) {
  McCurveData& d = mc_curve_data();
  const int curves = std::clamp(d.mc_ncurv, 0, kMcFileCurves);
  if (mode == kXchgFromStore) {
    copy.curve_type = d.mcrtyp;
    copy.rec_flag = d.mc_recalc;
    copy.fill = d.mc_fillf;
    copy.br = d.mc_br_last;
    // Negative values fall under this limit too. With 3 curves mc_par[2] steps in; with none the
    // small value stays.
    if (copy.br < 1e-6f && curves >= 1) copy.br = d.mc_par[static_cast<std::size_t>(curves - 1)];
    copy.fname = first_chars(d.mc_fname, kMcTextLength);
    copy.title = first_chars(d.mc_title, kMcTextLength);
    for (std::size_t k = 0; k < static_cast<std::size_t>(curves); ++k) {
      copy.npts[k] = d.mc_npts[k];
      copy.b[k] = d.mc_b[k];
      copy.h[k] = d.mc_h[k];
    }
    return;
  }
  d.mcrtyp = copy.curve_type;
  d.mc_recalc = copy.rec_flag;
  d.mc_fillf = copy.fill;
  d.mc_br_last = copy.br;
  d.mc_fname = first_chars(copy.fname, kMcTextLength);
  d.mc_title = first_chars(copy.title, kMcTextLength);
  // With mc_ncurv at 2, entries of the copy from index 2 on are ignored.
  for (std::size_t k = 0; k < static_cast<std::size_t>(curves); ++k) {
    d.mc_npts[k] = copy.npts[k];
    d.mc_b[k] = copy.b[k];
    d.mc_h[k] = copy.h[k];
  }
}

}  // namespace quelm::model
