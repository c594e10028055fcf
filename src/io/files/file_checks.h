// The program's short file-error texts and the check before an output file is written: the
// output path of a file kind, and the question before an existing file is overwritten.
#pragma once

#include <string>
#include <string_view>

namespace quelm::io {

// Writes the file-error text of the code on the message line: 30 "File name <name> invalid !",
// 31 "File <name> not found !", any other "FILE_ERROR: error message<code in 10> not exists.".
// The name is cut to 50 characters.
void file_error(int code, std::string_view name);
// The text of `file_error`.
std::string file_error_text(int code, std::string_view name);

// Whether a file-name part cannot be searched for or created: pattern characters, a NUL, or
// more than 255 bytes.
bool unusable_name(std::string_view name);

// Answers of `file_check_overwrite`.
inline constexpr int kOverwriteWrite = 0;   // write the file
inline constexpr int kOverwriteNo = 1;      // do not overwrite it
inline constexpr int kOverwriteCancel = 3;  // leave the dialog
inline constexpr int kOverwriteOk = 4;      // the wrong name was confirmed

// Builds the output path of a file of the kind: its output directory, the name with blanks
// made "_", a dot and the extension of the kind's output form (binary or text). When the file
// exists the user is asked "File "<path>" exists: Overwrite? (N/Y/C)" unless `ask` is above 1,
// or `ask` is 1 with `mode` 1 and the kind's input and output directories are equal; while an
// input log is played back or written the question counts as Yes. A name the file system
// cannot take (a pattern character, a name part longer than 255 bytes) gives the question
// "Wrong file name: "<path>" ( OK/Cancel )" and its answer.
void file_check_overwrite(int mode, std::string_view name, std::string_view text_extension,
                          std::string_view binary_extension, int kind, int ask, std::string& path,
                          int& answer);

// The same questions for a whole path the user chose: "Wrong file name" for a name the file
// system cannot take, "Overwrite?" for an existing file (counting as Yes while an input log is
// played back or written). The answer as that of `file_check_overwrite`.
int check_output_path(const std::string& path);

}  // namespace quelm::io
