#include "qsl/backends/fast_cogging.h"

#include <cmath>
#include <cstdlib>

#include "qsl/backends/fast_multi.h"

namespace quelm::qsl {

void fast_cogging(model::TplPar& par, model::TplGpar& gpar, model::TplIpar& ipar, int& group,
                  int& entry, int& status, const std::string& file, std::string& message,
                  int message_len) {
  // The cogging torque is the multi-position run with one current step of no current.
  model::TplPar multi{};
  model::TplGpar g{};
  model::TplIpar i{};
  const bool rotation = std::lround(par[0]) == 0;
  multi[0] = par[0];   // move action
  multi[1] = par[1];   // iron length
  multi[2] = par[2];   // pole pairs
  multi[3] = par[3];   // poles in the model
  multi[4] = par[4];   // skew
  multi[5] = par[5];   // skew sections
  multi[6] = rotation ? par[7] : 0.0f;  // force-path radius, mm
  multi[7] = rotation ? par[8] : 0.0f;  // second radius, mm
  multi[8] = par[9];   // force areas
  multi[9] = 0.0f;     // no current
  multi[11] = par[12]; // parallel windings
  multi[12] = 1.0f;    // the windings of the current-shape file
  multi[13] = 100.0f;
  multi[14] = 1.0f;
  g[0] = gpar[0];
  g[1] = gpar[1];
  g[2] = par[11];  // speed
  i[0] = ipar[0];
  fast_multi(multi, g, i, group, entry, status, file, message, message_len);
  group = 11;
  entry = 4;
  if (rotation && status == 0) par[7] = multi[6];
  ipar[0] = std::abs(i[0]);
}

}  // namespace quelm::qsl
