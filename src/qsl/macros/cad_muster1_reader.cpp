// The reader of the sample surface-magnet rotor "cad_muster1": its variables, their checks, the
// yoke's curve and the record of the call, then the template.
#include <cmath>
#include <string>
#include <string_view>

#include "base/control_state.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "model/cad/cad_muster1.h"
#include "model/templates/template_bounds.h"
#include "model/templates/tpl_param_rec.h"
#include "qsl/macros/template_readers.h"

namespace quelm::qsl {

namespace cad_muster1_reader {

using K = ReadKind;
using P = Place;

constexpr VarRead kReads[] = {
    {"m.magn_rad", K::Real, P::Par, 1, false, 0, true},
    {"m.yoke_rad", K::Real, P::Par, 2, false, 0, true},
    {"m.magn_height", K::Real, P::Par, 3, false, 0, true},
    {"m.magn_ori", K::Real, P::Par, 4, false, 0, true},
    {"m.nodedist", K::Real, P::Par, 5, false, 0, true},
    {"m.airgap", K::Real, P::Par, 6, false, 0, true},
    {"m.mesh_airgap", K::Real, P::Par, 7, false, 0, true},
    {"m.num_poles", K::Real, P::None, 0, false, 0, true},
    {"m.npols_gen", K::Real, P::None, 0, false, 0, true},
    {"m.zeroangl", K::Real, P::Gpar, 3, false, 0, true},
    {"m.mcvkey_yoke", K::Text, P::Curve1},
};

// The first refusal of the values read, or an empty view.
std::string_view refusal(const ReaderCall& c, int poles, int held) {
  const float ra = c.par[0], ri = c.par[1], hm = c.par[2];
  if (hm <= 0.0f) return " Magnet height  = 0";
  if (ra <= 0.0f) return " Magnet radius m.magn_rad <= 0";
  if (ri <= 0.0f) return " Yoke radius m.yoke_rad <= 0";
  if (ra - hm <= ri) return " m.magn_rad - m.magn_height <= m.yoke_rad";
  if (poles <= 0 || held <= 0) return " Number of poles  = 0";
  if (poles % 2 != 0) return " Number of poles must be even";
  if (held > poles) return " m.npols_gen > m.num_poles";
  if (c.par[4] <= 0.0f) return " Node distance m.nodedist <= 0";
  return {};
}

void run(ReaderCall& c) {
  c.status = 0;
  c.say("");
  c.par.fill(0.0f);
  c.gpar.fill(0.0f);
  c.ipar.fill(0);
  const ReadValues v = read_variables(kReads, c);
  const int poles = static_cast<int>(std::lround(v.of("m.num_poles")));
  const int held = static_cast<int>(std::lround(v.of("m.npols_gen")));
  c.ipar[0] = poles;
  c.ipar[1] = held;
  const std::string_view refused = refusal(c, poles, held);
  if (!refused.empty()) return c.fail(refused);

  // "dummy" keeps the yoke curve of before; a file that is not found makes the yoke linear.
  model::TplParamRec& rec = *state().model.tpl_params;
  if (!is_dummy(v.curve_1)) {
    std::int32_t key = 0;
    lookup_curve_file(v.curve_1, key, c, "");
    rec.mcvkey_yoke = key;
  }
  control().model_part_idx = 2;
  record_reader("cad_muster1", 2, 7, c);

  std::string text;
  model::run_template(
      model::kCadMuster1Name,
      [&text](model::TplPar& par, model::TplGpar& gpar, model::TplIpar& ipar, int& ierr) {
        model::nodechain_cad_muster1(par, gpar, ipar, ierr, text);
      },
      c.par, c.gpar, c.ipar, c.status);
  if (c.status != 0) c.say(trimmed(text));
}

}  // namespace cad_muster1_reader

void lua_cad_muster1_input(ReaderCall& call) { cad_muster1_reader::run(call); }

}  // namespace quelm::qsl
