// The dimensions a template's geometry can build, one record per template: the fields of its
// argument record by their script names (m.slot_height is par(3) of STATOR_3, in mm), the bounds
// each field must keep for the part to be laid, meshed and copied, and the values the template
// corrects without refusing. Every template call runs the check of its record before it builds
// anything (`run_template`): a value beyond its bound is refused by the field's name, its value
// and the bound ("m.slot_height = 29.5 mm, at most 29.2 mm"), with the model as it was; a value
// the template corrects is said ("m.num_sl_gen = 13 taken as 12"). A copy that the model's
// element table cannot hold is refused as the mesh commands refuse it, with the count the part
// needed and the field of its node distance.
//
// The records are data: the template manual prints them, and the parameter records of the
// templates can take them over field by field.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/mesh/element_geometry.h"
#include "model/templates/template_args.h"
#include "model/templates/template_fields.h"

namespace quelm::model {

struct MeshPointFailure;

enum class TplArg { par, gpar, ipar };

// One field of a template's argument record: its script name, where the record keeps it
// (counted from 1 as the parameter lines count) and its unit.
struct TplField {
  std::string_view name;
  TplArg arg = TplArg::par;
  int index = 0;
  TplUnit unit = TplUnit::mm;
  bool operator==(const TplField&) const = default;
};

// The bound field of a template field, found by its script name in the template's fields: its
// place and unit are those of the field, or the integer place a real count is rounded into (a
// name the fields lack, or a field that goes to no place of the argument record, does not
// compile where the result is a constant).
constexpr TplField tpl_field(std::span<const TemplateField> fields, std::string_view name) {
  for (const TemplateField& f : fields) {
    if (f.name != name) continue;
    if (f.counted > 0) return {f.name, TplArg::ipar, f.counted, f.unit};
    switch (f.place) {
      case FieldPlace::Par: return {f.name, TplArg::par, f.index, f.unit};
      case FieldPlace::Gpar: return {f.name, TplArg::gpar, f.index, f.unit};
      case FieldPlace::Ipar: return {f.name, TplArg::ipar, f.index, f.unit};
      default: throw "the field goes to no place of the argument record";
    }
  }
  throw "no field of that name";
}

// The bound field of a template field read in its other unit (`TemplateField::read_also_as`;
// a field that declares no such reading does not compile where the result is a constant).
constexpr TplField tpl_field_read_as(std::span<const TemplateField> fields,
                                     std::string_view name, TplUnit unit) {
  for (const TemplateField& f : fields) {
    if (f.name != name) continue;
    if (f.read_also_as != unit || unit == TplUnit::none) break;
    TplField b = tpl_field(fields, name);
    b.unit = unit;
    return b;
  }
  throw "the field is read in no such unit";
}

// The model a part joins, as far as the bounds look at it: which parts are built and where the
// nodes of the model lie (radii, mm).
struct TplModelSides {
  int elements = 0;  // a template that finds no more than two starts a new model
  bool stator = false, rotor = false;
  double innermost = 0.0, outermost = 0.0;  // node radii of the model (0: no node)
  double airgap_step = 0.0;                  // the model's angular node step (rad; 0: none)
  double airgap = 0.0;                       // the band height of the part built first (mm)
  // The bore diameter the first part registered (mm; 0: none), which a later part is fitted to.
  double bore_diameter = 0.0;
  bool band_built = false;  // an air-gap band is laid: the next part lays none
  // A part laid the air-gap layers that the magnet templates lay once a model (they lay none
  // after it).
  bool layers_laid = false;
};

// One call as the bounds see it.
struct TplCall {
  const TplPar& par;
  const TplGpar& gpar;
  const TplIpar& ipar;
  const TplModelSides& model;
  // The template routine, given after a failed build: the bounds looked at then may build the
  // template again with other values (on a copy of the model) to find the value it can hold.
  TemplateRoutine routine = nullptr;
  // After a failed build: the mesh that failed first in it (null: none), by which a search
  // knows a try that fails where the call did.
  const MeshPointFailure* failed_at = nullptr;
  double value(const TplField& f) const;
  // par(k) (from 1).
  double p(int k) const { return par.at(static_cast<std::size_t>(k - 1)); }
};

// How a value meets its bound: at most / at least the bound, or strictly below / above it.
enum class TplRelation { at_most, at_least, below, above };

// The bound of a call in the field's unit; NaN when the bound does not apply to the call (the
// rule passes).
using TplBoundFn = double (*)(const TplCall& call);

struct TplBound {
  TplField field;
  TplRelation relation = TplRelation::at_most;
  TplBoundFn bound = nullptr;
  // The bound in words, for the manual ("(m.yoke_diam - m.inside_diam)/2 less ...").
  std::string_view rule;
  // The template's own text for this refusal where it has one: the refusal keeps it and adds
  // the field, its value and the bound after it.
  std::string_view own_text = {};
  // A bound that the template's outline gives only once it is laid: looked at when the build
  // failed (the model is back as it was), to name the field whose value the outline could not
  // hold instead of the step that failed.
  bool after_failure = false;
  // A bound against the part the model holds (its air-gap band): looked at also when the part is
  // refused as an overlap of that part, where no other bound is.
  bool against_model = false;
  // A bound the outline of the template's slots sets (checked before the build): its refusal
  // names the template before its words, as the refusals of a failed build do
  // (" STATOR_4: The slot openings do not fit the bore's circumference: m.inside_diam = 0.011
  // mm, at least 28.69 mm ").
  bool named = false;
};

// A value the template takes otherwise than given, without refusing: the value taken (NaN when
// the call's value is taken as it is).
using TplTakenFn = double (*)(const TplCall& call);

struct TplCorrection {
  TplField field;
  TplTakenFn taken = nullptr;
  std::string_view rule;  // why, in words, for the manual and the note
};

// The bounds of one template, found by its routine; its names are those of its record
// (template_records.h).
struct TemplateBounds {
  TemplateRoutine routine = nullptr;
  std::span<const TplBound> bounds;
  std::span<const TplCorrection> corrections;
  // The relative node distance: the field a copy over the element limit is refused by.
  TplField node_distance = {};
};

// The record of a template routine; null for a routine without one.
const TemplateBounds* template_bounds(TemplateRoutine routine);
// Every record, in the order of the template manual.
std::span<const TemplateBounds* const> all_template_bounds();

// The model as a part would join it now.
TplModelSides tpl_model_sides();

// The refusal of the call by the first bound it breaks ("" when it keeps them all): the bounds
// checked before the build, or with `failed` those looked at after a failed build.
// A refusal by a `named` bound says `template_name` before its words. A bound broken before the
// build tells a value of its field that, given back with the call's other values, keeps every
// bound checked before the build and, with `routine`, builds (tried on the model as it stands);
// where none near the bound does, it names the field whose bound the value then breaks as well
// ("m.inside_rad = 10 mm, at least 10.78 mm with m.tooth_width = 7 mm, at most 4.36 mm").
std::string tpl_bounds_refusal(const TemplateBounds& record, const TplCall& call,
                               bool failed = false, std::string_view template_name = {},
                               TemplateRoutine routine = nullptr);
// "m.slot_height = 30 mm, at most 29.2 mm" for the first bound of either kind the call breaks
// (""): what a front end adds to a refusal in the template's own words (the readers' message
// of 80 characters has no room for the words of the rule).
std::string tpl_bounds_detail(const TemplateBounds& record, const TplCall& call);
// The notes of the values the template corrects for the call, one line each.
std::string tpl_corrections_said(const TemplateBounds& record, const TplCall& call);

// A refusal in the template's own words with the detail of the bound after them:
// " height slot greater ABS(RA - RI)/2: m.slot_height = 30 mm, below 30 mm ".
std::string tpl_own_text_with(std::string_view own_text, std::string_view detail);

// "m.slot_height = 29.5 mm, at most 29.2 mm": a field, its value and the bound it breaks.
std::string tpl_bound_text(const TplField& field, double value, TplRelation relation,
                           double bound);
// The note of a value taken otherwise than given: " m.magn_width = 25 mm taken as 21.92 mm:
// the width its pocket holds " (the words of the rule however long the line).
std::string tpl_taken_text(const TplField& field, double given, double taken,
                           std::string_view why);

// "m.slot_height = 29.5 mm": a field and its value.
std::string tpl_value_text(const TplField& field, double value);

// The refusal of a template whose dimensions leave it nothing to build, in one form for every
// template: the template, the field with its value and what is wrong
// (" STATOR_KW: m.yoke_rad = 0 mm: no yoke radius to build the teeth on ").
std::string tpl_refusal_text(std::string_view template_name, const TplField& field, double value,
                             std::string_view why);

// Runs a template routine as every road runs it (scripts, menus, design macros): the bounds of its
// record first (a refusal writes its message, sets ierr 1 and builds nothing), the notes of its
// corrections, the routine (called with ierr 0, whatever the caller passed: a routine that never
// sets it takes no stale status of its caller), and a copy refused at the element table's limit
// named as the mesh commands name it. A call that ends with ierr set, by whatever road, leaves the model as it was at
// the call (database, template words, marks, parameter record, history), also where its routine
// runs outside the template frame and put back nothing itself. A part whose air-gap band the
// element table cannot hold is refused by the frame before anything is laid (" STATOR_KS2: The
// air-gap band does not fit the element table: m.airgap = 0.011 mm, at least 0.0182 mm "), named by
// the template, no value tried. A build whose mesh falls short of the outline its parts registered
// is refused so (`TplMeshAreaCheck`), with the model as it was at the call; so is a build that had
// a boundary condition refused on the way (`BcondRefusalWatch`), whatever the routine made of the
// status: by the shortfall of its mesh where there is one, else by the template and the request's
// words (`tpl_bcond_refusal_text`). A build that fails after the bounds passed is named by the
// field whose bound the outline gives; where no field's value tried builds it and the template's
// last words are those of a step (a mesh, the mirror, the copies), by the template and the step
// that failed first: " STATOR_ASYN: mesh failed at r = 52.1 mm (An element without area); no value
// of m.slot_hcuu, m.slot_bns or m.slot_hs tried builds it " (`tpl_failed_step_text`). A build the
// template refused in its own words is named by the template before them (`tpl_named_text`), with
// the field and its bound after them where the record names one. A build that failed because its
// chains cut into the parts the model held (its frame shows the call the model as the build left
// it, `TplMeshAreaCheck::note_failed_build`) is refused as an overlap: by the bound the other part
// sets, else by the cut (" MAGNET: cuts into 3 regions of the model at r = 49 to 50 mm; part not
// built "). A value the search tries counts as built only where it keeps the bounds the call is
// checked against before its build and the call's checks after its routine would let it stand: the
// value named is one the call takes and builds.
void run_template(TemplateRoutine routine, TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr);

// A template whose call takes more than its argument record (one routine for several variants,
// a message text or materials of its own), as its road calls it.
using TemplateBuild = std::function<void(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr)>;
// `run_template` for such a call, the one entry of the roads that build a template otherwise
// than by its record's routine (the design macros' parts, the readers and rows of templates
// with a message of their own): the template by its name, the bounds of the record of
// `routine` when it has one (null: none), the build, its mesh held to its outline and a
// failure named as `run_template` names it.
void run_template(std::string_view template_name, const TemplateBuild& build, TplPar& par,
                  TplGpar& gpar, TplIpar& ipar, int& ierr, TemplateRoutine routine = nullptr);

// A refusal in the template's own words with the template's name before them, as the other
// refusals of a call name it (" STATOR_7: Slot opening over the B1 tooth: SW or B3 too large ");
// a text that starts with the name comes back as it is.
std::string tpl_named_text(std::string_view template_name, std::string_view text);

// The refusal of a build that failed at a step no bound of the template names: the template's
// name, the step (`step`: "mesh failed at r = 52.1 mm (An element without area)") and the
// fields whose values were tried, or where the record tries none, the advice to check the
// dimensions against the model.
std::string tpl_failed_step_text(std::string_view template_name, std::string_view step,
                                 std::span<const TplField> tried);

// The refusal of a failed call whose copies a table could not hold: "Model limit reached:
// elements (70000 at most, 83998 needed): m.nodedist = 0.8" (or nodes, node chains,
// superelements, by `table`, the copy's status kTransfChainLimit .. kTransfNodeLimit).
// `needed` is the count the copies required.
std::string tpl_copy_limit_text(const TemplateBounds* record, const TplCall& call, int table,
                                int needed, int limit);

// The refusal of a call whose boundary condition was refused on the way (the model back as it
// was at the call): " STATOR_ASYN: boundary condition not set (This node is not a boundary
// node!); part not built ".
std::string tpl_bcond_refusal_text(std::string_view template_name, std::string_view words);

// The share of the outline a template's mesh may leave uncovered: its arcs meshed as chords.
inline constexpr double kTplMeshAreaTolerance = 0.02;

// The refusal of a call whose mesh falls short of the outline its parts registered (m^2;
// "" when it covers it within `kTplMeshAreaTolerance`, or when no outline was registered):
// " STATOR_3: 2519.1 mm2 meshed of the 3650.2 mm2 of its outline (69 %); part not built ".
std::string tpl_mesh_area_refusal(std::string_view template_name, double meant, double meshed);

// The refusal of a call that registered no outline by what it built (" MAGNET: nothing built;
// part not built "): `what` says what is wrong.
std::string tpl_built_refusal_text(std::string_view template_name, std::string_view what);

// The mesh of one template call against the outline its parts register (`save_airgap_corners`,
// less what they leave open by design): made at the call, asked once the routine has built. A
// template call whose parts register no outline is held to what it built instead: something
// (elements or, laying chains only, node chains), every element of it with an area and within
// the model's extent, and every region (superelement) it defined meshed. Every call that built
// is held to elements that do not overlap: none of its new elements has its centre inside
// another element, new or held before; and to the parts the model held at the call: no chain
// of the call crosses a chain of theirs into the mesh they had (a rotor whose radius reaches
// into the stator's magnets is refused so, where the chain store would split the stator's
// chains and a template that meshes the model would mesh the pieces). A rotor laid into the
// air of a meshed bore, or a template that meshes a held outline anew, crosses nothing; the
// templates that divide the model by design (the holes) are not held to it. In contour mode (a
// captured drawing lays nothing into the model) and for a call of no template (a design macro
// run through the same entry) nothing is asked.
// The area meant is counted from zero for the call; a call around it (a design macro that runs
// templates) counts it on when the call built.
class TplMeshAreaCheck {
 public:
  TplMeshAreaCheck();
  ~TplMeshAreaCheck();
  TplMeshAreaCheck(const TplMeshAreaCheck&) = delete;
  TplMeshAreaCheck& operator=(const TplMeshAreaCheck&) = delete;
  // The refusal of the built call by `tpl_mesh_area_refusal` ("" when it stands); a call not
  // asked (it failed) counts for nothing.
  std::string refusal(std::string_view template_name);
  // For a call that built (ierr 0): the refusal written as the message and ierr set to 1 when
  // the mesh falls short; the text ("" when the call stands or had failed).
  std::string refuse(std::string_view template_name, int& ierr);
  // The refusal of the mesh as `refusal` words it, for a call that failed otherwise (it counts
  // for nothing).
  std::string shortfall(std::string_view template_name);
  // Called by a frame that puts the model back after a failed build, on the model as the build
  // left it: keeps what the build's chains cut into of the parts the model held at the call
  // (the first failure of the call that cut so is kept).
  void note_failed_build();
  // The refusal of a failed call whose chains cut into those parts ("" when none did): the
  // cut, not the step that failed because of it, refused the call.
  std::string failed_cut_refusal(std::string_view template_name) const;
  // Whether the last `refusal` was the cut into the parts the model held.
  bool refused_by_cut() const { return by_cut_; }

 private:
  // An element of the model at the call: its key, centre, area, region (superelement) and
  // corner shape.
  struct Kept {
    int key;
    float x, y;
    double area;
    int region;
    EleCorners corners;
  };
  double outer_ = 0.0, meant_ = 0.0;
  int machines_at_call_ = 0;
  int chains_at_call_ = 0;
  bool built_ = false;
  bool by_cut_ = false;
  std::vector<Kept> kept_;
  // A node chain of the model at the call: its end nodes (keys, where they lay) and whether it
  // is an arc about the origin.
  struct KeptChain {
    int a, b;
    bool arc;
    float ax, ay, bx, by;
  };
  std::vector<KeptChain> chains_;
  std::vector<int> regions_at_call_;  // the superelement keys in use at the call
  TplMeshAreaCheck* outer_check_ = nullptr;  // the call this one runs within
  std::string failed_cut_;  // what a failed build cut into (`note_failed_build`)
  // The refusal of a call without an outline by what it built ("" when it stands).
  std::string built_refusal(std::string_view template_name) const;
  // The refusal of a call whose new elements overlap each other or the elements the model
  // held ("" when none does): an element whose centre lies inside another one.
  std::string overlap_refusal(std::string_view template_name) const;
  // The refusal of a call that cut into a region the model held ("" when none): a chain of
  // the call crosses a chain the model held at the call (its nodes on both sides of it), and
  // the model's mesh beside that chain did not all stay. The region named is the one the model
  // held where the crossing chain runs in, the smaller of two. Chains laid within a region the
  // model held (a rotor in the air of a meshed bore) or on its chains (the same outline meshed
  // anew, a part that meets it) cross nothing.
  std::string cut_refusal(std::string_view template_name) const;
  // What `cut_refusal` names after the template: "cuts into 10 regions of the model at r = 49
  // to 52 mm" ("" when nothing was cut).
  std::string cut_words() const;
  // Whether the element is one the model held at the call, where it was then.
  bool kept_at_call(int key) const;
};

// The refusal of a failed call whose copies the element table could not hold: "Model limit
// reached: elements (70000 at most, 83998 needed): m.nodedist = 0.8". `needed` is the count the
// copies required.
std::string tpl_element_limit_text(const TemplateBounds* record, const TplCall& call, int needed,
                                   int limit);

}  // namespace quelm::model
