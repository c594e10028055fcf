#include "msk/message_mask.h"

namespace quelm::msk {

void mess_mask(std::string_view, int n_choices, std::string_view, int& answer) {
  if (answer < 1 || answer > n_choices) answer = 1;
}

}  // namespace quelm::msk
