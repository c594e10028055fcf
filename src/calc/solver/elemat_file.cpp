/*
 * Writes element matrices to one unformatted unit and reads them back in the order they were
 * written. Saving, restoring and rewinding each ask for the unit anew, so they meet on the same
 * file only while the model's open state and the private flag stay unchanged. Float and double
 * share one template per direction, and the precision shows only in the record lengths. A failed
 * write throws, whereas a failed read is reported as order 0.
 */
#include "calc/solver/elemat_file.h"

#include <string>
#include <vector>

#include "base/errors.h"
#include "base/program_state.h"
#include "io/files/file_units.h"
#include "io/units/iostat.h"
#include "io/units/unit_table.h"
#include "io/units/lun_pool.h"

namespace quelm::calc {

namespace {

constexpr int kDim = kEleMatRows;

}  // namespace

void write_elemat_record(const char* who, const io::RecordWriter& w) {
  io::UnitTable& units = *state().io.units;
  if (units.write_record(elemat_unit(), w.bytes()) != io::kIostatOk)
    QUELM_THROW(IOException, std::string(who) + ": " + units.message());
}

int elemat_unit() {
  ProgramState& s = state();
  ElematScratch& es = *s.calc.elemat_scratch;
  if (const int cal = s.io.file_units->work_unit(io::WorkFile::Cal); cal != 0 && !es.private_unit)
    return cal;
  io::UnitTable& units = *s.io.units;
  // A unit number is drawn only once; if the unit was closed in the meantime, it is opened again
  // under the same number, as a new scratch file.
  if (es.unit == 0 || !units.is_open(es.unit)) {
    if (es.unit == 0) io::mskget_lun(es.unit);
    io::OpenSpec spec;
    spec.status = io::FileStatus::Scratch;
    spec.form = io::FileForm::Unformatted;
    units.open(es.unit, spec);
  }
  return es.unit;
}

void use_private_elemat_unit() {
  ElematScratch& es = *state().calc.elemat_scratch;
  es.private_unit = true;
  // A scratch unit of the parent is the parent's too: this process opens one of its own.
  es.unit = 0;
}

namespace {

template <class Real>
void put(io::RecordWriter& w, Real v) {
  if constexpr (sizeof(Real) == 4)
    w.r4(v);
  else
    w.r8(v);
}

template <class Real>
Real get(io::RecordReader& r) {
  if constexpr (sizeof(Real) == 4)
    return r.r4();
  else
    return r.r8();
}

template <class Real>
void save_group(int n, const Real* s, const Real* q) {
  // Checked before the first record goes out, so a refused order leaves no partial group in the
  // file.
  if (n < 0 || n > kDim)
    QUELM_THROW(IllegalArgumentException,
                "SAVE_ELEMAT: element order " + std::to_string(n) + " outside 0..9");
  io::RecordWriter w;
  write_elemat_record("SAVE_ELEMAT", w.i4(n));
  w.clear();
  for (int i = 0; i < n; ++i) put(w, q[i]);
  write_elemat_record("SAVE_ELEMAT", w);
  w.clear();
  for (int i = 0; i < n; ++i)
    for (int j = 0; j <= i; ++j) put(w, s[j * kDim + i]);
  write_elemat_record("SAVE_ELEMAT", w);
}

template <class Real>
void rest_group(int& n, Real* s, Real* q) {
  const int unit = elemat_unit();
  io::UnitTable& units = *state().io.units;
  // Set first, so that each early return below reports an empty group.
  n = 0;
  std::vector<std::byte> head, vec, mat;
  if (units.read_record(unit, head) != io::kIostatOk || head.size() != 4) return;
  const int count = io::RecordReader(head).i4();
  if (count < 0 || count > kDim) return;
  const auto c = static_cast<std::size_t>(count);
  if (units.read_record(unit, vec) != io::kIostatOk || vec.size() != c * sizeof(Real)) return;
  // Four rows of doubles need 4 * 5 / 2 * 8 = 80 bytes. All three records are read and measured
  // before q or s is touched.
  if (units.read_record(unit, mat) != io::kIostatOk || mat.size() != c * (c + 1) / 2 * sizeof(Real))
    return;
  io::RecordReader rq(vec), rs(mat);
  for (int i = 0; i < count; ++i) q[i] = get<Real>(rq);
  for (int i = 0; i < count; ++i)
    for (int j = 0; j <= i; ++j) s[j * kDim + i] = get<Real>(rs);
  n = count;
}

}  // namespace

void save_elemat(int n, const float* s, const float* q) { save_group(n, s, q); }
void save_elemat_dbl(int n, const double* s, const double* q) { save_group(n, s, q); }
void rest_elemat(int& n, float* s, float* q) { rest_group(n, s, q); }
void rest_elemat_dbl(int& n, double* s, double* q) { rest_group(n, s, q); }

void rewind_elemat(bool truncate) {
  const int unit = elemat_unit();
  io::UnitTable& units = *state().io.units;
  units.rewind(unit);
  if (truncate) units.endfile(unit);
}

}  // namespace quelm::calc
