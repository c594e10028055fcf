#include "model/templates/sp_rotor_main.h"

#include "base/messages.h"

namespace quelm::model {

void sp_rotor_main(int& status) {
  status = 1;
  write_mess(kSpRotorMainMissing);
}

}  // namespace quelm::model
