// The Gmsh mesh reader (text form of version 2.2): sections, nodes, elements, the entities and
// their superelements, and the check against the model's capacities; the model itself is not
// written.
#include <sstream>
#include <string>

#include "fuzz_input.h"
#include "model/mesh/gmsh/gmsh_mesh.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quelm;
  fuzz::setup_once();
  const std::string name = fuzz::input_file(data, size, "mesh.msh");
  model::GmshImport mesh;
  std::ostringstream out;
  model::gmsh_read_mesh(name, mesh, out);
  return 0;
}
