/*
 * Runs one demagnetisation calculation with the switch forced on, then saves the material work
 * buffer. The model number selects either the element check or the model calculation, and a scope
 * object holds the global settings so that each return after its creation restores them.
 */
#include "qsl/backends/lua_calc_demag.h"

#include <cstddef>
#include <vector>

#include "base/program_state.h"
#include "calc/losses/demag_check.h"
#include "calc/solver/solver_control.h"
#include "model/materials/loss_data.h"
#include "store/buffers/work_buffers.h"

namespace quelm::qsl {

namespace lua_calc_demag_detail {
namespace {

constexpr std::size_t kMessageLength = 80;

// Keeps the demagnetisation switch and limit and puts them back at the end of the command.
class DemagSettingsScope {
 public:
  // The constructor reads the current settings, so the object has to exist before either of them
  // is changed.
  DemagSettingsScope()
      : allow_(state().calc.fe_contr->allow_demagn), hc_min_(state().model.fe_loss->basind[6]) {}
  ~DemagSettingsScope() {
    state().calc.fe_contr->allow_demagn = allow_;
    state().model.fe_loss->basind[6] = hc_min_;
  }
  // A copy would write the saved values back a second time, possibly over later changes.
  DemagSettingsScope(const DemagSettingsScope&) = delete;
  DemagSettingsScope& operator=(const DemagSettingsScope&) = delete;

 private:
  float allow_, hc_min_;
};

void fail(int code, const std::string& text, int& status, std::string& message) {
  status = code;
  message = text.substr(0, kMessageLength);
  message.resize(kMessageLength, ' ');
}

}  // namespace
}  // namespace lua_calc_demag_detail

void lua_calc_demag(int model, float hkrit, float& value1, float& value2, float weight,
                    float cone, int& status, std::string& message, const calc::DmgFunction& dmg) {
  using namespace lua_calc_demag_detail;
  status = 0;
  message.assign(kMessageLength, ' ');
  // Refused before the scope object exists, while the global settings are still untouched.
  if (model > calc::kDemagUserModel) {
    fail(1, "Unknown demagnetization model spezified", status, message);
    return;
  }
  DemagSettingsScope keep;
  state().calc.fe_contr->allow_demagn = 1.0f;
  if (model == calc::kDemagCheckModel) {
    state().model.fe_loss->basind[6] = hkrit;
    // A non-zero result ends the command before the element check and before the save.
    if (calc::demag(1, 1, 1, 1, calc::kDemagClasses) != 0) {
      fail(calc::kDemagAllocFailed, "Not enough memory for the demagnetization arrays", status,
           message);
      return;
    }
    calc::DemagPosition out;
    int count = 0;
    calc::calc_demag_elements(0.0f, 1, 0, out, count, 1, std::vector<std::int32_t>{}, 1, 1, 1, 1);
    value1 = 0.0f;
    value2 = 1.0f;
  } else {
    calc::calc_demag_model(hkrit, model, weight, cone, value1, value2, dmg);
  }
  int n = 0;
  // The save happens while the switch is still on; `keep` restores it only on leaving the
  // function.
  store::save_wrkbuf_mat(n);
}

}  // namespace quelm::qsl
