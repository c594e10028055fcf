#include "model/materials/mc_records.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "base/program_state.h"
#include "base/text_helpers.h"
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

// The three point records of one curve, each read through `read_array` into a buffer of
// pairs (B, H), (x, reluctivity), and of fours (a, b, -, s): the last s is kept.
template <class ReadArray>
McReadResult read_curve_tables(McFileCurve& c, ReadArray&& read_array) {
  std::vector<float> v(2 * kMcPoints, 0.0f);
  McReadResult r;
  if ((r = read_array(std::span<float>(v))) != McReadResult::Ok) return r;
  for (std::size_t i = 0; i < kMcPoints; ++i) {
    c.b[i] = v[2 * i];
    c.h[i] = v[2 * i + 1];
  }
  if ((r = read_array(std::span<float>(v))) != McReadResult::Ok) return r;
  for (std::size_t i = 0; i < kMcPoints; ++i) {
    c.xtab[i] = v[2 * i];
    c.nur[i] = v[2 * i + 1];
  }
  v.assign(4 * kMcPoints, 0.0f);
  if ((r = read_array(std::span<float>(v))) != McReadResult::Ok) return r;
  for (std::size_t i = 0; i < kMcPoints; ++i) {
    c.nua[i] = v[4 * i];
    c.nub[i] = v[4 * i + 1];
  }
  c.s_last = v[4 * (kMcPoints - 1) + 2];
  return McReadResult::Ok;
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


McReadResult read_mc_head_binary(int unit, McFileHead& head) {
  McReadResult r;
  if ((r = record(unit, [&](io::RecordReader& in) { head.layout = in.i4(); })) != McReadResult::Ok)
    return r;
  if ((r = record(unit, [&](io::RecordReader& in) { in.text(kMcTextLength); })) != McReadResult::Ok)
    return r;
  std::string title;
  if ((r = record(unit, [&](io::RecordReader& in) { title = in.text(kMcTextLength); })) !=
      McReadResult::Ok)
    return r;
  head.title = std::string(trimmed(title));
  r = record(unit, [&](io::RecordReader& in) {
    head.npts = in.i4();
    head.ntab = in.i4();
    head.kind = in.i4();
    head.recalc = in.i4();
    head.dtab = in.r4();
  });
  if (r != McReadResult::Ok) return r;
  if (!fits(head.npts, kMcPoints) || !fits(head.ntab, kMcPoints)) return McReadResult::Counts;

  head.family = head.layout == 1 || head.layout == 2;
  head.has_materials = head.layout == 0 || head.family;
  head.ncurv = 1;
  if (head.has_materials) {
    r = record(unit, [&](io::RecordReader& in) {
      head.br = in.r4();
      head.param2 = in.r4();
      head.param3 = in.r4();
      head.fillf = in.r4();
      if (head.family) head.ncurv = in.i4();
    });
    if (r != McReadResult::Ok) return r;
    if (head.ncurv < 1 || head.ncurv > kMcFileCurves) return McReadResult::Counts;
  }

  head.curves.assign(static_cast<std::size_t>(head.ncurv), McFileCurve{});
  for (McFileCurve& c : head.curves) {
    r = read_curve_tables(c, [&](std::span<float> v) {
      return record(unit, [&](io::RecordReader& in) { in.array(v); });
    });
    if (r != McReadResult::Ok) return r;
    if (head.family) {
      r = record(unit, [&](io::RecordReader& in) {
        c.par = in.r4();
        c.dtab = in.r4();
      });
      if (r != McReadResult::Ok) return r;
    }
  }
  return mc_check_head(head);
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
  McReadResult r;
  if ((r = from_iostat(io::read_fmt(unit, mc_fmt::i10(), head.layout))) != McReadResult::Ok) return r;
  std::string text;
  if ((r = from_iostat(io::read_fmt(unit, mc_fmt::a80(), io::text_ref(text, kMcTextLength)))) !=
      McReadResult::Ok)
    return r;
  if ((r = from_iostat(io::read_fmt(unit, mc_fmt::a80(), io::text_ref(text, kMcTextLength)))) !=
      McReadResult::Ok)
    return r;
  head.title = std::string(trimmed(text));
  r = from_iostat(
      io::read_fmt(unit, mc_fmt::rec4_in(), head.npts, head.ntab, head.kind, head.recalc, head.dtab));
  if (r != McReadResult::Ok) return r;
  if (!fits(head.npts, kMcPoints) || !fits(head.ntab, kMcPoints)) return McReadResult::Counts;

  head.family = head.layout == 1 || head.layout == 2;
  head.has_materials = head.layout == 0 || head.family;
  head.ncurv = 1;
  if (head.layout == 0) {
    r = from_iostat(io::read_fmt(unit, mc_fmt::g5(), head.br, head.param2, head.param3, head.fillf));
  } else if (head.family) {
    r = from_iostat(
        io::read_fmt(unit, mc_fmt::rec5b(), head.br, head.param2, head.param3, head.fillf, head.ncurv));
  }
  if (r != McReadResult::Ok) return r;
  if (head.ncurv < 1 || head.ncurv > kMcFileCurves) return McReadResult::Counts;

  head.curves.assign(static_cast<std::size_t>(head.ncurv), McFileCurve{});
  for (McFileCurve& c : head.curves) {
    r = read_curve_tables(
        c, [&](std::span<float> v) { return from_iostat(io::read_fmt(unit, mc_fmt::g5(), v)); });
    if (r != McReadResult::Ok) return r;
    if (head.family) {
      if ((r = from_iostat(io::read_fmt(unit, mc_fmt::g2(), c.par, c.dtab))) != McReadResult::Ok)
        return r;
    }
  }
  return mc_check_head(head);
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

McReadResult mc_check_head(const McFileHead& head) {
  auto finite = [](std::span<const float> values) {
    return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
  };
  if (!finite(std::array<float, 5>{head.dtab, head.br, head.param2, head.param3, head.fillf}))
    return McReadResult::NotFinite;
  for (const McFileCurve& c : head.curves) {
    for (const McCurveData::Curve* a : {&c.b, &c.h, &c.xtab, &c.nur, &c.nua, &c.nub}) {
      if (!finite(*a)) return McReadResult::NotFinite;
    }
    if (!finite(std::array<float, 3>{c.s_last, c.par, c.dtab})) return McReadResult::NotFinite;
  }
  const bool soft_iron = head.kind == kCurveSoftIron || head.kind == kCurveSoftIronAngle ||
                         head.kind == kCurveSoftIronAc;
  if (!soft_iron) return McReadResult::Ok;
  for (const McFileCurve& c : head.curves) {
    const int n = mc_points_used(c.b, c.h);
    for (int i = 1; i < n; ++i) {
      const auto p = static_cast<std::size_t>(i);
      const bool origin = c.b[p - 1] == 0.0f && c.h[p - 1] == 0.0f && c.b[p] == 0.0f &&
                          c.h[p] == 0.0f;
      if (origin) continue;
      if (!(c.b[p] > c.b[p - 1]) || !(c.h[p] > c.h[p - 1])) return McReadResult::NotRising;
    }
  }
  return McReadResult::Ok;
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
