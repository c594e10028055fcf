#include "model/materials/mc_records.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "base/program_state.h"
#include "base/text_helpers.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "io/units/iostat.h"
#include "io/units/unit_table.h"

namespace quelm::model {

namespace {

// Reads the next record and hands it to `fill`; a record shorter than what `fill` takes out
// is an error, as is a damaged frame.
template <class F>
McReadResult record(int unit, F&& fill) {
  std::vector<std::byte> bytes;
  const int s = state().io.units->read_record(unit, bytes);
  if (s < 0) return McReadResult::End;
  if (s > 0) return McReadResult::Error;
  io::RecordReader r(bytes);
  fill(r);
  return r.iostat() == io::kIostatOk ? McReadResult::Ok : McReadResult::Error;
}

bool fits(int v, int hi) { return v >= 0 && v <= hi; }

// A loss value that is not finite ends the loss part there, as an unreadable one does.
template <class A>
bool all_finite(const A& values) {
  return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
}

McReadResult from_iostat(int s) {
  if (s == io::kIostatOk) return McReadResult::Ok;
  return s < 0 ? McReadResult::End : McReadResult::Error;
}

}  // namespace

namespace mc_fmt {

const io::Format& i10() {
  static const io::Format f("( I10 )");
  return f;
}
const io::Format& a80() {
  static const io::Format f("( A80 )");
  return f;
}
const io::Format& rec4_out() {
  static const io::Format f("( ( 4I10 ), 1PG15.7E2 )");
  return f;
}
const io::Format& rec4_in() {
  static const io::Format f("( ( 4I10 ), G15.7 )");
  return f;
}
const io::Format& p5() {
  static const io::Format f("( 5(1PG15.7E2) )");
  return f;
}
const io::Format& g5() {
  static const io::Format f("( 5(G15.7) )");
  return f;
}
const io::Format& rec5b() {
  static const io::Format f("( 4(G15.7), I3 )");
  return f;
}
const io::Format& g2() {
  static const io::Format f("( 2(G15.7) )");
  return f;
}
const io::Format& g9() {
  static const io::Format f("( 9(G15.7) )");
  return f;
}
const io::Format& l1() {
  static const io::Format f("( L1 )");
  return f;
}

}  // namespace mc_fmt

namespace {

// What each record of the head holds, for the refusal that names it.
constexpr std::string_view kWhatLayout = "the layout number";
constexpr std::string_view kWhatHeader = "the header text";
constexpr std::string_view kWhatTitle = "the title";
constexpr std::string_view kWhatCounts =
    "the counts of points and table entries, the curve kind and the recalculation flag (four "
    "integers) and the table step";
constexpr std::string_view kWhatMaterial =
    "the remanence, two curve parameters and the fill factor";
constexpr std::string_view kWhatFamily =
    "the remanence, two curve parameters, the fill factor and the number of curves";

std::string curve_what(std::string_view what, std::size_t curve) {
  return std::string(what) + " of curve " + std::to_string(curve + 1);
}

// The place of a refusal in the file: the record (binary) or line (text) that a read took,
// and for the text form the line of a value inside a block of five values a line.
class FaultPlace {
 public:
  FaultPlace(int unit, bool text, McFileHead& head) : unit_(unit), text_(text), head_(head) {}
  // Before a read: the block starts at the next record.
  void start() { first_ = io::file_record_number(unit_) + 1; }
  // A read that failed: an end of the file before `what`, or a record that does not hold it.
  McReadResult failed(McReadResult r, std::string_view what) {
    if (r == McReadResult::End) {
      const long last = io::file_record_number(unit_);
      if (last <= 0)
        head_.fault = "the file " + name() + " is empty, before " + std::string(what);
      else if (last >= first_)
        head_.fault = "the file ends inside " + std::string(what) + ", after " +
                      io::file_position_text(unit_, last);
      else
        head_.fault = "the file ends after " + io::file_position_text(unit_, last) + ", before " +
                      std::string(what);
    } else {
      // A binary record whose frame is damaged is not counted as read: its number is the
      // one the read started at. A text read counts every line it took.
      head_.fault = io::file_position_text(unit_, text_ ? 0 : first_) + ": expected " +
                    std::string(what);
    }
    return r;
  }
  // A refusal at the value `index` of the block read last (from 0).
  McReadResult at(McReadResult r, std::size_t index, const std::string& words) {
    const long record = text_ ? first_ + static_cast<long>(index / kValuesALine) : first_;
    head_.fault = io::file_position_text(unit_, record) + ": " + words;
    return r;
  }
  // A refusal of the record read last.
  McReadResult here(McReadResult r, const std::string& words) {
    head_.fault = io::file_position_text(unit_) + ": " + words;
    return r;
  }

 private:
  static constexpr std::size_t kValuesALine = 5;  // ( 5(G15.7) )
  std::string name() const { return state().io.units->name_of(unit_); }
  int unit_;
  bool text_;
  McFileHead& head_;
  long first_ = 1;
};

// The first value of a block that is not finite: its index, or -1.
long first_not_finite(std::span<const float> values) {
  for (std::size_t i = 0; i < values.size(); ++i)
    if (!std::isfinite(values[i])) return static_cast<long>(i);
  return -1;
}

// The checks of a curve's B(H) points as read (pairs B, H): every number finite, and the points
// of a soft-iron curve rising in both B and H from one point to the next, the first point at
// the origin allowed to repeat (a curve with a deleted line or a falling point is refused
// before it gives a field).
McReadResult check_points(FaultPlace& place, std::span<const float> pairs, int kind,
                          std::size_t curve) {
  if (const long bad = first_not_finite(pairs); bad >= 0)
    return place.at(McReadResult::NotFinite, static_cast<std::size_t>(bad),
                    curve_what("the B(H) points", curve));
  if (!is_soft_iron_curve(kind)) return McReadResult::Ok;
  McCurveData::Curve b{}, h{};
  for (std::size_t i = 0; i < kMcPoints; ++i) {
    b[i] = pairs[2 * i];
    h[i] = pairs[2 * i + 1];
  }
  const int n = mc_points_used(b, h);
  for (int i = 1; i < n; ++i) {
    const auto p = static_cast<std::size_t>(i);
    const bool origin = b[p - 1] == 0.0f && h[p - 1] == 0.0f && b[p] == 0.0f && h[p] == 0.0f;
    if (origin) continue;
    if (!(b[p] > b[p - 1]) || !(h[p] > h[p - 1]))
      return place.at(McReadResult::NotRising, 2 * p,
                      "point " + std::to_string(i + 1) + " of curve " + std::to_string(curve + 1) +
                          " (B " + number_text(b[p]) + " T, H " + number_text(h[p]) +
                          " A/m) after B " + number_text(b[p - 1]) + " T, H " +
                          number_text(h[p - 1]) + " A/m");
  }
  return McReadResult::Ok;
}

// Records 1 to 9 through `read`, the one reader of a record of either form: read(values, what)
// takes the next record into the items and returns its result.
template <class Read>
McReadResult read_head(FaultPlace& place, McFileHead& head, Read&& read) {
  McReadResult r;
  const auto need = [&](McReadResult got, std::string_view what) {
    return got == McReadResult::Ok ? got : place.failed(got, what);
  };
  if ((r = need(read.layout(head.layout), kWhatLayout)) != McReadResult::Ok) return r;
  std::string text;
  if ((r = need(read.text(text), kWhatHeader)) != McReadResult::Ok) return r;
  if ((r = need(read.text(text), kWhatTitle)) != McReadResult::Ok) return r;
  head.title = std::string(trimmed(text));
  if ((r = need(read.counts(head), kWhatCounts)) != McReadResult::Ok) return r;
  if (!fits(head.npts, kMcPoints) || !fits(head.ntab, kMcPoints))
    return place.here(McReadResult::Counts,
                      std::to_string(head.npts) + " points and " + std::to_string(head.ntab) +
                          " table entries, 0 to " + std::to_string(kMcPoints) + " each");
  if (!std::isfinite(head.dtab))
    return place.here(McReadResult::NotFinite, "the table step");

  head.family = head.layout == 1 || head.layout == 2;
  head.has_materials = head.layout == 0 || head.family;
  head.ncurv = 1;
  if (head.has_materials) {
    const std::string_view what = head.family ? kWhatFamily : kWhatMaterial;
    if ((r = need(read.material(head), what)) != McReadResult::Ok) return r;
    if (head.ncurv < 1 || head.ncurv > kMcFileCurves)
      return place.here(McReadResult::Counts, std::to_string(head.ncurv) + " curves, 1 to " +
                                                  std::to_string(kMcFileCurves));
    if (first_not_finite(std::array<float, 4>{head.br, head.param2, head.param3, head.fillf}) >= 0)
      return place.here(McReadResult::NotFinite, std::string(what));
  }

  head.curves.assign(static_cast<std::size_t>(head.ncurv), McFileCurve{});
  for (std::size_t k = 0; k < head.curves.size(); ++k) {
    McFileCurve& c = head.curves[k];
    std::vector<float> v(2 * kMcPoints, 0.0f);
    if ((r = need(read.values(v), curve_what("the B(H) points", k))) != McReadResult::Ok)
      return r;
    if ((r = check_points(place, v, head.kind, k)) != McReadResult::Ok) return r;
    for (std::size_t i = 0; i < kMcPoints; ++i) {
      c.b[i] = v[2 * i];
      c.h[i] = v[2 * i + 1];
    }
    const std::string table = curve_what("the reluctivity table", k);
    if ((r = need(read.values(v), table)) != McReadResult::Ok) return r;
    if (const long bad = first_not_finite(v); bad >= 0)
      return place.at(McReadResult::NotFinite, static_cast<std::size_t>(bad), table);
    for (std::size_t i = 0; i < kMcPoints; ++i) {
      c.xtab[i] = v[2 * i];
      c.nur[i] = v[2 * i + 1];
    }
    v.assign(4 * kMcPoints, 0.0f);
    const std::string coefficients = curve_what("the interval coefficients", k);
    if ((r = need(read.values(v), coefficients)) != McReadResult::Ok) return r;
    if (const long bad = first_not_finite(v); bad >= 0)
      return place.at(McReadResult::NotFinite, static_cast<std::size_t>(bad), coefficients);
    for (std::size_t i = 0; i < kMcPoints; ++i) {
      c.nua[i] = v[4 * i];
      c.nub[i] = v[4 * i + 1];
    }
    c.s_last = v[4 * (kMcPoints - 1) + 2];
    if (head.family) {
      const std::string family = curve_what("the parameter and the table step", k);
      if ((r = need(read.family(c), family)) != McReadResult::Ok) return r;
      if (first_not_finite(std::array<float, 2>{c.par, c.dtab}) >= 0)
        return place.here(McReadResult::NotFinite, family);
    }
  }
  return McReadResult::Ok;
}

// The records of the binary form.
struct BinaryHead {
  int unit;
  FaultPlace& place;
  template <class F>
  McReadResult next(F&& fill) {
    place.start();
    return record(unit, std::forward<F>(fill));
  }
  McReadResult layout(int& v) {
    return next([&](io::RecordReader& in) { v = in.i4(); });
  }
  McReadResult text(std::string& t) {
    return next([&](io::RecordReader& in) { t = in.text(kMcTextLength); });
  }
  McReadResult counts(McFileHead& h) {
    return next([&](io::RecordReader& in) {
      h.npts = in.i4();
      h.ntab = in.i4();
      h.kind = in.i4();
      h.recalc = in.i4();
      h.dtab = in.r4();
    });
  }
  McReadResult material(McFileHead& h) {
    return next([&](io::RecordReader& in) {
      h.br = in.r4();
      h.param2 = in.r4();
      h.param3 = in.r4();
      h.fillf = in.r4();
      if (h.family) h.ncurv = in.i4();
    });
  }
  McReadResult values(std::vector<float>& v) {
    return next([&](io::RecordReader& in) { in.array(std::span<float>(v)); });
  }
  McReadResult family(McFileCurve& c) {
    return next([&](io::RecordReader& in) {
      c.par = in.r4();
      c.dtab = in.r4();
    });
  }
};

// The records of the text form: one formatted record a line (the point records five values
// a line).
struct TextHead {
  int unit;
  FaultPlace& place;
  McReadResult layout(int& v) {
    place.start();
    return from_iostat(io::read_fmt(unit, mc_fmt::i10(), v));
  }
  McReadResult text(std::string& t) {
    place.start();
    return from_iostat(io::read_fmt(unit, mc_fmt::a80(), io::text_ref(t, kMcTextLength)));
  }
  McReadResult counts(McFileHead& h) {
    place.start();
    return from_iostat(io::read_fmt(unit, mc_fmt::rec4_in(), h.npts, h.ntab, h.kind, h.recalc, h.dtab));
  }
  McReadResult material(McFileHead& h) {
    place.start();
    if (h.layout == 0)
      return from_iostat(io::read_fmt(unit, mc_fmt::g5(), h.br, h.param2, h.param3, h.fillf));
    return from_iostat(
        io::read_fmt(unit, mc_fmt::rec5b(), h.br, h.param2, h.param3, h.fillf, h.ncurv));
  }
  McReadResult values(std::vector<float>& v) {
    place.start();
    return from_iostat(io::read_fmt(unit, mc_fmt::g5(), std::span<float>(v)));
  }
  McReadResult family(McFileCurve& c) {
    place.start();
    return from_iostat(io::read_fmt(unit, mc_fmt::g2(), c.par, c.dtab));
  }
};

}  // namespace

McReadResult read_mc_head_binary(int unit, McFileHead& head) {
  head.fault.clear();
  FaultPlace place(unit, false, head);
  return read_head(place, head, BinaryHead{unit, place});
}

void read_mc_loss_binary(int unit, McFileLoss& loss) {
  if (record(unit, [&](io::RecordReader& in) { in.array(std::span<float>(loss.model)); }) !=
          McReadResult::Ok ||
      !all_finite(loss.model))
    return;
  loss.has_model = true;
  if (record(unit, [&](io::RecordReader& in) {
        loss.nfreq = in.i4();
        loss.nind = in.i4();
      }) != McReadResult::Ok) {
    return;
  }
  loss.has_counts = true;
  if (record(unit, [&](io::RecordReader& in) { in.array(std::span<float>(loss.ind)); }) !=
          McReadResult::Ok ||
      !all_finite(loss.ind))
    return;
  loss.has_inductions = true;
  for (std::size_t f = 0; f < kMcLossCols; ++f) {
    if (record(unit, [&](io::RecordReader& in) { in.array(std::span<float>(loss.loss[f])); }) !=
            McReadResult::Ok ||
        !all_finite(loss.loss[f]))
      return;
    if (record(unit, [&](io::RecordReader& in) { loss.freq[f] = in.r4(); }) != McReadResult::Ok ||
        !std::isfinite(loss.freq[f]))
      return;
    loss.columns = static_cast<int>(f) + 1;
  }
  if (record(unit, [&](io::RecordReader& in) { in.array(std::span<float>(loss.fit)); }) !=
          McReadResult::Ok ||
      !all_finite(loss.fit))
    return;
  loss.has_fit = true;
  if (record(unit, [&](io::RecordReader& in) { loss.flag = in.l4(); }) != McReadResult::Ok) return;
  loss.has_flag = true;
}

// Records 1 to 9 of the formatted form.
McReadResult read_mc_head_text(int unit, McFileHead& head) {
  head.fault.clear();
  FaultPlace place(unit, true, head);
  return read_head(place, head, TextHead{unit, place});
}

// Records 10 to 17 of the formatted form, as far as they go. The loss lines hold only the
// counted values: the arrays keep their other entries.
void read_mc_loss_text(int unit, McFileLoss& l) {
  if (io::read_fmt(unit, mc_fmt::g9(), std::span<float>(l.model)) != io::kIostatOk ||
      !all_finite(l.model))
    return;
  l.has_model = true;
  if (io::read_fmt(unit, mc_fmt::i10(), l.nfreq) != io::kIostatOk) return;
  if (io::read_fmt(unit, mc_fmt::i10(), l.nind) != io::kIostatOk) return;
  l.has_counts = true;
  // The counts stay as the file gives them (each reader has its own rule for counts beyond
  // the table); no more than the table holds is read.
  const auto nfreq = static_cast<std::size_t>(std::clamp(l.nfreq, 0, kMcLossCols));
  const auto nind = static_cast<std::size_t>(std::clamp(l.nind, 0, kMcLossRows));
  if (io::read_fmt(unit, mc_fmt::g5(), std::span<float>(l.ind.data(), nind)) != io::kIostatOk ||
      !all_finite(l.ind))
    return;
  l.has_inductions = true;
  for (std::size_t f = 0; f < nfreq; ++f) {
    if (io::read_fmt(unit, mc_fmt::g5(), std::span<float>(l.loss[f].data(), nind)) !=
            io::kIostatOk ||
        !all_finite(l.loss[f]))
      return;
    if (io::read_fmt(unit, mc_fmt::g5(), l.freq[f]) != io::kIostatOk || !std::isfinite(l.freq[f]))
      return;
    l.columns = static_cast<int>(f) + 1;
  }
  if (io::read_fmt(unit, mc_fmt::g5(), std::span<float>(l.fit)) != io::kIostatOk ||
      !all_finite(l.fit))
    return;
  l.has_fit = true;
  if (io::read_fmt(unit, mc_fmt::l1(), l.flag) != io::kIostatOk) return;
  l.has_flag = true;
}

McReadResult read_mc_head(int unit, int form, McFileHead& head) {
  return form == kMcFormBinary ? read_mc_head_binary(unit, head) : read_mc_head_text(unit, head);
}

void read_mc_loss(int unit, int form, McFileLoss& loss) {
  if (form == kMcFormBinary)
    read_mc_loss_binary(unit, loss);
  else
    read_mc_loss_text(unit, loss);
}

std::string mc_refusal(int unit, McReadResult r, const McFileHead& head) {
  const std::string message(trimmed(mc_read_message(r)));
  // A line the unit refused is named as such: what the record lacks says nothing of it.
  if (io::file_line_refused(unit)) return io::file_read_refusal(unit, message);
  return head.fault.empty() ? message : message + " (" + head.fault + ")";
}

std::string_view mc_read_message(McReadResult r) {
  switch (r) {
    case McReadResult::NotFinite:
      return "Error in File-data, a number is not finite ";
    case McReadResult::NotRising:
      return "Error in File-data, B does not rise with H ";
    case McReadResult::End:
      return "Error in File-data, no EOF (end of File) ";
    case McReadResult::Counts:
      return "Error in File-data, counts beyond the limits ";
    default:
      return "Error in File-data ";
  }
}

int mc_points_used(const McCurveData::Curve& b, const McCurveData::Curve& h) {
  for (int i = kMcPoints; i >= 1; --i) {
    const auto p = static_cast<std::size_t>(i - 1);
    if (b[p] != 0.0f || h[p] != 0.0f) return i;
  }
  return 0;
}

int mc_table_used(const McCurveData::Curve& nua, const McCurveData::Curve& nub, bool both) {
  for (int i = kMcPoints; i >= 1; --i) {
    const auto p = static_cast<std::size_t>(i - 1);
    const bool a = nua[p] != 0.0f, b = nub[p] != 0.0f;
    if (both ? (a && b) : (a || b)) return i;
  }
  return 0;
}

}  // namespace quelm::model
