// The pool of file unit numbers: every file of the program is opened on a unit from 99 down
// to 60, taken with `mskget_lun` and given back with `mskfree_lun`.
#pragma once

#include <array>

namespace quelm::io {

inline constexpr int kFirstLun = 60;
inline constexpr int kLastLun = 99;
inline constexpr int kLunCount = kLastLun - kFirstLun + 1;

struct LunPool {
  // One flag per unit number 60..99: true = free.
  std::array<bool, kLunCount> free;
  LunPool() { free.fill(true); }
};

// Takes the highest free unit and marks it used; stops the program (a fatal error) with
// "MSKGET_LUN:No free logical unit number available." when none is free.
void mskget_lun(int& unit);
// Marks the unit free; numbers outside 60..99 are ignored.
void mskfree_lun(int unit);
// The number of free units.
int free_lun_count();
// Marks all units free.
void msk_reset_luns();

}  // namespace quelm::io
