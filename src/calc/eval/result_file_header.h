// The result listings of the calculations: a new text file under a free name beside the model
// with the common header already written; the caller appends its blocks and closes it.
#pragma once

#include <string>
#include <string_view>

namespace quelm::calc {

// `open_file_data_di`: opens "<output dir of the result kind>/<model name>_NNN.<extension>",
// NNN the lowest of 001 to 999 whose file does not exist yet, and writes the header: frame
// lines, the program version, the model file and title, the numbers of nodes and elements, the
// mesh quality, the caller's title and the file name. `unit` receives the unit; `flag` becomes
// 0, or 1 when no file was opened (the unit is then not open). `name` receives the file name.
void open_file_data_di(int& unit, int& flag, std::string_view extension, std::string_view title,
                       std::string& name);

}  // namespace quelm::calc
