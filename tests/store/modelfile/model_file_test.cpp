#include "store/modelfile/model_file.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "base/errors.h"
#include "base/text_helpers.h"
#include "base/program_state.h"
#include "base/control_state.h"
#include "store/defaults/db_compress.h"
#include "store/defaults/db_reset.h"
#include "store/defaults/default_state.h"
#include "io/files/file_dirs.h"
#include "io/files/file_units.h"
#include "store/modelfile/model_file_codecs.h"
#include "store/modelfile/model_file_image.h"
#include "store/modelfile/model_file_io.h"
#include "store/modelfile/model_file_walk.h"
#include "io/units/unit_table.h"
#include "model/templates/cad_param_table.h"
#include "model/db/db_nodes.h"
#include "model/materials/magnet_defaults.h"
#include "model/regions/magnet_scan.h"
#include "calc/multi/loss_arrays.h"
#include "model/runs/multi_wdg_tab.h"
#include "model/runs/multi_ctrl.h"
#include "calc/multi/multi_results.h"
#include "model/templates/template_state.h"
#include "model/materials/mc_key_curves.h"
#include "model/materials/mech_therm_data.h"
#include "base/machine_param.h"
#include "calc/losses/magnet_losses.h"
#include "calc/multiloss/side_losses.h"
#include "model/materials/loss_data.h"
#include "model/transform/move_rotor_nodes.h"
#include "model/templates/cu_loss_sheets.h"
#include "model/db_test_helpers.h"
#include "support/model_file_fixture.h"
#include "msk/msk_state.h"
#include "support/test_support.h"

namespace quelm::io {
namespace model_file_test {
namespace {

using quelm::test::read_file;
using quelm::test::ScratchDir;
using quelm::test::write_file;
using test::binary_records;
using test::build_small_model;

constexpr int kBinary = 1;
constexpr int kAscii = 2;

std::int32_t word_at(const std::string& bytes, std::size_t offset) {
  std::int32_t v;
  std::memcpy(&v, bytes.data() + offset, 4);
  return v;
}
void put_word(std::string& bytes, std::size_t offset, std::int32_t v) {
  std::memcpy(bytes.data() + offset, &v, 4);
}

TEST(ModelFile, BinaryRoundTripRestoresEveryRecord) {
  ScratchDir dir;
  build_small_model();
  std::string file = dir.file("motor.I7");
  ASSERT_EQ(store::write_model_file(file, kBinary), store::kModelFileOk);
  auto before = test::take_snapshot(dir.file("before.I7"));
  std::string written = read_file(file);

  reset_state();
  ASSERT_EQ(store::read_model_file(file, kBinary), store::kModelFileOk) << state().io.model_file->message;
  auto after = test::take_snapshot(dir.file("after.I7"));
  EXPECT_EQ(test::differences(*before, *after), "");

  // A second save of the restored model writes the same file, byte for byte.
  ASSERT_EQ(store::write_model_file(file, kBinary), store::kModelFileOk);
  EXPECT_TRUE(read_file(file) == written);
}

// The planes of the macro tables and the template history slots are made when first written:
// saving a model makes none of those it holds at their start value, and reading it back makes
// those the file fills with other values (the small model's), and no other.
TEST(ModelFile, SavingAndReadingMakeOnlyTheMacroPlanesAndHistorySlotsThatHoldValues) {
  ScratchDir dir;
  build_small_model();
  const std::string file = dir.file("motor.I7");
  // The planes and slots made, named: "value 3 | gvalue 1 | ...".
  auto made = [] {
    std::string text;
    auto list = [&](const char* name, const auto& planes) {
      text += text.empty() ? "" : " | ";
      text += name;
      for (std::size_t k = 0; k < planes.size(); ++k)
        if (planes.made(k)) text += " " + std::to_string(k);
    };
    const model::CadParamTable& t = *state().model.cad_params;
    list("value", t.value);
    list("gvalue", t.gvalue);
    list("ivalue", t.ivalue);
    list("param_label", t.param_label);
    list("param_line", t.param_line);
    list("further_lines", t.further_lines);
    list("history", state().model.cad_history->slots);
    return text;
  };
  // The small model's planes and history slots 2 and 31, and slot 5 (the defaults' parameter
  // set).
  const std::string written =
      "value 3 | gvalue 1 | ivalue 2 | param_label 4 | param_line 0 | further_lines 2 | "
      "history 1 4 30";
  ASSERT_EQ(made(), written);
  ASSERT_EQ(store::write_model_file(file, kBinary), store::kModelFileOk);
  EXPECT_EQ(made(), written);

  reset_state();
  ASSERT_EQ(store::read_model_file(file, kBinary), store::kModelFileOk)
      << state().io.model_file->message;
  EXPECT_EQ(made(), written);
  const model::CadParamTable& t = *state().model.cad_params;
  EXPECT_EQ(t.value[3][model::CadParamTable::cell(2, 5)], 4.5f);
  EXPECT_EQ(t.param_line[0][model::CadParamTable::cell(30, 30)].text(), "line");
  EXPECT_EQ(t.param_line[1][model::CadParamTable::cell(30, 30)].view(), std::string(53, ' '));
  EXPECT_EQ(state().model.cad_history->slots[1].labels[20].text(), "lab");
}

TEST(ModelFile, AsciiRoundTripRestoresTheDatabaseAndTheAsciiRecords) {
  ScratchDir dir;
  build_small_model();
  std::string file = dir.file("motor.I7A");
  ASSERT_EQ(store::write_model_file(file, kAscii), store::kModelFileOk);
  auto before = test::take_snapshot(dir.file("before.I7"));
  std::string written = read_file(file);

  reset_state();
  ASSERT_EQ(store::read_model_file(file, kAscii), store::kModelFileOk) << state().io.model_file->message;
  auto after = test::take_snapshot(dir.file("after.I7"));
  EXPECT_TRUE(after->database == before->database);
  EXPECT_TRUE(*after->teeth_feet == *before->teeth_feet);
  EXPECT_TRUE(*after->tpl_entries == *before->tpl_entries);
  EXPECT_EQ(after->ident_grid->currents, before->ident_grid->currents);
  EXPECT_EQ(after->ident_grid->ld, before->ident_grid->ld);
  EXPECT_EQ(after->cad_history->slot(2).labels[20].str(), "lab");
  EXPECT_EQ(after->results->loss_result, 12.5f);
  // What only the binary form carries keeps the values the restore found.
  EXPECT_EQ(state().calc.multi_pos->load_pos_count, 0);
  EXPECT_EQ(state().model.tpl_params->yoke_diam, 0.0f);

  ASSERT_EQ(store::write_model_file(file, kAscii), store::kModelFileOk);
  EXPECT_EQ(read_file(file), written);
}

TEST(ModelFile, TheOlderLayoutIsTheFirst35RecordsOfTheCurrentLayout) {
  ScratchDir dir;
  build_small_model();
  ASSERT_EQ(store::write_model_file(dir.file("new.I7"), kBinary), store::kModelFileOk);
  ASSERT_EQ(store::write_model_file_old_version(dir.file("old.I7")), store::kModelFileOk);
  std::string current = read_file(dir.file("new.I7"));
  std::string older = read_file(dir.file("old.I7"));
  auto records = binary_records(current);
  ASSERT_GT(records.size(), 35u);
  EXPECT_EQ(binary_records(older).size(), 35u);
  EXPECT_EQ(older, current.substr(0, records[35].offset));
}

TEST(ModelFile, ANewModelWritesTheHeaderOfAnEmptyDatabase) {
  ScratchDir dir;
  store::init_counters();
  std::string file = dir.file("empty.I7");
  ASSERT_EQ(store::write_model_file(file, kBinary), store::kModelFileOk);
  std::string bytes = read_file(file);
  auto records = binary_records(bytes);
  ASSERT_EQ(records[0].length, 276u);
  std::vector<std::int32_t> header(69);
  std::memcpy(header.data(), bytes.data() + 4, 276);
  std::vector<std::int32_t> expected(69, 0);
  expected[48] = 1;  // spare_table_b: count 1, high-water mark 1
  expected[50] = 1;
  expected[59] = 1;  // cf_table: high-water mark 1
  EXPECT_EQ(header, expected);
  // Table records of length 0, except the one slot of spare_table_b and of cf_table.
  for (std::size_t r = 1; r <= 21; ++r) {
    std::uint32_t want = r == 17 ? 88 : r == 20 ? 10 : 0;
    EXPECT_EQ(records[r].length, want) << "record " << r + 1;
  }
  EXPECT_EQ(records[22].length, 48u);  // the twelve free-stack tops
  // The release number, then the two counts of the stored torque curve, none, close the file.
  ASSERT_GE(records.size(), 2u);
  const auto& release = records[records.size() - 2];
  EXPECT_EQ(release.length, 4u);
  EXPECT_EQ(word_at(bytes, release.offset + 4), 3245);
  EXPECT_EQ(records.back().length, 8u);
  EXPECT_EQ(word_at(bytes, records.back().offset + 4), 0);
  EXPECT_EQ(word_at(bytes, records.back().offset + 8), 0);
}

TEST(ModelFile, AnEmptyModelInAsciiFormHasANineLineHeader) {
  ScratchDir dir;
  std::string file = dir.file("empty.I7A");
  ASSERT_EQ(store::write_model_file(file, kAscii), store::kModelFileOk);
  std::string text = read_file(file);
  std::size_t pos = 0;
  for (int k = 0; k < 9; ++k) pos = text.find('\n', pos) + 1;
  std::string zeros;
  for (int k = 0; k < 8; ++k) zeros += "         0";
  EXPECT_EQ(text.substr(0, 81), zeros + "\n");
  EXPECT_EQ(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(pos), '\n'), 9);
  // The tenth line is the empty point record.
  EXPECT_EQ(text.substr(pos, 1), "\n");
}

TEST(ModelFile, SavingOnTheModelUnitReplacesTheFileAndKeepsTheUnitConnected) {
  ScratchDir dir;
  build_small_model();
  std::string name = dir.file("motor.I7");
  int unit = 0;
  file_open(name, kFormBinary, kModeNew, unit);
  ASSERT_GT(unit, 0);
  state().io.file_units->model_unit = unit;

  ASSERT_EQ(store::save_wrkbuf(), store::kModelFileOk);
  std::string first = read_file(name);
  EXPECT_TRUE(state().io.units->is_open(unit));
  EXPECT_EQ(state().io.units->name_of(unit), name);
  EXPECT_FALSE(std::filesystem::exists(name + ".saving"));

  // A change thrown away by going back to the saved model.
  int key;
  model::nxt_nkey(key);
  model::writ_nod(key, 0, 0, 0, 0, 0.5f, 0.5f, 0.0f, 0.0f);
  int nodes = model::db().db_counters[model::NUMND];
  ASSERT_EQ(store::rest_wrkbuf(), store::kModelFileOk) << state().io.model_file->message;
  EXPECT_EQ(model::db().db_counters[model::NUMND], nodes - 1);
  // Repeated restores give the same model; a second save the same file.
  ASSERT_EQ(store::rest_wrkbuf(), store::kModelFileOk);
  ASSERT_EQ(store::save_wrkbuf(), store::kModelFileOk);
  EXPECT_TRUE(read_file(name) == first);
}

TEST(ModelFile, SavingWithoutAModelFileWritesNothing) {
  state().io.model_file->reserved_floats[1] = 3.0f;
  EXPECT_EQ(store::save_wrkbuf(), store::kModelFileOk);
  EXPECT_EQ(state().io.model_file->reserved_floats[1], 3.0f);
  EXPECT_EQ(store::rest_wrkbuf(), store::kModelFileNotOpen);
  EXPECT_EQ(state().io.model_file->message, "Model file refused: no model file is open");
}

// Both forms leave the path count at its limit of 3 and the movement flag false, although the
// text form holds neither.
TEST(ModelFile, EitherFormLimitsThePathsAndClearsTheMovementFlag) {
  struct Case {
    const char* name;
    int form;
  };
  for (const Case& c : {Case{"binary", kBinary}, Case{"text", kAscii}}) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    build_small_model();
    state().calc.multi_ctrl->movement_flag = true;
    state().calc.move_paths->count = 5;
    ASSERT_EQ(store::write_model_file(dir.file("m.I7"), c.form), store::kModelFileOk);
    EXPECT_FALSE(state().calc.multi_ctrl->movement_flag);
    EXPECT_EQ(state().calc.move_paths->count, 3);
  }
}

TEST(ModelFile, TheSaveSetsTheReservedWordsAndTheWindingTurns) {
  ScratchDir dir;
  build_small_model();
  state().io.model_file->reserved_floats = {1.0f, 2.0f, 3.0f, 4.0f, 5.0f};
  state().io.model_file->reserved_ints = {1, 1};
  state().calc.multi_ctrl->movement_flag = true;
  state().calc.move_paths->count = 5;
  ASSERT_EQ(store::write_model_file(dir.file("m.I7"), kBinary), store::kModelFileOk);
  const ModelFileState& mf = *state().io.model_file;
  EXPECT_EQ(mf.reserved_floats, (std::array<float, 5>{}));
  EXPECT_EQ(mf.reserved_ints, (std::array<std::int32_t, 2>{0, 0}));
  EXPECT_FALSE(state().calc.multi_ctrl->movement_flag);
  EXPECT_EQ(state().calc.move_paths->count, 3);
  EXPECT_EQ(model::db().wb_table.value[1], 12.5f);
  EXPECT_EQ(model::db().wb_table.value[2], -2.5f);

  // The winding record: rounded turns 13 and -3, the real value in the eighth field.
  std::string bytes = read_file(dir.file("m.I7"));
  auto records = binary_records(bytes);
  const test::RecordSpan& wb = records[13];
  ASSERT_EQ(wb.length, 2u * 46u);
  auto i16_at = [&](std::size_t off) {
    std::int16_t v;
    std::memcpy(&v, bytes.data() + off, 2);
    return v;
  };
  auto f32_at = [&](std::size_t off) {
    float v;
    std::memcpy(&v, bytes.data() + off, 4);
    return v;
  };
  std::size_t slot1 = wb.offset + 4, slot2 = slot1 + 46;
  EXPECT_EQ(i16_at(slot1 + 12), 13);
  EXPECT_EQ(i16_at(slot2 + 12), -3);
  EXPECT_EQ(f32_at(slot1 + 18), 12.5f);
  EXPECT_EQ(f32_at(slot2 + 18), -2.5f);
}

TEST(ModelFile, AWindingOfAnEarlierVersionTakesItsRoundedTurns) {
  ScratchDir dir;
  build_small_model();
  std::string file = dir.file("m.I7");
  ASSERT_EQ(store::write_model_file(file, kBinary), store::kModelFileOk);
  std::string bytes = read_file(file);
  auto records = binary_records(bytes);
  std::size_t slot1 = records[13].offset + 4;
  std::memset(bytes.data() + slot1 + 18, 0, 4);  // eighth field 0, rounded turns 13
  write_file(file, bytes);
  reset_state();
  ASSERT_EQ(store::read_model_file(file, kBinary), store::kModelFileOk);
  EXPECT_EQ(model::db().wb_table.nturns[1], 13.0f);
  EXPECT_EQ(model::db().wb_table.nturns[2], -2.5f);
  EXPECT_EQ(model::db().wb_table.value[2], 0.0f);  // the copy is set back to 0
}

// ---- Refused files ---------------------------------------------------------------------------

struct Damage {
  const char* name;
  std::function<void(std::string& bytes, const std::vector<test::RecordSpan>& records)> apply;
  int status;
  std::string message;  // empty: any message
};

TEST(ModelFile, DamagedFilesAreRefusedAndLeaveTheModelAsItWas) {
  ScratchDir dir;
  build_small_model();
  std::string good_file = dir.file("good.I7");
  ASSERT_EQ(store::write_model_file(good_file, kBinary), store::kModelFileOk);
  const std::string good = read_file(good_file);
  const std::string damaged_file = dir.file("damaged.I7");
  const std::string damaged = "Model file refused: " + damaged_file + " is damaged: ";

  // Where the lists of the model stand in the file: a slot of a table record, a cell of a pool
  // record (value, then link).
  const model::ModelDb& d = model::db();
  auto slot = [](const test::RecordSpan& r, int key, std::size_t bytes_per_slot) {
    return r.offset + 4 + static_cast<std::size_t>(key - 1) * bytes_per_slot;
  };
  auto last_cell = [](const auto& pool, int head) {
    while (pool.link[static_cast<std::size_t>(head)] > 0)
      head = pool.link[static_cast<std::size_t>(head)];
    return head;
  };
  const int se1_head = d.se_table.elpntr[1];
  const int se1_last = last_cell(d.se_el_pool, se1_head);
  const int node5_head = d.nod_table.el_pntr[5];
  const int node1_last = last_cell(d.nd_el_pool, d.nod_table.el_pntr[1]);
  const int ele1_head = d.ele_table.nd_pntr[1];
  const int se1_boundary = d.se_table.ncpntr[1];
  const int sr1_head = d.sr_table.sepntr[1];
  const int se1_boundary_link = d.se_nc_pool.link[static_cast<std::size_t>(se1_boundary)];
  const int ele1_node = d.el_nd_pool.value[static_cast<std::size_t>(ele1_head)];
  auto first_in_use = [](const auto& t) {
    int k = 1;
    while (!t.in_use(k)) ++k;
    return k;
  };
  const int chain = first_in_use(d.ndchn_table);
  const int chain_end = d.ndchn_table.ncnod2[static_cast<std::size_t>(chain)];
  const int line = first_in_use(d.lin_table);
  const int element = first_in_use(d.ele_table);
  const int node_hwm = d.nod_table.hwm;
  const std::string nodes = std::to_string(node_hwm);
  const std::string points = std::to_string(d.pnt_table.hwm);
  const std::string superelements = std::to_string(d.se_table.hwm);
  auto count = [&](model::DbCounter c) { return std::to_string(d.db_counters[c]); };
  auto cells = [](const auto& pool) { return std::to_string(pool.hwm); };
  ASSERT_GT(d.se_el_pool.top, 0);  // the deleted element gave its cell back
  // Node 5's coordinates in its slot of the node record, and element 1's first reluctivity.
  auto node5_y = [&](const auto& r) { return slot(r[3], 5, 42) + 30; };
  const std::string node5_x = number_text(d.nod_table.x[5]);
  const float node5_flipped =
      std::bit_cast<float>(std::bit_cast<std::uint32_t>(d.nod_table.y[5]) ^ 0x40000000u);
  ASSERT_GT(std::fabs(node5_flipped), 100.0f);
  auto put_real = [](std::string& b, std::size_t offset, float v) {
    std::memcpy(b.data() + offset, &v, 4);
  };

  const std::vector<Damage> cases = {
      {"cut inside the header", [](std::string& b, const auto&) { b.resize(100); },
       store::kModelFileRefused,
       "Model file refused: record 1 is damaged (the file ends inside the record)"},
      {"cut after the node record", [](std::string& b, const auto& r) { b.resize(r[4].offset); },
       store::kModelFileRefused, "Model file refused: " + damaged_file + " ends before record 5"},
      {"cut in the middle of the file",
       [](std::string& b, const auto& r) { b.resize(r[r.size() / 2].offset + 6); },
       store::kModelFileRefused, ""},
      {"release record cut inside", [](std::string& b, const auto& r) { b.resize(r.back().offset + 6); },
       store::kModelFileRefused, ""},
      {"cut inside the free-key stacks",
       [](std::string& b, const auto& r) { b.resize(r[24].offset); }, store::kModelFileRefused,
       "Model file refused: " + damaged_file + " ends before record 25"},
      {"last byte missing", [](std::string& b, const auto&) { b.pop_back(); }, store::kModelFileRefused,
       ""},
      {"point high-water mark beyond its capacity",
       [](std::string& b, const auto&) { put_word(b, 4 + 8, 30501); }, store::kModelFileRefused,
       "Model file refused: point high-water mark 30501 outside 0..30500"},
      {"element count beyond its capacity",
       [](std::string& b, const auto&) { put_word(b, 4 + 15 * 4, 70001); }, store::kModelFileTooLarge,
       store::kModelTooLargeText},
      {"node count beyond its capacity",
       [](std::string& b, const auto&) { put_word(b, 4 + 6 * 4, 80001); }, store::kModelFileTooLarge,
       store::kModelTooLargeText},
      {"free-key stack top beyond its capacity",
       [](std::string& b, const auto& r) { put_word(b, r[22].offset + 4 + 7 * 4, 4001); },
       store::kModelFileRefused,
       "Model file refused: superelement free-key stack top 4001 outside 0..4000"},
      {"record length changed",
       [](std::string& b, const auto& r) {
         put_word(b, r[1].offset, 8);
         put_word(b, r[1].offset + 4 + r[1].length, 8);
       },
       store::kModelFileRefused, ""},
      {"written by a newer release",
       [](std::string& b, const auto& r) { put_word(b, r[r.size() - 2].offset + 4, 9999); },
       store::kModelFileRefused, "Model file refused: it was written by the newer release 9999"},
      {"torque curve count beyond the positions",
       [](std::string& b, const auto& r) { put_word(b, r.back().offset + 8, 801); },
       store::kModelFileRefused, "Model file refused: torque curve count 801 outside 0..800"},
      {"more records after the release number",
       [](std::string& b, const auto& r) { b += b.substr(r.back().offset); }, store::kModelFileRefused,
       ""},
      {"a text file", [](std::string& b, const auto&) { b = "not a model file\n"; },
       store::kModelFileRefused, ""},
      {"an empty file", [](std::string& b, const auto&) { b.clear(); }, store::kModelFileRefused,
       "Model file refused: " + damaged_file + " ends before record 1"},
      // The lists of the database: the first walk of a damaged one would not end.
      {"the last cell of an element list links back to the first",
       [&](std::string& b, const auto& r) { put_word(b, slot(r[10], se1_last, 8) + 4, se1_head); },
       store::kModelFileRefused,
       (damaged + "the element list of superelement 1 does not end within the " +
        count(model::NUMSEE) + " cells in use")},
      {"a flipped bit in a list head",
       [&](std::string& b, const auto& r) {
         put_word(b, slot(r[3], 5, 42) + 4, node5_head ^ 0x10000);
       },
       store::kModelFileRefused,
       (damaged + "the element list of node 5 begins at cell " +
        std::to_string(node5_head ^ 0x10000) + " outside 1.." + cells(d.nd_el_pool))},
      {"a flipped bit in a list link",
       [&](std::string& b, const auto& r) {
         put_word(b, slot(r[9], se1_boundary, 8) + 4, se1_boundary_link ^ 0x100000);
       },
       store::kModelFileRefused,
       (damaged + "the boundary list of superelement 1 links to cell " +
        std::to_string(se1_boundary_link ^ 0x100000) +
        " outside 1.." + cells(d.se_nc_pool))},
      {"a flipped bit in a key of a list",
       [&](std::string& b, const auto& r) {
         put_word(b, slot(r[7], ele1_head, 8), ele1_node ^ 0x1000);
       },
       store::kModelFileRefused,
       (damaged + "the node list of element 1 holds node " +
        std::to_string(ele1_node ^ 0x1000) +
        " outside 0.." + std::to_string(d.nod_table.hwm))},
      {"a 16-bit key of a list beyond its table",
       [&](std::string& b, const auto& r) {
         const std::int16_t se = 999;
         std::memcpy(b.data() + slot(r[12], sr1_head, 4), &se, 2);
       },
       store::kModelFileRefused,
       (damaged + "the superelement list of subregion 1 holds superelement 999 outside 0.." +
        std::to_string(d.se_table.hwm))},
      {"a list that ends with the end mark of another",
       [&](std::string& b, const auto& r) { put_word(b, slot(r[4], node1_last, 8) + 4, -2); },
       store::kModelFileRefused,
       (damaged + "the element list of node 1 ends with -2 instead of -1")},
      {"a flipped byte in the count of a pool",
       [&](std::string& b, const auto&) { put_word(b, 4 + 8 * 12, 2); },
       store::kModelFileRefused,
       (damaged + "the element list of superelement 1 does not end within the 2 cells in use")
           },
      {"the count of a pool beyond its capacity",
       [&](std::string& b, const auto&) { put_word(b, 4 + 8 * 12, 80001); },
       store::kModelFileRefused,
       "Model file refused: superelement-to-element cell count 80001 outside 0..80000"},
      // One flipped bit in the exponent of a real, and a coordinate no machine has.
      {"a node coordinate with a flipped exponent bit",
       [&](std::string& b, const auto& r) { b[node5_y(r) + 3] ^= 0x40; },
       store::kModelFileRefused,
       "Model file refused: record 4: node 5 at (" + node5_x + ", " + number_text(node5_flipped) +
           ") m lies beyond the model's extent (100 m)"},
      {"an infinite node coordinate",
       [&](std::string& b, const auto& r) {
         put_real(b, node5_y(r), std::numeric_limits<float>::infinity());
       },
       store::kModelFileRefused,
       "Model file refused: record 4: node 5 at (" + node5_x +
           ", inf) m lies beyond the model's extent (100 m)"},
      {"a stored real that is not a number",
       [&](std::string& b, const auto& r) {
         put_real(b, slot(r[6], 1, 28) + 12, std::numeric_limits<float>::quiet_NaN());
       },
       store::kModelFileRefused,
       "Model file refused: record 7 holds nan as its real number 1, which is no finite number"},
      // The keys of a record: the drawing and the mesh index with them as they stand.
      {"a flipped bit in the end node of a node chain",
       [&](std::string& b, const auto& r) {
         put_word(b, slot(r[5], chain, 16) + 8, chain_end ^ 0x20000000);
       },
       store::kModelFileRefused,
       (damaged + "node chain " + std::to_string(chain) + " ends at node " +
        std::to_string(chain_end ^ 0x20000000) + " outside -" + nodes + ".." + nodes)},
      {"a middle node of a node chain beyond the nodes",
       [&](std::string& b, const auto& r) {
         put_word(b, slot(r[5], chain, 16) + 12, -(node_hwm + 1));
       },
       store::kModelFileRefused,
       (damaged + "node chain " + std::to_string(chain) + " runs through node -" +
        std::to_string(node_hwm + 1) + " outside -" + nodes + ".." + nodes)},
      {"a point key of a line beyond the points",
       [&](std::string& b, const auto& r) {
         const std::int16_t point = 30000;
         std::memcpy(b.data() + slot(r[2], line, 8) + 6, &point, 2);
       },
       store::kModelFileRefused,
       (damaged + "line " + std::to_string(line) + " ends at point 30000 outside -" + points +
        ".." + points)},
      {"the superelement key of an element beyond the superelements",
       [&](std::string& b, const auto& r) {
         const std::int16_t se = 4000;
         std::memcpy(b.data() + slot(r[6], element, 28) + 10, &se, 2);
       },
       store::kModelFileRefused,
       (damaged + "element " + std::to_string(element) + " lies in superelement 4000 outside -" +
        superelements + ".." + superelements)},
      {"a free cell outside its pool",
       [&](std::string& b, const auto& r) { put_word(b, r[32].offset + 4, 0); },
       store::kModelFileRefused,
       (damaged + "the free-cell stack of the superelement-to-element cells holds cell 0 outside "
                  "1.." + cells(d.se_el_pool))},
  };

  // The model in memory: a different one, which every refusal leaves as it is.
  reset_state();
  int key;
  model::nxt_nkey(key);
  model::writ_nod(key, 0, 0, 0, 0, 0.5f, 0.25f, 0.0f, 0.0f);
  state().base.machine->arm_length = 0.2f;
  auto before = test::take_snapshot(dir.file("before.I7"));

  for (const Damage& c : cases) {
    std::string bytes = good;
    c.apply(bytes, binary_records(good));
    write_file(damaged_file, bytes);
    EXPECT_EQ(store::read_model_file(damaged_file, kBinary), c.status) << c.name;
    if (!c.message.empty()) {
      EXPECT_EQ(state().io.model_file->message, c.message) << c.name;
    }
    EXPECT_FALSE(state().io.model_file->message.empty()) << c.name;
    auto after = test::take_snapshot(dir.file("after.I7"));
    EXPECT_EQ(test::differences(*before, *after), "") << c.name;
  }
}

// Counts the records of a writer.
class CountingSink : public store::mf::RecordSink {
 public:
  void put_record(std::span<const std::byte>) override { ++records; }
  void put_lines(const std::vector<std::string>& lines) override {
    this->lines += lines.size();
  }
  std::size_t records = 0;
  std::size_t lines = 0;
};

// Records (binary) or lines (ASCII) of the model in memory up to the end of the second group of
// calculation records, where files of earlier releases and the ASCII form end.
CountingSink up_to_second_group(store::mf::Form form) {
  CountingSink sink;
  store::mf::ModelImage m = store::mf::live_image();
  std::unique_ptr<store::mf::Walker> w = store::mf::make_writer(form, sink);
  store::mf::walk_header(*w, m);
  store::mf::walk_tables(*w, m, store::mf::TurnsStyle::ModelFile);
  store::mf::walk_calc_first(*w, m);
  store::mf::walk_parameter_tables(*w, m);
  store::mf::walk_calc_second(*w, m);
  return sink;
}

// The binary model file `file`, written from the model in memory, cut after its database
// records: a file of the earliest releases. False when it holds no more than those.
bool cut_after_database(const std::string& file) {
  CountingSink tables;
  store::mf::ModelImage m = store::mf::live_image();
  std::unique_ptr<store::mf::Walker> w = store::mf::make_writer(store::mf::Form::Binary, tables);
  store::mf::walk_header(*w, m);
  store::mf::walk_tables(*w, m, store::mf::TurnsStyle::ModelFile);
  const std::string bytes = read_file(file);
  const auto records = binary_records(bytes);
  if (tables.records >= records.size()) return false;
  write_file(file, bytes.substr(0, records[tables.records].offset));
  return true;
}

TEST(ModelFile, AFileThatEndsAfterTheSecondCalculationGroupRestoresWithoutAMessage) {
  ScratchDir dir;
  build_small_model();
  state().calc.result_values->torque = 12.5f;  // a word of the closing records
  std::string file = dir.file("motor.I7");
  ASSERT_EQ(store::write_model_file(file, kBinary), store::kModelFileOk);
  auto before = test::take_snapshot(dir.file("before.I7"));
  const std::size_t kept = up_to_second_group(store::mf::Form::Binary).records;
  const std::string bytes = read_file(file);
  const auto records = binary_records(bytes);
  ASSERT_LT(kept, records.size());
  write_file(dir.file("early.I7"), bytes.substr(0, records[kept].offset));

  reset_state();
  state().io.model_file->message = "kept";
  testing::internal::CaptureStderr();
  EXPECT_EQ(store::read_model_file(dir.file("early.I7"), kBinary), store::kModelFileOk);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(state().io.model_file->message, "");
  auto after = test::take_snapshot(dir.file("after.I7"));
  EXPECT_TRUE(after->database == before->database);
  EXPECT_TRUE(*after->teeth_feet == *before->teeth_feet);
  // The closing words keep the values they held: the defaults after a reset.
  EXPECT_EQ(state().calc.result_values->torque, 0.0f);

  // Cut one byte later, inside the first closing record: refused, the model stays.
  write_file(dir.file("cut.I7"), bytes.substr(0, records[kept].offset + 5));
  auto kept_model = test::take_snapshot(dir.file("kept.I7"));
  EXPECT_EQ(store::read_model_file(dir.file("cut.I7"), kBinary), store::kModelFileRefused);
  EXPECT_EQ(state().io.model_file->message,
            "Model file refused: record " + std::to_string(kept + 1) +
                " is damaged (the file ends inside the record)");
  EXPECT_EQ(test::differences(*kept_model, *test::take_snapshot(dir.file("again.I7"))), "");
}

// The records of the model in memory as a writer of the form lays them out: after each record
// the number of records and of lines written so far.
class BoundarySink : public store::mf::RecordSink {
 public:
  void put_record(std::span<const std::byte>) override { ends.push_back(ends.size() + 1); }
  void put_lines(const std::vector<std::string>& lines) override {
    line_count += lines.size();
    ends.push_back(line_count);
  }
  std::vector<std::size_t> ends;  // binary: records, ASCII: lines, up to each record's end
  std::size_t line_count = 0;
};

TEST(ModelFile, AFileCutShortIsRefusedUnlessItEndsWhereOlderFilesEnd) {
  ScratchDir dir;
  build_small_model();
  state().calc.result_values->torque = 12.5f;
  for (const auto form : {store::mf::Form::Binary, store::mf::Form::Ascii}) {
    const bool binary = form == store::mf::Form::Binary;
    SCOPED_TRACE(binary ? "binary" : "ASCII");
    // The records up to each place where a file may end, and all of them.
    BoundarySink sink;
    store::mf::ModelImage m = store::mf::live_image();
    auto w = store::mf::make_writer(form, sink);
    store::mf::walk_header(*w, m);
    store::mf::walk_tables(*w, m, store::mf::TurnsStyle::ModelFile);
    const std::size_t database = sink.ends.size();
    store::mf::walk_calc_first(*w, m);
    store::mf::walk_parameter_tables(*w, m);
    store::mf::walk_calc_second(*w, m);
    const std::size_t second = sink.ends.size();
    store::mf::walk_closing(*w, m);
    const std::size_t release = sink.ends.size();
    store::mf::walk_torque_curve(*w, m);
    store::mf::walk_run_list(*w, m);
    const std::size_t all = sink.ends.size();
    ASSERT_GT(second, database + 2);
    ASSERT_EQ(release > second, binary);

    const std::string file = dir.file(binary ? "m.I7" : "m.I7A");
    ASSERT_EQ(store::write_model_file(file, binary ? kBinary : kAscii), store::kModelFileOk);
    const std::string good = read_file(file);
    const auto records = binary ? binary_records(good) : decltype(binary_records(good)){};
    ASSERT_EQ(binary ? records.size() : all, all);
    // The file up to the end of its first `kept` records.
    auto cut_after = [&](std::size_t kept) {
      if (kept == all) return good;
      if (binary) return good.substr(0, records[kept].offset);
      std::size_t p = 0;
      for (std::size_t k = 0; k < sink.ends[kept - 1]; ++k) p = good.find('\n', p) + 1;
      return good.substr(0, p);
    };

    struct Cut {
      const char* name;
      std::size_t kept;
      bool read;
      int chars = 0;  // characters (bytes) kept of the next record, or lost of the last one
    };
    std::vector<Cut> cuts = {
        {"after the database (the older layout)", database, true},
        {"one record after the database", database + 1, false},
        {"in the middle of the first calculation group", (database + second) / 2, false},
        {"one record before the end of the second group", second - 1, false},
        {"after the second group (the ASCII form, earlier releases)", second, true},
        {"the whole file", all, true},
        {"inside the last record of the database", database, false, -3},
        {"inside the first record after the database", database, false, 5},
        {"inside the last record of the second group", second, false, -3},
    };
    if (binary) {
      cuts.push_back({"one record after the second group", second + 1, false});
      cuts.push_back({"one record before the release number", release - 1, false});
      cuts.push_back({"after the release number (earlier releases)", release, true});
    }
    for (const Cut& c : cuts) {
      SCOPED_TRACE(c.name);
      const std::string cut_file = dir.file(binary ? "cut.I7" : "cut.I7A");
      std::string text = cut_after(c.kept);
      if (c.chars < 0) text.resize(text.size() - static_cast<std::size_t>(-c.chars));
      if (c.chars > 0) text = good.substr(0, text.size() + static_cast<std::size_t>(c.chars));
      write_file(cut_file, text);
      // The model held before the reading: another one, which a refusal leaves as it was.
      reset_state();
      int key;
      model::nxt_nkey(key);
      model::writ_nod(key, 0, 0, 0, 0, 0.5f, 0.25f, 0.0f, 0.0f);
      auto held = test::take_snapshot(dir.file("held.I7"));
      const int status = store::read_model_file(cut_file, binary ? kBinary : kAscii);
      const std::string& message = state().io.model_file->message;
      if (c.read) {
        EXPECT_EQ(status, store::kModelFileOk) << message;
        continue;
      }
      EXPECT_EQ(status, store::kModelFileRefused);
      // The message names the file and where it ends (a cut inside the last lines of the ASCII
      // form may leave its empty records out whole).
      const std::string where =
          c.chars == 0 ? cut_file + " ends before record " + std::to_string(c.kept + 1)
          : binary     ? "(the file ends inside the record)"
                       : cut_file + " ends ";
      EXPECT_NE(message.find(where), std::string::npos) << message;
      EXPECT_EQ(test::differences(*held, *test::take_snapshot(dir.file("after.I7"))), "");
    }
    build_small_model();
    state().calc.result_values->torque = 12.5f;
  }
}

TEST(ModelFile, AReadAfterARefusedOneStartsFromTheModelInMemory) {
  // A refused file has filled records of the reader's copy before its fault; the next reader
  // takes what the file lacks from the model in memory, not from that copy.
  ScratchDir dir;
  build_small_model();
  state().calc.result_values->torque = 12.5f;
  std::string file = dir.file("motor.I7");
  ASSERT_EQ(store::write_model_file(file, kBinary), store::kModelFileOk);
  const std::string bytes = read_file(file);
  const auto records = binary_records(bytes);
  const std::size_t kept = up_to_second_group(store::mf::Form::Binary).records;
  ASSERT_LT(kept + 1, records.size());
  write_file(dir.file("early.I7"), bytes.substr(0, records[kept].offset));
  write_file(dir.file("cut.I7"), bytes.substr(0, records.back().offset + 6));

  reset_state();
  state().calc.result_values->torque = 3.0f;
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(store::read_model_file(dir.file("cut.I7"), kBinary), store::kModelFileRefused);
    EXPECT_EQ(state().calc.result_values->torque, 3.0f) << round;
    EXPECT_EQ(store::read_model_file(dir.file("early.I7"), kBinary), store::kModelFileOk) << round;
    EXPECT_EQ(state().calc.result_values->torque, 3.0f) << round;
    EXPECT_GT(state().model.db->nod_table.hwm, 0) << round;
  }
}

TEST(ModelFile, AReadLeavesNoRecordAboveItsHighWaterMarks) {
  // A refused file of a larger model leaves its records in the reader's copy; the copy of the
  // next reading holds the model in memory up to its high-water marks only, and the file read
  // into it must not find those records above its own.
  ScratchDir dir;
  build_small_model();
  ASSERT_EQ(store::write_model_file(dir.file("small.I7"), kBinary), store::kModelFileOk);
  const int small_nodes = model::db().nod_table.hwm;
  for (int k = 0; k < 20; ++k) model::add_el_to_nd(model::test::add_node(0.1f, 0.01f * k), 1);
  const int large_nodes = model::db().nod_table.hwm;
  ASSERT_EQ(store::write_model_file(dir.file("large.I7"), kBinary), store::kModelFileOk);
  const std::string large = read_file(dir.file("large.I7"));
  write_file(dir.file("cut.I7"), large.substr(0, binary_records(large).back().offset + 6));

  reset_state();
  EXPECT_EQ(store::read_model_file(dir.file("cut.I7"), kBinary), store::kModelFileRefused);
  ASSERT_EQ(store::read_model_file(dir.file("small.I7"), kBinary), store::kModelFileOk);
  const model::ModelDb& d = model::db();
  ASSERT_EQ(d.nod_table.hwm, small_nodes);
  for (int k = small_nodes + 1; k <= large_nodes; ++k) {
    EXPECT_FALSE(d.nod_table.in_use(k)) << k;
    EXPECT_EQ(d.nod_table.el_pntr[static_cast<std::size_t>(k)], 0) << k;
  }
  // A node written at the next key above is a new record, not a duplicated key.
  EXPECT_EQ(model::test::stop_text([&] {
              model::writ_nod(small_nodes + 1, 0, 0, 0, 0, 0.2f, 0.0f, 0.0f, 0.0f);
            }),
            "<no stop>");
}

TEST(ModelFile, AModelWithReferencesToDeletedRecordsIsReadAsTheSaveWroteIt) {
  // The compaction before a save turns a reference to a deleted record into 0 and cuts the
  // lists short that held it: the file must load again.
  ScratchDir dir;
  build_small_model();
  model::ModelDb& d = model::db();
  int deleted = 1;
  while (d.ele_table.in_use(deleted)) ++deleted;
  ASSERT_LE(deleted, d.ele_table.hwm);
  model::add_el_to_nd(1, deleted);
  model::add_el_to_se(1, deleted);
  store::DbCheckList list;
  store::compress_model_db(list);
  EXPECT_FALSE(list.consistent());
  std::string file = dir.file("motor.I7");
  ASSERT_EQ(store::write_model_file(file, kBinary), store::kModelFileOk);
  reset_state();
  EXPECT_EQ(store::read_model_file(file, kBinary), store::kModelFileOk)
      << state().io.model_file->message;
}

TEST(ModelFile, TheLastReadingCanBeTakenBack) {
  ScratchDir dir;
  build_small_model();
  std::string file = dir.file("motor.I7");
  ASSERT_EQ(store::write_model_file(file, kBinary), store::kModelFileOk);
  reset_state();
  model::test::add_node(0.5f, 0.25f);
  state().base.machine->arm_length = 0.2f;
  auto before = test::take_snapshot(dir.file("before.I7"));
  ASSERT_EQ(store::read_model_file(file, kBinary), store::kModelFileOk);
  ASSERT_NE(test::differences(*before, *test::take_snapshot(dir.file("read.I7"))), "");
  store::mf::take_back_last_reading();
  EXPECT_EQ(test::differences(*before, *test::take_snapshot(dir.file("after.I7"))), "");
  // Only right after the reading: a second call changes nothing.
  store::mf::take_back_last_reading();
  EXPECT_EQ(test::differences(*before, *test::take_snapshot(dir.file("again.I7"))), "");
}

// The records a reading took the place of belong to the state it read into: a new state
// (the start of every test, a new run) has no reading to take back.
TEST(ModelFile, ANewStateHasNoReadingToTakeBack) {
  ScratchDir dir;
  build_small_model();
  std::string file = dir.file("motor.I7");
  ASSERT_EQ(store::write_model_file(file, kBinary), store::kModelFileOk);
  reset_state();
  model::test::add_node(0.5f, 0.25f);
  ASSERT_EQ(store::read_model_file(file, kBinary), store::kModelFileOk);
  reset_state();
  auto fresh = test::take_snapshot(dir.file("fresh.I7"));
  store::mf::take_back_last_reading();
  EXPECT_EQ(test::differences(*fresh, *test::take_snapshot(dir.file("after.I7"))), "");
}

TEST(ModelFile, AFileOfTheOlderLayoutRestoresItsDatabase) {
  ScratchDir dir;
  build_small_model();
  std::string file = dir.file("db.I7");
  ASSERT_EQ(store::write_model_file_old_version(file), store::kModelFileOk);
  auto before = test::take_snapshot(dir.file("before.I7"));
  reset_state();
  EXPECT_EQ(store::read_model_file(file, kBinary), store::kModelFileOk)
      << state().io.model_file->message;
  auto after = test::take_snapshot(dir.file("after.I7"));
  EXPECT_TRUE(after->database == before->database);
}

TEST(ModelFile, AnAsciiFileThatEndsAtARecordBoundaryAfterTheDatabaseIsRead) {
  ScratchDir dir;
  build_small_model();
  std::string file = dir.file("m.I7A");
  ASSERT_EQ(store::write_model_file(file, kAscii), store::kModelFileOk);
  auto before = test::take_snapshot(dir.file("before.I7"));
  const std::string good = read_file(file);
  // The lines of the header and the database records, and one more record after them.
  CountingSink db;
  {
    store::mf::ModelImage m = store::mf::live_image();
    auto w = store::mf::make_writer(store::mf::Form::Ascii, db);
    store::mf::walk_header(*w, m);
    store::mf::walk_tables(*w, m, store::mf::TurnsStyle::ModelFile);
  }
  auto cut_after = [&](std::size_t lines) {
    std::size_t p = 0;
    for (std::size_t k = 0; k < lines; ++k) p = good.find('\n', p) + 1;
    return good.substr(0, p);
  };
  reset_state();
  write_file(dir.file("early.I7A"), cut_after(db.lines));
  EXPECT_EQ(store::read_model_file(dir.file("early.I7A"), kAscii), store::kModelFileOk)
      << state().io.model_file->message;
  auto after = test::take_snapshot(dir.file("after.I7"));
  EXPECT_TRUE(after->database == before->database);
  // One line less: the end falls inside the database records.
  write_file(dir.file("short.I7A"), cut_after(db.lines - 1));
  EXPECT_EQ(store::read_model_file(dir.file("short.I7A"), kAscii), store::kModelFileRefused);
}

// The model in memory as an ASCII model file, written without the writer's check of its values:
// a file of a damaged disk or of another program's making.
class LineSink : public store::mf::RecordSink {
 public:
  void put_record(std::span<const std::byte>) override {}
  void put_lines(const std::vector<std::string>& lines) override {
    for (const std::string& line : lines) text += line + "\n";
  }
  std::string text;
};
std::string unchecked_ascii_file() {
  LineSink sink;
  store::mf::ModelImage m = store::mf::live_image();
  auto w = store::mf::make_writer(store::mf::Form::Ascii, sink);
  store::mf::walk_model_file(*w, m);
  return sink.text;
}

TEST(ModelFile, DamagedAsciiFilesAreRefused) {
  ScratchDir dir;
  build_small_model();
  std::string file = dir.file("m.I7A");
  ASSERT_EQ(store::write_model_file(file, kAscii), store::kModelFileOk);
  const std::string good = read_file(file);
  // The same model with the element list of superelement 1 closed into a ring.
  model::ModelDb& d = model::db();
  int last = d.se_table.elpntr[1];
  while (d.se_el_pool.link[static_cast<std::size_t>(last)] > 0)
    last = d.se_el_pool.link[static_cast<std::size_t>(last)];
  d.se_el_pool.link[static_cast<std::size_t>(last)] = d.se_table.elpntr[1];
  ASSERT_EQ(store::write_model_file(dir.file("ring.I7A"), kAscii), store::kModelFileOk);
  const std::string ring = read_file(dir.file("ring.I7A"));
  // A real that is not a number, and a node no machine has (before, both were taken).
  build_small_model();
  model::db().se_table.conduc[1] = std::numeric_limits<float>::quiet_NaN();
  write_file(dir.file("nan.I7A"), unchecked_ascii_file());
  build_small_model();
  model::db().nod_table.y[2] = 1.0e10f;
  write_file(dir.file("far.I7A"), unchecked_ascii_file());
  reset_state();
  auto before = test::take_snapshot(dir.file("before.I7"));
  struct Case {
    const char* name;
    std::string text;
    const char* message;
  };
  std::string bad_number = good;
  bad_number.replace(good.find('\n') + 1, 10, "      abcd");
  const std::vector<Case> cases = {
      {"cut after 20 lines",
       good.substr(0,
                   [&] {
                     std::size_t p = 0;
                     for (int k = 0; k < 20; ++k) p = good.find('\n', p) + 1;
                     return p;
                   }()),
       nullptr},
      {"a letter in the last record", good.substr(0, good.size() - 3) + " X\n", nullptr},
      {"a letter in a count", bad_number, nullptr},
      {"lines after the last record", good + "  1  2  3\n", nullptr},
      {"binary data", std::string("\0\0\0\0", 4) + good, nullptr},
      {"an element list closed into a ring", ring, nullptr},
      {"a superelement's conductivity that is not a number", read_file(dir.file("nan.I7A")),
       " holds nan as its real number 3, which is no finite number"},
      {"a node far beyond the model's extent", read_file(dir.file("far.I7A")),
       ": node 2 at (0.01, 1e+10) m lies beyond the model's extent (100 m)"},
  };
  for (const Case& c : cases) {
    write_file(dir.file("bad.I7A"), c.text);
    EXPECT_EQ(store::read_model_file(dir.file("bad.I7A"), kAscii), store::kModelFileRefused) << c.name;
    EXPECT_TRUE(state().io.model_file->message.starts_with("Model file refused: ")) << c.name;
    if (c.message != nullptr) {
      EXPECT_TRUE(state().io.model_file->message.ends_with(c.message))
          << c.name << ": " << state().io.model_file->message;
    }
    auto after = test::take_snapshot(dir.file("after.I7"));
    EXPECT_EQ(test::differences(*before, *after), "") << c.name;
  }
}

TEST(ModelFile, AModelTooLargeEndsABatchRun) {
  ScratchDir dir;
  std::string file = dir.file("m.I7");
  ASSERT_EQ(store::write_model_file(file, kBinary), store::kModelFileOk);
  std::string bytes = read_file(file);
  put_word(bytes, 4 + 12 * 4, 80001);  // NUMNC
  write_file(file, bytes);
  EXPECT_EQ(store::read_model_file(file, kBinary), store::kModelFileTooLarge);
  state().msk.masks->run_mode = 1;
  try {
    store::read_model_file(file, kBinary);
    ADD_FAILURE() << "no stop";
  } catch (const ProgramStop& e) {
    EXPECT_EQ(e.message(), store::kModelTooLargeText);
  }
}

TEST(ModelFile, ClearingTheWorkBufferEmptiesFlagsListsAndStacksOnly) {
  build_small_model();
  model::ModelDb& d = model::db();
  auto counters = d.db_counters;
  float x = d.nod_table.x[3];
  int hwm = d.ele_table.hwm;
  store::clear_wrkbuf();
  EXPECT_EQ(d.db_counters, counters);
  EXPECT_EQ(d.ele_table.hwm, hwm);
  EXPECT_EQ(d.nod_table.x[3], x);
  for (int k = 1; k <= hwm; ++k) {
    EXPECT_EQ(d.ele_table.flag[static_cast<std::size_t>(k)], 0);
    EXPECT_EQ(d.ele_table.nd_pntr[static_cast<std::size_t>(k)], 0);
  }
  EXPECT_EQ(d.nod_table.el_pntr[3], 0);
  EXPECT_EQ(d.el_nd_pool.value[1], 0);
  EXPECT_EQ(d.se_table.elpntr[1], 0);
  EXPECT_EQ(d.wb_table.srpntr[1], 0);
  EXPECT_EQ(d.mc_table.flag[1], 0);
  EXPECT_EQ(d.cf_table.head[1], 0);
  EXPECT_EQ(d.nod_table.top, 0);
  EXPECT_EQ(d.ele_table.top, 0);
  EXPECT_EQ(d.pnt_table.top, 0);
}

TEST(ModelFile, AFileOfANewerLayoutIsRefused) {
  ScratchDir dir;
  std::string file = dir.file("m.I7");
  ASSERT_EQ(store::write_model_file(file, kBinary), store::kModelFileOk);
  state().io.model_file->data_layout_no = 800;
  EXPECT_EQ(store::read_model_file(file, kBinary), store::kModelFileRefused);
  EXPECT_EQ(state().io.model_file->message,
            "Model file refused: its layout 800 is newer than this program reads");
}

TEST(ModelFile, AFailedSaveLeavesTheFileOnDiskAsItWas) {
  ScratchDir dir;
  build_small_model();
  std::string file = dir.file("m.I7");
  ASSERT_EQ(store::write_model_file(file, kBinary), store::kModelFileOk);
  std::string saved = read_file(file);
  // A count the tables cannot hold stops the save half way.
  state().model.teeth_feet->count = 201;
  EXPECT_EQ(store::write_model_file(file, kBinary), store::kModelFileNotSaved);
  EXPECT_EQ(state().io.model_file->message,
            "Model file not saved: number of teeth foot nodes 201 outside -2147483648..200");
  EXPECT_TRUE(read_file(file) == saved);
  EXPECT_FALSE(std::filesystem::exists(file + ".saving"));
  // A folder that does not exist.
  EXPECT_EQ(store::write_model_file(dir.file("none/m.I7"), kBinary), store::kModelFileNotSaved);
  EXPECT_TRUE(state().io.model_file->message.starts_with("Model file not saved: cannot create "));
}

TEST(ModelFile, AModelHoldingAValueThatIsNoFiniteNumberDoesNotReplaceItsFile) {
  // Before, a field solution of B = -nan was saved over the good model, whose next opening
  // refused it ("record 4 holds nan as its real number 5"): the model was lost.
  struct Case {
    const char* what;
    int form;
    std::function<void()> damage;
    std::string message;
  };
  const Case cases[] = {
      {"a node potential that is not a number", kBinary,
       [] { model::db().nod_table.vp_re[2] = std::numeric_limits<float>::quiet_NaN(); },
       "record 4 would hold nan as its real number 11, which is no finite number"},
      {"an infinite current density", kBinary,
       [] { model::db().se_table.curd_re[1] = -std::numeric_limits<float>::infinity(); },
       "record 9 would hold -inf as its real number 5, which is no finite number"},
      {"a node potential that is not a number, in ASCII form", kAscii,
       [] { model::db().nod_table.vp_re[2] = std::numeric_limits<float>::quiet_NaN(); },
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    build_small_model();
    const std::string file = dir.file("m.I7");
    ASSERT_EQ(store::write_model_file(file, c.form), store::kModelFileOk);
    const std::string saved = read_file(file);
    c.damage();
    EXPECT_EQ(store::write_model_file(file, c.form), store::kModelFileNotSaved);
    const std::string& message = state().io.model_file->message;
    EXPECT_TRUE(message.starts_with("Model file not saved: record ")) << message;
    if (!c.message.empty()) {
      EXPECT_EQ(message, "Model file not saved: " + c.message);
    }
    EXPECT_TRUE(read_file(file) == saved);
    EXPECT_FALSE(std::filesystem::exists(file + ".saving"));
    // The model on disk opens as it was saved.
    EXPECT_EQ(store::read_model_file(file, c.form), store::kModelFileOk)
        << state().io.model_file->message;
  }
}

TEST(ModelFile, TheOlderLayoutInAsciiFormIsWrittenInBinaryForm) {
  ScratchDir dir;
  build_small_model();
  std::string name = dir.file("old.I7A");
  int unit = 0;
  file_open(name, kFormText, kModeNew, unit);
  state().io.file_units->model_unit = unit;
  state().io.file_dir_table->model_file_form = kAscii;
  ASSERT_EQ(store::save_wrkbuf_old_version(), store::kModelFileOk);
  std::string bytes = read_file(name);
  EXPECT_EQ(binary_records(bytes).size(), 35u);
  EXPECT_EQ(word_at(bytes, 0), 276);
  EXPECT_EQ(state().io.units->is_formatted(unit), false);
}

// ---- Older layouts --------------------------------------------------------------------------

// A binary record rebuilt with some 32-bit fields of each slot stored in 16 bits, as the older
// layouts keep them: `wide` are the offsets of those fields within a slot of `slot` bytes.
std::string narrowed(std::string_view payload, std::size_t slot, std::vector<std::size_t> wide) {
  std::string out;
  for (std::size_t at = 0; at + slot <= payload.size(); at += slot) {
    for (std::size_t k = 0; k < slot;) {
      if (std::find(wide.begin(), wide.end(), k) != wide.end()) {
        out.append(payload.substr(at + k, 2));  // the low half, little-endian
        k += 4;
      } else {
        out.push_back(payload[at + k]);
        ++k;
      }
    }
  }
  return out;
}

std::string framed(const std::string& payload) {
  std::string out(4, '\0');
  put_word(out, 0, static_cast<std::int32_t>(payload.size()));
  return out + payload + out;
}

TEST(ModelFile, OlderLayoutsWithSixteenBitKeysAreWidenedWithTheirSign) {
  struct Case {
    std::int32_t layout;
    // record index -> (slot size, offsets of the 16-bit items)
    std::map<std::size_t, std::pair<std::size_t, std::vector<std::size_t>>> narrow;
  };
  const Case cases[] = {
      {740, {{3, {42, {18, 22}}}, {24, {4, {0}}}, {27, {4, {0}}}, {32, {4, {0}}}}},
      {7,
       {{3, {42, {18, 22}}},
        {4, {8, {0}}},
        {5, {16, {4, 8, 12}}},
        {7, {8, {0}}},
        {8, {46, {8}}},
        {9, {8, {0}}},
        {10, {8, {0, 4}}},
        {23, {4, {0}}},
        {24, {4, {0}}},
        {25, {4, {0}}},
        {27, {4, {0}}},
        {28, {4, {0}}},
        {32, {4, {0}}}}},
  };
  for (const Case& c : cases) {
    reset_state();
    ScratchDir dir;
    build_small_model();
    model::db().nod_table.per_nd[2] = -5;
    model::db().ndchn_table.ncnod1[1] = -5;
    std::string file = dir.file("old.I7");
    ASSERT_EQ(store::write_model_file_old_version(file), store::kModelFileOk);
    std::string bytes = read_file(file);
    auto records = binary_records(bytes);
    std::string older;
    for (std::size_t r = 0; r < records.size(); ++r) {
      std::string_view payload =
          std::string_view(bytes).substr(records[r].offset + 4, records[r].length);
      auto it = c.narrow.find(r);
      older += it == c.narrow.end()
                   ? framed(std::string(payload))
                   : framed(narrowed(payload, it->second.first, it->second.second));
    }
    write_file(dir.file("older.I7"), older);

    auto expected = test::take_snapshot(dir.file("expected.I7"));
    store::mf::ModelStaging staging;
    store::mf::FileInput input;
    ASSERT_TRUE(input.load(dir.file("older.I7")));
    auto reader = store::mf::make_reader(store::mf::Form::Binary, input);
    reader->layout = c.layout;
    try {
      store::mf::walk_header(*reader, staging.image());
      store::mf::walk_tables(*reader, staging.image(), store::mf::TurnsStyle::ModelFile);
      store::mf::expect_end(*reader, input);
    } catch (const store::mf::Abort& a) {
      FAIL() << "layout " << c.layout << ": " << a.message;
    }
    staging.commit();
    EXPECT_EQ(model::db().nod_table.per_nd[2], -5) << c.layout;
    EXPECT_EQ(model::db().ndchn_table.ncnod1[1], -5) << c.layout;
    auto got = test::take_snapshot(dir.file("got.I7"));
    EXPECT_TRUE(got->database == expected->database) << "layout " << c.layout;
  }
}

TEST(ModelFile, AnAsciiFileOfAnOldLayoutIsReadWithoutTheQuestionInBatch) {
  ScratchDir dir;
  build_small_model();
  std::string file = dir.file("m.I7A");
  ASSERT_EQ(store::write_model_file(file, kAscii), store::kModelFileOk);
  auto before = test::take_snapshot(dir.file("before.I7"));
  reset_state();
  state().base.control->batch_mode = 1;
  state().io.model_file->data_layout_no = 739;
  ASSERT_EQ(store::read_model_file(file, kAscii), store::kModelFileOk) << state().io.model_file->message;
  auto after = test::take_snapshot(dir.file("after.I7"));
  EXPECT_TRUE(after->database == before->database);
}

// The ASCII form reads the items that the binary form of the older layouts keeps in 16 bits with
// the formats of their 32-bit twins: every digit of the file stands in the model.
TEST(ModelFile, AnAsciiFileOfAnOlderLayoutKeepsItsWordsWhole) {
  ScratchDir dir;
  build_small_model();
  model::db().nod_table.sv_pntr[1] = 40000;
  model::db().nod_table.sv_pntr[2] = -40000;
  const std::string file = dir.file("m.I7A");
  ASSERT_EQ(store::write_model_file(file, kAscii), store::kModelFileOk);
  reset_state();
  state().io.model_file->data_layout_no = 740;
  ASSERT_EQ(store::read_model_file(file, kAscii), store::kModelFileOk)
      << state().io.model_file->message;
  EXPECT_EQ(model::db().nod_table.sv_pntr[1], 40000);
  EXPECT_EQ(model::db().nod_table.sv_pntr[2], -40000);
}

// ---- The loss positions ----------------------------------------------------------------------

TEST(ModelFile, LossPositionsAreThinnedToAtMost201) {
  struct Case {
    int n, step, stored;
  };
  for (const Case& c :
       {Case{0, 1, 0}, Case{1, 1, 1}, Case{199, 1, 199}, Case{200, 1, 200}, Case{201, 2, 100},
        Case{250, 2, 125}, Case{450, 3, 150}, Case{800, 4, 200}}) {
    store::mf::LossThinning t = store::mf::loss_thinning(c.n);
    EXPECT_EQ(t.step, c.step) << c.n;
    EXPECT_EQ(t.stored, c.stored) << c.n;
  }
}

TEST(ModelFile, WriterAndReaderAgreeOnTheLossColumns) {
  ScratchDir dir;
  for (bool coinciding : {false, true}) {
    reset_state();
    build_small_model();
    test::set_loss_results(201, 3);
    calc::LossLists& l = *state().calc.loss_lists;
    // The last two kept positions (199 and 201) coincide.
    if (coinciding) l.loss_pos_table[200] = l.loss_pos_table[198];
    std::vector<float> positions(l.loss_pos_table.begin(), l.loss_pos_table.begin() + 202);
    std::string file = dir.file("loss.I7");
    ASSERT_EQ(store::write_model_file(file, kBinary), store::kModelFileOk);
    calc::LossArrays original = *state().calc.loss_arrays;
    reset_state();
    ASSERT_EQ(store::read_model_file(file, kBinary), store::kModelFileOk) << state().io.model_file->message;
    const calc::LossLists& r = *state().calc.loss_lists;
    ASSERT_EQ(r.loss_pos_count, 100);
    calc::LossArrays& a = *state().calc.loss_arrays;
    // The element extent is the largest element key (9: the small model's 8 elements leave one
    // key free), as the run allocates it, so a read model keeps the arrays it was saved with.
    EXPECT_EQ(a.el_fe_induction_1.extents(), (std::array<int, 4>{9, 101, 1, 3}));
    EXPECT_EQ(a.el_fe_induction_1.extents()[0], original.el_fe_induction_1.extents()[0]);
    for (int j = 1; j <= 101; ++j) {
      int p = 1 + 2 * (j - 1);
      float want = positions[static_cast<std::size_t>(p - 1)];
      if (coinciding && j == 100) want = 0.5f * (positions[196] + positions[200]);
      EXPECT_EQ(r.loss_pos_table[static_cast<std::size_t>(j - 1)], want) << j;
      for (int layer = 1; layer <= 3; ++layer)
        for (int e = 1; e <= 8; ++e) {
          ASSERT_EQ(a.el_fe_induction_1.at(e, j, 1, layer),
                    original.el_fe_induction_1.at(e, p, 1, layer));
          ASSERT_EQ(a.el_fe_induction_2.at(e, j, 1, layer),
                    original.el_fe_induction_2.at(e, p, 1, layer));
          ASSERT_EQ(a.eddy_cu_vpot.at(e, j, 1, layer), original.eddy_cu_vpot.at(e, p, 1, layer));
        }
      ASSERT_EQ(a.el_magn_induction_2.at(2, j, 1, 1), original.el_magn_induction_2.at(2, p, 1, 1));
    }
  }
}

TEST(ModelFile, ALossArrayThatIsTooSmallIsWrittenWithZeros) {
  ScratchDir dir;
  build_small_model();
  state().calc.loss_arrays->el_fe_induction_1.release();
  state().calc.loss_arrays->eddy_cu_vpot.allocate(4, 2, 1, 1);  // fewer elements and positions
  state().calc.loss_arrays->eddy_cu_vpot.at(3, 2, 1, 1) = 2.5f;
  std::string file = dir.file("m.I7");
  ASSERT_EQ(store::write_model_file(file, kBinary), store::kModelFileOk);
  reset_state();
  ASSERT_EQ(store::read_model_file(file, kBinary), store::kModelFileOk);
  calc::LossArrays& a = *state().calc.loss_arrays;
  EXPECT_EQ(a.el_fe_induction_1.at(5, 2, 1, 1), 0);
  EXPECT_EQ(a.eddy_cu_vpot.at(3, 2, 1, 1), 2.5f);
  EXPECT_EQ(a.eddy_cu_vpot.at(3, 3, 1, 1), 0.0f);
  EXPECT_EQ(a.eddy_cu_vpot.at(7, 2, 1, 1), 0.0f);
}

// The current amplitudes of the windings a run feeds (windings 1 and 2 of the small model, 10 A
// and 20 A) through a save and a load, whatever the order of the run's list: the model file
// keeps one amplitude per winding by its place, and the list itself with the amplitude of each
// entry. A program started anew gets the list back, each entry with the amplitude of the
// winding it names; without a list each winding's amplitude is the entry at its place among
// the windings (the entry the definition of its current writes and a run of every winding in
// key order takes).
TEST(ModelFile, EachWindingKeepsItsOwnAmplitudeWhateverTheOrderOfTheRunList) {
  struct Case {
    const char* name;
    std::vector<std::int32_t> saved_list;  // the run's list at the save (winding keys)
    bool list_held;                        // the reading program holds that list still
    std::array<float, 2> read;             // the first two entries after the load
  } cases[] = {
      {"the list in key order", {1, 2}, false, {10.0f, 20.0f}},
      {"the list in another order, a new program", {2, -1}, false, {20.0f, 10.0f}},
      {"the list in another order, held", {2, -1}, true, {20.0f, 10.0f}},
      {"no list", {}, false, {10.0f, 20.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    reset_state();
    build_small_model();
    auto set_list = [&c] {
      calc::MultiWdgTab& t = *state().calc.multi_wdg;
      t.key_count = static_cast<std::int32_t>(c.saved_list.size());
      for (std::size_t i = 0; i < c.saved_list.size(); ++i) {
        t.kind[i] = calc::kSrcWinding;
        t.keys[i] = c.saved_list[i];
      }
    };
    set_list();
    calc::MultiWdgTab& t = *state().calc.multi_wdg;
    for (std::size_t i = 0; i < 2; ++i) {
      const std::int32_t key = c.saved_list.empty() ? static_cast<std::int32_t>(i + 1)
                                                    : std::abs(c.saved_list[i]);
      t.amplitude[i] = 10.0f * static_cast<float>(key);
    }
    std::string file = dir.file("m.I7");
    ASSERT_EQ(store::write_model_file(file, kBinary), store::kModelFileOk);
    const std::string written = read_file(file);

    reset_state();
    if (c.list_held) set_list();
    ASSERT_EQ(store::read_model_file(file, kBinary), store::kModelFileOk);
    const calc::MultiWdgTab& read = *state().calc.multi_wdg;
    EXPECT_EQ(read.amplitude[0], c.read[0]);
    EXPECT_EQ(read.amplitude[1], c.read[1]);
    ASSERT_EQ(read.key_count, static_cast<std::int32_t>(c.saved_list.size()));
    for (std::size_t i = 0; i < c.saved_list.size(); ++i) {
      EXPECT_EQ(read.keys[i], c.saved_list[i]);
      EXPECT_EQ(read.kind[i], calc::kSrcWinding);
    }
    // Saved again, the file is the same.
    ASSERT_EQ(store::write_model_file(file, kBinary), store::kModelFileOk);
    EXPECT_TRUE(read_file(file) == written);
  }
}

// A run's list as a current-waveform file and a source region give it (superelement 1 with
// its own current density, then windings 2, reversed, and 1 with their phase angles), read in
// a program started anew: every entry comes back with its kind, key, amplitude and phase, the
// entries evaluated per position with them, and the result column of each winding is found
// again. The list of a program that held another one before is replaced by the file's.
TEST(ModelFile, TheRunListComesBackWithTheModel) {
  struct Entry {
    std::int32_t kind, key;
    float amplitude, phase;
  };
  const std::vector<Entry> list = {{calc::kSrcSuperelement, 1, 3.5e6f, 0.0f},
                                   {calc::kSrcWinding, -2, 20.0f, 120.0f},
                                   {calc::kSrcWinding, 1, 10.0f, 240.0f}};
  ScratchDir dir;
  reset_state();
  build_small_model();
  calc::MultiWdgTab& t = *state().calc.multi_wdg;
  t.key_count = 3;
  t.count_pos = 2;
  for (std::size_t i = 0; i < list.size(); ++i) {
    t.kind[i] = list[i].kind;
    t.keys[i] = list[i].key;
    t.amplitude[i] = list[i].amplitude;
    t.phases[i] = list[i].phase;
  }
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  mc.num_windings = 3;
  mc.pos_wdg_count = 3;
  std::string file = dir.file("m.I7");
  ASSERT_EQ(store::write_model_file(file, kBinary), store::kModelFileOk);

  reset_state();
  calc::MultiWdgTab& held = *state().calc.multi_wdg;
  held.key_count = held.count_pos = 4;
  for (std::size_t i = 0; i < 4; ++i) {
    held.kind[i] = calc::kSrcWinding;
    held.keys[i] = static_cast<std::int32_t>(4 - i);
  }
  ASSERT_EQ(store::read_model_file(file, kBinary), store::kModelFileOk)
      << state().io.model_file->message;
  const calc::MultiWdgTab& read = *state().calc.multi_wdg;
  ASSERT_EQ(read.key_count, 3);
  EXPECT_EQ(read.count_pos, 2);
  for (std::size_t i = 0; i < list.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(read.kind[i], list[i].kind);
    EXPECT_EQ(read.keys[i], list[i].key);
    EXPECT_EQ(read.amplitude[i], list[i].amplitude);
    EXPECT_EQ(read.phases[i], list[i].phase);
  }
  EXPECT_EQ(calc::observed_winding_column(2), 2);
  EXPECT_EQ(calc::observed_winding_column(1), 3);

  // A list that its tables cannot hold is refused, and the model stays as it was read.
  const std::string bytes = read_file(file);
  const test::RecordSpan last = binary_records(bytes).back();
  struct Damage {
    std::size_t word;  // in the list's record
    std::int32_t value;
    const char* message;
  } damages[] = {
      {0, 201, "Model file refused: number of entries of the run's list 201 outside 1..200"},
      {0, 0, "Model file refused: number of entries of the run's list 0 outside 1..200"},
      {1, -1, "Model file refused: number of the run's entries per position -1 outside 0..200"},
      {7, 201, "Model file refused: key of the run's list 201 outside -200..200"},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.message);
    std::string damaged = bytes;
    put_word(damaged, last.offset + 4 + 4 * d.word, d.value);
    write_file(dir.file("damaged.I7"), damaged);
    EXPECT_EQ(store::read_model_file(dir.file("damaged.I7"), kBinary), store::kModelFileRefused);
    EXPECT_TRUE(state().io.model_file->message.starts_with(d.message))
        << state().io.model_file->message;
    EXPECT_EQ(state().calc.multi_wdg->key_count, 3);
  }
}

// The relative length of the magnets that the magnet scan found (superelement 2 of the small
// model magnetised, 2.5 times the iron length) as a model read in a program started anew has
// it: the total magnet length of the magnet data sheet (this length times the armature length)
// is the one the saved model had. The ASCII form has no word for it and gives 1, the value of a
// program started anew.
TEST(ModelFile, TheRelativeMagnetLengthOfTheMagnetScanIsKept) {
  struct Case {
    int form;
    float read;
  } cases[] = {{kBinary, 2.5f}, {kAscii, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    ScratchDir dir;
    reset_state();
    build_small_model();
    model::ModelDb& d = model::db();
    d.se_table.rlength[2] = 2.5f;
    for (std::int32_t e : model::se_element_keys(2))
      d.ele_table.mag_1[static_cast<std::size_t>(e)] = 1.0f;
    int found = 0, status = 0;
    model::scan_se_magnets(found, status);
    ASSERT_EQ(found, 1);
    ASSERT_EQ(model::magnet_scan().length, 2.5f);
    std::string file = dir.file("m.I7");
    ASSERT_EQ(store::write_model_file(file, c.form), store::kModelFileOk);
    reset_state();
    ASSERT_EQ(store::read_model_file(file, c.form), store::kModelFileOk)
        << state().io.model_file->message;
    EXPECT_EQ(model::magnet_scan().length, c.read);
  }
}

// The magnet segment width the designer set (m.magsegwid, 4 mm here) as a model read in a
// program started anew has it: the binary form keeps it in the first of its magnet-loss words,
// so that a magnet-loss evaluation after the load takes the width of the saved model. Before,
// the width was lost and read back as 0. The ASCII form has no word for it and gives 0, the
// value of a program started anew.
TEST(ModelFile, TheMagnetSegmentWidthIsKept) {
  struct Case {
    int form;
    float read;
  } cases[] = {{kBinary, 0.004f}, {kAscii, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    ScratchDir dir;
    reset_state();
    build_small_model();
    state().model.magnet->seg_width = 0.004f;
    std::string file = dir.file("m.I7");
    ASSERT_EQ(store::write_model_file(file, c.form), store::kModelFileOk);
    reset_state();
    ASSERT_EQ(store::read_model_file(file, c.form), store::kModelFileOk)
        << state().io.model_file->message;
    EXPECT_EQ(state().model.magnet->seg_width, c.read);
  }
}

// The conductivity of the conductor data sheet (m.conduct, 3.7e7 S/m here) as a model read in
// a program started anew has it: the binary form keeps it in the last word of the FE control
// record, which files written before held as 0; such a file (a model saved with 0 writes the
// same word) leaves the conductivity the program holds, as does the ASCII form, which has no
// word for it. Before, the binary form came back with the program's 1e7 as well.
TEST(ModelFile, TheConductorConductivityIsKept) {
  struct Case {
    const char* name;
    int form;
    float saved, held, read;
  } cases[] = {{"binary", kBinary, 3.7e7f, 1.0e7f, 3.7e7f},
               {"binary, a file without the word", kBinary, 0.0f, 2.0e7f, 2.0e7f},
               {"ASCII", kAscii, 3.7e7f, 1.0e7f, 1.0e7f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    reset_state();
    build_small_model();
    state().model.magnet->conduct = c.saved;
    std::string file = dir.file("m.I7");
    ASSERT_EQ(store::write_model_file(file, c.form), store::kModelFileOk);
    reset_state();
    state().model.magnet->conduct = c.held;
    ASSERT_EQ(store::read_model_file(file, c.form), store::kModelFileOk)
        << state().io.model_file->message;
    EXPECT_EQ(state().model.magnet->conduct, c.read);
  }
}

// The axial length of the magnet segments the designer set (m.magseglen, 20 mm here) as a
// model read in a program started anew has it: the binary form keeps it beside the width, so
// that a magnet-loss evaluation after the load takes the length of the saved model. Before, it
// was not written and came back as the program's start value 1 m. A file that holds 0 there
// (every file written before the length was kept) gives the iron length (80 mm); the ASCII form
// has no word for it and gives the start value.
TEST(ModelFile, TheMagnetSegmentLengthIsKept) {
  struct Case {
    int form;
    float set, read;
  } cases[] = {{kBinary, 0.02f, 0.02f}, {kBinary, 0.0f, 0.08f}, {kAscii, 0.02f, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.form) + " " + std::to_string(c.set));
    ScratchDir dir;
    reset_state();
    build_small_model();
    state().base.machine->arm_length = 80.0f;
    control().ctrl_word_block.set_real(kWordMagnLength, c.set);
    std::string file = dir.file("m.I7");
    ASSERT_EQ(store::write_model_file(file, c.form), store::kModelFileOk);
    reset_state();
    ASSERT_EQ(store::read_model_file(file, c.form), store::kModelFileOk)
        << state().io.model_file->message;
    EXPECT_FLOAT_EQ(control().ctrl_word_block.real(kWordMagnLength), c.read);
  }
}

// A model read from a file that holds no magnet segment (the ASCII form; a binary file of an
// earlier release, which ends after the database) takes nothing of the segment of the model
// held before: its width and length are those of a program started anew, and the magnet-loss
// evaluation takes the width of the widest magnet of the model read (superelement 2 of the
// small model magnetised), as in a program started anew. Before, the width (4 mm) and the
// length (20 mm) of the model held before stayed, and so did its magnet scan (50 mm wide).
TEST(ModelFile, ALoadTakesNothingOfTheMagnetSegmentOfTheModelHeldBefore) {
  for (const bool ascii : {true, false}) {
    SCOPED_TRACE(ascii ? "ASCII" : "earlier release");
    ScratchDir dir;
    reset_state();
    build_small_model();
    model::ModelDb& d = model::db();
    for (std::int32_t e : model::se_element_keys(2))
      d.ele_table.mag_1[static_cast<std::size_t>(e)] = 1.0f;
    std::string file = dir.file("m.I7");
    ASSERT_EQ(store::write_model_file(file, ascii ? kAscii : kBinary), store::kModelFileOk);
    if (!ascii) {
      ASSERT_TRUE(cut_after_database(file));
    }
    // A program started anew reads the file and evaluates.
    reset_state();
    ASSERT_EQ(store::read_model_file(file, ascii ? kAscii : kBinary), store::kModelFileOk)
        << state().io.model_file->message;
    float fresh_width = 0.0f, fresh_length = 0.0f;
    calc::magnet_segment_defaults(fresh_width, fresh_length);
    ASSERT_GT(fresh_width, 0.0f);

    // The model held before has a segment given and its magnets scanned.
    state().model.magnet->seg_width = 0.004f;
    control().ctrl_word_block.set_real(kWordMagnLength, 0.02f);
    model::magnet_scan().width = 0.05f;
    ASSERT_EQ(store::read_model_file(file, ascii ? kAscii : kBinary), store::kModelFileOk)
        << state().io.model_file->message;
    EXPECT_EQ(state().model.magnet->seg_width, 0.0f);
    EXPECT_EQ(control().ctrl_word_block.real(kWordMagnLength), kMagnLengthStart);
    float width = 0.0f, length = 0.0f;
    calc::magnet_segment_defaults(width, length);
    EXPECT_EQ(width, fresh_width);
    EXPECT_EQ(length, fresh_length);
  }
}

// The magnets a multi-position run lists for its magnet losses (superelements 2 and 1 here),
// read back in a program started anew: the next run keeps the list it finds (it lists the
// magnets only when none are listed), and each side of the machine evaluates its magnets.
TEST(ModelFile, TheMagnetsARunListedAreReadBackWithTheirSuperelements) {
  ScratchDir dir;
  build_small_model();
  calc::LossLists& lists = *state().calc.loss_lists;
  lists.magnet_se_count = 0;
  const std::vector<std::int32_t> magnets{2, 1};
  calc::list_magnet_ses(magnets);
  ASSERT_EQ(lists.magnet_se_count, 2);
  std::string file = dir.file("m.I7");
  ASSERT_EQ(store::write_model_file(file, kBinary), store::kModelFileOk);

  reset_state();
  ASSERT_EQ(store::read_model_file(file, kBinary), store::kModelFileOk);
  const calc::LossLists& read = *state().calc.loss_lists;
  ASSERT_EQ(read.magnet_se_count, 2);
  EXPECT_EQ(read.magnet_se_keys[0], 2);
  EXPECT_EQ(read.magnet_se_keys[1], 1);
  calc::list_magnet_ses(std::vector<std::int32_t>{1, 2});
  EXPECT_EQ(read.magnet_se_keys[0], 2);
  model::MovingPartLists moving;
  moving.rotor_magnet_els = {3, 4, 7, 8};   // the elements of superelement 2
  moving.stator_magnet_els = {1, 2, 5, 6};  // and of superelement 1
  const calc::SideMagnets sides = calc::listed_side_magnets(moving);
  EXPECT_EQ(sides.rotor, std::vector<std::int32_t>{2});
  EXPECT_EQ(sides.stator, std::vector<std::int32_t>{1});
}

// A model read from a file that holds no magnet lists (the ASCII form; a binary file of an
// earlier release, which ends after the database) has no magnets listed, as in a program
// started anew: the next run lists the magnets of the model read, and the loss evaluation of a
// region takes the magnet loss of its elements. Before, the lists of the model held before
// stayed (two magnets here, keyed anew from that model's elements) over magnet arrays the
// reader had emptied, and the next run kept them.
TEST(ModelFile, AFileWithoutMagnetListsTakesNoneOfTheModelHeldBefore) {
  for (const bool ascii : {true, false}) {
    SCOPED_TRACE(ascii ? "ASCII" : "earlier release");
    ScratchDir dir;
    reset_state();
    build_small_model();
    std::string file = dir.file("m.I7");
    ASSERT_EQ(store::write_model_file(file, ascii ? kAscii : kBinary), store::kModelFileOk);
    if (!ascii) {
      ASSERT_TRUE(cut_after_database(file));
    }
    // The model held before has its magnets listed by a run.
    calc::LossLists& lists = *state().calc.loss_lists;
    lists.magnet_se_count = 0;
    calc::list_magnet_ses(std::vector<std::int32_t>{2, 1});
    ASSERT_EQ(lists.magnet_se_count, 2);

    ASSERT_EQ(store::read_model_file(file, ascii ? kAscii : kBinary), store::kModelFileOk)
        << state().io.model_file->message;
    const calc::LossLists& read = *state().calc.loss_lists;
    EXPECT_EQ(read.magnet_se_count, 0);
    calc::list_magnet_ses(std::vector<std::int32_t>{1});
    ASSERT_EQ(read.magnet_se_count, 1);
    EXPECT_EQ(read.magnet_se_keys[0], 1);
  }
}

// ---- Values the reader corrects --------------------------------------------------------------

TEST(ModelFile, TheReaderCorrectsImplausibleValues) {
  ScratchDir dir;
  ProgramState& s = state();
  s.model.fe_loss->basfreq[1] = 0.0f;
  s.model.fe_loss->basfreq[2] = 2.0e6f;
  s.model.fe_loss->basind[5] = 2.2f;
  s.model.fe_loss->basind[4] = 1.0f;
  s.calc.solver->permode = -1;
  s.model.fe_loss->loss_flag = 0;
  s.calc.fe_contr->el_order_ag = 2.0f;
  s.base.machine->nskew = 4;
  s.calc.results->multi_pos = {1.0f, 2.0f, 1.0f, 0.5f};
  s.model.cad_history->slot(40).group = 5;
  s.model.cad_history->slot(3).group = 6;
  int se = model::test::add_se(1);
  model::db().se_table.e_modul[static_cast<std::size_t>(se)] = 210.0f;
  model::db().se_table.spec_weight[static_cast<std::size_t>(se)] = 7.8f;
  model::db().se_table.rlength[static_cast<std::size_t>(se)] = 0.0f;
  std::string file = dir.file("m.I7");
  ASSERT_EQ(store::write_model_file(file, kBinary), store::kModelFileOk);
  reset_state();
  // Values the file does not carry are corrected as they stand: the current shape factor of
  // the loss report, not the AC resistance factor of the conductors beside it.
  state().model.cu_loss->curr_shape_factor = 0.2f;
  state().model.cu_loss->culength[3] = 0.3f;
  ASSERT_EQ(store::read_model_file(file, kBinary), store::kModelFileOk);
  EXPECT_EQ(state().model.cu_loss->curr_shape_factor, 0.5f);
  EXPECT_EQ(state().model.cu_loss->culength[3], 0.3f);
  EXPECT_EQ(state().model.fe_loss->basfreq[1], 50.0f);
  EXPECT_EQ(state().model.fe_loss->basfreq[2], 1.0e6f);
  EXPECT_EQ(state().model.fe_loss->basind[5], 2.4f);
  EXPECT_EQ(state().model.fe_loss->basind[4], 0.0f);
  EXPECT_EQ(state().calc.solver->permode, 1);
  EXPECT_EQ(state().model.fe_loss->loss_flag, 1);
  EXPECT_EQ(state().calc.fe_contr->el_order_ag, 1.0f);
  EXPECT_EQ(state().base.machine->nskew, 4);
  EXPECT_EQ(state().calc.results->multi_pos, (std::array<float, 4>{0.0f, 2.0f, 0.0f, 0.5f}));
  EXPECT_EQ(state().model.cad_history->slot(40).group, 0);
  EXPECT_EQ(state().model.cad_history->slot(3).group, 6);
  EXPECT_FLOAT_EQ(model::db().se_table.e_modul[1], 2.1e11f);
  EXPECT_FLOAT_EQ(model::db().se_table.spec_weight[1], 7800.0f);
  EXPECT_EQ(model::db().se_table.rlength[1], 1.0f);
}

// The conductor data sheet ("conduct-data") as a saved model gives it back: every value the
// file keeps, the relative conductor length among them, in a program started anew.
TEST(ModelFile, TheConductorDataSheetKeepsItsValuesThroughASaveAndALoad) {
  ScratchDir dir;
  build_small_model();
  model::TplPar par{};
  par = {5.8e7f, 1.5f, 75.0f, 0.39f, 8.9f, 120.0f};
  model::TplGpar gpar{};
  model::TplIpar ipar{};
  model::set_conduct_data(par, gpar, ipar, 1);
  std::string file = dir.file("m.I7");
  ASSERT_EQ(store::write_model_file(file, kBinary), store::kModelFileOk);
  reset_state();
  ASSERT_EQ(store::read_model_file(file, kBinary), store::kModelFileOk);
  model::TplPar shown{};
  model::set_conduct_data(shown, gpar, ipar, 0);
  EXPECT_EQ(shown[1], 1.5f);     // relative permeability
  EXPECT_EQ(shown[2], 75.0f);    // temperature
  EXPECT_EQ(shown[3], 0.39f);    // temperature coefficient
  EXPECT_EQ(shown[4], 8.9f);     // specific weight
  EXPECT_EQ(shown[5], 120.0f);   // relative conductor length
}

// The colour scale of the flux-density plots as a model file keeps it: a scale of its own is
// read as it stands; the scale the program started from before it was mended (2.4 to 0 T, kept
// by a model whose FE control data never ran) and the older default top of 2.2 T are read as
// the start scale 0 to 2.4 T.
TEST(ModelFile, TheReaderGivesTheColourScaleItsOrder) {
  struct Case {
    float low, high, read_low, read_high;
  } cases[] = {
      {0.5f, 1.8f, 0.5f, 1.8f},
      {0.0f, 2.4f, 0.0f, 2.4f},
      {2.4f, 0.0f, 0.0f, 2.4f},
      {1.5f, 1.0f, 0.0f, 2.4f},
      {1.0f, 2.2f, 0.0f, 2.4f},
  };
  ScratchDir dir;
  const std::string file = dir.file("m.I7");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.low << " " << c.high);
    reset_state();
    state().model.fe_loss->basind[model::kColourScaleMin] = c.low;
    state().model.fe_loss->basind[model::kColourScaleMax] = c.high;
    ASSERT_EQ(store::write_model_file(file, kBinary), store::kModelFileOk);
    reset_state();
    ASSERT_EQ(store::read_model_file(file, kBinary), store::kModelFileOk);
    EXPECT_EQ(state().model.fe_loss->basind[model::kColourScaleMin], c.read_low);
    EXPECT_EQ(state().model.fe_loss->basind[model::kColourScaleMax], c.read_high);
  }
}

// The allocated bytes of a file, or -1 when the folder's file system keeps no holes (a file of
// one byte after a megabyte passed over takes the megabyte).
long long allocated_bytes(const std::string& name) {
  struct stat st {};
  return ::stat(name.c_str(), &st) == 0 ? static_cast<long long>(st.st_blocks) * 512 : -1;
}

bool keeps_holes(const ScratchDir& dir) {
  const std::string probe = dir.file("probe");
  std::FILE* fp = std::fopen(probe.c_str(), "wb");
  if (fp == nullptr) return false;
  const bool placed = ::fseeko(fp, 1 << 20, SEEK_SET) == 0 && std::fputc(1, fp) == 1;
  std::fclose(fp);
  return placed && allocated_bytes(probe) >= 0 && allocated_bytes(probe) < (1 << 19);
}

// The model file's blocks of zeros (tables at their capacity) are left as holes of the new file:
// every byte reads back as written, the file takes less of the disk.
TEST(ModelFile, BlocksOfZerosAreLeftAsHolesAndReadBackAsWritten) {
  ScratchDir dir;
  struct Case {
    const char* name;
    std::vector<std::size_t> sizes;       // the records' payloads, zeros ...
    std::vector<std::size_t> nonzero_at;  // ... but at these offsets of each payload
    bool sparse;                          // most of the file is a hole
  };
  const Case cases[] = {
      {"one large record of zeros", {std::size_t{3} << 20}, {}, true},
      {"zeros with bytes at and beside block bounds",
       {std::size_t{1} << 20},
       {0, 4091, 4095, 4096, 12288, 65535, (std::size_t{1} << 20) - 1},
       true},
      {"holes across the records' length marks", {5000, 70000, 4, 300000, 1}, {4}, true},
      {"small records only", {10, 0, 3000, 7}, {}, false},
  };
  const bool holes = keeps_holes(dir);
  for (const Case& c : cases) {
    const std::string name = dir.file("holes.I7");
    std::string expected;
    {
      store::mf::FileSink sink(name);
      for (std::size_t size : c.sizes) {
        std::vector<std::byte> payload(size, std::byte{0});
        for (std::size_t at : c.nonzero_at) {
          if (at < size) payload[at] = std::byte{0x5a};
        }
        sink.put_record(payload);
        const auto length = static_cast<std::uint32_t>(size);
        expected.append(reinterpret_cast<const char*>(&length), 4);
        expected.append(reinterpret_cast<const char*>(payload.data()), size);
        expected.append(reinterpret_cast<const char*>(&length), 4);
      }
      sink.commit();
    }
    const std::string read = read_file(name);
    ASSERT_EQ(read.size(), expected.size()) << c.name;
    EXPECT_TRUE(read == expected) << c.name;
    if (holes && c.sparse) {
      EXPECT_LT(allocated_bytes(name), static_cast<long long>(expected.size() / 4)) << c.name;
    }
  }
}

// The reader takes a file whole, whether the system tells its length (a file) or not (a pipe),
// and whatever its length against the blocks it reads in.
TEST(ModelFile, TheInputHoldsTheWholeFileOfAnyLengthAndKind) {
  ScratchDir dir;
  const auto record_of = [](std::size_t length) {
    std::string r(4, '\0');
    const auto head = static_cast<std::uint32_t>(length);
    std::memcpy(r.data(), &head, 4);
    for (std::size_t i = 0; i < length; ++i) r.push_back(static_cast<char>(i * 7 + length));
    r.append(r.data(), 4);
    return r;
  };
  for (std::size_t length : {std::size_t{0}, std::size_t{5}, std::size_t{65528},
                             std::size_t{200003}}) {
    const std::string bytes = record_of(length) + record_of(3);
    for (bool pipe : {false, true}) {
      const std::string name = dir.file(pipe ? "records.fifo" : "records.bin");
      std::filesystem::remove(name);
      std::thread writer;
      if (pipe) {
        ASSERT_EQ(::mkfifo(name.c_str(), 0600), 0);
        writer = std::thread([&] {
          std::FILE* fp = std::fopen(name.c_str(), "wb");
          if (fp == nullptr) return;
          std::fwrite(bytes.data(), 1, bytes.size(), fp);
          std::fclose(fp);
        });
      } else {
        std::FILE* fp = std::fopen(name.c_str(), "wb");
        ASSERT_NE(fp, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), fp);
        std::fclose(fp);
      }
      store::mf::FileInput input;
      const bool loaded = input.load(name);
      if (writer.joinable()) writer.join();
      ASSERT_TRUE(loaded) << input.message;
      std::vector<std::byte> record;
      ASSERT_EQ(input.next_record(record), 0) << length << (pipe ? " pipe" : " file");
      ASSERT_EQ(record.size(), length);
      if (length != 0) {
        EXPECT_EQ(std::memcmp(record.data(), bytes.data() + 4, length), 0) << length;
      }
      ASSERT_EQ(input.next_record(record), 0) << length << (pipe ? " pipe" : " file");
      EXPECT_EQ(record.size(), 3u);
      EXPECT_TRUE(input.at_end());
    }
  }
}

// An input over bytes held in memory reads them where they are: the records in their frames,
// the lines without their ends, the bytes left as they were; a load afterwards reads its file.
TEST(FileInputInMemory, ReadsTheRecordsAndLinesOfTheBytesItIsGivenAndALoadReadsItsFile) {
  const std::vector<std::string> payloads = {"abc", "", "defgh"};
  std::string framed;
  for (const std::string& payload : payloads) {
    const auto length = static_cast<std::uint32_t>(payload.size());
    char mark[4];
    std::memcpy(mark, &length, 4);
    framed.append(mark, 4).append(payload).append(mark, 4);
  }
  const std::string framed_before = framed;
  store::mf::FileInput input;
  input.view(framed);
  std::vector<std::byte> record;
  for (const std::string& payload : payloads) {
    ASSERT_EQ(input.next_record(record), 0) << input.message;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.data()), record.size()), payload);
  }
  EXPECT_TRUE(input.at_end());
  EXPECT_EQ(input.next_record(record), kIostatEnd);
  EXPECT_EQ(framed, framed_before);

  const std::string text = "first\r\nsecond\nlast";
  input.view(text);
  std::string line;
  for (const char* expected : {"first", "second", "last"}) {
    ASSERT_EQ(input.next_line(line), 0) << input.message;
    EXPECT_EQ(line, expected);
  }
  EXPECT_TRUE(input.line_unended);
  EXPECT_TRUE(input.at_end());

  ScratchDir dir;
  const std::string name = dir.file("lines.txt");
  std::FILE* fp = std::fopen(name.c_str(), "wb");
  ASSERT_NE(fp, nullptr);
  std::fputs("on disk\n", fp);
  std::fclose(fp);
  ASSERT_TRUE(input.load(name)) << input.message;
  ASSERT_EQ(input.next_line(line), 0);
  EXPECT_EQ(line, "on disk");
  EXPECT_TRUE(input.at_end());
}

namespace file_input_holes {

// Writes `bytes` as a new file whose blocks of zeros (64 kB, at block boundaries) are holes,
// as the model-file writer leaves them; the length is set at the end, so that a file may end
// in a hole.
void write_with_holes(const std::string& name, const std::string& bytes) {
  constexpr std::size_t kBlock = std::size_t{1} << 16;
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  for (std::size_t at = 0; at < bytes.size(); at += kBlock) {
    const std::size_t n = std::min(kBlock, bytes.size() - at);
    if (bytes.find_first_not_of('\0', at) >= at + n) continue;
    ASSERT_EQ(::pwrite(fd, bytes.data() + at, n, static_cast<off_t>(at)),
              static_cast<ssize_t>(n));
  }
  ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(bytes.size())), 0);
  ::close(fd);
}

std::string framed(const std::vector<std::string>& payloads) {
  std::string bytes;
  for (const std::string& payload : payloads) {
    const auto length = static_cast<std::uint32_t>(payload.size());
    char mark[4];
    std::memcpy(mark, &length, 4);
    bytes.append(mark, 4).append(payload).append(mark, 4);
  }
  return bytes;
}

}  // namespace file_input_holes

// A load reads a file with holes as the bytes it stands for: the zeros of a hole at the start,
// in the middle and at the end, a record that spans data and holes, files small and large, and
// a load over an earlier load and a view after it.
TEST(FileInputHoles, ALoadReadsTheZerosOfTheHolesAndTheDataAroundThem) {
  using file_input_holes::framed;
  const std::string mb(std::size_t{1} << 20, '\0');
  std::string spanning = mb + "data between holes" + mb;
  spanning[700000] = 'x';
  const std::vector<std::vector<std::string>> files = {
      {mb + mb, "small", std::string(300000, 'd')},     // a hole first
      {"head", spanning, mb + mb + mb},                 // holes inside, a hole at the end
      {std::string(3 << 20, 'e')},                      // no hole
      {"a small file"},
      {mb.substr(0, 3 << 16), "end"}};                  // a hole in a short file
  ScratchDir dir;
  store::mf::FileInput input;
  std::vector<std::byte> record;
  for (std::size_t f = 0; f < files.size(); ++f) {
    SCOPED_TRACE("file " + std::to_string(f));
    const std::string name = dir.file("holes" + std::to_string(f) + ".bin");
    file_input_holes::write_with_holes(name, framed(files[f]));
    ASSERT_TRUE(input.load(name)) << input.message;
    for (const std::string& payload : files[f]) {
      ASSERT_EQ(input.next_record(record), 0) << input.message;
      ASSERT_EQ(record.size(), payload.size());
      EXPECT_TRUE(std::memcmp(record.data(), payload.data(), payload.size()) == 0);
    }
    EXPECT_TRUE(input.at_end());
    EXPECT_EQ(input.next_record(record), kIostatEnd);
  }
  const std::string held = framed({"in memory"});
  input.view(held);
  ASSERT_EQ(input.next_record(record), 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.data()), record.size()), "in memory");
  EXPECT_TRUE(input.at_end());
}

// A source whose length the system does not tell (a pipe here; a device such as /dev/zero
// named as a model file is the same) is read up to the most a load takes: one that gives more
// is refused with its name, not read on until memory runs out; one within it is read whole.
TEST(FileInputUnsized, APipeThatGivesMoreThanTheMostALoadTakesIsRefused) {
  using file_input_holes::framed;
  constexpr std::size_t kMost = std::size_t{1} << 20;
  struct Case {
    const char* name;
    std::string bytes;  // what the pipe gives
    bool loaded;
  };
  const std::vector<Case> cases = {
      {"more than the most", std::string(5 * kMost, '\0'), false},
      {"a record within it", framed({"a record from a pipe"}), true},
  };
  // The writer of a pipe whose reader stopped gets EPIPE, not the signal that ends the test.
  struct sigaction ignore {}, before {};
  ignore.sa_handler = SIG_IGN;
  ASSERT_EQ(::sigaction(SIGPIPE, &ignore, &before), 0);
  ScratchDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string pipe = dir.file("pipe.I7");
    std::filesystem::remove(pipe);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::thread writer([&] {
      const int fd = ::open(pipe.c_str(), O_WRONLY);
      if (fd < 0) return;
      for (std::size_t at = 0; at < c.bytes.size();) {
        const ssize_t n = ::write(fd, c.bytes.data() + at, c.bytes.size() - at);
        if (n <= 0) break;
        at += static_cast<std::size_t>(n);
      }
      ::close(fd);
    });
    store::mf::FileInput input;
    const bool loaded = input.load(pipe, kMost);
    writer.join();
    EXPECT_EQ(loaded, c.loaded) << input.message;
    if (c.loaded) {
      std::vector<std::byte> record;
      ASSERT_EQ(input.next_record(record), 0) << input.message;
      EXPECT_EQ(record.size(), std::string("a record from a pipe").size());
    } else {
      EXPECT_EQ(input.message, "cannot read " + pipe +
                                   ": it is no file of a known length and gives more than 1048576 bytes");
    }
  }
  ::sigaction(SIGPIPE, &before, nullptr);
}

// What the ASCII form does not carry takes the value of a program started anew that reads the
// file, not that of the model held before: the model read is the model saved, whichever model
// the program held when it read it.
TEST(ModelFile, AnAsciiFileGivesTheRecordsOfTheBinaryFormOnlyTheirStartValues) {
  struct Case {
    const char* name;
    std::function<void(ProgramState&)> set;  // the value a model held before had
    std::function<float(ProgramState&)> get;
  };
  const std::vector<Case> cases = {
      {"number of paths", [](ProgramState& s) { s.calc.move_paths->count = 2; },
       [](ProgramState& s) { return static_cast<float>(s.calc.move_paths->count); }},
      {"points of the fast run's force path", [](ProgramState& s) { s.calc.fc_path->count = 4; },
       [](ProgramState& s) { return static_cast<float>(s.calc.fc_path->count); }},
      {"identification psi range", [](ProgramState& s) { s.calc.ident_grid->psi_ranges[0] = 80.0f; },
       [](ProgramState& s) { return s.calc.ident_grid->psi_ranges[0]; }},
      {"identification word", [](ProgramState& s) { s.calc.multi_ctrl->ident_words[1] = 3; },
       [](ProgramState& s) { return static_cast<float>(s.calc.multi_ctrl->ident_words[1]); }},
      {"first slot sides", [](ProgramState& s) { s.model.slot_sides->count_1 = 5; },
       [](ProgramState& s) { return static_cast<float>(s.model.slot_sides->count_1); }},
      {"winding temperature", [](ProgramState& s) { s.base.machine->winding_temp = 120.0f; },
       [](ProgramState& s) { return s.base.machine->winding_temp; }},
      {"loss operating points", [](ProgramState& s) { s.calc.multi_loss->count = 6; },
       [](ProgramState& s) { return static_cast<float>(s.calc.multi_loss->count); }},
      // Start values other than 0: the closing records of the binary form.
      {"base frequency of curve 1",
       [](ProgramState& s) { s.model.mc_key_curves->mck_base_freq[1] = 400.0f; },
       [](ProgramState& s) { return s.model.mc_key_curves->mck_base_freq[1]; }},
      {"temperature of material set 1",
       [](ProgramState& s) { s.model.therm_materials->temperature[0] = 90.0f; },
       [](ProgramState& s) { return s.model.therm_materials->temperature[0]; }},
      {"thermal menu value", [](ProgramState& s) { s.model.therm_materials->menu_scalars[0] = 9.0f; },
       [](ProgramState& s) { return s.model.therm_materials->menu_scalars[0]; }},
  };
  ScratchDir dir;
  build_small_model();
  const std::string file = dir.file("b.I7A");
  ASSERT_EQ(store::write_model_file(file, kAscii), store::kModelFileOk);
  std::vector<float> start;
  {
    std::unique_ptr<ProgramState> started = store::started_state();
    for (const Case& c : cases) start.push_back(c.get(*started));
  }
  for (const Case& c : cases) c.set(state());
  for (std::size_t k = 0; k < cases.size(); ++k)
    ASSERT_NE(cases[k].get(state()), start[k]) << cases[k].name;

  ASSERT_EQ(store::read_model_file(file, kAscii), store::kModelFileOk)
      << state().io.model_file->message;
  for (std::size_t k = 0; k < cases.size(); ++k)
    EXPECT_EQ(cases[k].get(state()), start[k]) << cases[k].name;
  EXPECT_EQ(start[7], 50.0f);  // the start values come from the defaults, not from zeros
  EXPECT_EQ(start[8], 20.0f);
  // The file reads back as it was written.
  ASSERT_EQ(store::write_model_file(dir.file("again.I7A"), kAscii), store::kModelFileOk);
  EXPECT_EQ(read_file(dir.file("again.I7A")), read_file(file));
}

// The rows of a counted table behind its count are not in the file, whose count (or, in the
// ASCII form, the start value of a count of the binary form only) a load sets: a load over
// another model leaves them as a program started anew that reads the file has them, not with
// the other model's rows (which a reader looking past the count, or a count raised later
// without rows written, took for this model's).
TEST(ModelFile, ALoadLeavesTheRowsBehindEachCountAsAProgramStartedAnewHasThem) {
  // Every row of the counted tables holds 7, as if the model held before had filled them all.
  auto fill_rows = [](ProgramState& s) {
    calc::MovePathTab& paths = *s.calc.move_paths;
    for (auto* words : {&paths.points, &paths.word_1, &paths.word_2}) words->fill(7);
    for (auto* coords : {&paths.coord_1, &paths.coord_2})
      for (auto& path : *coords) path.fill(7.0f);
    fill_column(s.calc.fc_path->x, 7.0f);
    fill_column(s.calc.fc_path->y, 7.0f);
    for (auto& column : s.calc.multi_mu->a_columns) column.fill(7.0f);
    for (auto& column : s.calc.multi_mu->b_columns) column.fill(7.0f);
    for (auto& column : s.calc.multi_loss->columns) column.fill(7.0f);
    s.model.slot_sides->keys.fill({7, 7});
    for (auto& values : s.grf.plot_buffers->values) fill_column(values, 7.0f);
    s.model.teeth_feet->keys.fill(7);
    for (auto& e : s.model.tpl_entries->entries) {
      e.x = e.y = 7.0f;
      e.codes.fill(7);
      e.name = FixedText<10>("seven");
      e.row.fill(7.0f);
    }
    calc::IdentGrid& grid = *s.calc.ident_grid;
    for (auto* column : {&grid.currents, &grid.magnet_flux}) column->fill(7.0f);
    grid.angles.fill(7.0f);
    for (auto* table : {&grid.ld, &grid.lq})
      for (auto& row : *table) row.fill(7.0f);
    s.calc.loss_lists->loss_pos_table.fill(7.0f);
    s.calc.multi_pos->results.pos_value.fill(7.0f);
    for (auto& row : s.calc.multi_pos->results.noload) row.fill(7.0f);
  };
  for (int form : {kBinary, kAscii}) {
    SCOPED_TRACE(form == kBinary ? "binary form" : "ASCII form");
    ScratchDir dir;
    reset_state();
    build_small_model();  // a count of each table, with rows behind it
    test::set_loss_results(3, 1);
    const std::string file = dir.file(form == kBinary ? "m.I7" : "m.I7A");
    ASSERT_EQ(store::write_model_file(file, form), store::kModelFileOk);
    reset_state();
    ASSERT_EQ(store::read_model_file(file, form), store::kModelFileOk)
        << state().io.model_file->message;
    const auto fresh = test::take_snapshot(dir.file("fresh.I7"));

    fill_rows(state());
    ASSERT_NE(test::differences(*fresh, *test::take_snapshot(dir.file("filled.I7"))), "");
    ASSERT_EQ(store::read_model_file(file, form), store::kModelFileOk)
        << state().io.model_file->message;
    EXPECT_EQ(test::differences(*fresh, *test::take_snapshot(dir.file("again.I7"))), "");
  }
}

// The reader's repairs of the values it reads (the copy of the winding turns set back to 0, a
// multi-position result of exactly 1.0 taken for none, the convergence limit and the magnet
// loss word reset): an ASCII file of a model loads as its binary twin does.
TEST(ModelFile, TheAsciiFormOfAModelLoadsAsItsBinaryForm) {
  struct Value {
    const char* name;
    std::function<float()> get;
  };
  const std::vector<Value> values = {
      {"turns of winding 1", [] { return model::db().wb_table.nturns[1]; }},
      {"turns of winding 2", [] { return model::db().wb_table.nturns[2]; }},
      {"copy of the turns of winding 1", [] { return model::db().wb_table.value[1]; }},
      {"copy of the turns of winding 2", [] { return model::db().wb_table.value[2]; }},
      {"multi-position result 1", [] { return state().calc.results->multi_pos[0]; }},
      {"multi-position result 2", [] { return state().calc.results->multi_pos[1]; }},
      {"multi-position result 3", [] { return state().calc.results->multi_pos[2]; }},
      {"multi-position result 4", [] { return state().calc.results->multi_pos[3]; }},
      {"convergence limit", [] { return state().calc.solver->maxcop; }},
      {"magnet loss word", [] { return state().model.magnet->loss_word; }},
  };
  ScratchDir dir;
  build_small_model();  // windings of 12.5 and -2.5 turns
  state().calc.results->multi_pos = {1.0f, 2.0f, 1.0f, 0.5f};
  state().calc.solver->maxcop = 0.05f;
  state().model.magnet->loss_word = 3.0f;
  ASSERT_EQ(store::write_model_file(dir.file("m.I7"), kBinary), store::kModelFileOk);
  ASSERT_EQ(store::write_model_file(dir.file("m.I7A"), kAscii), store::kModelFileOk);
  auto load = [&](const std::string& name, int form) {
    reset_state();
    EXPECT_EQ(store::read_model_file(dir.file(name), form), store::kModelFileOk)
        << state().io.model_file->message;
    std::vector<float> got;
    for (const Value& v : values) got.push_back(v.get());
    return got;
  };
  const std::vector<float> binary = load("m.I7", kBinary);
  // The binary form's repairs (by hand): turns 12.5 and -2.5, their copies 0, results 0, 2, 0,
  // 0.5, the limit 1e-4, the loss word 0.
  EXPECT_EQ(binary, (std::vector<float>{12.5f, -2.5f, 0.0f, 0.0f, 0.0f, 2.0f, 0.0f, 0.5f,
                                        1.0e-4f, 0.0f}));
  const std::vector<float> ascii = load("m.I7A", kAscii);
  for (std::size_t k = 0; k < values.size(); ++k)
    EXPECT_EQ(ascii[k], binary[k]) << values[k].name;
}

}  // namespace
}  // namespace model_file_test
}  // namespace quelm::io
