/*
 * Splits a curve file of the older layout, which holds up to five curves, into one file per curve
 * in the current layout. convert_mc finds the file, has read_old load it whole into an OldFile and
 * closes it before anything is written, so a file that fails to read produces no output. It then
 * calls write_curve once per curve, and slice picks that curve's part out of the arrays shared by
 * all of them. The shared curve store decides whether the results are binary or text.
 */
#include "model/materials/mc_convert.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "base/file_names.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "io/files/dir_search.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "io/units/iostat.h"
#include "io/units/unit_table.h"
#include "model/materials/mc_calc_curves.h"
#include "model/materials/mc_curve_data.h"
#include "model/materials/mc_records.h"
#include "base/paths.h"

namespace quelm::model {

namespace {

constexpr int kOldCurves = 5;  // the older layout holds at most five curves
// slice gives each curve a block of 50 entries, so five curves fill kOldShort exactly (5 * 50 =
// 250) and reach only the first half of a kOldLong array. The second half is still read, because
// the record contains it.
constexpr std::size_t kOldLong = 500;
constexpr std::size_t kOldShort = 250;
constexpr std::size_t kNameBuffer = 80;  // the part of the name buffer a text file keeps

// The older layout as read.
struct OldFile {
  int n = 0;
  std::array<float, kOldCurves> p{};
  // Counts per curve: write_curve takes na as the number of points (g, h) and nb as the number of
  // table entries (e, f). Entries from n upwards stay 0.
  std::array<int, kOldCurves> na{}, nb{};
  std::vector<float> a, b, c, d, e, f, g, h;
};

// Reads the five records; a refusal leaves in `fault` the record and what it should hold.
McReadResult read_old(int unit, OldFile& o, std::string& fault) {
  io::UnitTable& units = *state().io.units;
  std::vector<std::byte> bytes;
  // Reads the next record into `bytes`. The record number is taken beforehand, so the fault text
  // can tell an empty file from one that ends early, and can name the record that failed as before
  // + 1.
  auto next = [&](std::string_view what) -> McReadResult {
    const long before = units.record_number(unit);
    const int s = units.read_record(unit, bytes);
    if (s < 0) {
      fault = before > 0 ? "the file ends after " + io::file_position_text(unit, before) +
                               ", before " + std::string(what)
                         : "the file " + units.name_of(unit) + " is empty, before " +
                               std::string(what);
      return McReadResult::End;
    }
    if (s > 0) fault = io::file_position_text(unit, before + 1) + ": expected " + std::string(what);
    return s > 0 ? McReadResult::Error : McReadResult::Ok;
  };
  // For a record that was read but is too short for its values; the unit already stands at that
  // record, so no + 1 here.
  auto damaged = [&](std::string_view what) {
    fault = io::file_position_text(unit) + ": expected " + std::string(what);
    return McReadResult::Error;
  };
  McReadResult r;
  constexpr std::string_view kCount = "the number of curves (1 to 5)";
  if ((r = next(kCount)) != McReadResult::Ok) return r;
  io::RecordReader r1(bytes);
  o.n = r1.i4();
  if (r1.iostat() != 0) return damaged(kCount);
  // Must precede the loop below: p, na and nb have room for only kOldCurves entries.
  if (o.n < 1 || o.n > kOldCurves) {
    fault = io::file_position_text(unit) + ": " + std::to_string(o.n) + " curves, 1 to 5";
    return McReadResult::Counts;
  }
  constexpr std::string_view kParameters = "the parameter and the two counts of each curve";
  if ((r = next(kParameters)) != McReadResult::Ok) return r;
  io::RecordReader r2(bytes);
  for (int k = 0; k < o.n; ++k) {
    const auto c = static_cast<std::size_t>(k);
    o.p[c] = r2.r4();
    o.na[c] = r2.i4();
    o.nb[c] = r2.i4();
  }
  if (r2.iostat() != 0) return damaged(kParameters);
  // The read loops assign by index, so the arrays need their full size first.
  for (auto* v : {&o.a, &o.b, &o.c, &o.d, &o.e, &o.f}) v->assign(kOldLong, 0.0f);
  for (auto* v : {&o.g, &o.h}) v->assign(kOldShort, 0.0f);
  constexpr std::string_view kPoints = "the points and tables of the curves (2000 values)";
  if ((r = next(kPoints)) != McReadResult::Ok) return r;
  io::RecordReader r3(bytes);
  for (std::size_t m = 0; m < kOldLong; ++m) {
    o.a[m] = r3.r4();
    o.b[m] = r3.r4();
    o.c[m] = r3.r4();
    o.d[m] = r3.r4();
  }
  if (r3.iostat() != 0) return damaged(kPoints);
  constexpr std::string_view kCoefficients = "the interval coefficients (1000 values)";
  if ((r = next(kCoefficients)) != McReadResult::Ok) return r;
  io::RecordReader r4(bytes);
  for (std::size_t m = 0; m < kOldLong; ++m) {
    o.e[m] = r4.r4();
    o.f[m] = r4.r4();
  }
  if (r4.iostat() != 0) return damaged(kCoefficients);
  constexpr std::string_view kLast = "the last coefficients (500 values)";
  if ((r = next(kLast)) != McReadResult::Ok) return r;
  io::RecordReader r5(bytes);
  for (std::size_t m = 0; m < kOldShort; ++m) {
    o.g[m] = r5.r4();
    o.h[m] = r5.r4();
  }
  return r5.iostat() == 0 ? McReadResult::Ok : damaged(kLast);
}

// 50 pairs or quadruples of curve k (0-based) out of the interleaved arrays.
std::vector<float> slice(int k, std::initializer_list<const std::vector<float>*> arrays) {
  // The values come out interleaved: for k = 2 and {g, h} the start is 100 and the result is
  // g[100], h[100], g[101], h[101] and so on up to h[149], 100 values.
  std::vector<float> v;
  const auto o = static_cast<std::size_t>(k) * kMcPoints;
  for (std::size_t i = 0; i < kMcPoints; ++i) {
    for (const auto* a : arrays) v.push_back((*a)[o + i]);
  }
  return v;
}

// Writes curve k as a new file and returns 0, or 1 when the file can't be opened or any write
// failed. Both branches put out the same sequence of data, so a change to one layout belongs in
// the other too.
int write_curve(const OldFile& o, int k, const std::string& stem, const std::string& path,
                bool binary) {
  int unit = -1;
  io::file_open(path, binary ? io::kFormBinary : io::kFormText, io::kModeNew, unit);
  if (unit <= 0) return 1;
  const auto c = static_cast<std::size_t>(k);
  // The counts are capped at the block size, so an old count of 60 is written as 50. The blocks
  // themselves are written at full length whatever the counts say.
  const int npts = std::min(o.na[c], kMcPoints), ntab = std::min(o.nb[c], kMcPoints);
  const auto points = slice(k, {&o.g, &o.h});
  const auto table = slice(k, {&o.e, &o.f});
  const auto coeffs = slice(k, {&o.a, &o.b, &o.c, &o.d});
  io::UnitTable& units = *state().io.units;
  int e = 0;
  if (binary) {
    auto rec = [&](auto&& fill) {
      io::RecordWriter w;
      fill(w);
      // Failures are accumulated instead of returned at once, so the close at the end is reached
      // in every case.
      e |= units.write_record(unit, w.bytes());
    };
    rec([](io::RecordWriter& w) { w.i4(0); });
    rec([&](io::RecordWriter& w) { w.text(stem, kMcTextLength); });
    rec([](io::RecordWriter& w) { w.text("", kMcTextLength); });
    rec([&](io::RecordWriter& w) { w.i4(npts).i4(ntab).i4(kCurveSoftIron).i4(0).r4(o.p[c]); });
    rec([](io::RecordWriter& w) { w.r4(0.0f).r4(0.0f).r4(0.0f).r4(0.0f); });
    rec([&](io::RecordWriter& w) { w.array(std::span<const float>(points)); });
    rec([&](io::RecordWriter& w) { w.array(std::span<const float>(table)); });
    rec([&](io::RecordWriter& w) { w.array(std::span<const float>(coeffs)); });
  } else {
    e |= io::write_fmt(unit, "( I10 )", 0);
    // The text form stores the path here, where the binary form stores the stem.
    e |= io::write_fmt(unit, "( A80 )", blank_pad(path, kNameBuffer));
    e |= io::write_fmt(unit, "( A80 )", std::string(kMcTextLength, ' '));
    e |= io::write_fmt(unit, "( ( 4I10 ), 1PG15.7E2 )", npts, ntab, kCurveSoftIron, 0, o.p[c]);
    e |= io::write_fmt(unit, "( 5(1PG15.7E2) )", 0.0f, 0.0f, 0.0f, 0.0f);
    e |= io::write_fmt(unit, "( 5(1PG15.7E2) )", points);
    e |= io::write_fmt(unit, "( 5(G15.7) )", table);
    e |= io::write_fmt(unit, "( 5(G15.7) )", coeffs);
  }
  if (e != 0) write_mess(units.message());
  std::string name;
  io::file_close(unit, name, 1, 1);
  return e != 0 ? 1 : 0;
}

}  // namespace

// Code 0 means nothing to convert: status 0 and `name` untouched. Otherwise `name` is replaced in
// each pass of the loop, so after a file of three curves it refers to the third one's file. Every
// failure gives kMcFileNotFound, including damaged data.
void convert_mc(std::string& name, int code, int& status) {
  status = 0;
  if (code == 0) return;
  int context = 0, result = 1;
  std::string found;
  io::findfile(name, context, found, result);
  if (result != 0) {
    write_mess(" Curve not found in the Directory!!");
    status = kMcFileNotFound;
    return;
  }
  int unit = -1;
  io::file_open(found, io::kFormBinary, io::kModeOld, unit);
  if (unit <= 0) {
    status = kMcFileNotFound;
    return;
  }
  OldFile old;
  std::string fault;
  const McReadResult r = read_old(unit, old, fault);
  std::string closed;
  io::file_close(unit, closed, 1, 1);
  if (r != McReadResult::Ok) {
    write_mess(std::string(trimmed(mc_read_message(r))) + " (" + fault + ")");
    status = kMcFileNotFound;
    return;
  }

  McCurveData& d = mc_curve_data();
  const bool binary = d.mc_file_form == kMcFormBinary;
  const FileNameParts parts = file_split_name(found);
  for (int k = 0; k < old.n; ++k) {
    // Curves are numbered from 1: a file named core with two curves gives core_NO_1 and core_NO_2.
    // They go to the current directory, even if the old file was found elsewhere.
    const std::string stem = parts.name + "_NO_" + std::to_string(k + 1);
    name = file_make_name(kCurrentDir, stem, binary ? "MC" : "MCA", 0);
    d.mc_layout = 0;
    int renamed = 0;
    // An existing file of that name is moved aside first, since write_curve opens its file as new.
    if (io::file_found(name)) io::file_rename(name, renamed);
    // A failure stops the loop, but the files of the earlier curves stay on disk.
    if (write_curve(old, k, stem, name, binary) != 0) {
      status = kMcFileNotFound;
      return;
    }
  }
  status = 0;
}

}  // namespace quelm::model
