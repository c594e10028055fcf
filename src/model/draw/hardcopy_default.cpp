// The quick hardcopy: the current pictures written with the current settings under the next
// free numbered name of the model, without questions.
#include <string>

#include "model/draw/hardcopy.h"

namespace quelm::model {

void open_metafile_default() {
  show_metafile(kMetafileKeepState, "");
  std::string name;
  int status = 0;
  def_metafile_new(name, status, 1);
  if (status == 0) {
    std::string reason;
    write_hardcopy(name, reason);
  }
  show_metafile(kMetafileGiveBack, "");
}

}  // namespace quelm::model
