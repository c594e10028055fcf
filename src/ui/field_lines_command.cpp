/*
 * Draws a picture of the model with flux lines on top and, if a file name is given, writes it to a
 * plot file. The line count is checked before anything is drawn, so a refused number leaves the
 * screen alone. The contour and superelements follow the redraw, and the flux lines come last with
 * the stored settings.
 */
#include "ui/field_lines_command.h"

#include "base/text_helpers.h"
#include "calc/fieldplot/flux_line_plot.h"
#include "calc/fieldplot/plot_file.h"
#include "grf/view_state.h"
#include "model/draw/model_contour.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_symbols_drawing.h"
#include "store/buffers/ts_work_buffer.h"
#include "ui/field_plot_entry.h"
#include "ui/flux_line_plots.h"

namespace quelm::ui {

namespace {
constexpr int kSeDrawMode = 4;
constexpr int kFieldLinesColour = 1;
constexpr int kFlinesFetch = 1;
constexpr int kFlinesStore = 0;
}  // namespace

void draw_flines_cmd(std::string_view file_name, int number, int& status, std::string& message,
                     std::size_t message_length, bool script_model) {
  const store::TsBufferView transient;
  status = 0;
  message = std::string(message_length, ' ');
  if (number <= 0) {
    status = 1;
    message = blank_pad(kFieldLinesInvalid, message_length);
    return;
  }
  // More lines than a picture draws would be drawn as its default of 20 without a word.
  if (number > calc::kMaxFluxLines) {
    status = 1;
    message = blank_pad(" Number of field lines " + std::to_string(number) +
                            " is invalid: at most " + std::to_string(calc::kMaxFluxLines),
                        message_length);
    return;
  }
  grf::view().graphics_on = 1;
  model::redraw_pictures();
  model::draw_contour(0);
  model::draw_all_se(kSeDrawMode);
  FlinesSettings settings;
  // The settings are fetched whole before the colour is changed, so storing them back keeps the
  // other values.
  flines_param(kFlinesFetch, settings);
  settings.colour = kFieldLinesColour;
  flines_param(kFlinesStore, settings);
  draw_flux_lines(number);

  // A name that starts with a blank counts as no name. The empty test comes first because front()
  // needs at least one character.
  if (trimmed(file_name).empty() || file_name.front() == ' ') return;
  std::string reason;
  if (calc::write_plot_file(file_name, reason, script_model) != 0) {
    status = 1;
    // The whole reason: it names the file, which may be longer than the message's length.
    message = " " + reason;
    // Only a short message is padded; a longer one keeps its full length.
    if (message.size() < message_length) message = blank_pad(message, message_length);
  }
}

}  // namespace quelm::ui
