/*
 * Passes at most the first 90 characters of a message to write_mess.
 */
#include "ui/dialogs.h"

#include "app/mask_front.h"

namespace quelm::ui {

void message_ok(std::string_view text) { write_mess(text.substr(0, 90)); }

}  // namespace quelm::ui
