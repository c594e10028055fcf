/*
 * Runs the picture write between save_rest_views(0) and save_rest_views(1), whatever status it
 * returns; a blank name returns 0 before these calls and leaves `reason` untouched.
 */
#include "calc/fieldplot/plot_file.h"

#include "base/text_helpers.h"
#include "model/draw/hardcopy.h"
#include "model/draw/picture_management.h"

namespace quelm::calc {

int write_plot_file(std::string_view file, std::string& reason, bool script_model) {
  const std::string_view name = trimmed(file);
  if (name.empty()) return 0;
  model::save_rest_views(0);
  const int status = model::write_picture_file(name, reason, script_model);
  model::save_rest_views(1);
  return status;
}

}  // namespace quelm::calc
