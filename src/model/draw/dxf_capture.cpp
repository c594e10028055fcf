#include "model/draw/dxf_capture.h"

#include <fstream>

#include "app/mask_front.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "model/draw/dxf_entities.h"
#include "model/templates/template_state.h"

namespace quelm::model {

void dxfconv(std::string_view name) {
  CadExchangeSettings& c = *state().model.cad_exchange;
  c.dxf_capture_file = std::string(trimmed(name)) + ".dxf";
  c.dxf_capture_open = true;
  // The drawing routines and the model loaders look at this switch.
  model::dxf_capture().dxf_capture_on = 1;
}

void dxfconv_close() {
  CadExchangeSettings& c = *state().model.cad_exchange;
  if (!c.dxf_capture_open) return;
  c.dxf_capture_open = false;
  model::dxf_capture().dxf_capture_on = 0;
  std::ofstream out(c.dxf_capture_file);
  out << "  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nEOF\n";
  if (!out) write_mess("Could not write the DXF capture " + c.dxf_capture_file);
}

}  // namespace quelm::model
