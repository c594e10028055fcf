/*
 * Checks the line count, redraws the model with its flux lines and hands the picture to the plot
 * file writer, reporting through `status` and a blank-padded message.
 */
#include "calc/losses/draw_flines_cmd.h"

#include "base/text_helpers.h"
#include "calc/fieldplot/flux_line_plot.h"
#include "calc/fieldplot/plot_file.h"
#include "grf/view_state.h"
#include "model/draw/model_contour.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_symbols_drawing.h"

namespace quelm::calc {

namespace {
constexpr std::size_t kFlinesCmdMessage = 60;
}

void draw_flines_cmd(std::string_view file, int number, int& status, std::string& message,
                     bool script_model) {
  status = 0;
  message = std::string(kFlinesCmdMessage, ' ');
  if (number <= 0) {
    status = 1;
    message = blank_pad(" Number of field lines is invalid! ", kFlinesCmdMessage);
    return;
  }
  grf::view().graphics_on = 1;
  // The redraw comes first, so that contour, symbols and flux lines go on top of it. The colour
  // must be set before the lines are drawn, as `draw_flux_lines` is given only their number.
  model::redraw_pictures();
  model::draw_contour(0);
  model::draw_all_se(4);
  flines_colour() = 1;
  draw_flux_lines(number);
  std::string reason;
  if (write_plot_file(file, reason, script_model) != 0) {
    status = 2;
    message = blank_pad(reason, kFlinesCmdMessage);
  }
}

}  // namespace quelm::calc
