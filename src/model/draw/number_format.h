// The two number formatting routines of the graphics window: a single-precision value as the
// shortest readable text of a fixed choice of layouts (whole numbers, fixed point with fewer
// decimals as the magnitude grows, exponent form for very large and very small magnitudes).
#pragma once

#include <string>

namespace quelm::model {

// Length of the blank-padded text the routines write.
inline constexpr int kNumberTextLength = 255;

// The text of the result tables and the text bar: the number left-aligned, blank-padded to
// kNumberTextLength; zero is " 0", and a positive non-whole value from 1 to below 10000 keeps
// one leading blank. A value that is not a number gives an all-blank text.
std::string print_zahl(float value);

// The twin for the value panels of the dialogs: other whole-number and zero limits, more
// decimals, no leading blank except for zero.
std::string print_zahl_d(float value);

}  // namespace quelm::model
