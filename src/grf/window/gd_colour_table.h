// The colours of the screen device: indices 1 to 54 are the kernel's colours; entry 0 is the
// grey that stands in for an unknown background colour. The SVG output uses the same values.
#pragma once

#include <array>

#include "platform/rgba_canvas.h"

namespace quelm::grf {

inline constexpr int kGdColourCount = 55;
inline constexpr int kGdFirstColour = 1;
inline constexpr int kGdLastColour = 54;
inline constexpr int kGdGrey = 0;
inline constexpr int kGdWhite = 7;
inline constexpr int kGdBlack = 8;

// Five entries a line: indices 0 to 4, 5 to 9, ...
inline constexpr std::array<platform::Rgba, kGdColourCount> kGdColours = {{
    {128, 128, 128}, {225, 0, 0},     {0, 255, 0},     {255, 255, 0},   {0, 128, 255},
    {250, 0, 255},   {0, 255, 210},   {255, 255, 255}, {0, 0, 0},       {0, 0, 150},
    {170, 0, 0},     {170, 255, 0},   {255, 160, 0},   {0, 0, 255},     {170, 0, 255},
    {0, 210, 255},   {211, 211, 211}, {0, 255, 255},   {128, 128, 0},   {128, 128, 128},
    {64, 64, 64},    {150, 0, 0},     {180, 0, 0},     {220, 0, 0},     {255, 0, 0},
    {255, 50, 0},    {255, 100, 0},   {255, 150, 0},   {255, 200, 0},   {255, 220, 0},
    {255, 255, 0},   {225, 255, 0},   {204, 255, 0},   {153, 255, 0},   {80, 255, 0},
    {0, 255, 0},     {0, 255, 65},    {0, 255, 120},   {0, 255, 204},   {0, 255, 255},
    {0, 225, 255},   {0, 204, 255},   {0, 153, 255},   {0, 102, 255},   {0, 51, 255},
    {0, 0, 255},     {51, 0, 255},    {102, 0, 255},   {153, 0, 255},   {204, 0, 255},
    {255, 0, 255},   {180, 0, 180},   {150, 0, 150},   {120, 0, 120},   {128, 60, 128},
}};

// Whether the index is one of the kernel's colours.
inline constexpr bool gd_kernel_colour(int index) {
  return index >= kGdFirstColour && index <= kGdLastColour;
}

}  // namespace quelm::grf
