// Nodes of the finite-element mesh and their element lists.
//
// The table holds cartesian coordinates. The write, rewrite and read routines take a
// coordinate flag: with 2 the two coordinates passed are radius and angle (converted with
// pol_to_cart / cart_to_pol), with any other value x and y.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "model/db/db_access.h"

namespace quelm::model {

// The fields of one node record: boundary-condition code, periodic partner (signed), index of
// the node's unknown, cartesian coordinates and the node field.
struct NodFields {
  int bc = 0;
  int per_nd = 0;
  int sv_pntr = 0;
  float x = 0.0f;
  float y = 0.0f;
  float vp_re = 0.0f;
  float vp_im = 0.0f;

  bool operator==(const NodFields&) const = default;
};

// Node cursor; a miss writes "record not found" with the access code and stops.
void set_nptr(int access, int& key);
void nxt_nkey(int& key);
void nxt_nptr(int key);

// Writes a new node: element list empty, solver work values 0.
void writ_nod(int key, int coord, int bc, int per_nd, int sv_pntr, float c1, float c2, float vp_re,
              float vp_im);
// The same with the record's fields (cartesian).
void writ_nod(int key, const NodFields& fields);
// Reads a node. Access 2 on a free key returns false with the outputs unchanged (no message);
// other access codes step the cursor (a miss stops).
bool read_nod(int access, int& key, int coord, int& bc, int& per_nd, int& sv_pntr, float& c1,
              float& c2, float& vp_re, float& vp_im);
// As read_nod without conversion (cartesian); returns whether the node was found.
bool read_nod_raw(int access, int& key, int& bc, int& per_nd, int& sv_pntr, float& x, float& y,
                  float& vp_re, float& vp_im);
bool read_nod_raw(int access, int& key, NodFields& fields);
// Rewrites the node read last; element list and solver work values stay.
void rewr_nod(int key, int coord, int bc, int per_nd, int sv_pntr, float c1, float c2, float vp_re,
              float vp_im);
// The same with the record's fields (cartesian).
void rewr_nod(int key, const NodFields& fields);
// Deletes the elements that hold the node; the node itself stays when it is an end node of a
// node chain, otherwise it is deleted (its periodic partner loses partner and code).
void del_nod(int key);
// As del_nod for every node of the list in turn, in one pass over the elements and one over the
// node chains (a mesh deleted node by node would scan both tables for every node).
void del_nod_list(std::span<const std::int32_t> keys);
// Deletes a node that no element holds any more (the middle nodes of a mesh lowered to first
// order), without looking through the elements and node chains: its element list is freed,
// its periodic partner loses partner and code, its key goes to the free stack.
void free_nod(int key);

// Appends the element to the node's list unless it is there.
void add_el_to_nd(int node, int element);
// Writes the node's list anew from the elements, in order (an old list is freed first).
void writ_nd_ele(int node, std::span<const std::int32_t> elements);
// Frees the node's list.
void clear_nd_ele(int node);
// The node's elements in list order, at most `max_count`; returns the count.
int read_nd_ele(int access, int& node, int max_count, std::vector<std::int32_t>& elements);
// The same into a buffer of its own, at most its size (no allocation).
int read_nd_ele(int access, int& node, std::span<std::int32_t> elements);

int get_numnd();

// Cartesian coordinates straight from the node table, without moving the node cursor; a key
// not in use gives false and (0, 0).
bool node_xy(int key, float& x, float& y);

// Writes a node with only its coordinates at the absolute key; a key of 0 or below is
// reported on the console first.
void writ_nod_test(int key, float x, float y);

// Cell allocation of the node-element pool; the cell is left in the pool cursor.
int nxt_neptr();

}  // namespace quelm::model
