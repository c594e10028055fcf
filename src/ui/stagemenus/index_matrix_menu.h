// The menu of the matrix of inductances between regions (mask MFINDMTX): the sequence of
// windings, subregions and superelements read from a matrix data file or pointed at region by
// region, looked through, edited, and the matrix calculated for it.
#pragma once

#include <vector>

#include "ui/windings/mtx_regions.h"

namespace quelm::ui {

// The items of the menu.
enum IndexMatrixItem {
  kMtxSelfil = 1,
  kMtxDefine,
  kMtxReplac,
  kMtxChange,
  kMtxInsert,
  kMtxDelete,
  kMtxDispla,
  kMtxCalcul,
  kMtxExit
};

// `fem_index_matrix`: the menu until RETURN (the sequence written to its file when it or the
// matrix changed). Returns at once in a run that nobody can answer.
void fem_index_matrix();
// The menu loop on `list` (a sequence already read when its file is selected), until RETURN.
void index_matrix_loop(MtxList& list);
// `index_matrix_menu`: mode 1 loads MFINDMTX and fills `menu` with the nine items; any other
// mode runs the menu from `item` on and returns the chosen one there.
void index_matrix_menu(int mode, int& item, std::vector<int>& menu);
// `index_matrix_show`: shows INDEX and NUMREG; mode 0 the entry at `index` (1-based), mode 1
// the same after INDEX has been edited (blank when the new index lies outside the sequence),
// mode 2 blanks the entry.
void index_matrix_show(int mode, int& index, const MtxList& list);
// `index_matrix_title`: NUMREG and TITLE.
void index_matrix_title(const MtxList& list);

}  // namespace quelm::ui
