/*
 * Prepares the angle grid and the skew sections for an Ld/Lq identification. The range helper
 * turns two angle limits and a wished number of steps into ordered limits, width, offset,
 * whole-degree step and resulting count; the skew helper limits the sections by the number of
 * positions. Both depend on their arguments alone, while the driver entry returns a fixed error
 * status and message.
 */
#include "qsl/backends/fast_ld_lq.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/text_helpers.h"

namespace quelm::qsl {

namespace fast_ld_lq_detail {

constexpr int kLdLqBetaSteps = 16;   // angles the identification grid holds
constexpr int kLdLqWideDivisor = 15;  // more angles than that share the width in 15 steps
constexpr float kLdLqZeroStep = 2.0f;
constexpr int kLdLqSkewPerPosition = 3;
constexpr int kLdLqMaxSkew = 800, kLdLqSkewCut = 797;

}  // namespace fast_ld_lq_detail

LdLqBetaRange ldlq_beta_range(float hi, float lo, float requested_steps) {
  using namespace fast_ld_lq_detail;  // NOLINT(google-build-using-namespace)
  LdLqBetaRange r;
  if (lo > hi) std::swap(hi, lo);
  if (hi == 360.0f && lo == 0.0f) {
    hi = 180.0f;
    lo = -180.0f;
    r.width = 360.0f;
  } else if (hi == 360.0f && lo == 180.0f) {
    hi = 0.0f;
    lo = -180.0f;
    r.width = 180.0f;
  } else if (hi == 360.0f) {
    r.width = std::fabs(360.0f - lo);
  } else {
    r.width = std::fabs(hi - lo);
    // A range wholly at or beyond 90 degrees on one side keeps its limits and only records an
    // offset: 90 to 180 gives 180, -180 to -90 gives -180.
    if (lo >= 90.0f && hi > 90.0f) r.offset = 180.0f;
    else if (lo < -90.0f && hi <= -90.0f) r.offset = -180.0f;
  }
  r.hi = hi;
  r.lo = lo;
  const int n = static_cast<int>(std::trunc(requested_steps));
  float step = r.width;
  if (n > kLdLqBetaSteps) step = r.width / static_cast<float>(kLdLqWideDivisor);
  else if (n > 1) step = r.width / static_cast<float>(n - 1);
  // Rounding to whole degrees can change the count, so it is derived again below: width 40 with 16
  // angles gives 2.67, rounded to 3, and 14 angles. A zero step is replaced before it divides;
  // width 0 then yields one angle.
  step = std::round(step);
  if (step == 0.0f) step = kLdLqZeroStep;
  r.step = step;
  r.steps = static_cast<int>(std::lround(r.width / step)) + 1;
  return r;
}

int ldlq_skew_sections(int sections, float skew_angle, int positions) {
  using namespace fast_ld_lq_detail;  // NOLINT(google-build-using-namespace)
  if (skew_angle > 0.0f) sections = std::min(sections, kLdLqSkewPerPosition * positions);
  // Exactly 800 sections are kept, while 801 drop to 797.
  if (sections > kLdLqMaxSkew) sections = kLdLqSkewCut;
  return sections;
}

void fast_ld_lq(model::TplPar& /*par*/, model::TplGpar& /*gpar*/, model::TplIpar& /*ipar*/,
                int& group, int& entry, int& ierr, const std::string& /*file*/,
                std::string& message, int message_len) {
  group = 11;
  entry = 3;
  ierr = 1;
  message = blank_pad(" fast_ld_lq not available ", static_cast<std::size_t>(message_len));
}

}  // namespace quelm::qsl
