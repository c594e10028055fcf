// The magnetisation curves in use, for the report writers of the results (machine data block,
// induction-range report, magnet-loss and induction-motor reports): one entry per distinct
// curve name among the superelements.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quelm::model {

inline constexpr int kMaxCurvesReported = 20;

struct CurveInUse {
  std::int32_t key = 0;  // curve key of the model database
  std::string name;      // curve file name (80 characters at most, no trailing blanks)
  float loss = 0.0f;     // specific loss of the curve file: ch + cw, W/kg
  float low = 0.0f;      // smallest lower and largest upper flux density of the curve's
  float high = 0.0f;     // approximation segments, T (1e12 and -1e12 when it has none)
};

// `get_max_induct`: reads the curve files in use for the calculation (`read_mc_file`), then
// lists the curves that the superelements name (a positive curve key of a curve record), in
// the order of the first superelement that names each, a curve name listed once, at most 20.
// Without curve records the list is empty. When a soft-iron curve file in use holds two or
// more curves, the punching-zone table of the model is computed as well.
std::vector<CurveInUse> get_max_induct();

}  // namespace quelm::model
