// The fixture of the model script export tests: a fresh program state whose result files go
// to a scratch folder, the macro tables filled from the catalogue, the exported file and the
// syntax check of the script language (the check `luac5.3 -p` makes, by the Lua library the
// program runs its scripts with).
#pragma once

#include <gtest/gtest.h>

#include <lua.hpp>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "base/messages.h"
#include "base/program_state.h"
#include "io/files/file_dirs.h"
#include "io/units/unit_table.h"
#include "model/templates/cad_param_lookup.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/param_texts.h"
#include "model/templates/template_state.h"
#include "model/transform/message_log.h"
#include "support/test_support.h"
#include "ui/templates/macro_place.h"
#include "ui/templates/script_export.h"

namespace quelm::ui::script_export_fixture {

// The error of loading the text as a chunk of the script language; empty when it loads.
inline std::string lua_syntax_error(const std::string& text) {
  lua_State* L = luaL_newstate();
  std::string error;
  if (luaL_loadbuffer(L, text.data(), text.size(), "=export") != LUA_OK)
    error = lua_tostring(L, -1);
  lua_close(L);
  return error;
}

// True when some unit of the pool is connected to a file.
inline bool any_unit_open() {
  for (int u = 1; u <= 100; ++u)
    if (state().io.units->is_open(u)) return true;
  return false;
}

inline model::CadParamTable& tables() { return *state().model.cad_params; }
inline model::ScriptExportState& export_state() {
  return state().model.templates->script_export;
}

using macro_place::place_of;

// The macro's text lines from the catalogue and its stored values, as a mask run stores them.
inline void store_macro(std::string_view name, std::initializer_list<float> values) {
  const auto [g, e] = place_of(name);
  model::ParamLines lines;
  std::string title;
  int n = 0;
  model::input_text(g, e, lines, title, n, 53, 40);
  const std::size_t cell = model::CadParamTable::cell(g, e);
  std::size_t j = 0;
  for (std::size_t p = 0; p < lines.size(); ++p) {
    tables().param_line[p][cell] = lines[p];
    tables().param_label[p][cell] = lines[p].substr(0, 38);
  }
  for (float v : values) tables().value[j++][cell] = v;
}

// Text lines of the macro's own, the others blank.
inline void store_lines(std::string_view name, std::initializer_list<std::string_view> lines,
                        std::initializer_list<float> values) {
  const auto [g, e] = place_of(name);
  const std::size_t cell = model::CadParamTable::cell(g, e);
  for (auto& plane : tables().param_line) plane[cell].blank();
  std::size_t j = 0;
  for (std::string_view l : lines) tables().param_line[j++][cell] = l;
  j = 0;
  for (float v : values) tables().value[j++][cell] = v;
}

class ScriptExportTest : public testing::Test {
 protected:
  void SetUp() override {
    state().base.messages = std::make_unique<model::test::MessageLineLog>(said);
    folder = dir.path().string() + "/";
    std::string in = folder, out = folder;
    io::file_dirs(io::kDirsStore, io::kKindResult, in, out);
  }

  // One export call of the macro of that name for the model "motor".
  void run(std::string_view name, std::string_view file_text = "",
           std::string_view model = "motor") {
    auto [g, e] = place_of(name);
    write_cad_param_data_script(g, e, model, file_text);
  }
  std::string script_path() const { return folder + "motorn.qsl"; }
  std::string script() const { return quelm::test::read_file(script_path()); }
  // The file exists, its header written, closed: the next export appends to it.
  void begun_file() {
    quelm::test::write_file(script_path(), "");
    export_state().script_unit = -70;
    export_state().script_file_name = script_path();
    export_state().script_header_done = 1;
  }

  quelm::test::ScratchDir dir;
  std::string folder;
  std::vector<std::string> said;
};

}  // namespace quelm::ui::script_export_fixture
