// Backup names: before a file is rewritten its old contents are kept under the name with
// "~" appended, and put back when the new file is discarded.
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "base/messages.h"
#include "base/text_helpers.h"
#include "io/files/file_units.h"
#include "base/paths.h"

namespace quelm::io {

namespace fs = std::filesystem;

namespace {

// The name without its trailing blanks (a directory or a name may hold blanks), when it gets
// a backup by the rule: the file-name part holds a "." and at most two characters follow its
// first ".".
bool backup_by_rule(std::string_view name, std::string& cut) {
  cut = std::string(trimmed(name));
  auto sep = cut.rfind(kPathSep);
  std::string_view part = std::string_view(cut).substr(sep == std::string::npos ? 0 : sep + 1);
  auto dot = part.find('.');
  return dot != std::string_view::npos && part.size() - dot - 1 <= 2;
}

bool exists(const std::string& name) {
  std::error_code ec;
  return fs::exists(name, ec);
}

}  // namespace

void file_rename_c(std::string_view old_name, std::string_view new_name, int& status) {
  status = std::rename(std::string(old_name).c_str(), std::string(new_name).c_str()) == 0 ? 0 : 1;
}

void remove_file_c(std::string_view name, int& status) {
  status = std::remove(std::string(name).c_str()) == 0 ? 0 : 1;
}

void file_rename(std::string_view name, int& status) {
  status = 2;
  std::string file;
  if (!backup_by_rule(name, file)) return;
  if (!exists(file)) {
    status = 1;
    return;
  }
  file_keep_backup(file, status);
}

void file_keep_backup(std::string_view name, int& status) {
  status = 0;
  const std::string file(name);
  if (!exists(file)) return;
  const std::string backup = file + "~";
  if (exists(backup)) {
    remove_file_c(backup, status);
    if (status != 0) {
      write_mess("Could not delete " + backup);
      return;
    }
  }
  file_rename_c(file, backup, status);
  if (status != 0) write_mess("Could not rename " + file + " -> " + backup);
}

void file_keep_backup_copy(std::string_view name, int& status) {
  status = 0;
  const std::string file(name);
  if (!exists(file)) return;
  const std::string backup = file + "~";
  std::error_code ec;
  fs::remove(backup, ec);
  if (::link(file.c_str(), backup.c_str()) == 0) return;
  if (fs::copy_file(file, backup, fs::copy_options::overwrite_existing, ec)) return;
  status = 1;
  write_mess("Could not keep " + file + " as " + backup + ": " + ec.message());
}

void file_undo_rename(std::string_view name, int& status) {
  status = 2;
  std::string file;
  if (!backup_by_rule(name, file)) return;
  status = 0;
  std::string backup = file + "~";
  if (!exists(backup)) return;
  if (exists(file)) {
    int removed = 0;
    remove_file_c(file, removed);
    if (removed != 0) {
      write_mess("Could not delete " + file);
      status = 1;
      return;
    }
  }
  file_rename_c(backup, file, status);
  if (status != 0) write_mess("Could not rename " + backup + " -> " + file);
}

}  // namespace quelm::io
