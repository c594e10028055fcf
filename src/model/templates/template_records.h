// The geometry templates, each described once: the names it runs under, each with its place in
// the macro tables (group and entry), the parameter mask of its dialog, the set the dialog
// starts from and its short code in the result files, the routine that lays it and its
// parameter fields (template_fields.h). The macro catalogue takes the templates' places from
// here (init_cad_param); the bounds of a template's dimensions (template_bounds.h) are found by
// its routine and named by its record.
//
// A template is a stator, rotor, magnet or hole part of groups 1 to 4 and 8 of the macro tables;
// the data sheets, design macros, calculations and edit macros beside them are not templates.
#pragma once

#include <span>
#include <string_view>

#include "model/templates/template_args.h"
#include "model/templates/template_fields.h"

namespace quelm::model {

// Where the dialog of a template's name starts when its cell holds no stored set, and whether
// it shows a stored one: the parameter fetch gives each name the block of its template or one
// of its own.
enum class DialogSet {
  Template,  // the template's own block (its default set, its stored set)
  Own,       // a block of the name's own (a slot generator's rotor name with a rotor's values)
  None,      // no block: the dialog shows the values it is handed (no starting values)
};

// One name of a template and where the macro tables keep it.
struct TemplatePlace {
  std::string_view name;
  int group = 0, entry = 0;
  std::string_view mask;  // the parameter mask of its dialog
  std::string_view code;  // its short code in the result files ("" none)
  DialogSet dialog_set = DialogSet::Template;
};

// What the model script export writes for a template beyond its parameter lines and counts:
// variables its reader takes that no parameter line names. They go with the template's own
// name only; its further names (a stator's slot run as a rotor, the data sheet's names) write
// the lines alone. A reader that takes the shaft's conductivity (the field m.cond_shaft) gets
// that line and the shaft's curve key besides, from its field.
struct ScriptExtras {
  // The induction-machine stator's fixed lines: the ratio of iron length to ideal air gap, the
  // curve names of yoke and teeth and the permeabilities of case and wedge.
  bool induction_data = false;
  // The stator's relative iron length, and after the template's lines the air-gap step block
  // (the node-chain angle and the node-distance query).
  bool iron_length = false;
  bool wedge_curve = false;  // the wedge's curve key beside the yoke's
  // The ipar place (from 1) where the template keeps the key of the curve file its first
  // curve field named (the cage rotor's iron in ipar(3)); the export names that file again.
  // 0: the template keeps none, and the field is written as 'dummy'.
  int curve_key_ipar = 0;
};

struct TemplateRecord {
  // Its own name first, then the names it also runs under (a stator slot built as a rotor's).
  std::span<const TemplatePlace> places;
  // The routine that lays the part from its argument record; null where the template's call
  // takes more than the record (a variant, a message of its own).
  TemplateRoutine routine = nullptr;
  // Its parameter fields in the order its script reader reads them (empty: the template's
  // reader keeps its own list).
  std::span<const TemplateField> fields = {};
  ScriptExtras script_extras = {};
  // Whether its chains divide the regions of the model they cross by design (the holes: the
  // mesh of those regions goes, and the run says so). No other template may cut into a part
  // the model holds (`TplMeshAreaCheck`).
  bool divides_model = false;

  std::string_view name() const { return places.front().name; }
  // Its place under the name; null for a name it does not run under.
  const TemplatePlace* place(std::string_view template_name) const;
  // Its field of that script name; null when its reader takes none such.
  const TemplateField* field(std::string_view script_name) const {
    return find_field(fields, script_name);
  }
  // Whether the template runs under the name.
  bool serves(std::string_view template_name) const;
};

// Every template, in the order of the macro tables.
std::span<const TemplateRecord> template_records();
// The record of a template by any of its names; null for a name that is no template's.
const TemplateRecord* find_template_record(std::string_view name);
// The record of a template routine; null for a routine that is no template's.
const TemplateRecord* template_record(TemplateRoutine routine);

}  // namespace quelm::model
