// A fixed-capacity list of 32-bit integers with a cursor, for sets of keys of the evaluation
// code: appended to at the end, searched linearly, positioned by access modes, reporting
// through status codes. Positions seen by callers count from 1.
#pragma once

#include <cstdint>
#include <vector>

namespace quelm::qsl {

// Status codes of the positioning and search operations.
inline constexpr int kIlDone = 8;       // the cursor is on a valid element
inline constexpr int kIlError = 9;      // empty list or position out of range
inline constexpr int kIlEnd = 0;        // no next element / value not found
inline constexpr int kIlFirst = 1;      // already at the first element (mode 7)
inline constexpr int kIlFound = 10;     // value found, the cursor on it
inline constexpr int kIlEmpty = 11;     // the list is (or became) empty

// Positioning modes.
inline constexpr int kIlModeFirst = 2, kIlModeLast = 3, kIlModeCurrent = 4, kIlModeAt = 5,
                     kIlModeNext = 6, kIlModePrevious = 7;

struct ilist {
  std::vector<std::int32_t> storage;  // the elements a created list owns
  std::int32_t* e = nullptr;          // the element array (owned storage or a wrapped array)
  int cur = 0;                        // 0-based index of the current element
  int n = 0;                          // number of elements
  int nmax = 0;                       // capacity
};

// Allocates `capacity` zeroed elements; 1, or 0 with "ceate_ilist: creation failed".
int create_ilist(ilist& list, int capacity);
// Frees the elements; 1. A list without elements reports "il_destroy: pointer to ilist.e is NULL".
int il_destroy(ilist& list);
void il_clear(ilist& list);
// The list views an existing array of `count` elements (owns nothing).
void il_wrap(ilist& list, std::int32_t* array, int count);
// Appends at the end (location 0 only); 1, or 0 for a full list or another location.
int il_add(ilist& list, int location, int value);
// Appends only when the value is not yet in the list; 0 when it is (the cursor on it).
int il_add_unique(ilist& list, int location, int value);
// Appends every element of `source` not yet in `destination`, in source order.
void il_addlist(ilist& source, ilist& destination, int& status);
void il_setelpnt(ilist& list, int mode, int& position, int& status);
int il_getel(ilist& list, int mode, int& position, int& status);
void il_setel(ilist& list, int mode, int& position, int value, int& status);
void il_delel(ilist& list, int mode, int& position, int& status);
void il_find(ilist& list, int value, int& status);
void il_remove(ilist& list, int value, int& status);
void il_swap(ilist& list, int position_a, int position_b);
int il_count(const ilist& list);
int il_pos(const ilist& list);
int il_curval(const ilist& list);
std::int32_t* il_curptr(ilist& list);
void il_setcur(ilist& list, int value);
// One line "%3d: %d\n" (position, value) per element through the script printf routine.
void il_print(const ilist& list);

}  // namespace quelm::qsl
