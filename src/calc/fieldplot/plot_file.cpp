#include "calc/fieldplot/plot_file.h"

#include "base/program_state.h"
#include "base/text_helpers.h"
#include "grf/plot_settings.h"
#include "model/draw/hardcopy.h"
#include "model/draw/picture_management.h"

namespace quelm::calc {

int write_plot_file(std::string_view file, std::string& reason, bool script_model) {
  const std::string_view name = trimmed(file);
  if (name.empty()) return 0;
  std::int32_t& device = state().grf.hardcopy->device;
  const std::int32_t kept = device;
  if (name.ends_with(".svg")) device = grf::kHardcopySvg;
  if (name.ends_with(".png")) device = grf::kHardcopyPng;
  model::save_rest_views(0);
  const int status = model::write_hardcopy(name, reason, script_model);
  model::save_rest_views(1);
  device = kept;
  return status;
}

}  // namespace quelm::calc
