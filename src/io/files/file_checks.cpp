#include "io/files/file_checks.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "base/file_names.h"
#include "base/messages.h"
#include "base/text_helpers.h"
#include "io/files/dir_search.h"
#include "io/files/file_dirs.h"
#include "io/files/file_questions.h"

namespace quelm::io {

namespace {

constexpr std::size_t kErrorNameLength = 50;
constexpr std::size_t kQuestionPathLength = 36;
constexpr std::size_t kWrongNamePathLength = 37;
constexpr std::size_t kQuestionLength = 70;
constexpr std::size_t kMaxNamePart = 255;

}  // namespace

bool unusable_name(std::string_view name) {
  if (name.find_first_of(std::string_view("*?[\0", 4)) != std::string_view::npos) return true;
  return name.size() > kMaxNamePart;
}

std::string file_error_text(int code, std::string_view name) {
  std::string_view n = trimmed(name);
  std::string cut(n.substr(0, kErrorNameLength));
  if (code == 30) return "File name " + cut + " invalid !";
  if (code == 31) return "File " + cut + " not found !";
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "FILE_ERROR: error message%10d not exists.", code);
  return buffer;
}

void file_error(int code, std::string_view name) { write_mess(file_error_text(code, name)); }

namespace {

// The question before a file the user names is written, for a name that exists or cannot be a
// file; `file_part` is the name without its directory.
int confirm_output_path(const std::string& path, const std::string& file_part, int ask,
                        bool same_dirs_mode) {
  if (unusable_name(file_part)) {
    int answer = kAnswerOk;
    choice_dialog("Wrong file name: \"" + std::string(last_chars(path, kWrongNamePathLength)) +
                      "\" ( OK/Cancel )",
                  kChoiceOkCancel, answer);
    return answer == kAnswerCancel ? kOverwriteCancel : kOverwriteOk;
  }
  int context = 0, result = 0;
  std::string found;
  findfile(path, context, found, result);
  if (result != 0) return kOverwriteWrite;
  if (ask > 1 || same_dirs_mode) return kOverwriteWrite;
  if (file_questions().input_log_active()) return kOverwriteWrite;
  std::string question = "File \"" + std::string(last_chars(path, kQuestionPathLength)) +
                         "\" exists: Overwrite? (N/Y/C)";
  int choice = kAnswerNo;
  choice_dialog(question.substr(0, kQuestionLength), kChoiceNoYesCancel, choice);
  return choice == kAnswerYes      ? kOverwriteWrite
         : choice == kAnswerCancel ? kOverwriteCancel
                                   : kOverwriteNo;
}

}  // namespace

void file_check_overwrite(int mode, std::string_view name, std::string_view text_extension,
                          std::string_view binary_extension, int kind, int ask, std::string& path,
                          int& answer) {
  std::string in_dir, out_dir;
  std::int32_t in_form = 0, out_form = 0;
  file_dirs(kDirsFetch, kind, in_dir, out_dir, in_form, out_form);
  std::string_view extension =
      trimmed(out_form == kFileFormBinary ? binary_extension : text_extension);
  extension = extension.substr(0, 10);
  const std::string file = file_name_without_blanks(trimmed(name));
  path = file_make_name(out_dir, file, extension, 0);
  const bool same_dirs = ask == 1 && mode == 1 && trimmed(in_dir) == trimmed(out_dir);
  answer = confirm_output_path(path, file + "." + std::string(extension), ask, same_dirs);
}

int check_output_path(const std::string& path) {
  const FileNameParts parts = file_split_name(path);
  return confirm_output_path(path, parts.name + "." + parts.extension, 0, false);
}

}  // namespace quelm::io
