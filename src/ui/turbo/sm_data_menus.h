// The data menus of the turbogenerator part: the general rotor data (SM_ROTA), the general
// stator data (SM_STATA), the stator slot (SM_STATN) and the electrical data (SM_ELEDA). Each edits a copy of the key-file values
// in its table, checks it after every input, and on SAVE / RETURN logs every changed value in
// the protocol, takes it into the record and rewrites the key file. QUIT / RETURN leaves the
// record with the values of the key file.
#pragma once

#include "msk/input_log.h"

namespace quelm::ui {

// The menus; `changed` becomes 1 when a value was stored that differs from the record's.
void sm_menu_rota(int& changed);
void sm_menu_stata(int& changed);
void sm_menu_statn(int& changed);
void sm_menu_eleda(int& changed);

// A form table of n entries with texts of `length` characters, cleared (the value table of a
// turbogenerator mask).
msk::FormValues sm_form_table(int n, int length);

// The tables of the menus (entry k at index k - 1; choice and integer fields in `ints`).
// Fill: record to table. Check: the table's error code, its message in `sm_message_line`.
// Store: every entry in table order through the change log into the record.
msk::FormValues sm_rota_fill();
int sm_rota_check(const msk::FormValues& t);
void sm_rota_store(const msk::FormValues& t, int& changed);
msk::FormValues sm_stata_fill();
int sm_stata_check(const msk::FormValues& t);
void sm_stata_store(const msk::FormValues& t, int& changed);
msk::FormValues sm_statn_fill();
int sm_statn_check(const msk::FormValues& t);
void sm_statn_store(const msk::FormValues& t, int& changed);
// Also sets the reference values of the record; the store converts the reactance back with
// the reference impedance of the fill.
msk::FormValues sm_eleda_fill();
int sm_eleda_check(const msk::FormValues& t);
void sm_eleda_store(const msk::FormValues& t, int& changed);

}  // namespace quelm::ui
