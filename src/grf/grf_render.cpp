// Rendering of pictures to plot files. The devices are not written yet: every device name is
// refused as an unknown output format and no file is written.
#include "grf/grf_render.h"

#include "grf/grf_directory.h"

namespace quelm::grf {

void g_render_pictures(std::span<const std::string>, std::string_view, std::string_view, int,
                       const std::string&, float, float) {
  g_lib_error(16);
}

}  // namespace quelm::grf
