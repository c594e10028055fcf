// Export of the model's geometry lines or node chains as a DXF drawing or an IGES file of
// straight lines, and the unit codes of the IGES format.
#pragma once

#include <string>
#include <string_view>

namespace quelm::model {

// Choices of the CAD exchange menu that the export reads.
inline constexpr int kCadFormatIges = 1;
inline constexpr int kCadFormatDxf = 2;
// Export kinds: the geometry lines, the node chains, the model contour (above 2).
inline constexpr int kExportLines = 1;
inline constexpr int kExportChains = 2;
inline constexpr int kExportContour = 3;
// IGES unit flags.
inline constexpr int kIgesInch = 1;
inline constexpr int kIgesMillimetre = 2;
inline constexpr int kIgesMetre = 6;
inline constexpr int kIgesCentimetre = 10;
// The menu choice of an IGES flag it does not offer.
inline constexpr int kCadUnitUnknown = 13;

// Direction 1: the IGES flag (1, 2, 6, 10) to the menu's unit choice (inch 1, mm 2, m 3, cm 4;
// any other flag 13). Any other direction: the choice 1 to 4 to the flag; another choice
// leaves the flag.
void map_iges_unit(int direction, int& cad_unit_flag, int& iges_unit_flag);

// A length in metres in the unit of the IGES flag (millimetres for a flag other than 1, 6 and
// 10), in double precision from the decimal the 4-byte length stands for (decimal_double): a
// point of the model is written with the same digits wherever it ends a line.
double metres_to_cad_unit(int iges_unit_flag, float metres);

// The DXF drawing of the geometry lines (kind 1) or of the node chains (any other kind, each
// as the straight line between its end nodes) on the open text unit, in the unit of the flag;
// closes the unit (the file kept).
void fem_to_dxf(int unit, int kind, int iges_unit_flag);

// The IGES file of the same lines (entity 110) on the open text unit; `base_name` names the
// product, `file_name` the file in the Global section. Closes the unit (the file kept).
void fem_to_iges(int unit, int kind, int iges_unit_flag, std::string_view base_name,
                 std::string_view file_name);

}  // namespace quelm::model
