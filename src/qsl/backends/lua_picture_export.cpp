#include "qsl/backends/lua_picture_export.h"

#include <array>

#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "grf/plot_settings.h"
#include "model/draw/hardcopy.h"
#include "qsl/runtime/qsl_output.h"
#include "qsl/runtime/qsl_state.h"
#include "qsl/runtime/qsl_var_api.h"

namespace quelm::qsl {

namespace {

constexpr std::size_t kPictureMessageLength = 60;

// The hardcopy device that the file's extension asks for; `current` for any other.
int device_of_name(std::string_view name, int current) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return current;
  const std::string_view extension = name.substr(dot + 1);
  if (extension.starts_with("svg")) return grf::kHardcopySvg;
  if (extension.starts_with("eps") || trimmed(extension) == "PS") return grf::kHardcopyPsColour;
  return current;
}

}  // namespace

int save_picture_file(std::string_view name, std::string& reason) {
  std::int32_t& device = state().grf.hardcopy->device;
  const std::int32_t kept = device;
  device = device_of_name(name, kept);
  // A model that a script started may have no model file yet (a DXF capture blanks it).
  const int status = model::write_hardcopy(name, reason, qsl_state().script_model_flag != 0);
  device = kept;
  return status;
}

void lua_export_results_1d(std::string_view, std::string_view table, int& count, int& status,
                           std::string& message) {
  static constexpr std::array<float, 10> kRow = {101.0f, 102.0f, 103.0f, 104.0f, 105.0f,
                                                 106.0f, 107.0f, 108.0f, 109.0f, 110.0f};
  message = std::string(kPictureMessageLength, ' ');
  count = static_cast<int>(kRow.size());
  qsl_setfloatarray(trimmed(table), kRow, status);
  if (status != 0) {
    constexpr std::string_view kError = "Error in exporting array to script";
    write_mess_local(kError);
    message = blank_pad(kError, kPictureMessageLength);
  }
  qsl_printf("ready|\n");
}

}  // namespace quelm::qsl
