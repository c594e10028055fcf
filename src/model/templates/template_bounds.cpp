#include "model/templates/template_bounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/control_state.h"
#include "base/last_message.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "model/chains/chain_limits.h"
#include "model/chains/ndchn_state.h"
#include "model/chains/ndchn_store.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/db/point_search.h"
#include "model/mesh/element_geometry.h"
#include "model/mesh/mesh_commands.h"
#include "model/mesh/mesh_settings.h"
#include "model/regions/boundary_conditions.h"
#include "model/templates/nearest_passing_value.h"
#include "model/templates/template_bounds_records.h"
#include "model/templates/template_records.h"
#include "model/templates/template_state.h"
#include "model/templates/template_undo.h"
#include "model/templates/tpl_param_rec.h"
#include "model/transform/transf_core.h"
#include "grf/view_state.h"

namespace quelm::model {

namespace {

// The builds one search for the values of a failed call may try, over all its bounds.
constexpr int kTrialBuilds = 48;

bool breaks(double value, TplRelation relation, double bound) {
  switch (relation) {
    case TplRelation::at_most:
      return value > bound;
    case TplRelation::at_least:
      return value < bound;
    case TplRelation::below:
      return value >= bound;
    case TplRelation::above:
      return value <= bound;
  }
  return false;
}

const char* relation_words(TplRelation relation) {
  switch (relation) {
    case TplRelation::at_most:
      return "at most";
    case TplRelation::at_least:
      return "at least";
    case TplRelation::below:
      return "below";
    case TplRelation::above:
      return "above";
  }
  return "";
}

const char* unit_text(TplUnit unit) {
  switch (unit) {
    case TplUnit::mm:
      return " mm";
    case TplUnit::degree:
      return " degr";
    case TplUnit::count:
    case TplUnit::none:
      return "";
  }
  return "";
}

// The most decimals a message shows a length or an angle with.
constexpr int kMostDecimals = 15;

// The decimals a length or an angle starts with in a message: hundredths from 1 on, three
// significant digits below (a bound of 4 micrometres reads 0.004 mm, not 0 mm).
int shown_decimals(double x) {
  const double a = std::fabs(x);
  if (!(a > 0.0) || a >= 1.0 || !std::isfinite(a)) return 2;
  return std::clamp(2 - static_cast<int>(std::floor(std::log10(a))), 2, kMostDecimals);
}

// x to `decimals` decimals: to the nearest, or down or up (what is a rounding step off by no
// more than a millionth of the value, the rest of a single-precision figure, stays).
double rounded_to(double x, int decimals, int direction) {
  const double scale = std::pow(10.0, decimals);
  const double scaled = x * scale;
  const double slack = 1e-6 * std::max(1.0, std::fabs(scaled));
  double r = std::round(scaled);
  if (direction < 0) r = std::floor(scaled + slack);
  if (direction > 0) r = std::ceil(scaled - slack);
  return r / scale + 0.0;  // no "-0"
}

// A number as `number_text` shows it, read back.
double as_shown(double x) { return std::strtod(number_text(x).c_str(), nullptr); }

// A bound as the message shows it beside the value it refuses: rounded to the side where a
// value that keeps the bound shown keeps the bound itself (an upper bound down, a lower one up,
// strict or not), with the decimals of `shown_decimals` and more where the value shown would
// still read as the bound (1 mm refused by "above 1.0011 mm" is told "above 1.01 mm", not
// "above 1 mm"); counts whole.
double shown_bound(TplUnit unit, TplRelation relation, double bound, double value) {
  if (unit == TplUnit::count || !std::isfinite(bound)) return bound;
  const bool upper = relation == TplRelation::at_most || relation == TplRelation::below;
  const double shown_value = as_shown(value);
  const bool equal = std::fabs(value - bound) <= 1e-6 * std::max(1.0, std::fabs(bound));
  for (int d = shown_decimals(bound); d <= kMostDecimals; ++d) {
    const double s = as_shown(rounded_to(bound, d, upper ? -1 : 1));
    if (breaks(shown_value, relation, s) && (s != shown_value || equal)) return s;
  }
  return bound + 0.0;
}

// A message line: the text between one blank on each side, as the message line shows them.
std::string message_line(std::string_view text) {
  std::string line(1, ' ');
  line.append(text);
  line.push_back(' ');
  return line;
}

// The words of the rule after the bound, however long the line: the message line wraps a
// long message, and the log and the script's error hold it whole.
std::string with_rule(std::string text, std::string_view rule) {
  if (!rule.empty()) {
    text += ": ";
    text += rule;
  }
  return text;
}

}  // namespace

// One search for the values a call can hold: its builds (`kTrialBuilds` at most), and the
// outcome of each set of values it built. Through one search the model stands as it did at its
// start (every try is put back), so that values tried again fare as they did, without a build:
// the given values, tried once for each bound looked at after a failed build, and the value a
// bisection found, which the refusal then tells as built. A search within another one (a
// routine that runs a template call) keeps its own outcomes; the outer one's come back after it.
class TplTrialSearch {
 public:
  struct Outcome {
    TemplateRoutine routine = nullptr;
    TplPar par{};
    TplGpar gpar{};
    TplIpar ipar{};
    bool built = false;
    std::optional<MeshPointFailure> failed;  // the mesh that failed first in the build
  };

  TplTrialSearch() : outer_(state().model.templates->trial_search) {
    state().model.templates->trial_builds_left = kTrialBuilds;
    state().model.templates->trial_search = this;
  }
  ~TplTrialSearch() { state().model.templates->trial_search = outer_; }
  TplTrialSearch(const TplTrialSearch&) = delete;
  TplTrialSearch& operator=(const TplTrialSearch&) = delete;

  // The outcome of the call's values where this search built them (null: not yet).
  const Outcome* tried(const TplCall& call) const {
    for (const Outcome& o : outcomes_)
      if (o.routine == call.routine && o.par == call.par && o.gpar == call.gpar &&
          o.ipar == call.ipar)
        return &o;
    return nullptr;
  }
  void keep(Outcome outcome) { outcomes_.push_back(std::move(outcome)); }

 private:
  TplTrialSearch* outer_;
  std::vector<Outcome> outcomes_;
};

double TplCall::value(const TplField& f) const {
  const auto k = static_cast<std::size_t>(std::max(f.index, 1) - 1);
  switch (f.arg) {
    case TplArg::par:
      return par.at(k);
    case TplArg::gpar:
      return gpar.at(k);
    case TplArg::ipar:
      return ipar.at(k);
  }
  return 0.0;
}

TplModelSides tpl_model_sides() {
  TplModelSides s;
  s.elements = get_numel();
  const TplGeomState& tpl = ndchn_state().tpl;
  s.stator = tpl.stator_rotor_present[0] > 0;
  s.rotor = tpl.stator_rotor_present[1] > 0;
  s.airgap_step = tpl.airgap_angle_step;
  s.airgap = 1000.0 * tpl.airgap_height_ref;
  s.bore_diameter = 1000.0 * state().model.tpl_params->inside_diam;
  s.band_built = tpl.airgap_band_off != 0;
  s.layers_laid = tpl.airgap_band_flags[0] != 0;
  const NodTable& t = db().nod_table;
  const auto radius = [&t](int k) {
    const auto u = static_cast<std::size_t>(k);
    return 1000.0 * std::hypot(static_cast<double>(t.x[u]), static_cast<double>(t.y[u]));
  };
  double lo = std::numeric_limits<double>::max(), hi = 0.0;
  for (int k = 1; k <= t.hwm; ++k) {
    if (t.in_use(k)) hi = std::max(hi, radius(k));
  }
  // The innermost of the part's outline, its node chains: the mesh of a whole stator's bore
  // (air a rotor is laid into) has its nodes inside it.
  const NdchnTable& chains = db().ndchn_table;
  for (int c = 1; c <= chains.hwm; ++c) {
    if (!chains.in_use(c)) continue;
    const auto u = static_cast<std::size_t>(c);
    for (const int end : {chains.ncnod1[u], chains.ncnod2[u]}) {
      const int k = std::abs(end);
      if (k > 0 && t.in_use(k)) lo = std::min(lo, radius(k));
    }
  }
  if (hi > 0.0) {
    s.innermost = lo < std::numeric_limits<double>::max() ? lo : 0.0;
    s.outermost = hi;
  }
  return s;
}

std::string tpl_value_text(const TplField& field, double value) {
  return std::string(field.name) + " = " + number_text(value) + unit_text(field.unit);
}

std::string tpl_bound_text(const TplField& field, double value, TplRelation relation,
                           double bound) {
  return tpl_value_text(field, value) + ", " + relation_words(relation) + " " +
         number_text(shown_bound(field.unit, relation, bound, value)) + unit_text(field.unit);
}

namespace {

bool upper(TplRelation r) { return r == TplRelation::at_most || r == TplRelation::below; }

double held_told(const TemplateBounds& record, const TplCall& call, const TplField& field,
                 TplRelation relation, double told, TemplateRoutine routine, std::string& with,
                 bool nested = false);

// The first bound of the kind that the call breaks and that bound's value (each bound asked
// once: one looked at after a failure builds the template again); null when none.
const TplBound* first_broken(const TemplateBounds& record, const TplCall& call, bool failed,
                             double& bound, bool overlap = false) {
  for (const TplBound& b : record.bounds) {
    if (b.after_failure != failed || (overlap && !b.against_model)) continue;
    bound = b.bound(call);
    if (std::isnan(bound)) continue;
    if (breaks(call.value(b.field), b.relation, bound)) return &b;
  }
  return nullptr;
}

// The first bound of the kind that the call breaks, with its detail; null when none. A bound
// broken before the build is told by the tighter bound the outline gives for the same field
// where it has one (a slot deeper than the room is told the depth its yoke allows), held to the
// other bounds checked before the build and, with a routine (the call's or `routine`), to its
// build (`held_told`).
const TplBound* broken_bound(const TemplateBounds& record, const TplCall& call, bool failed,
                             std::string& detail, bool overlap = false,
                             TemplateRoutine routine = nullptr) {
  double bound = 0.0;
  if (const TplBound* broken = first_broken(record, call, failed, bound, overlap)) {
    const TplBound& b = *broken;
    const double value = call.value(b.field);
    TplRelation relation = b.relation;
    double told = bound;
    for (const TplBound& t : record.bounds) {
      if (failed || !t.after_failure || !(t.field == b.field) ||
          upper(t.relation) != upper(b.relation))
        continue;
      const double tighter = t.bound(call);
      if (std::isnan(tighter) || (upper(t.relation) ? tighter >= told : tighter <= told)) continue;
      relation = t.relation;
      told = tighter;
    }
    std::string with;
    if (!failed)
      told = held_told(record, call, b.field, relation, told,
                       call.routine != nullptr ? call.routine : routine, with);
    detail = tpl_bound_text(b.field, value, relation, told);
    if (!with.empty()) detail += " with " + with;
    return &b;
  }
  return nullptr;
}

}  // namespace

std::string tpl_bounds_refusal(const TemplateBounds& record, const TplCall& call, bool failed,
                               std::string_view template_name, TemplateRoutine routine) {
  std::string detail;
  std::optional<TplTrialSearch> search;
  if (routine != nullptr) search.emplace();
  const TplBound* b = broken_bound(record, call, failed, detail, false, routine);
  if (b == nullptr) return {};
  std::string text = b->own_text.empty() ? message_line(with_rule(detail, b->rule))
                                         : tpl_own_text_with(b->own_text, detail);
  return b->named ? tpl_named_text(template_name, text) : text;
}

std::string tpl_own_text_with(std::string_view own_text, std::string_view detail) {
  // The template's words as it writes them (a leading blank kept), the detail after them.
  std::string text(trimmed(own_text));
  text += ": ";
  text += detail;
  text += ' ';
  return text;
}

std::string tpl_bounds_detail(const TemplateBounds& record, const TplCall& call) {
  std::string detail;
  // The values a call with its routine is told are built on the model as it stands, with the
  // builds of one search: the tighter bound of a bound broken before the build (the slot depth
  // its yoke allows) as well as, for a refusal the record does not foresee, the bound after a
  // failed build.
  const TemplateUndoCopy before;
  const TplTrialSearch search;
  if (broken_bound(record, call, false, detail) == nullptr)
    broken_bound(record, call, true, detail);
  before.restore();
  return detail;
}

std::string tpl_corrections_said(const TemplateBounds& record, const TplCall& call) {
  std::string said;
  for (const TplCorrection& c : record.corrections) {
    const double taken = c.taken(call);
    if (std::isnan(taken)) continue;
    if (!said.empty()) said += '\n';
    said += tpl_taken_text(c.field, call.value(c.field), taken, c.rule);
  }
  return said;
}

std::string tpl_taken_text(const TplField& field, double given, double taken,
                           std::string_view why) {
  const std::string line = tpl_value_text(field, given) + " taken as " +
                           number_text(rounded_to(taken, shown_decimals(taken), 0)) +
                           unit_text(field.unit);
  return message_line(with_rule(line, why));
}

constexpr std::string_view kMeshLimitText = "Model limit reached:";

namespace {

// The words of the node-chain, mesh and copy steps a template runs (a step's, not the
// template's: they name no dimension).
constexpr std::string_view kStepTexts[] = {
    "Error in nodechains",           "Error in Rotate",
    "Error in definition of mirror", "Mesh generation",
    "No mesh at pointer",            "No superelement at pointer",
    "This superelement is a",        "Transformation not successful",
    "No transformation:",            "Node has been NOT SELECTED",
    "Different numbers of nodes",    "Mesh existing",
    "Mesh already defined",          "Overlapping Node-chains",
    "Closed loop of node-chains",
    "Mesh of the yoke or the shaft failed", "Mesh of the air-gap band failed",
};

bool step_words(std::string_view said) {
  said = trimmed(said);
  said.remove_prefix(std::min(said.find_first_not_of(' '), said.size()));
  if (said.empty()) return true;
  return std::any_of(std::begin(kStepTexts), std::end(kStepTexts),
                     [&](std::string_view t) { return said.find(t) != std::string_view::npos; });
}

// The step of a failed build in words: the mesh that failed first (the steps after it fail
// because of it), else the step the last words name. The frames close every failed mesh,
// mirror or copy with the same words ("Error in Rotate, delete all Nd-chains"): a mirror's
// words just before them name the step (a pitch whose chains joined the model's, so that its
// mirror found no loop of its own, is no failure of its copies).
std::string failed_step(const std::optional<MeshPointFailure>& mesh, std::string_view said,
                        std::string_view before = {}) {
  const auto names = [&](std::string_view t) { return said.find(t) != std::string_view::npos; };
  // The air-gap band, the last mesh of a slot part, names itself.
  const bool band = names("Mesh of the air-gap band failed");
  if (mesh) {
    const double r = 1000.0 * std::hypot(static_cast<double>(mesh->x), static_cast<double>(mesh->y));
    return std::string(band ? "the air-gap band's mesh" : "mesh") + " failed at r = " +
           number_text(std::round(10.0 * r) / 10.0) + " mm (" + mesh->reason + ")";
  }
  if (band) return "the air-gap band's mesh failed";
  if (names("mirror") || (names("Error in Rotate") &&
                          before.find("mirror") != std::string_view::npos))
    return "the mirror of the pitch failed";
  if (names("Rotate") || names("ransformation") || names("Different numbers"))
    return "the copies of the pitch failed";
  if (names("nodechains") || names("Node-chains") || names("NOT SELECTED"))
    return "its node chains do not close";
  return "the build failed";
}

// Whether an element of the model lies at the point.
bool model_element_at(float x, float y) {
  int ele = 0, status = 0;
  find_ele_at_xy(x, y, ele, status);
  return ele > 0;
}

// The fields whose bounds a failed build is searched for, each once.
std::vector<TplField> tried_fields(const TemplateBounds* record) {
  std::vector<TplField> fields;
  if (record == nullptr) return fields;
  for (const TplBound& b : record->bounds) {
    if (!b.after_failure || b.against_model) continue;
    if (std::none_of(fields.begin(), fields.end(),
                     [&](const TplField& f) { return f.name == b.field.name; }))
      fields.push_back(b.field);
  }
  return fields;
}

// The words of a refusal of what a build left (" STATOR_7: 38446.1 mm2 meshed of the 39269.9
// mm2 of its outline (97 %); part not built "): what the check found, without the template's
// name before it and the words after it.
std::string built_check_words(std::string_view template_name, std::string_view refusal) {
  std::string_view words = trimmed(refusal);
  words.remove_prefix(std::min(words.find_first_not_of(' '), words.size()));
  if (!template_name.empty() && words.starts_with(template_name) &&
      words.substr(template_name.size()).starts_with(": "))
    words.remove_prefix(template_name.size() + 2);
  constexpr std::string_view kNotBuilt = "; part not built";
  if (words.ends_with(kNotBuilt)) words.remove_suffix(kNotBuilt.size());
  return std::string(words);
}

}  // namespace

std::string tpl_refusal_text(std::string_view template_name, const TplField& field, double value,
                             std::string_view why) {
  std::string text(template_name.empty() ? std::string_view("the template") : template_name);
  text += ": " + tpl_value_text(field, value);
  if (!why.empty()) {
    text += ": ";
    text += why;
  }
  return message_line(text);
}

std::string tpl_named_text(std::string_view template_name, std::string_view text) {
  std::string_view words = trimmed(text);
  words.remove_prefix(std::min(words.find_first_not_of(' '), words.size()));
  if (template_name.empty() || words.empty() ||
      (words.starts_with(template_name) && words.substr(template_name.size()).starts_with(":")))
    return std::string(text);
  return message_line(std::string(template_name) + ": " + std::string(words));
}

std::string tpl_failed_step_text(std::string_view template_name, std::string_view step,
                                 std::span<const TplField> tried) {
  std::string text(template_name.empty() ? std::string_view("the template") : template_name);
  text += ": ";
  text += step;
  if (tried.empty()) {
    text += "; check its dimensions against the model";
    return message_line(text);
  }
  text += "; no value of ";
  for (std::size_t i = 0; i < tried.size(); ++i) {
    if (i > 0) text += i + 1 == tried.size() ? " or " : ", ";
    text += tried[i].name;
  }
  text += " tried builds it";
  return message_line(text);
}

std::string tpl_copy_limit_text(const TemplateBounds* record, const TplCall& call, int table,
                                int needed, int limit) {
  // The tables in the words of db_room.
  const char* name = table == kTransfChainLimit ? "node chains"
                     : table == kTransfSeLimit  ? "superelements"
                     : table == kTransfNodeLimit ? "nodes"
                                                 : "elements";
  std::string text = std::string("Model limit reached: ") + name + " (" + std::to_string(limit) +
                     " at most, " + std::to_string(needed) + " needed)";
  if (record != nullptr && !record->node_distance.name.empty())
    text += ": " + tpl_value_text(record->node_distance, call.value(record->node_distance));
  return text;
}

std::string tpl_bcond_refusal_text(std::string_view template_name, std::string_view words) {
  std::string text(template_name.empty() ? std::string_view("the template") : template_name);
  text += ": boundary condition not set (" + std::string(trimmed(words)) + "); part not built";
  return message_line(text);
}

std::string tpl_mesh_area_refusal(std::string_view template_name, double meant, double meshed) {
  if (!(meant > 0.0) || meshed >= (1.0 - kTplMeshAreaTolerance) * meant) return {};
  const auto mm2 = [](double m2) { return number_text(std::round(10.0 * m2 * 1e6) / 10.0); };
  const double share = std::max(meshed, 0.0) / meant;
  std::string text(template_name.empty() ? std::string_view("the template") : template_name);
  text += ": " + mm2(std::max(meshed, 0.0)) + " mm2 meshed of the " + mm2(meant) +
          " mm2 of its outline (" + number_text(std::floor(100.0 * share)) +
          " %); part not built";
  return message_line(text);
}

std::string tpl_built_refusal_text(std::string_view template_name, std::string_view what) {
  std::string text(template_name.empty() ? std::string_view("the template") : template_name);
  text += ": " + std::string(what) + "; part not built";
  return message_line(text);
}

TplMeshAreaCheck::TplMeshAreaCheck()
    : outer_(state().model.templates->mesh_area_meant),
      machines_at_call_(state().model.templates->new_machines_started),
      chains_at_call_(get_numnc()),
      outer_check_(state().model.templates->call_check) {
  state().model.templates->mesh_area_meant = 0.0;
  state().model.templates->call_check = this;
  const SeTable& regions = db().se_table;
  for (int k = 1; k <= regions.hwm; ++k)
    if (regions.in_use(k)) regions_at_call_.push_back(k);
  const EleTable& t = db().ele_table;
  for (int k = 1; k <= t.hwm; ++k) {
    if (!t.in_use(k)) continue;
    Kept e{k, 0.0f, 0.0f, 0.0, std::abs(t.sekey[static_cast<std::size_t>(k)]), ele_corners(k)};
    int type = 0;
    get_ele_centre(k, type, e.x, e.y);
    e.area = 0.5 * ele_doubled_area(type, k);
    kept_.push_back(e);
  }
  const NdchnTable& c = db().ndchn_table;
  for (int k = 1; k <= c.hwm; ++k) {
    if (!c.in_use(k)) continue;
    const auto u = static_cast<std::size_t>(k);
    const bool arc = c.ncnod1[u] < 0 && c.ncnod2[u] < 0;
    KeptChain chain{std::abs(c.ncnod1[u]), std::abs(c.ncnod2[u]), arc, 0.0f, 0.0f, 0.0f, 0.0f};
    node_xy(chain.a, chain.ax, chain.ay);
    node_xy(chain.b, chain.bx, chain.by);
    chains_.push_back(chain);
  }
}

TplMeshAreaCheck::~TplMeshAreaCheck() {
  state().model.templates->mesh_area_meant = outer_ + (built_ ? meant_ : 0.0);
  state().model.templates->call_check = outer_check_;
}

void TplMeshAreaCheck::note_failed_build() {
  if (failed_cut_.empty()) failed_cut_ = cut_words();
}

std::string TplMeshAreaCheck::failed_cut_refusal(std::string_view template_name) const {
  if (failed_cut_.empty()) return {};
  return tpl_built_refusal_text(template_name, failed_cut_);
}

std::string TplMeshAreaCheck::refusal(std::string_view template_name) {
  std::string text = shortfall(template_name);
  // A call of no template (a design macro run through the same entry) is held to nothing.
  if (text.empty() && !(meant_ > 0.0) && !template_name.empty())
    text = built_refusal(template_name);
  if (text.empty() && !template_name.empty()) text = overlap_refusal(template_name);
  const TemplateRecord* record = find_template_record(template_name);
  by_cut_ = false;
  if (text.empty() && !template_name.empty() && (record == nullptr || !record->divides_model)) {
    text = cut_refusal(template_name);
    by_cut_ = !text.empty();
  }
  built_ = text.empty();
  return text;
}

std::string TplMeshAreaCheck::shortfall(std::string_view template_name) {
  const TemplateState& t = *state().model.templates;
  meant_ = t.mesh_area_meant;
  // The call's own mesh: the model's less the elements of the call that are still there (a
  // template may fill the air of a meshed bore anew; one that started a new machine emptied the
  // model).
  double kept = 0.0;
  if (t.new_machines_started == machines_at_call_) {
    const EleTable& table = db().ele_table;
    for (const Kept& e : kept_) {
      if (!table.in_use(e.key)) continue;
      int type = 0;
      float x = 0.0f, y = 0.0f;
      get_ele_centre(e.key, type, x, y);
      if (x == e.x && y == e.y) kept += e.area;
    }
  }
  return tpl_mesh_area_refusal(template_name, meant_, mesh_area_total() - kept);
}

std::string TplMeshAreaCheck::built_refusal(std::string_view template_name) const {
  const auto mm = [](double m) { return number_text(std::round(10.0 * m * 1e3) / 10.0); };
  const auto at = [&](float x, float y) {
    return " at (" + mm(static_cast<double>(x)) + ", " + mm(static_cast<double>(y)) + ") mm";
  };
  // The call's own elements: those of the model that were not there at the call (a call that
  // started a new machine emptied the model).
  const bool same_machine = state().model.templates->new_machines_started == machines_at_call_;
  std::vector<std::pair<int, std::pair<float, float>>> kept;
  if (same_machine)
    for (const Kept& e : kept_) kept.push_back({e.key, {e.x, e.y}});
  std::sort(kept.begin(), kept.end());
  const EleTable& table = db().ele_table;
  int built = 0;
  for (int k = 1; k <= table.hwm; ++k) {
    if (!table.in_use(k)) continue;
    int type = 0;
    float x = 0.0f, y = 0.0f;
    get_ele_centre(k, type, x, y);
    const auto it = std::lower_bound(kept.begin(), kept.end(), std::pair{k, std::pair{x, y}});
    if (it != kept.end() && it->first == k && it->second == std::pair{x, y}) continue;
    ++built;
    if (!within_model_extent(x, y))
      return tpl_built_refusal_text(template_name, "an element beyond the model's extent");
    const double area = 0.5 * ele_doubled_area(type, k);
    if (!(area > 0.0))
      return tpl_built_refusal_text(template_name, "an element without area" + at(x, y));
  }
  // A region the call defined and left without mesh (its elements lost to another region, or
  // never made) has no area. In contour mode no region is meshed, and a captured drawing lays
  // nothing into the model: neither is held to what it built.
  if (control().ndchn_with_nodes == 0) return {};
  const SeTable& regions = db().se_table;
  {
    for (int k = 1; k <= regions.hwm; ++k) {
      if (!regions.in_use(k)) continue;
      if (same_machine && std::binary_search(regions_at_call_.begin(), regions_at_call_.end(), k))
        continue;
      if (!se_element_keys(k).empty()) continue;
      std::vector<std::int32_t> corners;
      float x = 0.0f, y = 0.0f;
      if (read_spel_nd(k, corners) > 0) node_xy(corners.front(), x, y);
      return tpl_built_refusal_text(template_name, "a region of 0 mm2" + at(x, y));
    }
  }
  if (built == 0 && get_numnc() <= (same_machine ? chains_at_call_ : 0))
    return tpl_built_refusal_text(template_name, "nothing built");
  return {};
}

bool TplMeshAreaCheck::kept_at_call(int key) const {
  if (state().model.templates->new_machines_started != machines_at_call_) return false;
  const auto it = std::lower_bound(kept_.begin(), kept_.end(), key,
                                   [](const Kept& e, int k) { return e.key < k; });
  if (it == kept_.end() || it->key != key || !db().ele_table.in_use(key)) return false;
  int type = 0;
  float x = 0.0f, y = 0.0f;
  get_ele_centre(key, type, x, y);
  return x == it->x && y == it->y;
}

std::string TplMeshAreaCheck::overlap_refusal(std::string_view template_name) const {
  if (control().ndchn_with_nodes == 0) return {};
  // Every element with the box of its nodes; the call's own ones apart.
  struct Box {
    int key;
    double x0, x1, y0, y1;
  };
  const EleTable& table = db().ele_table;
  std::vector<Box> all;
  std::vector<std::size_t> built;
  Box span{0, std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest(),
           std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest()};
  for (int k = 1; k <= table.hwm; ++k) {
    if (!table.in_use(k)) continue;
    EleNodes nodes{};
    int key = k;
    const int n = std::min(read_ele_nd(kByKey, key, nodes), kMaxEleNodes);
    if (n <= 0) continue;
    Box b{k, std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest(),
          std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest()};
    for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
      float x = 0.0f, y = 0.0f;
      node_xy(nodes[i], x, y);
      b.x0 = std::min(b.x0, static_cast<double>(x));
      b.x1 = std::max(b.x1, static_cast<double>(x));
      b.y0 = std::min(b.y0, static_cast<double>(y));
      b.y1 = std::max(b.y1, static_cast<double>(y));
    }
    if (!kept_at_call(k)) {
      built.push_back(all.size());
      span = {0, std::min(span.x0, b.x0), std::max(span.x1, b.x1), std::min(span.y0, b.y0),
              std::max(span.y1, b.y1)};
    }
    all.push_back(b);
  }
  if (built.empty()) return {};
  // The elements whose boxes meet the box of the new ones, binned into a grid over it.
  std::vector<std::size_t> near;
  for (std::size_t i = 0; i < all.size(); ++i) {
    const Box& b = all[i];
    if (b.x1 >= span.x0 && b.x0 <= span.x1 && b.y1 >= span.y0 && b.y0 <= span.y1)
      near.push_back(i);
  }
  const int cells = std::clamp(
      static_cast<int>(std::ceil(std::sqrt(static_cast<double>(near.size())))), 1, 512);
  const double wx = std::max(span.x1 - span.x0, 1e-12) / cells;
  const double wy = std::max(span.y1 - span.y0, 1e-12) / cells;
  const auto column = [&](double x) {
    return std::clamp(static_cast<int>(std::floor((x - span.x0) / wx)), 0, cells - 1);
  };
  const auto row = [&](double y) {
    return std::clamp(static_cast<int>(std::floor((y - span.y0) / wy)), 0, cells - 1);
  };
  std::vector<std::vector<std::size_t>> grid(static_cast<std::size_t>(cells * cells));
  for (std::size_t i : near) {
    const Box& b = all[i];
    for (int r = row(b.y0); r <= row(b.y1); ++r)
      for (int c = column(b.x0); c <= column(b.x1); ++c)
        grid[static_cast<std::size_t>(r * cells + c)].push_back(i);
  }
  // The centre of an element lies inside no other element of a mesh whose elements do not
  // overlap (a millionth of an element's size off its sides counts as on them).
  constexpr double kOffSides = 1e-6;
  for (std::size_t i : built) {
    int type = 0;
    float fx = 0.0f, fy = 0.0f;
    get_ele_centre(all[i].key, type, fx, fy);
    const double x = fx, y = fy;
    for (std::size_t j : grid[static_cast<std::size_t>(row(y) * cells + column(x))]) {
      if (j == i) continue;
      const Box& b = all[j];
      if (x < b.x0 || x > b.x1 || y < b.y0 || y > b.y1) continue;
      if (!ele_holds_point(b.key, x, y, kOffSides)) continue;
      const auto mm = [](double m) { return number_text(std::round(10.0 * m * 1e3) / 10.0); };
      return tpl_built_refusal_text(template_name,
                                    "elements overlap at (" + mm(x) + ", " + mm(y) + ") mm");
    }
  }
  return {};
}

std::string TplMeshAreaCheck::cut_refusal(std::string_view template_name) const {
  const std::string words = cut_words();
  return words.empty() ? words : tpl_built_refusal_text(template_name, words);
}

std::string TplMeshAreaCheck::cut_words() const {
  if (control().ndchn_with_nodes == 0 || chains_.empty()) return {};
  if (state().model.templates->new_machines_started != machines_at_call_) return {};
  // A chain that crosses one of the model's removes the mesh beside it: while every element
  // the model held stays, nothing was cut.
  if (std::all_of(kept_.begin(), kept_.end(), [&](const Kept& e) { return kept_at_call(e.key); }))
    return {};
  using Segment = std::pair<int, int>;
  const auto segment = [](int a, int b) { return Segment{std::min(a, b), std::max(a, b)}; };
  std::vector<Segment> held_segments;
  for (const KeptChain& c : chains_) held_segments.push_back(segment(c.a, c.b));
  std::sort(held_segments.begin(), held_segments.end());
  const auto held_segment = [&](int a, int b) {
    return std::binary_search(held_segments.begin(), held_segments.end(), segment(a, b));
  };
  // The model's chains now that the call laid: their end nodes, each with the other's place.
  struct End {
    int node;
    double x, y;    // the node
    double qx, qy;  // the chain's point past it: its other end, or its middle on an arc
  };
  std::vector<End> ends;
  const NdchnTable& table = db().ndchn_table;
  for (int k = 1; k <= table.hwm; ++k) {
    if (!table.in_use(k)) continue;
    const auto u = static_cast<std::size_t>(k);
    const int a = std::abs(table.ncnod1[u]), b = std::abs(table.ncnod2[u]);
    if (held_segment(a, b)) continue;
    float ax = 0.0f, ay = 0.0f, bx = 0.0f, by = 0.0f;
    node_xy(a, ax, ay);
    node_xy(b, bx, by);
    double mx = 0.5 * (ax + bx), my = 0.5 * (ay + by);
    if (table.ncnod1[u] < 0 && table.ncnod2[u] < 0) {
      const double r = 0.5 * (std::hypot(ax, ay) + std::hypot(bx, by));
      const double m = std::hypot(mx, my);
      if (m > 0.0) mx *= r / m, my *= r / m;
    }
    ends.push_back({a, ax, ay, mx, my});
    ends.push_back({b, bx, by, mx, my});
  }
  if (ends.empty()) return {};
  // The side of the chain's point past the node against a held line through it by the line's
  // direction (dx, dy): +1 left, -1 right, 0 along it.
  const auto side = [](const End& e, double dx, double dy) {
    const double px = e.qx - e.x, py = e.qy - e.y;
    const double cross = dx * py - dy * px;
    const double scale = std::hypot(dx, dy) * std::hypot(px, py);
    return cross > 1e-3 * scale ? 1 : cross < -1e-3 * scale ? -1 : 0;
  };
  // The held lines the ends lie on, by the held chain (from 1) through whose inside an end
  // lies, or the held node (negated) that two held chains go through; a line with new chains
  // on both sides at a node is crossed there.
  std::map<std::pair<int, int>, int> sides_of;  // (line, node): the sides
  const auto note = [&](int line, const End& e, int s) {
    if (s != 0) sides_of[{line, e.node}] |= s > 0 ? 1 : 2;
  };
  // The held chains binned into a grid over the box of them all (an arc's box widened by its
  // bulge).
  double x0 = std::numeric_limits<double>::max(), x1 = std::numeric_limits<double>::lowest();
  double y0 = x0, y1 = x1;
  const auto box_of = [](const KeptChain& c) {
    const double grow = (c.arc ? 0.5 : 1e-3) * std::hypot(c.bx - c.ax, c.by - c.ay);
    return std::array<double, 4>{std::min(c.ax, c.bx) - grow, std::max(c.ax, c.bx) + grow,
                                 std::min(c.ay, c.by) - grow, std::max(c.ay, c.by) + grow};
  };
  for (const KeptChain& c : chains_) {
    const auto b = box_of(c);
    x0 = std::min(x0, b[0]), x1 = std::max(x1, b[1]);
    y0 = std::min(y0, b[2]), y1 = std::max(y1, b[3]);
  }
  const int cells = std::clamp(
      static_cast<int>(std::ceil(std::sqrt(static_cast<double>(chains_.size())))), 1, 512);
  const double wx = std::max(x1 - x0, 1e-12) / cells, wy = std::max(y1 - y0, 1e-12) / cells;
  const auto column = [&](double x) {
    return std::clamp(static_cast<int>(std::floor((x - x0) / wx)), 0, cells - 1);
  };
  const auto row = [&](double y) {
    return std::clamp(static_cast<int>(std::floor((y - y0) / wy)), 0, cells - 1);
  };
  std::vector<std::vector<std::size_t>> grid(static_cast<std::size_t>(cells * cells));
  for (std::size_t i = 0; i < chains_.size(); ++i) {
    const auto b = box_of(chains_[i]);
    for (int r = row(b[2]); r <= row(b[3]); ++r)
      for (int k = column(b[0]); k <= column(b[1]); ++k)
        grid[static_cast<std::size_t>(r * cells + k)].push_back(i);
  }
  // Held chains by their end nodes, for the lines through a held node.
  std::vector<std::pair<int, int>> at_node;  // node, held chain index
  for (std::size_t i = 0; i < chains_.size(); ++i) {
    at_node.push_back({chains_[i].a, static_cast<int>(i)});
    at_node.push_back({chains_[i].b, static_cast<int>(i)});
  }
  std::sort(at_node.begin(), at_node.end());
  for (const End& e : ends) {
    const auto [from, to] =
        std::equal_range(at_node.begin(), at_node.end(), std::pair{e.node, -1},
                         [](const auto& l, const auto& r) { return l.first < r.first; });
    if (to - from == 2) {
      const KeptChain& c1 = chains_[static_cast<std::size_t>(from->second)];
      const KeptChain& c2 = chains_[static_cast<std::size_t>((from + 1)->second)];
      const double ux = c1.a == e.node ? c1.bx : c1.ax, uy = c1.a == e.node ? c1.by : c1.ay;
      const double vx = c2.a == e.node ? c2.bx : c2.ax, vy = c2.a == e.node ? c2.by : c2.ay;
      note(-e.node, e, side(e, vx - ux, vy - uy));
    }
    if (from != to) continue;  // a held node: no held chain runs through it
    if (e.x < x0 || e.x > x1 || e.y < y0 || e.y > y1) continue;
    for (std::size_t i : grid[static_cast<std::size_t>(row(e.y) * cells + column(e.x))]) {
      const KeptChain& c = chains_[i];
      const double dx = c.bx - c.ax, dy = c.by - c.ay;
      const double len = std::hypot(dx, dy);
      if (!(len > 0.0)) continue;
      const double t = ((e.x - c.ax) * dx + (e.y - c.ay) * dy) / (len * len);
      if (t <= 1e-4 || t >= 1.0 - 1e-4) continue;
      // On the chain: on its line, or on its arc about the origin.
      double off = std::fabs(dx * (e.y - c.ay) - dy * (e.x - c.ax)) / len;
      double ldx = dx, ldy = dy;
      if (c.arc) {
        const double r = 0.5 * (std::hypot(c.ax, c.ay) + std::hypot(c.bx, c.by));
        off = std::fabs(std::hypot(e.x, e.y) - r);
        ldx = -e.y, ldy = e.x;  // the tangent there, turned as the chord runs
        if (ldx * dx + ldy * dy < 0.0) ldx = -ldx, ldy = -ldy;
      }
      if (off > 1e-4 * len) continue;
      note(static_cast<int>(i) + 1, e, side(e, ldx, ldy));
    }
  }
  // The held regions by where their elements lay; a crossing cuts into the held region that
  // holds the crossing chains beside it.
  const auto held_region_at = [&](double x, double y) {
    for (const Kept& e : kept_)
      if (e.region > 0 && corners_hold_point(e.corners, x, y, 1e-6)) return e.region;
    return 0;
  };
  const auto area_of = [&](int region) {
    double a = 0.0;
    for (const Kept& e : kept_)
      if (e.region == region) a += e.area;
    return a;
  };
  // The held regions the crossings cut into and the radii of the crossings name the refusal.
  std::vector<int> crossed;  // the nodes the crossings are at
  for (const auto& [at, sides] : sides_of)
    if (sides == 3) crossed.push_back(at.second);
  std::sort(crossed.begin(), crossed.end());
  crossed.erase(std::unique(crossed.begin(), crossed.end()), crossed.end());
  std::vector<int> cut;
  double r_min = std::numeric_limits<double>::max(), r_max = 0.0;
  for (const End& e : ends) {
    if (!std::binary_search(crossed.begin(), crossed.end(), e.node)) continue;
    const int region = held_region_at(e.qx, e.qy);
    if (region <= 0) continue;
    cut.push_back(region);
    r_min = std::min(r_min, std::hypot(e.x, e.y));
    r_max = std::max(r_max, std::hypot(e.x, e.y));
  }
  if (cut.empty()) return {};  // across lines with no mesh beside them
  std::sort(cut.begin(), cut.end());
  cut.erase(std::unique(cut.begin(), cut.end()), cut.end());
  const auto mm = [](double m) { return number_text(std::round(10.0 * m * 1e3) / 10.0); };
  const auto mm2 = [](double m2) { return number_text(std::round(10.0 * m2 * 1e6) / 10.0); };
  const std::string at = mm(r_min) == mm(r_max) ? " at r = " + mm(r_max) + " mm"
                                                : " at r = " + mm(r_min) + " to " + mm(r_max) +
                                                      " mm";
  if (cut.size() == 1)
    return "cuts into a region of " + mm2(area_of(cut.front())) + " mm2 of the model" + at;
  return "cuts into " + std::to_string(cut.size()) + " regions of the model" + at;
}

std::string TplMeshAreaCheck::refuse(std::string_view template_name, int& ierr) {
  if (ierr != 0) return {};
  std::string text = refusal(template_name);
  if (text.empty()) return text;
  write_mess(text);
  ierr = 1;
  return text;
}

const TemplateBounds* template_bounds(TemplateRoutine routine) {
  if (routine == nullptr) return nullptr;
  for (const TemplateBounds* r : all_template_bounds())
    if (r->routine == routine) return r;
  return nullptr;
}

std::span<const TemplateBounds* const> all_template_bounds() {
  static const std::vector<const TemplateBounds*> all = [] {
    std::vector<const TemplateBounds*> v;
    for (auto part : {stator_template_bounds(), rotor_template_bounds(), magnet_template_bounds()})
      v.insert(v.end(), part.begin(), part.end());
    return v;
  }();
  return all;
}

void run_template(TemplateRoutine routine, TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr) {
  const TemplateRecord* named = template_record(routine);
  run_template(named != nullptr ? named->name() : std::string_view(), routine, par, gpar, ipar,
               ierr, routine);
}

void run_template(std::string_view template_name, const TemplateBuild& build, TplPar& par,
                  TplGpar& gpar, TplIpar& ipar, int& ierr, TemplateRoutine routine) {
  const TemplateBounds* record = template_bounds(routine);
  const TplModelSides sides = tpl_model_sides();
  const TplCall call{par, gpar, ipar, sides};
  if (record != nullptr) {
    const std::string refusal = tpl_bounds_refusal(*record, call, false, template_name, routine);
    if (!refusal.empty()) {
      write_mess(refusal);
      ierr = 1;
      return;
    }
    const std::string said = tpl_corrections_said(*record, call);
    std::size_t from = 0;
    while (from < said.size()) {
      const std::size_t to = std::min(said.find('\n', from), said.size());
      write_mess(said.substr(from, to - from));
      from = to + 1;
    }
  }
  TemplateState& t = *state().model.templates;
  const int refused_copies = t.copies_at_table_limit;
  const int refused_bands = t.bands_over_element_table;
  const TplPar given_par = par;
  const TplGpar given_gpar = gpar;
  const TplIpar given_ipar = ipar;
  const TemplateUndoCopy at_call;
  TplMeshAreaCheck mesh_area;
  std::string said_last, said_before;
  std::optional<MeshPointFailure> mesh_failure;
  {
    const LastMessageScope said;
    const MeshFailureWatch meshes;
    const ChainRoomWatch chain_room;
    const BcondRefusalWatch bcond;
    // The routine starts from a clean status: one that never sets it (STATOR_6_MAGN) would
    // otherwise hand a stale value of its caller back as a failed build.
    ierr = 0;
    build(par, gpar, ipar, ierr);
    said_last = said.last();
    said_before = said.before_last();
    mesh_failure = meshes.first();
    // Chains that the node or node-chain table had no room for: the part is not built, whatever
    // the routine made of the store's status, and the model stays as it was at the call. The
    // refusal names the table (and the node distance, below).
    if (chain_room.hit()) {
      at_call.restore();
      const std::string room = chain_room.reached_text();
      if (trimmed(said_last) != trimmed(room)) write_mess(room);
      said_last = room;
      ierr = 1;
    } else if (bcond.hit()) {
      // A boundary condition refused on the way: the part is not built, whatever the routine
      // made of the status, and the refusal names the template and the request's words (or,
      // where its mesh falls short of its outline, which left the condition no boundary to
      // hold, that shortfall). No other value is tried: the condition names no dimension.
      std::string text = mesh_area.shortfall(template_name);
      if (text.empty()) text = tpl_bcond_refusal_text(template_name, bcond.text());
      at_call.restore();
      write_mess(text);
      ierr = 1;
      return;
    }
  }
  if (ierr == 0) {
    // The parts' mesh against the outline they registered: a region the template left without
    // elements (a slot never meshed, a region its chains did not close) reports no failure of
    // its own.
    const std::string refusal = mesh_area.refusal(template_name);
    if (refusal.empty()) return;
    at_call.restore();
    ierr = 1;
    if (record == nullptr) {
      write_mess(refusal);
      return;
    }
    const std::string part =
        template_name.empty() ? std::string() : std::string(template_name) + ": ";
    const TplModelSides now = tpl_model_sides();
    TplCall given{given_par, given_gpar, given_ipar, now, routine};
    std::string detail;
    // A part that cut into the parts the model held is refused as an overlap, as a build that
    // failed of the cut is: by the bound the other part sets where one is broken (a rotor's
    // radius in the stator's band), else by the cut.
    if (mesh_area.refused_by_cut()) {
      if (const TplBound* b = broken_bound(*record, given, true, detail, true)) {
        write_mess(message_line(with_rule(part + detail, b->rule)));
        return;
      }
      write_mess(refusal);
      return;
    }
    // A part built short of its outline (or with an element without area, or elements that
    // overlap) names no dimension: as after a failed build, the field whose value builds it
    // stands in its place, else the check's words with the fields tried.
    if (mesh_failure) given.failed_at = &*mesh_failure;
    const TplTrialSearch search;
    if (const TplBound* b = broken_bound(*record, given, true, detail)) {
      write_mess(message_line(with_rule(part + detail, b->rule)));
      return;
    }
    const std::vector<TplField> tried = tried_fields(record);
    if (tried.empty()) {
      write_mess(refusal);
      return;
    }
    write_mess(tpl_failed_step_text(template_name, built_check_words(template_name, refusal),
                                    tried));
    return;
  }
  // A failed call leaves the model as it was at the call, whatever its routine put back of it
  // itself: a routine outside the template frame (STATOR_ASYN) leaves the pitches it laid
  // before its copies failed. The words that name the failure were kept from the build.
  at_call.restore();
  // A failed build, named by the table it filled, or by the field whose value the template
  // could not hold (tried on the model as it was at the call); otherwise the template's own
  // words stand.
  if (t.copies_at_table_limit != refused_copies) {
    // The node distance as the designer gave it (the routine may change its arguments). No
    // dimension is tried: the copies of any value would find the table as full.
    const TplCall as_given{given_par, given_gpar, given_ipar, sides};
    write_mess(message_line(tpl_copy_limit_text(record, as_given, t.copy_limit_table,
                                                t.copy_required, t.copy_limit)));
    return;
  }
  // An air-gap band the element table could not hold, refused before the part was laid, names
  // its height and the least one that fits; no dimension is tried (each try would be refused
  // so), and the template's name goes before the words.
  if (t.bands_over_element_table != refused_bands) {
    write_mess(tpl_named_text(template_name, said_last));
    return;
  }
  // A mesh that ran a table full (the template frame's refusal) is named with the node
  // distance as given, the value the designer changes; no dimension is tried.
  if (const std::string_view table = trimmed(said_last);
      table.starts_with(kMeshLimitText) && table.find("): ") == std::string_view::npos) {
    if (record != nullptr && !record->node_distance.name.empty()) {
      const TplCall as_given{given_par, given_gpar, given_ipar, sides};
      write_mess(message_line(std::string(table) + ": " +
                              tpl_value_text(record->node_distance,
                                             as_given.value(record->node_distance))));
    }
    return;
  }
  // The words of a step name no dimension: where no field's bound stands in their place, the
  // template and the step that failed first do.
  const bool step_only = step_words(said_last);
  const auto step_refusal = [&](bool none_tried) {
    if (!step_only) {
      // The template's own words, no field of its record bounding them: said again with the
      // template's name before them, as its other refusals are.
      if (const std::string named = tpl_named_text(template_name, said_last); named != said_last)
        write_mess(named);
      return;
    }
    const std::vector<TplField> tried =
        none_tried ? std::vector<TplField>() : tried_fields(record);
    write_mess(tpl_failed_step_text(template_name, failed_step(mesh_failure, said_last, said_before), tried));
  };
  // A build whose chains cut into the parts the model held failed because of the cut (its
  // chains no longer close, its copies find the cut chains): refused as an overlap, by the
  // bound the other part sets, else by the cut, not by the step that failed. (The holes divide
  // the model by design.)
  const TemplateRecord* named = find_template_record(template_name);
  const std::string cut = named != nullptr && named->divides_model
                              ? std::string()
                              : mesh_area.failed_cut_refusal(template_name);
  if (record == nullptr) {
    if (!cut.empty()) {
      write_mess(cut);
      return;
    }
    step_refusal(true);
    return;
  }
  // A part refused for the parts of the model it would overlap is named by the bounds the other
  // part sets (its air-gap band): no other value is tried.
  // So is a part whose area the model's mesh covers already (its chains lie on those of the
  // part there, so that no element of it was removed): the mesh that failed first found an
  // element the model held at the call.
  const bool on_model = mesh_failure && mesh_failure->status == kSeMeshAtPoint &&
                        model_element_at(mesh_failure->x, mesh_failure->y);
  if (on_model) mesh_failure->reason = "the model's mesh lies there";
  const bool overlap = said_last.find("Overlaps the model") != std::string::npos ||
                       said_last.find("where the new one lies") != std::string::npos ||
                       on_model || !cut.empty();
  const TplModelSides now = tpl_model_sides();
  TplCall given{given_par, given_gpar, given_ipar, now, routine};
  if (mesh_failure) given.failed_at = &*mesh_failure;
  std::string detail;
  const TplTrialSearch search;
  const TplBound* b = broken_bound(*record, given, true, detail, overlap);
  if (b == nullptr) {
    if (!cut.empty()) {
      write_mess(cut);
      return;
    }
    step_refusal(overlap);
    return;
  }
  // The step that failed names no dimension: the template, the field and its bound stand in
  // its place.
  if (step_only || !cut.empty()) {
    const std::string part =
        template_name.empty() ? std::string() : std::string(template_name) + ": ";
    write_mess(message_line(with_rule(part + detail, b->rule)));
  } else {
    write_mess(tpl_named_text(template_name, tpl_own_text_with(said_last, detail)));
  }
}

double tpl_no_bound() { return std::numeric_limits<double>::quiet_NaN(); }

// The model's nodes are single precision: a surface laid within a few of their rounding steps
// of the other part's edge lies on it.
constexpr double kEdgeMargin = 1e-5;
// The air (mm) a part that lays its own nodes keeps inside the other part's innermost node.
constexpr double kApartClearance = 0.01;

double tpl_stator_edge(const TplCall& call) {
  const TplModelSides& m = call.model;
  if (!m.stator || m.rotor || m.innermost <= 0.0) return tpl_no_bound();
  return m.innermost * (1.0 - kEdgeMargin);
}

double tpl_rotor_edge(const TplCall& call) {
  const TplModelSides& m = call.model;
  if (!m.rotor || m.stator || m.outermost <= 0.0) return tpl_no_bound();
  return m.outermost * (1.0 + kEdgeMargin);
}

double tpl_clear_of_model_bound(const TplCall& call, const TplPartRadii& part, bool on_gap,
                                TplRelation relation) {
  const TplModelSides& m = call.model;
  const bool other_side = part.side == TplPartSide::rotor    ? m.stator && !m.rotor
                          : part.side == TplPartSide::stator ? m.rotor && !m.stator
                                                             : m.stator != m.rotor;
  if (m.elements <= 2 || !other_side || m.innermost <= 0.0 || m.outermost <= 0.0)
    return tpl_no_bound();
  // A surface on the other part's edge meets it (the rotor fitted to the bore lies on the inner
  // edge of the stator's band): the edges within the rounding of the model's nodes.
  // A part that lays its nodes on a step of its own leaves air between it and the band's nodes:
  // its mesh fails 5 micrometres inside them (ROTOR_KS2 of 87.99 mm in a band from 44 mm), and
  // builds from 7.5 on.
  const double inside = part.meets_edge ? m.innermost : m.innermost - kApartClearance;
  const double inner_edge = inside * (1.0 + kEdgeMargin);
  const double outer_edge = m.outermost * (1.0 - kEdgeMargin);
  const double lo = std::min(part.gap, part.yoke), hi = std::max(part.gap, part.yoke);
  if (hi <= inner_edge || lo >= outer_edge) return tpl_no_bound();
  // A part with its air gap outside (as given) lies inside the other part: its air-gap side, or
  // where the frame drew that into the bore, its yoke side at most the inner edge. A part with
  // its air gap inside lies round the other part: its air-gap side at least the outer edge (the
  // frame fits that side outwards only, so that the value given is the one to raise).
  bool named_gap = true;
  TplRelation named = TplRelation::at_least;
  double edge = outer_edge;
  if (part.inner) {
    named_gap = part.gap > inner_edge;
    named = TplRelation::at_most;
    edge = inner_edge;
  }
  if (named_gap != on_gap || named != relation) return tpl_no_bound();
  return edge;
}

namespace {

// How a value fared in a search: the part builds (or the outline is sound), it does not, or it
// fails at the very mesh at which the given values failed (same point, same reason).
enum class Tried { passes, fails, fails_alike };

// Whether a value the search tries keeps the bounds its template checks before it builds, as
// `run_template` checks them for the call: a value the call would refuse before building is no
// value it can hold, however its build or its outline fares (more slots of STATOR_ASYN build on
// a bore whose pitch is too narrow for their openings, which the call refuses).
bool kept_before_build(const TplCall& call) {
  const TemplateBounds* record = template_bounds(call.routine);
  double bound = 0.0;
  return record == nullptr || first_broken(*record, call, false, bound) == nullptr;
}

// The call's values with one field set otherwise, for a try of a search (the call's model,
// routine and failed mesh kept).
class TrialValues {
 public:
  explicit TrialValues(const TplCall& call)
      : par_(call.par), gpar_(call.gpar), ipar_(call.ipar),
        call_{par_, gpar_, ipar_, call.model, call.routine} {
    call_.failed_at = call.failed_at;
  }
  TrialValues(const TrialValues&) = delete;
  TrialValues& operator=(const TrialValues&) = delete;

  // The call with `field` at `v`, in its place as the argument record keeps it.
  const TplCall& at(const TplField& field, double v) {
    const auto k = static_cast<std::size_t>(std::max(field.index, 1) - 1);
    switch (field.arg) {
      case TplArg::par:
        par_.at(k) = static_cast<float>(v);
        break;
      case TplArg::gpar:
        gpar_.at(k) = static_cast<float>(v);
        break;
      case TplArg::ipar:
        ipar_.at(k) = static_cast<std::int32_t>(std::lround(v));
        // The two counts stand as reals beside the integers (the menus pass both).
        if (field.unit == TplUnit::count && k < 2) gpar_.at(k) = static_cast<float>(v);
        break;
    }
    return call_;
  }

 private:
  TplPar par_;
  TplGpar gpar_;
  TplIpar ipar_;
  TplCall call_;
};

// The search of a field's bound by a test of the values: the nearest count on the side of the
// relation that passes the test, or the edge between a passing dimension on that side and the
// one given, bisected `halvings` times. NaN when the given value passes or none tried does.
// A failure the field does not move is not the field's: where the nearest value tried and the
// farthest both fail at the mesh at which the given values failed, no value between is tried.
// With `shown`, the bisection ends once every edge between the value that passed and the one
// that failed shows as the same bound (`shown_bound`): the refusal tells it alike.
template <class Test>
double search_bound(const TplCall& call, const TplField& field, TplRelation relation,
                    int halvings, Test test, bool shown = false) {
  const double none = std::numeric_limits<double>::quiet_NaN();
  TrialValues trial(call);
  const auto tried_at = [&](double v) {
    const TplCall& c = trial.at(field, v);
    return kept_before_build(c) ? test(c) : Tried::fails;
  };
  const auto passes_at = [&](double v) { return tried_at(v) == Tried::passes; };
  // The nearest value failed as the given one did: whether the farthest does too (then the
  // field is not at fault), else what it gave, so that it is not tried twice.
  std::optional<Tried> far_end;
  const auto unmoved = [&](Tried nearest, double farthest) {
    if (nearest != Tried::fails_alike) return false;
    far_end = tried_at(farthest);
    return *far_end == Tried::fails_alike;
  };
  const auto passes_far = [&](double farthest) {
    return far_end ? *far_end == Tried::passes : passes_at(farthest);
  };
  const double given = call.value(field);
  // The given values are built again (as the search builds them): a call can fail where its
  // values on the model put back build (a window that draws, a table run full), and then the
  // failure is not this field's.
  if (passes_at(given)) return none;
  const bool up = relation == TplRelation::at_least || relation == TplRelation::above;
  if (field.unit == TplUnit::count) {
    if (!up) {
      if (given - 1.0 < 1.0) return none;
      const Tried nearest = tried_at(given - 1.0);
      if (nearest == Tried::passes) return given - 1.0;
      if (unmoved(nearest, 1.0)) return none;
      for (double n = given - 2.0; n >= 1.0; n -= 1.0)
        if (n == 1.0 ? passes_far(n) : passes_at(n)) return n;
      return none;
    }
    // Upwards: the next few counts one by one, then in growing steps, and the least passing
    // count between the last that failed and the first that passed.
    constexpr int kSteps[] = {1, 2, 3, 4, 6, 8, 12, 16, 24, 32, 48, 64};
    int failed = 0;
    for (const int step : kSteps) {
      bool passed = false;
      if (step == kSteps[0]) {
        const Tried nearest = tried_at(given + step);
        if (unmoved(nearest, given + kSteps[std::size(kSteps) - 1])) return none;
        passed = nearest == Tried::passes;
      } else {
        passed = step == kSteps[std::size(kSteps) - 1] ? passes_far(given + step)
                                                       : passes_at(given + step);
      }
      if (!passed) {
        failed = step;
        continue;
      }
      int lo = failed, hi = step;  // lo fails, hi passes
      while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        if (passes_at(given + mid)) {
          hi = mid;
        } else {
          lo = mid;
        }
      }
      return given + hi;
    }
    return none;
  }
  constexpr double kUpper[] = {0.97, 0.9, 0.8, 0.65, 0.5, 0.35, 0.2, 0.1};
  constexpr double kLower[] = {1.03, 1.1, 1.25, 1.5, 2.0, 3.0, 5.0};
  const std::span<const double> factors =
      up ? std::span<const double>(kLower) : std::span<const double>(kUpper);
  double good = none;
  for (const double f : factors) {
    if (f == factors.front()) {
      const Tried nearest = tried_at(given * f);
      if (nearest == Tried::passes) {
        good = given * f;
        break;
      }
      if (unmoved(nearest, given * factors.back())) return none;
      continue;
    }
    if (f == factors.back() ? passes_far(given * f) : passes_at(given * f)) {
      good = given * f;
      break;
    }
  }
  if (std::isnan(good)) return none;
  double bad = given;
  const auto shown_as = [&](double v) { return shown_bound(field.unit, relation, v, given); };
  // Every edge between the value that passed and the one that failed shows as the same bound:
  // both show alike, or the one that failed is a value as shown and the one that passed shows as
  // the value next to it.
  const auto told_alike = [&] {
    if (!shown) return false;
    const double g = shown_as(good), b = shown_as(bad);
    if (g == b) return true;
    return b == bad && std::fabs(b - g) <= std::pow(10.0, -shown_decimals(g)) * (1.0 + 1e-9);
  };
  for (int i = 0; i < halvings && std::fabs(good - bad) > 1e-4 * std::max(1.0, std::fabs(given)) &&
                  !told_alike();
       ++i) {
    const double mid = 0.5 * (good + bad);
    if (passes_at(mid)) {
      good = mid;
    } else {
      bad = mid;
    }
  }
  return good;
}

// Holds the program's sink quiet while the template is tried (a try is no run of the
// designer's): every road of the sink is answered here and none reaches the designer. Messages
// and protocol lines are dropped, a question takes its proposal, a text line and a value panel
// keep theirs, and an output file is not written (a try leaves no file behind). The queries
// about the run are the program's. Gives the program its own sink back on every way out.
class QuietMessages : public MessageSink {
 public:
  QuietMessages() = default;
  void write_mess(std::string_view) override {}
  void write_mess_local(std::string_view) override {}
  void write_mess_at(int, int, int, std::string_view) override {}
  void write_mess_row(std::string_view) override {}
  void choice_dialog(std::string_view, int, int&) override {}
  bool unattended_run() override { return inner_->unattended_run(); }
  bool script_running() override { return inner_->script_running(); }
  void ask_output_file(std::string&, std::string_view, int& status) override { status = 1; }
  void ask_text_line(std::string&) override {}
  void ask_value_panel(std::string_view, std::string_view, double&) override {}
  std::string script_file_in_use() override { return inner_->script_file_in_use(); }
  void write_protocol_line(std::string_view) override {}

  class Scope {
   public:
    Scope() {
      auto quiet = std::make_unique<QuietMessages>();
      quiet->inner_ = std::move(state().base.messages);
      if (quiet->inner_ == nullptr) quiet->inner_ = std::make_unique<MessageSink>();
      quiet_ = quiet.get();
      state().base.messages = std::move(quiet);
    }
    ~Scope() { state().base.messages = std::move(quiet_->inner_); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    QuietMessages* quiet_ = nullptr;
  };

 private:
  std::unique_ptr<MessageSink> inner_;
};

// For its lifetime nothing is drawn: the graphics off (and kept off by the mesh drivers), and a
// new window set without a redraw.
class DrawingOff {
 public:
  DrawingOff()
      : graphics_(grf::view().graphics_on), suspended_(grf::view().redraw_suspended) {
    grf::view().graphics_on = 0;
    grf::view().redraw_suspended = true;
  }
  ~DrawingOff() {
    grf::view().graphics_on = graphics_;
    grf::view().redraw_suspended = suspended_;
  }
  DrawingOff(const DrawingOff&) = delete;
  DrawingOff& operator=(const DrawingOff&) = delete;

 private:
  const KeptGraphicsSwitch kept_;
  int graphics_;
  bool suspended_;
};

// For its lifetime a try of the search is under way (the template frame rebuilds no try coarser).
class TrialUnderWay {
 public:
  TrialUnderWay() { ++state().model.templates->trial_builds_under_way; }
  ~TrialUnderWay() { --state().model.templates->trial_builds_under_way; }
  TrialUnderWay(const TrialUnderWay&) = delete;
  TrialUnderWay& operator=(const TrialUnderWay&) = delete;
};

// Whether the template builds with the values of the call, the model put back afterwards;
// false without trying once the search has used its builds. A trial draws nothing: its model
// is put back, and with a window open every trial would redraw the whole picture (a search
// over a template's bounds in the menus took minutes so).
// A try that fails at the mesh at which the call's given values failed (the same point, status
// and reason) fails alike.
// Values the search under way built before are not built again.
Tried builds(const TplCall& call) {
  TemplateState& t = *state().model.templates;
  const auto fared = [&call](bool built, const std::optional<MeshPointFailure>& failed) {
    if (built) return Tried::passes;
    const MeshPointFailure* given = call.failed_at;
    const bool alike = given != nullptr && failed && failed->status == given->status &&
                       failed->reason == given->reason && failed->x == given->x &&
                       failed->y == given->y;
    return alike ? Tried::fails_alike : Tried::fails;
  };
  TplTrialSearch* search = t.trial_search;
  if (search != nullptr) {
    if (const TplTrialSearch::Outcome* before = search->tried(call))
      return fared(before->built, before->failed);
  }
  int& left = t.trial_builds_left;
  if (left <= 0) return Tried::fails;
  --left;
  ++t.trial_builds_made;
  TplPar par = call.par;
  TplGpar gpar = call.gpar;
  TplIpar ipar = call.ipar;
  int ierr = 0;
  std::optional<MeshPointFailure> failed;
  const TemplateUndoCopy before;
  const double meant = t.mesh_area_meant;
  {
    const QuietMessages::Scope quiet;
    const DrawingOff off;
    const MeshFailureWatch meshes;
    const TrialUnderWay trial;
    // A try is held to what the call is held to after its routine: a value whose build the
    // call would refuse (its chains cut into the model, its mesh short of its outline, its
    // chains without room, a boundary condition refused) is no value the template can hold.
    const ChainRoomWatch chain_room;
    const BcondRefusalWatch bcond;
    TplMeshAreaCheck held;
    call.routine(par, gpar, ipar, ierr);
    failed = meshes.first();
    if (ierr == 0 && (chain_room.hit() || bcond.hit())) ierr = 1;
    if (ierr == 0) {
      const TemplateRecord* named = template_record(call.routine);
      if (!held.refusal(named != nullptr ? named->name() : std::string_view()).empty()) ierr = 1;
    }
  }
  before.restore();
  t.mesh_area_meant = meant;
  if (search != nullptr)
    search->keep({call.routine, call.par, call.gpar, call.ipar, ierr == 0, failed});
  return fared(ierr == 0, failed);
}

}  // namespace

double tpl_stator_edge_diam(const TplCall& call) { return 2.0 * tpl_stator_edge(call); }
double tpl_rotor_edge_diam(const TplCall& call) { return 2.0 * tpl_rotor_edge(call); }

double tpl_bore_fit(const TplCall& call, double airgap_radius, double yoke_radius) {
  const TplModelSides& m = call.model;
  // A template that finds no part starts the model afresh and fits nothing.
  if (m.elements <= 2 || !m.stator || m.bore_diameter <= 0.0 || m.airgap <= 0.0)
    return tpl_no_bound();
  const double fit = airgap_radius > yoke_radius
                         ? std::min(airgap_radius, m.bore_diameter / 2.0 - 1.5 * m.airgap)
                         : std::max(airgap_radius, m.bore_diameter / 2.0 + 1.5 * m.airgap);
  return std::fabs(fit - airgap_radius) > 1e-3 ? fit : tpl_no_bound();
}

double tpl_full_circle_taken(const TplCall& call, const TplField& total,
                             const TplField& generated) {
  const double n = call.value(total), k = call.value(generated);
  return k > n && n > 0.0 ? n : tpl_no_bound();
}

namespace {

// The bound a search found (`found`: a value that passed its test, or the edge of the outline)
// as the refusal tells it, given back to the template: the value shown, rounded inward at its
// shown digits (`shown_bound`), where it keeps the bounds checked before the build and passes
// `test`; else the shown values further inward, one shown digit apart, tried in growing steps
// and the one nearest to `found` between the last that failed and the first that passed. NaN
// where none within a tenth of the value's size passes (the bound found is no value the
// template holds). A strict bound, or a count (told as tried), is told as found.
template <class Test>
double told_as_built(const TplCall& call, const TplField& field, TplRelation relation,
                     double found, Test test) {
  if (std::isnan(found) || field.unit == TplUnit::count ||
      (relation != TplRelation::at_most && relation != TplRelation::at_least))
    return found;
  const double given = call.value(field);
  const double start = shown_bound(field.unit, relation, found, given);
  const double digit = std::pow(10.0, -shown_decimals(start));
  const double inward = upper(relation) ? -digit : digit;
  const auto shown_at = [&](long steps) {
    return shown_bound(field.unit, relation, start + inward * static_cast<double>(steps), given);
  };
  TrialValues trial(call);
  const auto passes_at = [&](long steps) {
    const TplCall& c = trial.at(field, shown_at(steps));
    return kept_before_build(c) && test(c) == Tried::passes;
  };
  if (passes_at(0)) return shown_at(0);
  const double reach = 0.1 * std::max(std::fabs(start), 10.0 * digit);
  long failed = 0, passed = 0;
  for (long steps = 1; static_cast<double>(steps) * digit <= reach; steps *= 2) {
    if (passes_at(steps)) {
      passed = steps;
      break;
    }
    failed = steps;
  }
  if (passed == 0) return tpl_no_bound();
  while (passed - failed > 1) {
    const long mid = (failed + passed) / 2;
    (passes_at(mid) ? passed : failed) = mid;
  }
  return shown_at(passed);
}

// The value a bound broken before the build tells (`told`, of `field`), as the call given it
// back holds it: the value shown, where with the call's other values it keeps every bound
// checked before the build and, with a routine, builds; else the shown values further inward,
// one shown digit (or count) apart, tried in growing steps up to a quarter of the value, and the
// one nearest the bound between the last that failed and the first that passed (a bore wide
// enough for the teeth may leave the slot no height, or its teeth no tips). Where none passes,
// the value is told as the bound gave it and `with` names what it then breaks as well (two
// fields to change together): the bound checked before the build, its value held so in turn (a
// strict one from the first shown value inside it), else, found by building, the bound after a
// failed build. A strict bound tells no value to take and is told as it is. Where that other
// field would have to give up a length whole, the value moves on inward instead, up to where a
// bound of neither field stands or the call builds.
double held_told(const TemplateBounds& record, const TplCall& call, const TplField& field,
                 TplRelation relation, double told, TemplateRoutine routine, std::string& with,
                 bool nested) {
  with.clear();
  if (std::isnan(told) || (relation != TplRelation::at_most && relation != TplRelation::at_least))
    return told;
  const bool count = field.unit == TplUnit::count;
  const double given = call.value(field);
  double start = count ? told : shown_bound(field.unit, relation, told, given);
  // A count is held to the bounds alone: its bound is a number of slots or pitches the
  // template needs, its rule says which.
  const TplCall with_routine{call.par, call.gpar, call.ipar, call.model,
                             count ? nullptr : routine};
  TrialValues trial(with_routine);
  // A tighter bound of the same field the value breaks is the bound (a count of slots the
  // pitch needs beyond the two the copies need); one the other way leaves the field no value.
  for (int k = 0; k < 4; ++k) {
    const TplCall& c = trial.at(field, start);
    double bound = 0.0;
    const TplBound* other = first_broken(record, c, false, bound);
    if (other == nullptr || other->field.name != field.name) break;
    if (upper(other->relation) != upper(relation) ||
        (other->relation != TplRelation::at_most && other->relation != TplRelation::at_least))
      return start;
    start = count ? bound : shown_bound(field.unit, relation, bound, given);
  }
  const auto keeps = [&](double v) {
    const TplCall& c = trial.at(field, v);
    double bound = 0.0;
    if (first_broken(record, c, false, bound) != nullptr) return false;
    return c.routine == nullptr || builds(c) == Tried::passes;
  };
  if (keeps(start)) return start;
  const double digit = count ? 1.0 : std::pow(10.0, -shown_decimals(start));
  const double inward = upper(relation) ? -digit : digit;
  const auto shown_at = [&](long steps) {
    const double v = start + inward * static_cast<double>(steps);
    return count ? v : shown_bound(field.unit, relation, v, given);
  };
  // The nearest value inward within `reach` that `holds` (keeps the bounds and builds); NaN
  // if none.
  const auto inward_search = [&](double reach, const auto& holds) {
    long failed = 0, passed = 0;
    for (long steps = 1; static_cast<double>(steps) * digit <= reach; steps *= 2) {
      if (upper(relation) && shown_at(steps) <= 0.0) break;
      if (holds(shown_at(steps))) {
        passed = steps;
        break;
      }
      failed = steps;
    }
    if (passed == 0) return std::numeric_limits<double>::quiet_NaN();
    while (passed - failed > 1) {
      const long mid = (failed + passed) / 2;
      (holds(shown_at(mid)) ? passed : failed) = mid;
    }
    return shown_at(passed);
  };
  const double reach = 0.25 * std::max(std::fabs(start), 4.0 * digit);
  if (const double v = inward_search(reach, keeps); !std::isnan(v)) return v;
  if (nested) return start;
  // The bound's own value, and what it breaks besides.
  const TplCall& at_bound = trial.at(field, start);
  double bound = 0.0;
  const TplBound* broken_too = first_broken(record, at_bound, false, bound);
  // Whether the two fields told together build.
  bool pair_built = true;
  if (const TplBound* other = broken_too;
      other != nullptr && other->field.name != field.name) {
    const double value = at_bound.value(other->field);
    TplRelation held = other->relation;
    double from = bound;
    if (held == TplRelation::below || held == TplRelation::above) {
      const double shown = shown_bound(other->field.unit, held, bound, value);
      const double step = other->field.unit == TplUnit::count
                              ? 1.0
                              : std::pow(10.0, -shown_decimals(shown));
      held = held == TplRelation::below ? TplRelation::at_most : TplRelation::at_least;
      from = shown + (upper(held) ? -step : step);
    }
    std::string none;
    const double other_told =
        held_told(record, at_bound, other->field, held, from, routine, none, true);
    // A length the other field would have to give up whole (a slot height of at most 0 mm
    // beside an inner diameter at the outer one) is no advice: the field given moves on
    // inward, over its whole value, to where the other keeps what it has.
    // Where a bound of a third field stands after it (a rotor across the stator), that one is
    // told by the next call.
    if (other->field.unit != TplUnit::count && upper(held) && other_told <= 0.0) {
      const auto leaves_both = [&](double v) {
        const TplCall& c = trial.at(field, v);
        double b = 0.0;
        const TplBound* o = first_broken(record, c, false, b);
        if (o == nullptr) return c.routine == nullptr || builds(c) == Tried::passes;
        return o->field.name != field.name && o->field.name != other->field.name;
      };
      if (const double v = inward_search(std::fabs(start), leaves_both); !std::isnan(v)) return v;
    }
    with = other_told == from && held != other->relation
               ? tpl_bound_text(other->field, value, other->relation, bound)
               : tpl_bound_text(other->field, value, held, other_told);
    if (at_bound.routine != nullptr && !count && other->field.unit != TplUnit::count) {
      TrialValues told_pair(with_routine);
      told_pair.at(field, start);
      const TplCall& both = told_pair.at(other->field, other_told);
      double b = 0.0;
      pair_built =
          first_broken(record, both, false, b) == nullptr && builds(both) == Tried::passes;
    }
  } else if (other == nullptr && at_bound.routine != nullptr) {
    std::string after;
    const TplBound* after_build = broken_bound(record, at_bound, true, after);
    if (after_build != nullptr && after_build->field.name != field.name) with = after;
  }
  // A pair that does not build given back is told as one that does: both moved inward by as
  // many shown digits each, the second from the bound the first one's value gives it (a bore
  // wide enough for the teeth and a slot shallow enough for the yoke beside it, where the edges
  // of the two bounds leave neither a slot opening nor a yoke).
  if (!pair_built) {
    const TplField second = broken_too->field;
    const TplRelation second_held = upper(broken_too->relation) ? TplRelation::at_most
                                                                : TplRelation::at_least;
    const double second_given = at_bound.value(second);
    TrialValues pair(with_routine);
    double second_told = tpl_no_bound();
    // The last two pairs tried that keep the bounds checked before the build (the farthest may
    // leave the slot next to no depth).
    long kept_steps = 0, kept_before = 0;
    double kept_second = tpl_no_bound(), second_before = tpl_no_bound();
    const auto pair_builds = [&](long steps) {
      pair.at(second, second_given);
      const TplCall& c = pair.at(field, shown_at(steps));
      double b = 0.0;
      const TplBound* o = first_broken(record, c, false, b);
      if (o == nullptr || !(o->field == second)) return false;
      const double edge = shown_bound(second.unit, o->relation, b, second_given);
      const double step = std::pow(10.0, -shown_decimals(edge));
      const double v = shown_bound(
          second.unit, second_held,
          edge + (upper(second_held) ? -step : step) * static_cast<double>(steps), second_given);
      if (upper(second_held) && v <= 0.0) return false;
      const TplCall& both = pair.at(second, v);
      if (first_broken(record, both, false, b) != nullptr) return false;
      kept_before = kept_steps;
      second_before = kept_second;
      kept_steps = steps;
      kept_second = v;
      if (builds(both) != Tried::passes) return false;
      second_told = v;
      return true;
    };
    long failed_pair = 0, passed_pair = 0;
    for (long steps = 1; static_cast<double>(steps) * digit <= reach; steps *= 2) {
      if (upper(relation) && shown_at(steps) <= 0.0) break;
      if (pair_builds(steps)) {
        passed_pair = steps;
        break;
      }
      failed_pair = steps;
    }
    if (passed_pair > 0) {
      double told_second = second_told;
      while (passed_pair - failed_pair > 1) {
        const long mid = (failed_pair + passed_pair) / 2;
        if (pair_builds(mid)) {
          passed_pair = mid;
          told_second = second_told;
        } else {
          failed_pair = mid;
        }
      }
      with = tpl_bound_text(second, second_given, second_held, told_second);
      return shown_at(passed_pair);
    }
    // No such pair builds: a third field keeps it from building (teeth too wide for the
    // opening the pair leaves), told as the failed build of the pair before the farthest names
    // it.
    if (kept_before > 0) {
      kept_steps = kept_before;
      kept_second = second_before;
    }
    if (kept_steps > 0) {
      pair.at(second, kept_second);
      const TplCall& both = pair.at(field, shown_at(kept_steps));
      std::string third;
      const TplBound* after_build = broken_bound(record, both, true, third);
      if (after_build != nullptr && after_build->field.name != field.name &&
          after_build->field.name != second.name) {
        with = tpl_bound_text(second, second_given, second_held, kept_second) + " and " + third;
        return shown_at(kept_steps);
      }
    }
  }
  return start;
}

// The edge of the outline on the side of the relation (see `tpl_sound_bound`).
double sound_edge(const TplCall& call, const TplField& field, TplRelation relation,
                  TplSoundFn sound) {
  const auto test = [sound](const TplCall& c) { return sound(c) ? Tried::passes : Tried::fails; };
  const double found = search_bound(call, field, relation, 40, test);
  const bool up = relation == TplRelation::at_least || relation == TplRelation::above;
  if (!std::isnan(found) || !up || field.unit == TplUnit::count) return found;
  // A dimension far too small for the outline (a bore of micrometres under teeth of
  // millimetres, or 0): the outline is cheap to ask, so it is searched further on from the value
  // given as `tpl_nearest_passing` steps, up to a million times the value (of 1 below 1).
  TrialValues trial(call);
  const auto sound_at = [&](double v) {
    const TplCall& c = trial.at(field, v);
    return kept_before_build(c) && sound(c);
  };
  const double given = call.value(field);
  return tpl_nearest_passing(given, true, given + 1e6 * std::max(std::fabs(given), 1.0), sound_at);
}

}  // namespace

double tpl_sound_bound(const TplCall& call, const TplField& field, TplRelation relation,
                       TplSoundFn sound) {
  const double edge = sound_edge(call, field, relation, sound);
  // Before the build the outline's edge is told as it is; after a failed one the value told is
  // one the template builds: an outline that can be laid may still fail its mesh (a yoke of a
  // hundredth of a millimetre behind the slot, a wall of none beside it).
  if (call.routine == nullptr) return edge;
  return told_as_built(call, field, relation, edge, [sound](const TplCall& c) {
    return sound(c) ? builds(c) : Tried::fails;
  });
}

double tpl_trial_bound(const TplCall& call, const TplField& field, TplRelation relation) {
  if (call.routine == nullptr) return tpl_no_bound();
  return told_as_built(call, field, relation,
                       search_bound(call, field, relation, 8, builds, true), builds);
}

}  // namespace quelm::model
