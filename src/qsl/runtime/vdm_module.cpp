/*
 * Feeds the built-in module text to the interpreter through a line reader, runs the resulting
 * chunk and hands back what it returns. The reader keeps its position between calls until the text
 * is used up.
 */
#include "qsl/runtime/vdm_module.h"

#include <lua.hpp>
#include <string>

#include "qsl/runtime/qsl_output.h"

namespace quelm::qsl {

namespace {

// Hands out the text one line (with its line end) per call, nothing after the last one.
struct LineReader {
  std::string_view text;
  std::size_t next = 0;
};

const char* read_next_line(lua_State*, void* data, std::size_t* size) {
  auto* reader = static_cast<LineReader*>(data);
  if (reader->next >= reader->text.size()) {
    *size = 0;
    return nullptr;
  }
  std::size_t end = reader->text.find('\n', reader->next);
  // One past the line feed keeps it in the piece; a last line without one runs to the end of the
  // text.
  end = end == std::string_view::npos ? reader->text.size() : end + 1;
  const char* line = reader->text.data() + reader->next;
  *size = end - reader->next;
  reader->next = end;
  return line;
}

}  // namespace

int qsl_vdm_loader(lua_State* L) {
  LineReader reader{vdm_module_text().text};
  if (lua_load(L, read_next_line, &reader, "vdm", "t") != LUA_OK) return lua_error(L);
  lua_call(L, 0, 1);
  std::string version = "?";
  if (lua_istable(L, -1)) {
    if (lua_getfield(L, -1, "Version") == LUA_TSTRING) version = lua_tostring(L, -1);
    // The field is pushed even when it is no text, so this pop must always follow to bring the
    // module table back on top.
    lua_pop(L, 1);
  }
  qsl_printf("vdm %s  plane construction geometry, messages in QUELM-VDM.log\n", version.c_str());
  return 1;
}

}  // namespace quelm::qsl
