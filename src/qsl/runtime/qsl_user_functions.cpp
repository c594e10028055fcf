#include "qsl/runtime/qsl_user_functions.h"

#include <cmath>
#include <initializer_list>
#include <lua.hpp>
#include <string>
#include <string_view>

#include "qsl/runtime/qsl_output.h"
#include "qsl/runtime/qsl_state.h"

namespace quelm::qsl {

namespace qsl_user_functions {

// The texts of one function: its call in the error of a failed call, and its name and the
// meaning of its first two results in the result errors.
struct Texts {
  const char* call_error;
  const char* name;
  const char* first;
  const char* second;
};

constexpr Texts kPfe7{"can't call script function 'pvh,pvw,status = pfe(bx,by,khy,frq,kfs,z,d)': ",
                      "pfe", "hysteresis losses", "eddy current losses"};
constexpr Texts kPfe9{
    "Can't call script function 'pvh,pvw,status = pfe(bx,by,bmin,bmax,frq,nu,elkey,z,d)': ",
    "pfe", "hysteresis losses", "eddy current losses"};
constexpr Texts kDmg{
    "Can't call script function "
    "'magn,alpha,status = dmg(elkey,magn,alphaM,murpm,Bd,Bq,Hd,Hq,alphaH,Hclim)': ",
    "dmg", "magnetization", "angle of magnetization"};

// One argument: a number, or at `integer_at` (counted from 0) an integer.
struct Arg {
  double value;
  bool integer = false;
};

// The number on top of the stack, popped; the script error "function '<name>' must return a
// <ordinal> number (<what>)" when it is none.
double pop_number(lua_State* L, const Texts& t, const char* ordinal, const char* what) {
  if (lua_isnumber(L, -1) == 0)
    qsl_error(L, std::string("function '") + t.name + "' must return a " + ordinal + " number (" +
                     what + ")");
  const double v = lua_tonumber(L, -1);
  lua_pop(L, 1);
  return v;
}

int call(const Texts& t, std::initializer_list<Arg> args, float& first, float& second) {
  lua_State* L = qsl_state().context.L;
  lua_getglobal(L, t.name);
  for (const Arg& a : args) {
    if (a.integer) {
      lua_pushinteger(L, static_cast<lua_Integer>(a.value));
    } else {
      lua_pushnumber(L, a.value);
    }
  }
  if (lua_pcall(L, static_cast<int>(args.size()), 3, 0) != LUA_OK) {
    const char* text = lua_tostring(L, -1);
    const std::string error = std::string(t.call_error) + (text != nullptr ? text : "?");
    lua_pop(L, 1);
    qsl_error(L, error);
  }
  // The status counts by its whole part, 0 being the error; one that is no finite number
  // (0/0, math.huge) is an error too (its conversion to an integer would be undefined).
  const double status = pop_number(L, t, "third", "status");
  const double b = pop_number(L, t, "second", t.second);
  const double a = pop_number(L, t, "first", t.first);
  if (!std::isfinite(status) || std::trunc(status) == 0.0) {
    first = second = 0.0f;
    qsl_error(L, std::string("function '") + t.name + "' returns error status");
  }
  first = static_cast<float>(a);
  second = static_cast<float>(b);
  return 1;
}

}  // namespace qsl_user_functions

int qsl_call_pfe(const float& bx, const float& by, const float& khy, const float& frq,
                 const float& kfs, const int& z, const float& d, float& pvh, float& pvw) {
  using qsl_user_functions::call;
  return call(qsl_user_functions::kPfe7,
              {{bx}, {by}, {khy}, {frq}, {kfs}, {static_cast<double>(z), true}, {d}}, pvh, pvw);
}

int qsl_call_pfe_ext(const float& bx, const float& by, const float& bmin, const float& bmax,
                     const float& frq, const float& nu, const float& elkey, const int& z,
                     const float& d, float& pvh, float& pvw) {
  using qsl_user_functions::call;
  return call(qsl_user_functions::kPfe9,
              {{bx}, {by}, {bmin}, {bmax}, {frq}, {nu}, {elkey}, {static_cast<double>(z), true},
               {d}},
              pvh, pvw);
}

int qsl_call_dmg(const float& elkey, const float& magn_in, const float& alpha_m,
                 const float& murpm, const float& bd, const float& bq, const float& hd,
                 const float& hq, const float& alpha_h, const float& hclim, float& magn,
                 float& alpha) {
  using qsl_user_functions::call;
  return call(qsl_user_functions::kDmg,
              {{elkey}, {magn_in}, {alpha_m}, {murpm}, {bd}, {bq}, {hd}, {hq}, {alpha_h}, {hclim}},
              magn, alpha);
}

}  // namespace quelm::qsl
