#include "ui/field_masks.h"

#include <algorithm>

#include "base/program_state.h"
#include "base/text_helpers.h"

namespace quelm::ui {

namespace {

constexpr std::size_t kTitleWidth = 30;

FieldMaskValues& masks() { return *state().ui.field_masks; }

}  // namespace

void field_param_adapt(int numel, int level, float change, float maxcop, int reflim,
                       float glblim) {
  FieldMaskValues& m = masks();
  m.adapt = {numel, level, change, maxcop, reflim, glblim};
  ++m.adapt_count;
}

void force_refine_show(const ForceRefineValues& values) {
  FieldMaskValues& m = masks();
  m.force = values;
  ++m.force_count;
}

void field_param_iter(const FieldIterValues& values) {
  FieldMaskValues& m = masks();
  m.iter = values;
  ++m.iter_count;
}

void draw_conv_plot(std::span<const float> y, std::span<const float> x, int count, float limit,
                    std::string_view x_title, std::string_view y_title, std::string_view title,
                    const std::array<float, 4>& window) {
  ConvPlot& p = masks().plot;
  const auto n = static_cast<std::size_t>(
      std::clamp<int>(count, 0, static_cast<int>(std::min(x.size(), y.size()))));
  p.x.assign(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(n));
  p.y.assign(y.begin(), y.begin() + static_cast<std::ptrdiff_t>(n));
  p.limit = limit;
  p.window = window;
  p.x_title = blank_pad(x_title, kTitleWidth);
  p.y_title = blank_pad(y_title, kTitleWidth);
  p.title = blank_pad(title, kTitleWidth);
  ++masks().plot_count;
}

}  // namespace quelm::ui
