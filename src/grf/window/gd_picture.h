// The preview pictures held in the program: dimensioned sketches of machine templates and one
// placeholder, kept as PNG data and shown in the graphics window by name. A picture is decoded each
// time it is shown and copied unscaled with its top-left corner at pixel (100, 25) of the window;
// it stays until the next clear, like any other drawing.
#pragma once

#include <span>
#include <string_view>

namespace quelm::grf {

inline constexpr int kGdPictureX = 100;  // the pixel of a picture's top-left corner
inline constexpr int kGdPictureY = 25;

struct GdPicture {
  std::string_view name;
  std::span<const unsigned char> png;  // a complete PNG file
  int width, height;                   // nominal; the decoded size is what is drawn
};

// The table, in the order in which names are compared; the last entry is the placeholder.
std::span<const GdPicture> gd_pictures();
// The entry whose name equals `name` (all of it), else the placeholder "img_stub".
const GdPicture& gd_find_picture(std::string_view name);

// Shows the named picture (the placeholder for a name the table does not hold) in the graphics
// window. Nothing happens when the device is switched off or is not the graphics window.
void gd_show_picture(std::string_view name);
// Shows a PNG file as `gd_show_picture` does; data that does not decode draws nothing.
void gd_show_png(std::span<const unsigned char> png);

}  // namespace quelm::grf
