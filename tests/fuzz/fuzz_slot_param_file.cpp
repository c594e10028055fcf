// A template's parameter data file (the slot-parameter file of the template dialog and the
// design macro), read for the template STATOR_3.
#include <string>

#include "fuzz_input.h"
#include "model/templates/cad_param_lookup.h"
#include "store/modelfile/slot_param_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quelm;
  static const std::pair<int, int> place = [] {
    fuzz::setup_once();
    int group = 0, entry = 0, status = 0;
    std::string message;
    model::find_cad_param_name("STATOR_3", group, entry, status, message, 20);
    return std::pair{group, entry};
  }();
  int unit = fuzz::input_unit(data, size, "stator.CAD_S3");
  if (unit == 0) return 0;
  int group = place.first, entry = place.second;
  store::SlotParamSet set;
  store::slot_param_data(store::kSlotRead, group, entry, unit, set);
  fuzz::close_unit(unit);
  return 0;
}
