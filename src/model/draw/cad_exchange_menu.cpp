#include "model/draw/cad_exchange_menu.h"

#include "base/messages.h"

namespace quelm::model {

int fem_cadex(int, std::span<const std::int32_t>, std::span<const std::int32_t>, int) {
  write_mess(kCadExchangeNotAvailable);
  return 1;
}

}  // namespace quelm::model
