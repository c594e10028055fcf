/*
 * Keeps cage and external source values in arrays of the winding table, indexed by winding key,
 * and deletes winding groups. The lua_ setters check all their keys and codes before the first
 * write, so a refused call leaves the table as it was. The getters fill in defaults before they
 * test the key, so their outputs are defined for an unknown one too. wdg_ext_source_data shares
 * the store and read helpers but reports no status.
 */
#include "model/windings/wdg_circuit_data.h"

#include <cstddef>
#include <cstdint>

#include "model/db/db_groups.h"
#include "model/db/model_db.h"
#include "model/windings/wdg_edit_services.h"

namespace quelm::model {

namespace {

// Fills the message and hands the code back, so a caller sets its status and text in one
// statement.
int fail(int code, std::string_view text, std::string& message) {
  message = std::string(text);
  return code;
}

bool winding(int key) { return db().wb_table.in_use(key); }

// The key itself is the index, with no shift by one; callers test the key with winding() first.
std::size_t slot(int key) { return static_cast<std::size_t>(key); }

// Values are stored in the order amplitude, phase, frequency, which get_ext_source relies on when
// it reads them back by position.
void store_source(int key, int form, int type, float amplitude, float phase, float frequency) {
  WbTable& t = db().wb_table;
  t.ext_src_words[slot(key)] = {static_cast<std::int16_t>(form), static_cast<std::int16_t>(type)};
  t.ext_src_values[slot(key)] = {amplitude, phase, frequency};
}

}  // namespace

void lua_def_cage_resist(int key, int end_key, float r1, float l1, float r2, float l2, int& status,
                         std::string& message) {
  message.clear();
  if (!winding(key)) {
    status = fail(1, kWdgKeyNotExistMsg, message);
    return;
  }
  // The end key only has to name a winding; it may equal the start key or lie below it.
  if (!winding(end_key)) {
    status = fail(1, kEndWdgKeyNotExistMsg, message);
    return;
  }
  status = 0;
  WbTable& t = db().wb_table;
  t.cursor = key;
  // Despite its name, cage_count holds the key of the section's last winding, not a number of
  // windings; get_cage_resist returns it as such.
  t.cage_count[slot(key)] = static_cast<std::int16_t>(end_key);
  t.cage_values[slot(key)] = {r1, l1, r2, l2};
}

void get_cage_resist(int key, int& end_key, float& r1, float& l1, float& r2, float& l2) {
  end_key = 0;
  r1 = l1 = r2 = l2 = 0.0f;
  if (!winding(key)) return;
  const WbTable& t = db().wb_table;
  end_key = t.cage_count[slot(key)];
  const auto& v = t.cage_values[slot(key)];
  r1 = v[0];
  l1 = v[1];
  r2 = v[2];
  l2 = v[3];
}

void lua_def_ext_source(int key, int form, int type, float amplitude, float phase, float frequency,
                        int& status, std::string& message) {
  message.clear();
  if (!winding(key)) {
    status = fail(1, kWdgKeyNotExistMsg, message);
    return;
  }
  // The wave form codes run from 0 to 4 without a gap, so a range test is enough; the source types
  // skip 2 and are compared one by one below.
  if (form < kWaveConst || form > kWaveRect6) {
    status = fail(2, kWaveFormMsg, message);
    return;
  }
  if (type != kExtSourceExtern && type != kExtSourceCurrent && type != kExtSourceVoltage) {
    status = fail(3, kSourceTypeMsg, message);
    return;
  }
  status = 0;
  db().wb_table.cursor = key;
  store_source(key, form, type, amplitude, phase, frequency);
}

int get_ext_source(int key, int& form, int& type, float& amplitude, float& phase,
                   float& frequency) {
  form = kWaveConst;
  type = kExtSourceExtern;
  amplitude = phase = frequency = 0.0f;
  if (!winding(key)) return 1;
  const WbTable& t = db().wb_table;
  form = t.ext_src_words[slot(key)][0];
  type = t.ext_src_words[slot(key)][1];
  amplitude = t.ext_src_values[slot(key)][0];
  phase = t.ext_src_values[slot(key)][1];
  frequency = t.ext_src_values[slot(key)][2];
  return 0;
}

void wdg_ext_source_data(int mode, int key, int& type, int& form, float& amplitude,
                         float& frequency, float& phase) {
  // For an unknown key the caller's variables stay untouched, unlike in get_ext_source, which sets
  // them to defaults.
  if (key <= 0 || !winding(key)) return;
  if (mode == kWdgDataRead) {
    // Form and type, and phase and frequency, stand in the opposite order in the two signatures.
    // Swapped arguments of the same type would compile without complaint.
    get_ext_source(key, form, type, amplitude, phase, frequency);
    return;
  }
  // A reset overwrites the caller's variables and then falls through to the store, so the table
  // and the caller end up with the same values.
  if (mode == kWdgDataReset) {
    type = kExtSourceExtern;
    form = kWaveConst;
    amplitude = frequency = phase = 0.0f;
  }
  store_source(key, form, type, amplitude, phase, frequency);
}

void lua_del_grp(int key, int& status, std::string& message) {
  message.clear();
  if (!db().grp_table.in_use(key)) {
    status = fail(1, kGroupKeyNotExistMsg, message);
    return;
  }
  status = 0;
  del_grp(key);
}

void lua_del_all_grp() {
  // Each possible key is tested, so gaps in the group keys do no harm.
  for (int key = 1; key <= kMaxGroups; ++key) {
    if (db().grp_table.in_use(key)) del_grp(key);
  }
}

}  // namespace quelm::model
