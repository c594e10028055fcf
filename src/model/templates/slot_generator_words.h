// The words the two slot generators (`nodechain_s3`, `nodechain_s4`) share with the rest of the
// program: how a call starts on the model it finds, the count words of the machine, and what a
// finished part leaves for the loss evaluation, the winding generator, the join and the elliptic
// deformation (reference regions of the iron, tooth and bore node lists, the far-arc node count,
// the side built last, the coil reference points and their per-side blocks, the periodic
// boundary kind, the feet of a stator's teeth).
#pragma once

#include <vector>

#include "model/templates/template_frame.h"

namespace quelm::model {

// Start of a call of the general slot generator. An empty model (at most 2 elements) clears the
// part markers, the band words, the registered band height, coil point 1 and `coil_ref_saved`
// (and, outside batch use, the air-gap step: a script's preset step stays). A model with
// elements but no part marker clears coil point 1, the air-gap step and the band height (the
// latter unless the band is off). A complete machine in batch use is cleared
// (`clear_model_mesh`) and the new part starts from an empty model. Returns the element count
// the part starts from (0 after a restart).
int s3_start_up();

// The same for the two-layer slot generator: one coil point, points 3 and 4 cleared; an empty
// model also clears the band-off word; a restart clears the band words but not the air-gap step.
int s4_start_up();

// The count words of a slot part on Q slots: the machine keeps at least one pole pair and learns
// its slots (`tot_num_slot`); `wdg_layers` takes `layers`; `tpl_lcm` the step count of slots
// and poles, capped at `lcm_cap` when that is positive. Returns the step count stored.
int slot_count_words(int q, int layers, int lcm_cap);

// `period_bcond_kind` after the copies: 100 for the whole circle, else 0; with `by_poles` a
// part joining a model (numel0 > 0) takes 3 for an odd, 4 for an even generated pole count of
// the machine (`npols_gen`) when it has one.
void slot_period_kind(int n, int q, int numel0, bool by_poles);

// What a finished slot part (nodes built, copies made) leaves. Points are in the local frame of
// the first generated pitch (slot axis on +y, tooth centre line at half a pitch toward +x);
// `start_angle` turns them into the model.
struct SlotResultWords {
  bool stator = true;
  int q = 0, n = 0;             // slots on the circle, pitches generated
  double pitch = 0.0;           // slot pitch, rad
  double start_angle = 0.0;     // rad
  float ref_angle_deg = 0.0f;   // gpar(3): a non-zero reference angle leaves no tooth nodes
  TplPoint tooth_node_point;    // tooth centre line at the slot-bottom radius (the tooth's foot)
  TplPoint bore_node_point;     // tooth centre line on the bore
  TplPoint tooth_seed;          // a point inside the tooth region
  TplPoint yoke_seed;           // a point inside the yoke region
  bool has_yoke = true;         // false: the yoke entry gets no subregion
  bool has_teeth = true;        // false: slots without their bore, no teeth of their own
  int curve_key = 0;            // curve key of the iron
  int far_arc_segments = 0;     // segments of the far (yoke or shaft) arc in one pitch
  // The winding-region seeds 1 to 4 (local). Empty: the generator has written the points
  // (`windings().coil_ref_points`, `coil_ref_count`) itself.
  std::vector<TplPoint> coil_refs;
  // The general generator's rule: once a slot part has saved its coil points
  // (`coil_ref_saved`), a later part leaves the shared points alone; points 1 and 2 always go
  // into the first-coil-side cells. The side's block gets the part's own points in every case.
  bool keep_saved_coils = false;
};

// Writes, in this order: the iron entries of `sr_ref_table` (1 teeth and 2 yoke for a stator,
// 3 and 4 for a rotor, with the subregion of the element at each seed), `tooth_node_list` and
// `bore_node_list`, the feet of a stator's teeth into the model's tooth-foot list (the node
// nearest the tooth centre line at the slot-bottom radius, one per tooth of the generated
// pitches, the half teeth at the ends of a sector included; a rotor adds none), the coil
// reference points and the side blocks, `yoke_arc_nodes` of the side, `tpl_last_side` and the
// generated count of the machine.
void slot_result_words(const SlotResultWords& r);

// The pieces of slot_result_words, for a generator that writes them at other places.
void slot_iron_regions(const SlotResultWords& r);
void slot_node_lists(const SlotResultWords& r);
void slot_coil_points(const SlotResultWords& r);
void slot_side_words(const SlotResultWords& r);

// The node keys found (pick factor 1.0) at `count` positions: `from` turned by `start_angle`,
// then stepped by `step` about the origin; each key once, in the order found, and only a node
// within a quarter step of its position.
std::vector<std::int32_t> slot_nodes_along(TplPoint from, double start_angle, double step,
                                           int count);

}  // namespace quelm::model
