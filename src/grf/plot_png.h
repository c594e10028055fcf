// A picture of the kernel as a PNG file: drawn as on the screen, into the canvas of an
// off-screen graphics window, and written with its pixels.
#pragma once

#include <string>
#include <string_view>

namespace quelm::grf {

// Pixels of the written picture (the off-screen canvas of the graphics window).
inline constexpr int kPngWidth = 1024;
inline constexpr int kPngHeight = 768;

// Draws the named picture with the kernel's current window, viewport and the background colour
// of the view into an off-screen canvas and writes it as an RGBA PNG file. The screen device is
// left as it was. Errors go through `g_lib_error` (a picture that is not there, a file that
// cannot be written); the file takes the place of an older one only when it is complete.
void g_render_png(std::string_view picture, const std::string& file);

}  // namespace quelm::grf
