// The local-error display of a magnetostatic or thermal solution: the elements of a list whose
// local error lies above the refinement limit, filled by their refinement level, and the
// distribution of the error over the elements as a small diagram in the lower left corner.
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace quelm::calc {

inline constexpr int kErrorClasses = 50;

// The class counts of `plot_class_histogram`: class m (1 .. 49) counts a value v with
// lower + (m - 1) w < v <= m w, class 50 lower + 49 w < v <= upper, w = (upper - lower) / 50.
std::array<float, kErrorClasses> error_class_counts(std::span<const float> values, float lower,
                                                    float upper);

// `plot_class_histogram`: the 51 points x_k = k w (x_50 = upper), y_k the class count of
// class k + 1 (y_50 = y_49), divided by the normalisers (a normaliser below 1e-10 writes
// "CLASSES ARE NOT NORMED." and counts as 1), drawn as a diagram; corner 0 into the whole
// cleared screen, any other value into the lower left viewport. The normalised points are
// handed back in xs and ys.
void plot_class_histogram(std::span<const float> values, std::string_view x_title,
                          std::string_view y_title, std::string_view title,
                          const std::array<float, 4>& range, const std::array<float, 2>& norm,
                          int corner, std::array<float, kErrorClasses + 1>& xs,
                          std::array<float, kErrorClasses + 1>& ys);

// `plot_error_classes`: the local errors of the listed elements in measure 0 (Ht), 1 (Bt) or 2
// (energy), the elements above the limit filled by level (1: 5, 2: 3, 3: 2) into the segment
// "COLGRAD", and their class statistics.
void plot_error_classes(std::span<const std::int32_t> keys, int count, int measure,
                        std::string_view title);

}  // namespace quelm::calc
