#include "model/materials/fe_loss_file.h"

#include <cminpack.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "base/dialogs.h"
#include "io/files/file_questions.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "io/files/file_units.h"
#include "io/units/iostat.h"
#include "io/units/unit_table.h"
#include "model/materials/mc_curve_data.h"

namespace quelm::model {

namespace {

constexpr int kMaxValues = 100;
constexpr std::size_t kLineLength = 255;

// Splits a line into real values (blanks or tabs between them, a decimal comma read as a
// point); reading stops at the first field that is not a number.
std::vector<float> line_values(std::string line) {
  if (line.size() > kLineLength) line.resize(kLineLength);
  for (std::size_t i = 1; i < line.size(); ++i) {
    if (line[i] == ',' && std::isdigit(static_cast<unsigned char>(line[i - 1]))) line[i] = '.';
  }
  for (char& c : line) {
    if (c == '\t') c = ' ';
  }
  std::vector<float> v;
  std::istringstream in(line);
  std::string field;
  while (in >> field && static_cast<int>(v.size()) < kMaxValues) {
    char* end = nullptr;
    const float x = std::strtof(field.c_str(), &end);
    if (end == field.c_str() || *end != '\0') break;
    v.push_back(x);
  }
  return v;
}

struct FitData {
  std::vector<double> f, b, p;
};

int residual(void* data, int m, int, const double* x, double* fvec, int iflag) {
  if (iflag <= 0) return 0;
  const auto* d = static_cast<const FitData*>(data);
  for (int i = 0; i < m; ++i) {
    const auto k = static_cast<std::size_t>(i);
    fvec[i] = x[0] * std::pow(d->f[k], x[1]) * std::pow(d->b[k], x[2]) - d->p[k];
  }
  return 0;
}

// The loss at 1.5 T at the base frequency, in log-log coordinates.
float loss_at_15(const model::McCurveData& d) {
  const float bf = d.mc_loss_fit[3];
  int col = -1;
  for (int k = 0; k < d.mc_nfreq; ++k) {
    if (d.mc_loss_freq[static_cast<std::size_t>(k)] == bf) col = k;
  }
  if (col < 0) return 0.0f;
  const auto c = static_cast<std::size_t>(col);
  return loss_at_induction(d.mc_loss_ind.data(), d.mc_loss[c].data(), d.mc_loss_nval[c], 1.5f)
      .value_or(0.0f);
}

}  // namespace

float interp_parabola(float xa, float xb, float xc, float ya, float yb, float yc, float x) {
  if (xb == xc) return xa != xb ? ya + (yb - ya) * (x - xa) / (xb - xa) : 0.0f;
  if (xa < xb) {
    const float h = xa * xa - xb * xb, l = xb * xb - xc * xc;
    const float d = (xb - xc) * h - (xa - xb) * l;
    if (std::fabs(d) <= 1e-14f) return 0.0f;
    const float c2 = ((xb - xc) * (ya - yb) - (xa - xb) * (yb - yc)) / d;
    const float c1 = ((yb - yc) * h - l * (ya - yb)) / d;
    const float c0 = ya - xa * c1 - xa * xa * c2;
    return c0 + c1 * x + c2 * x * x;
  }
  if (xa == xb) return yb + (yc - yb) * (x - xb) / (xc - xb);
  return 0.0f;
}

std::optional<float> loss_at_induction(const float* ind, const float* loss, int n, float b) {
  if (n < 2) return std::nullopt;
  auto lg = [](float v) { return v > 0.0f ? std::log10(v) : 0.0f; };
  // log10 1.5 as the loss list files have always used it.
  const float x = b == 1.5f ? 0.17609125f : lg(b);
  const float* B = ind;
  const float* L = loss;
  auto at = [&](int a, int m, int c) {  // rows, 1-based
    const auto i = static_cast<std::size_t>(a - 1), j = static_cast<std::size_t>(m - 1),
               k = static_cast<std::size_t>(c - 1);
    return std::pow(10.0f,
                    interp_parabola(lg(B[i]), lg(B[j]), lg(B[k]), lg(L[i]), lg(L[j]), lg(L[k]), x));
  };
  if (n >= 3 && B[0] >= b) return at(1, 2, 3);
  for (int j = 1; j + 1 <= n; ++j) {
    const auto r = static_cast<std::size_t>(j - 1);
    if (!(B[r] <= b && b <= B[r + 1])) continue;
    if (j == 1) {
      if (n >= 3 && L[2] > 0.0f) return at(1, 2, 3);
    } else if (L[r + 1] > 0.0f) {
      return at(j - 1, j, j + 1);
    }
  }
  return at(n - 1, n, n);
}

int fit_fe_loss_coeffs(std::string& message) {
  model::McCurveData& d = model::mc_curve_data();
  std::vector<LossSample> samples;
  for (int k = 0; k < d.mc_nfreq; ++k) {
    const auto col = static_cast<std::size_t>(k);
    if (d.mc_loss_nval[col] <= 0) continue;
    for (int j = 0; j < d.mc_loss_nval[col]; ++j)
      samples.push_back({d.mc_loss_freq[col], d.mc_loss_ind[static_cast<std::size_t>(j)],
                         d.mc_loss[col][static_cast<std::size_t>(j)]});
  }
  return fit_fe_loss_samples(samples, message);
}

int fit_fe_loss_samples(const std::vector<LossSample>& samples, std::string& message) {
  model::McCurveData& d = model::mc_curve_data();
  const double bf = d.mc_base_freq, bi = d.mc_base_ind;
  FitData data;
  for (const LossSample& s : samples) {
    if (s.f <= 0.0f || s.p <= 0.0f) continue;
    data.f.push_back(s.f / bf);
    data.b.push_back(s.b / bi);
    data.p.push_back(s.p);
  }
  double x[3] = {1.0, 1.0, 1.0};
  const int m = static_cast<int>(data.p.size()), n = 3;
  message.clear();
  // Fewer points than unknowns fix no coefficients: the start values are not results.
  if (m < n) {
    message = " Loss fit: less than 3 loss values ";
    return 1;
  }
  std::vector<double> fvec(static_cast<std::size_t>(m));
  std::vector<int> iwa(n);
  std::vector<double> wa(static_cast<std::size_t>(m * n + 5 * n + m));
  const int info = lmdif1(residual, &data, m, n, x, fvec.data(), 1e-5, iwa.data(), wa.data(),
                          static_cast<int>(wa.size()));
  // 1 to 4: converged by one of the tolerances; else the iteration failed.
  if (info < 1 || info > 4 || !std::isfinite(x[0]) || !std::isfinite(x[1]) ||
      !std::isfinite(x[2])) {
    message = " Loss fit failed, coefficients not changed ";
    return 2;
  }
  d.mc_loss_fit[0] = d.mc_cw = static_cast<float>(x[0]);
  d.mc_loss_fit[1] = d.mc_eddy_fcoef = static_cast<float>(x[1]);
  d.mc_loss_fit[2] = d.mc_ind_coef = static_cast<float>(x[2]);
  return 0;
}

void read_fe_loss_file(const std::string& path, int& status, std::string& title) {
  model::McCurveData& d = model::mc_curve_data();
  status = 0;
  title.clear();
  int unit = -1;
  io::file_open(path, io::kFormText, io::kModeOld, unit);
  if (unit <= 0) {
    status = 1;
    return;
  }
  io::UnitTable& units = *state().io.units;
  auto fail = [&](std::string_view text) {
    status = 1;
    write_mess(text);
    std::string name;
    io::file_close(unit, name, 1, 1);
  };
  // A line the reads did not take: the reader's words, and the line and the bound when the
  // unit refused the line itself (longer than the bound of every text read).
  auto refused = [&](std::string_view text) { fail(io::file_read_refusal(unit, text)); };
  // A value that is no number would be fitted and calculated as one: the file is refused at
  // its line.
  auto finite = [&](const std::vector<float>& values) {
    if (std::all_of(values.begin(), values.end(), [](float x) { return std::isfinite(x); }))
      return true;
    fail("Error in File-data, a number is not finite (" + io::file_position_text(unit) + ")");
    return false;
  };
  std::string line;
  if (units.read_line(unit, line) != io::kIostatOk) return refused("Error in File-data, line 1");
  title = std::string(trimmed(line.substr(0, std::min<std::size_t>(line.size(), 80))));
  if (units.read_line(unit, line) != io::kIostatOk) return refused("Error in File-data, line 2");
  std::vector<float> v = line_values(line);
  if (!finite(v)) return;
  if (v.size() < 2) return fail("Error in File-data, line 2");
  // From here the store's table is overwritten: it counts as present again only once the
  // whole file is read and fitted.
  d.mc_loss_ok = false;
  d.mc_base_freq = d.mc_loss_fit[3] = v[0];
  d.mc_base_ind = d.mc_loss_fit[4] = v[1];
  if (units.read_line(unit, line) != io::kIostatOk) return refused("Error in File-data, line 2");
  v = line_values(line);
  if (!finite(v)) return;
  if (v.size() < 2) return fail("Error in File-data, line 2");
  // Counts beyond the table are the table's size, not the integers they would wrap to.
  for (float& c : v) c = std::clamp(c, -1e6f, 1e6f);
  int nf = std::min(static_cast<int>(std::lround(v[0])), model::kMcLossCols);
  int nb = std::min(static_cast<int>(std::lround(v[1])), model::kMcLossRows);
  if (nb < 3) return fail(" less than 2 Induction values ");
  if (nf < 1) return fail(" Zero frequency values ");
  for (int k = 0; k < nf; ++k) d.mc_loss_freq[static_cast<std::size_t>(k)] = 50.0f;
  // Line 4 may list more frequencies than line 3 counts: every column starts empty, so that a
  // loss a row does not give is 0 and not that of the table read before.
  for (auto& column : d.mc_loss) column.fill(0.0f);
  d.mc_loss_ind.fill(0.0f);
  if (units.read_line(unit, line) != io::kIostatOk) return refused("Error in File-data, line 2");
  v = line_values(line);
  if (!finite(v)) return;
  if (v.empty()) return fail("Error in File-data, No. of Columns too small: >= 2)");
  nf = std::min(static_cast<int>(v.size()), model::kMcLossCols);
  for (int k = 0; k < nf; ++k)
    d.mc_loss_freq[static_cast<std::size_t>(k)] = v[static_cast<std::size_t>(k)];
  d.mc_nfreq = nf;
  int rows = 0;
  for (int j = 0; j < nb; ++j) {
    if (units.read_line(unit, line) != io::kIostatOk) return refused("Error in File-data, line 2");
    v = line_values(line);
    if (!finite(v)) return;
    if (v.empty()) break;
    d.mc_loss_ind[static_cast<std::size_t>(j)] = v[0];
    for (int k = 0; k < nf && k + 1 < static_cast<int>(v.size()); ++k) {
      d.mc_loss[static_cast<std::size_t>(k)][static_cast<std::size_t>(j)] =
          v[static_cast<std::size_t>(k + 1)];
    }
    rows = j + 1;
  }
  d.mc_nind = rows;
  for (int k = 0; k < model::kMcLossCols; ++k)
    d.mc_loss_nval[static_cast<std::size_t>(k)] = k < nf ? rows : 0;
  std::string fit_message;
  if (fit_fe_loss_coeffs(fit_message) != 0) return fail(fit_message);
  d.mc_loss_at_15 = loss_at_15(d);
  d.mc_loss_ok = true;
  std::string name;
  io::file_close(unit, name, 1, 1);
}

void open_list_file_fe_losses(int& status, std::string& title) {
  title.clear();
  std::string path;
  int open_mode = 0, cancel = 0;
  io::file_questions().select_input_file(path, "vbf", "vbf", 0,
                                         model::mc_curve_data().mc_file_form, open_mode, 0, cancel);
  if (cancel != 0) {
    status = cancel;
    return;
  }
  read_fe_loss_file(path, status, title);
}

}  // namespace quelm::model
