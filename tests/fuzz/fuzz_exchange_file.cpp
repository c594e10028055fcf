// The program's own exchange files: node chains (NCH) or geometry lines (GEO), as the first
// byte of the input chooses, read into the model in place of its chains or lines; the model
// is emptied of them again afterwards.
#include <string>

#include "fuzz_input.h"
#include "model/chains/ndchn_delete.h"
#include "model/db/db_node_chains.h"
#include "ui/files/own_format_exchange.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quelm;
  fuzz::setup_once();
  if (size < 1) return 0;
  const bool chains = (data[0] & 1) != 0;
  int unit = fuzz::input_unit(data + 1, size - 1, chains ? "three.NCH" : "three.GEO");
  if (unit == 0) return 0;
  std::string title(40, ' ');
  int status = 0, line = 0;
  if (chains)
    ui::eximp_nc_own_format(unit, ui::kExchangeResetRead, title, line, status);
  else
    ui::eximp_geom_own_format(unit, ui::kExchangeResetRead, title, status);
  fuzz::close_unit(unit);
  model::del_all_geom_lines();
  return 0;
}
