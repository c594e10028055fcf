#include "calc/losses/jh_list_file.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/messages.h"
#include "base/numbers.h"
#include "base/text_helpers.h"
#include "io/files/file_dirs.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "io/units/iostat.h"
#include "io/files/file_questions.h"

namespace quelm::calc {

namespace jh_list_file_detail {
namespace {

constexpr int kLineLength = 1024;
constexpr int kTitleLength = 80;
constexpr int kFewPoints = 6;
constexpr int kMinPoints = 3;
constexpr float kWrongFormatLimit = -100.0f;

int fail(const std::string& message) {
  write_mess(message);
  return 1;
}

bool all_finite(const std::vector<float>& values) {
  for (float v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

// The refusal of the line read last: a number on it is not finite (a curve point or parameter
// that is no number would give a field that is none).
int not_finite(int unit) {
  return fail("Error in File-data, a number is not finite (" + io::file_position_text(unit) +
              ")");
}

struct Reader {
  int unit;
  int kind, input_b;
  int columns = 0;
  int points = 0;
  McTable& b;
  McTable& h;

  // Stores point `points + 1` of a line with first value x and the curve values y; 0 or the
  // status of a refusal.
  int add(float x, const std::vector<float>& y) {
    if ((kind == model::kCurveMagnet) && x < kWrongFormatLimit)
      return fail(" Wrong file-format: 1.col: H, 2.col: B ");
    const auto p = static_cast<std::size_t>(points);
    for (std::size_t k = 0; k < static_cast<std::size_t>(columns); ++k) {
      float hv = 0.0f, bv = 0.0f;
      if (kind == model::kCurveMagnetFamily) {
        hv = 1000.0f * x;
        bv = input_b == 0 ? y[k] + kMu0F * hv : y[k];
      } else {
        hv = y[k];
        bv = input_b == 0 ? x + kMu0F * y[k] : x;
      }
      if (p > 0 && bv < b[k][p - 1]) return fail("Error in File-data, B(I) < B(I-1) ");
      b[k][p] = bv;
      h[k][p] = hv;
    }
    ++points;
    return 0;
  }
};

// The file is refused at a line the unit did not take: the reader's words, and the line and
// the bound when the unit refused the line itself.
int refused(int unit, std::string_view words) { return fail(io::file_read_refusal(unit, words)); }

// One line of the file; the iostat of the read.
int read_line(int unit, std::string& line) {
  line.clear();
  return io::read_fmt(unit, "(A)", io::text_ref(line, kLineLength));
}

int read_points(Reader& r) {
  std::string line;
  bool first = true;
  while (r.points < model::kMcPoints) {
    int ios = read_line(r.unit, line);
    if (ios < 0) break;
    // A line the unit refused is no end of the points: the curve would end before it.
    if (ios > 0 && io::file_line_refused(r.unit)) return refused(r.unit, "Error in File-data");
    std::vector<float> v(static_cast<std::size_t>(r.columns + 1), 0.0f);
    if (ios == 0) ios = io::read_string_list(line, v);
    if (ios != 0) {
      if (r.points >= kFewPoints) break;
      return fail("Error in File-data ");
    }
    if (!all_finite(v)) return not_finite(r.unit);
    const float x = v[0];
    const std::vector<float> y(v.begin() + 1, v.end());
    if (first && r.kind == model::kCurveSoftIron && !(x == 0.0f && y[0] == 0.0f)) {
      // Soft-iron curves start at the origin.
      const int s = r.add(0.0f, std::vector<float>(y.size(), 0.0f));
      if (s != 0) return s;
    }
    first = false;
    const int s = r.add(x, y);
    if (s != 0) return s;
  }
  if (r.points < kMinPoints) return fail("Error in File-data, Number of points < 3 ");
  return 0;
}

}  // namespace
}  // namespace jh_list_file_detail

int open_list_file_jh(std::string& file_name, std::string& title, McTable& b, McTable& h, int kind,
                      int input_b) {
  using namespace jh_list_file_detail;
  model::McCurveData& mc = model::mc_curve_data();
  for (std::size_t k = 0; k < static_cast<std::size_t>(model::kMcFileCurves); ++k) {
    b[k][0] = h[k][0] = 0.0f;
    mc.mc_b[k][0] = mc.mc_h[k][0] = 0.0f;
  }
  std::string path(trimmed(file_name));
  if (path.size() <= 6) {
    path.clear();
    int open_mode = io::kMenuExistingOnly, status = 0;
    io::file_questions().select_input_file(path, "jhb", "jhb", io::kKindText, 2, open_mode, 0,
                                           status);
    if (status != 0) return status;
    path = std::string(trimmed(path));
    file_name = path;
  }
  int unit = -1;
  io::file_open(path, io::kFormText, io::kModeOld, unit);
  if (unit < 0) return fail(" File not found: " + path);
  // A refused file leaves the curves as a file that does not open leaves them: the points read
  // before the refusal are no curve.
  const model::McCurveData curves_before = mc;
  const McTable b_before = b, h_before = h;
  const bool known = kind == model::kCurveSoftIron || kind == model::kCurveMagnet ||
                     kind == model::kCurveMagnetFamily;
  int status = 0;
  std::string line;
  int ios = io::read_fmt(unit, "(A)", io::text_ref(title, kTitleLength));
  title = std::string(trimmed(title));
  if (ios > 0) {
    status = refused(unit, "Error in File-data, line 1");
  } else if (ios == 0 && !known) {
    while (read_line(unit, line) == 0) {
    }
    if (io::file_line_refused(unit)) status = refused(unit, "Error in File-data");
  } else if (ios == 0) {
    float n = 0.0f;
    ios = read_line(unit, line);
    if (ios == 0) ios = io::read_string_list(line, n);
    // A count beyond every table is taken as such, not as the integer it would wrap to.
    const float columns = std::isfinite(n) ? std::clamp(n, -1e6f, 1e6f) : 0.0f;
    const int m = static_cast<int>(std::lround(columns - 1.0f));
    if (ios > 0) {
      status = io::file_line_refused(unit) ? refused(unit, "Error in File-data")
                                           : fail("Error in File-data ");
    } else if (ios == 0 && !std::isfinite(n)) {
      status = not_finite(unit);
    } else if (ios < 0) {
      status = 0;
    } else if (m < 1) {
      status = fail("Error in File-data, No. of Columns too small: >= 2)");
    } else if (m > model::kMcFileCurves) {
      status = fail(" Number of Columns too large (max. 10 )");
    } else {
      std::vector<float> head(static_cast<std::size_t>(m + 1), 0.0f);
      if (io::read_string_list(line, head) != 0) {
        status = fail("Error in File-data ");
      } else if (!all_finite(head)) {
        status = not_finite(unit);
      } else {
        mc.mc_ncurv = m;
        for (std::size_t k = 0; k < static_cast<std::size_t>(m); ++k) mc.mc_par[k] = head[k + 1];
        Reader r{unit, kind, input_b, m, 0, b, h};
        status = read_points(r);
        for (std::size_t k = 0; k < static_cast<std::size_t>(m); ++k) {
          mc.mc_npts[k] = r.points;
          for (std::size_t p = 0; p < static_cast<std::size_t>(r.points); ++p) {
            mc.mc_b[k][p] = b[k][p];
            mc.mc_h[k][p] = h[k][p];
          }
        }
      }
    }
  }
  io::file_close_keep(unit);
  if (status != 0) {
    mc = curves_before;
    b = b_before;
    h = h_before;
  }
  return status;
}

}  // namespace quelm::calc
