#include "model/draw/dxf_capture.h"

#include "base/messages.h"
#include "base/program_state.h"
#include "model/draw/dxf_entities.h"
#include "model/templates/template_state.h"

namespace quelm::model {

int dxfconv(std::string_view name) {
  write_mess(kDxfCaptureNotAvailable);
  return 1;
}

void dxfconv_close() {
  CadExchangeSettings& c = *state().model.cad_exchange;
  c.dxf_capture_open = false;
  model::dxf_capture().dxf_capture_on = 0;
}

void dxfconv_rotate(float /*x1*/, float /*y1*/, float /*x2*/, float /*y2*/, float /*angle*/,
                    int /*n*/) {}

void dxfconv_mirror(float /*x1*/, float /*y1*/, float /*x2*/, float /*y2*/) {}

}  // namespace quelm::model
