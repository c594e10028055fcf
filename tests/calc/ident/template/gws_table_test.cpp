// The factor table of the fundamental-wave stator: written as the gfortran reference
// (tests/fixtures/ldlqide/ident_files.f90), read back, its limits and refusals, and the
// subregion that makes it usable.
#include "calc/ident/template/gws_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "calc/ident/ldlqide_models.h"
#include "model/db/db_record_change.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace gws_table_test {

using namespace ldlqide_test;

// The rows follow from their number r: row 1 is 1.1, 0.99, 1.05 and row 3 is 1.3, 0.97, 1.15. The
// values must agree with gws_small.bin to the last bit, since the write test compares whole files;
// a change here needs a changed fixture.
GwsTable reference_table() {
  GwsTable t;
  t.count = 3;
  t.imax = 20.0f;
  t.rotor_radius = 0.03f;
  t.height = 0.001f;
  for (int i = 1; i <= 3; ++i) {
    const float r = static_cast<float>(i);
    t.rows.push_back({1.0f + 0.1f * r, 1.0f - 0.01f * r, 1.0f + 0.05f * r});
  }
  return t;
}

TEST(GwsTable, WrittenAsTheReferenceAndReadBack) {
  quelm::test::ScratchDir dir;
  const std::string name = dir.file("pm.GWS");
  ASSERT_TRUE(write_gws_table(name, reference_table()));
  EXPECT_EQ(quelm::test::file_difference(
                quelm::test::read_file(name),
                quelm::test::read_file(quelm::test::fixture("ldlqide/gws_small.bin"))),
            "");
  // Exact equality can be asked for because the file holds the reals as four-byte binary values,
  // with no rounding through text.
  GwsTable back;
  ASSERT_TRUE(read_gws_table(name, back));
  EXPECT_EQ(back, reference_table());
}

TEST(GwsTable, LimitsAndRefusals) {
  quelm::test::ScratchDir dir;
  const std::string name = dir.file("pm.GWS");
  // good[0] is the first record with the count, good[1] to good[3] are the factor rows, so a row's
  // number is also its index here.
  const std::vector<std::string> good = quelm::test::split_records(
      quelm::test::read_file(quelm::test::fixture("ldlqide/gws_small.bin")));
  GwsTable t;
  EXPECT_FALSE(read_gws_table(name, t));  // no file
  // 120 rows: all read, the first 100 kept.
  std::vector<std::string> many = {good[0]};
  // The count 3 is stored low byte first, so replacing byte 0 alone turns it into 120. A count
  // above 255 would need the other bytes too.
  many[0][0] = static_cast<char>(120);
  for (int i = 0; i < 120; ++i) many.push_back(good[1 + i % 3]);
  quelm::test::write_file(name, quelm::test::join_records(many));
  ASSERT_TRUE(read_gws_table(name, t));
  // count keeps the number from the file while rows is capped, so count is no bound for an index
  // into rows.
  EXPECT_EQ(t.count, 120);
  EXPECT_EQ(t.rows.size(), static_cast<std::size_t>(kMaxGwsRows));
  auto with_count = [&](std::int32_t n) {
    std::vector<std::string> r = good;
    std::memcpy(r[0].data(), &n, 4);
    return quelm::test::join_records(r);
  };
  // The offset counts bytes: offset 4 in record 2 is the second factor of row 2, offset 4 in
  // record 0 the real just behind the count.
  auto with_real = [&](std::size_t record, std::size_t offset, float v) {
    std::vector<std::string> r = good;
    std::memcpy(r[record].data() + offset, &v, 4);
    return quelm::test::join_records(r);
  };
  std::vector<std::string> short_row = good;
  // Eight bytes leave two of the row's three reals.
  short_row[2].resize(8);
  std::vector<std::string> missing_row(good.begin(), good.end() - 1);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // An empty refusal marks the case that must be read. The count of 100000 is refused at row 4
  // because the records run out there, not because the count itself is over a limit.
  const struct {
    const char* what;
    std::string bytes;
    std::string refusal;  // after "<file> refused: "
  } cases[] = {
      {"the good file", quelm::test::join_records(good), ""},
      {"a row short of its factors", quelm::test::join_records(short_row),
       "factor row 2 is short of its three factors"},
      {"the last row missing", quelm::test::join_records(missing_row),
       "it ends before factor row 3 of the 3 its first record counts"},
      {"a count of -5", with_count(-5), "the count of factor rows -5 is below 0"},
      {"a count of 100000", with_count(100000),
       "it ends before factor row 4 of the 100000 its first record counts"},
      {"a factor that is not a number", with_real(2, 4, nan), "factor row 2 holds nan, no finite number"},
      {"an infinite current", with_real(0, 4, std::numeric_limits<float>::infinity()),
       "its first record holds inf, no finite number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    quelm::test::write_file(name, c.bytes);
    std::string refusal;
    EXPECT_EQ(read_gws_table(name, t, refusal), c.refusal.empty());
    EXPECT_EQ(refusal, c.refusal.empty() ? "" : name + " refused: " + c.refusal);
  }
  // The preset text shows that the string is cleared even on failure: false with an empty string
  // means no file, false with a text means a refused one.
  std::string refusal = "kept";
  std::filesystem::remove(name);
  EXPECT_FALSE(read_gws_table(name, t, refusal));
  EXPECT_EQ(refusal, "");  // no file is no refusal
}

TEST(GwsTable, UsedOnlyWithAFundamentalWaveStator) {
  EXPECT_FALSE(model_has_gws_stator());
  const int wb = add_winding();
  add_coil_side(wb, 0.05f, 0.0f, kDirCode8);
  EXPECT_FALSE(model_has_gws_stator());
  add_coil_side(wb, 0.05f, 1.0f, kDirCode8);
  const int gw = add_coil_side(wb, 0.05f, 2.0f, kDirCode8);
  // The name of one coil side's subregion is enough, here the last of three; the other two keep
  // theirs.
  model::change_sr(gw, [](model::SrFields& s) { s.name = "GWSt"; });
  EXPECT_TRUE(model_has_gws_stator());
}

}  // namespace gws_table_test
}  // namespace quelm::calc
