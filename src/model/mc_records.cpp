/*
 * Reads the binary curve file record by record into plain head and loss structures. Each read
 * consumes one record, so the calls must follow the order of the file: the head reader first, then
 * the loss reader on the same open unit. The head is all or nothing and returns the first failure,
 * while the loss part may stop early and marks through its has_ flags how far it came. Two small
 * scans at the end find how many entries of a fixed-size table are in use.
 */
#include "model/mc_records.h"

#include <span>

#include "app/program_state.h"
#include "app/text_helpers.h"
#include "io/iostat.h"
#include "io/unit_table.h"

namespace quelm::model {

namespace {

// Reads the next record and hands it to `fill`; a record shorter than what `fill` takes out
// is an error, as is a damaged frame.
template <class F>
McReadResult record(int unit, F&& fill) {
  std::vector<std::byte> bytes;
  const int s = state().units->read_record(unit, bytes);
  if (s < 0) return McReadResult::End;
  if (s > 0) return McReadResult::Error;
  io::RecordReader r(bytes);
  // The fill runs before the length check, so a record that is too short can leave its targets
  // partly set. Callers must go by the result and not by the values.
  fill(r);
  return r.iostat() == io::kIostatOk ? McReadResult::Ok : McReadResult::Error;
}

// Rejects negative counts as well as large ones, since the counts come straight from the file.
bool fits(int v, int hi) { return v >= 0 && v <= hi; }

}  // namespace

McReadResult read_mc_head_binary(int unit, McFileHead& head) {
  McReadResult r;
  if ((r = record(unit, [&](io::RecordReader& in) { head.layout = in.i4(); })) != McReadResult::Ok)
    return r;
  // The text is dropped, but the record has to be read to reach the title behind it.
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

  // Layout 1 or 2 is a family with its own curve count, layout 0 one curve with material values,
  // and any other layout one curve without them.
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
    // Must come before the allocation below: a count of -1 cast to size_t would ask for an
    // enormous vector.
    if (head.ncurv < 1 || head.ncurv > kMcFileCurves) return McReadResult::Counts;
  }

  head.curves.assign(static_cast<std::size_t>(head.ncurv), McFileCurve{});
  std::vector<float> v;
  for (McFileCurve& c : head.curves) {
    // The buffer's size decides how many values are asked for. It has to shrink back for each
    // curve, because the previous one left it at four values per point and this record would then
    // count as too short.
    v.assign(2 * kMcPoints, 0.0f);
    if ((r = record(unit, [&](io::RecordReader& in) { in.array(std::span<float>(v)); })) !=
        McReadResult::Ok)
      return r;
    // Values lie in pairs by point: v[0] and v[1] are B and H of the first point, v[2] and v[3]
    // those of the second.
    for (std::size_t i = 0; i < kMcPoints; ++i) {
      c.b[i] = v[2 * i];
      c.h[i] = v[2 * i + 1];
    }
    if ((r = record(unit, [&](io::RecordReader& in) { in.array(std::span<float>(v)); })) !=
        McReadResult::Ok)
      return r;
    for (std::size_t i = 0; i < kMcPoints; ++i) {
      c.xtab[i] = v[2 * i];
      c.nur[i] = v[2 * i + 1];
    }
    v.assign(4 * kMcPoints, 0.0f);
    if ((r = record(unit, [&](io::RecordReader& in) { in.array(std::span<float>(v)); })) !=
        McReadResult::Ok)
      return r;
    for (std::size_t i = 0; i < kMcPoints; ++i) {
      c.nua[i] = v[4 * i];
      c.nub[i] = v[4 * i + 1];
    }
    // Of the third value in each group of four, only that of the last point is kept.
    c.s_last = v[4 * (kMcPoints - 1) + 2];
    // This record follows each curve of a family, so it must be read inside the loop or the next
    // curve would start one record too early.
    if (head.family) {
      r = record(unit, [&](io::RecordReader& in) {
        c.par = in.r4();
        c.dtab = in.r4();
      });
      if (r != McReadResult::Ok) return r;
    }
  }
  return McReadResult::Ok;
}

void read_mc_loss_binary(int unit, McFileLoss& loss) {
  if (record(unit, [&](io::RecordReader& in) { in.array(std::span<float>(loss.model)); }) !=
      McReadResult::Ok)
    return;
  // Set only after the whole record was read, so a partly filled model is never announced; the
  // later flags follow the same rule.
  loss.has_model = true;
  if (record(unit, [&](io::RecordReader& in) {
        loss.nfreq = in.i4();
        loss.nind = in.i4();
      }) != McReadResult::Ok) {
    return;
  }
  loss.has_counts = true;
  if (record(unit, [&](io::RecordReader& in) { in.array(std::span<float>(loss.ind)); }) !=
      McReadResult::Ok)
    return;
  loss.has_inductions = true;
  // Runs over the full table width whatever nfreq says, because the fit record comes after the
  // last column.
  for (std::size_t f = 0; f < kMcLossCols; ++f) {
    if (record(unit, [&](io::RecordReader& in) { in.array(std::span<float>(loss.loss[f])); }) !=
        McReadResult::Ok)
      return;
    if (record(unit, [&](io::RecordReader& in) { loss.freq[f] = in.r4(); }) != McReadResult::Ok)
      return;
    // Advances only when both the losses and the frequency of a column are in: a file ending
    // before the third frequency gives 2.
    loss.columns = static_cast<int>(f) + 1;
  }
  if (record(unit, [&](io::RecordReader& in) { in.array(std::span<float>(loss.fit)); }) !=
      McReadResult::Ok)
    return;
  loss.has_fit = true;
  if (record(unit, [&](io::RecordReader& in) { loss.flag = in.l4(); }) != McReadResult::Ok) return;
  loss.has_flag = true;
}

std::string_view mc_read_message(McReadResult r) {
  switch (r) {
    case McReadResult::End:
      return "Error in File-data, no EOF (end of File) ";
    case McReadResult::Counts:
      return "Error in File-data, counts beyond the limits ";
    // Ok would land here too, so ask for the text only after a failed read.
    default:
      return "Error in File-data ";
  }
}

// Scans from the end, so zeros inside the curve still count: a first point at (0, 0) followed by
// four filled ones gives 5. An all-zero curve gives 0.
int mc_points_used(const McCurveData::Curve& b, const McCurveData::Curve& h) {
  for (int i = kMcPoints; i >= 1; --i) {
    const auto p = static_cast<std::size_t>(i - 1);
    if (b[p] != 0.0f || h[p] != 0.0f) return i;
  }
  return 0;
}

// With both set, an entry counts only if the two coefficients are non-zero; otherwise one is
// enough.
int mc_table_used(const McCurveData::Curve& nua, const McCurveData::Curve& nub, bool both) {
  for (int i = kMcPoints; i >= 1; --i) {
    const auto p = static_cast<std::size_t>(i - 1);
    const bool a = nua[p] != 0.0f, b = nub[p] != 0.0f;
    if (both ? (a && b) : (a || b)) return i;
  }
  return 0;
}

}  // namespace quelm::model
