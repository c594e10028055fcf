#include "model/draw/picture_management.h"

#include <array>
#include <string_view>

#include "grf/grf_directory.h"
#include "grf/grf_primitives.h"
#include "grf/grf_state.h"
#include "grf/view_state.h"
#include "model/draw/grx_file.h"

namespace quelm::model {

void redraw_pictures() {
  if (grf::view().graphics_on == 0 || get_grx_flag() == 0) return;
  // The segments of transient drawings: markers, colour gradations, convergence and harmonic
  // plots, script diagrams.
  static constexpr std::array<std::string_view, 5> kScratchSegments = {
      "SCRATCH", "COLGRAD", "CONVPLOT", "FOURPLOT", "PLOT_2D"};
  grf::g_close_segment();
  grf::view().scratch_open = 0;
  grf::g_clear_screen();
  if (!grf::grf_state().picture_current) return;
  for (std::string_view name : kScratchSegments)
    if (grf::g_segment_exists(name)) grf::g_delete_segment(name);
  grf::g_draw_picture(1);
  grf::g_flush();
}

void redraw_pictures_plain() {}

void mark_overview(float, float) {}

void refresh_inset_view() {
  grf::ViewState& v = grf::view();
  if (v.inset_open == 0) return;
  v.inset_open = 0;
}

}  // namespace quelm::model
