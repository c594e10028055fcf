/*
 * Stores the load tables, cogging data and winding keys of a simulation as a sequence of binary
 * records and reads them back. The first record holds the counts that fix how many records of each
 * kind follow, so writer and reader must keep the same order: angles, then for each current its
 * value and one record per angle, then cogging positions, series and winding keys. The writer
 * checks all sizes before it opens the file. The reader takes its records through ZovRecords,
 * which numbers them and keeps the first refusal, and a single flag skips the remaining loops on
 * the way to one common close.
 */
#include "calc/ident/template/zov_file.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <span>
#include <string_view>
#include <utility>

#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "io/files/dir_search.h"
#include "io/files/file_units.h"
#include "io/units/iostat.h"
#include "io/units/unit_table.h"
#include "model/db/model_db.h"
#include "model/runs/multi_ctrl.h"

namespace quelm::calc {

namespace zov_file_detail {

// The counts of the file within what the tables hold. An identification writes at least one
// current angle and one current (`least_grid` 1); a file read may hold none of either
// (`least_grid` 0): it is whole, only without results, which its caller tells the user.
bool zov_counts_fit(int nb, int ncur, int nr, int nf, int nw, int least_grid) {
  return nb >= least_grid && nb <= kLoadTableRows && ncur >= least_grid &&
         ncur <= kMaxLoadCurrents && nr >= 0 && nr <= kZovMaxPositions && nf >= 0 &&
         nf <= kZovSeriesLength && nw >= 0 && nw <= model::kMaxWindings;
}

// The series as the file holds it: kZovSeriesLength values, missing ones 0.
std::vector<float> zov_series(const std::vector<float>& v) {
  // Three given values come out as those three followed by zeros; values beyond the fixed length
  // are dropped.
  std::vector<float> out(kZovSeriesLength, 0.0f);
  for (std::size_t i = 0; i < v.size() && i < out.size(); ++i) out[i] = v[i];
  return out;
}

// The angle and current lists and the eight quantity tables hold the tables' counts.
bool zov_tables_hold_counts(const LoadTables& t) {
  // The two lists must match their counts exactly, because the writer runs over the whole angle
  // list while the header states n_beta. The quantity tables may be larger than needed.
  if (t.betas.size() != static_cast<std::size_t>(t.n_beta) ||
      t.currents.size() != static_cast<std::size_t>(t.n_cur))
    return false;
  // The cell of the last angle and last current is taken as the highest index in use, hence the +
  // 1 for a size. An empty grid needs no cells.
  const std::size_t needed =
      t.n_beta > 0 && t.n_cur > 0 ? LoadTables::at(t.n_beta, t.n_cur) + 1 : 0;
  for (int q = 0; q < kLoadQuantities; ++q)
    if (t.table(q).size() < needed) return false;
  return true;
}

}  // namespace zov_file_detail

namespace zfd = zov_file_detail;

int write_zov_data(const std::string& name, const ZovData& d) {
  const LoadTables& t = d.tables;
  const int nr = static_cast<int>(d.cog_torque.size());
  const int nw = static_cast<int>(d.wdg_keys.size());
  // Checked before the file is opened, so a refused data set writes nothing. The equal lengths of
  // torque and position matter because one loop indexes both.
  if (!zfd::zov_counts_fit(t.n_beta, t.n_cur, nr, d.n_fourier, nw, 1) ||
      d.cog_position.size() != d.cog_torque.size() || !zfd::zov_tables_hold_counts(t)) {
    write_mess("Simulation file not written: counts out of range");
    return kZovFailed;
  }
  int unit = 0;
  io::file_open(name, io::kFormBinary, io::kModeNew, unit);
  if (unit <= 0) return kZovFailed;
  io::UnitTable& units = *state().io.units;
  io::RecordSequence records(units, unit);
  io::RecordWriter& w = records.writer();
  // These values are read back by position in read_zov_data; a change of order or type has to be
  // made in both places.
  w.i4(t.n_beta).r4(t.first_beta).r4(t.last_beta).i4(t.n_cur).r4(d.current_factor).r4(d.poles);
  w.i4(d.cog_order).i4(d.n_fourier).i4(nr).r4(d.a0).i4(nw);
  records.put();
  for (const float b : t.betas) {
    w.r4(b);
    records.put();
  }
  // Both indices count from 1, as LoadTables::at takes them. With 3 currents and 5 angles this
  // part has 3 * (1 + 5) = 18 records.
  for (int j = 1; j <= t.n_cur; ++j) {
    w.r4(t.currents[static_cast<std::size_t>(j - 1)]);
    records.put();
    for (int k = 1; k <= t.n_beta; ++k) {
      for (int q = 0; q < kLoadQuantities; ++q) w.r4(t.table(q)[LoadTables::at(k, j)]);
      records.put();
    }
  }
  for (int i = 0; i < nr; ++i) {
    w.r4(d.cog_torque[static_cast<std::size_t>(i)]).r4(d.cog_position[static_cast<std::size_t>(i)]);
    records.put();
  }
  const std::vector<float> cn = zfd::zov_series(d.cn);
  const std::vector<float> phin = zfd::zov_series(d.phin);
  // Each of these records carries the full cn and phin series, so the count changes the number of
  // records and not their length.
  for (int i = 0; i < d.n_fourier; ++i) {
    w.array(std::span<const float>(cn)).array(std::span<const float>(phin));
    records.put();
  }
  for (const std::int32_t key : d.wdg_keys) {
    w.i4(key);
    records.put();
  }
  // The single puts are not tested; ok() answers here for the whole sequence and decides both the
  // message and the return value. Success is reported as kZovRead for writing too.
  if (!records.ok()) write_mess("Simulation file not written: " + units.message());
  io::file_close_keep(unit);
  return records.ok() ? kZovRead : kZovFailed;
}

// The text opens a parenthesis that `why` has to close, as in "its counts): the file cannot be
// opened".
std::string zov_damaged_text(const std::string& name, int record, const std::string& why) {
  return "Error in simulation file " + name + ", record " + std::to_string(record) + " (" + why +
         " - Use DE-Vive - fast again";
}

namespace {

// The records of a simulation file in turn, and the refusal of the first that is damaged.
class ZovRecords {
 public:
  // Only a reference to the name is kept, so the string must outlive this object. The unit stays
  // with the caller, who closes it.
  ZovRecords(const std::string& name, int unit) : name_(name), unit_(unit) {}
  // The next record, `what` it holds; false (refused) at the end of the file or a read error.
  bool next(std::string what) {
    // Counted before the read, so a refusal names the record that was being fetched, starting at
    // 1.
    ++record_;
    what_ = std::move(what);
    if (state().io.units->read_record(unit_, bytes_) == io::kIostatOk) return true;
    return refuse("the file ends before it or within it");
  }
  // The view covers the buffer that the next call of next() fills again; values must be taken out
  // of a record before moving on.
  std::span<const std::byte> bytes() const { return bytes_; }
  // A reader of the record done: false (refused) when the record was short of its values.
  bool complete(const io::RecordReader& r) {
    // A reader notes a shortage while values are being taken, so this test comes after the last
    // value and before any of them is relied on.
    if (r.iostat() == io::kIostatOk) return true;
    return refuse("the record is short of its values");
  }
  // False (refused) unless every value is a finite number.
  bool finite(std::span<const float> v) {
    for (const float x : v)
      if (!std::isfinite(x)) return refuse(number_text(x) + " is no finite number");
    return true;
  }
  bool refuse(const std::string& why) {
    // The first refusal is kept, since it names the place where the damage began. Returning false
    // lets callers refuse and clear their flag in one statement.
    if (refusal.empty())
      refusal = zov_damaged_text(name_, record_, what_ + "): " + why);
    return false;
  }
  std::string refusal;

 private:
  const std::string& name_;
  int unit_;
  int record_ = 0;
  std::string what_;
  std::vector<std::byte> bytes_;
};

}  // namespace

// Fills `d` in place and record by record, so after kZovFailed it can hold a mixture of old and
// new values and must not be used as a result.
int read_zov_data(const std::string& name, ZovData& d) {
  if (!io::file_found(name)) {
    write_mess(kZovMissingText);
    return kZovFailed;
  }
  int unit = 0;
  io::file_open(name, io::kFormBinary, io::kModeOld, unit);
  // Nothing has been read at this point, so the refusal is built directly and names record 1.
  if (unit <= 0) {
    write_mess(zov_damaged_text(name, 1, "its counts): the file cannot be opened"));
    return kZovFailed;
  }
  ZovRecords in(name, unit);
  bool ok = in.next("the counts and the current angle range");
  if (ok) {
    io::RecordReader r(in.bytes());
    const int nb = r.i4();
    d.tables.first_beta = r.r4();
    d.tables.last_beta = r.r4();
    const int ncur = r.i4();
    d.current_factor = r.r4();
    d.poles = r.r4();
    d.cog_order = r.i4();
    const int nf = r.i4();
    const int nr = r.i4();
    d.a0 = r.r4();
    const int nw = r.i4();
    ok = in.complete(r) && in.finite(std::array{d.tables.first_beta, d.tables.last_beta,
                                                d.current_factor, d.poles, d.a0});
    // The counts must pass before anything is sized by them, or a damaged number could ask for a
    // negative or huge length. Zero angles or currents pass, and the loops below then do not run.
    if (ok && !zfd::zov_counts_fit(nb, ncur, nr, nf, nw, 0))
      ok = in.refuse("its counts (" + std::to_string(nb) + " current angles, " +
                     std::to_string(ncur) + " currents, " + std::to_string(nr) +
                     " cogging positions, " + std::to_string(nf) + " series, " +
                     std::to_string(nw) + " windings) lie beyond 0.." +
                     std::to_string(kLoadTableRows) + ", 0.." + std::to_string(kMaxLoadCurrents) +
                     ", 0.." + std::to_string(kZovMaxPositions) + ", 0.." +
                     std::to_string(kZovSeriesLength) + ", 0.." +
                     std::to_string(model::kMaxWindings));
    if (ok) {
      // The shared control data takes over the angle range as soon as the counts fit; a later
      // damaged record does not undo this.
      MultiCtrl& mc = *state().calc.multi_ctrl;
      mc.n_beta = nb;
      mc.first_beta = d.tables.first_beta;
      mc.last_beta = d.tables.last_beta;
      d.n_fourier = nf;
      d.tables.resize(nb, ncur);
      d.cog_torque.assign(static_cast<std::size_t>(nr), 0.0f);
      d.cog_position.assign(static_cast<std::size_t>(nr), 0.0f);
      // The series get their full length here because the reads below take as many values as the
      // vectors hold. With n_fourier = 0 they stay zero.
      d.cn.assign(kZovSeriesLength, 0.0f);
      d.phin.assign(kZovSeriesLength, 0.0f);
      d.wdg_keys.assign(static_cast<std::size_t>(nw), 0);
    }
  }
  LoadTables& t = d.tables;
  // Every loop tests ok first, so one refusal skips all remaining records and leads straight to
  // the close.
  for (int k = 0; ok && k < t.n_beta; ++k) {
    ok = in.next("current angle " + std::to_string(k + 1));
    if (!ok) break;
    io::RecordReader r(in.bytes());
    const float beta = r.r4();
    ok = in.complete(r) && in.finite(std::array{beta});
    if (ok) t.betas[static_cast<std::size_t>(k)] = beta;
  }
  for (int j = 1; ok && j <= t.n_cur; ++j) {
    ok = in.next("current " + std::to_string(j));
    if (!ok) break;
    io::RecordReader r(in.bytes());
    const float current = r.r4();
    ok = in.complete(r) && in.finite(std::array{current});
    if (ok) t.currents[static_cast<std::size_t>(j - 1)] = current;
    for (int k = 1; ok && k <= t.n_beta; ++k) {
      ok = in.next("current " + std::to_string(j) + " at angle " + std::to_string(k));
      if (!ok) break;
      // This record overwrites the buffer behind `r`; the current was copied out before, so `r` is
      // no longer needed.
      io::RecordReader p(in.bytes());
      std::array<float, kLoadQuantities> values{};
      for (float& v : values) v = p.r4();
      ok = in.complete(p) && in.finite(values);
      for (int q = 0; ok && q < kLoadQuantities; ++q)
        t.table(q)[LoadTables::at(k, j)] = values[static_cast<std::size_t>(q)];
    }
  }
  for (std::size_t i = 0; ok && i < d.cog_torque.size(); ++i) {
    ok = in.next("cogging position " + std::to_string(i + 1));
    if (!ok) break;
    io::RecordReader r(in.bytes());
    // A braced list is evaluated from left to right, so the torque is read first and the position
    // second, as they were written.
    const std::array<float, 2> values{r.r4(), r.r4()};
    ok = in.complete(r) && in.finite(values);
    if (ok) {
      d.cog_torque[i] = values[0];
      d.cog_position[i] = values[1];
    }
  }
  for (int i = 0; ok && i < d.n_fourier; ++i) {
    ok = in.next("cogging series " + std::to_string(i + 1));
    if (!ok) break;
    io::RecordReader r(in.bytes());
    // Each record replaces both series, so the values of the last one remain.
    r.array(std::span<float>(d.cn));
    r.array(std::span<float>(d.phin));
    ok = in.complete(r) && in.finite(d.cn) && in.finite(d.phin);
  }
  for (std::size_t i = 0; ok && i < d.wdg_keys.size(); ++i) {
    ok = in.next("winding " + std::to_string(i + 1));
    if (!ok) break;
    io::RecordReader r(in.bytes());
    const std::int32_t key = r.i4();
    ok = in.complete(r);
    // Keys count from 1: 0 is refused, and kMaxWindings is the last one accepted.
    if (ok && (key < 1 || key > model::kMaxWindings))
      ok = in.refuse("the winding key " + std::to_string(key) + " lies beyond 1.." +
                     std::to_string(model::kMaxWindings));
    if (ok) d.wdg_keys[i] = key;
  }
  // Reached by whole and refused files alike, so the unit is closed before the outcome is
  // reported.
  io::file_close_keep(unit);
  if (!ok) {
    write_mess(in.refusal);
    return kZovFailed;
  }
  return kZovRead;
}

}  // namespace quelm::calc
