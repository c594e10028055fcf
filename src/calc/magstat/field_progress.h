// Progress texts of the field solutions on the mask screen (row 23 for the pass, row 24 for
// the system size and evaluations). They are shown only while a mask screen is on: a quiet run
// gets no progress lines on its error stream.
#pragma once

#include <string_view>

namespace quelm::calc {

// Clears the row and writes the text at (row, column) with attribute 9.
void show_field_progress(int row, int column, std::string_view text);
// Clears `count` columns of the row from the column.
void clear_field_progress(int row, int column, int count);

}  // namespace quelm::calc
