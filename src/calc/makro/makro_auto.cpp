// MAKRO_AUTO: the run, its change detection and the parts of the model in their order.
#include "calc/makro/makro_auto.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "base/control_state.h"
#include "base/dialogs.h"
#include "base/last_message.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/ident/template/gws/gwstator_auto.h"
#include "calc/ident/template/gws_table.h"
#include "io/files/checked_file.h"
#include "io/files/file_units.h"
#include "model/airgap/airgap_join.h"
#include "model/chains/ndchn_delete.h"
#include "model/chains/ndchn_line.h"
#include "model/chains/ndchn_state.h"
#include "model/chains/ndchn_store.h"
#include "model/chains/ndchn_window.h"
#include "model/db/db_room.h"
#include "model/db/db_superelements.h"
#include "model/db/point_search.h"
#include "grf/view_state.h"
#include "model/db/model_db.h"
#include "model/draw/draw_primitives.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/draw/se_symbols_drawing.h"
#include "model/draw/winding_drawing.h"
#include "model/geometry/coord_helpers.h"
#include "model/materials/material_assignment.h"
#include "model/materials/mc_attach.h"
#include "model/mesh/mesh_at_point.h"
#include "model/regions/boundary_conditions.h"
#include "model/regions/subregions.h"
#include "model/templates/gw_stator_template.h"
#include "model/templates/template_bounds.h"
#include "model/templates/template_state.h"
#include "model/templates/template_undo.h"
#include "model/templates/rotor_shaft_sector.h"
#include "model/windings/winding_generation.h"
#include "model/windings/winding_tables.h"
#include "calc/makro/makro_auto_section.h"
#include "calc/makro/makro_auto_shaft.h"
#include "calc/makro/makro_auto_state.h"
#include "calc/makro/makro_console.h"
#include "calc/makro/makro_outcome.h"
#include "calc/makro/makro_auto_fills.h"
#include "calc/makro/makro_run_services.h"
#include "calc/makro/slot_ring_builders.h"

namespace quelm::calc {

namespace makro_auto_file {
namespace {

constexpr float kDeg = kPi / 180.0f;
constexpr int kBlockLines = 23;
constexpr int kBlockKept = 300;
constexpr int kLabelLength = 40;
constexpr std::string_view kDeleteQuestion = "Delete all existing nodechains ( Yes/No )";

int nint(float v) { return model::nint(v); }

void message(std::string_view text) { model::message_ok_unless_script(text); }

// One lamination: its curve key and relative permeability.
struct Lamination {
  int key = 0;
  float mu = 1000.0f;
};

struct Run {
  const MakroRunServices* services = nullptr;
  MakroAutoInput in;
  MakroSection s;
  bool rebuild = false;
  bool changed = false;  // the file differs from the run before (the rebuild of step 4)
  bool winding_changed = false;
  int rotor_type = 0;
  Lamination stator, rotor, shaft;
  float delta = 0, da1 = 0, di1 = 0, di2 = 0;
  bool stator_holes = false, rotor_holes = false;
  float stator_limit = 0, rotor_limit = 0;  // the hole zones' inner and outer limits, mm
  float ds = 0, dr = 0, dw = 0, gap = 0;    // mm
  float phi = 0;                            // section angle, rad (0 a full model)
  bool joined = false;
  int last_group = 0, last_item = 0;
  MakroOutcome outcome;
  // A step whose chains the node or node-chain table had no room for, or a template that
  // failed (its refusal may name a table the template ran full), ended the run: its refusal is
  // said once the model is put back, with the count of that model.
  bool said_when_put_back = false;
  bool failed() const { return outcome.failed(); }
  // A step that failed: its reason shown (unless the step showed its own) and kept as the
  // run's outcome; the steps after it are not built.
  void fail(std::string_view reason, bool show = true) {
    if (failed()) return;
    if (show) message(reason);
    outcome.fail(reason);
  }
};

float v(const Run& r, int line) { return r.in[line]; }

void refresh() {
  model::redraw_pictures();
  model::draw_model();
}

bool same_block(const std::array<std::string, kBlockLines>& kept,
                const std::array<std::string, kBlockLines>& now) {
  for (std::size_t k = 0; k < now.size(); ++k)
    if (trimmed(kept[k]) != trimmed(now[k])) return false;
  return true;
}

bool model_has_chains() {
  const auto& t = model::db().ndchn_table;
  for (int k = 1; k <= t.hwm; ++k)
    if (t.in_use(k)) return true;
  return false;
}

// 4. The change detection against the previous run.
bool needs_rebuild(const Run& r, const MakroAutoState& st) {
  const MakroLastInput& last = st.last_input;
  auto differs = [&](std::span<const float> kept, int first) {
    for (std::size_t k = 0; k < kept.size(); ++k)
      if (kept[k] != v(r, first + static_cast<int>(k))) return true;
    return false;
  };
  if (differs(last.lamination, 14)) return true;
  if (last.rotor_type != v(r, 28)) return true;
  if (differs(last.stator_holes, 34) || differs(last.rotor_holes, 43)) return true;
  if (differs(last.shaft, 52) || differs(last.coefficients, 82)) return true;
  if (last.stator_slot_type != v(r, 90) || last.stator_template != v(r, 91)) return true;
  if (last.proposed_stator != v(r, 93)) return true;
  if (last.rotor_slot_type != v(r, 120) || last.rotor_template != v(r, 121)) return true;
  if (last.gw_rotor != v(r, 122) || last.proposed_rotor != v(r, 123)) return true;
  const float gw = v(r, 92);
  if ((gw != 2.0f && gw != last.gw_stator) || gw == 1.0f) return true;
  if (!same_block(st.stator_block, r.in.stator_block)) return true;
  if (!same_block(st.rotor_block, r.in.rotor_block)) return true;
  if (differs(last.magnet, 64)) return true;
  if (last.magnet_length != v(r, 23)) return true;
  if (last.winding[5] != v(r, 76)) return true;
  const float old_span = last.winding[1], span = v(r, 72);
  if (old_span != span) {
    const float slots = r.rotor_type == 2 ? v(r, 19) : v(r, 18);
    const float per_pole = slots / (v(r, 73) + v(r, 73));
    if (per_pole == old_span || per_pole == span) return true;
  }
  return false;
}

bool winding_differs(const Run& r, const MakroAutoState& st) {
  for (int k = 0; k < 7; ++k)
    if (st.last_input.winding[static_cast<std::size_t>(k)] != v(r, 71 + k)) return true;
  return false;
}

// 7. The new input becomes the previous one.
void keep_input(const Run& r, MakroAutoState& st) {
  MakroLastInput& last = st.last_input;
  auto take = [&](std::span<float> kept, int first) {
    for (std::size_t k = 0; k < kept.size(); ++k) kept[k] = v(r, first + static_cast<int>(k));
  };
  take(last.lamination, 14);
  take(last.lengths, 20);
  last.rotor_type = v(r, 28);
  take(last.stator_holes, 34);
  take(last.rotor_holes, 43);
  take(last.shaft, 52);
  take(last.coefficients, 82);
  last.stator_slot_type = v(r, 90);
  last.stator_template = v(r, 91);
  last.gw_stator = v(r, 92);
  last.proposed_stator = v(r, 93);
  last.rotor_slot_type = v(r, 120);
  last.rotor_template = v(r, 121);
  last.gw_rotor = v(r, 122);
  last.proposed_rotor = v(r, 123);
  last.magnet_length = v(r, 23);
  take(last.magnet, 64);
  take(last.winding, 71);
  for (std::size_t k = 0; k < kBlockLines; ++k) {
    st.stator_block[k] = blank_pad(r.in.stator_block[k], kBlockKept);
    st.rotor_block[k] = blank_pad(r.in.rotor_block[k], kBlockKept);
  }
}

// 8. The lamination materials: a curve file attached by its name, or linear iron. A curve that
// cannot be attached ends the run, naming the file.
bool resolve_lamination(Run& r, const std::string& name, Lamination& lam) {
  const std::string_view n = trimmed(left_adjust(name));
  if (n.empty()) {
    lam.key = control().ctrl_word_block.integer(kWordCurveKey);
    lam.mu = 1000.0f;
    return true;
  }
  int key = 0, status = 0;
  float mu = 0.0f, remanence = 0.0f;
  model::attach_mc_name(key, n, n, std::string(40, ' '), model::kExpectSoftIron, mu, remanence,
                        status);
  if (status != 0 || key == 0) {
    r.fail(" MAKRO_AUTO: curve file " + std::string(n) +
           (status == model::kAttachNoKey ? " cannot be attached: all curve keys are in use! "
                                          : " cannot be attached! "));
    return false;
  }
  lam.key = key;
  lam.mu = mu;
  control().nonlin_flag = 1;
  return true;
}

void assign(float x, float y, int colour, const Lamination& lam, float fraction) {
  if (x == 0.0f && y == 0.0f) return;
  model::lua_def_mat_fm(x, y, colour, lam.key, lam.mu, fraction);
}

void polar_mm(float r_mm, float a, float& x, float& y) { model::pol_to_cart(0.001f * r_mm, a, x, y); }

void mark(float x, float y) { model::draw_symbol(x, y, 1, 3); }

void straight(float r1_mm, float r2_mm, float a, int n) {
  grf::Window w{};
  model::chk_ndchn_extent(w);
  float x1, y1, x2, y2;
  polar_mm(r1_mm, a, x1, y1);
  polar_mm(r2_mm, a, x2, y2);
  mark(x1, y1);
  mark(x2, y2);
  model::ndchn_line(x1, y1, x2, y2, n, 0.0f);
}

void mesh_region(float x, float y, bool subregion) {
  // A region the mesher refuses stays unmeshed, and the mesher has said why on the message
  // line; the build goes on with its other regions (the solutions find no elements there).
  (void)model::mesh_se_at_point(x, y);
  if (!subregion) return;
  int sr = 0;
  model::sel_se_subregion(x, y, 0, sr, std::string(17, ' '), 15);
}

void join_airgap(Run& r) {
  // The join's text with the reason of the step that failed after it.
  constexpr int kJoinText = 200;
  std::string text(kJoinText, ' ');
  int status = 0;
  model::join_airgap_models(text, status, kJoinText, state().model.templates->airgap_order);
  r.joined = true;
  if (status != 0)
    r.fail(" MAKRO_AUTO: stator and rotor are not joined across the air gap: " +
           std::string(trimmed(text)) + " ");
}

bool both_present() {
  const auto& present = model::ndchn_state().tpl.stator_rotor_present;
  return present[0] != 0 && present[1] != 0;
}

// The parameter file of a block: its 23 lines as "(A90)" records under the name of line 3.
bool write_block(Run& r, const std::array<std::string, kBlockLines>& block, std::string& name) {
  name = std::string(trimmed(left_adjust(block[2])));
  if (name.empty()) {
    r.fail(" MAKRO_AUTO: the template block names no file in its third line! ");
    return false;
  }
  std::vector<std::string> lines;
  for (const std::string& line : block) lines.push_back(blank_pad(first_chars(line, 90), 90));
  if (const std::string failure = io::write_text_file(name, lines, io::CheckedFile::Failures::OwnerTells);
      !failure.empty()) {
    r.fail(" MAKRO_AUTO: " + failure + " ");
    return false;
  }
  return true;
}

using Part = MakroPart;

std::string_view part_name(Part part) {
  switch (part) {
    case Part::RotorMagnet: return "magnet rotor";
    case Part::RotorSlots: return "slotted rotor";
    case Part::RotorWinding: return "wound rotor";
    case Part::StatorMagnet: return "magnet stator";
    case Part::Stator: return "stator";
  }
  return "part";
}

struct Proposal {
  MakroRotorDims rotor{};
  MakroStatorDims stator{};
  int count = 0, generate = 0;
};

void choose(Run& r, Part part, int group, int entry, float automatic, const Proposal& p,
            model::TplGpar& gpar, model::TplIpar& ipar) {
  int item = entry, status = 0;
  MakroMenuCall c{item, group, r.last_group, r.last_item, status, gpar, ipar, automatic};
  const MakroChoice choice{part, p.rotor, p.stator, v(r, 92)};
  if (automatic == 1.0f) {
    makro_auto_fill_proposed(choice, c);
  } else {
    r.services->choose(choice, c);
  }
}

// Every part keeps its own coil points in its side's block, the points of the part built last
// on that side: the slot generators write the block themselves; any other template (a
// concentrated-coil, current-sheet or magnet stator, say) leaves its points in the shared cells,
// which may still hold those of the part built before it on the other side. The side's block
// is emptied for the part's build, and what the part wrote into the shared cells during it
// becomes its block (nothing: a part without coil points of its own).
model::CoilRefPoints side_block_cleared(bool stator, bool building) {
  model::CoilRefPoints& cr = model::windings().coil_ref_points;
  if (building) (stator ? cr.stator_block : cr.rotor_block) = model::CoilRefPoints::Block{};
  return cr;
}

void keep_own_coil_points(bool stator, const model::CoilRefPoints& at_call) {
  model::CoilRefPoints& cr = model::windings().coil_ref_points;
  model::CoilRefPoints::Block& own = stator ? cr.stator_block : cr.rotor_block;
  if (own != model::CoilRefPoints::Block{}) return;
  for (std::size_t k = 0; k < own.x.size(); ++k) {
    if (cr.x[k] == at_call.x[k] && cr.y[k] == at_call.y[k]) continue;
    own.x[k] = cr.x[k];
    own.y[k] = cr.y[k];
  }
}

// The template run of one part from its block (or the choice menu). True when a template was
// run into the model.
bool template_run(Run& r, Part part, int group, int entry, const std::array<std::string, kBlockLines>& block,
                  float proposed, const Proposal& p) {
  r.services->save_tmp_new();
  model::TplGpar gpar{};
  model::TplIpar ipar{};
  if (proposed != 1.0f) {
    // The template dialog gets the proposal's counts (on the full circle, to generate) with the
    // values: it forces them onto the template it makes.
    ipar[0] = p.count;
    ipar[1] = p.generate;
    if (r.rebuild || part == Part::RotorMagnet) choose(r, part, group, entry, proposed, p, gpar, ipar);
    return false;
  }
  std::string name;
  if (!write_block(r, block, name)) return false;
  makro_auto_state().choice.p.fill(0.0f);
  choose(r, part, group, entry, 1.0f, p, gpar, ipar);

  const MakroTemplateRun job{group, entry, name, p.count, p.generate, r.rebuild};
  const bool stator = makro_auto_rotor_side(part) == 0;
  const model::CoilRefPoints at_call = side_block_cleared(stator, r.rebuild);
  int ierr = 0;
  std::string said;
  {
    const LastMessageScope last;
    ierr = r.services->run_template(job);
    said = last.last();
  }
  if (r.rebuild && ierr == 0) keep_own_coil_points(stator, at_call);
  if (ierr == kMakroTemplateUnreadable) {
    r.fail(" MAKRO_AUTO: " + name + " cannot be read back! ");
    return false;
  }
  if (!r.rebuild) return false;
  refresh();
  model::draw_all_se(4);
  if (ierr != 0) {
    // The macro names the part it could not build, and why in the template's own words (the
    // last text it wrote).
    const std::string tpl(trimmed(state().model.cad_params->name(group, entry).text()));
    r.fail(makro_not_built(" MAKRO_AUTO: the " + std::string(part_name(part)) + " (template " +
                               tpl + ", from " + name + ")",
                           said),
           false);
    r.said_when_put_back = true;
    return false;
  }
  return true;
}

Proposal rotor_proposal(const Run& r) {
  Proposal p;
  p.rotor = {r.di1 - 2.0f * r.delta, r.dr, v(r, 83), r.delta,
             static_cast<float>(r.s.rotor_layer_code), 2.0f * r.delta / 3.0f};
  p.count = r.s.rotor_count;
  p.generate = r.s.rotor_generate;
  return p;
}

Proposal stator_proposal(const Run& r) {
  Proposal p;
  p.stator = {r.ds, r.di1, 2.0f * r.delta / 3.0f, static_cast<float>(r.s.stator_layer_code),
              v(r, 82)};
  p.count = r.s.stator_count;
  p.generate = r.s.stator_generate;
  return p;
}

// The macro's own material points of the template parts: just inside the stator's outer and
// the rotor's inner diameter, a quarter pitch from the section start.
void template_points(Run& r, int group) {
  MakroAutoState& st = makro_auto_state();
  const float quarter = kPi / (2.0f * std::max(r.s.two_p, 1.0f));
  float x = 0, y = 0;
  if (group == 0) {
    polar_mm(r.ds / 2.0f - 0.5f, kPi / (2.0f * std::max(r.s.qs, 1.0f)), x, y);
  } else {
    polar_mm(r.dr / 2.0f + 0.5f, quarter, x, y);
  }
  st.mat_points.x[static_cast<std::size_t>(group)][0] = x;
  st.mat_points.y[static_cast<std::size_t>(group)][0] = y;
}

void assign_group(const Run& r, int group, int colour, const Lamination& lam, float fraction) {
  const MakroAutoState& st = makro_auto_state();
  for (std::size_t k = 0; k < 20; ++k) {
    const float x = st.mat_points.x[static_cast<std::size_t>(group)][k];
    if (x != 0.0f) assign(x, st.mat_points.y[static_cast<std::size_t>(group)][k], colour, lam, fraction);
  }
  (void)r;
}

model::GenWindingArgs winding_args(const Run& r, float slots_in_model, float location) {
  model::GenWindingArgs a{};
  a[model::kTotNumSlot] = v(r, 18);
  a[model::kNumPoles] = r.s.two_p;
  a[model::kNumPhases] = v(r, 75);
  a[model::kNumLayers] = r.s.weite == 0.0f ? 1.0f : 2.0f;
  a[model::kNumWires] = v(r, 71);
  a[model::kCurrent] = std::sqrt(2.0f) * v(r, 74);
  a[model::kCoilSpan] = v(r, 72);
  a[model::kNumSlots] = slots_in_model;
  a[model::kMatType] = 1.0f;
  a[model::kWindType] = 1.0f;
  a[model::kWinAsym] = 1.0f;
  a[model::kWdgLocation] = location;
  a[model::kCurrInp] = 1.0f;
  return a;
}

// The winding generator takes its first coil side from the shared coil points, which keep those
// of the part built first; the side wound hands it the points its own part left, and none when
// that part left none (the generator then asks for the first coil side): never the other side's.
void own_coil_points(bool stator) {
  model::CoilRefPoints& cr = model::windings().coil_ref_points;
  const model::CoilRefPoints::Block& b = stator ? cr.stator_block : cr.rotor_block;
  cr.x = b.x;
  cr.y = b.y;
}

// The winding generator on the record; its refusal (its own text shown) fails the run.
void wind(Run& r, const model::GenWindingArgs& args, std::string_view side) {
  own_coil_points(side == "stator");
  int err = 0;
  std::string text;
  model::windings_generation(args, err, text);
  if (err == 0) return;
  if (!trimmed(text).empty()) message(trimmed(text));
  r.fail(" MAKRO_AUTO: the " + std::string(side) + " winding was not generated! ");
}

void generate_winding(Run& r, float slots_in_model, float location) {
  wind(r, winding_args(r, slots_in_model, location), "stator");
}

// The pole field winding of a slotted rotor from the rotor's own coil points (its first slot's
// winding regions): pole k of the model spans [k, k + 1) pole pitches from the section start,
// and its coil sides lie in the rotor slots nearest its two edges, inside the pole (of a slot
// centred on an edge the regions on the pole's side: the slot between two poles carries a side
// of each). A side's ampere-turns spread over its regions by area; odd poles carry +Theta on
// their first side. Kept as a point and a density per ampere-turn for each superelement.
void take_field_points(const Run& r) {
  MakroAutoState& st = makro_auto_state();
  st.field_points.clear();
  const model::CoilRefPoints::Block& b = model::windings().coil_ref_points.rotor_block;
  std::vector<std::array<double, 2>> seeds;  // radius, angle
  for (std::size_t k = 0; k < b.x.size(); ++k)
    if (b.x[k] != 0.0f || b.y[k] != 0.0f)
      seeds.push_back({std::hypot(double{b.x[k]}, double{b.y[k]}), std::atan2(double{b.y[k]}, double{b.x[k]})});
  const double slots = r.s.qr, pole_pairs = r.s.two_p / 2.0;
  if (seeds.empty() && v(r, 78) != 0.0f)
    message(" MAKRO_AUTO: the rotor template left no slot points: no pole field winding! ");
  if (seeds.empty() || !(slots > 0.0) || !(pole_pairs > 0.0)) return;
  const double tau = 2.0 * kPiDouble / slots, pole = kPiDouble / pole_pairs;
  // The slot axis of the first slot: the mean of its regions' angles.
  double axis = 0.0;
  for (const auto& s : seeds) axis += std::remainder(s[1] - seeds[0][1], 2.0 * kPiDouble);
  axis = seeds[0][1] + axis / static_cast<double>(seeds.size());
  constexpr double kOnEdge = 1e-3;   // of a slot pitch: a slot axis on a pole edge
  constexpr double kInside = 0.02;   // of a slot pitch: a region on the axis taken into the pole
  struct Side {
    double slot;  // the slot's index from the first slot
    int edge;     // +1 the pole's first edge at the slot axis, -1 its second, 0 inside
    double sign;
  };
  std::vector<MakroFieldPoint> points;
  auto add_side = [&](const Side& side) {
    const double centre = axis + side.slot * tau;
    std::vector<std::pair<int, MakroFieldPoint>> regions;
    double area = 0.0;
    for (const auto& s : seeds) {
      const double off = std::remainder(s[1] - axis, 2.0 * kPiDouble);
      if (side.edge * off < -kOnEdge * tau) continue;  // on the neighbouring pole's side
      const double at = centre + (std::fabs(off) < kOnEdge * tau ? side.edge * kInside * tau : off);
      MakroFieldPoint p;
      p.x = static_cast<float>(s[0] * std::cos(at));
      p.y = static_cast<float>(s[0] * std::sin(at));
      int se = 0, found = 1;
      model::find_se_at_xy(p.x, p.y, se, found);
      if (found != 0 || se == 0) continue;
      bool again = false;
      for (const auto& g : regions) again = again || g.first == se;
      if (again) continue;
      regions.emplace_back(se, p);
      area += model::calc_se_area(se);
    }
    if (!(area > 0.0)) return;
    for (auto& g : regions) {
      g.second.per_theta = side.sign / area;
      bool merged = false;
      for (MakroFieldPoint& q : points) {
        int se = 0, found = 1;
        model::find_se_at_xy(q.x, q.y, se, found);
        if (found == 0 && se == g.first) q.per_theta += g.second.per_theta, merged = true;
      }
      if (!merged) points.push_back(g.second);
    }
  };
  for (int k = 0; k < r.s.pm; ++k) {
    const double a = k * pole, e = (k + 1) * pole;
    const double first = std::ceil((a - axis) / tau - kOnEdge);
    const double last = std::floor((e - axis) / tau + kOnEdge);
    if (!(first < last)) {
      message(" MAKRO_AUTO: a pole of the rotor has no slot beside each of its edges: no field "
              "winding! ");
      return;
    }
    const double sign = k % 2 == 0 ? 1.0 : -1.0;
    const auto edge = [&](double slot, double at) {
      return std::fabs(axis + slot * tau - at) < kOnEdge * tau;
    };
    add_side({first, edge(first, a) ? 1 : 0, sign});
    add_side({last, edge(last, e) ? -1 : 0, -sign});
  }
  st.field_points = std::move(points);
}

// The pole field winding: +-Theta on the coil sides of every pole, on every run: a run that
// builds no geometry gives the superelements of the last build the Theta of its file, 0
// included (the winding taken away), as it gives the laminations their materials.
void field_winding(const Run& r) {
  const float theta = v(r, 78);
  if (theta == 0.0f && r.rebuild) return;  // a new model carries no current of its own
  for (const MakroFieldPoint& p : makro_auto_state().field_points) {
    int status = 0;
    std::string text;
    float x = p.x, y = p.y;
    r.services->se_density(x, y, static_cast<float>(theta * p.per_theta * 1e-6), status, text);
    if (status != 0 && !text.empty()) message(text);
  }
}

// 11. The fundamental-wave stators.
void gw_stator(Run& r, int kind) {
  model::TplPar par{};
  model::TplGpar gpar{};
  model::TplIpar ipar{};
  ipar[0] = r.s.stator_count;
  ipar[1] = r.s.stator_generate;
  int ierr = 0;
  if (kind == 1) {
    par[0] = r.ds / 2.0f;
    par[1] = r.di1 / 2.0f;
    par[2] = 2.0f * r.delta / 3.0f;
    par[3] = 1.0f;
    par[4] = 4.0f;
    par[5] = 100.0f;
    par[6] = v(r, 71);
    par[7] = 1.0f;
    std::string said;
    const model::CoilRefPoints at_call = side_block_cleared(true, true);
    {
      const LastMessageScope last;
      model::run_template(model::kGwStatorName, model::nodechain_gw_stator, par, gpar, ipar, ierr);
      said = last.last();
    }
    if (ierr != 0)
      r.fail(makro_not_built(" MAKRO_AUTO: the fundamental-wave stator (GWStator)", said));
    else
      keep_own_coil_points(true, at_call);
    return;
  }
  const float p = v(r, 73), m = v(r, 75), i1n = v(r, 74);
  par[0] = (r.di1 - 2.0f * r.delta) / 2.0f;
  par[1] = r.di2 / 2.0f;
  par[2] = r.da1 / 2.0f;
  par[3] = 2.0f * r.delta / 3.0f;
  par[4] = 1.0f;
  par[5] = 3.0f;
  par[6] = i1n;
  par[7] = 1.0f;
  par[8] = 2.0f;
  par[9] = -30.0f;
  par[10] = 1.0f;
  par[11] = v(r, 71) * m;
  par[12] = m * std::sqrt(2.0f) * i1n * p / (kPi * r.di1 / 2.0f);
  par[13] = 6.3f;
  par[14] = 1.5f;
  r.services->write_gw_auto_set(par, ipar);
  calc::gwstator_auto(par, gpar, ipar, ierr);
  if (ierr != 0)
    r.fail(" MAKRO_AUTO: the automatic fundamental-wave stator (GWStator_auto) was not built! ");
}

// 13. The stator's hole zone, its section borders and its yoke.
void stator_side(Run& r) {
  MakroAutoState& st = makro_auto_state();
  if (r.stator_holes) {
    if (r.rebuild) {
      model::TplPar par{};
      par[0] = r.da1;
      par[1] = r.stator_limit;
      par[2] = v(r, 35) / 2.0f;
      par[3] = v(r, 36);
      par[4] = v(r, 37);
      par[5] = v(r, 38);
      par[6] = v(r, 39);
      par[14] = v(r, 85);
      model::TplGpar gpar{};
      model::TplIpar ipar{};
      ipar[0] = nint(v(r, 34));
      ipar[1] = r.s.ksm;
      int mirrored = 0, ierr = 0;
      const std::array<float, 4> materials = {static_cast<float>(r.stator.key), r.stator.mu, 0, 0};
      build_slot_ring_outer(par, gpar, ipar, r.s.stator_hole_flag, mirrored, materials, ierr);
      refresh();
      if (ierr != 0) return r.fail(" MAKRO_AUTO: the stator's cooling holes were not built! ");
    }
    float x, y;
    if (!r.s.full_model()) {
      if (r.rebuild) {
        straight(r.ds / 2.0f, (r.ds + 3.0f) / 2.0f, r.phi, 2);
        straight(r.ds / 2.0f, (r.ds + 3.0f) / 2.0f, 0.0f, 2);
      }
      x = 0.001f * (r.ds + 1.0f) / 2.0f, y = 0.00002f;
      if (r.rebuild) mesh_region(x, y, true);
    } else {
      if (r.rebuild) mesh_region(0.001f * (r.ds + 2.0f) / 2.0f, 0.00004f, false);
      x = 0.001f * (r.ds + 0.5f) / 2.0f, y = 0.00004f;
      if (r.rebuild) mesh_region(x, y, true);
    }
    assign(x, y, 4, r.stator, 1.0f);
    float yx, yy;
    polar_mm(0.95f * r.da1 / 2.0f, 0.034906585f, yx, yy);
    st.mat_points.x[2][0] = yx;
    st.mat_points.y[2][0] = yy;
    assign(yx, yy, 4, r.stator, 1.0f);
    if (r.s.full_model()) {
      const io::OutValue items[] = {std::string_view("XS1_YS1"), yx, yy};
      makro_trace(items);
    }
  }
  if (r.rebuild && !r.joined && both_present()) join_airgap(r);
}

void outer_boundary(Run& r) {
  MakroAutoState& st = makro_auto_state();
  // A refused condition fails the run; the request said its words on the message line.
  const auto refused = [&r] { r.fail(model::kBcondNotSet, false); };
  if (r.s.full_model()) {
    // The whole outer circle in two halves.
    float x1, y1, x2, y2;
    polar_mm(r.da1 / 2.0f, 0.0f, x1, y1);
    polar_mm(r.da1 / 2.0f, kPi, x2, y2);
    float a = x1, b = y1, c = x2, d = y2;
    if (model::def_bcond_line(a, b, c, d) != 0) return refused();
    a = x2, b = y2, c = x1, d = y1;
    if (model::def_bcond_line(a, b, c, d) != 0) refused();
    return;
  }
  polar_mm(r.da1 / 2.0f, r.phi, st.corner_x[0], st.corner_y[0]);
  polar_mm(r.da1 / 2.0f, 0.0f, st.corner_x[3], st.corner_y[3]);
  float x4 = st.corner_x[3], y4 = st.corner_y[3], x1 = st.corner_x[0], y1 = st.corner_y[0];
  if (r.rotor_type == 0) polar_mm(r.da1 / 2.0f, r.phi + 1.0f * kDeg, x1, y1);
  if (model::def_bcond_line(x4, y4, x1, y1) != 0) refused();
}

// 14. The rotor's hole zone, its inner border, the rotor yoke and the shaft.
void rotor_side(Run& r) {
  MakroAutoState& st = makro_auto_state();
  if (r.rotor_holes) {
    if (r.rebuild) {
      model::del_all_bcond();
      model::TplPar par{};
      par[0] = r.rotor_limit;
      par[1] = r.di2;
      par[2] = v(r, 44) / 2.0f;
      par[3] = v(r, 45);
      par[4] = v(r, 46);
      par[5] = v(r, 47);
      par[6] = v(r, 48);
      par[14] = v(r, 84);
      model::TplGpar gpar{};
      model::TplIpar ipar{};
      ipar[0] = nint(v(r, 43));
      ipar[1] = r.s.krm;
      int mirrored = 0, ierr = 0;
      st.iron_fraction = st.iron_fractions[2];
      const std::array<float, 4> materials = {static_cast<float>(r.rotor.key), r.rotor.mu, 0, 0};
      build_slot_ring_inner(par, gpar, ipar, r.s.rotor_hole_flag, mirrored, materials, ierr);
      refresh();
      if (ierr != 0) return r.fail(" MAKRO_AUTO: the rotor's cooling holes were not built! ");
    }
    float x = 0.001f * (r.rotor_limit + r.di2) / 4.0f, y = 0.0005f;
    st.mat_points.x[3][0] = x;
    st.mat_points.y[3][0] = y;
    assign(x, y, 2, r.rotor, st.iron_fractions[2]);
    if (!r.s.full_model()) {
      if (r.rebuild) {
        straight(r.dr / 2.0f, (r.dr - 3.0f) / 2.0f, r.phi, 3);
        straight(r.dr / 2.0f, (r.dr - 3.0f) / 2.0f, 0.0f, 3);
      }
      x = 0.001f * (r.dr - 1.0f) / 2.0f, y = 0.00002f;
      if (r.rebuild) mesh_region(x, y, true);
      assign(x, y, 2, r.rotor, st.iron_fractions[2]);
    } else if (r.rebuild) {
      mesh_region(0.001f * (r.dr + 2.0f) / 2.0f, 0.0005f, false);
    }
    if (r.rebuild) outer_boundary(r);
  }
  if (v(r, 52) == 1.0f) {
    if (r.rebuild) {
      model::del_all_bcond();
      MakroShaftArgs a;
      a.d = r.dw;
      a.dh = v(r, 54);
      a.alpha = v(r, 55);
      a.node_mm = (r.di1 - r.di2) / 40.0f * v(r, 86);
      a.ref_deg = 0.0f;
      a.solid = v(r, 53) == 0.0f;
      if (!a.solid) {
        a.n = nint(v(r, 53));
        a.nm = static_cast<int>(v(r, 53) * static_cast<float>(r.s.pm) / r.s.two_p);
      } else if (r.rotor_holes) {
        a.n = nint(v(r, 43));
        a.nm = r.s.krm;
      } else {
        a.n = r.s.rotor_count;
        a.nm = r.s.rotor_generate;
      }
      a.curve_key = static_cast<float>(r.shaft.key);
      a.mu_r = r.shaft.mu;
      a.length_fraction = st.iron_fractions[3];
      if (!makro_auto_shaft(a)) return r.fail(" MAKRO_AUTO: the shaft was not built! ", false);
    }
    assign(0.0015f, 0.0015f, 16, r.shaft, st.iron_fractions[3]);
    if (!r.s.full_model() && r.rebuild) {
      straight(r.dw / 2.0f, (r.dw + 2.0f * r.gap) / 2.0f, r.phi, 3);
      straight(r.dw / 2.0f, (r.dw + 2.0f * r.gap) / 2.0f, 0.0f, 3);
    }
    const float x = 0.001f * (r.di2 - r.gap) / 2.0f, y = 0.00002f;
    if (r.rebuild) mesh_region(x, y, v(r, 56) <= 0.0f);
    if (v(r, 56) <= 0.0f) assign(x, y, 2, r.rotor, st.iron_fractions[2]);
    if (!r.s.full_model()) {
      polar_mm(r.dw / 18.0f, r.phi, st.corner_x[1], st.corner_y[1]);
      polar_mm(r.dw / 18.0f, 0.0f, st.corner_x[2], st.corner_y[2]);
    }
    if (r.rebuild) outer_boundary(r);
  }
}

// 15. The pairing of the section borders.
void periodic_boundary(Run& r) {
  if (!r.rebuild || r.s.full_model()) return;
  const MakroAutoState& st = makro_auto_state();
  std::array<float, 4> x = {st.corner_x[0], st.corner_x[1], st.corner_x[2], st.corner_x[3]};
  std::array<float, 4> y = {st.corner_y[0], st.corner_y[1], st.corner_y[2], st.corner_y[3]};
  // Without hole rings or shaft no corner was set here: the air-gap join paired the sides of
  // the templates' section already.
  for (std::size_t k = 0; k < 4; ++k)
    if (x[k] == 0.0f && y[k] == 0.0f) return;
  if (model::def_bcond_segments(x, y, r.s.kind) != 0) r.fail(model::kBcondNotSet, false);
}

// A side step of the run (hole rings, section borders, shaft) whose chains the node or
// node-chain table had no room for fails the run with that refusal, whatever the step made of
// it.
void side_step(Run& r, void (*step)(Run&), std::string_view what) {
  const model::ChainRoomWatch room;
  step(r);
  if (!room.hit()) return;
  r.outcome = MakroOutcome{};
  r.fail(makro_not_built(" MAKRO_AUTO: the " + std::string(what), room.text()), false);
  r.said_when_put_back = true;
}

// The parts in their order; a part that fails ends the run (the parts after it stand on it).
void build_parts(Run& r) {
  MakroAutoState& st = makro_auto_state();
  const float gw = v(r, 92);
  const int stator_entry = std::max(1, nint(v(r, 91)));
  const int rotor_entry = std::max(1, nint(v(r, 121)));
  const float fr = st.iron_fractions[2];

  if (r.rotor_type == 0 || r.rotor_type == 1) {
    // The rotor.
    const Part part = r.rotor_type == 1 ? Part::RotorMagnet : Part::RotorSlots;
    const int group = r.rotor_type == 1 ? 3 : 2;
    template_run(r, part, group, rotor_entry, r.in.rotor_block, v(r, 123), rotor_proposal(r));
    if (r.failed()) return;
    if (r.rebuild) template_points(r, 1);
    if (r.rotor_type == 0) {
      if (r.rebuild) take_field_points(r);
      field_winding(r);
    }
    assign_group(r, 1, 2, r.rotor, fr);
    if (r.rebuild && both_present()) join_airgap(r);
    if (r.failed()) return;
    // The stator.
    bool rebuilt_by_gw = false;
    if (gw == 1.0f) {
      if (r.rebuild) gw_stator(r, 1);
      rebuilt_by_gw = true;
    } else if (gw == 2.0f && !r.rebuild) {
      // A current sheet the model holds stays (the one GWStator_auto put in place on an earlier
      // run, in this program or before the model was saved): substituting it once more would
      // find no slotted stator to calibrate it against. The model, not the program's memory of
      // its runs, tells: a model loaded since may hold either stator.
      if (!model_has_gws_stator()) {
        r.rebuild = true;
        gw_stator(r, 2);
      }
      rebuilt_by_gw = true;
    } else {
      template_run(r, Part::Stator, 1, stator_entry, r.in.stator_block, v(r, 93), stator_proposal(r));
    }
    if (r.failed()) return;
    if (r.rebuild) {
      if (!r.joined && both_present()) join_airgap(r);
      model::draw_all_se(4);
    }
    if (r.failed()) return;
    if (gw == 0.0f || (gw == 2.0f && !rebuilt_by_gw)) {
      if (r.rebuild) template_points(r, 0);
      assign_group(r, 0, 4, r.stator, 1.0f);
    }
    // The stator winding: a fundamental-wave stator (GW_STATOR 1, or 2 on a run that keeps the
    // geometry) carries its own, the cells of its current sheet, calibrated by GWStator_auto; a
    // slot winding generated over it would find no slots and take the run down.
    if ((r.winding_changed || r.rebuild) && !rebuilt_by_gw) generate_winding(r, r.s.sm, 1.0f);
    if (r.failed()) return;
    side_step(r, stator_side, "stator's side");
  } else {
    // Magnets in the stator, the winding in the rotor.
    template_run(r, Part::StatorMagnet, 3, stator_entry, r.in.stator_block, v(r, 93), stator_proposal(r));
    if (r.failed()) return;
    if (r.rebuild) template_points(r, 0);
    assign_group(r, 0, 4, r.stator, fr);
    side_step(r, stator_side, "stator's side");
    if (r.failed()) return;
    Proposal p = rotor_proposal(r);
    p.count = nint(v(r, 19));
    p.generate = nint(r.s.rm);
    template_run(r, Part::RotorWinding, 2, rotor_entry, r.in.rotor_block, v(r, 123), p);
    if (r.failed()) return;
    if (r.rebuild) {
      template_points(r, 1);
      if (both_present()) join_airgap(r);
    }
    assign_group(r, 1, 2, r.rotor, fr);
    if (!r.failed() && (r.winding_changed || r.rebuild)) {
      model::GenWindingArgs a = winding_args(r, r.s.rm, 2.0f);
      a[model::kTotNumSlot] = v(r, 19);
      wind(r, a, "rotor");
    }
  }
  if (r.failed()) return;
  side_step(r, rotor_side, "rotor's side");
  if (r.failed()) return;
  periodic_boundary(r);
}

void run_parts(Run& r) {
  const model::CoilRefPoints kept = model::windings().coil_ref_points;
  build_parts(r);
  // 16. The first two coil reference points as before the stator step.
  model::CoilRefPoints& cr = model::windings().coil_ref_points;
  for (std::size_t k = 0; k < 2; ++k) {
    cr.x[k] = kept.x[k];
    cr.y[k] = kept.y[k];
  }
  refresh();
}

// Steps 3 to 16 on the chosen file.
void run_file(const std::string& path, Run& r) {
  MakroAutoState& st = makro_auto_state();
  std::string text;
  if (!read_makro_auto_input(path, r.in, text)) return r.fail(text);
  // A value without a decimal point is read in thousandths: said, not refused.
  for (const std::string& note : r.in.notes) write_mess(note);
  if (const std::string refusal = makro_auto_value_refusal(path, r.in); !refusal.empty())
    return r.fail(refusal);
  st.input_file = path;
  st.corner_x.fill(0.0f);
  st.corner_y.fill(0.0f);
  r.rotor_type = nint(v(r, 28));
  st.choice.rotor_type = v(r, 28);
  for (std::size_t k = 0; k < 4; ++k) st.magnet[k] = v(r, 64 + static_cast<int>(k));

  const model::TemplateUndoCopy before;
  // 4.-5. What changed, and the question before the model goes.
  r.rebuild = r.changed = needs_rebuild(r, st);
  if (r.rebuild && model_has_chains()) {
    if (unattended_run())
      return r.fail(" MAKRO_AUTO: the design file changed and the model would have to be "
                    "deleted; nobody can confirm it in this run: nothing is built! ");
    int answer = kAnswerNo;
    choice_dialog(kDeleteQuestion, kChoiceNoYes, answer);
    if (answer != kAnswerYes) return;
    model::clear_model_mesh();
    model::redraw_pictures();
  }
  if (r.rebuild && unattended_run() && (v(r, 93) != 1.0f || v(r, 123) != 1.0f))
    return r.fail(" MAKRO_AUTO: a template is to be chosen in the menu (proposed flag 0), "
                  "which needs a user: nothing is built! ");
  st.rebuild = r.rebuild ? 1 : 0;
  // 6.-7.
  r.winding_changed = winding_differs(r, st);
  keep_input(r, st);

  // 8. Iron lengths and laminations.
  const float lfe1 = v(r, 20);
  const float ref = lfe1 != 0.0f ? lfe1 : 1.0f;
  st.iron_fractions = {lfe1, 1.0f, v(r, 21) / ref, v(r, 22) / ref, v(r, 23) / ref};
  if (!resolve_lamination(r, r.in.names[1], r.stator) ||
      !resolve_lamination(r, r.in.names[2], r.rotor) ||
      !resolve_lamination(r, r.in.names[3], r.shaft))
    return;

  // 9. Section and checks (their messages are shown).
  if (!makro_auto_section(r.in, r.s))
    return r.fail(" MAKRO_AUTO: slots, poles and phases of the design file do not fit: nothing "
                  "is built! ", false);
  r.delta = v(r, 14);
  r.da1 = v(r, 15);
  r.di1 = v(r, 16);
  r.di2 = v(r, 17);
  r.stator_holes = v(r, 34) > 0.0f;
  r.rotor_holes = v(r, 43) > 0.0f;
  if (r.stator_holes)
    r.stator_limit = v(r, 36) > 0.0f ? v(r, 35) - 3.2f * v(r, 36) : v(r, 35) - 3.2f * v(r, 37);
  r.ds = r.stator_holes ? r.stator_limit - 3.0f : r.da1;
  if (r.rotor_holes)
    r.rotor_limit = v(r, 45) > 0.0f ? v(r, 44) + 3.2f * v(r, 45) : v(r, 44) + 3.2f * v(r, 46);
  r.dr = r.rotor_holes ? r.rotor_limit + 3.0f : r.di2;
  r.dw = v(r, 56) > 0.0f ? r.di2 - 2.0f * v(r, 56) : r.di2 - 3.0f;
  r.gap = v(r, 56) > 0.0f ? v(r, 56) : 1.5f;
  r.phi = std::fmod(static_cast<float>(r.s.pm) * kPi / v(r, 73), 2.0f * kPi);
  if (r.s.full_model()) r.phi = 0.0f;
  r.last_group = st.choice.last_group;
  r.last_item = st.choice.last_item;

  run_parts(r);
  st.choice.last_group = r.last_group;
  st.choice.last_item = r.last_item;
  if (!r.failed()) return;
  // No half-built model stays: the model is put back as the run found it, and a file that
  // changed is still a change for the next run.
  before.restore();
  refresh();
  if (r.said_when_put_back) {
    r.outcome.message = model::room_refusal_now(r.outcome.message);
    message(r.outcome.message);
  }
  if (r.changed) {
    st.last_input = MakroLastInput{};
    st.stator_block.fill(std::string());
    st.rotor_block.fill(std::string());
  }
}

}  // namespace
}  // namespace makro_auto_file

MakroOutcome build_makro_auto(const std::string& path, const MakroRunServices& services) {
  using namespace makro_auto_file;
  MakroAutoState& st = makro_auto_state();
  auto& tpl = model::ndchn_state().tpl;
  st.active = 1;
  tpl.auto_design_mode = 1;
  Run r;
  r.services = &services;
  run_file(path, r);
  st.active = 0;
  st.rebuild = 0;
  tpl.auto_design_mode = 0;
  return r.outcome;
}

}  // namespace quelm::calc
