/*
 * Writes element matrices to an unformatted scratch file and reads them back in sequence. Saving,
 * reading and rewinding all take the unit from one helper that opens it on demand. Writer and
 * reader walk the lower triangle in the same order, which alone pairs each value with its place.
 */
#include "io/elemat_file.h"

#include <vector>

#include "app/program_state.h"
#include "io/iostat.h"
#include "io/unit_table.h"
#include "msk/lun_pool.h"

namespace quelm::io {

namespace {

constexpr int kDim = 9;

int scratch_unit() {
  ElematScratch& es = *state().elemat_scratch;
  UnitTable& units = *state().units;
  // A unit found closed is reopened under its old number with a new scratch file.
  if (es.unit == 0 || !units.is_open(es.unit)) {
    if (es.unit == 0) msk::mskget_lun(es.unit);
    OpenSpec spec;
    spec.status = FileStatus::Scratch;
    spec.form = FileForm::Unformatted;
    units.open(es.unit, spec);
  }
  return es.unit;
}

}  // namespace

void save_elemat(int n, const float* s, const float* q) {
  const int unit = scratch_unit();
  UnitTable& units = *state().units;
  RecordWriter w;
  w.i4(n);
  units.write_record(unit, w.bytes());
  w.clear();
  for (int i = 0; i < n; ++i) w.r4(q[i]);
  units.write_record(unit, w.bytes());
  w.clear();
  for (int i = 0; i < n; ++i) {
    // Row by row out of column storage: i = 2, j = 1 takes s[1 * 9 + 2] = s[11].
    for (int j = 0; j <= i; ++j) w.r4(s[j * kDim + i]);
  }
  units.write_record(unit, w.bytes());
}

void rest_elemat(int& n, float* s, float* q) {
  const int unit = scratch_unit();
  UnitTable& units = *state().units;
  std::vector<std::byte> rec;
  n = 0;
  if (units.read_record(unit, rec) != kIostatOk) return;
  RecordReader head(rec);
  const int count = head.i4();
  if (head.iostat() != 0 || count < 0 || count > kDim) return;
  if (units.read_record(unit, rec) != kIostatOk) return;
  RecordReader rq(rec);
  for (int i = 0; i < count; ++i) q[i] = rq.r4();
  if (units.read_record(unit, rec) != kIostatOk) return;
  RecordReader rs(rec);
  for (int i = 0; i < count; ++i) {
    for (int j = 0; j <= i; ++j) s[j * kDim + i] = rs.r4();
  }
  // n is set only once all three records have decoded, so with n = 0 the contents of q and s may
  // already be partly overwritten.
  if (rq.iostat() != 0 || rs.iostat() != 0) return;
  n = count;
}

void rewind_elemat(bool truncate) {
  const int unit = scratch_unit();
  UnitTable& units = *state().units;
  units.rewind(unit);
  if (truncate) units.endfile(unit);
}

}  // namespace quelm::io
