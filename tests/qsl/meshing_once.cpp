#include "meshing_once.h"

#include <algorithm>
#include <concepts>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/program_state.h"
#include "model/db/mesh_index.h"
#include "model/db/model_db.h"
#include "model/mesh/mesh_settings.h"
#include "store/modelfile/model_file.h"
#include "store/modelfile/model_file_image.h"
#include "support/test_support.h"

namespace quelm::qsl::test {
namespace meshing_once_detail {

struct KeptRecord {
  std::function<bool()> as_before;  // the record of the run stands as before the meshing
  std::function<void()> put_after;  // makes it what the meshing left
};
struct KeptMesh {
  std::string drawing;
  std::unique_ptr<model::ModelDb> meshed;
  std::unique_ptr<model::MeshIndex> index;
  int draw_progress = 0;
  std::vector<KeptRecord> records;
};
std::vector<KeptMesh>& kept_meshes() {
  static std::vector<KeptMesh> kept;
  return kept;
}

// The model-file records of the database (written from a copy, so that the writer's cursor
// moves do not reach the model), through a file of the current folder.
std::string database_records() {
  const std::unique_ptr<model::ModelDb> current = model::db().clone();
  const std::string name = "drawing_records.I7";
  store::write_model_file_old_version(name);
  model::db().assign(*current);
  std::string bytes = quelm::test::read_file(name);
  std::filesystem::remove(name);
  return bytes;
}

// A record of the run (`of_the_run` gives it) as it is now, and, once the meshing has run, the
// kept record it makes if the meshing changed it.
template <class Of>
std::function<std::optional<KeptRecord>()> watch(Of of_the_run) {
  using Record = std::remove_reference_t<decltype(of_the_run())>;
  static_assert(std::equality_comparable<Record>);
  auto before = std::make_shared<const Record>(of_the_run());
  return [before, of_the_run]() -> std::optional<KeptRecord> {
    if (of_the_run() == *before) return std::nullopt;
    auto after = std::make_shared<const Record>(of_the_run());
    return KeptRecord{[before, of_the_run] { return of_the_run() == *before; },
                      [after, of_the_run] { of_the_run() = *after; }};
  };
}

// The kept search index as the run's: it names the database it was built on.
void take_index(const model::MeshIndex& kept) {
  model::MeshIndex& index = *state().model.mesh_index;
  index = kept;
  const model::ModelDb* d = &model::db();
  index.elements.db = d;
  index.nodes.db = d;
  index.node_box.db = d;
  index.chains.db = d;
  index.chain_grid.db = d;
}

// create_mesh of the builds: the kept mesh of the same drawing, or the command itself (the
// closure's upvalue), whose mesh is kept then.
int create_mesh_once(lua_State* S) {
  std::string drawing = database_records();
  for (const KeptMesh& k : kept_meshes()) {
    if (k.drawing != drawing ||
        !std::all_of(k.records.begin(), k.records.end(),
                     [](const KeptRecord& r) { return r.as_before(); }))
      continue;
    model::db().assign(*k.meshed);
    take_index(*k.index);
    model::mesh_settings().mesh_draw_progress = k.draw_progress;
    for (const KeptRecord& r : k.records) r.put_after();
    return 0;
  }
  std::vector<std::function<std::optional<KeptRecord>()>> watched;
#define QUELM_WATCH_RECORD(Type, group, member) \
  watched.push_back(watch([]() -> Type& { return *state().group.member; }));
  QUELM_MODEL_FILE_RECORDS(QUELM_WATCH_RECORD)
#undef QUELM_WATCH_RECORD
  lua_pushvalue(S, lua_upvalueindex(1));
  lua_call(S, 0, 0);
  KeptMesh made{std::move(drawing), model::db().clone(),
                std::make_unique<model::MeshIndex>(*state().model.mesh_index),
                model::mesh_settings().mesh_draw_progress, {}};
  for (const auto& w : watched)
    if (std::optional<KeptRecord> r = w()) made.records.push_back(std::move(*r));
  kept_meshes().push_back(std::move(made));
  return 0;
}

}  // namespace meshing_once_detail

std::string meshing_once(lua_State* L, const std::function<std::string()>& build) {
  lua_getglobal(L, "create_mesh");
  lua_pushvalue(L, -1);
  lua_setglobal(L, "create_mesh_of_the_program");
  lua_pushcclosure(L, &meshing_once_detail::create_mesh_once, 1);
  lua_setglobal(L, "create_mesh");
  const std::string error = build();
  lua_getglobal(L, "create_mesh_of_the_program");
  lua_setglobal(L, "create_mesh");
  lua_pushnil(L);
  lua_setglobal(L, "create_mesh_of_the_program");
  return error;
}

}  // namespace quelm::qsl::test
