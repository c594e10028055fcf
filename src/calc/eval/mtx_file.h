// The inductance-matrix data file: the check of a region sequence against the model and the
// output-file dialog that opens the file and writes its region part.
#pragma once

#include <string>
#include <vector>

#include "model/windings/mtx_data.h"

namespace quelm::calc {

// `check_mtx_regions`: every region must exist in the table of its kind (5 superelement,
// 6 subregion, 7 winding); a winding's region takes the winding's name and number of turns.
// The first region of another kind or with a key not in use gives "Check sequence of regions -
// some of them do not exist !!" and 1 (the regions after it are not looked at); else 0.
[[nodiscard]] int check_mtx_regions(std::vector<model::MtxRegion>& regions);

// `save_mtx_file`: the output-file dialog proposes `file_name` (without an extension the file
// gets "MTX"); a chosen file is opened as a new text file, the user may edit the title, and
// the region part is written. With `keep_open` the file stays open on `unit` and `open_flag`
// is 1; otherwise it is closed and `open_flag` is 0. Returns 0 when the file was written; 1
// when no file was chosen or it could not be opened or written (`file_name` and `unit` are
// then as they were, nothing stays open). The model name is the same after the call.
[[nodiscard]] int save_mtx_file(std::string& file_name, int& unit, int& open_flag, bool keep_open,
                                std::string& title, std::vector<model::MtxRegion>& regions);

}  // namespace quelm::calc
