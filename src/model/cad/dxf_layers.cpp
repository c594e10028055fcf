#include "model/cad/dxf_layers.h"

#include "base/messages.h"
#include "base/text_helpers.h"
#include "model/cad/dxf_groups.h"

namespace quelm::model {

void extract_dxf_layers(const std::string& path, int& count, std::vector<std::string>& names,
                        int max_names, std::string& text, int& status) {
  status = 0;
  count = 0;
  names.clear();
  DxfGroups g(path);
  bool after_table = false, in_layer_table = false, in_layer = false, over = false;
  while (g.next()) {
    if (g.code == 0) {
      in_layer = false;
      after_table = g.value == "TABLE";
      if (g.value == "ENDTAB" && in_layer_table) break;
      if (g.value == "LAYER" && in_layer_table) in_layer = true;
      continue;
    }
    if (g.code != 2) continue;
    if (after_table) {
      in_layer_table = g.value == "LAYER";
      after_table = false;
    } else if (in_layer) {
      if (static_cast<int>(names.size()) < max_names) {
        names.push_back(blank_pad(g.value, 40));
      } else {
        over = true;
      }
      in_layer = false;
    }
  }
  count = static_cast<int>(names.size());
  if (g.bad) {
    status = kCadUnreadableLine;
    text = g.bad_line;
  } else if (over) {
    status = kCadTooManyLayers;
  } else if (count == 0) {
    status = kCadNoLayer;
  }
}

void dxf_layer_errors(const std::string& text, int& error_flag, int& code) {
  error_flag = 0;
  switch (code) {
    case kCadTooManyLayers:
      write_mess(" Limit of layers number reached!");
      break;
    case kCadUnreadableLine:
      write_mess("Error while reading this line: " + std::string(trimmed(text)));
      error_flag = 1;
      break;
    case kCadNoLayer:
      write_mess(" Any DXF-layer found");
      error_flag = 1;
      break;
    default:
      break;
  }
  code = 0;
}

}  // namespace quelm::model
