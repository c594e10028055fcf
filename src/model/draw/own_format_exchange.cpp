/*
 * Both routines only write a message and report the refusal through status, without throwing.
 */
#include "model/draw/own_format_exchange.h"

#include "base/messages.h"

namespace quelm::model {

void eximp_geom_own_format(int, int, std::string&, int& status) {
  write_mess("eximp_geom_own_format is not available in this version");
  status = kExchangeNotAvailable;
}

// The title and work flag keep the caller's values.
void eximp_nc_own_format(int, int, std::string&, int&, int& status) {
  write_mess("eximp_nc_own_format is not available in this version");
  status = kExchangeNotAvailable;
}

}  // namespace quelm::model
