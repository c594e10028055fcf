// Deleting node chains and geometry lines: one chain, the chains inside a polygon, all chains
// for a new model, and the geometry layer. A chain goes with the mesh of every superelement
// that borders it and with every node that no remaining chain needs; when the last chain is
// gone the geometry-dependent model data are reset.
#pragma once

#include <span>

namespace quelm::model {

// Deletes the chain with the mesh of the superelements whose boundary holds it; when that
// deleted a record, the empty-model clean-up follows.
void del_ndchn(int chain);
// Deletes the record (out of every superelement boundary list first), its middle node, and its
// start and end node when no other chain starts or ends there. Returns 0, or 1 when the key is
// not in use (nothing done).
int del_ndchn_record(int chain);
// With no node chain left: the pole pairs, movement period, air-gap step and node distance,
// coil reference points and parallel windings (1.0) are reset and every remaining node is
// deleted (with the elements that hold it). Nothing while node chains exist.
void ndchn_reset_if_empty();
// Deletes every node chain with its mesh, clears superelements, subregions and windings and
// resets the template state of a model (nothing at all when there is no chain).
void del_all_ndchns();
// The restart of a template on a complete machine: as del_all_ndchns, also for a model without
// chains (loose nodes and elements go as well), so that the new part starts from an empty
// model. The chains go too: kept chains of an earlier design would cross the new part. The
// template words of the old machine are reset, among them those the slot parts left (reference
// regions, node lists, yoke arc counts, saved coil points) with the model's tooth-foot list,
// and history slots 1 to 5 blanked.
void clear_model_mesh();
// `redraw_ndchns`: the mesh of every superelement bounded by a node chain is deleted, the
// superelement, subregion and winding tables are cleared, both stator and rotor markers and the
// coil reference points become 0 and history slots 1 to 5 are blanked; the node chains stay.
void redraw_ndchns();
// Deletes the chains whose chord lies inside the polygon (both end nodes inside, no crossing of
// a polygon edge) with the meshes they border. Returns the status of the last deletion, 0 when
// all went well; " Node-chains not initialized yet !!" without chains. Fewer than 3 corners do
// nothing.
int del_ndchn_area(std::span<const float> x, std::span<const float> y);
// Deletes every geometry line and point.
void del_all_geom_lines();
// Deletes the line and those of its points that no other line uses; key 0 does nothing.
void del_geom_line(int line);

}  // namespace quelm::model
