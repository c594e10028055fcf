#include "qsl/backends/fast_torque.h"

#include <cmath>

#include "base/control_state.h"
#include "base/program_state.h"
#include "qsl/backends/fast_multi.h"

namespace quelm::qsl {

void fast_torque(model::TplPar& par, model::TplGpar& gpar, model::TplIpar& ipar, int& group,
                 int& entry, int& status, const std::string& file, std::string& message,
                 int message_len) {
  // The torque over the positions is the multi-position run with one current step of the
  // current par(7), its shapes from the current-shape file.
  model::TplPar multi{};
  model::TplGpar g{};
  model::TplIpar i{};
  multi[0] = par[0];    // move action
  multi[1] = par[1];    // iron length
  multi[2] = par[2];    // pole pairs
  multi[3] = par[3];    // poles in the model
  multi[4] = par[4];    // skew
  multi[5] = par[5];    // skew sections
  const bool rotation = std::lround(par[0]) == 0;
  multi[6] = rotation ? par[9] : 0.0f;   // force-path radius, mm
  multi[7] = rotation ? par[10] : 0.0f;  // second radius, mm
  multi[8] = par[11];   // force areas
  multi[9] = par[6];    // current
  multi[10] = par[7];   // current angle
  multi[11] = par[8];   // parallel windings
  multi[12] = 1.0f;     // currents from the current-shape file
  multi[13] = 100.0f;   // one current step at the full current
  multi[14] = 1.0f;
  g[0] = gpar[0];
  g[1] = gpar[1];
  g[2] = par[13];  // speed
  i[0] = ipar[0];
  fast_multi(multi, g, i, group, entry, status, file, message, message_len);
  group = 11;
  entry = 5;
  if (rotation && status == 0) par[9] = multi[6];
  ipar[0] = std::abs(i[0]);
}

}  // namespace quelm::qsl
