/*
 * Fetches the stored flux-line settings first, because their form decides which of the two plots
 * is drawn.
 */
#include "ui/flux_line_form.h"

namespace quelm::ui {

void draw_flines_form(float& step, float& lower, float& upper, FlinesSettings& settings) {
  flines_param(1, settings);
  if (settings.form3 == kFlinesNormal)
    draw_flines_norm(step, lower, upper);
  else
    draw_flines_cont(step, lower, upper);
}

}  // namespace quelm::ui
