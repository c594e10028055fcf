/*
 * Looks up a built-in PNG by name, decodes it to RGBA and hands the pixels to the current graphics
 * device. The decoded pixels live only for one call and are not cached.
 */
#include "grf/window/gd_picture.h"

#include <lodepng.h>

#include <array>
#include <cstdlib>
#include <memory>

#include "grf/gd_device.h"
#include "grf/window/gd_picture_data.h"

namespace quelm::grf {

std::span<const GdPicture> gd_pictures() {
  // Built on the first call and kept until the program ends, so the returned span and the
  // references and names taken from it stay valid.
  static const std::array<GdPicture, 13> table = {{
      {"img_magbg", picture_png_img_magbg(), 600, 443},
      {"img_magemb", picture_png_img_magemb(), 600, 552},
      {"img_magnet", picture_png_img_magnet(), 600, 347},
      {"img_magreluctance", picture_png_img_magreluctance(), 574, 600},
      {"img_magrotorfc2", picture_png_img_magrotorfc2(), 600, 508},
      {"img_magrotorfc", picture_png_img_magrotorfc(), 600, 583},
      {"img_magsingle", picture_png_img_magsingle(), 600, 551},
      {"img_magstator6", picture_png_img_magstator6(), 600, 334},
      {"img_rotor7", picture_png_img_rotor7(), 600, 541},
      {"img_rotorsr", picture_png_img_rotorsr(), 600, 376},
      {"img_statorfluxswi", picture_png_img_statorfluxswi(), 600, 530},
      {"img_statorsr", picture_png_img_statorsr(), 600, 313},
      {"img_stub", picture_png_img_stub(), 600, 600},
  }};
  return table;
}

const GdPicture& gd_find_picture(std::string_view name) {
  const std::span<const GdPicture> table = gd_pictures();
  for (const GdPicture& p : table)
    if (p.name == name) return p;
  // The fallback goes by position, not by name: a new picture has to be added before the last
  // entry.
  return table.back();
}

void gd_show_picture(std::string_view name) {
  if (gd_state().switched_off) return;
  gd_show_png(gd_find_picture(name).png);
}

void gd_show_png(std::span<const unsigned char> png) {
  const GdState& s = gd_state();
  GdDevice* device = s.device.get();
  // Tested here too because callers can pass PNG data directly, without the check in
  // gd_show_picture.
  if (s.switched_off || !device) return;
  unsigned char* decoded = nullptr;
  unsigned w = 0, h = 0;
  const unsigned error = lodepng_decode32(&decoded, &w, &h, png.data(), png.size());
  // Takes ownership before the error test, so the early return also frees the buffer; lodepng
  // allocates with malloc by default, hence free rather than delete.
  const std::unique_ptr<unsigned char, decltype(&std::free)> pixels(decoded, &std::free);
  if (error || !decoded) return;
  device->copy_picture(kGdPictureX, kGdPictureY, static_cast<int>(w), static_cast<int>(h),
                       pixels.get());
}

}  // namespace quelm::grf
