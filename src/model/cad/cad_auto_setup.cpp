#include "model/cad/cad_auto_setup.h"

namespace quelm::model {

void auto_mesh_regions(int, int, int, int& status, std::string& message) {
  status = 1;
  message = "auto_mesh_regions is not available in this version";
}

void auto_model_setup(std::string& message, int& status) {
  status = 1;
  message = "auto_model_setup is not available in this version";
}

}  // namespace quelm::model
