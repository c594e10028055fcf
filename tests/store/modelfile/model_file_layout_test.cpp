// The model file against its layout: the binary records of a populated model checked record
// by record against the record tables of the layout (lengths and order, with the counts
// that earlier records give), the file against the kept fixtures, and the ASCII records against
// reference records written by gfortran with the same format literals.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <sstream>

#include "base/program_state.h"
#include "model/materials/mech_therm_data.h"
#include "model/runs/multi_ctrl.h"
#include "store/modelfile/model_file.h"
#include "store/modelfile/model_file_image.h"
#include "support/model_file_fixture.h"
#include "support/test_support.h"

namespace quelm::io {
namespace model_file_layout_test {
namespace {

using quelm::test::fixture;
using quelm::test::read_file;
using quelm::test::ScratchDir;
using quelm::test::write_file;

// Form codes passed as the last argument of write_model_file and read_model_file.
constexpr int kBinary = 1;
constexpr int kAscii = 2;

// ---- The layout of the binary form, from the record tables -----------------------------------

// Walks the records of a binary file in order and checks each length against the layout.
class LayoutCheck {
 public:
  // Keeps a reference to the string, not a copy, so the caller must hold the bytes in a named
  // variable that outlives the checker and every view it returned. The tests do so with a local
  // `bytes`.
  explicit LayoutCheck(const std::string& bytes)
      : bytes_(bytes), records_(test::binary_records(bytes)) {}

  // The next record must hold `length` bytes; returns its payload.
  std::string_view rec(std::size_t length, const std::string& what) {
    // Each call past the end adds its own failure and returns an empty view. word() reads zeros
    // from that view, so counts taken from it ask for no further records.
    if (next_ >= records_.size()) {
      ADD_FAILURE() << "the file ends before " << what;
      failed_ = true;
      return {};
    }
    const test::RecordSpan& r = records_[next_];
    // Only the first wrong length is reported. Later lengths are often derived from earlier
    // records, so one missing or extra record would otherwise bring thousands of follow-up
    // failures.
    if (r.length != length && !failed_) {
      ADD_FAILURE() << "record " << next_ + 1 << " (" << what << ") holds " << r.length
                    << " bytes, the layout gives " << length;
      failed_ = true;
    }
    ++next_;
    // The offset points at the four-byte length marker in front of the record, so the payload
    // starts 4 bytes later. The view covers the length found in the file, not the one expected,
    // and so stays inside the record after a mismatch.
    return std::string_view(bytes_).substr(r.offset + 4, r.length);
  }
  // Expects `count` records of the same length. A zero or negative count reads nothing, unlike
  // rec() with length 0, which still expects a record that is present but empty.
  void recs(int count, std::size_t length, const std::string& what) {
    for (int k = 0; k < count; ++k) rec(length, what);
  }
  // Word `k` counts from zero: k = 2 needs at least 12 bytes and reads bytes 8 to 11. A payload
  // that is too short gives 0. The copy through memcpy avoids an unaligned read, since a payload
  // can start at any byte offset.
  static std::int32_t word(std::string_view payload, int k) {
    std::int32_t v = 0;
    if (payload.size() >= static_cast<std::size_t>(4 * k + 4))
      std::memcpy(&v, payload.data() + 4 * k, 4);
    return v;
  }
  // True when no record is left over. It stays true for a file that ended too early, because the
  // position stops at the end; rec() reports that case itself.
  bool at_end() const { return next_ == records_.size(); }
  std::size_t checked() const { return next_; }

 private:
  const std::string& bytes_;
  std::vector<test::RecordSpan> records_;
  // Index of the next record, which is also the number of records walked so far.
  std::size_t next_ = 0;
  bool failed_ = false;
};

// Turns a stored count into a size. A negative word becomes 0, because a direct cast to size_t
// would make it a huge length or record count.
std::size_t n(std::int32_t v) { return v > 0 ? static_cast<std::size_t>(v) : 0; }

// The closing records, the parameter tables and both calculation groups, as their tables lay
// them out.
void check_layout(LayoutCheck& f) {
  // Header: 23 triples (count, cursor, high-water mark).
  auto header = f.rec(276, "header");
  // Triples are numbered from 1, words from 0. The high-water mark of triple 8 is word 3 * 7 + 2 =
  // 23, and the count of triple 6 is word 3 * 5 = 15.
  auto hwm = [&](int triple) { return n(LayoutCheck::word(header, 3 * (triple - 1) + 2)); };
  auto count = [&](int triple) { return n(LayoutCheck::word(header, 3 * (triple - 1))); };
  // Some later records are sized by the number of entries in use, others by the high-water mark,
  // which also covers freed slots. The two differ as soon as something was deleted, so they must
  // not be swapped.
  const std::size_t numel = count(6), numwb = count(13);
  const std::size_t se_hwm = hwm(8), nod_hwm = hwm(3), ele_hwm = hwm(6), wb_hwm = hwm(13);

  // Database records: slot sizes of the table of records 1 to 21.
  const std::pair<int, std::size_t> tables[] = {
      {1, 12},   {2, 8},  {3, 42},  {4, 8},   {5, 16},   {6, 28},  {7, 8},
      {8, 46},   {10, 8}, {9, 8},   {11, 42}, {12, 4},   {13, 46}, {14, 4},
      {15, 110}, {16, 4}, {17, 88}, {18, 4},  {19, 164}, {20, 10}, {21, 4}};
  // One record per table, holding all its slots up to the high-water mark: 3 node slots of 42
  // bytes make a record of 126 bytes. An empty table still has its record, with length 0. Triple
  // 10 comes before triple 9 in the file.
  for (auto [triple, slot] : tables)
    f.rec(hwm(triple) * slot, "table of triple " + std::to_string(triple));
  auto tops = f.rec(48, "free-stack tops");
  // Stacks in the order points, lines, nodes, node-element cells, node chains, elements,
  // element-node cells, superelements, ... with the tops in their own order.
  const std::pair<int, std::size_t> stacks[] = {{0, 4}, {1, 4}, {2, 4}, {3, 4}, {6, 4},  {4, 4},
                                                {5, 4}, {7, 2}, {8, 4}, {9, 4}, {10, 2}, {11, 2}};
  // The first number of each pair picks the word of the tops record, the second is the size of one
  // key in bytes. The fifth stack, for example, takes its depth from word 6 and not from word 4.
  for (auto [top, key] : stacks) f.rec(n(LayoutCheck::word(tops, top)) * key, "free-key stack");

  // Calculation state, first group.
  f.rec(8, "row 1");
  auto list = f.rec(12, "row 2");
  // The stored word is the highest index of a list that starts at 0, so the list has one entry
  // more: 4 gives 5 entries, and -1 gives none.
  const std::size_t entries = n(LayoutCheck::word(list, 1) + 1);
  f.rec(entries * 8, "row 3");
  f.rec(entries * 8, "row 4");
  f.rec(numwb * 8, "row 5");
  f.recs(3, entries * 4, "rows 6 to 8");
  f.rec(entries * 10, "row 9");
  // Here each entry has a record of its own, while rows 3 to 9 hold all entries in one record.
  f.recs(static_cast<int>(entries), 40, "row 10");
  for (std::size_t len : {100, 4, 8, 16, 4, 16, 12, 16, 12, 8, 12}) f.rec(len, "rows 11 to 21");
  auto grid = f.rec(12, "row 22");
  const std::size_t n_cur = n(LayoutCheck::word(grid, 0)), n_beta = n(LayoutCheck::word(grid, 1));
  f.rec(n_cur * 4, "row 23");
  f.rec(n_cur * 4, "row 24");
  f.rec(n_beta * 4, "row 25");
  // Two runs of n_cur records, each with one four-byte value per n_beta step. With n_cur = 3 and
  // n_beta = 5 these are 6 records of 20 bytes.
  f.recs(static_cast<int>(2 * n_cur), n_beta * 4, "row 26");
  f.rec(12, "row 27");
  for (int k = 0; k < 6; ++k)
    for (std::size_t len : {4, 15, 80, 40, 40, 12, 12, 120, 68, 680}) f.rec(len, "rows 28 to 37");
  for (std::size_t len : {8, 8, 8}) f.rec(len, "rows 38 to 40");
  f.recs(5, 4, "row 41");
  for (std::size_t len : {8, 8, 12, 8, 12, 8, 4, 16, 12, 20, 8, 8, 20, 20})
    f.rec(len, "rows 42 to 55");
  // The word of row 56 decides about several groups of records further down, so `c` and `kept`
  // stay in use to the end of the walk. Above 1, positions 0 to c are kept: c = 4 gives kept = 5.
  // At 1 or below the dependent records are absent, not empty.
  const std::int32_t c = LayoutCheck::word(f.rec(4, "row 56"), 0);
  const std::size_t kept = c > 1 ? n(c + 1) : 0;
  if (c > 1) {
    f.rec(kept * 4, "row 57");
    // Two records per kept position, each with 2 bytes per element: with kept = 5 and 100
    // elements, 10 records of 200 bytes.
    f.recs(static_cast<int>(2 * kept), numel * 2, "row 58");
  }
  auto lw = f.rec(8, "row 59");
  const std::int32_t load = LayoutCheck::word(lw, 0);
  const std::size_t wdgs = n(LayoutCheck::word(lw, 1));
  // Rows 60 to 65 exist only for more than one load position. Row 64 has three records per
  // winding, each as long as the list of positions, while row 65 has one word per winding.
  if (load > 1) {
    f.recs(4, n(load) * 4, "rows 60 to 63");
    f.recs(static_cast<int>(3 * wdgs), n(load) * 4, "row 64");
    f.rec(wdgs * 4, "row 65");
  }
  const std::int32_t noload = LayoutCheck::word(f.rec(4, "row 66"), 0);
  // The same scheme with its own number of positions, but the winding count still comes from row
  // 59.
  if (noload > 1) {
    f.recs(4, n(noload) * 4, "row 67");
    f.recs(static_cast<int>(2 * wdgs), n(noload) * 4, "row 68");
    f.rec(wdgs * 4, "row 69");
  }
  // Depends on `c` from row 56, although the load and no-load blocks lie in between.
  if (c > 1) f.recs(static_cast<int>(kept), numel * 4, "row 70");
  f.rec(8, "row 71");
  f.rec(4, "row 72");
  for (int k = 0; k < 6; ++k) {
    f.rec(52, "row 73 values");
    f.rec(520, "row 73 labels");
  }
  for (std::size_t len : {16, 16, 12, 16, 12, 4, 400, 4, 4, 8, 8, 8, 4, 12, 12})
    f.rec(len, "rows 74 to 88");

  // Parameter tables and template parameters.
  for (int k = 0; k < 900; ++k) {
    f.rec(120, "row 89 values");
    f.rec(12, "row 89 reals");
    f.rec(12, "row 89 integers");
  }
  for (std::size_t len : {12, 8, 4}) f.rec(len, "rows 90 to 92");
  f.recs(900, 1200, "row 93");
  for (std::size_t len :
       {8, 8, 16, 16, 32, 32, 8, 8, 32, 8, 32, 12, 12, 16, 28, 20, 28, 16, 32, 20 + 1023, 1023})
    f.rec(len, "rows 94 to 114");
  f.recs(900, 30 * 53, "row 115");
  f.recs(900, 3 * 53, "row 116");
  f.recs(20, 28, "row 117");
  for (std::size_t len : {12, 20, 24, 24, 20, 20, 8, 20, 12, 12}) f.rec(len, "rows 118 to 127");
  const std::int32_t layers = LayoutCheck::word(f.rec(4, "row 128"), 0);
  // These records need both conditions. The layer count stands directly in front of them, and the
  // number of positions comes from row 56.
  if (layers > 1 && c > 1) {
    f.recs(static_cast<int>(2 * kept), numel * 2, "row 129");
    f.recs(static_cast<int>(kept), numel * 4, "row 130");
  }
  f.rec(4, "row 131");
  f.rec(16, "row 132");
  f.rec(8, "row 133");
  // Lengths in four-byte words, one number per row: 46 numbers for rows 134 to 179. A row added or
  // dropped here shifts the expected length of everything behind it.
  for (int words : {3, 3, 1, 4, 2, 3, 1, 2, 3, 2, 2, 3, 4, 1, 2, 3, 3, 3, 3, 1, 3, 1, 2,
                    3, 3, 2, 2, 3, 1, 3, 2, 2, 2, 3, 2, 2, 2, 2, 2, 3, 3, 3, 3, 2, 2, 2})
    f.rec(static_cast<std::size_t>(words) * 4, "rows 134 to 179");

  // Calculation state, second group.
  for (int words : {2, 1, 3, 3, 3, 4, 3, 3, 2, 4, 2, 4, 3, 2, 1, 2, 2, 3, 3, 2, 2, 3, 2, 2, 1})
    f.rec(static_cast<std::size_t>(words) * 4, "rows 1 to 25");
  // Row 26 gives the number of paths and row 27 the number of points on each. The two records of a
  // path in row 28 are sized by that path's own count, so their lengths can differ from path to
  // path.
  const std::size_t paths = n(LayoutCheck::word(f.rec(4, "row 26"), 0));
  auto points = f.rec(paths * 4, "row 27");
  for (std::size_t p = 0; p < paths; ++p)
    f.recs(2, n(LayoutCheck::word(points, static_cast<int>(p))) * 4, "row 28");
  f.rec(paths * 4, "row 29");
  f.rec(24, "row 30");
  f.rec(8, "row 31");
  auto sides = f.rec(8, "row 32");
  f.rec(n(LayoutCheck::word(sides, 0)) * 4, "row 33");
  f.rec(n(LayoutCheck::word(sides, 1)) * 4, "row 34");
  f.rec(4, "row 35");
  const std::size_t teeth = n(LayoutCheck::word(f.rec(4, "row 36"), 0));
  f.rec(teeth * 4, "row 37");
  for (std::size_t len : {8, 8, 4, 8, 8}) f.rec(len, "rows 38 to 42");
  // The sets have a fixed size whatever the model holds: 2 + 100 * 6 = 602 records each, 1806 in
  // all.
  for (int set = 0; set < 3; ++set) {
    f.recs(2, 4, "rows 43a, 43b");
    for (int i = 0; i < 100; ++i)
      for (std::size_t len : {404, 404, 4, 4, 4, 4}) f.rec(len, "rows 43c to 43h");
  }
  // Both counts size rows 45 and 46, and the first is needed again for row 49, after the curve
  // points of row 47.
  auto ab = f.rec(8, "row 44");
  const std::size_t a = n(LayoutCheck::word(ab, 0)), b = n(LayoutCheck::word(ab, 1));
  f.recs(3, a * 4, "row 45");
  f.recs(3, b * 4, "row 46");
  const std::size_t cpoints = n(LayoutCheck::word(f.rec(8, "row 47"), 0));
  f.recs(2, cpoints * 4, "row 48");
  f.recs(2, a * 4, "row 49");
  f.rec(12, "row 50");
  f.rec(8, "row 51");
  const std::size_t d = n(LayoutCheck::word(f.rec(4, "row 52"), 0));
  f.recs(11, d * 4, "row 53");
  f.rec(4, "row 54");
  f.recs(2, paths * 4, "rows 55, 56");
  // Seven four-byte values for each superelement slot up to the high-water mark, freed slots
  // included.
  f.rec(se_hwm * 28, "row 57");
  f.recs(44, 4, "row 58");
  f.rec(nod_hwm * 4, "row 59");
  f.recs(4, 4, "row 60");
  for (std::size_t len : {4, 16, 16, 4, 4}) f.rec(len, "rows 61 to 65");

  // Closing records.
  for (std::size_t len : {8, 8, 8}) f.rec(len, "rows 1 to 3");
  // Fixed capacity again: each of the 20 curves has 3 + 20 * 2 = 43 records, used or not, which
  // makes 860.
  for (int curve = 0; curve < 20; ++curve) {
    f.rec(8, "row 4a");
    f.rec(8, "row 4b");
    f.rec(80, "row 4c");
    for (int m = 0; m < 20; ++m) {
      f.rec(80, "row 4d");
      f.rec(4, "row 4e");
    }
  }
  for (std::size_t len : {12, 8, 12, 16, 8, 4, 24, 24, 4, 4, 4, 4, 4, 4})
    f.rec(len, "rows 5 to 18");
  // Stricter than the condition at row 129: more than two layers and more than two steps of n_beta
  // from row 22 are needed as well.
  if (layers > 2 && c > 1 && n_beta > 2) {
    f.recs(static_cast<int>(2 * kept), numel * 2, "row 19 flux densities");
    f.recs(static_cast<int>(kept), numel * 4, "row 19 potentials");
  }
  f.rec(4, "row 20");
  // Four lists, each with its own count directly in front of its values. An empty list still has a
  // values record of length 0.
  for (int j = 0; j < 4; ++j) {
    const std::size_t values = n(LayoutCheck::word(f.rec(4, "row 21"), 0));
    f.rec(values * 4, "row 22");
  }
  f.recs(3, 8, "rows 23 to 25");
  // The same ten records per set as rows 28 to 37, but for 100 sets instead of 6. A change to the
  // record of one set has to be made in both places.
  for (int k = 0; k < 100; ++k)
    for (std::size_t len : {4, 15, 80, 40, 40, 12, 12, 120, 68, 680}) f.rec(len, "row 26");
  f.recs(100, 4, "row 27");
  f.rec(4, "row 28");
  f.recs(4, 4, "row 29");
  f.recs(4, 4, "rows 30, 31");
  f.rec(4, "row 32");
  f.recs(8, 4, "rows 33, 34");
  f.rec(se_hwm * 8, "row 35");
  f.rec(4, "row 36");
  f.rec(256, "row 37");
  // These 64 records alone take 20,480,000 bytes, so every binary model file is larger than 20 MB,
  // even for a tiny model.
  f.recs(64, 320000, "row 38");
  f.rec(256, "row 39");
  for (std::size_t len : {8, 12, 8, 8}) f.rec(len, "rows 40 to 43");
  f.rec(se_hwm * 4, "row 44");
  f.rec(ele_hwm * 4, "row 45");
  f.rec(4, "row 46");
  f.recs(3, 256, "row 47");
  f.recs(64, 16000, "row 48");
  f.rec(4, "row 49");
  f.recs(20, 4, "row 50");
  f.recs(4, 4, "rows 51 to 54");
  // The counts per magnet stand in one record, followed by a single word, and only then come two
  // records for each magnet.
  const std::size_t magnets = n(LayoutCheck::word(f.rec(4, "row 55"), 0));
  auto per_magnet = f.rec(magnets * 4, "row 56");
  f.rec(4, "row 57");
  for (std::size_t j = 0; j < magnets; ++j)
    f.recs(2, n(LayoutCheck::word(per_magnet, static_cast<int>(j))) * 4, "rows 58, 59");
  if (c > 1) f.recs(static_cast<int>(2 * kept), numel * 2, "row 60");
  for (std::size_t len : {16, 8, 4}) f.rec(len, "rows 61 to 63");
  f.rec(ele_hwm * 4, "row 64");
  for (int k = 0; k < 100; ++k)
    for (std::size_t len : {4, 4, 15, 80, 40, 40, 40, 40, 400, 120, 1200}) f.rec(len, "row 65");
  // One leading word and then one per winding branch in use. The records of rows 68 to 70 go by
  // the high-water mark instead.
  f.rec(4 + numwb * 4, "row 66");
  f.rec(ele_hwm * 4, "row 67");
  f.rec(wb_hwm * 16, "row 68");
  f.rec(wb_hwm * 18, "row 69");
  f.rec(wb_hwm * 2, "row 70");
  // The number of groups is the third word of the 24-byte record.
  const std::size_t groups = n(LayoutCheck::word(f.rec(24, "row 71"), 2));
  f.rec(groups * 12, "row 72");
  f.rec(4, "row 73");
  f.rec(4, "row 74, the release number");
  // The counts record is present even without a curve. The values record follows only for a
  // positive first count: counts of 5 and 5 give a record of 20 bytes, counts of 0 none at all.
  const std::size_t torque_values = n(LayoutCheck::word(f.rec(8, "row 75, the torque curve counts"), 0));
  if (torque_values > 0) f.rec(torque_values * 4, "row 76, the torque curve");
}

TEST(ModelFileLayout, EveryBinaryRecordHasTheLengthOfItsRecordTable) {
  ScratchDir dir;
  test::build_small_model();
  ASSERT_EQ(store::write_model_file(dir.file("m.I7"), kBinary), store::kModelFileOk);
  std::string bytes = read_file(dir.file("m.I7"));
  LayoutCheck check(bytes);
  check_layout(check);
  // Catches surplus records only; a file that is too short has already failed inside rec().
  EXPECT_TRUE(check.at_end()) << "records after the release number";
  // Guards against a walk that passes because it saw almost nothing. The blocks of fixed size
  // alone give more than 10000 records, whatever the model holds.
  EXPECT_GT(check.checked(), 10000u);
}

// Builds no model, so it covers the tables of length 0 and whichever conditional records the
// initial state leaves out. It relies on the program state being empty when the test starts.
TEST(ModelFileLayout, AnEmptyModelHasTheSameLayout) {
  ScratchDir dir;
  ASSERT_EQ(store::write_model_file(dir.file("m.I7"), kBinary), store::kModelFileOk);
  std::string bytes = read_file(dir.file("m.I7"));
  LayoutCheck check(bytes);
  check_layout(check);
  EXPECT_TRUE(check.at_end());
}

// ---- The kept fixtures -----------------------------------------------------------------------

// FNV-1a of a record's payload.
std::uint32_t digest(std::string_view bytes) {
  // Starting value and multiplier of the 32-bit FNV hash. An empty payload returns the starting
  // value, so a record of length 0 appears in the fixture as "0 811c9dc5".
  std::uint32_t h = 2166136261u;
  // The byte is mixed in before the multiplication, which is what makes this the 1a variant. The
  // loop variable is unsigned so that bytes above 127 are not sign-extended, and the product wraps
  // modulo 2^32.
  for (unsigned char ch : bytes) h = (h ^ ch) * 16777619u;
  return h;
}

// One line per record keeps the fixture small, as the binary file itself runs to many megabytes,
// and still lets a difference be traced to a record number.
std::string record_digests(const std::string& bytes) {
  std::ostringstream out;
  out << "# length and FNV-1a digest of every record of small_model.I7\n";
  for (const test::RecordSpan& r : test::binary_records(bytes)) {
    // Large enough for the longest line: ten digits, a space, eight hex digits, the newline and
    // the closing zero make 21 characters.
    char line[32];
    std::snprintf(line, sizeof line, "%u %08x\n", r.length,
                  digest(std::string_view(bytes).substr(r.offset + 4, r.length)));
    out << line;
  }
  return out.str();
}

// Only the presence of the variable counts; an empty value or "0" also switches to writing.
bool writing_fixtures() { return std::getenv("QUELM_WRITE_FIXTURES") != nullptr; }

TEST(ModelFileFixture, TheSmallModelMatchesTheKeptFiles) {
  ScratchDir dir;
  test::build_small_model();
  ASSERT_EQ(store::write_model_file(dir.file("m.I7"), kBinary), store::kModelFileOk);
  ASSERT_EQ(store::write_model_file(dir.file("m.I7A"), kAscii), store::kModelFileOk);
  ASSERT_EQ(store::write_model_file_old_version(dir.file("db.I7")), store::kModelFileOk);
  std::string digests = record_digests(read_file(dir.file("m.I7")));
  // Writing ends in a skip and not in a pass, so a run that replaces the fixtures is not mistaken
  // for one that compared against them.
  if (writing_fixtures()) {
    write_file(fixture("model/small_model.I7.records"), digests);
    write_file(fixture("model/small_model.I7A"), read_file(dir.file("m.I7A")));
    write_file(fixture("model/small_model_db.I7"), read_file(dir.file("db.I7")));
    GTEST_SKIP() << "fixtures written";
  }
  // Line by line, so that a failure names the first record that differs.
  std::istringstream want(read_file(fixture("model/small_model.I7.records")));
  std::istringstream got(digests);
  std::string a, b;
  int line = 0;
  while (std::getline(want, a)) {
    ++line;
    ASSERT_TRUE(std::getline(got, b)) << "the file ends before record " << line - 1;
    ASSERT_EQ(b, a) << "record " << line - 1;
  }
  EXPECT_FALSE(std::getline(got, b)) << "more records than the fixture";
  EXPECT_EQ(read_file(dir.file("m.I7A")), read_file(fixture("model/small_model.I7A")));
  // Compared inside EXPECT_TRUE because EXPECT_EQ would print both binary contents on a failure.
  EXPECT_TRUE(read_file(dir.file("db.I7")) == read_file(fixture("model/small_model_db.I7")));
}

TEST(ModelFileFixture, TheKeptFilesReadBackIntoTheSmallModel) {
  ScratchDir dir;
  test::build_small_model();
  // The snapshot must be taken before reset_state(), which drops the built model. After the reset,
  // whatever the second snapshot holds can only come from the fixture.
  auto built = test::take_snapshot(dir.file("built.I7"));
  reset_state();
  ASSERT_EQ(store::read_model_file(fixture("model/small_model.I7A"), kAscii), store::kModelFileOk)
      << state().io.model_file->message;
  auto read = test::take_snapshot(dir.file("read.I7"));
  EXPECT_TRUE(read->database == built->database);
  EXPECT_TRUE(*read->teeth_feet == *built->teeth_feet);
}

// ---- The stored torque curve -----------------------------------------------------------------

// The small model with a torque curve of five positions.
void build_model_with_torque_curve() {
  test::build_small_model();
  calc::StoredTorqueCurve& curve = state().calc.multi_pos->stored_torque;
  curve.counts = {5, 5};
  // Gives -0.5, -0.25, 0, 0.25 and 0.5. All are exact in binary, so the curve can be compared for
  // equality after a round trip.
  for (std::size_t i = 0; i < 5; ++i) curve.values[i] = 0.25f * static_cast<float>(i) - 0.5f;
}

TEST(ModelFileTorqueCurve, TheBinaryModelFileKeepsTheStoredTorqueCurve) {
  ScratchDir dir;
  build_model_with_torque_curve();
  // A copy, not a reference, because reset_state() clears the curve before the comparison.
  const calc::StoredTorqueCurve written = state().calc.multi_pos->stored_torque;
  ASSERT_EQ(store::write_model_file(dir.file("m.I7"), kBinary), store::kModelFileOk);
  const std::string bytes = read_file(dir.file("m.I7"));
  LayoutCheck check(bytes);
  check_layout(check);
  EXPECT_TRUE(check.at_end());
  reset_state();
  ASSERT_EQ(store::read_model_file(dir.file("m.I7"), kBinary), store::kModelFileOk)
      << state().io.model_file->message;
  EXPECT_TRUE(state().calc.multi_pos->stored_torque == written);
}

// A model file of the release before the stored torque curve: the small model as that release
// wrote it, every record up to the release number (written once from the program's own writer,
// without the curve's records: QUELM_WRITE_FIXTURES=1). It reads with an empty curve, whatever
// curve the model in memory had; so do the older layout and the ASCII form, which carry none.
TEST(ModelFileTorqueCurve, OlderModelFilesReadWithoutATorqueCurve) {
  if (writing_fixtures()) {
    ScratchDir dir;
    test::build_small_model();
    ASSERT_EQ(store::write_model_file(dir.file("m.I7"), kBinary), store::kModelFileOk);
    const std::string bytes = read_file(dir.file("m.I7"));
    const std::vector<test::RecordSpan> records = test::binary_records(bytes);
    ASSERT_GE(records.size(), 2u);
    // The small model has no torque curve, so its last record is the counts record of row 75.
    // Cutting at the offset of that record, where its length marker starts, leaves a file that
    // ends with the release number. With a curve in the model the cut would fall one record too
    // late.
    write_file(fixture("model/small_model_before_torque_curve.I7"),
               bytes.substr(0, records.back().offset));
    GTEST_SKIP() << "fixture written";
  }
  struct Case {
    const char* file;
    bool binary;
  };
  for (const Case& k : {Case{"model/small_model_before_torque_curve.I7", true},
                        Case{"model/small_model_db.I7", true}, Case{"model/small_model.I7A", false}}) {
    SCOPED_TRACE(k.file);
    // Each case starts with a curve in memory whose first value is -0.5. A reader that merely left
    // the curve alone would therefore fail the checks for zero below.
    build_model_with_torque_curve();
    ASSERT_EQ(store::read_model_file(fixture(k.file), k.binary ? kBinary : kAscii),
              store::kModelFileOk)
        << state().io.model_file->message;
    const calc::StoredTorqueCurve& curve = state().calc.multi_pos->stored_torque;
    EXPECT_EQ(curve.counts[0], 0);
    EXPECT_EQ(curve.counts[1], 0);
    EXPECT_EQ(curve.values[0], 0.0f);
  }
}

// The material sets keep the modulus of elasticity in N/m2 and the heat capacity in J/(kg K);
// model files of older versions hold the kN/mm2 and Ws/(g K) of a data sheet there, which are
// read as such. Both forms.
TEST(ModelFileMaterialSets, AModulusInKiloNewtonPerSquareMillimetreReadsInPascal) {
  struct Case {
    float stored, read;
  } cases[] = {{206.0f, 2.06e11f}, {2.1e11f, 2.1e11f}, {0.0f, 0.0f}, {5.0e6f, 5.0e6f}};
  // The heat capacity likewise: a sheet's Ws/(g K) of an older version is read as such.
  const Case capacities[] = {{0.48f, 480.0f}, {480.0f, 480.0f}, {0.0f, 0.0f}, {130.0f, 130.0f}};
  for (const int form : {kBinary, kAscii}) {
    SCOPED_TRACE(form);
    ScratchDir dir;
    // Built anew for each form, because the previous turn left the state as read from its file,
    // with the values already converted.
    test::build_small_model();
    model::MechMaterialSets& mech = *state().model.mech_materials;
    for (std::size_t j = 0; j < std::size(cases); ++j) {
      mech.emodul[j] = cases[j].stored;
      mech.thcap[j] = capacities[j].stored;
    }
    const std::string file = dir.file(form == kBinary ? "m.I7" : "m.I7A");
    ASSERT_EQ(store::write_model_file(file, form), store::kModelFileOk);
    reset_state();
    ASSERT_EQ(store::read_model_file(file, form), store::kModelFileOk)
        << state().io.model_file->message;
    for (std::size_t j = 0; j < std::size(cases); ++j) {
      // Compared with a tolerance of a few units in the last place, which leaves room for the
      // rounding of the conversion and of the decimal text.
      EXPECT_FLOAT_EQ(state().model.mech_materials->emodul[j], cases[j].read) << cases[j].stored;
      EXPECT_FLOAT_EQ(state().model.mech_materials->thcap[j], capacities[j].read)
          << capacities[j].stored;
    }
  }
}

// ---- ASCII records against gfortran's ---------------------------------------------------------

// The tiny model of ascii_records.f90, written straight into the tables.
void build_tiny_model() {
  model::ModelDb& d = model::db();
  auto& n = d.db_counters;
  // Sets cursor and high-water mark, which the writer needs besides the count. Points get a count
  // of 1 but a mark of 2, so a slot that is not in use is written as well.
  auto set = [](auto& t, int cursor, int hwm) {
    t.cursor = cursor;
    t.hwm = hwm;
  };
  n[model::NUMPT] = 1, set(d.pnt_table, 1, 2);
  n[model::NUMLN] = 1, set(d.lin_table, 1, 1);
  n[model::NUMND] = 1, set(d.nod_table, 1, 3);
  n[model::NUMNE] = 1, set(d.nd_el_pool, 1, 1);
  n[model::NUMNC] = 1, set(d.ndchn_table, 1, 1);
  n[model::NUMEL] = 1, set(d.ele_table, 1, 1);
  n[model::NUMEN] = 2, set(d.el_nd_pool, 2, 2);
  n[model::NUMSE] = 2, set(d.se_table, 1, 2);
  n[model::NUMSEE] = 1, set(d.se_el_pool, 1, 1);
  n[model::NUMSND] = 1, set(d.se_nc_pool, 1, 1);
  n[model::NUMSR] = 1, set(d.sr_table, 1, 1);
  n[model::NUMSRE] = 1, set(d.sr_se_pool, 1, 1);
  n[model::NUMWB] = 1, set(d.wb_table, 1, 1);
  n[model::NUMWBS] = 1, set(d.wb_sr_pool, 1, 1);
  set(d.spare_table_a, 0, 1);
  d.spare_table_b.count = 1, set(d.spare_table_b, 0, 1);
  d.mc_table.count = 1, set(d.mc_table, 1, 1);
  d.cf_table.count = 1, set(d.cf_table, 1, 1);
  d.cf_mc_count = 1, set(d.cf_mc_pool, 1, 1);
  state().model.winding_branches->wn_table = {2, 1, 2};

  d.pnt_table.flag[1] = 1, d.pnt_table.x[1] = 0.01f, d.pnt_table.y[1] = -1.5f;
  d.pnt_table.x[2] = 0.02f;
  d.lin_table.flag[1] = 1, d.lin_table.pnt1[1] = 1, d.lin_table.pnt2[1] = -1;
  model::NodTable& nd = d.nod_table;
  nd.flag[1] = 1, nd.el_pntr[1] = 3, nd.sol_1[1] = 0.5f, nd.sol_2[1] = -0.25f, nd.bc[1] = 2;
  nd.per_nd[1] = -2, nd.sv_pntr[1] = 7, nd.x[1] = 0.012f, nd.y[1] = 0.034f;
  nd.vp_re[1] = 1.5e-3f, nd.vp_im[1] = -2.5e-6f;
  nd.flag[3] = 1, nd.sol_1[3] = 123456.7f, nd.sv_pntr[3] = -1234567, nd.x[3] = 1.0e-10f;
  nd.y[3] = 1.0e10f, nd.vp_re[3] = 0.1f, nd.vp_im[3] = 9999999.0f;
  d.nd_el_pool.value[1] = 5, d.nd_el_pool.link[1] = -1;
  d.ndchn_table.flag[1] = 1, d.ndchn_table.ncnod1[1] = -3, d.ndchn_table.ncnod2[1] = 4;
  d.ndchn_table.ncnodmid[1] = 5;
  model::EleTable& el = d.ele_table;
  el.flag[1] = 1, el.nd_pntr[1] = 2, el.type[1] = 3, el.sekey[1] = -1;
  el.reluc_1[1] = 1.0f, el.reluc_2[1] = 0.5f, el.mag_1[1] = 0.875f, el.mag_2[1] = -1.25f;
  d.el_nd_pool.value[1] = 1, d.el_nd_pool.link[1] = 2;
  d.el_nd_pool.value[2] = 3, d.el_nd_pool.link[2] = -1;
  model::SeTable& se = d.se_table;
  se.flag[1] = 1, se.ncpntr[1] = 1, se.elpntr[1] = 1, se.col[1] = 7, se.mcv_typ[1] = 2;
  se.cond_typ[1] = 1, se.vel_sys[1] = -1, se.srkey[1] = 1, se.conduc[1] = 5.8e7f;
  se.rlength[1] = 1.0f, se.curd_re[1] = 1.0e6f, se.vel_sys[2] = -1;
  d.se_nc_pool.value[1] = -1, d.se_nc_pool.link[1] = 0;
  d.se_el_pool.value[1] = 1, d.se_el_pool.link[1] = -1;
  model::SrTable& sr = d.sr_table;
  sr.flag[1] = 1, sr.sepntr[1] = 1, sr.type[1] = 2, sr.col[1] = 3,
  sr.name[1] = {'S', 'T', 'A', 'T'};
  sr.curdir[1] = -1, sr.wbkey[1] = 1, sr.nturns[1] = 10, sr.area[1] = 1.0e-4f, sr.cur_re[1] = 1.5f;
  d.sr_se_pool.value[1] = 1, d.sr_se_pool.link[1] = -1;
  model::WbTable& wb = d.wb_table;
  wb.flag[1] = 1, wb.srpntr[1] = 1, wb.col[1] = 4, wb.name[1] = {'P', 'H', '1', ' '};
  wb.nturns[1] = 12.5f, wb.first_srkey[1] = 1, wb.word[1] = -1, wb.cur_re[1] = 1.5f;
  wb.cur_im[1] = -0.5f;
  d.wb_sr_pool.value[1] = 1, d.wb_sr_pool.link[1] = -1;
  d.spare_table_a.word_1[1] = 2, d.spare_table_a.word_2[1] = 3;
  std::memcpy(d.spare_table_a.text20[1].data(), "twenty", 6);
  std::memcpy(d.spare_table_a.text80[1].data(), "eighty", 6);
  d.mc_table.flag[1] = 1;
  std::memcpy(d.mc_table.name[1].data(), "M330.MC", 7);
  std::memcpy(d.mc_table.name2[1].data(), "M330", 4);
  std::memcpy(d.mc_table.text3[1].data(), "t3", 2);
  d.cf_table.flag[1] = 1, d.cf_table.head[1] = 1, d.cf_table.name[1] = {'C', 'F', 'N', 'A'};
  d.cf_mc_pool.value[1] = 1, d.cf_mc_pool.link[1] = -1;
  // Puts the unused point slot 2 on the free-key stack, in agreement with the count of 1 and the
  // high-water mark of 2 set above.
  d.pnt_table.top = 1, d.pnt_table.free_keys[1] = 2;

  // The tail: values 3 to 9 of the superelements, material sets, node words, control words.
  for (int j = 1; j <= 2; ++j) {
    // Every value is different, so a swapped column or slot shows up: slot 1 runs from 1000.5 to
    // 1003.5, slot 2 from 2000.5 to 2003.5.
    auto s = static_cast<std::size_t>(j);
    float* values[] = {&se.e_modul[s],   &se.poisson[s],    &se.spec_weight[s], &se.damping_x[s],
                       &se.damping_y[s], &se.th_conduct[s], &se.th_capacity[s]};
    for (int i = 1; i <= 7; ++i)
      *values[i - 1] = static_cast<float>(j) * 1000.0f + static_cast<float>(i) * 0.5f;
  }
  // Has to follow the loop, which would otherwise overwrite it with 1000.5. It puts a value of
  // realistic size into the wide exponent range of the format.
  se.e_modul[1] = 2.1e11f;
  ProgramState& s = state();
  s.model.mech_materials->emodul[2] = 1.9e11f;
  s.model.mech_materials->dampfact[1] = 0.01f;
  s.model.therm_materials->further[0][1] = 0.5f;
  s.model.mech_materials->load_words_2[3] = 1.5f;
  nd.eq_word2[1] = 101, nd.eq_word2[2] = -102;
  s.calc.multi_ctrl->pm_fast_word = 0.25f;
  s.calc.multi_ctrl->fast_switch = true;
  s.calc.multi_ctrl->mp_mode = 123;
  s.calc.multi_ctrl->short_circuit_flag = true;
  s.base.control->ctrl_word_block.set_logical(kWordKeptLogical, false);
  s.calc.results->multi_pos = {0.5f, 2.0f, -3.0f, 4.0f};
  s.base.control->ctrl_word_block.set_integer(kWordMoveOuterRegion, 1);
  s.base.control->ctrl_word_block.set_logical(kWordMoveFlag, false);
}

// A newline at the end of the text adds no empty last line, so the number of lines does not depend
// on it.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

TEST(ModelFileFixture, AsciiDatabaseRecordsMatchGfortran) {
  ScratchDir dir;
  build_tiny_model();
  ASSERT_EQ(store::write_model_file(dir.file("tiny.I7A"), kAscii), store::kModelFileOk);
  auto got = lines_of(read_file(dir.file("tiny.I7A")));
  auto want = lines_of(read_file(fixture("model/ascii_tables.txt")));
  // The fixture covers only the start of the file, so more lines are allowed, but fewer would make
  // the loop read past the end of `got`.
  ASSERT_GE(got.size(), want.size());
  for (std::size_t k = 0; k < want.size(); ++k) EXPECT_EQ(got[k], want[k]) << "line " << k + 1;
}

TEST(ModelFileFixture, AsciiTailRecordsMatchGfortran) {
  ScratchDir dir;
  build_tiny_model();
  ASSERT_EQ(store::write_model_file(dir.file("tiny.I7A"), kAscii), store::kModelFileOk);
  auto got = lines_of(read_file(dir.file("tiny.I7A")));
  auto want = lines_of(read_file(fixture("model/ascii_tail.txt")));
  ASSERT_GE(got.size(), want.size());
  // The tail is aligned at the end of the file: with 500 lines written and 120 in the fixture, the
  // comparison starts at index 380. The assertion before it also keeps this unsigned subtraction
  // from wrapping.
  std::size_t first = got.size() - want.size();
  for (std::size_t k = 0; k < want.size(); ++k)
    EXPECT_EQ(got[first + k], want[k]) << "line " << k + 1 << " of the tail";
}

}  // namespace
}  // namespace model_file_layout_test
}  // namespace quelm::io
