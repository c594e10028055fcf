// The temperature file of the transient thermal runs ("<model>.tst" in the current directory)
// read as the start field of a model of three nodes and one element, as the file of the seeds
// holds it.
#include <string>
#include <vector>

#include "base/program_state.h"
#include "calc/thermal/temperature_file.h"
#include "calc/thermal/therm_records.h"
#include "fuzz_input.h"
#include "io/files/model_file_state.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"

namespace {

// The model of the seeds: nodes (0, 0), (0.01, 0), (0, 0.01) and their triangle; the thermal
// numbering of its three nodes.
quelm::calc::ThermRecords three_node_model() {
  using namespace quelm;
  std::vector<std::int32_t> nodes;
  for (const auto& [x, y] : {std::pair{0.0f, 0.0f}, {0.01f, 0.0f}, {0.0f, 0.01f}}) {
    int key = 0;
    model::nxt_nkey(key);
    model::writ_nod(key, 0, 0, 0, 0, x, y, 0.0f, 0.0f);
    nodes.push_back(key);
  }
  int element = 0;
  model::nxt_ekey(element);
  model::writ_ele(element, 1, 0, 1.0f, 1.0f, 0.0f, 0.0f);
  model::writ_ele_nd(element, nodes);
  for (const int n : nodes) model::add_el_to_nd(n, element);
  calc::ThermRecords r;
  r.neq = 3;
  r.eq_node = {0, nodes[0], nodes[1], nodes[2]};
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quelm;
  static const calc::ThermRecords records = [] {
    fuzz::setup_once();
    fuzz::enter_scratch();
    state().io.model_file->model_name = "temperature_file";
    return three_node_model();
  }();
  fuzz::input_file(data, size, calc::temperature_file_name());
  std::vector<double> t(4, 0.0);
  std::string refusal;
  // Read or refused, either is an answer: the fuzzer looks for what else happens.
  (void)calc::read_temperatur_from_file(records, t, refusal);
  return 0;
}
