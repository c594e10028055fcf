// The exchange of the curve store's header values and points with a caller's copy, used by
// the curve menu and the script commands on curve files.
#pragma once

#include <array>
#include <string>

#include "model/materials/mc_recalc.h"

namespace quelm::model {

inline constexpr int kXchgFromStore = 1;  // mode of `mc_record_xchg`: store to copy
inline constexpr int kXchgToStore = 2;    // copy to store (any mode but 1)

struct McRecordCopy {
  std::array<int, kMcFileCurves> npts{};
  int curve_type = 0;  // `mcrtyp`
  int rec_flag = 0;    // `mc_recalc`
  float fill = 0.0f;   // `mc_fillf`
  float br = 0.0f;     // remanence
  McPointSet b{}, h{};
  std::string fname, title;  // 40 characters
};

// Mode 1 copies the store into `copy`: kind, recalculated flag, fill factor, remanence (one
// below 1e-6 T replaced by the parameter of the last curve), file name, title, and for the
// curves 1..mc_ncurv their counts and 50 points. Any other mode copies them back.
void mc_record_xchg(int mode, McRecordCopy& copy);

}  // namespace quelm::model
