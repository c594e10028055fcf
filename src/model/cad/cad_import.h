// The import of a DXF drawing (`cad_to_fem`): two reader passes into `cad_primitive_table`,
// the drawing centred on its largest circle, circles, lines and arcs stored as geometry lines,
// dangling pieces pruned and, for node chains, the chains built from the geometry with their
// gaps healed. `fem_cad_errors` shows the CAD error codes.
#pragma once

#include <string>

#include "model/cad/dxf_entity_reader.h"
#include "model/cad/dxf_groups.h"

namespace quelm::model {

// CAD error codes.
inline constexpr int kCadTooManyLayers = 8001;
inline constexpr int kCadUnreadableLine = 8002;
inline constexpr int kCadNoPrimitives = 8003;  // also: a layer table without names
inline constexpr int kCadPointLimit = 8006;    // the drawing makes too many points

// Import kinds.
inline constexpr int kCadGeometry = 1;
inline constexpr int kCadNodeChains = 2;

// Formats of the CAD exchange.
inline constexpr int kCadIges = 1;
inline constexpr int kCadDxf = 2;

// What one import takes and leaves.
struct CadImport {
  int kind = kCadNodeChains;
  int format = kCadDxf;
  int unit_flag = kCadMillimetre;  // $LUNITS may replace it
  int refine = 1;                  // 1, 2 or 3, handed to ndchn_from_geometry
  // What the drawing replaces, cleared once it has been read and found within the point
  // limit, before the first of its lines is stored, so that a refused drawing leaves the model
  // as it was: `replace_model` deletes the node chains and geometry lines (the limit then counts
  // none of them), `clear_meshes` the meshes, superelements and windings of the chains kept.
  bool replace_model = false;
  bool clear_meshes = false;
  DxfLayerList layers;
  // Out: the failing line and its number (8002), the message of a refusal, said by the import
  // (or its reader, for 8010) when it ended (for 8002 the value refused with the file and its
  // line: "Error in File-data, "abc" is not a number (line 5871 of c_core.dxf)").
  int counter = 0;
  std::string error_line;
  std::string message;
  DxfStats stats;
  float xc = 0, yc = 0;  // reference centre, drawing coordinates
  // A node-distance proposal: the drawing's extent (the largest of the diameter of its largest
  // circle or arc, its width and its height), then, for each circle joined about the reference
  // centre, 1.2 times the first chord of that circle's polygon.
  float node_distance = 0;
  float lower_x = 0, lower_y = 0, upper_x = 0, upper_y = 0;  // window box, shifted
};

// Imports the drawing. Status 0; 1 or 8002 from a reader pass; 8003 when nothing was read;
// 8010 when a table is full; 8006 when its points with the lines or chains kept reach
// kMaxCadPoints (nothing converted, the model and the window as they were); for geometry lines
// 1 when the window could not be set (the import goes on); for node chains, once converted,
// whatever ndchn_from_geometry leaves (0, 25, 26). A conversion that runs a table of the model
// full (geometry points or lines, nodes or node chains) leaves the model as it was:
// kStatusModelLimit, the refusal in `message` ("Model limit reached: nodes (80000 at most,
// 79990 in use)"). The import says its own messages.
void cad_to_fem(DxfFile& file, CadImport& import, int& status);

// After cad_to_fem: the message of the CAD code it ended with (fem_cad_errors), unless the
// import has said that very text already (8003, " CAD primitives not found!!!"), so that
// each refusal is said once. Nothing for 0, 1 and other statuses, whose words the import said.
void cad_import_errors(int status, const CadImport& import);

// After cad_to_fem: whether the drawing came into the model. Not for a CAD code, a refusal
// the import keeps in its message, or node chains that could not be made of the lines
// (kNoGeometryLines, kTooManyGeometryLines); a drawing of geometry lines whose lines could
// not set the window (status 1, no message) came in.
bool cad_import_taken(int status, const CadImport& import);

// The message of a CAD error code ("" for 0, 1 and codes outside 8001..8014).
std::string cad_error_text(int code, int line_number);

// Shows the message of the code; the record text of the codes 8002, 8005, 8013 and 8014 goes
// on row 23 above it first.
void fem_cad_errors(int code, const std::string& record, int line_number);

}  // namespace quelm::model
