// The PNG files of grf/window/pictures/, compiled into the program: the build turns each file into
// a generated source whose function returns its bytes. Only gd_picture.cpp reads these.
#pragma once

#include <span>

namespace quelm::grf {

std::span<const unsigned char> picture_png_img_magbg();
std::span<const unsigned char> picture_png_img_magemb();
std::span<const unsigned char> picture_png_img_magnet();
std::span<const unsigned char> picture_png_img_magreluctance();
std::span<const unsigned char> picture_png_img_magrotorfc2();
std::span<const unsigned char> picture_png_img_magrotorfc();
std::span<const unsigned char> picture_png_img_magsingle();
std::span<const unsigned char> picture_png_img_magstator6();
std::span<const unsigned char> picture_png_img_rotor7();
std::span<const unsigned char> picture_png_img_rotorsr();
std::span<const unsigned char> picture_png_img_statorfluxswi();
std::span<const unsigned char> picture_png_img_statorsr();
std::span<const unsigned char> picture_png_img_stub();

}  // namespace quelm::grf
