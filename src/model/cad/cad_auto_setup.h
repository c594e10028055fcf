// The automatic model set-up after a DXF import with marker points: least versions of this
// release.
#pragma once

#include <string>

namespace quelm::model {

// `auto_mesh_regions`: meshes the superelement under each marker point and gives it the
// material of its code (curve keys of codes 11, 21 and 22). Not built in this release: status 1
// and "auto_mesh_regions is not available in this version" in `message`.
void auto_mesh_regions(int key_11, int key_21, int key_22, int& status, std::string& message);

// `auto_model_setup`: the machine model from the imported segments. Not built in this release:
// status 1 and "auto_model_setup is not available in this version".
void auto_model_setup(std::string& message, int& status);

}  // namespace quelm::model
