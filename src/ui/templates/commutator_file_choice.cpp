/*
 * Lets the user pick a commutator current file and hands it to the reader, with one status
 * reporting failure of either step.
 */
#include "ui/templates/commutator_file_choice.h"

#include "base/messages.h"
#include "base/text_helpers.h"
#include "calc/losses/commutator_current_file.h"
#include "io/files/file_dirs.h"
#include "ui/files/file_select_menus.h"

namespace quelm::ui {

void select_com_file(int& status, std::string* path) {
  status = 0;
  std::string name;
  int open_mode = kMenuExistingOnly;
  file_select_menu1(name, "cmm", "cmm", io::kKindText, 2, open_mode, 0, status);
  if (status != 0) {
    write_mess(blank_pad("File not found", 60));
    return;
  }
  // Set before reading, so the caller has the path even when the reader fails.
  if (path != nullptr) *path = name;
  std::string message;
  status = calc::read_com_file(name, message);
  if (status != 0) write_mess(blank_pad(message, 60));
}

}  // namespace quelm::ui
