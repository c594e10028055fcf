// Magnetisation-curve records (the curve files attached to the model, keys 1..20, lowest free
// key) and the curve-file list that keeps their order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/db/db_access.h"

namespace quelm::model {

// Curve cursor; a miss writes "record not found" with the access code and stops.
void set_mcptr(int access, int& key);
// Lowest free curve key; with all 20 in use `error` becomes 1 and the key 21 (no message).
void nxt_mckey(int& key, int& error);
void nxt_mcptr(int key);
// Writes a curve record: the file name (80 characters), a second name (40) and a text (40).
// A longer file name (a path of up to 1023 characters) is kept whole beside the record while
// the program runs; the record, and the model file, keep its first 80 characters.
void writ_mc(int key, std::string_view name, std::string_view name2, std::string_view text3);
// Reads a curve record; the texts come back without their trailing blanks, the file name
// whole as it was written (while the record holds the first 80 characters of that path).
void read_mc(int access, int& key, std::string& name, std::string& name2, std::string& text3);
// Removes the curve from the curve-file list, then deletes the record.
void del_mc(int key);
// Appends the curve to curve-file list 1.
void add_mc_to_cf(int key);
// Removes the curve from curve-file list 1 and clears its loss parameters; a curve not in the
// list writes "record not found" to the console and changes nothing.
void del_mc_to_cf(int key);
// The curve keys of list 1 in list order; returns the count.
int get_mc_keys(std::vector<std::int32_t>& keys);
int get_nummc();
// Whether the key is the key of a curve record.
bool mc_key_in_use(int key);
// Deletes every curve record (their loss parameters cleared) and empties the curve-file list,
// so that the next new curve key is 1 again.
void clear_mc_records();

// Cell allocation of the curve-file pool.
int nxt_cfmcptr();

}  // namespace quelm::model
