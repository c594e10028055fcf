// The choice of the layers of a DXF import on mask MFCADEX: picked from the layer table in
// the paged name menu, or typed when the drawing has no usable table.
#pragma once

#include "model/cad/dxf_entity_reader.h"

namespace quelm::ui {

// `select_dxf_layers`: with error_flag set the user types one layer name in DXFLAY (preset
// with the layer last chosen), which becomes the list's only, chosen name; otherwise up to
// `layers.names.size()` picks among the first 21 names ("     *** SELECT LAYER ***"), each
// setting its flag. Each pick opens next to the one before (the first on the first layer), and
// the picking ends by itself after the last layer. Leaving the menu before the first pick gives
// status 1 (the import stops); leaving it later keeps the picks. Then the layer text is the
// list's first name. In a batch run nothing is asked: every name of the list is chosen.
void select_dxf_layers(model::DxfLayerList& layers, int error_flag, int& status);

}  // namespace quelm::ui
