// The frame shared by the pole and slot templates: the fixed sequence of stages that turns the
// description of half a sector (key points laid as node chains, areas with their subregions
// and materials, the mirror axis, the sector corners, the magnets) into a meshed part copied
// round the machine. A template supplies its spec (macro coordinates, counts words, pick
// distance, step format) and hooks: the intake of its parameters, its checks, and the layout of
// the half sector for the radii, counts and air-gap step the frame has settled.
//
// Every refusal or failure sets ierr to 1, writes a message and leaves the model (database and
// template words) as it was when the template was called; no half-built sector stays.
#pragma once

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "model/templates/template_args.h"

namespace quelm::model {

// A point of the local frame (m): the sector's centre line (or mirror axis) is the positive y
// axis unless the template says otherwise. The frame turns it by the start angle.
struct TplPoint {
  double x = 0.0, y = 0.0;
  bool operator==(const TplPoint&) const = default;
};

// Plane helpers of the local frame: distance, polar angle and radius of a point, the point at a
// radius and angle, and the mirror image about the x axis.
inline double tpl_distance(TplPoint a, TplPoint b) { return std::hypot(b.x - a.x, b.y - a.y); }
inline double tpl_angle(TplPoint p) { return std::atan2(p.y, p.x); }
inline double tpl_radius(TplPoint p) { return std::hypot(p.x, p.y); }
inline TplPoint tpl_polar(double r, double phi) { return {r * std::cos(phi), r * std::sin(phi)}; }
inline TplPoint tpl_flip(TplPoint p) { return {p.x, -p.y}; }

enum class TplChainKind {
  line,        // `ndchn_line` from a to b, `nodes` nodes
  line_dist,   // `ndchn_line_n` from a to b, node count from the distance `dist`
  polar,       // `ndchn_line_half_first` (first interval half as long as the others)
  half_ends,   // `ndchn_line_half_ends` (first and last interval half as long)
  arc_origin,  // `ndchn_arc_center`: arc about the origin from a to b (counter-clockwise)
  arc,         // `ndchn_arc`: arc of radius `radius` about `centre` from a to b
  points,      // `def_nc_points` through `points` (local cartesian; laid in polar form)
  slot_arc,    // `ndchn_slot_arc`: slot corner of radius `radius` about `centre` from a to b
};

// One node chain of the sector. A chain with fewer than 1 node (or, for line_dist, a distance
// of 0) is not built; a chain of length below 1e-6 m neither.
struct TplChain {
  TplChainKind kind = TplChainKind::line;
  TplPoint a, b;
  int nodes = 0;
  double dist = 0.0;            // line_dist only
  TplPoint centre;              // arc only
  double radius = 0.0;          // arc only
  std::vector<TplPoint> points;  // points only
};

// A chain of `nodes` nodes from a to b.
inline TplChain tpl_chain(TplChainKind kind, TplPoint a, TplPoint b, int nodes) {
  TplChain c;
  c.kind = kind;
  c.a = a;
  c.b = b;
  c.nodes = nodes;
  return c;
}

// A straight chain from a to b whose node count follows the node distance d.
inline TplChain tpl_dist_chain(TplPoint a, TplPoint b, double d) {
  TplChain c;
  c.kind = TplChainKind::line_dist;
  c.a = a;
  c.b = b;
  c.dist = d;
  return c;
}

// An arc of `nodes` nodes from a to b about `centre` with the given radius.
inline TplChain tpl_arc_chain(TplPoint a, TplPoint b, TplPoint centre, double radius,
                              int nodes) {
  TplChain c = tpl_chain(TplChainKind::arc, a, b, nodes);
  c.centre = centre;
  c.radius = radius;
  return c;
}

// The material of an area; curve_key < 0 takes `iron_curve_key`.
struct TplMaterial {
  bool defined = false;  // false: no material is given (air, slot)
  int colour = 4;
  int curve_key = -1;
  double mu_r = 1000.0;
  double rlength = 1.0;  // relative iron length (lamination fraction)
  // >= 0: the colour instead when the model is nonlinear at the time the material is given.
  int nonlinear_colour = -1;
  // A conductor (a shaft ring): `set_se_mat_at` with this conductivity (S/m) instead of the
  // iron material; curve_key is then taken as given.
  bool conductor = false;
  double conductivity = 0.0;
};

// A closed area: meshed at its reference point (local frame) and put into a subregion.
// `new_subregion` true starts a new subregion of that name and colour; false adds the area to
// the last subregion opened under the same `group` label (e.g. the two "Iron" areas of a pole).
struct TplArea {
  TplPoint ref;
  bool mesh = true;
  // 4 characters, blank padded ("Iron", "slot", "air ", "PMag"); empty: the area is meshed
  // only (a magnet area whose subregion F24 gives).
  std::string name;
  int colour = 0;
  bool new_subregion = true;
  std::string group;  // label joining areas into one subregion; empty = name
  TplMaterial material;
  // The area is left alone (no mesh, subregion or material) when an element lies at its
  // reference point already.
  bool only_if_empty = false;
  // Meshes the area at its turned reference point in place of `mesh_se_at_point` (another
  // mesh call, or a mesh with a material of its own); returns the status (0 = meshed).
  std::function<int(float x, float y)> mesh_with{};
};

// The half sector as the template lays it (F14 to F21, F23 and F24).
struct TplSector {
  std::vector<TplPoint> window;             // F14: points whose turned box frames the drawing
  std::vector<TplChain> chains;             // F16, in order
  std::vector<TplArea> areas;               // F17, in order
  std::array<TplPoint, 2> mirror_axis{};    // F18: two points on the mirror line
  bool mirror = true;                       // false: the sector is built whole (no mirror)
  std::vector<TplChain> chains_after;       // F19: chains of the areas crossing the axis
  std::vector<TplArea> areas_after;         // F19: their areas
  std::array<TplPoint, 2> bcond_line{};     // F20: value zero from [0] to [1]
  bool bcond = true;
  // F21/F23: C1 yoke corner and C2 air-gap corner on the +half-pitch side, C3 air-gap corner and
  // C4 yoke corner on the -half-pitch side (local frame). For a part outside the air gap the
  // frame hands them to the copy and the corner record in boundary-loop order (C2, C1, C4, C3).
  std::array<TplPoint, 4> corners{};
  std::vector<TplPoint> magnets;  // F24: magnet reference points of one pole (local frame)
  // A linear part: the pitches are copied along the line through the corners instead of round
  // the origin, and no air-gap corners are recorded.
  bool translate = false;
  // The layout refuses the settled dimensions (it has written its message): nothing is built.
  bool refused = false;
  // The angle of one copy when the sector spans more than one pitch (a sector of two slots);
  // 0: one pitch.
  double copy_pitch = 0.0;
  // The area (m^2) of one pitch inside its ring sector that the part leaves without mesh by
  // design (the gap above a shaped pole surface, for the join; `tpl_gap_area`): the outline
  // the part registers means the rest.
  double open_area = 0.0;
};

// What the frame has settled before the layout (metres, radians).
struct TplFrameContext {
  double yoke_radius = 0.0;    // `part_radii` yoke side
  double airgap_radius = 0.0;  // `part_radii` air-gap side, after the bore fit
  double airgap = 0.0;         // the template air gap (at least 0.001 m when given as 0)
  double model_airgap = 0.0;   // `model_airgap` (`airgap_height_ref`)
  double airgap_step = 0.0;    // `airgap_step` (rad)
  double airgap_node_dist = 0.0;  // after F11: airgap_radius x airgap_step
  int total = 0;               // ipar(1)
  int generated = 0;           // clamped ipar(2)
  double pitch = 0.0, half_pitch = 0.0;
  double start_angle = 0.0;    // F9
  bool nodes = true;           // `ndchn_with_nodes` <> 0
  bool outer = false;          // the part lies outside the air gap (yoke radius larger)
};

// The parameter intake of a template (F2): its radii and air gap in metres.
struct TplIntake {
  double yoke_radius = 0.0;
  double airgap_radius = 0.0;
  double airgap = 0.0;
  // Which marker of `stator_rotor_present` the part sets: 0 stator, 1 rotor; -1 by the radii
  // (a yoke radius above the air-gap radius makes the stator).
  int part_side = -1;
};

// The air-gap node distance of a template that does not take radius x step, and the text the
// summary line shows for it (empty: the step in degrees in the template's step format).
struct TplNodeDist {
  double dist = 0.0;
  std::string text;
};

// Magnets of the second group (F24): which of the two groups a pole belongs to is the frame's;
// the orientation is the template's. Arguments: polar angle of the turned reference point in
// degrees, group 1 or 2; result: orientation in degrees.
using TplMagnetOrientation = std::function<double(double polar_deg, int group)>;

// F25: the subregion key of the first magnet group and the last turned reference point of it.
struct TplMagnetResult {
  int first_group_sr = 0;
  double x = 0.0, y = 0.0;
  bool any = false;
};

enum class TplCountWords { pole, slot };

// The counts of a template that does not take them from ipar(1) and ipar(2) as passed: the
// total the pitch divides the circle by and the number of pitches generated.
struct TplCounts {
  int total = 0;
  int generated = 0;
};

struct TplSpec {
  int group = 0, entry = 0;  // macro coordinates of the history entry
  int history_slot = 2;      // `model_part_idx`: 2 rotor, 1 stator
  TplCountWords counts = TplCountWords::pole;
  double pick_factor = 0.05;          // F13: `max_dist` x factor while chains are laid
  double pick_distance = 0.0;         // > 0: this `max_dist` instead while chains are laid
  int part_marker = 3;                // the value written into the part's marker
  std::string counts_refusal;         // message for a count of 0; empty: by `counts`
  // The counts are poles of the machine: they set `npols_gen` and `num_pol_pair`. A slot
  // template leaves the machine's poles alone.
  bool counts_are_poles = true;
  std::string step_format = "( F6.4 )";  // F11
  int step_width = 6;                 // characters of the step field in the summary line
  bool bore_fit = true;               // F8
  bool set_full_circle = false;       // F3: slot templates set `tpl_full_circle`
  bool set_done_flag = false;         // after F26: `tpl_done_flag` := 1
  bool save_corners = true;           // F23: false records no air-gap corners
  // Contour mode of a part of the circle: the frame draws the two sides of the sector from
  // corner to corner; false for a template that draws its own sides.
  bool contour_sides = true;
  // Element budget: 0 = none. When the predicted count (one meshed sector x generated count)
  // exceeds it, the frame restores the model, calls `coarsen` (which writes a coarser
  // relative node distance into par and returns false when it can coarsen no more) and rebuilds.
  int element_budget = 0;
};

struct TplHooks {
  // F1 in a template's own form: resets what the template resets for the model as it finds it
  // and returns the element count the part starts from; empty = the frame's start-up reset.
  std::function<int()> start_up;
  // F2: radii and air gap from par (lengths already in mm; the hook scales them).
  std::function<TplIntake(const TplPar& par)> intake;
  // The counts; empty = ipar(1) and ipar(2), the generated count clamped in ipar(2). With
  // the hook ipar is left as passed.
  std::function<TplCounts(const TplIpar& ipar, const TplGpar& gpar)> counts;
  // F7: false refuses (the hook writes its message); may correct par.
  std::function<bool(TplPar& par, const TplFrameContext& ctx)> check;
  // F9: the start angle; empty = (gpar(3) - 90) pi / 180 + half pitch.
  std::function<double(const TplGpar& gpar, const TplFrameContext& ctx)> start_angle;
  // F11: the template's own angular node step along the air gap (rad) from the step the model
  // already has (0 = none yet); empty = `calc_airgap_mesh_step` on the template air gap at the
  // air-gap radius when the model has no step, else the model's step.
  std::function<double(const TplPar& par, const TplFrameContext& ctx, double model_step)>
      airgap_step;
  // After F7: whether the part lays an air-gap band (airgap_band_layers) over its generated
  // pitches; empty = none. A band the element table cannot hold at the step its height gave
  // is refused before anything is laid, by the height (m.airgap) and the least height whose
  // band the table holds.
  std::function<bool()> lays_band;
  // F11: the air-gap node distance for the settled step (ctx.airgap_step); empty = air-gap
  // radius x step.
  std::function<TplNodeDist(const TplPar& par, const TplFrameContext& ctx)> airgap_node_dist;
  // F10, F14, F15: the half sector for the settled context.
  std::function<TplSector(const TplPar& par, const TplFrameContext& ctx)> layout;
  // F24 orientation; empty = polar angle + 90 (group 1), - 90 (group 2).
  TplMagnetOrientation magnet_orientation;
  // F24 in a template's own form (its remanence, kinds and groups); replaces the frame's magnet
  // groups when set. Returns what F25 is told.
  std::function<TplMagnetResult(const TplSector& sector, const TplFrameContext& ctx)>
      define_magnets;
  // F25 result words; empty = none.
  std::function<void(const TplMagnetResult& magnets, const TplFrameContext& ctx)> result_words;
  // Element budget: see TplSpec::element_budget.
  std::function<bool(TplPar& par)> coarsen;
  // As `coarsen`, told the elements the rejected attempt would have added with all its copies;
  // used instead of `coarsen` when set.
  std::function<bool(TplPar& par, long elements)> coarsen_for;
  // A budget that depends on the model the part joins: the limit for the element count the
  // model had at the call (numel0); the projection is then numel0 + one sector x generated
  // count. Takes precedence over TplSpec::element_budget.
  std::function<long(int numel0)> element_limit;
  // F26: the template's own summary line from the step text, the new and the total element
  // count; empty = tpl_summary_line.
  std::function<std::string(const std::string& step_text, int new_elements, int total)>
      summary_line;
};

// When a slot template over its element limit is rebuilt coarser: until the part fits, or
// until three rebuilds were started by passes that ended at the element count of the pass
// before (the first compares with 31500), and at most `kMaxRebuilds` times whatever the counts
// do (a count that keeps changing by a few elements would otherwise never end the rebuilds).
// `next` is asked with the element count of the rejected pass (the model with one meshed
// pitch); false: that pass is kept as it is.
struct TplRebuildRule {
  static constexpr long kFirstCompare = 31500;
  static constexpr int kMaxRebuilds = 24;
  int repeats = 0;
  int rebuilds = 0;
  long previous = kFirstCompare;
  bool next(long pass_elements);
};

// The F24 grouping: count_N = NINT((2n - 2) x 0.25 + 0.99) poles of the first group.
int tpl_first_group_count(int generated);

// Runs F1 to F26 for the template. ierr := 1 on every refusal or failure (model as before).
// A pass whose mesh ran a table of the model full fails so, with "Model limit reached:
// elements (70000 at most, 69999 reached)" on the message line, unless the template can mesh
// coarser: then it is rebuilt as over its element budget. A pass whose chains the node or
// node-chain table had no room for (`ChainRoomWatch`) is refused with its table named
// ("Model limit reached: node chains (80000 at most, 79990 reached)"), nothing meshed, mirrored
// or copied after it.
void run_template_frame(const TplSpec& spec, const TplHooks& hooks, TplPar& par, TplGpar& gpar,
                        TplIpar& ipar, int& ierr);

// F1 as the frame does it when a template has no start-up hook (a hook may call it and add
// its own words). Returns the element count the part starts from.
int tpl_start_up_reset();

// Whether a routine may remove the mesh of the parts it finds: a template may not (its parts
// would overlap the model), the join of stator and rotor meshes the gap between them anew.
enum class KeptParts { checked, free };

// Runs `body` (a template routine outside the frame); when it leaves ierr non-zero, the model
// and the template words are put back as they were at the call (as the frame does). So they
// are, with ierr 1 and the refusal of `KeptMeshCheck` on the message line, when the body has
// removed elements of the model it found, whether it ended well or not (unless `kept` is
// free); the template's own `message` is then blanked, so that the refusal names the failure.
// Likewise, unless `kept` is free, a body whose mesh ran a table of the model full ends with
// ierr 1, the model put back and the table named ("Model limit reached: elements ..."); and,
// whatever `kept`, so does a body whose chains the node or node-chain table had no room for
// ("Model limit reached: node chains ...", the template's `message` blanked). A body that fails
// otherwise is shown, before the model is put back, to the template call under way
// (`TemplateState::call_check`), which refuses it by what its chains cut into where they did.
// The frame checks its templates the same way.
void run_restoring_on_error(const std::function<void()>& body, int& ierr,
                            KeptParts kept = KeptParts::checked, std::string* message = nullptr);

// The area between the arc of `radius` about the origin and the outline from its first point to
// its last (local frame; a polyline, arcs given by their points), over the outline's angle.
double tpl_gap_area(const std::vector<TplPoint>& outline, double radius);

// F22 of a part of the circle in contour mode: the two sides of the generated sector, from the
// air-gap corner to the yoke corner of the first pitch's first side and of the last pitch's
// second side (local frame of the first pitch).
std::array<TplChain, 2> tpl_contour_sides(const TplSector& sector, const TplFrameContext& ctx);

// The 80-character summary line of F26 from the step text (its first `step_width`
// characters), the new and the total element count.
std::string tpl_summary_line(const std::string& step_text, int new_elements, int total_elements,
                             int step_width = 6);

}  // namespace quelm::model
