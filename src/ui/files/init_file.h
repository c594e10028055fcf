// The file selection of the analyses that keep their state in a file of their own: a file of
// the extension chosen from the list, by typing its name, or named new.
#pragma once

#include <string>
#include <string_view>

namespace quelm::ui {

struct InitFileChoice {
  bool chosen = false;  // a file was chosen
  bool is_new = false;  // it is to be made new
  std::string directory, name, path, title;
};

// `init_file`: the file selection on the file menu for files of the extension (file kind of
// the matrix files, text form). Without a screen nothing is chosen.
InitFileChoice init_file(std::string_view extension);

}  // namespace quelm::ui
