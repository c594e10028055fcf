// The least hardcopy dialog: the proposed name and the picture written under it.
#include <string>

#include "base/messages.h"
#include "model/draw/hardcopy.h"

namespace quelm::model {

void hardcopy_menu() {
  std::string name;
  int status = 0;
  def_metafile_new(name, status, 0);
  if (status != 0) return;
  std::string reason;
  if (write_hardcopy(name, reason) != 0) write_mess("Hardcopy not written: " + reason);
}

}  // namespace quelm::model
