// The journal of evaluations: one text file per model session (extension "LIS") to which the
// post-processing appends the list of its single evaluations under a title line. It is opened
// at the first append and stays open until the model is saved (`journal_state`: the
// `list_open` flag and the `list_unit` of `file_units`).
#pragma once

#include <string_view>

namespace quelm::calc {

// `open_file_lis`: proposes "<result output directory><model name>_NN.LIS", NN the lowest of 01
// to 99 whose file does not exist, shows the output-file dialog, opens the chosen file new and
// writes the journal header; the journal-open flag is then 1. Leaving the dialog, a file that
// cannot be opened, or every number taken with nobody to choose another name leaves the
// journal closed (the flag 0). The model name is the same after the call.
void open_file_lis();

// `journal_append`: opens the journal when it is not open, then appends the text file open on
// `source` with the title (blank lines, the title without its trailing blanks, blank line,
// the lines of the file; `file_append_to_file`). With no journal open the text is dropped.
void journal_append(int source, std::string_view title);

}  // namespace quelm::calc
