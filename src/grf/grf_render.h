// Rendering of the kernel's pictures into a plot file: Encapsulated PostScript in grey levels
// ("PS_GS") or colours ("PS_C"), HPGL ("HPGL") or SVG ("SVG"), one page per picture; or the
// first picture as a PNG image ("PNG", grf/plot_png.h), for which paper and size do not count.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace quelm::grf {

// Renders the named pictures, in the order given, into one new file `file`. `paper` is "NONE",
// "A4", "A3" or "A2"; `orientation` 1 portrait, 2 landscape (PostScript only); the plot size is
// `width_cm` by `height_cm`. Errors go through `g_lib_error`; nothing is returned. The file
// takes the place of an older one of the name only when the rendering is complete.
void g_render_pictures(std::span<const std::string> names, std::string_view device, std::string_view paper,
                       int orientation, const std::string& file, float width_cm, float height_cm);

}  // namespace quelm::grf
