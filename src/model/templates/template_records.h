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

struct TemplateRecord {
  // Its own name first, then the names it also runs under (a stator slot built as a rotor's).
  std::span<const TemplatePlace> places;
  // The routine that lays the part from its argument record; null where the template's call
  // takes more than the record (a variant, a message of its own).
  TemplateRoutine routine = nullptr;
  // Its parameter fields in the order its script reader reads them (empty: the template's
  // reader keeps its own list).
  std::span<const TemplateField> fields = {};

  std::string_view name() const { return places.front().name; }
  // Its place under the name; null for a name it does not run under.
  const TemplatePlace* place(std::string_view template_name) const;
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
