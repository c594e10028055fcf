/*
 * Reads a Gmsh file into a record of its own and replaces the open model only once the read has
 * succeeded, so a bad file costs nothing.
 */
#include "qsl/backends/msh_model_import.h"

#include <ostream>

#include "base/control_state.h"
#include "base/file_names.h"
#include "base/program_state.h"
#include "model/db/model_scans.h"
#include "model/draw/dxf_entities.h"
#include "model/mesh/gmsh/gmsh_mesh.h"
#include "qsl/backends/lua_model_files.h"
#include "store/defaults/db_reset.h"

namespace quelm::qsl {

namespace {
constexpr const char* kMeshTitle = "GMSH";
}

void import_msh_file(std::string_view name, int& status, std::string& reason, std::ostream& out) {
  reason.clear();
  if (model::dxf_capture().dxf_capture_on != 0) {
    status = kDxfCaptureStatus;
    return;
  }
  const std::string path(name.substr(0, std::min(name.size(), kMaxFileName)));
  model::GmshImport mesh;
  status = model::gmsh_read_mesh(path, mesh, out);
  if (status != 0) {
    // A refused file brings its own reason from the reader; the other codes have fixed texts.
    reason = status == model::kMshRefused ? mesh.refusal : model::msh_error_text(status);
    return;
  }
  control().batch_mode = 1;
  const std::string base = file_get_ext(path, 0);
  // "plate.msh" becomes "plate.I7". A failure here returns the status with an empty reason, before
  // the transfer starts.
  start_new_model(base + ".I7", kMeshTitle, status);
  if (status != 0) return;
  model::init_view_state();
  store::init_counters();
  model::gmsh_transfer(mesh, path, out);
  status = 0;
}

}  // namespace quelm::qsl
