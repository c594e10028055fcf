#include "qsl/backends/fast_psid_psiq.h"

#include <cmath>
#include <utility>

#include "base/text_helpers.h"

namespace quelm::qsl {

namespace {

// Steps of one axis at most; one more value is the 0.001 A column of a grid without zero d.
constexpr int kPsidqAxisSteps = 15;

// One axis of step 5: the ordered limits, the step made positive and corrected.
void psidq_order_axis(float& max_value, float& min_value, float& step) {
  if (min_value > max_value) std::swap(min_value, max_value);
  const float range = max_value - min_value;
  float delta = std::fabs(step);
  if (delta == 0.0f || delta >= range) delta = range;
  if (std::fabs(delta) > 0.0f && std::lround(range / delta) > kPsidqAxisSteps)
    delta = range / static_cast<float>(kPsidqAxisSteps);
  step = delta;
}

}  // namespace

void psidq_order_current_ranges(model::TplPar& par) {
  psidq_order_axis(par[8], par[9], par[12]);
  psidq_order_axis(par[10], par[11], par[13]);
}

void fast_psid_psiq(model::TplPar& par, model::TplGpar& gpar, model::TplIpar& ipar, int& group,
                    int& entry, int& ierr, const std::string& file, std::string& message,
                    int message_len) {
  (void)gpar;
  (void)ipar;
  (void)group;
  (void)entry;
  (void)file;
  psidq_order_current_ranges(par);
  ierr = 1;
  const auto len = message_len > 0 ? static_cast<std::size_t>(message_len) : 0;
  message = blank_pad(first_chars("fast_psid_psiq not available", len), len);
}

}  // namespace quelm::qsl
