// The import of a DXF drawing into node chains (`cad_to_fem`): lines, arcs, circles and light
// polylines of the chosen layers become node chains, POINT entities the marker points of the
// automatic model set-up.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace quelm::model {

// CAD error codes of the import.
inline constexpr int kCadFileUnreadable = 8004;
inline constexpr int kCadNothingToImport = 8005;
inline constexpr int kCadKindNotAvailable = 8006;

// Word of `ctrl_word_block` that counts the marker points of the last imported drawing.
inline constexpr std::size_t kWordCadMarkers = 33;

// Metres per drawing unit of the unit code (1 inch, 2 millimetres, 3 metres, 4 centimetres);
// 0 for another code.
double cad_unit_scale(int unit_code);

// `cad_to_fem`: imports the drawing at `path` as node chains (output kind 2); kind 1 (geometry
// lines) is not built in this release (status 8006). With a layer list, only the layers whose
// flag is 1 are imported (flag k for name k); without one, every layer. The node distance is the
// larger extent of the drawing divided by 12 times the refinement choice (at least 1). The
// marker points are counted into word 33 of `ctrl_word_block`. Status 0, or a CAD error code
// with its text in `text` (shown by `fem_cad_errors`).
void cad_to_fem(const std::string& path, int output_kind, int unit_code,
                const std::vector<std::string>& layer_names, std::span<const int> layer_flags,
                int refinement, std::string& text, int& status);

// `fem_cad_errors`: the text of a CAD error code on the message line; the code is not changed.
void fem_cad_errors(int code, const std::string& text);

}  // namespace quelm::model
