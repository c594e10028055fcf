// The window of a run whose result pages go out as hardcopies: SVG files in a scratch folder,
// named after the model, every page's hardcopy asked for (the answers of the test's message
// sink decide), graphics on, the picture open, the drawing in the scratch segment.
#pragma once

#include <string>

#include "base/program_state.h"
#include "grf/grf_primitives.h"
#include "grf/plot_settings.h"
#include "grf/scratch_segment.h"
#include "grf/view_state.h"
#include "io/files/file_dirs.h"
#include "io/files/file_units.h"
#include "io/files/model_file_state.h"

namespace quelm::grf::test {

inline void svg_run_window(const std::string& folder, const std::string& model) {
  std::string in, out = folder;
  io::file_dirs(io::kDirsStore, io::kKindHardcopy, in, out);
  state().io.model_file->model_name = model;
  state().io.file_units->model_file_name = model + ".I7";
  state().grf.hardcopy->device = kHardcopySvg;
  state().grf.hardcopy->hardcopy_request = 1;
  view().graphics_on = 1;
  view().window_open = 1;
  g_create_picture("QUELM-DC");
  scratch_segment(1);
  g_window(-2.0f, 2.0f, -2.0f, 2.0f);
  g_viewport(-1.0f, 1.0f, -0.9f, 0.9f);
}

}  // namespace quelm::grf::test
