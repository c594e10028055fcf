// Forms: a list of fields of the mask on the screen, named like menu items and edited together.
//
// The caller builds the item table with `mskmenu_display` and keeps the values in a FormValues
// record, one element per field (field i at index i - 1). Choice fields keep the number of the
// chosen alternative in `ints`; their alternatives follow the n field texts in `texts`.
#pragma once

#include <string_view>
#include <vector>

#include "msk/input_log.h"

namespace quelm::msk {

// Blanks every field of the list; status 0.
void mskclear(int n, std::string_view names, const std::vector<int>& table, int attr, int& status);
// Shows every field's value; status 0.
void mskanz(int n, std::string_view names, const std::vector<int>& table, int attr,
            FormValues& values, int& status);
// As `mskanz`, the alternatives of choice fields taken from `alternatives` (consecutive texts
// of `alt_length` characters).
void mskdsp(int n, std::string_view names, const std::vector<int>& table, int attr,
            FormValues& values, std::string_view alternatives, int alt_length, int& status);
// Lets the user edit the form: RETURN goes on to the next field in list order (after the last
// the form ends with terminator 0), the arrow keys follow the item table, any other terminator
// ends the form and is returned in `term`. With `skip` 1, fields whose skip mark is 1 are passed
// over; a form whose reachable fields are all passed over ends with terminator 0. The form goes
// to the log being written as one group when it ends, and comes from the log being played back
// as one group.
void mskmut(int n, std::string_view names, std::vector<int>& table, int skip, int attr,
            FormValues& values, int& term);
// Writes the form as one group: a short line per field that is not display-only, then one
// terminator line.
void msk_write_group(int n, std::string_view names, const std::vector<int>& table,
                     const FormValues& values, int term);

// The twins that read the item table item-major with leading dimension `ld`
// (`msqmenu_display`); otherwise as the routines above.
void msqclear(int n, int ld, std::string_view names, const std::vector<int>& table, int attr,
              int& status);
void msqanz(int n, int ld, std::string_view names, const std::vector<int>& table, int attr,
            FormValues& values, int& status);
void msqdsp(int n, int ld, std::string_view names, const std::vector<int>& table, int attr,
            FormValues& values, std::string_view alternatives, int alt_length, int& status);
void msqmut(int n, int ld, std::string_view names, const std::vector<int>& table, int skip,
            int attr, FormValues& values, int& term);
void msq_write_group(int n, int ld, std::string_view names, const std::vector<int>& table,
                     const FormValues& values, int term);

}  // namespace quelm::msk
