/*
 * Turns the key data in the shared record into a meshed model of one pole pitch. The build deletes
 * an old model, reads the key data, lays out node chains and region markers from the rotor slots
 * outwards, then meshes, sets winding and currents, and applies the boundary conditions. The steps
 * share the record and a running marker number, and later ones use values that earlier ones leave
 * there, so their order matters. A step's status above zero carries a message, while one below
 * zero ends the work without one. The model is saved only after the mesh, boundary and area checks
 * pass.
 */
#include "model/turbo/sm_model_build.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <vector>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/text_helpers.h"
#include "grf/grf_zoom.h"
#include "model/chains/ndchn_arc.h"
#include "model/chains/ndchn_line.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/db/model_scans.h"
#include "model/db/point_search.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/regions/boundary_conditions.h"
#include "model/turbo/sm_key_file.h"
#include "model/turbo/sm_model_common.h"
#include "model/turbo/sm_model_key_list.h"
#include "model/turbo/sm_protocol.h"
#include "model/turbo/sm_record_reset.h"
#include "model/turbo/sm_regions_mesh.h"
#include "model/turbo/sm_rotor_body.h"
#include "model/turbo/sm_rotor_slot_check.h"
#include "model/turbo/sm_rotor_slots.h"
#include "model/turbo/sm_stator_slots.h"
#include "model/turbo/sm_stator_winding.h"
#include "model/turbo/sm_stator_yoke.h"
#include "model/turbo/sm_strand_windings.h"
#include "msk/mask_screens.h"

namespace quelm::model {

namespace sm_model_build_detail {
namespace {

constexpr int kRow = 24;
constexpr int kMessageLength = 60;

// Cuts or pads the text to exactly `length` characters, so an empty text blanks that stretch of
// the row.
void show(const std::string& text, int attribute, int length) {
  msk::mskput_text(kRow, 1, attribute, blank_pad(first_chars(text, static_cast<std::size_t>(length)), static_cast<std::size_t>(length)));
}

void set_message_line(const std::string& text) {
  sm().sm_message_line = blank_pad(first_chars(text, kSmMessageLength), kSmMessageLength);
}

void protocol_entry(const char* text) {
  sm().prot_entry_text = blank_pad(text, kMessageLength);
  protokoll_eintrag();
}

// The node nearest to (x, y) [m], 0 when there is none.
int nearest_node(float x, float y, float tol) {
  int key = 0, status = 1;
  find_nod_near(x, y, tol, key, status);
  return status == 0 ? key : 0;
}

// Returns 0 both for a missing node and for a node outside the list, so callers need only one
// test.
int position_in(const std::vector<std::int32_t>& list, int node) {
  int pos = 0;
  if (node <= 0 || index_in_list(list, node, pos) != 0) return 0;
  return pos;
}

}  // namespace
}  // namespace sm_model_build_detail

// Splits the gap into four layers of thickness f by three arcs and puts one region marker in the
// middle of each. With DR 1000 and DIS 1100, e is 500 and f is 12.5, so the arcs lie at 512.5, 525
// and 537.5 mm and the markers at 506.25, 518.75, 531.25 and 543.75 mm. It needs `half_slot_flag`
// and `gap_nodes` from the stator steps before it.
void sm_airgap_geometry(int& status, int gap_nodes, std::string& message, int& marker_next) {
  SmModelCommon& r = sm();
  status = 0;
  message = std::string(60, ' ');
  const int kept = control().coord_system;
  control().coord_system = kCoordCartesian;
  double c = r.DIS / 2.0;
  // With half a slot at the boundary, the radial line ends on the straight slot opening, which
  // lies at the chord distance and not on the bore circle. DIS 1200 and BS 30 give sqrt(600² -
  // 15²) = 599.81 mm instead of 600.
  if (r.half_slot_flag == 1) c = std::sqrt(std::fabs(c * c - (r.BS / 2.0) * (r.BS / 2.0)));
  const double e = r.DR / 2.0;
  const double f = (r.DIS - r.DR) / 2.0 * 0.25;
  if (c - e < 1e-7 || f < 1e-7) status = kSmAirGapStatus;
  r.airgap_radius = static_cast<float>((e + 1.5 * f) * 0.001);
  const double mid = kSmPi / (2.0 * r.PPZ);
  bool room = true;
  // The call stands before `&& room`, so a marker is still attempted after an earlier one failed,
  // and `room` stays false once it has become false.
  for (double k : {0.5, 1.5, 2.5, 3.5})
    room = sm_add_region_marker(marker_next, (e + k * f) * std::cos(mid), (e + k * f) * std::sin(mid), 20) && room;
  r.Subregion_X[19] = static_cast<float>((e + 3.5 * f) * std::cos(mid));
  r.Subregion_Y[19] = static_cast<float>((e + 3.5 * f) * std::sin(mid));
  const double pole = kSmPi / r.PPZ;
  for (double angle : {0.0, pole}) {
    // The last radius is c and not e + 4f, so that the line meets the stator outline in the
    // half-slot case as well.
    const std::array<double, 5> radii = {e, e + f, e + 2 * f, e + 3 * f, c};
    for (std::size_t k = 0; k + 1 < radii.size(); ++k) {
      float x2 = static_cast<float>(radii[k + 1] * std::cos(angle) * 0.001);
      float y2 = static_cast<float>(radii[k + 1] * std::sin(angle) * 0.001);
      ndchn_line(static_cast<float>(radii[k] * std::cos(angle) * 0.001),
                 static_cast<float>(radii[k] * std::sin(angle) * 0.001), x2, y2, 2, 0.0f);
    }
  }
  // From here the chain end points are given as radius and angle. The caller's coordinate system
  // is put back after the loop, so a new early return in between would leave the wrong one active.
  control().coord_system = kCoordPolar;
  for (double k : {1.0, 2.0, 3.0}) {
    float r1 = static_cast<float>((e + k * f) * 0.001), p1 = 0.0f;
    float r2 = r1, p2 = static_cast<float>(pole);
    ndchn_arc_center(r1, p1, r2, p2, gap_nodes, 0.0f);
  }
  control().coord_system = kept;
  // A gap without width keeps its own status; the marker overflow is reported only when nothing
  // failed earlier.
  if (!room && status == 0) {
    status = 3;
    message = blank_pad(" Too many region markers !", 60);
  }
}

// Runs the generators from the inside outwards and stops at the first non-zero status. Kinds of
// zero or below end after the rotor slots, kind 2 after the rotor body, and only kind 1 goes on to
// stator and air gap. `message` stays without prefix for the caller, while the record's message
// line gets the text with the name of the part in front.
void sm_build_geometry(int kind, int& marker_next, int& status, std::string& message) {
  SmModelCommon& r = sm();
  status = 0;
  message = std::string(60, ' ');
  // The marker, region, chain and group numbers count from 1 and must restart together, or a
  // second build would continue behind the entries of the first.
  marker_next = 1;
  r.region_next = 1;
  r.next_chain_key = 1;
  r.region_group = 1;
  r.region_group_end.fill(0);
  r.group_band_count.fill(0);
  if (kind < -5 || kind > 2) {
    sm_model_build_detail::set_message_line(" Error interne (kind)");
    return;
  }
  int slot_kind = 0;
  sm_check_rotor_slots(kind, status, slot_kind, message);
  if (status > 0) {
    sm_model_build_detail::set_message_line(" R Slot type Nr " + std::to_string(slot_kind) + ":" +
                                            std::string(message));
    return;
  }
  if (kind > 0) sm_conductor_divisor();
  else r.GGT = 1;
  // The drawing window.
  double c = (kind == 1 ? r.DAS : r.DR) * 0.5 / 0.9 * 0.001;
  if (c < 1e-5) c = 0.5;
  int flag = 0;
  // With PPZ 1 the pole pitch is a half circle and needs x from -c to c; for larger PPZ it fits
  // into the first quadrant. Both windows are square, with sides 2c and 1.1c.
  if (r.PPZ == 1) grf::zoom_fit_area(static_cast<float>(-c), static_cast<float>(-c / 10.0),
                                static_cast<float>(c), static_cast<float>(1.9 * c), flag);
  else grf::zoom_fit_area(static_cast<float>(-c / 10.0), static_cast<float>(-c / 10.0),
                     static_cast<float>(c), static_cast<float>(c), flag);
  // Rotor slot kinds.
  r.uneven_rows = 0;
  SmSlotOutline outline;
  float slot_bottom = 0.0f;
  for (int i = 1; i <= kSmSlotKinds && status == 0; ++i) {
    // A negative kind ends the loop at slot kind -kind: for -3 the third is treated as the last
    // one. The flag is changed in the record only while `sm_rotor_slot_kind` runs and is then
    // restored, so the key data keep their own marking. A kind marked last earlier still ends the
    // loop sooner.
    const bool last = r.rotor_slot_last[static_cast<std::size_t>(i - 1)] || (kind < 0 && i == -kind);
    const bool kept_last = r.rotor_slot_last[static_cast<std::size_t>(i - 1)];
    r.rotor_slot_last[static_cast<std::size_t>(i - 1)] = last;
    sm_rotor_slot_kind(i, outline, status, slot_bottom, message);
    r.rotor_slot_last[static_cast<std::size_t>(i - 1)] = kept_last;
    if (status > 0)
      sm_model_build_detail::set_message_line(" Rotor Slot type Nr " + std::to_string(i) + ": " + message);
    if (last) break;
  }
  if (kind > 0 && status == 0) {
    sm_rotor_body(slot_bottom, status, marker_next, message);
    if (status > 0) sm_model_build_detail::set_message_line(" Rotor - inside: " + message);
  }
  r.region_next = 1;
  if (status != 0 || kind != 1) return;
  // Winding quantities.
  const int q = r.ANZS > 0 && r.PPZ > 0 ? r.NNS / (2 * r.PPZ) / r.ANZS : 0;
  r.slots_per_pole_strand = q;
  r.chording = r.ANZS * q - r.WISCH;
  r.half_slot_flag = sm_is_multiple(q + r.chording, 2) ? 0 : 1;
  r.half_chording = r.chording / 2;
  for (std::size_t k = 0; k < 2; ++k)
    r.tie_bolt_row_enabled[k] = r.AZB[k] > 0 && r.DZB[k] >= 1e-7f && r.RZB[k] >= 1e-7f ? 1 : 0;
  // Stator and air gap.
  int gap_nodes = 0;
  // The stator slots determine `gap_nodes`, which the air-gap arcs take as their node count, so
  // this step has to come before the air gap.
  sm_stator_slots(gap_nodes, status, message);
  if (status > 0) sm_model_build_detail::set_message_line(" Stator - Slot: " + message);
  if (status < 0) return;
  if (status == 0) {
    sm_stator_yoke(status, message, marker_next);
    if (status > 0) sm_model_build_detail::set_message_line(" Stator - back: " + message);
    if (status < 0) return;
  }
  if (status == 0) {
    sm_airgap_geometry(status, gap_nodes, message, marker_next);
    if (status > 0) sm_model_build_detail::set_message_line(" air gap: " + message);
    if (status < 0) return;
  }
  if (status == 0) sm_model_build_detail::protocol_entry("Model generated , 1.: Node-chains");
}

// Walks the closed boundary list by its four corners: p1 outer and p2 inner on the radial line at
// angle a, then p3 inner and p4 outer on the line at angle 0. It needs the finished mesh and the
// geometry values in the record. The first two failures return before any condition is set.
int sm_boundary_conditions() {
  using namespace sm_model_build_detail;
  SmModelCommon& r = sm();
  const int centre = nearest_node(0.0f, 0.0f, 0.5f);
  std::vector<std::int32_t> list;
  if (centre <= 0 || boundary_node_list(centre, list) != 0 || list.empty()) {
    write_mess(" Boundary of the model not closed: no boundary conditions set !");
    return 1;
  }
  const double a = kSmPi / r.PPZ;
  // The periodic lines stop one node spacing short of the outer circle, because the corner nodes
  // there belong to the outer boundary with value zero.
  const double ro = (r.DAS / 2.0 - r.yoke_node_spacing) * 0.001;
  const double ri = r.rotor_inner_radius * 0.001;
  const auto at = [&](double rad, double ang) {
    return position_in(list, nearest_node(static_cast<float>(rad * std::cos(ang)),
                                          static_cast<float>(rad * std::sin(ang)), 0.5f));
  };
  const int p1 = at(ro, a), p2 = at(ri, a), p3 = at(ri, 0.0), p4 = at(ro, 0.0);
  const int n = static_cast<int>(list.size());
  if (p1 == 0 || p2 == 0 || p3 == 0 || p4 == 0) {
    write_mess(" Boundary nodes of the periodic boundaries not found !");
    return 2;
  }
  // Differing step counts are only reported: the conditions are still set and the result stays 0.
  const int steps_12 = ring_steps(p1, p2, n), steps_34 = ring_steps(p3, p4, n);
  if (steps_12 != steps_34)
    write_mess(blank_pad(" Different numbers of nodes in both segments or illegal sequence of nodes!", 74));
  set_bcond_nodes(kBcZero, p2, p3, 0, 0, list, 0.0f, 0.0f);
  set_bcond_nodes(kBcPeriodicNeg, p1, p2, p4, steps_34, list, 0.0f, 0.0f);
  // A centre node on both radial boundaries is its own partner: it keeps the value zero.
  if (p2 == p3) set_bcond_nodes(kBcZero, p2, p2, 0, 0, list, 0.0f, 0.0f);
  const double R = r.DAS / 2.0 * 0.001;
  // In list order the outer arc follows p4, so it runs from angle 0 to angle a and closes the ring
  // back to p1.
  const int o1 = at(R, 0.0), o2 = at(R, a);
  if (o1 != 0 && o2 != 0) set_bcond_nodes(kBcZero, o1, o2, 0, 0, list, 0.0f, 0.0f);
  protocol_entry("Modell erzeugt, 4.: Randbedingungen");
  return 0;
}

// Compares the summed superelement areas with the ring sector of angle pi / PPZ. For DAS 2000,
// inner radius 0 and PPZ 1 the sector is 1.571 m²; a meshed area of 1.4 m² is a share of 0.891 and
// is reported as 89 %. Without a positive sector area there is nothing to compare and the result
// is 0.
int sm_mesh_area_check(std::string& message) {
  const SmModelCommon& r = sm();
  message.clear();
  const double ro = r.DAS / 2.0 * 0.001, ri = r.rotor_inner_radius * 0.001;
  const double sector = r.PPZ > 0 ? kSmPi / r.PPZ / 2.0 * (ro * ro - ri * ri) : 0.0;
  if (sector <= 0.0) return 0;
  double meshed = 0.0;
  const int count = db().db_counters[NUMSE];
  for (int se = 1; se <= count; ++se) meshed += calc_se_area(se);
  const double share = meshed / sector;
  // The arcs meshed as chords take a little of the sector; a region left without elements or
  // elements laid over each other take far more than that.
  if (std::fabs(share - 1.0) <= kSmMeshAreaTolerance) return 0;
  char text[96];
  if (share < 1.0) {
    std::snprintf(text, sizeof text, " Mesh: %.0f %% of the pole pitch meshed, model not built !",
                  share * 100.0);
  } else {
    std::snprintf(text, sizeof text, " Mesh: %.0f %% of the pole pitch (overlaps), model not built !",
                  share * 100.0);
  }
  message = text;
  return 1;
}

// `done` becomes 1 only at the very end, so each early return leaves it at 0. A negative geometry
// status also returns without text on the screen.
void sm_modell_erzeugen(std::span<const std::string> material_files, bool script_model,
                        int& status, int& done) {
  using namespace sm_model_build_detail;
  SmModelCommon& r = sm();
  done = 0;
  if (get_numnc() > 0) {
    redraw_pictures();
    sm_clear_model();
    sm_init_record();
    set_message_line(" The previous model was deleted !");
    show(r.sm_message_line, 0, kSmMessageLength);
    sm_prot_begin(r.prot_unit);
    sm_prot_line(" ");
    sm_prot_line(std::string(40, '*'));
    sm_prot_line("****** Modell wurde geloescht !!! ******");
    sm_prot_line(std::string(40, '*'));
    sm_prot_line(" ");
    sm_prot_end(r.prot_unit, std::string(60, ' '));
  }
  status = 0;
  int ok = 0;
  // After a deletion the record holds only its initial values, so the key data must be read in
  // before the geometry uses them.
  inputf(ok);
  int marker_next = 1;
  std::string message(60, ' ');
  sm_build_geometry(1, marker_next, status, message);
  if (status != 0) {
    if (status > 0) show(message, 5, kMessageLength);
    return;
  }
  show(std::string(), 0, kSmMessageLength);
  int error = 0;
  sm_load_material_curves(material_files, script_model, error);
  if (error != 0) {
    status = kSmMaterialStatus;
    set_message_line(" Materialeingabe fehlerhaft, Modell geloescht !");
    show(r.sm_message_line, 5, kSmMessageLength);
    return;
  }
  redraw_pictures();
  // The mesh status is kept and not acted on at once: winding, boundary conditions and picture
  // still follow, and the tests come after the drawing.
  const int mesh_status = sm_regions_mesh(marker_next, 0);
  int winding_status = 0;
  sm_stator_winding(0, winding_status);
  std::array<int, kSmStrands> drive;
  drive.fill(kSmDriveCurrent);
  sm_set_wdg_currents(1, drive, 0, 0);
  const int boundary_status = sm_boundary_conditions();
  redraw_pictures();
  draw_model();
  // A mesh with holes or a boundary without conditions is no model to compute with: the build
  // ends there (the picture shows what was made), not with "built" and a field calculation that
  // fails later without saying why.
  if (mesh_status != 0 || boundary_status != 0) {
    status = mesh_status != 0 ? kSmMeshStatus : kSmBoundaryStatus;
    set_message_line(mesh_status != 0
                         ? " Mesh: regions of the model could not be meshed, model not built !"
                         : " Boundary not closed: no boundary conditions, model not built !");
    show(r.sm_message_line, 5, kSmMessageLength);
    return;
  }
  // Every region meshed is not yet the whole pole pitch: a region the generators never laid
  // out leaves no unmeshed region behind, only a hole (or elements over each other).
  if (std::string area_message; sm_mesh_area_check(area_message) != 0) {
    status = kSmMeshAreaStatus;
    set_message_line(area_message);
    show(r.sm_message_line, 5, kSmMessageLength);
    return;
  }
  // Saving and the mesh-complete word come after all three checks, so a rejected model is neither
  // stored nor marked complete here.
  sm_save_modell();
  done = 1;
  set_message_line("");
  control().ctrl_word_block.set_integer(kWordMeshComplete, 1);
}

}  // namespace quelm::model
