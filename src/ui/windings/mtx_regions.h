// The region list of the inductance-matrix menu (windings, subregions and superelements whose
// mutual inductances are computed) with its data file (extension MTX): choosing the file,
// saving the list, and the list edited by pointer picks.
#pragma once

#include <string>
#include <vector>

#include "model/windings/mtx_data.h"

namespace quelm::ui {

// `mtx_region_list` and what the menu keeps beside it.
struct MtxList {
  std::vector<model::MtxRegion> regions;  // at most 250
  int cursor = 0;                         // 0 .. count; new regions go after it
  std::string title;                      // 40 characters
  std::string file_name;
  int modified = 0;
  int selected = 0;   // a file has been chosen
  int file_mode = 0;  // the open mode the file selection gave
};

inline constexpr const char* kMtxListFull = " You can not define more THAN 250 regions ";
inline constexpr const char* kMtxNotFound = " This region not found !!";

// `open_mtx_file`: a changed list is offered for saving (" Save the file? ( Yes/No )"); then the
// file selection (extension MTX): a new file starts an empty list, an existing one is read (a
// damaged one is refused with its message, the list as it was). `selected` 1 when a file was
// taken.
void open_mtx_file(MtxList& list);

// `save_mtx_data`: a changed list written to its file (after the overwrite question, or under a
// new name from the output-file dialog).
void save_mtx_data(MtxList& list);

// The region at the pick point appended after the cursor (the list cut after it: a list is
// defined again from an index on), or inserted after the cursor. A full list or a miss gives
// its message; `status` 0 when a region was taken.
void append_mtx_region(float x, float y, MtxList& list, int& status);
void insert_mtx_region(float x, float y, MtxList& list, int& status);

// `del_mtx_region`: asks "Delete this region ? ( No/Yes/Cancel )"; Yes removes the entry at
// `index` (0-based; the index then points before the place). `answer` becomes 3 (Cancel) when
// the list is empty afterwards.
void del_mtx_region(int& index, MtxList& list, int& answer);

}  // namespace quelm::ui
