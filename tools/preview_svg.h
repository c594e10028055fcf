// The SVG pictures of the template previews, shared by the tools that write them: a drawing
// device that writes what the kernel sends to the screen as SVG elements, and the picture of
// one row of the preview table (a sketch, a stored picture, or a note for a row without one).
#pragma once

#include <cctype>
#include <cmath>
#include <cstdio>
#include <memory>
#include <span>
#include <sstream>
#include <string>
#include <string_view>

#include "base/program_state.h"
#include "grf/gd_device.h"
#include "grf/grf_directory.h"
#include "grf/view_state.h"
#include "grf/window/gd_picture.h"
#include "io/files/run_scratch.h"
#include "model/previews/template_previews.h"

namespace quelm::tools {


constexpr int kWidth = 800, kHeight = 600;

inline const char* colour_of(int index) {
  switch (index) {
    case 1: return "#e10000";
    case 4: return "#006ee6";
    case 5: return "#c800c8";
    default: return "#000000";
  }
}

inline std::string escaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '&') out += "&amp;";
    else out += c;
  }
  return out;
}

// Writes what the kernel sends to the screen as SVG elements, in window coordinates mapped to
// a picture of 800 by 600 pixels.
class SvgDevice : public grf::GdDevice {
 public:
  float init() override { return static_cast<float>(kWidth) / kHeight; }
  void set_window(float a, float b, float c, float d) override {
    x0_ = a, x1_ = b, y0_ = c, y1_ = d;
  }
  void clear() override { body_.str(""); }
  void color(int i) override { colour_ = i; }
  void line_width(int w) override { width_ = w; }
  void text_attributes(float, float h, int hj, int vj) override {
    text_h_ = h, hjust_ = hj, vjust_ = vj;
  }
  void move(float x, float y) override { px_ = x, py_ = y; }
  void draw(float x, float y) override {
    body_ << "<line x1='" << sx(px_) << "' y1='" << sy(py_) << "' x2='" << sx(x) << "' y2='"
          << sy(y) << "' stroke='" << colour_of(colour_) << "' stroke-width='"
          << (width_ > 0 ? 2 : 1) << "'/>\n";
    px_ = x, py_ = y;
  }
  void marker(float x, float y) override {
    body_ << "<circle cx='" << sx(x) << "' cy='" << sy(y) << "' r='4' fill='none' stroke='"
          << colour_of(colour_) << "'/>\n";
  }
  void text(std::string_view t) override {
    const double h = std::fabs(text_h_ / (y1_ - y0_)) * kHeight;
    const char* anchor = hjust_ == 1 ? "start" : hjust_ == 3 ? "end" : "middle";
    body_ << "<text x='" << sx(px_) << "' y='" << sy(py_) << "' font-size='" << h
          << "' font-family='sans-serif' text-anchor='" << anchor << "' fill='"
          << colour_of(colour_) << "'>" << escaped(t) << "</text>\n";
  }
  std::string svg() const {
    return "<svg xmlns='http://www.w3.org/2000/svg' width='800' height='600'>\n"
           "<rect width='800' height='600' fill='white'/>\n" +
           body_.str() + "</svg>\n";
  }

 private:
  double sx(float x) const { return (x - x0_) / (x1_ - x0_) * kWidth; }
  double sy(float y) const { return (y1_ - y) / (y1_ - y0_) * kHeight; }
  float x0_ = 0, x1_ = 1, y0_ = 0, y1_ = 1, px_ = 0, py_ = 0, text_h_ = 0;
  int colour_ = 8, width_ = 0, hjust_ = 2, vjust_ = 1;
  std::ostringstream body_;
};

inline std::string base64(std::span<const unsigned char> data) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < data.size(); i += 3) {
    const unsigned v = (data[i] << 16) | (i + 1 < data.size() ? data[i + 1] << 8 : 0) |
                       (i + 2 < data.size() ? data[i + 2] : 0);
    out += kDigits[(v >> 18) & 63];
    out += kDigits[(v >> 12) & 63];
    out += i + 1 < data.size() ? kDigits[(v >> 6) & 63] : '=';
    out += i + 2 < data.size() ? kDigits[v & 63] : '=';
  }
  return out;
}

// A file name of the template name: letters and digits kept, everything else an underscore.
inline std::string file_name(std::string_view name) {
  std::string out;
  for (const char c : name) out += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return out + ".svg";
}

// The picture of one row of the preview table as an SVG document.
inline std::string preview_svg(const model::previews::PreviewRow& row) {
  if (row.sketch != nullptr) {
    auto device = std::make_unique<SvgDevice>();
    SvgDevice* dev = device.get();
    grf::gd_install(std::move(device));
    grf::g_init_f(0, "BASE", io::run_scratch_dir() + "PREVIEW");
    grf::view().graphics_on = 1;
    model::previews::draw_template_preview(row.name);
    std::string svg = dev->svg();
    grf::g_close_library();
    return svg;
  }
  if (!row.picture.empty()) {
    const grf::GdPicture& p = grf::gd_find_picture(row.picture);
    return "<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(p.width + 100) +
           "' height='" + std::to_string(p.height + 25) + "'><image x='100' y='25' width='" +
           std::to_string(p.width) + "' height='" + std::to_string(p.height) +
           "' href='data:image/png;base64," + base64(p.png) + "'/></svg>\n";
  }
  return "<svg xmlns='http://www.w3.org/2000/svg' width='400' height='60'><text x='10' "
         "y='35'>" + escaped(row.name) + ": no preview in this version</text></svg>\n";
}

}  // namespace quelm::tools
