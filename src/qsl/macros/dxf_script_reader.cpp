// "dxfscript": a drawing named by the script imported into node chains.
#include "qsl/macros/dxf_script_reader.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/fixed_text.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "model/db/db_room.h"
#include "calc/solver/solver_control.h"
#include "grf/view_state.h"
#include "model/cad/cad_auto_setup.h"
#include "io/files/file_units.h"
#include "model/cad/cad_import.h"
#include "model/cad/iges_global.h"
#include "model/cad/dxf_layers.h"
#include "model/chains/ndchn_line.h"
#include "model/edit/ndchn_from_geometry.h"
#include "model/chains/ndchn_window.h"
#include "model/db/mesh_index.h"
#include "model/db/model_db.h"
#include "model/draw/chain_drawing.h"
#include "model/draw/picture_management.h"
#include "model/templates/template_state.h"
#include "qsl/backends/lua_small_commands.h"
#include "qsl/macros/reader_frame.h"
#include "qsl/runtime/qsl_var_api.h"

namespace quelm::qsl {

namespace dxf_script_reader {

constexpr int kMaxLayerFlags = 50;
constexpr int kMaxLayerNames = 51;

int rounded(std::string_view name) { return model::nint(read_real(name)); }

// The curve files of the marker codes 11, 21 and 22 (defaults "DUMMY11", "DUMMY21",
// "DUMMY22": none), looked up as the frame does.
void marker_curves(std::array<std::int32_t, 3>& keys, ReaderCall& call) {
  struct Curve {
    const char* variable;
    const char* none;
    const char* missing;
  };
  constexpr Curve kCurves[] = {
      {"dxf_mc11_filename", "DUMMY11", "mc-file 1 not found"},
      {"dxf_mc21_filename", "DUMMY21", "mc-file 22 not found"},
      {"dxf_mc22_filename", "DUMMY22", "mc-file 22 not found"},
  };
  std::array<std::string, 3> names;
  for (std::size_t k = 0; k < 3; ++k) {
    int status = 0;
    qsl_getstring(kCurves[k].variable, names[k], status, kCurveNameLength);
  }
  keys = {0, 0, 0};
  for (std::size_t k = 0; k < 3; ++k) {
    if (FixedText<kCurveNameLength>(names[k]) == kCurves[k].none) continue;
    lookup_curve_file(names[k], keys[k], call, kCurves[k].missing);
  }
}

}  // namespace dxf_script_reader

void lua_dxfscript_input(int& status, std::string& message, int message_len) {
  using namespace dxf_script_reader;  // NOLINT(google-build-using-namespace)
  model::TplPar par{};
  model::TplGpar gpar{};
  model::TplIpar ipar{};
  int group = 0, entry = 0;
  ReaderCall call{par, gpar, ipar, group, entry, status, message, message_len};
  status = 0;
  state().grf.view->max_dist = 0.0005f;

  const int output = rounded("m.dxfoutput");
  const int filetype = rounded("m.Filetype");
  const int nlayers = rounded("m.nlayers");
  const int unit = rounded("m.unit");
  const int refine = rounded("m.refine") + 1;
  const int clear = rounded("m.delete");
  std::string name;
  int read = 0;
  qsl_getstring("m.dxf_filename", name, read, kCurveNameLength);

  std::string found, finder_message;
  find_dxf_file(trimmed(name), found, status, finder_message, 80);
  if (status > 0) {
    // The drawing the script names, with where it was looked for.
    const std::string file(trimmed(name));
    const bool here = file.find('/') == std::string::npos;
    return call.say(" dxf- file not found: " + file + (here ? " (in the working folder)" : ""));
  }
  if (trim_len(found) < 2) return call.fail(" dxf- file LENGTH < 2 ");
  if (nlayers > kMaxLayerFlags)
    return call.fail(" Number of layers > 50 ");  // the layer flags hold 50 entries

  if (filetype == 1) {
    // An IGES file gives its length unit (Global section).
    int iges = 0;
    io::file_open(found, io::kFormText, io::kModeOld, iges);
    if (iges <= 0) return call.fail(" dxf- file not found ");
    int flag = 0, code = 0;
    float scale = 0.0f;
    char pd = ',', rd = ';';
    std::string record, reason;
    if (!model::check_iges_format(iges, found, reason)) {
      code = model::kIgesBadParameter;
      record = std::string(first_chars(reason, 80));
    } else {
      model::read_iges_global_par(iges, flag, scale, pd, rd, record, code, reason, found);
    }
    if (iges > 0) io::file_close_keep(iges);
    if (code != 0) {
      model::fem_cad_errors(code, record, 0);
      write_mess(reason);
      call.fail(reason);
      status = code;
      return;
    }
    // The entities of an IGES drawing are not read: an import that brings no geometry is
    // refused, naming the unit the file gave, not passed as a drawing imported.
    return call.fail(model::iges_import_refusal(flag));
  }
  model::DxfFile file;
  if (!file.open(std::string(trimmed(found))))
    return call.fail(file.fault().empty() ? " dxf- file not found " : " " + file.fault() + " ");
  model::CadImport import;
  import.kind = output;
  import.unit_flag = unit;
  import.refine = refine;
  if (filetype == 2 && nlayers > 0) {
    // A script reads the first m.nlayers layers of the table.
    int count = 0, code = 0, error_flag = 0;
    std::string line;
    model::extract_dxf_layers(file, count, import.layers.names, kMaxLayerNames, line, code);
    model::dxf_layer_errors(line, error_flag, code);
    if (error_flag == 1) return call.fail(" dxf- file not found ");
    import.layers.flags.assign(import.layers.names.size(), 0);
    for (std::size_t k = 0; k < import.layers.flags.size() && k < static_cast<std::size_t>(nlayers);
         ++k)
      import.layers.flags[k] = 1;
  }

  // m.delete: the meshes go once the drawing is known to come in (cad_to_fem). A refused
  // import leaves the model as the script had it: the import puts back its own work (a table
  // of the model run full), and the meshes, regions and windings that the clear removed come
  // back here whatever refused it after they went.
  import.clear_meshes = clear > 0;
  std::unique_ptr<model::ModelDb> before_clear;
  if (clear > 0) before_clear = model::db().clone();
  model::cad_to_fem(file, import, status);
  const bool refused = !model::cad_import_taken(status, import);
  if (refused && before_clear) {
    model::db().assign(*before_clear);
    model::mesh_index_stale();
  }
  model::redraw_pictures();
  model::set_window_ndchn(1);
  if (status >= model::kCadTooManyLayers && status <= 8014) {
    model::cad_import_errors(status, import);
    // The import's own words where it gave them (the table, the line, the point limit).
    const bool told = !import.message.empty();
    const std::string text = told ? import.message : model::cad_error_text(status, import.counter);
    return call.fail(text);
  }
  if (!import.message.empty()) return call.fail(import.message);
  if (status == model::kNoGeometryLines || status == model::kTooManyGeometryLines)
    return call.fail(status == model::kNoGeometryLines ? "No geometry defined by \"Geometry\" "
                                                       : " Too many geom_lines, reduce number ");
  status = 0;

  if (control().ctrl_word_block.integer(model::kWordCadMarkers) < 1) {
    model::draw_ndchn(1);
    return;
  }
  // The automatic set-up from the marker points.
  auto& words = state().model.cad_exchange->dxf_part_counts;
  int soft = 0;
  float v = static_cast<float>(words[0]);
  qsl_getfloat_soft("m.num_dxf_mod1", v, soft);
  words[0] = model::nint(v);
  v = static_cast<float>(words[1]);
  qsl_getfloat_soft("m.num_dxf_mod2", v, soft);
  words[1] = model::nint(v);
  std::array<std::int32_t, 3> keys{};
  marker_curves(keys, call);
  std::string setup_text;
  model::auto_mesh_regions(keys[0], keys[1], keys[2], status);
  if (status != 0) return call.say(" Error in mesh generation ");
  if (control().ctrl_word_block.integer(model::kWordCadMarkers) > 0 &&
      control().coord_system == kCoordPolar) {
    model::auto_model_setup(setup_text, status);
    if (status == model::kStatusModelLimit) return call.say(std::string(trimmed(setup_text)));
    if (status > 0) call.say("dxf model has more than 4 corners");
  }
}

}  // namespace quelm::qsl
