// The magnetisation curves in use, for the report writers of the results (machine data block,
// induction-range report): one entry per distinct curve name among the superelements.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quelm::model {

inline constexpr int kMaxCurvesReported = 20;

struct CurveInUse {
  std::int32_t key = 0;  // curve key of the model database
  std::string name;      // curve file name (80 characters at most)
  float loss = 0.0f;     // specific loss of the curve file, W/kg
  float low = 0.0f;      // smallest and largest flux density of the curve data, T
  float high = 0.0f;
};

// `get_max_induct`: the curves that the superelements use (a positive curve key), in the
// order of the first superelement that uses each, a name listed once, at most 20: key, name,
// the loss of the curve file (hysteresis plus eddy-current coefficient) and the flux-density
// range of the curve points read for the calculation (0 when none are read).
std::vector<CurveInUse> get_max_induct();

}  // namespace quelm::model
