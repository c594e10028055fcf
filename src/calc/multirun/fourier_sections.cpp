#include "calc/multirun/fourier_sections.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/text_helpers.h"
#include "io/units/fortran_io.h"

namespace quelm::calc {

namespace {

const std::string kOpenLine = "[" + std::string(56, '*');
constexpr const char* kTab = "\t";

// The largest value of the first n cells; 0 to start with, so negative values and values that
// are not numbers never raise it.
float largest(std::span<const float> v, int n) {
  float m = 0.0f;
  for (int k = 0; k < n && k < static_cast<int>(v.size()); ++k)
    if (!std::isnan(v[static_cast<std::size_t>(k)]) && v[static_cast<std::size_t>(k)] > m)
      m = v[static_cast<std::size_t>(k)];
  return m;
}

// A line of `length` blanks with texts put at 1-based columns.
struct Columns {
  explicit Columns(std::size_t length) : text(length, ' ') {}
  Columns& at(std::size_t column, std::string_view t) {
    text.replace(column - 1, std::min(t.size(), text.size() - (column - 1)), t.substr(0, text.size() - (column - 1)));
    return *this;
  }
  std::string text;
};

// The order field of a row: I1 and 2X to 9, I2 and 1X to 99, then I3 and I4.
std::string order_field(int order) {
  if (order <= 9) return io::fmt_string("(I1)", order) + "  ";
  if (order <= 99) return io::fmt_string("(I2)", order) + " ";
  if (order <= 999) return io::fmt_string("(I3)", order);
  return io::fmt_string("(I4)", order);
}

float at(std::span<const float> v, int i) {
  return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<std::size_t>(i)] : 0.0f;
}

}  // namespace

void file_multi_four_max2(int unit, std::span<const float> amp1, std::span<float> amp2, int n,
                          std::string_view title, float fac2, float arm_length,
                          std::string_view label, std::span<const float> cosc,
                          std::span<const float> sinc, int order_step) {
  io::write_fmt(unit, "(A)", kOpenLine);
  io::write_fmt(unit, "(A)", "Fourier Analysis: Values > 0.1 % Max-Value ");
  io::write_fmt(unit, "(A)", blank_pad(title.substr(0, std::min<std::size_t>(title.size(), 80)), 80) +
                                 std::string(20, ' '));
  io::write_fmt(unit, "(A31, A1, I4)", "Total No. Harmonics evaluated: ", kTab, n * order_step);
  Columns head(100);
  head.at(1, "Harm.    ").at(10, blank_pad(label.substr(0, std::min<std::size_t>(label.size(), 21)), 21))
      .at(32, "%");
  if (fac2 > 0.0f) head.at(45, "Voltage Peak").at(62, "%").at(74, "cos %").at(90, "sin %");
  else head.at(43, "cos %").at(59, "sin %");
  io::write_fmt(unit, "(A)", head.text);
  Columns units(100);
  units.at(1, "Order");
  if (fac2 > 0.0f) {
    if (arm_length < 1.01f) units.at(46, "[V/z]");
    else units.at(48, "[V]");
  }
  io::write_fmt(unit, "(A)", units.text);
  if (n < 1) return;
  const int cells = std::min(n, static_cast<int>(amp2.size()));
  for (int k = 0; k < cells; ++k) amp2[static_cast<std::size_t>(k)] *= fac2;
  const float m1 = largest(amp1, n), m2 = largest(amp2, n);
  if (m1 < 1e-20f) return;
  const bool two = fac2 > 0.0f && m2 > 1e-16f;
  for (int i = 0; i < n; ++i) {
    const float a1 = at(amp1, i);
    const float share1 = 100.0f * a1 / m1;
    if (!(share1 > 0.05f)) continue;
    const int order = order_step * i;
    std::string row = order_field(order);
    if (two) {
      const float a2 = at(amp2, i);
      row += io::fmt_string("(A1,G13.2,A1,F8.3,A1,F13.4,A1,F8.3)", kTab, a1, kTab, share1, kTab,
                            a2, kTab, 100.0f * a2 / m2);
      if (i >= 1)
        row += io::fmt_string("(A1,F8.3,A1,F8.3)", kTab, 100.0f * at(cosc, i - 1) / m2, kTab,
                              100.0f * at(sinc, i - 1) / m2);
    } else {
      row += io::fmt_string("(A1,G13.4,A1,F8.3)", kTab, a1, kTab, share1);
      if (i >= 1)
        row += io::fmt_string("(A1,F8.3,A1,F8.3)", kTab, 100.0f * at(cosc, i - 1) / m1, kTab,
                              100.0f * at(sinc, i - 1) / m1);
    }
    io::write_fmt(unit, "(A)", row);
  }
}

void file_multi_four(int unit, std::span<const float> amp1, std::span<float> amp2, int n,
                     std::string_view title, float speed, float arm_length,
                     std::string_view label) {
  io::write_fmt(unit, "(A)", kOpenLine);
  io::write_fmt(unit, "(A)", "Fourier Analysis: > 0.025 % Max_value");
  io::write_fmt(unit, "(A)", blank_pad(title.substr(0, std::min<std::size_t>(title.size(), 57)), 57) +
                                 std::string(23, ' '));
  Columns head(80);
  head.at(1, "Harm. ").at(7, blank_pad(label.substr(0, std::min<std::size_t>(label.size(), 16)), 16))
      .at(26, "%");
  if (speed > 0.0f) head.at(35, "Voltage Peak").at(54, "%");
  io::write_fmt(unit, "(A)", head.text);
  if (speed > 0.0f) {
    Columns units(80);
    units.at(1, "Order");
    if (arm_length < 1.01f) units.at(33, "[V/z]");
    else units.at(35, "[V]");
    io::write_fmt(unit, "(A)", units.text);
  }
  io::write_fmt(unit, "(A)", "   ");
  if (n <= 0) return;
  const auto order_text = [](int order) {
    return order <= 9 ? io::fmt_string("(I1)", order) + "  "
                      : order <= 98 ? io::fmt_string("(I2)", order) + " " : io::fmt_string("(I3)", order);
  };
  const float m1 = largest(amp1, n);
  if (speed > 0.0f) {
    const int cells = std::min(n, static_cast<int>(amp2.size()));
    for (int k = 0; k < cells; ++k) amp2[static_cast<std::size_t>(k)] *= speed / 60.0f;
    const float m2 = largest(amp2, n);
    if (m1 < 1e-10f || m2 < 1e-10f) return;
    const float threshold = 0.00025f * m2;
    for (int k = 0; k < n; ++k) {
      const float a1 = at(amp1, k), a2 = at(amp2, k);
      if (!(a2 > threshold)) continue;
      io::write_fmt(unit, "(A)",
                    order_text(k) + io::fmt_string("(A1,F13.4,A1,F8.3,A1,F13.4,A1,F8.3)", kTab, a1,
                                                   kTab, 100.0f * a1 / m1, kTab, a2, kTab,
                                                   100.0f * a2 / m2));
    }
    return;
  }
  if (m1 < 1e-10f) return;
  const float threshold = 0.00025f * m1;
  for (int k = 0; k < n; ++k) {
    const float a1 = at(amp1, k);
    if (!(a1 > threshold)) continue;
    io::write_fmt(unit, "(A)", order_text(k) + io::fmt_string("(A1,F13.4,A1,F8.3)", kTab, a1, kTab,
                                                              100.0f * a1 / m1));
  }
}

}  // namespace quelm::calc
