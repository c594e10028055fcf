// Stand-in of the message boxes until the graphics window dialogs are built.
#include "ui/message_box.h"

namespace quelm::ui {

void message_n(std::string_view, int kind, int& answer) {
  if (kind == kBoxOk)
    answer = 1;
  else if (answer < 1 || answer > 3)
    answer = 1;
}

}  // namespace quelm::ui
