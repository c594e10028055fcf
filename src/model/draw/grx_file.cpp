/*
 * Starts and ends the kernel's output to the work file that holds a run's pictures. Opening closes
 * what an earlier call left open, then starts the kernel, creates the model picture and, on that
 * picture, sets up the view and the scratch segment. The shared view state carries the open flags
 * between the functions here and the rest of the drawing code.
 */
#include "model/draw/grx_file.h"

#include <string>

#include "base/file_names.h"
#include "grf/grf_directory.h"
#include "grf/grf_primitives.h"
#include "grf/grf_state.h"
#include "grf/scratch_segment.h"
#include "grf/view_state.h"
#include "io/files/run_scratch.h"

namespace quelm::model {

void open_grx_file(std::string_view path) {
  grf::ViewState& v = grf::view();
  if (v.grx_file_open != 0) close_graphics();
  v.grx_file_open = 1;
  v.draw_param.overview_flag = 0;
  v.window_open = 1;
  const FileNameParts parts = file_split_name(path);
  const std::string& scratch = io::run_scratch_dir();
  const std::string file =
      file_make_name(scratch.empty() ? parts.directory : scratch, parts.name, "GRX", 0);
  grf::g_init_f(0, file, file);
  grf::g_create_picture(kModelPicture);
  const grf::GrfState& g = grf::grf_state();
  const grf::Window& w = g.zoom_window;
  grf::g_window(w[0], w[1], w[2], w[3]);
  const float aspect = v.draw_param.window_aspect;
  // The viewport has the proportions of the window: with an aspect of 1.5 it runs from -1 to 2 in
  // x and from -1 to 1 in y, 3 wide by 2 high.
  grf::g_viewport(-1.0f, 2.0f * aspect - 1.0f, -1.0f, 1.0f);
  grf::scratch_segment(1);
}

int get_grx_flag() { return grf::view().window_open; }

bool picture_file_open() {
  const grf::GrfState& g = grf::grf_state();
  return g.dir_open && g.picture_current;
}

void close_graphics() {
  // Closed from the inside out: the segment belongs to the picture and the picture to the library.
  grf::g_close_segment();
  grf::g_close_picture();
  grf::g_close_library();
  grf::ViewState& v = grf::view();
  v.scratch_open = 0;
  v.window_open = 0;
}

}  // namespace quelm::model
