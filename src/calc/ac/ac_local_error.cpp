#include "calc/ac/ac_local_error.h"

#include <algorithm>
#include <cmath>

#include "base/messages.h"
#include "calc/magstat/error_estimators.h"
#include "calc/magstat/local_error.h"

namespace quelm::calc {

namespace {

// The error of one element; q is the reference potential of estimator 3.
void element_error(int key, int estimator, float q, float& error) {
  float side[kMaxSides] = {};
  int count = 0;
  float spare = 0.0f;
  switch (estimator) {
    case 0: c_delta_ht_ele(key, side, count, spare); break;
    case 1: delta_bt_ele_com(key, side, count); break;
    case 2:
    case 3:
      // The static estimators read the imaginary part through the element field as well and
      // write their own message for an element without sides.
      local_error(key, q, estimator, error);
      return;
    default: error = 0.0f; return;
  }
  if (count == 0) {
    write_mess_row("ERROR IN CALCULATING LOCAL_ERROR. NUMSID = 0");
    return;
  }
  if (count < 0) {
    error = 0.0f;
    return;
  }
  float s = 0.0f;
  for (int i = 0; i < count; ++i) s += side[i];
  error = s / static_cast<float>(count);
}

}  // namespace

void c_local_error(int key, int estimator, float& error) {
  element_error(key, estimator, estimator == 3 ? mean_vp_nodes() : 0.0f, error);
}

void c_local_errors(std::span<const int> keys, int count, int estimator, std::span<float> errors,
                    float& mean, float& deviation) {
  mean = deviation = 0.0f;
  if (count <= 0) return;
  const float q = estimator == 3 ? mean_vp_nodes() : 0.0f;
  float value = 0.0f;
  double sum = 0.0, squares = 0.0;
  for (int i = 0; i < count; ++i) {
    element_error(keys[static_cast<std::size_t>(i)], estimator, q, value);
    errors[static_cast<std::size_t>(i)] = value;
    sum += value;
    squares += static_cast<double>(value) * value;
  }
  mean = static_cast<float>(sum / count);
  if (count > 1) {
    deviation = static_cast<float>(std::sqrt(std::max(0.0, (squares - sum * sum / count) / (count - 1))));
  }
}

}  // namespace quelm::calc
