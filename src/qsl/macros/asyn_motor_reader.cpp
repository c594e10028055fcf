// "asyn_motor": the induction-machine calculation at up to three slips from the variables of
// the script table m; the voltage file (m.pocfilename) must exist, it is never written here.
#include <array>
#include <string>

#include "base/text_helpers.h"
#include "calc/asyn/induction_motor.h"
#include "qsl/macros/calc_readers.h"
#include "qsl/runtime/qsl_var_api.h"
#include "qsl/runtime/script_file_finders.h"

namespace quelm::qsl {

namespace asyn_motor_reader {

constexpr std::array<const char*, 15> kNames = {
    "m.stator_volt", "m.connect",     "m.frequency",    "m.re_winding", "m.l_endwindg",
    "m.arm_length",  "m.eff_arm_len", "m.nphases",      "m.num_pol_pair", "m.npols_gen",
    "m.num_par_wdgs", "m.slip1",      "m.slip2",        "m.slip3",      "m.move_action"};
constexpr std::size_t kNameLength = 1023;

}  // namespace asyn_motor_reader

void lua_asyn_motor_input(int& status, std::string& message, int message_len) {
  using namespace asyn_motor_reader;  // NOLINT(google-build-using-namespace)
  status = 0;
  message = blank_pad("", static_cast<std::size_t>(message_len));
  calc::AsynMotorParams par{};
  for (std::size_t i = 0; i < kNames.size(); ++i) qsl_getfloat(kNames[i], par[i], status);
  float radius = 0.0f;
  qsl_getfloat("m.fc_radius1", radius, status);
  std::string name;
  qsl_getstring("m.pocfilename", name, status, kNameLength);
  std::string path;
  find_poc_file(name, path, status, message, message_len);
  if (status > 0) return;
  std::string reason;
  status = calc::induction_motor(par, std::string(trimmed(path)), radius / 1000.0f, &reason);
  if (status != 0)
    message = blank_pad(reason.empty() ? " Induction motor calculation failed" : reason,
                        static_cast<std::size_t>(message_len));
}

}  // namespace quelm::qsl
