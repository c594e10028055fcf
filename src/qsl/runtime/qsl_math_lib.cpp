/*
 * Does the numeric, file-name and answer-reading work of scripts. The numeric functions keep no
 * state between calls: they take spans or a callable and write to their outputs, and the Fourier
 * functions share `order_step` to turn the sampled stretch into orders of the full circle. A
 * result file name is built by splitting the given path, scanning the directory for the highest
 * index and joining the parts again. The answer readers go through the shared `QslState`, whose
 * output flags choose batch file or keyboard. `qsl_fatal` can return when an interactive user
 * continues, so the code after it still returns or throws.
 */
#include "qsl/runtime/qsl_math_lib.h"

#include <dirent.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <iostream>

#include "base/errors.h"
#include "base/paths.h"
#include "qsl/backends/numeric_helpers.h"
#include "qsl/runtime/qsl_output.h"
#include "qsl/runtime/qsl_state.h"
#include "base/numbers.h"

namespace quelm::qsl {

namespace {

// The failure of a numeric helper called with a mode it does not have.
[[noreturn]] void mode_failure(const char* routine, int line) {
  // The line number is passed in because `__LINE__` has to be expanded at the caller; `__FILE__`
  // can be taken here since the callers are in the same file.
  std::printf("\nERROR: SR %s() in file %s at line %d\n", routine, __FILE__, line);
  std::fflush(stdout);
  throw ProgramExit(kExitAbnormal);
}

bool is_separator(char c) { return c == '/' || c == '\\'; }

// The order step: the number of sampled periods in a full circle.
int order_step(double spacing_deg, int intervals) {
  // With samples 5 degrees apart and 18 intervals the stretch covers 90 degrees, so the step is 4:
  // one period of the stretch is order 4 of the full circle.
  return nearest_int(360.0 / (spacing_deg * intervals));
}

// Trapezoid weight of sample j of p + 1 samples over one period.
double weight(int j, int p) { return (j == 0 || j == p) ? 0.5 : 1.0; }

// Coefficients of the k-th harmonic of the sampled stretch, where k counts periods within the
// stretch and not orders of the circle; callers divide the order by the order step first. The p +
// 1 samples include both ends of the period, which are the same point of the wave, so each end
// counts half. The factor 2/p makes the results amplitudes, which is why the mean (k = 0) is
// computed separately by the callers.
void fourier_pair(std::span<const double> v, int k, double& c, double& s) {
  int p = static_cast<int>(v.size()) - 1;
  c = s = 0.0;
  for (int j = 0; j <= p; ++j) {
    double arg = 2.0 * kPiDouble * j * k / p;
    c += weight(j, p) * v[static_cast<std::size_t>(j)] * std::cos(arg);
    s += weight(j, p) * v[static_cast<std::size_t>(j)] * std::sin(arg);
  }
  c *= 2.0 / p;
  s *= 2.0 / p;
}

// One two-dimensional coefficient of the orders (o over the columns, q over the rows).
void coefficient(std::span<const double> samples, int n, int c, int o, int q, double& re,
                 double& im) {
  re = im = 0.0;
  // The last row and the last column repeat the first ones of the next period, so the sums leave
  // them out and divide by (n - 1)(c - 1). Order 0, 0 is thus the plain mean. There is no factor 2
  // here, unlike in `fourier_pair`.
  for (int i = 0; i < n - 1; ++i)
    for (int j = 0; j < c - 1; ++j) {
      double v = samples[static_cast<std::size_t>(i * c + j)];
      double arg = 2.0 * kPiDouble * (static_cast<double>(o) * j / (c - 1) + static_cast<double>(q) * i / (n - 1));
      re += v * std::cos(arg);
      // The minus sign makes this the transform with the kernel exp(-i arg).
      im -= v * std::sin(arg);
    }
  re /= static_cast<double>(n - 1) * (c - 1);
  im /= static_cast<double>(n - 1) * (c - 1);
}

// An order outside the arrays: the run ends after the user saw the message.
[[noreturn]] void dft2d_bounds() {
  std::printf("\ndft2d: order outside the coefficient arrays\n");
  std::fflush(stdout);
  std::string word;
  std::cin >> word;  // ends at once at the end of the input
  throw ProgramExit(kExitAbnormal);
}

void store(Dft2dResult& r, std::span<const double> samples, int n, int c, int g1, int g2,
           int second, int first) {
  int so = second * g2, fo = first * g1;
  // `re_at` and `im_at` index the vectors without a check, so the orders must be tested before the
  // references are formed. Second orders run from 0 to 99, first orders from -99 to 99.
  if (so < 0 || so >= kDft2dSecond || fo < -99 || fo > 99) dft2d_bounds();
  coefficient(samples, n, c, so, fo, r.re_at(so, fo), r.im_at(so, fo));
}

// Linear interpolation at h in the ascending table, extrapolating from the end intervals.
double interpolate(std::span<const double> x, std::span<const double> y, double h) {
  // The table needs at least two points, as n - 2 would wrap around otherwise; both callers test
  // this. With x = {0, 1, 3}, h = 2 uses the interval 1..3, h = -1 the interval 0..1 and h = 5
  // again 1..3.
  std::size_t n = x.size();
  std::size_t k = 0;  // interval k .. k+1
  if (h >= x[n - 1]) k = n - 2;
  else
    while (k + 2 < n && h > x[k + 1]) ++k;
  double dx = x[k + 1] - x[k];
  // Two equal abscissas would divide by zero; the value of the first of them is taken.
  if (dx == 0.0) return y[k];
  return y[k] + (y[k + 1] - y[k]) * (h - x[k]) / dx;
}

// Reads one answer line from the batch file, or one word from the standard input.
bool read_answer(std::string& answer, bool word_only) {
  QslState& s = qsl_state();
  // The batch bit wins when both bits are set. A batch answer is a whole line, whatever
  // `word_only` says.
  if (s.output_flags & kOutBatch) {
    if (s.batch_file == nullptr) {
      qsl_fatal("Batch-Datei nicht ge\xC3\xB6" "ffnet (Variable \"BatchFile\")!");
      // Reached when the user chose to continue after the message: without a file there is no
      // answer to go on with.
      throw ProgramExit(kExitAbnormal);
    }
    // One read takes at most 1023 characters; the rest of a longer line becomes the next answer.
    char buffer[1024];
    if (std::fgets(buffer, sizeof buffer, s.batch_file) == nullptr) return false;
    answer = buffer;
    while (!answer.empty() && (answer.back() == '\n' || answer.back() == '\r')) answer.pop_back();
    return true;
  }
  if (s.output_flags & kOutInteractive) {
    if (word_only) {
      if (!(std::cin >> answer)) return false;
    } else if (!std::getline(std::cin, answer)) {
      return false;
    }
    // Only typed answers are logged here; those from the batch file are echoed by the readers
    // instead.
    if (s.output_flags & kOutAnswerLog) {
      if (!s.answer_log.is_open()) {
        qsl_fatal("MLog-Datei nicht ge\xC3\xB6" "ffnet (Variable \"MLogFile\")!");
        throw ProgramExit(kExitAbnormal);
      }
      s.answer_log.write(answer + "\n");
    }
    return true;
  }
  return false;
}

// Leaves the result as it was when no answer can be read. An answer that is read but is no number
// still replaces it, with the 0 that the strto functions give for such text. The answer is echoed
// only in batch operation, where no user has typed it.
template <typename T, typename Convert>
void read_number(T& result, Convert convert) {
  std::string answer;
  if (!read_answer(answer, true)) return;
  result = convert(answer);
  if (qsl_state().output_flags & kOutBatch) qsl_printf("%s", answer.c_str());
}

}  // namespace

// --- File names -------------------------------------------------------------------------------

int split_path(std::string_view path, std::string& directory, std::string& name) {
  // Both outputs are emptied before the path is looked at, so the path must not be a view into
  // either of them.
  directory.clear();
  name.clear();
  if (path.empty()) return 0;
  std::size_t sep = std::string_view::npos;
  // The search stops before the first character, so "/motor" has no directory and stays whole as
  // the name. "a/b\c" gives "a/b" and "c", and "a/" gives "a" with an empty name but still returns
  // -1. The separator itself belongs to neither part.
  for (std::size_t i = path.size(); i > 1; --i)
    if (is_separator(path[i - 1])) {
      sep = i - 1;
      break;
    }
  if (sep == std::string_view::npos) {
    name = std::string(path);
    return 0;
  }
  directory = std::string(path.substr(0, sep));
  name = std::string(path.substr(sep + 1));
  return -1;
}

// Pattern and extension may stand anywhere in the entry's name; only the index has a fixed place,
// between the last "_" and the next "." or the end of the name. "motor_12.res" counts as 12, while
// "motor_a.res" is skipped.
int GetLastIdx(std::string_view directory, std::string_view pattern, std::string_view extension,
               std::string& best_name, std::string& best_name_again) {
  best_name.clear();
  best_name_again.clear();
  std::string dir = directory.empty() ? std::string(kCurrentDir) : std::string(directory);
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) {
    qsl_fatal("GetLastIdx: Verzeichnis existiert nicht");
    return -1;
  }
  std::string dot_ext(1, '.');
  dot_ext.append(extension);
  int best = 0;
  bool found = false;
  while (dirent* e = ::readdir(d)) {
    std::string_view name = e->d_name;
    if (name.find(dot_ext) == std::string_view::npos || name.find(pattern) == std::string_view::npos)
      continue;
    std::size_t us = name.rfind('_');
    if (us == std::string_view::npos) continue;
    std::size_t dot = name.find('.', us);
    std::string_view digits = name.substr(us + 1, dot == std::string_view::npos ? std::string_view::npos : dot - us - 1);
    // Nine digits at most keep `std::stoi` within the range of int, so it cannot throw here.
    if (is_digits(digits) == 0 || digits.size() > 9) continue;
    int index = std::stoi(std::string(digits));
    // The first match is taken even with index 0. Among equal indices, such as "m_3.res" and
    // "m_03.res", the entry read last gives the name, and the order of `readdir` is not defined.
    if (!found || index >= best) {
      best = index;
      best_name = std::string(name);
      found = true;
    }
  }
  ::closedir(d);
  best_name_again = best_name;
  return found ? best : 0;
}

// Three forms of the given path are told apart. Without "..." it is used as it stands, plus the
// extension, and the index returned is 1. A name of just "..." takes directory and name from the
// model and adds the suffix. A name such as "run..." keeps "run" as the base and does not use the
// suffix. With "...", model "work/motor", suffix "_res", extension "txt", index flag set and 4 as
// the highest index found, the result is "work/motor_res_5.txt" and 5 is returned.
int indexed_file_name(std::string_view default_dir, std::string_view model_path,
                      std::string_view search_ext, std::string_view suffix,
                      std::string_view extension, int index_flag, std::string_view given_path,
                      std::string& result) {
  std::string dir, name, base, unused1, unused2;
  int index = 1;
  // Reads `dir` by reference, so the directory must be settled before this is called. The index is
  // looked up and returned even when the flag keeps it out of the name.
  auto numbered = [&](const std::string& the_base) {
    std::string n = the_base;
    if (!extension.empty()) {
      index = GetLastIdx(dir, the_base, search_ext, unused1, unused2) + 1;
      return index_flag ? n + "_" + std::to_string(index) + "." + std::string(extension)
                        : n + "." + std::string(extension);
    }
    // Without an extension, a suffix selects the highest index that exists; only an empty suffix
    // moves on to the next one.
    index = GetLastIdx(dir, the_base, search_ext, unused1, unused2) + (suffix.empty() ? 1 : 0);
    return index_flag ? n + "_" + std::to_string(index) : n;
  };
  if (given_path.find("...") == std::string_view::npos) {
    split_path(given_path, dir, name);
    if (dir.empty()) dir = std::string(default_dir);
    if (!extension.empty()) {
      name += '.';
      name.append(extension);
    }
  } else {
    std::string gdir, gname;
    split_path(given_path, gdir, gname);
    if (gname == "...") {
      std::string mname;
      split_path(model_path, dir, mname);
      if (dir.empty()) dir = std::string(default_dir);
      base = mname + std::string(suffix);
    } else {
      dir = gdir.empty() ? std::string(default_dir) : gdir;
      std::size_t last_dot = gname.rfind('.');
      // Cuts the three dots: in "run..." the last dot is at position 5, and 5 - 2 leaves the first
      // 3 characters.
      base = gname.substr(0, last_dot >= 2 ? last_dot - 2 : 0);
    }
    name = numbered(base);
  }
  if (dir.empty() || dir == "./" || dir == ".\\") {
    result = name;
  } else {
    result = dir;
    // A default directory may already end in a separator, whereas one from `split_path` has lost
    // it.
    if (!is_separator(result.back())) result += kPathSep;
    result += name;
  }
  return index;
}

// --- Numerics ---------------------------------------------------------------------------------

double num_int_f(const RealFunction& f, double a, double b, double h, int mode) {
  if (mode == 1) {
    // Each point is added in full and half of the last one is taken off at the end, since the last
    // point is known only after the loop. Only whole steps count: for 0..1 with h = 0.3 the sum
    // ends at 0.9. If no step fits, or h is not positive, the two halves cancel and the result is
    // 0.
    double sum = f(a) / 2.0, last = f(a);
    long i = 0;
    // Rounding in a + i h could otherwise lose the step that ends exactly at b.
    double tolerance = 1e-9 * std::fabs(h);
    while (h > 0 && a + static_cast<double>(i + 1) * h <= b + tolerance) {
      ++i;
      last = f(a + static_cast<double>(i) * h);
      sum += last;
    }
    sum -= last / 2.0;
    return sum * h;
  }
  if (mode == 2) {
    // The step is stretched so that whole intervals fill the range: 0..1 with h = 0.3 gives 3
    // intervals of 0.333. At least one interval is used.
    long n = static_cast<long>((b - a) / h);
    if (n < 1) n = 1;
    double s = (b - a) / static_cast<double>(n);
    double sum = (f(a) + f(a + static_cast<double>(n) * s)) / 2.0;
    for (long i = 1; i < n; ++i) sum += f(a + static_cast<double>(i) * s);
    return sum * s;
  }
  mode_failure("num_int_f", __LINE__);
}

// Evaluates f half a step to each side of x, so f must be defined there even if x is at the edge
// of its range.
double num_diff_f(const RealFunction& f, double x, double h, int mode) {
  if (mode != 1) mode_failure("num_diff_f", __LINE__);
  return (f(x + h / 2.0) - f(x - h / 2.0)) / h;
}

// Subtracting the equations of neighbouring points removes the constant term of y = A x² + B x + C
// and leaves two equations for A and B, with the determinant m. For (0, 0), (1, 1), (2, 4) m is
// -2, A is 1 and B is 0, so the slope at 1.5 is 3.
double dydx_quad(double x1, double y1, double x2, double y2, double x3, double y3, double x) {
  double m = (x1 * x1 - x2 * x2) * (x2 - x3) - (x2 * x2 - x3 * x3) * (x1 - x2);
  // m equals (x1 - x2)(x2 - x3)(x1 - x3), so it vanishes when two abscissas coincide. The limit is
  // absolute and m shrinks with the cube of the spacing: points 1e-5 apart already fall below it.
  if (std::fabs(m) <= 1e-14) {
    std::printf("dydx_quad: Determinante ist Null\n");
    std::fflush(stdout);
    throw ProgramExit(kExitAbnormal);
  }
  double A = ((x2 - x3) * (y1 - y2) - (x1 - x2) * (y2 - y3)) / m;
  double B = ((y2 - y3) * (x1 * x1 - x2 * x2) - (y1 - y2) * (x2 * x2 - x3 * x3)) / m;
  return 2.0 * A * x + B;
}

// Takes all abscissas first and then all ordinates, unlike `dydx_quad`, which takes them in pairs.
// For (0, 1), (1, 0), (2, 1) A is 1 and B is -2, which puts the vertex at 1.
double num_vertex_quad(double x1, double x2, double x3, double y1, double y2, double y3) {
  double m = (x1 * x1 - x2 * x2) * (x2 - x3) - (x2 * x2 - x3 * x3) * (x1 - x2);
  double A = ((x2 - x3) * (y1 - y2) - (x1 - x2) * (y2 - y3)) / m;
  double B = ((y2 - y3) * (x1 * x1 - x2 * x2) - (y1 - y2) * (x2 * x2 - x3 * x3)) / m;
  return -B / (2.0 * A);
}

// A sine of exactly 0 counts as positive, so the result can be used as a factor.
int num_sign_sin(double angle_deg, int k) {
  return std::sin(deg_to_rad_dbl(k * angle_deg)) < 0 ? -1 : 1;
}

// For the cosine and sine amplitudes of one harmonic this is its effective value and `num_abs` its
// amplitude: 3 and 4 give about 3.54 and 5.
double num_rms(double a, double b) { return std::sqrt((a * a + b * b) / 2.0); }
double num_abs(double a, double b) { return std::sqrt(a * a + b * b); }

// The arctangent covers only half a circle, so the sign of b chooses the other half. a = 1, b = 1
// gives -45 and then 315, while a = 1, b = -1 gives 45 plus the half turn.
double num_phase_deg(double a, double b) {
  double phi = rad_to_deg_dbl(-std::atan(a / b));
  if (b < 0) phi += kHalfTurnDeg;
  else if (a > 0) phi += 360.0;
  return phi;
}

// Entries are indexed by the order of the full circle. With an order step of 4 only the entries 0,
// 4, 8 and so on are filled and the others stay 0. Orders beyond the shorter of the two spans are
// dropped.
void num_fourier(std::span<const double> v, double spacing_deg, std::span<double> c,
                 std::span<double> s) {
  std::fill(c.begin(), c.end(), 0.0);
  std::fill(s.begin(), s.end(), 0.0);
  int m = static_cast<int>(std::min(c.size(), s.size()));
  if (spacing_deg == 0.0 || v.size() < 2 || m < 1) return;
  int p = static_cast<int>(v.size()) - 1;
  double mean = (v.front() + v.back()) / 2.0;
  for (int j = 1; j < p; ++j) mean += v[static_cast<std::size_t>(j)];
  // The mean does not depend on the order step, so it is stored before the step is tested.
  c[0] = mean / p;
  int g = order_step(spacing_deg, p);
  if (g < 1) return;
  for (int k = 1; k * g < m; ++k)
    fourier_pair(v, k, c[static_cast<std::size_t>(k * g)], s[static_cast<std::size_t>(k * g)]);
}

void num_fourier_order(std::span<const double> v, double spacing_deg, double& c, double& s,
                       int q) {
  c = s = 0.0;
  if (spacing_deg == 0.0 || v.size() < 2) return;
  int p = static_cast<int>(v.size()) - 1;
  int g = order_step(spacing_deg, p);
  // An order between the multiples of the step cannot occur in a wave that repeats with the
  // sampled stretch, so its coefficients stay 0.
  if (g < 1 || q % g != 0) return;
  if (q == 0) {
    double mean = (v.front() + v.back()) / 2.0;
    for (int j = 1; j < p; ++j) mean += v[static_cast<std::size_t>(j)];
    c = mean / p;
    return;
  }
  fourier_pair(v, q / g, c, s);
}

// The 2k values include both ends of the period, so they are 360 / (2k - 1) degrees apart: k = 3
// gives 6 values at steps of 72 degrees, the last repeating the first. Coefficients missing from
// the spans count as 0.
void num_fourier_synth(std::vector<double>& values, int& count, std::span<const double> c,
                       std::span<const double> s, int k) {
  count = 2 * k;
  values.assign(static_cast<std::size_t>(std::max(count, 0)), 0.0);
  for (int j = 0; j < count; ++j) {
    double v = c.empty() ? 0.0 : c[0];
    for (int i = 1; i < k && static_cast<std::size_t>(i) < c.size() && static_cast<std::size_t>(i) < s.size(); ++i) {
      double arg = 2.0 * kPiDouble * i * j / (2.0 * k - 1.0);
      v += c[static_cast<std::size_t>(i)] * std::cos(arg) + s[static_cast<std::size_t>(i)] * std::sin(arg);
    }
    values[static_cast<std::size_t>(j)] = v;
  }
}

Dft2dResult::Dft2dResult()
    : re(static_cast<std::size_t>(kDft2dSecond * kDft2dFirst), 0.0),
      im(static_cast<std::size_t>(kDft2dSecond * kDft2dFirst), 0.0) {}

// Starts from a cleared result, so orders that are not computed read as 0. Each coefficient sums
// over the whole grid, which makes large order limits slow and is why progress is shown.
void dft2d(std::span<const double> samples, int n, double spacing1_deg, int c, double spacing2_deg,
           Dft2dResult& result, int max_second, int max_first) {
  result = Dft2dResult();
  std::printf(" DFT2D...");
  if (spacing1_deg == 0.0 || spacing2_deg == 0.0 || n < 2 || c < 2) {
    std::printf("\n");
    return;
  }
  int g1 = order_step(spacing1_deg, n - 1), g2 = order_step(spacing2_deg, c - 1);
  for (int o = 0; o <= max_second; ++o) {
    // Four characters are printed and four backspaces follow, so the next figure overwrites this
    // one. The test avoids a division by zero when only second order 0 is wanted.
    std::printf("%3i%%\b\b\b\b", max_second > 0 ? 100 * o / max_second : 100);
    std::fflush(stdout);
    for (int q = -max_first; q <= max_first; ++q) store(result, samples, n, c, g1, g2, o, q);
  }
  std::printf("\n");
}

// Does not clear the result, unlike `dft2d`: calls for several first orders collect in the same
// arrays, and the caller provides a fresh result when old values must go.
void dft2d_order(std::span<const double> samples, int n, double spacing1_deg, int c,
                 double spacing2_deg, Dft2dResult& result, int max_second, int first) {
  if (spacing1_deg == 0.0 || spacing2_deg == 0.0 || n < 2 || c < 2) return;
  int g1 = order_step(spacing1_deg, n - 1), g2 = order_step(spacing2_deg, c - 1);
  for (int o = 0; o <= max_second; ++o) store(result, samples, n, c, g1, g2, o, first);
}

// Stores nothing in arrays, so the order limits of `store` do not apply.
void dft2d_coeff(std::span<const double> samples, int n, double spacing1_deg, int c,
                 double spacing2_deg, double& re, double& im, int second, int first) {
  re = im = 0.0;
  if (spacing1_deg == 0.0 || spacing2_deg == 0.0 || n < 2 || c < 2) return;
  int g1 = order_step(spacing1_deg, n - 1), g2 = order_step(spacing2_deg, c - 1);
  coefficient(samples, n, c, second * g2, first * g1, re, im);
}

double intextpol2D(std::span<const double> y, std::span<const double> x, double lo, double hi,
                   double bmin, double bmax, int mode, double x0) {
  std::size_t n = std::min(x.size(), y.size());
  if (n < 2 || bmin > bmax || lo > hi) {
    std::fputs("Fehler: intextpol2D\n", stderr);
    return 0.0;
  }
  double value = 0.0;
  if (mode == 1) {
    // x0 is limited before the lookup, so extrapolation happens only where bmin..bmax reaches
    // beyond the table.
    double h = std::max(std::min(bmax, x0), bmin);
    value = interpolate(x.first(n), y.first(n), h);
  }
  return std::min(std::max(value, lo), hi);
}

int num_interp_table(std::span<const double> x, std::span<const double> y,
                     std::span<const double> points, std::span<double> values) {
  std::size_t n = std::min(x.size(), y.size());
  for (std::size_t i = 0; i < points.size() && i < values.size(); ++i) {
    double p = points[i];
    // Values before the first outside point are already written when -1 is returned; the later
    // ones keep their old content.
    if (n < 2 || p < x[0] || p > x[n - 1]) return -1;
    values[i] = interpolate(x.first(n), y.first(n), p);
  }
  return 0;
}

void num_linspace(double a, double b, int n, std::vector<double>& values) {
  values.assign(static_cast<std::size_t>(std::max(n, 0)), a);
  // A single value is just a; the test on n keeps n - 1 from being a zero divisor.
  for (int i = 0; i < n && n > 1; ++i)
    values[static_cast<std::size_t>(i)] = a + i * (b - a) / (n - 1);
}

// --- Files, answers, identifiers --------------------------------------------------------------

std::FILE* fopen_or_fatal(const std::string& path, const char* mode) {
  // For reading only: a file the program writes is a checked file (io/files/checked_file.h).
  const std::string_view m(mode);
  std::FILE* f = m.find_first_of("wa+") == std::string_view::npos ? std::fopen(path.c_str(), mode) : nullptr;
  // When the user continues after the message, null is returned, so callers have to test for it.
  if (f == nullptr) qsl_fatal("Kann Datei \"" + path + "\" nicht \xC3\xB6" "ffnen!");
  return f;
}

void batch_read_int(int& result) {
  read_number(result, [](const std::string& a) { return static_cast<int>(std::strtol(a.c_str(), nullptr, 10)); });
}
void batch_read_float(float& result) {
  read_number(result, [](const std::string& a) { return std::strtof(a.c_str(), nullptr); });
}
void batch_read_double(double& result) {
  read_number(result, [](const std::string& a) { return std::strtod(a.c_str(), nullptr); });
}

void batch_read_char(char& result) {
  QslState& s = qsl_state();
  std::string answer;
  if (s.output_flags & kOutBatch) {
    // An empty batch line leaves the result unchanged.
    if (!read_answer(answer, false) || answer.empty()) return;
    result = answer[0];
    qsl_printf("%c", result);
  } else if (s.output_flags & kOutInteractive) {
    // The first character is read and dropped and the second is the answer: a line end still
    // waiting in the input followed by "y" gives "y". If the input ends before the second
    // character, the result stays as it was.
    int first = std::getchar();
    int second = first == EOF ? EOF : std::getchar();
    if (second == EOF) return;
    result = static_cast<char>(second);
  }
}

void batch_read_text(std::string& result) {
  std::string answer;
  bool batch = qsl_state().output_flags & kOutBatch;
  // A typed text is one word, ending at the first white space; a batch line is taken whole, blanks
  // included.
  if (!read_answer(answer, !batch)) return;
  result = answer;
  if (batch) qsl_printf("%s\n", answer.c_str());
}

void log_write_text(std::string_view text) {
  QslState& s = qsl_state();
  if (s.print_switch == 0 || !(s.output_flags & kOutLog)) return;
  if (!s.log.is_open()) {
    qsl_fatal("Log file is not opened (variable \"LogFile\")! (e: End) ");
    std::string word;
    std::cin >> word;
    // The run ends whatever the user types; the read only holds the message until then.
    throw ProgramExit(kExitAbnormal);
  }
  std::string copy;
  qsl_str_copy_n(copy, text, 1, 255);
  // Text after an embedded NUL is not written.
  qsl_write_log_files(copy.substr(0, copy.find('\0')));
}

int lident(const char* line, std::string_view word) {
  if (line == nullptr) {
    qsl_fatal("lident: Null-Zeiger als Argument \xC3\xBC" "bergeben");
    return 0;
  }
  std::size_t len = 0;
  // A tab ends the text just as "#" does, so only blanks separate words: "mesh 3" gives 1 for
  // "mesh", while "mesh # x" and "mesh" followed by a tab and "3" give -1. At most 254 characters
  // may come before the end.
  while (line[len] != '\0' && line[len] != '\t' && line[len] != '\n' && line[len] != '\r' &&
         line[len] != '#') {
    if (++len >= 255) {
      qsl_fatal("lident: Zeichenfolge zu lang");
      return 0;
    }
  }
  std::string_view text(line, len);
  std::size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return 0;
  text = text.substr(start);
  std::size_t end = text.find(' ');
  if (text.substr(0, end) != word) return 0;
  if (end == std::string_view::npos) return -1;
  return text.find_first_not_of(' ', end) == std::string_view::npos ? -1 : 1;
}

int path_to_backslash(std::string& text) {
  // Both kinds of separator are replaced one for one, so the length does not change.
  for (char& c : text)
    if (is_separator(c)) c = kPathSep;
  return static_cast<int>(text.size());
}

// A sign or a blank makes the result 0. The cast is needed because `std::isdigit` is undefined for
// negative char values, which bytes of UTF-8 text can have.
int is_digits(std::string_view text) {
  if (text.empty()) return 0;
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return 0;
  return -1;
}

}  // namespace quelm::qsl
