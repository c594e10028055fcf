// The winding branches ("SM-windings") of the winding-matrix analysis: a named series
// connection of sub-windings, each taken with a current direction, with a number of turns and a
// colour. `wn_table` holds the branches (keys 1 to 500, the slot number), `wn_sw_pool` the
// cells of their sub-winding lists (1 to 500; the last cell of a list holds the negated branch
// key as its next). The model file carries the two counter triples; the records live in the
// winding-matrix buffer. The accessors follow the conventions of the model database: internal
// inconsistencies stop the run with their fixed " F-ERROR" texts.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/db/db_access.h"

namespace quelm::model {

inline constexpr int kMaxWindingBranches = 500;  // wn_table
inline constexpr int kMaxBranchCells = 500;      // wn_sw_pool
inline constexpr std::size_t kWnNameLength = 20;

struct WnTriple {
  bool operator==(const WnTriple&) const = default;
  std::int32_t count = 0;
  std::int32_t cursor = 0;
  std::int32_t hwm = 0;
};

struct WnRecord {
  bool operator==(const WnRecord&) const = default;
  std::int32_t flag = 0;
  std::string name;  // 20 characters, blank padded
  float turns = 0.0f;
  std::int32_t colour = 0;
  std::int32_t head = 0;  // first cell of the list, 0 for an empty list
};

struct WnCell {
  bool operator==(const WnCell&) const = default;
  std::int32_t number = 0;  // sub-winding, 0 marks a free cell
  std::int32_t direction = 0;
  std::int32_t next = 0;  // next cell, or the negated branch key in the last cell
};

struct WindingBranches {
  bool operator==(const WindingBranches&) const = default;
  WnTriple wn_table;
  WnTriple wn_sw_pool;
  std::array<WnRecord, kMaxWindingBranches + 1> records{};  // slot 0 unused
  std::array<WnCell, kMaxBranchCells + 1> cells{};          // slot 0 unused
};

WindingBranches& winding_branches();

// Positioning and records. Access 0 (and any code but 1 and 2) the first used record, 1 the
// first used record after the cursor, 2 the given key (1 to 500), which must be in use.
int set_wnptr(int access, int key);
// Positions through set_wnptr and returns the key found.
int read_wn(int access, int key, int& colour, std::string& name, float& turns);
// The key must be the cursor (a read_wn or set_wnptr of that key before).
void rewr_wn(int key, int colour, std::string_view name, float turns);
int nxt_wnkey();
void nxt_wnptr(int key);
void writ_wn(int key, int colour, std::string_view name, float turns);
int get_numwn();
void del_wn(int key);

// Link lists. The sub-winding numbers and directions of the branch in list order (the pool
// cursor ends on the last cell); returns the count.
int read_wn_sw_list(int access, int key, std::vector<std::int32_t>& numbers,
                    std::vector<std::int32_t>& directions);
// The i-th number and direction into the i-th cell of the list of the branch at the cursor.
void rewr_wn_sw_list(const std::vector<std::int32_t>& numbers,
                     const std::vector<std::int32_t>& directions);
void add_sw_to_wn(int key, int number, int direction);
int nxt_wnswptr();
// Unlinks the sub-winding from the branch; the branch goes with its only sub-winding.
void del_sw_to_wn(int number, int key);
void del_wn_sw(int key);
void move_sw_to_wn(int old_key, int new_key, int number, int direction);

}  // namespace quelm::model
