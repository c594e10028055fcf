// The model file reader (binary records ".I7" and text ".I7A") on the bytes of the input, with
// the checks of the database lists it makes; the first byte of the input chooses the form, the
// rest is the file. A file the reader takes is walked list by list and key by key (the nodes of
// every node chain, the points of every line), and the window is fitted to its chains and lines
// as the first drawing of a loaded model does: no walk may fail on a database the reader has
// let in.
#include <cstdlib>
#include <vector>

#include "base/errors.h"
#include "fuzz_input.h"
#include "io/files/file_dirs.h"
#include "model/db/db_access.h"
#include "model/db/db_curves.h"
#include "model/db/db_elements.h"
#include "model/chains/ndchn_window.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/db_points_lines.h"
#include "model/db/db_relations.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "store/modelfile/model_file.h"
#include "store/modelfile/model_file_image.h"

namespace {

using namespace quelm;

// Every list of the database, through the accessors of the program.
void walk_every_list() {
  model::ModelDb& d = model::db();
  std::vector<std::int32_t> keys;
  for (int se = 1; se <= d.se_table.hwm; ++se) {
    if (!d.se_table.in_use(se)) continue;
    int key = se;
    model::get_se_ele(model::kByKey, key, keys);
    key = se;
    model::read_se_ndchn(model::kByKey, key, keys);
  }
  for (int node = 1; node <= d.nod_table.hwm; ++node) {
    if (!d.nod_table.in_use(node)) continue;
    int key = node;
    model::read_nd_ele(model::kByKey, key, model::kMaxElements, keys);
  }
  for (int element = 1; element <= d.ele_table.hwm; ++element) {
    if (!d.ele_table.in_use(element)) continue;
    int key = element;
    model::EleNodes nodes{};
    model::read_ele_nd(model::kByKey, key, nodes);
  }
  for (int sr = 1; sr <= d.sr_table.hwm; ++sr) {
    if (!d.sr_table.in_use(sr)) continue;
    int key = sr;
    model::get_sr_se(model::kByKey, key, keys);
  }
  for (int wb = 1; wb <= d.wb_table.hwm; ++wb)
    if (d.wb_table.in_use(wb)) model::get_wb_sr_list(wb, keys);
  model::get_mc_keys(keys);
}

// The node keys of every node chain and the point keys of every line, and what the window and
// the chain extent make of them.
void walk_every_key() {
  model::ModelDb& d = model::db();
  for (int chain = 1; chain <= d.ndchn_table.hwm; ++chain) {
    if (!d.ndchn_table.in_use(chain)) continue;
    int key = chain, start = 0, end = 0, middle = 0;
    model::read_ndchn(model::kByKey, key, start, end, middle);
    for (int node : {start, end, std::abs(middle)}) {
      if (node == 0) continue;
      model::NodFields fields;
      model::read_nod_raw(model::kByKey, node, fields);
    }
  }
  for (int line = 1; line <= d.lin_table.hwm; ++line) {
    if (!d.lin_table.in_use(line)) continue;
    int key = line, first = 0, second = 0;
    model::read_lin(model::kByKey, key, first, second);
    for (int point : {std::abs(first), std::abs(second)}) {
      float x = 0.0f, y = 0.0f;
      if (point != 0) model::read_pnt(model::kByKey, point, x, y);
    }
  }
  model::set_window_ndchn(1);
  model::set_window_ndchn(0);
  grf::Window window;
  model::chk_ndchn_extent(window);
  model::set_ndchn_extent();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::setup_once();
  if (size < 1) return 0;
  const bool binary = (data[0] & 1) != 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  int status = store::kModelFileRefused;
  try {
    status = store::read_model_bytes(binary ? "fuzz.I7" : "fuzz.I7A", bytes,
                                     binary ? io::kFileFormBinary : 0);
  } catch (const ProgramStop& stop) {
    // A model beyond the capacities ends a batch run by design; any other stop is a finding.
    if (stop.type() != "ProgramStop" || stop.message() != store::kModelTooLargeText) throw;
  }
  if (status != store::kModelFileOk) return 0;  // a refused file leaves the state as it was
  walk_every_list();
  walk_every_key();
  // The next input starts from the state of the run again.
  store::mf::take_back_last_reading();
  return 0;
}
