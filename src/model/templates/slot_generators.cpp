// The two general slot generators in their least form: they take the part's history slot from
// the relation of the diameters, record the call and report that the geometry cannot be built
// yet.
#include "model/templates/slot_generators.h"

#include <string>

#include "base/control_state.h"
#include "base/messages.h"
#include "model/templates/template_history.h"

namespace quelm::model {

namespace {

// The catalogue places of the generators' own templates, STATOR_3 and STATOR_4.
constexpr int kStatorGroup = 1;
constexpr int kStator3Entry = 3;
constexpr int kStator4Entry = 4;

// A yoke diameter above the inside diameter makes a stator (history slot 1), else a rotor (2).
void record_and_refuse(const char* routine, int entry, float yoke_diam, float inside_diam,
                       TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr) {
  control().model_part_idx = yoke_diam > inside_diam ? 1 : 2;
  save_cad_param_history(kStatorGroup, entry, par, gpar, ipar);
  write_mess(std::string(routine) + " is not available in this version");
  ierr = 1;
}

}  // namespace

void nodechain_s3(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr) {
  record_and_refuse("nodechain_s3", kStator3Entry, par[0], par[1], par, gpar, ipar, ierr);
}

void nodechain_s4(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr) {
  record_and_refuse("nodechain_s4", kStator4Entry, par[0], par[6], par, gpar, ipar, ierr);
}

}  // namespace quelm::model
