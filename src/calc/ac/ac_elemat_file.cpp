/*
 * Streams the arrays of one element through sequential records and reads them back. The save
 * functions send each record through put; the restore functions fetch each one through next, which
 * checks its length against the size the writer gave it. Both sides bound their loops with
 * nodes_of, so a pair of calls with the same count walks the same records in the same order.
 */
#include "calc/ac/ac_elemat_file.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/program_state.h"
#include "calc/solver/elemat_file.h"
#include "io/units/iostat.h"
#include "io/units/unit_table.h"

namespace quelm::calc {

namespace {

constexpr const char* kWriter = "C_SAVE_ELEMAT";
constexpr const char* kReader = "C_REST_ELEMAT";

// Clearing after the write lets a caller build all its records in one writer; without it a record
// would also carry the bytes of those before it.
void put(io::RecordWriter& w) {
  write_elemat_record(kWriter, w);
  w.clear();
}

// The next record, which must hold exactly `bytes` bytes.
io::RecordReader next(std::vector<std::byte>& buffer, std::size_t bytes) {
  io::UnitTable& units = *state().io.units;
  if (units.read_record(elemat_unit(), buffer) != io::kIostatOk) {
    QUELM_THROW(IOException, std::string(kReader) + ": " + units.message());
  }
  if (buffer.size() != bytes) {
    QUELM_THROW(IOException, std::string(kReader) + ": record of " +
                                 std::to_string(buffer.size()) + " bytes where " +
                                 std::to_string(bytes) + " were written");
  }
  return io::RecordReader(buffer);
}

// Limits a count to 0..kEleDim so that the loops stay inside the fixed arrays; -2 gives 0.
int nodes_of(int count) { return count < 0 ? 0 : std::min(count, kEleDim); }

}  // namespace

void c_save_elemat_n(int count, const EleMatrix& k, const EleMatrix& mw, const EleVector& f,
                     const EleVector& g) {
  io::RecordWriter w;
  // The count goes out as given, not limited; the reader limits it again and so expects the same
  // records. A count of 3 makes 1 + 3 + 6 = 10 records.
  put(w.i4(count));
  const int n = nodes_of(count);
  for (int i = 0; i < n; ++i) {
    put(w.r8(f[static_cast<std::size_t>(i)]).r8(g[static_cast<std::size_t>(i)]));
    // Starts at the diagonal, so K and Mw must be symmetric: what lies below it is not stored.
    for (int j = i; j < n; ++j) {
      const auto ij = static_cast<std::size_t>(ele_idx(i, j));
      put(w.r8(k[ij]).r8(mw[ij]));
    }
  }
}

void c_rest_elemat_n(int& count, EleMatrix& k, EleMatrix& mw, EleVector& f, EleVector& g) {
  std::vector<std::byte> buffer;
  count = next(buffer, 4).i4();
  const int n = nodes_of(count);
  for (int i = 0; i < n; ++i) {
    io::RecordReader r = next(buffer, 16);
    // Both values are taken before the inner loop refills the buffer.
    f[static_cast<std::size_t>(i)] = r.r8();
    g[static_cast<std::size_t>(i)] = r.r8();
    for (int j = i; j < n; ++j) {
      io::RecordReader e = next(buffer, 16);
      // Declarators are initialised from left to right, so K is read before Mw, as written.
      const double kv = e.r8(), mv = e.r8();
      const auto ij = static_cast<std::size_t>(ele_idx(i, j));
      const auto ji = static_cast<std::size_t>(ele_idx(j, i));
      k[ij] = k[ji] = kv;
      mw[ij] = mw[ji] = mv;
    }
  }
}

void c_save_elemat_ve(int count, const std::array<float, kEleDim * kEleDim>& v) {
  io::RecordWriter w;
  const int n = nodes_of(count);
  // V is not symmetric, so the full square is stored.
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) put(w.r4(v[static_cast<std::size_t>(ele_idx(i, j))]));
  }
}

void c_rest_elemat_ve(int count, std::array<float, kEleDim * kEleDim>& v) {
  std::vector<std::byte> buffer;
  const int n = nodes_of(count);
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(ele_idx(i, j))] = next(buffer, 4).r4();
  }
}

void c_save_elemat_ic(int count, const EleVector& a, const EleVector& b, const EleVector& c,
                      const std::array<double, 2>& d) {
  io::RecordWriter w;
  const int n = nodes_of(count);
  for (int i = 0; i < n; ++i) {
    const auto I = static_cast<std::size_t>(i);
    put(w.r8(a[I]).r8(b[I]).r8(c[I]));
  }
  put(w.r8(d[0]));
  put(w.r8(d[1]));
}

// The limited count must equal the writer's: a larger one meets an 8-byte d record where 24 bytes
// are due, a smaller one the reverse, and next throws.
void c_rest_elemat_ic(int count, EleVector& a, EleVector& b, EleVector& c,
                      std::array<double, 2>& d) {
  std::vector<std::byte> buffer;
  const int n = nodes_of(count);
  for (int i = 0; i < n; ++i) {
    io::RecordReader r = next(buffer, 24);
    const auto I = static_cast<std::size_t>(i);
    a[I] = r.r8();
    b[I] = r.r8();
    c[I] = r.r8();
  }
  d[0] = next(buffer, 8).r8();
  d[1] = next(buffer, 8).r8();
}

}  // namespace quelm::calc
