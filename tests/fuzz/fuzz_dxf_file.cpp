// The DXF import of the CAD exchange: the layer table, both reader passes and the conversion
// of what they read into geometry lines, on the lines of the input. The geometry of an input
// is deleted again, so that the next one starts from an empty model.
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_input.h"
#include "model/cad/cad_import.h"
#include "model/cad/dxf_layers.h"
#include "model/chains/ndchn_delete.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quelm;
  fuzz::setup_once();
  std::vector<std::string> lines;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.emplace_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  model::DxfFile file(std::move(lines));
  model::CadImport import;
  import.kind = model::kCadGeometry;
  int count = 0, code = 0;
  std::string line;
  model::extract_dxf_layers(file, count, import.layers.names, model::kDxfLayerCapacity, line, code);
  import.layers.flags.assign(import.layers.names.size(), 1);
  file.rewind();
  int status = 0;
  model::cad_to_fem(file, import, status);
  model::del_all_geom_lines();
  return 0;
}
