// A script context in a scratch folder, with the log and journal open there, and helpers to
// run script text and C++ code inside a protected call.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <lua.hpp>
#include <string>

#include "base/program_state.h"
#include "qsl/runtime/qsl_context.h"
#include "qsl/runtime/qsl_run.h"
#include "qsl/runtime/qsl_state.h"
#include "support/test_support.h"

namespace quelm::qsl::test {

class QslFixture : public ::testing::Test {
 public:
  // `call` for helpers outside the fixture.
  std::string call_public(const std::function<void()>& body) { return call(body); }

 protected:
  void SetUp() override {
    dir_.enter();
    qsl_log_open(1);
    qsl_context_create(qsl_state().context);
    L = qsl_state().context.L;
  }
  void TearDown() override { reset_state(); }

  // The text the runtime wrote into the log so far.
  std::string log() const {
    qsl_state().log.flush();
    return quelm::test::read_file(dir_.file(kLogName));
  }
  std::string journal() const {
    qsl_state().journal.flush();
    return quelm::test::read_file(dir_.file(kJournalName));
  }
  // Runs script text in protected mode; the error text, or "" on success.
  std::string run(const std::string& code) {
    qsl_state().reported_error.clear();
    int rc = luaL_loadbuffer(L, code.data(), code.size(), "test");
    if (rc == LUA_OK) rc = lua_pcall(L, 0, 0, 0);
    if (rc == LUA_OK) return "";
    std::string e = lua_tostring(L, -1) ? lua_tostring(L, -1) : "?";
    lua_pop(L, 1);
    return e;
  }
  // Runs C++ code as a script command in protected mode; the error text, or "" on success.
  std::string call(const std::function<void()>& body) {
    qsl_state().reported_error.clear();
    lua_pushlightuserdata(L, const_cast<std::function<void()>*>(&body));
    lua_pushcclosure(L, [](lua_State* S) -> int {
      auto* f = static_cast<std::function<void()>*>(lua_touserdata(S, lua_upvalueindex(1)));
      (*f)();
      return 0;
    }, 1);
    int rc = lua_pcall(L, 0, 0, 0);
    if (rc == LUA_OK) return "";
    std::string e = lua_tostring(L, -1) ? lua_tostring(L, -1) : "?";
    lua_pop(L, 1);
    return e;
  }
  // Whether the error value of `run` or `call` is the script error a command reported there:
  // its message, as the log shows it.
  static bool command_error(const std::string& value) {
    return !value.empty() && value == qsl_state().reported_error;
  }
  // The value of a script expression as text.
  std::string eval(const std::string& expression) {
    std::string code = "return tostring(" + expression + ")";
    luaL_loadbuffer(L, code.data(), code.size(), "eval");
    if (lua_pcall(L, 0, 1, 0) != LUA_OK) {
      std::string e = lua_tostring(L, -1);
      lua_pop(L, 1);
      return "error: " + e;
    }
    std::string v = lua_tostring(L, -1);
    lua_pop(L, 1);
    return v;
  }
  // The script error that C++ code run as a command (`failure`) or script text raised, as the
  // log shows it; "" when it succeeded.
  std::string failure(const std::function<void()>& body) {
    const std::size_t before = log().size();
    if (call(body).empty()) return "";
    return log().substr(before);
  }
  std::string script_failure(const std::string& code) {
    const std::size_t before = log().size();
    if (run(code).empty()) return "";
    return log().substr(before);
  }
  std::string file(const std::string& name) const { return dir_.file(name); }
  const std::filesystem::path& path() const { return dir_.path(); }

  lua_State* L = nullptr;

 private:
  quelm::test::ScratchDir dir_;
};

}  // namespace quelm::qsl::test
