// The region list reader of the inductance-matrix data file (".MTX").
#include <vector>

#include "fuzz_input.h"
#include "model/windings/mtx_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quelm;
  fuzz::setup_once();
  int unit = fuzz::input_unit(data, size, "regions.MTX");
  if (unit == 0) return 0;
  std::string title;
  std::vector<model::MtxRegion> regions;
  model::manage_mtx_data(model::kMtxRead, unit, "", title, regions);
  fuzz::close_unit(unit);
  return 0;
}
