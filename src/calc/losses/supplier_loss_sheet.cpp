#include "calc/losses/supplier_loss_sheet.h"

#include <algorithm>
#include <cmath>
#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "model/materials/fe_loss_file.h"
#include "io/files/file_dirs.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "io/units/iostat.h"
#include "io/units/unit_table.h"
#include "model/cad/data_line_parser.h"
#include "model/materials/mc_iron_loss.h"
#include "io/files/file_questions.h"

namespace quelm::calc {

namespace supplier_loss_sheet {
namespace {

constexpr std::size_t kLineLength = 355;
constexpr std::size_t kCommentLineLength = 80;
constexpr std::size_t kTitleLength = 80;
constexpr int kJhPoints = 49;
constexpr float kDefaultWeight = 7.6f;
constexpr float kPlaceStep = 0.09f;  // T: a closer loss point replaces the one before
constexpr std::size_t kFreqTextLength = 13;
const char* const kReadError = "Error in File-data,....";

// The sheet's lines, each cut to its length; false at the end of the file.
class Lines {
 public:
  explicit Lines(int unit) : unit_(unit) {}
  bool next(std::string& line, std::size_t length = kLineLength) {
    if (state().io.units->read_line(unit_, line) != io::kIostatOk) return false;
    if (line.size() > length) line.resize(length);
    return true;
  }
  // The reader's words for a sheet it could not read, with the line and the bound when the
  // unit refused a line longer than the bound of every text read (no end of the sheet).
  std::string read_refusal() const { return io::file_read_refusal(unit_, kReadError); }
  bool line_refused() const { return io::file_line_refused(unit_); }
  // The refusal of the line read last: a value on it is no number, or not finite.
  std::string refusal(const std::string& fault) const {
    return "Error in File-data, " + fault + " (" + io::file_position_text(unit_) + ")";
  }

 private:
  int unit_;
};

// What a line of a section gives: the values at the tokens `first` and `second` (both
// numbers), a heading (a token of text there while the section has no point yet), or a fault
// (the words of its refusal): a value that is not finite, or text after the first point.
struct SectionLine {
  bool values = false;
  std::string fault;
};

SectionLine section_line(const model::DataLine& d, int first, int second, bool after_points) {
  SectionLine out;
  for (int t : {first, second}) {
    if (d.number(t)) continue;
    if (d.kinds[static_cast<std::size_t>(t)] == io::NumberField::kNotFinite || after_points)
      out.fault = d.fault(t);
    return out;
  }
  out.values = true;
  return out;
}

std::string left_adjusted(const std::string& line) {
  return std::string(trimmed(line));
}

// The text from the last "Th" up to the last-but-one character of the left-adjusted line,
// every lead byte 0xC2 of a two-byte character made a blank.
std::string comment_of(const std::string& line) {
  const std::string s = left_adjusted(line);
  const std::size_t at = s.rfind("Th");
  if (at == std::string::npos || s.size() < 1 || at >= s.size() - 1) return {};
  std::string c = s.substr(at, s.size() - 1 - at);
  for (char& ch : c)
    if (static_cast<unsigned char>(ch) == 0xC2) ch = ' ';
  return c;
}

bool starts_block(const std::string& line) { return left_adjusted(line).starts_with("f="); }

// The frequency of a block line "f=50 Hz": the characters from the third to the fourth-last;
// the words of its refusal in `fault` when they are no number or not finite.
std::optional<float> block_frequency(const std::string& line, std::string& fault) {
  const std::string s = left_adjusted(line);
  if (s.size() < 6) return std::nullopt;
  const std::string text = s.substr(2, std::min(s.size() - 5, kFreqTextLength));
  if (trimmed(text).empty()) return std::nullopt;
  float f = 0.0f;
  const io::NumberField got = io::read_number_field(text, f);
  if (got != io::NumberField::kNumber) {
    fault = io::number_field_fault(got, text);
    return std::nullopt;
  }
  return f;
}

// One loss column as read: the inductions and losses of its places.
struct LossBlock {
  float freq = 0.0f;
  std::array<float, kSupplierLossPlaces> ind{}, loss{};
  int count = 0;  // places holding a point
};

// The data lines of one block after its heading. Returns the places moved past; -1 for a line
// whose induction or loss is no number or not finite (the words of its refusal in `fault`).
int read_block(Lines& in, LossBlock& col, std::string& fault) {
  std::string line;
  int place = 1;
  bool first_line = true;
  while (in.next(line)) {
    const model::DataLine d = model::read_data_array(line);
    if (!first_line && d.count() < 2) break;
    first_line = false;
    if (d.count() < 2) continue;
    const SectionLine got = section_line(d, 0, 1, col.count > 0);
    if (!got.fault.empty()) {
      fault = got.fault;
      return -1;
    }
    if (!got.values || !(d.values[1] > 0.0f)) continue;
    const auto p = static_cast<std::size_t>(place - 1);
    col.ind[p] = d.values[0];
    col.loss[p] = d.values[1];
    col.count = place;
    const bool moves = place == 1 || col.ind[p] - col.ind[p - 1] > kPlaceStep;
    if (moves && place < kSupplierLossPlaces) ++place;
  }
  return place - 1;
}

// The loss of a column at induction b from its own points, in log-log coordinates.
std::optional<float> column_loss(const LossBlock& c, float b) {
  return model::loss_at_induction(c.ind.data(), c.loss.data(), c.count, b);
}

// Fits the loss formula to every point, stores the loss at the base induction, resamples the
// columns to the inductions of the fullest one and completes the table. A fit that fails is
// shown; the coefficients then stay as they were and the table is stored all the same.
void store_losses(const std::vector<LossBlock>& cols, int nind) {
  model::McCurveData& d = model::mc_curve_data();
  d.mc_nfreq = static_cast<int>(cols.size());
  d.mc_nind = nind;
  std::vector<model::LossSample> samples;
  for (const LossBlock& c : cols)
    for (int j = 0; j < c.count; ++j)
      samples.push_back({c.freq, c.ind[static_cast<std::size_t>(j)],
                         c.loss[static_cast<std::size_t>(j)]});
  std::string message;
  const bool fitted = model::fit_fe_loss_samples(samples, message) == 0;
  if (!fitted) write_mess(message);
  d.mc_loss_at_15 = 0.0f;
  for (const LossBlock& c : cols) {
    if (c.freq != d.mc_base_freq) continue;
    if (const auto v = column_loss(c, d.mc_base_ind)) {
      d.mc_loss_at_15 = *v;
      break;
    }
  }

  // The common induction list: the column with most points, the last of equals.
  std::size_t ref = 0;
  for (std::size_t k = 0; k < cols.size(); ++k)
    if (cols[k].count >= cols[ref].count) ref = k;
  const int n = cols[ref].count;
  const int cut = std::max(n - kSupplierLossRows, 0);
  std::vector<std::vector<float>> loss(cols.size());
  std::vector<int> count(cols.size());
  for (std::size_t k = 0; k < cols.size(); ++k) {
    loss[k].assign(cols[k].loss.begin(), cols[k].loss.begin() + n);
    count[k] = cols[k].count;
    if (k == ref) continue;
    for (int r = 0; r < n && cols[0].loss[static_cast<std::size_t>(r)] > 0.0f; ++r) {
      // A column of one point keeps it.
      if (const auto v = column_loss(cols[k], cols[ref].ind[static_cast<std::size_t>(r)]))
        loss[k][static_cast<std::size_t>(r)] = *v;
    }
  }
  d.mc_loss_ind.fill(0.0f);
  for (int r = cut; r < n; ++r)
    d.mc_loss_ind[static_cast<std::size_t>(r - cut)] = cols[ref].ind[static_cast<std::size_t>(r)];
  for (std::size_t k = 0; k < cols.size(); ++k) {
    auto& column = d.mc_loss[k];
    column.fill(0.0f);
    const int kept = std::max(count[k] - cut, 0);
    for (int r = 0; r < kept; ++r)
      column[static_cast<std::size_t>(r)] = loss[k][static_cast<std::size_t>(r + cut)];
    if (kept > 0 && kept < model::kMcLossRows)
      column[static_cast<std::size_t>(kept)] = column[static_cast<std::size_t>(kept - 1)];
    d.mc_loss_nval[k] = kept;
    d.mc_loss_freq[k] = cols[k].freq;
  }
  d.mc_nind = std::min(d.mc_nind, kSupplierLossRows);
  d.mc_loss_ok = fitted;
  model::complete_loss_table();
}

struct Sheet {
  Lines& in;
  model::McCurveData::Curve& h;
  model::McCurveData::Curve& b;
  std::string& title;
  std::string& comment;
  int comment_length;

  int read() {
    model::McCurveData& d = model::mc_curve_data();
    std::string line;
    if (!in.next(line)) return fail();
    const model::DataLine grade = model::read_data_array(line);
    if (grade.count() < 1 || !grade.texts[0].starts_with("M")) write_mess(" wrong file ");
    title = grade.count() >= 3 ? std::string(first_chars(grade.texts[2], kTitleLength)) : "";
    if (!in.next(line, kCommentLineLength)) return fail();
    comment = blank_pad(first_chars(comment_of(line), static_cast<std::size_t>(comment_length)),
                        static_cast<std::size_t>(std::max(comment_length, 0)));
    d.mc_spec_weight = kDefaultWeight;
    for (int i = 0; i < 2; ++i) {
      if (!in.next(line)) return fail();
      const model::DataLine w = model::read_data_array(line);
      if (w.count() < 3) continue;
      const float g = w.values[2] / 1000.0f;
      if (g > 5.0f && g < 10.0f) d.mc_spec_weight = g;
    }
    if (!in.next(line)) return fail();
    bool more = true;
    std::string fault;
    if (!read_jh(line, more, fault)) return fail(in.refusal(fault));
    std::vector<LossBlock> cols;
    int nind = 0;
    while (more && starts_block(line) && static_cast<int>(cols.size()) < kSupplierLossBlocks) {
      const auto f = block_frequency(line, fault);
      if (!f) return fail(fault.empty() ? kReadError : in.refusal(fault));
      LossBlock col;
      col.freq = *f;
      if (!in.next(line)) break;  // the block's heading
      const int moved = read_block(in, col, fault);
      if (moved < 0) return fail(in.refusal(fault));
      if (col.freq > 0.0f) {
        cols.push_back(col);
        nind = std::max(nind, moved);
      }
      more = in.next(line);
    }
    if (!cols.empty()) store_losses(cols, nind);
    return 0;
  }

  // The J(H) section from line 6; `line` receives the line after it, `more` false at the end
  // of the file. False for a point whose field or polarisation is no number or not finite (the
  // words of its refusal in `fault`).
  bool read_jh(std::string& line, bool& more, std::string& fault) {
    model::McCurveData& d = model::mc_curve_data();
    int points = 0;
    bool first = true;
    more = true;
    while (true) {
      if (!in.next(line)) {
        more = false;
        break;
      }
      const model::DataLine j = model::read_data_array(line);
      if (!first && j.count() < 3) break;
      first = false;
      if (j.count() < 3) continue;
      const SectionLine got = section_line(j, 0, 2, points > 0);
      if (!got.fault.empty()) {
        fault = got.fault;
        return false;
      }
      if (got.values && j.values[0] > 0.0f && j.values[2] > 0.0f) {
        const auto p = static_cast<std::size_t>(points);
        const float hv = j.values[0];
        const float bv = j.values[2] + kMu0F * hv;
        h[p] = d.mc_h[0][p] = hv;
        b[p] = d.mc_b[0][p] = bv;
        ++points;
        if (points == kJhPoints) {
          more = in.next(line);  // the line after the last point is not read as data
          break;
        }
      }
    }
    d.mc_npts[0] = points;
    more = more && in.next(line);
    return true;
  }

  int fail(const std::string& message = kReadError) {
    write_mess(message == kReadError ? in.read_refusal() : message);
    return 1;
  }
};

}  // namespace
}  // namespace supplier_loss_sheet

int open_list_file_thyss(std::string& file_name, std::string& title, std::string& comment,
                         int comment_length, model::McCurveData::Curve& h,
                         model::McCurveData::Curve& b) {
  using namespace supplier_loss_sheet;
  model::McCurveData& d = model::mc_curve_data();
  h.fill(0.0f);
  b.fill(0.0f);
  d.mc_b[0].fill(0.0f);
  d.mc_h[0].fill(0.0f);
  d.mc_npts[0] = 0;
  d.mc_nfreq = d.mc_nind = 0;
  d.mc_loss_freq.fill(0.0f);
  d.mc_loss_ind.fill(0.0f);
  for (auto& c : d.mc_loss) c.fill(0.0f);
  d.mc_loss_nval.fill(0);
  d.mc_loss_ok = false;
  d.mc_base_freq = 50.0f;
  d.mc_base_ind = 1.5f;
  std::string path(trimmed(file_name));
  if (path.size() <= 6) {
    path.clear();
    int open_mode = io::kMenuExistingOnly, status = 0;
    io::file_questions().select_input_file(path, "txt", "txt", io::kKindText, 2, open_mode, 0,
                                           status);
    if (status != 0) return status;
    path = std::string(trimmed(path));
    file_name = path;
  }
  int unit = -1;
  io::file_open(path, io::kFormText, io::kModeOld, unit);
  if (unit < 0) {
    write_mess(" File not found: " + path);
    return 1;
  }
  // A refused sheet leaves the curve and the losses as a sheet that does not open leaves them:
  // the points and blocks read before the refusal are none of the material.
  const model::McCurveData store_before = d;
  Lines in(unit);
  Sheet sheet{in, h, b, title, comment, comment_length};
  int status = sheet.read();
  // The sections end at the end of the file: a line the unit refused ended them too early.
  if (status == 0 && in.line_refused()) status = sheet.fail();
  if (status != 0) {
    d = store_before;
    h.fill(0.0f);
    b.fill(0.0f);
  }
  d.mc_ncurv = 1;
  io::file_close_keep(unit);
  return status;
}

}  // namespace quelm::calc
