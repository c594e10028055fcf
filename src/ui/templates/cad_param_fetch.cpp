// The parameter fetch: the frame shared by every macro's block.
#include "ui/templates/cad_param_fetch.h"

#include <cstddef>

#include "base/text_helpers.h"
#include "model/templates/param_texts.h"

namespace quelm::ui {

void get_cad_param(int& group, int& entry, model::TplPar& par, model::TplGpar& gpar,
                   model::TplIpar& ipar, CadLabels& labels, int labels_len, std::string& title,
                   int title_len) {
  (void)par;
  (void)gpar;
  (void)labels;
  (void)labels_len;
  if (title_len != 0) title = blank_pad("", static_cast<std::size_t>(title_len));
  // A place outside the catalogue's 20 x 20 is not fetched.
  if (group < 1 || entry < 1) return;
  if (group > 20) {
    group = 20;
    return;
  }
  if (entry > 20) {
    entry = 20;
    return;
  }
  model::ParamLines lines;
  std::string heading;
  int nlines = 0;
  model::input_text(group, entry, lines, heading, nlines, 53, 40);
  ipar[9] = nlines;
  // The blocks of the macros come with their default sets.
}

}  // namespace quelm::ui
