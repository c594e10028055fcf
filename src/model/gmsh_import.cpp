#include "model/gmsh_import.h"

#include "app/mask_front.h"

namespace quelm::model {

int import_gmsh_model() {
  // The reader of Gmsh files comes with the CAD exchange.
  write_mess("Gmsh mesh import is not available in this version");
  return 1;
}

}  // namespace quelm::model
