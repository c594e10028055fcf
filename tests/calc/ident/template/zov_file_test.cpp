// The simulation file: written against its gfortran reference
// (tests/fixtures/ldlqide/ident_files.f90), read back, and the refusals of a missing, short or
// damaged file.
#include "calc/ident/template/zov_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "base/messages.h"
#include "base/program_state.h"
#include "model/db/model_db.h"
#include "model/runs/multi_ctrl.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace zov_file_test {

// Stands in for the program's message line and keeps each text in the order of arrival, so that a
// test can compare the last one with the wording it expects.
class ShownMessages : public MessageSink {
 public:
  void write_mess(std::string_view text) override { shown.emplace_back(text); }
  std::vector<std::string> shown;
};

// The data of the reference, by its formulas in the same 4-byte arithmetic.
ZovData reference_data() {
  // Each value here has to equal the one the Fortran reference computes, bit for bit, because the
  // written file is compared byte by byte. Hence the float literals and casts: a double
  // intermediate could round differently.
  ZovData d;
  d.current_factor = 1.0f;
  d.poles = 4.0f;
  d.cog_order = 24;
  d.n_fourier = 2;
  d.a0 = 0.125f;
  // The tables get their extents first, since the loops below store into the currents and the
  // quantity tables by index.
  d.tables.resize(2, 2);
  d.tables.first_beta = -30.0f;
  d.tables.last_beta = 0.0f;
  d.tables.betas = {-30.0f, 0.0f};
  for (int j = 1; j <= 2; ++j) {
    d.tables.currents[static_cast<std::size_t>(j - 1)] = 5.0f * static_cast<float>(j);
    for (int k = 1; k <= 2; ++k) {
      for (int q = 1; q <= kLoadQuantities; ++q) {
        // Each entry spells its own indices: quantity 3 at angle 2 and current 1 gives 0.003 +
        // 0.02 + 0.1 = 0.123. Swapped indices in the writer or the reader would therefore change
        // the values.
        d.tables.table(q - 1)[LoadTables::at(k, j)] = 0.001f * static_cast<float>(q) +
                                                      0.01f * static_cast<float>(k) +
                                                      0.1f * static_cast<float>(j);
      }
    }
  }
  for (int i = 1; i <= 3; ++i) {
    d.cog_torque.push_back(0.5f * static_cast<float>(i));
    d.cog_position.push_back(0.1f * static_cast<float>(i));
  }
  // The series are filled to kZovSeriesLength although n_fourier is only 2; the length of the
  // lists does not follow that count.
  for (int k = 1; k <= kZovSeriesLength; ++k) {
    d.cn.push_back(1.0f / static_cast<float>(k));
    d.phin.push_back(0.01f * static_cast<float>(k));
  }
  d.wdg_keys = {1, 2, 3};
  return d;
}

TEST(SimulationFile, WrittenAsTheReferenceAndReadBack) {
  quelm::test::ScratchDir dir;
  const std::string name = dir.file("pm.ZOV");
  const ZovData d = reference_data();
  ASSERT_EQ(write_zov_data(name, d), kZovRead);
  const std::string reference =
      quelm::test::read_file(quelm::test::fixture("ldlqide/zov_small.bin"));
  // An empty difference means equal files. This comes before reading back, because a writer and a
  // reader sharing the same layout error would still agree with each other.
  EXPECT_EQ(quelm::test::file_difference(quelm::test::read_file(name), reference), "");
  // One record of counts, 2 angles, for each of the 2 currents its own record plus 2 grid points,
  // 3 cogging positions, 2 series and 3 winding keys: 17 records.
  EXPECT_EQ(quelm::test::split_records(reference).size(), 1u + 2u + 2u * 3u + 3u + 2u + 3u);
  ZovData back;
  ASSERT_EQ(read_zov_data(name, back), kZovRead);
  EXPECT_EQ(back, d);
  // Reading also sets the angle count and range in the program state, beside the data it returns.
  const MultiCtrl& mc = *state().calc.multi_ctrl;
  EXPECT_EQ(mc.n_beta, 2);
  EXPECT_EQ(mc.first_beta, -30.0f);
  EXPECT_EQ(mc.last_beta, 0.0f);
}

TEST(SimulationFile, RefusedFiles) {
  quelm::test::ScratchDir dir;
  const std::string name = dir.file("pm.ZOV");
  const std::string good = quelm::test::read_file(quelm::test::fixture("ldlqide/zov_small.bin"));
  std::vector<std::string> records = quelm::test::split_records(good);
  // The records: 1 the counts, 2-3 the angles, 4 current 1, 5-6 its grid points, 7-9 current 2,
  // 10-12 the cogging positions, 13-14 the series, 15-17 the winding keys.
  auto with = [&](std::size_t record, std::size_t offset, auto value) {
    // Works on a copy, so each case carries a single damage. Records count from 1 and offsets are
    // in bytes; the type of the value decides how many bytes are replaced, which is why the
    // winding key is passed as a 32-bit integer. Offset 4 * 500 + 8 in record 14 is its 503rd
    // 4-byte value.
    std::vector<std::string> r = records;
    std::memcpy(r[record - 1].data() + offset, &value, sizeof value);
    return quelm::test::join_records(r);
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  std::vector<std::string> short_point = records;
  short_point[4].resize(7 * 4);  // the first grid point with 7 values of 8
  std::vector<std::string> big_count = records;
  // Only the lowest byte of the first count is replaced; its upper bytes are already zero for the
  // count 2, so on a little-endian machine the count reads 38.
  big_count[0][0] = static_cast<char>(38);  // 38 current angles
  std::vector<std::string> no_keys(records.begin(), records.end() - 1);
  auto damaged = [&](const std::string& why) {
    return "Error in simulation file " + name + ", " + why + " - Use DE-Vive - fast again";
  };
  // Messages name the record and its meaning, so a change of the record order changes them too.
  // Cutting 2 bytes off the end leaves the last key's data whole but halves its closing length
  // mark, and this is reported like a missing record.
  struct Case {
    const char* what;
    std::string bytes;  // empty: no file
    std::string message;
  } cases[] = {
      {"no file", "", std::string(kZovMissingText)},
      {"a grid point short of its values", quelm::test::join_records(short_point),
       damaged("record 5 (current 1 at angle 1): the record is short of its values")},
      {"more current angles than the tables hold", quelm::test::join_records(big_count),
       damaged("record 1 (the counts and the current angle range): its counts (38 current "
               "angles, 2 currents, 3 cogging positions, 2 series, 3 windings) lie beyond 0.." +
               std::to_string(kLoadTableRows) + ", 0.." + std::to_string(kMaxLoadCurrents) +
               ", 0..800, 0..500, 0.." + std::to_string(model::kMaxWindings))},
      {"the last winding key missing", quelm::test::join_records(no_keys),
       damaged("record 17 (winding 3): the file ends before it or within it")},
      {"a cut record mark", good.substr(0, good.size() - 2),
       damaged("record 17 (winding 3): the file ends before it or within it")},
      {"a current angle that is not a number", with(3, 0, nan),
       damaged("record 3 (current angle 2): nan is no finite number")},
      {"an infinite first angle of the range", with(1, 4, inf),
       damaged("record 1 (the counts and the current angle range): inf is no finite number")},
      {"an inductance that is not a number", with(9, 4, nan),
       damaged("record 9 (current 2 at angle 2): nan is no finite number")},
      {"a cogging position that is not a number", with(11, 4, nan),
       damaged("record 11 (cogging position 2): nan is no finite number")},
      {"a phase of the series that is not a number", with(14, 4 * 500 + 8, nan),
       damaged("record 14 (cogging series 2): nan is no finite number")},
      {"a winding key of no winding", with(16, 0, std::int32_t{-5}),
       damaged("record 16 (winding 2): the winding key -5 lies beyond 1.." +
               std::to_string(model::kMaxWindings))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // State and sink are renewed for each case, the sink after the reset, so no message of an
    // earlier case can satisfy the check.
    reset_state();
    auto sink = std::make_unique<ShownMessages>();
    // The state owns the sink after the move; this plain pointer serves only within the case.
    ShownMessages* shown = sink.get();
    state().base.messages = std::move(sink);
    // Removes the file of the case before, without which the "no file" case would depend on its
    // place in the list.
    std::filesystem::remove(name);
    if (!c.bytes.empty()) quelm::test::write_file(name, c.bytes);
    ZovData d;
    EXPECT_EQ(read_zov_data(name, d), kZovFailed);
    ASSERT_FALSE(shown->shown.empty());
    EXPECT_EQ(shown->shown.back(), c.message);
  }
  // What was read before the failure stays: the points before the short one.
  {
    quelm::test::write_file(name, quelm::test::join_records(short_point));
    ZovData d;
    // A failed read does not clear its target: the values checked below come from records 4, 3 and
    // 1, all ahead of the short record 5. Callers have to go by the status, not by whether the
    // data look filled.
    EXPECT_EQ(read_zov_data(name, d), kZovFailed);
    EXPECT_EQ(d.tables.currents[0], 5.0f);
    EXPECT_EQ(d.tables.betas[1], 0.0f);
    EXPECT_EQ(d.cog_order, 24);
  }
}

TEST(SimulationFile, CountsBeyondTheReadersAreNotWritten) {
  quelm::test::ScratchDir dir;
  struct Case {
    const char* what;
    void (*spoil)(ZovData&);
  } cases[] = {
      {"38 current angles",
       [](ZovData& d) {
         // Count and list grow together, so the angle list still matches its count and the case is
         // about the count itself being too large.
         d.tables.n_beta = 38;
         d.tables.betas.resize(38);
       }},
      {"an angle list short of the count", [](ZovData& d) { d.tables.betas.pop_back(); }},
      {"a current list short of the count", [](ZovData& d) { d.tables.currents.pop_back(); }},
      {"an Ieq table short of the counts", [](ZovData& d) { d.tables.ieq.resize(2); }},
      {"torque and position not paired", [](ZovData& d) { d.cog_position.pop_back(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Fresh data for each case, so that the damages do not add up.
    ZovData d = reference_data();
    c.spoil(d);
    EXPECT_EQ(write_zov_data(dir.file("pm.ZOV"), d), kZovFailed);
  }
}

}  // namespace zov_file_test
}  // namespace quelm::calc
