/*
 * Passes picture requests on to the model's picture writer and fills a script table with a fixed
 * row of ten numbers, handing failures back as a status with a text.
 */
#include "qsl/backends/lua_picture_export.h"

#include <array>

#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "model/draw/hardcopy.h"
#include "qsl/runtime/qsl_output.h"
#include "qsl/runtime/qsl_state.h"
#include "qsl/runtime/qsl_var_api.h"

namespace quelm::qsl {

namespace {

constexpr std::size_t kPictureMessageLength = 60;

}  // namespace

int save_picture_file(std::string_view name, std::string& reason) {
  // The script names the file: the picture (a diagram of script data, say) needs no model.
  return model::write_picture_file(name, reason, true);
}

int save_named_picture(std::string_view name, std::string& message) {
  // An empty name and one of blanks only both give npos here, so neither reaches the writer and
  // `message` keeps its old text.
  if (name.find_first_not_of(' ') == std::string_view::npos) return 0;
  std::string reason;
  const int status = save_picture_file(name, reason);
  // Copied only on failure, so a written picture leaves the caller's message as it was.
  if (status != 0) message = reason;
  return status;
}

void lua_export_results_1d(std::string_view, std::string_view table, int& count, int& status,
                           std::string& message) {
  static constexpr std::array<float, 10> kRow = {101.0f, 102.0f, 103.0f, 104.0f, 105.0f,
                                                 106.0f, 107.0f, 108.0f, 109.0f, 110.0f};
  message = std::string(kPictureMessageLength, ' ');
  // Set before the table write, so the caller gets 10 even when that write is refused.
  count = static_cast<int>(kRow.size());
  qsl_setfloatarray(trimmed(table), kRow, status);
  if (status != 0) {
    constexpr std::string_view kError = "Error in exporting array to script";
    write_mess_local(kError);
    message = blank_pad(kError, kPictureMessageLength);
  }
  // Reached on both paths: the script must read `status`, not this text, to learn whether the
  // table was filled.
  qsl_printf("ready|\n");
}

}  // namespace quelm::qsl
