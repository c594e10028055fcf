// The meshes of the machines the test scripts build, made once a process: a build of the same
// drawing in the same state takes the copy instead of meshing again (the meshing is most of a
// build's cost, and the tests of a suite build the same machine over and over).
#pragma once

#include <lua.hpp>

#include <functional>
#include <string>

namespace quelm::qsl::test {

// Runs `build` (script runs of a build in the context of `L`) with the script command
// create_mesh taking the kept mesh of the same drawing, or meshing it and keeping the mesh,
// and puts create_mesh back afterwards. A kept mesh holds the drawing (the model-file records
// of the database before create_mesh), the database the meshing made of it, the search index
// of that mesh, the meshing's progress switch and each other record of the model file that the
// meshing changed (the control words, the chain lists), as it was before and after. A build
// takes the copy only where those records stand as they stood before the meshing, and then
// puts back what the meshing left in them: the model, its records and the searches in it are
// those of the meshing to the bit. What the meshing wrote into the work buffers beside the
// model file is not written. `build`'s result (the error text, "" when it ran) is returned.
std::string meshing_once(lua_State* L, const std::function<std::string()>& build);

}  // namespace quelm::qsl::test
