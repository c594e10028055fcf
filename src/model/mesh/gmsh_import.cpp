#include "model/mesh/gmsh_import.h"

#include "base/messages.h"
#include "model/draw/dxf_entities.h"

namespace quelm::model {

namespace {
constexpr const char* kNotAvailable = "Gmsh mesh import is not available in this version";
}

int import_gmsh_model() {
  // The reader of Gmsh files comes with the CAD exchange.
  write_mess(kNotAvailable);
  return 1;
}

void import_gmsh_model(std::string_view, int& status) {
  if (model::dxf_capture().dxf_capture_on != 0) {
    status = -3;
    return;
  }
  write_mess(kNotAvailable);
  status = 1;
}

}  // namespace quelm::model
