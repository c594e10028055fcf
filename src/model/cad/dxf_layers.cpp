/*
 * Finds the layer table of a DXF file by reading forward from the current position, collects its
 * names, and turns the resulting status into messages. The scan has two phases: look for a TABLE
 * entry whose name is LAYER, then read pairs of code and value lines up to ENDTAB.
 */
#include "model/cad/dxf_layers.h"

#include "base/messages.h"
#include "base/text_helpers.h"
#include "model/cad/cad_import.h"

namespace quelm::model {

namespace dxf_layers {

bool contains(const std::string& line, std::string_view text) {
  return line.find(text) != std::string::npos;
}

}  // namespace dxf_layers

void extract_dxf_layers(DxfFile& file, int& count, std::vector<std::string>& names,
                        int capacity, std::string& line, int& status) {
  using namespace dxf_layers;  // NOLINT(google-build-using-namespace)
  names.clear();
  count = 0;
  // Preset so that a return before the first name reports that no layer was found; the first
  // stored name changes it to 0.
  status = kCadNoPrimitives;
  int counter = 0;
  std::string value, text;
  // The layer table.
  for (;;) {
    int found = 0, search = 0;
    dxf_find_grp_code(1, file, counter, line, "0", value, found, search);
    if (found == 0) return;
    ++counter;
    if (!file.read(text)) return;
    if (!contains(dxf_clean_line(text), "TABLE")) continue;
    counter += 2;
    // The first read passes over the group code line, the second leaves the table's name in text.
    if (!file.read(text) || !file.read(text)) return;
    if (contains(dxf_clean_line(text), "LAYER")) break;
  }
  // Its names.
  std::string code_line;
  for (;;) {
    counter += 2;
    if (!file.read(code_line) || !file.read(text)) return;
    if (contains(dxf_clean_line(text), "ENDTAB")) return;
    if (dxf_code_match(dxf_clean_line(code_line), "2 ") != 1) continue;
    // Tested before storing, so exactly `capacity` names are no error: with 51, the 52nd name sets
    // the status.
    if (count >= capacity) {
      status = kCadTooManyLayers;
      return;
    }
    names.push_back(std::string(trimmed(dxf_clean_name(text))));
    ++count;
    status = 0;
  }
}

void dxf_layer_errors(const std::string& line, int& error_flag, int& status) {
  using namespace dxf_layers;  // NOLINT(google-build-using-namespace)
  error_flag = 0;
  switch (status) {
    case kCadTooManyLayers:
      write_mess(" Limit of layers number reached!");
      break;
    case kCadUnreadableLine:
      write_mess_at(23, 1, 0, "Error while reading this line:");
      write_mess(line);
      write_mess_at(23, 1, -80, " ");
      error_flag = 1;
      break;
    case kCadNoPrimitives:
      write_mess(" Any DXF-layer found");
      error_flag = 1;
      break;
    default:
      break;
  }
  status = 0;
}

}  // namespace quelm::model
