// The script runtime's helper library: file-name helpers (indexed result file names), numerical
// integration and differentiation, parabola helpers, Fourier analysis and synthesis of sampled
// periods, a two-dimensional discrete Fourier transform, table interpolation, answer readers
// for batch operation, an identifier test.
#pragma once

#include <cstdio>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quelm::qsl {

// --- File names -------------------------------------------------------------------------------

// Splits at the last "/" or "\" after the first character: -1 with directory and name; 0 with
// an empty directory and the whole path as name.
int split_path(std::string_view path, std::string& directory, std::string& name);
// The largest index N of the entries "<...pattern...>_N.<extension...>" of the directory (0 when
// none; both outputs the entry's name, or empty); -1 when the directory does not exist.
int GetLastIdx(std::string_view directory, std::string_view pattern, std::string_view extension,
               std::string& best_name, std::string& best_name_again);
// A result file name beside a model: with the given path "..." the model's name, the suffix, an
// index one above the highest existing one and the extension (see the implementation). Returns
// the index used.
int indexed_file_name(std::string_view default_dir, std::string_view model_path,
                      std::string_view search_ext, std::string_view suffix,
                      std::string_view extension, int index_flag, std::string_view given_path,
                      std::string& result);

// --- Numerics ---------------------------------------------------------------------------------

using RealFunction = std::function<double(double)>;
// Trapezoid rule of f over a..b: mode 1 fixed step h, mode 2 equal intervals of about h.
double num_int_f(const RealFunction& f, double a, double b, double h, int mode);
// Central difference (f(x + h/2) - f(x - h/2)) / h; mode 1 only.
double num_diff_f(const RealFunction& f, double x, double h, int mode);
// Slope at x of the parabola through three points.
double dydx_quad(double x1, double y1, double x2, double y2, double x3, double y3, double x);
// Abscissa of the vertex of the parabola through (x1, y1), (x2, y2), (x3, y3).
double num_vertex_quad(double x1, double x2, double x3, double y1, double y2, double y3);
// -1 when sin(k angle) is negative (angle in degrees), else 1.
int num_sign_sin(double angle_deg, int k);
double num_rms(double a, double b);
double num_abs(double a, double b);
// -atan(a/b) in degrees, moved into 0..360.
double num_phase_deg(double a, double b);
// Fourier coefficients C and S (m entries each) of n samples over one period, spacing d degrees.
void num_fourier(std::span<const double> v, double spacing_deg, std::span<double> c,
                 std::span<double> s);
// The coefficients of one order q (0 when q is no multiple of the order step).
void num_fourier_order(std::span<const double> v, double spacing_deg, double& c, double& s,
                       int q);
// 2k values of the series with the coefficients C(0..k-1), S(0..k-1) over one period.
void num_fourier_synth(std::vector<double>& values, int& count, std::span<const double> c,
                       std::span<const double> s, int k);

// Two-dimensional coefficients: 100 second orders (0..99) by 199 first orders (-99..99).
inline constexpr int kDft2dSecond = 100;
inline constexpr int kDft2dFirst = 199;
struct Dft2dResult {
  Dft2dResult();
  std::vector<double> re, im;  // [second * 199 + (first + 99)]
  double& re_at(int second, int first) { return re[static_cast<std::size_t>(second * kDft2dFirst + first + 99)]; }
  double& im_at(int second, int first) { return im[static_cast<std::size_t>(second * kDft2dFirst + first + 99)]; }
};
// samples: n rows of c values (row-major).
void dft2d(std::span<const double> samples, int n, double spacing1_deg, int c, double spacing2_deg,
           Dft2dResult& result, int max_second, int max_first);
void dft2d_order(std::span<const double> samples, int n, double spacing1_deg, int c,
                 double spacing2_deg, Dft2dResult& result, int max_second, int first);
void dft2d_coeff(std::span<const double> samples, int n, double spacing1_deg, int c,
                 double spacing2_deg, double& re, double& im, int second, int first);

// Linear interpolation in the table (x ascending) at x0 limited to bmin..bmax, extrapolated
// outside the table, the result limited to lo..hi (mode 1; other modes 0 limited).
double intextpol2D(std::span<const double> y, std::span<const double> x, double lo, double hi,
                   double bmin, double bmax, int mode, double x0);
// Interpolates the points; 0 when all lie in the table, -1 at the first outside.
int num_interp_table(std::span<const double> x, std::span<const double> y,
                     std::span<const double> points, std::span<double> values);
// n equidistant values from a to b.
void num_linspace(double a, double b, int n, std::vector<double>& values);

// --- Files, answers, identifiers --------------------------------------------------------------

// The file opened for reading; a failure is a fatal error "Kann Datei \"%s\" nicht öffnen!" (a
// mode that writes is refused so: the program writes its files as checked files).
std::FILE* fopen_or_fatal(const std::string& path, const char* mode);
// Answer readers of batch operation (batch file with the batch bit, standard input with the
// interactive bit, else nothing read and the result unchanged).
void batch_read_int(int& result);
void batch_read_float(float& result);
void batch_read_double(double& result);
void batch_read_char(char& result);
void batch_read_text(std::string& result);
// The text's first 255 characters into the log and the journal.
void log_write_text(std::string_view text);
// 1 when the first word of the line (up to NUL, tab, line end or "#") is the word and more
// text follows, -1 when it stands alone, 0 otherwise. A missing line is a fatal error.
int lident(const char* line, std::string_view word);
// Turns the path's separators into this platform's separator; returns the length.
int path_to_backslash(std::string& text);
// -1 when the text is not empty and holds only the digits 0 to 9, else 0.
int is_digits(std::string_view text);

}  // namespace quelm::qsl
