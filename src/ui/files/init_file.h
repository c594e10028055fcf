// The input file selection on mask MFSELFIL: an existing file picked from the listing of the
// model input directory or typed by its name, or a new file named in the output directory, in
// binary or text form. The dialog only checks that the file exists (or, for a new file, that it
// does not); the caller opens it.
#pragma once

#include <string>
#include <string_view>

namespace quelm::ui {

struct InitFileRequest {
  int no_new = 0;  // 1: "NEW File" does nothing; 2: "Open File" does nothing
  int curve = 0;   // 1: a magnetisation-curve file (a binary one of several curves is converted)
  int form = 1;    // 2 text form, any other binary; 0 also lets the user choose the form
  std::string_view binary_extension, text_extension;
};

struct InitFileResult {
  int new_flag = 0;      // 1 when a new file was named (unchanged when the dialog is left)
  int ok = 0;            // 1 when a file was chosen and checked
  std::string in_file;   // the existing file as found (also the listing's scratch)
  std::string out_file;  // a new file's path in the output directory
  std::string name;      // the name without directory and extension, 255 characters
  std::string title;     // a new file's title
};

// `init_file`: runs the dialog until a file is accepted or the user leaves it (RETURN). The
// input and output directories of the model files and the form flags of the data files are
// kept as the user leaves them; the name becomes the stem of screen hardcopies. Without a screen
// nothing is chosen.
void init_file(const InitFileRequest& request, InitFileResult& result);

struct InitFileChoice {
  bool chosen = false;  // a file was chosen
  bool is_new = false;  // it is to be made new
  std::string directory, name, path, title;
};

// The dialog for text files of the one extension, as the analyses that keep their state in a
// file of their own use it.
InitFileChoice init_file(std::string_view extension);

}  // namespace quelm::ui
