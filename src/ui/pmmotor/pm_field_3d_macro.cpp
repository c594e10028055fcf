#include "ui/pmmotor/pm_field_3d_macro.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>

#include "base/control_state.h"
#include "base/dialogs.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/text_helpers.h"
#include "calc/eval/result_file_header.h"
#include "calc/pmsim/calc_pm_field_3d.h"
#include "grf/grf_primitives.h"
#include "grf/view_state.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "model/diagram/curve_plot.h"
#include "model/draw/draw_primitives.h"
#include "model/draw/locate_window.h"
#include "model/draw/locator.h"
#include "model/draw/picture_management.h"
#include "model/draw/result_bars.h"
#include "model/draw/se_drawing.h"
#include "model/draw/text_bar.h"
#include "ui/dialogs/hardcopy_dialogs.h"
#include "ui/polyline_input.h"

namespace quelm::ui {

namespace pm_field_3d_macro {
namespace {

constexpr std::string_view kFileType = "3DR";
constexpr std::string_view kGridTitle = " BX, BY, BZ, \\[T], at location: x, y, z \\[mm]";
constexpr std::string_view kLineTitle = " BX, BY, BZ, \\[T], at location: x \\[mm]";
constexpr std::string_view kArcTitle = " BX, BY, BZ, \\[T], at location: x \\[Degree]";
constexpr std::string_view kSaveQuestion = " Save data to file? ( Yes/No )";
constexpr std::string_view kHardcopyQuestion = " Hardcopy ( Yes/No ) ? ";
constexpr std::string_view kCutText = " Path cut at 1000 points";
constexpr float kArrowShare = 3.5f;   // a vector of 1 T is the window width / 3.5 long
constexpr float kArcTolerancePct = 1.0f;
constexpr int kLayoutNewUpperLeft = -1, kLayoutUpperRight = 2, kLayoutLowerLeft = 3;

bool graphics_on() { return grf::view().graphics_on != 0; }

// The picture title: magnet length and plane, and the arc's radius.
std::string picture_title(const model::TplPar& par, const Pm3dPath* arc) {
  std::string t = io::fmt_string("(A,F6.1,3X,A,F6.1)", "Magnet len[mm]", par[0], "Z-Co [mm]", par[1]);
  if (arc != nullptr) t += io::fmt_string("(3X,A,F6.1)", "Radius [mm]", arc->radius_mm);
  return blank_pad(t, 80);
}

void draw_b_vector(float x, float y, float bx, float by) {
  if (!graphics_on()) return;
  float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  grf::g_get_window(x1, x2, y1, y2);
  const float w = (x2 - x1) / kArrowShare;
  model::draw_arrow_line(x, y, x + bx * w, y + by * w, 0.01f * (x2 - x1), 1);
}

bool yes(std::string_view question, int preset) {
  int answer = preset;
  choice_dialog(question, kChoiceNoYes, answer);
  return answer == kAnswerYes;
}

int open_3dr(std::string_view title) {
  int unit = 0, flag = 1;
  std::string comment;
  calc::open_file_data(unit, flag, comment, 0, blank_pad(std::string(kFileType), 14),
                       blank_pad(std::string(title), 80));
  return flag == 0 ? unit : 0;
}

calc::Field3d field_at(const calc::MagnetSheets& sheets, float x, float y, double z, double h) {
  float ex = 0.0f, ey = 0.0f;
  pm3d_eval_point(x, y, ex, ey);
  return calc::magnet_field_3d(sheets, ex, ey, z, h);
}

void grid_mode(model::TplPar& par, const calc::MagnetSheets& sheets, double z, double h) {
  model::redraw_pictures();
  model::draw_model();
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int key = 0;
  model::locate_window(x1, y1, x2, y2, key);
  if (key == model::kLocEnd) return;
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  model::show_message_gr(1, 1, 5, picture_title(par, nullptr));
  const std::vector<float> xs = pm3d_grid_axis(x1, x2, static_cast<int>(par[9]));
  const std::vector<float> ys = pm3d_grid_axis(y1, y2, static_cast<int>(par[10]));
  int unit = 0;
  if (yes(kSaveQuestion, kAnswerYes)) {
    unit = open_3dr(kGridTitle);
    if (unit > 0)
      write_pm3d_head(unit, static_cast<int>(xs.size()), static_cast<int>(ys.size()), par[0],
                      par[1], false);
  }
  for (float x : xs) {
    for (float y : ys) {
      const calc::Field3d b = field_at(sheets, x, y, z, h);
      // Only a point without any field is left out (Bx alone is 0 on a symmetry line).
      if (b.bx == 0.0 && b.by == 0.0 && b.bz == 0.0) continue;
      const auto bx = static_cast<float>(b.bx), by = static_cast<float>(b.by);
      if (unit > 0)
        write_pm3d_grid_point(unit, bx, by, static_cast<float>(b.bz), 1000.0f * x, 1000.0f * y,
                              par[1]);
      draw_b_vector(x, y, bx, by);
    }
    if (unit > 0) io::write_fmt(unit, "(A1)", " ");
  }
  if (unit > 0) io::file_close_keep(unit);
  if (yes(kHardcopyQuestion, 1)) hardcopy_menu();
}

void plot_component(std::span<const float> x, std::span<const float> y, std::string_view x_title,
                    std::string_view title, int layout) {
  model::CurvePlot p;
  p.x = x;
  p.y = y;
  p.first = 1;
  p.last = static_cast<int>(x.size());
  p.x_title = x_title;
  p.plot_title = title;
  p.frame_top = 0.8f;
  p.frame_bottom = -0.45f;
  p.frame_left = -0.6f;
  p.frame_right = 0.65f;
  p.range_mode = model::kRangesFromData;
  p.layout = layout;
  model::plot_curves(p);
}

void path_mode(model::TplPar& par, const calc::MagnetSheets& sheets, double z, double h) {
  model::redraw_pictures();
  model::draw_model();
  std::vector<float> px(kPolylineCapacity), py(kPolylineCapacity);
  int n = 0, picks = 0, key = 0;
  for (;;) {
    float x = 0.0f, y = 0.0f, r = 0.0f, phi = 0.0f;
    int status = 0;
    model::locate_rph(3, x, y, key, r, phi, status);
    if (key == model::kLocPicked) ++picks;
    if (key == model::kLocUndo) picks = std::max(picks - 1, 0);
    const int main_view = status == model::kLocStatusInset ? 0 : 1;
    add_polyline_pnt(n, x, y, px, py, main_view, key, 1, 0, kArcTolerancePct);
    if (key == model::kLocEnd) break;
  }
  if (n < 2) return;
  const int count = std::max(static_cast<int>(par[9]), static_cast<int>(par[10]));
  const Pm3dPath path = pm3d_path_values(std::span<const float>(px).first(static_cast<std::size_t>(n)),
                                         std::span<const float>(py).first(static_cast<std::size_t>(n)),
                                         picks, count, z, h);
  if (path.cut) write_mess(blank_pad(std::string(kCutText), 60));
  if (path.coord.size() < 2) return;
  float w[4], v[4];
  grf::g_get_window(w[0], w[1], w[2], w[3]);
  grf::g_get_viewport(v[0], v[1], v[2], v[3]);
  model::redraw_pictures();
  model::show_message_gr(1, 1, 5, picture_title(par, path.arc ? &path : nullptr));
  const std::string_view xt = path.arc ? " Path [Degr]" : " Path  [MM]";
  plot_component(path.coord, path.first, xt, path.arc ? " B_r [T]" : " B_x [T]",
                 kLayoutNewUpperLeft);
  plot_component(path.coord, path.second, xt, path.arc ? " B_phi [T]" : " B_y [T]",
                 kLayoutUpperRight);
  plot_component(path.coord, path.bz, xt, " B_z [T]", kLayoutLowerLeft);
  if (yes(kHardcopyQuestion, 1)) hardcopy_menu();
  model::redraw_pictures();
  grf::g_viewport(v[0], v[1], v[2], v[3]);
  grf::g_window(w[0], w[1], w[2], w[3]);
  if (yes(kSaveQuestion, kAnswerYes)) {
    const int unit = open_3dr(path.arc ? kArcTitle : kLineTitle);
    if (unit > 0) {
      write_pm3d_head(unit, static_cast<int>(par[9]), static_cast<int>(par[10]), par[0], par[1],
                      true);
      write_pm3d_path(unit, path);
      int u = unit;
      io::file_close_keep(u);
    }
  }
  model::draw_model();
}

void point_mode(const calc::MagnetSheets& sheets, double z, double h) {
  for (;;) {
    float x = 0.0f, y = 0.0f, r = 0.0f, phi = 0.0f;
    int key = 0, status = 0;
    model::locate_rph(3, x, y, key, r, phi, status);
    if (key == model::kLocEnd) return;
    if (key != model::kLocPicked) continue;
    const calc::Field3d b = field_at(sheets, x, y, z, h);
    const auto bx = static_cast<float>(b.bx), by = static_cast<float>(b.by);
    const auto bz = static_cast<float>(b.bz);
    const float babs = std::sqrt(bx * bx + by * by + bz * bz);
    float first = bx, second = by;
    if (control().coord_system == kCoordPolar) {
      const float c = std::atan2(y, x);
      first = std::cos(c) * bx + std::sin(c) * by;
      second = std::cos(c) * by - std::sin(c) * bx;
    }
    model::show_pm3d_results(first, second, babs, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    draw_b_vector(x, y, bx, by);
  }
}

}  // namespace
}  // namespace pm_field_3d_macro

void pm3d_correct_params(model::TplPar& par) {
  for (std::size_t i : {std::size_t{9}, std::size_t{10}}) {
    float& n = par[i];
    if (n <= 1.0e-5f) n = 1.0f;
    else if (n > 100.0f) n = 100.0f;
    else n = static_cast<float>(std::max(std::lround(n), 1L));
  }
  if (par[3] < 1.0f && par[4] < 1.0f && par[5] < 1.0f) par[3] = 1.0f;
}

void pm3d_eval_point(float x, float y, float& ex, float& ey) {
  ex = x;
  ey = y;
  const double c = std::atan2(static_cast<double>(y), static_cast<double>(x));
  const double r = std::hypot(static_cast<double>(x), static_cast<double>(y));
  if (std::fabs(c) < 0.01) {
    ex = static_cast<float>(r * std::cos(0.01));
    ey = static_cast<float>(r * std::sin(0.01));
  } else if (std::fabs(std::fabs(c) - kPiDouble / 2) < 0.01 ||
             std::fabs(std::fabs(c) - kPiDouble) < 0.01) {
    ex = static_cast<float>(r * std::cos(0.98 * c));
    ey = static_cast<float>(r * std::sin(0.98 * c));
  }
}

std::vector<float> pm3d_grid_axis(float v1, float v2, int n) {
  if (n <= 1 || !(v2 > 1.1f * v1)) return {0.5f * (v1 + v2)};
  std::vector<float> out(static_cast<std::size_t>(n));
  const float step = (v2 - v1) / static_cast<float>(n - 1);
  for (int i = 0; i < n; ++i) out[static_cast<std::size_t>(i)] = v1 + static_cast<float>(i) * step;
  return out;
}

Pm3dPath pm3d_path_values(std::span<const float> xs, std::span<const float> ys, int picks,
                          int count, double z, double h) {
  Pm3dPath p;
  const int n = static_cast<int>(std::min(xs.size(), ys.size()));
  if (n < 2) return p;
  const calc::MagnetSheets sheets = calc::collect_magnet_sheets();
  auto store = [&](float first, float second, float bz, float coord) {
    if (static_cast<int>(p.coord.size()) >= kPm3dMaxPoints) {
      p.cut = true;
      return false;
    }
    p.first.push_back(first);
    p.second.push_back(second);
    p.bz.push_back(bz);
    p.coord.push_back(coord);
    return true;
  };
  p.arc = !(n < 2 * picks && count > 1);
  if (!p.arc) {
    const int k = std::max(std::min(count, static_cast<int>(std::lround(1000.0 / (n - 1)))), 2);
    double walked = 0.0;
    bool first_point = true;
    for (int s = 0; s + 1 < n; ++s) {
      const auto a = static_cast<std::size_t>(s), b = a + 1;
      const double dx = static_cast<double>(xs[b]) - xs[a], dy = static_cast<double>(ys[b]) - ys[a];
      const double len = std::hypot(dx, dy);
      if (len <= 1.0e-9) continue;
      for (int i = first_point ? 0 : 1; i < k; ++i) {
        const double t = static_cast<double>(i) / (k - 1);
        const auto x = static_cast<float>(xs[a] + t * dx), y = static_cast<float>(ys[a] + t * dy);
        float ex = 0.0f, ey = 0.0f;
        pm3d_eval_point(x, y, ex, ey);
        const calc::Field3d f = calc::magnet_field_3d(sheets, ex, ey, z, h);
        if (!store(static_cast<float>(f.bx), static_cast<float>(f.by), static_cast<float>(f.bz),
                   static_cast<float>(1000.0 * (walked + t * len))))
          return p;
      }
      first_point = false;
      walked += len;
    }
    return p;
  }
  for (int i = 0; i < n; i += 3) {
    const bool last = i + 3 >= n;
    for (int j : last && i != n - 1 ? std::array<int, 2>{i, n - 1} : std::array<int, 2>{i, -1}) {
      if (j < 0) continue;
      const auto at = static_cast<std::size_t>(j);
      float ex = 0.0f, ey = 0.0f;
      pm3d_eval_point(xs[at], ys[at], ex, ey);
      const calc::Field3d f = calc::magnet_field_3d(sheets, ex, ey, z, h);
      const double phi = std::atan2(static_cast<double>(ey), static_cast<double>(ex));
      const double br = std::cos(phi) * f.bx + std::sin(phi) * f.by;
      const double bphi = std::cos(phi) * f.by - std::sin(phi) * f.bx;
      if (!store(static_cast<float>(br), static_cast<float>(bphi), static_cast<float>(f.bz),
                 static_cast<float>(phi * kRadToDeg)))
        return p;
    }
  }
  p.radius_mm = static_cast<float>(
      1000.0 * std::hypot(static_cast<double>(xs[static_cast<std::size_t>(n - 1)]),
                          static_cast<double>(ys[static_cast<std::size_t>(n - 1)])));
  return p;
}

void write_pm3d_head(int unit, int nx, int ny, float length_mm, float z_mm, bool path) {
  io::write_fmt(unit, "(A80)", "Number of values in x-dir and in in y-dir");
  io::write_fmt(unit, "(2(I5))", nx, ny);
  io::write_fmt(unit, "(A80)", "3-D Field: Magnet length [mm]:");
  io::write_fmt(unit, "(6(G11.4,3X))", length_mm);
  io::write_fmt(unit, "(A80)", "Z-Plane [mm]:");
  if (path) {
    io::write_fmt(unit, "(6(G11.4,3X))", z_mm);
    io::write_fmt(unit, "(A1)", " ");
    io::write_fmt(unit, "(A1)", " ");
  } else {
    io::write_fmt(unit, "(F7.1)", z_mm);
    io::write_fmt(unit, "(A1)", " ");
  }
}

void write_pm3d_grid_point(int unit, float bx, float by, float bz, float x_mm, float y_mm,
                           float z_mm) {
  io::write_fmt(unit, "(6(G11.4,3X))", bx, by, bz, x_mm, y_mm, z_mm);
}

void write_pm3d_path(int unit, const Pm3dPath& path) {
  for (std::size_t i = 0; i < path.coord.size(); ++i)
    io::write_fmt(unit, "(4(G11.4,3X))", path.first[i], path.second[i], path.bz[i], path.coord[i]);
}

void pm_3d_calc(model::TplPar& par, model::TplGpar& /*gpar*/, model::TplIpar& /*ipar*/) {
  using namespace pm_field_3d_macro;  // NOLINT(google-build-using-namespace)
  pm3d_correct_params(par);
  const double h = calc::magnet_half_length(par[0]);
  const double z = par[1] / 1000.0;
  const calc::MagnetSheets sheets = calc::collect_magnet_sheets();
  if (par[3] > 0.0f) grid_mode(par, sheets, z, h);
  else if (par[4] > 0.0f) path_mode(par, sheets, z, h);
  else if (par[5] > 0.0f) point_mode(sheets, z, h);
}

}  // namespace quelm::ui
