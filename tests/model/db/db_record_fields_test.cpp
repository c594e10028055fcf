// Every field of the node, superelement, subregion, winding and element records on each road it
// travels: written and read back, rewritten, cleared with the tables, and through the model
// file. Each record holds a value of its own in every field, so that a field a road leaves out
// shows as a difference.
#include <gtest/gtest.h>

#include <string>

#include "base/control_state.h"
#include "base/program_state.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "store/defaults/db_reset.h"
#include "store/modelfile/model_file.h"
#include "support/test_support.h"

namespace quelm::io {
namespace db_record_fields_test {
namespace {

using model::EleFields;
using model::kByKey;
using model::NodFields;
using model::SeFields;
using model::SeMechFields;
using model::SrFields;
using model::WbFields;

constexpr int kBinary = 1;
constexpr int kAscii = 2;

SeFields se_record() {
  SeFields f;
  f.col = 3;
  f.mcv_typ = 4;
  f.cond_typ = 5;
  f.vel_sys = 6;
  f.srkey = 7;
  f.velo_1 = 1.5f;
  f.velo_2 = -2.5f;
  f.conduc = 5.8e7f;
  f.rlength = 0.95f;
  f.curd_re = 1.25e6f;
  f.curd_im = -3.5e5f;
  return f;
}

// Colour and relative length are the columns of the electromagnetic set.
SeMechFields se_mech_record() {
  SeMechFields f;
  f.col = se_record().col;
  f.rlength = se_record().rlength;
  f.e_modul = 2.1e11f;
  f.poisson = 0.3f;
  f.spec_weight = 7850.0f;
  f.damping_x = 0.01f;
  f.damping_y = 0.02f;
  f.th_conduct = 45.0f;
  f.th_capacity = 460.0f;
  f.expansion = 1.2e-5f;
  f.temperature = 80.0f;
  f.fill_factor = 0.97f;
  return f;
}

SrFields sr_record() {
  SrFields f;
  f.type = 3;
  f.col = 9;
  f.name = "PhA1";
  f.curdir = -1;
  f.wbkey = 2;
  f.nturns = 12;
  f.word = 5;
  f.area = 1.5e-4f;
  f.cur_re = 10.0f;
  f.cur_im = -2.0f;
  f.volt_re = 3.0f;
  f.volt_im = 4.0f;
  return f;
}

WbFields wb_record() {
  WbFields f;
  f.col = 11;
  f.name = "WdgU";
  f.nturns = 24.5f;
  f.first_srkey = 1;
  f.word = 2;
  f.value = 6.0f;
  f.cur_re = 7.0f;
  f.cur_im = -1.0f;
  f.volt_re = 230.0f;
  f.volt_im = 15.0f;
  f.extra_1 = 0.5f;
  f.extra_2 = 0.25f;
  return f;
}

EleFields ele_record(int se) { return EleFields{2, -se, 0.5f, 0.25f, 1.1f, -0.9f}; }

NodFields nod_record() { return NodFields{3, -7, 4, 0.125f, -0.0625f, 1.5e-3f, -2.5e-4f}; }

struct Keys {
  int nod = 0, se = 0, sr = 0, wb = 0, ele = 0;
};

Keys write_records() {
  Keys k;
  model::nxt_nkey(k.nod);
  model::writ_nod(k.nod, nod_record());
  model::nxt_sekey(k.se);
  model::writ_se(k.se, se_record());
  int key = k.se;
  SeMechFields mech;
  model::read_se_me(kByKey, key, mech);
  model::rewr_se_me(k.se, se_mech_record());
  model::nxt_srkey(k.sr);
  model::writ_sr(k.sr, sr_record());
  model::nxt_wbkey(k.wb);
  model::writ_wb(k.wb, wb_record());
  model::nxt_ekey(k.ele);
  model::writ_ele(k.ele, ele_record(k.se));
  return k;
}

template <class Fields, class Read>
Fields read_back(int key, Read read) {
  Fields f;
  read(kByKey, key, f);
  return f;
}

SeFields read_em(int key) { return read_back<SeFields>(key, model::read_se); }
SeMechFields read_mech(int key) { return read_back<SeMechFields>(key, model::read_se_me); }
SrFields read_sr(int key) { return read_back<SrFields>(key, model::read_sr); }
WbFields read_wb(int key) { return read_back<WbFields>(key, model::read_wb); }
NodFields read_nod(int key) {
  NodFields f;
  model::read_nod_raw(kByKey, key, f);
  return f;
}
EleFields read_ele(int key) {
  EleFields f;
  model::read_ele_sign(kByKey, key, f);
  return f;
}

TEST(RecordFields, WrittenRecordsReadBackInEveryField) {
  const Keys k = write_records();
  EXPECT_TRUE(read_nod(k.nod) == nod_record());
  EXPECT_TRUE(read_em(k.se) == se_record());
  EXPECT_TRUE(read_mech(k.se) == se_mech_record());
  EXPECT_TRUE(read_sr(k.sr) == sr_record());
  EXPECT_TRUE(read_wb(k.wb) == wb_record());
  EXPECT_TRUE(read_ele(k.ele) == ele_record(k.se));
  // The reader with single values gives the superelement key without its sign.
  int key = k.ele, type = 0, se = 0;
  float r1 = 0, r2 = 0, m1 = 0, m2 = 0;
  model::read_ele(kByKey, key, type, se, r1, r2, m1, m2);
  EXPECT_TRUE((EleFields{type, se, r1, r2, m1, m2}) == ele_record(-k.se));
  // The readers with single values, cartesian and polar.
  int bc = 0, per = 0, sv = 0;
  float x = 0, y = 0, vr = 0, vi = 0;
  key = k.nod;
  model::read_nod(kByKey, key, 0, bc, per, sv, x, y, vr, vi);
  EXPECT_TRUE((NodFields{bc, per, sv, x, y, vr, vi}) == nod_record());
  float r = 0, phi = 0;
  model::read_nod(kByKey, key, kCoordPolar, bc, per, sv, r, phi, vr, vi);
  model::rewr_nod(key, kCoordPolar, bc, per, sv, r, phi, vr, vi);
  const NodFields polar = read_nod(k.nod);
  EXPECT_NEAR(polar.x, nod_record().x, 1e-6f);
  EXPECT_NEAR(polar.y, nod_record().y, 1e-6f);
}

TEST(RecordFields, RewrittenRecordsReplaceEveryField) {
  Keys k;
  model::nxt_nkey(k.nod);
  model::writ_nod(k.nod, NodFields{});
  model::nxt_sekey(k.se);
  model::writ_se(k.se, SeFields{});
  model::nxt_srkey(k.sr);
  model::writ_sr(k.sr, SrFields{});
  model::nxt_wbkey(k.wb);
  model::writ_wb(k.wb, WbFields{});
  model::nxt_ekey(k.ele);
  model::writ_ele(k.ele, EleFields{});

  read_nod(k.nod);
  model::rewr_nod(k.nod, nod_record());
  read_em(k.se);
  model::rewr_se(k.se, se_record());
  read_mech(k.se);
  model::rewr_se_me(k.se, se_mech_record());
  read_sr(k.sr);
  model::rewr_sr(k.sr, sr_record());
  read_wb(k.wb);
  model::rewr_wb(k.wb, wb_record());
  read_ele(k.ele);
  model::rewr_ele(k.ele, ele_record(k.se));

  EXPECT_TRUE(read_em(k.se) == se_record());
  EXPECT_TRUE(read_mech(k.se) == se_mech_record());
  EXPECT_TRUE(read_sr(k.sr) == sr_record());
  EXPECT_TRUE(read_wb(k.wb) == wb_record());
  EXPECT_TRUE(read_ele(k.ele) == ele_record(k.se));
  EXPECT_TRUE(read_nod(k.nod) == nod_record());
}

TEST(RecordFields, ClearedTablesHoldTheClearedRecordInEveryField) {
  const Keys k = write_records();
  store::init_counters();
  model::ModelDb& d = model::db();
  // The slots of the records written before, taken again without writing them.
  for (auto* flag : {&d.nod_table.flag, &d.se_table.flag, &d.sr_table.flag, &d.wb_table.flag,
                     &d.ele_table.flag})
    (*flag)[1] = 1;
  d.nod_table.hwm = d.se_table.hwm = d.sr_table.hwm = d.wb_table.hwm = d.ele_table.hwm = 1;
  ASSERT_EQ(k.nod, 1);
  ASSERT_EQ(k.se, 1);
  ASSERT_EQ(k.sr, 1);
  ASSERT_EQ(k.wb, 1);
  ASSERT_EQ(k.ele, 1);

  SeFields se;
  se.vel_sys = -1;  // no velocity system
  SeMechFields mech;
  mech.temperature = 20.0f;
  SrFields sr;
  sr.name = "----";
  WbFields wb;
  wb.name = "----";
  wb.word = -1;
  EXPECT_TRUE(read_em(1) == se);
  EXPECT_TRUE(read_mech(1) == mech);
  EXPECT_TRUE(read_sr(1) == sr);
  EXPECT_TRUE(read_wb(1) == wb);
  EXPECT_TRUE(read_ele(1) == EleFields{});
  EXPECT_TRUE(read_nod(1) == NodFields{});
}

// The binary model file keeps every field but the winding's copy of its turns (written by the
// save, set back to 0 by the read).
TEST(RecordFields, TheBinaryModelFileKeepsEveryField) {
  quelm::test::ScratchDir dir;
  const Keys k = write_records();
  const std::string file = dir.file("fields.I7");
  ASSERT_EQ(store::write_model_file(file, kBinary), store::kModelFileOk);
  reset_state();
  ASSERT_EQ(store::read_model_file(file, kBinary), store::kModelFileOk);

  WbFields wb = wb_record();
  wb.value = 0.0f;
  EXPECT_TRUE(read_em(k.se) == se_record());
  EXPECT_TRUE(read_mech(k.se) == se_mech_record());
  EXPECT_TRUE(read_sr(k.sr) == sr_record());
  EXPECT_TRUE(read_wb(k.wb) == wb);
  EXPECT_TRUE(read_ele(k.ele) == ele_record(k.se));
  EXPECT_TRUE(read_nod(k.nod) == nod_record());
}

// The ASCII form has no place for the expansion, temperature and fill factor of a superelement;
// the winding's copy of its turns is set back to 0 by the read, as in the binary form; every
// other field comes back.
TEST(RecordFields, TheAsciiModelFileKeepsEveryFieldItHoldsAPlaceFor) {
  quelm::test::ScratchDir dir;
  const Keys k = write_records();
  const std::string file = dir.file("fields.I7");
  ASSERT_EQ(store::write_model_file(file, kAscii), store::kModelFileOk);
  reset_state();
  ASSERT_EQ(store::read_model_file(file, kAscii), store::kModelFileOk);

  const SeMechFields read = read_mech(k.se);
  SeMechFields mech = se_mech_record();
  mech.expansion = read.expansion;
  mech.temperature = read.temperature;
  mech.fill_factor = read.fill_factor;
  WbFields wb = wb_record();
  wb.value = 0.0f;
  EXPECT_TRUE(read_em(k.se) == se_record());
  EXPECT_TRUE(read == mech);
  EXPECT_TRUE(read_sr(k.sr) == sr_record());
  EXPECT_TRUE(read_wb(k.wb) == wb);
  EXPECT_TRUE(read_ele(k.ele) == ele_record(k.se));
  EXPECT_TRUE(read_nod(k.nod) == nod_record());
}

}  // namespace
}  // namespace db_record_fields_test
}  // namespace quelm::io
