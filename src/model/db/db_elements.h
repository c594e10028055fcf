// Elements of the mesh and their node lists.
//
// Element types: 1 three-node triangle, 2 four-node quadrilateral, 3 six-node triangle,
// 4 eight-node quadrilateral (corner and middle nodes alternate, corners at list positions
// 1, 3, 5, 7), 5 three-node element with three edge functions. The node lists run
// counter-clockwise; the readers return at most 10 nodes.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "model/db/db_access.h"
#include "model/db/model_db.h"

namespace quelm::model {

using EleNodes = std::array<std::int32_t, kEleNodeReadMax>;
using EleCoords = std::array<float, kEleNodeReadMax>;

// The fields of one element record: type, superelement key (negative for the infinite layer)
// and the element field.
struct EleFields {
  int type = 0;
  int sekey = 0;
  float reluc_1 = 0.0f;
  float reluc_2 = 0.0f;
  float mag_1 = 0.0f;
  float mag_2 = 0.0f;

  bool operator==(const EleFields&) const = default;
};

// Element cursor without messages: access 2 with key 0 leaves 0; a free key, or a scan that
// reaches the high-water mark, gives -1; the cursor moves only when a record is found.
void set_eleptr(int access, int& key);
// Whether an element with the key exists (walks the elements); an absent key becomes 0.
bool check_ele_key(int& key);

void nxt_ekey(int& key);
void nxt_eptr(int key);

// Writes a new element with an empty node list.
void writ_ele(int key, int type, int sekey, float reluc_1, float reluc_2, float mag_1, float mag_2);
void writ_ele(int key, const EleFields& fields);
// Writes the element's node list (an old list is freed first); key 0 does nothing.
void writ_ele_nd(int key, std::span<const std::int32_t> nodes);

// Reads an element; the superelement key as absolute value (read_ele) or with its sign
// (read_ele_sign). Access 2 on a free key stops with "Data structure error: subroutine
// READ_ELE"; a cursor miss returns with key 0 or -1 and the other outputs unchanged except
// the superelement key, which is 0.
void read_ele(int access, int& key, int& type, int& sekey, float& reluc_1, float& reluc_2,
              float& mag_1, float& mag_2);
void read_ele_sign(int access, int& key, int& type, int& sekey, float& reluc_1, float& reluc_2,
                   float& mag_1, float& mag_2);
void read_ele_sign(int access, int& key, EleFields& fields);

// The element's nodes in order, at most 10; returns the count (0 for key 0 or a miss).
int read_ele_nd(int access, int& key, EleNodes& nodes);
// Coordinates of the element's nodes in the model's coordinate system (radius and angle on
// one branch in the polar system); returns the count.
int read_ele_nd_xy(int access, int& key, EleCoords& c1, EleCoords& c2);
// The same with the node potentials.
int read_ele_nd_vp(int access, int& key, EleCoords& c1, EleCoords& c2, EleCoords& vp_re,
                   EleCoords& vp_im);

// Rewrites the element read last.
void rewr_ele(int key, int type, int sekey, float reluc_1, float reluc_2, float mag_1, float mag_2);
void rewr_ele(int key, const EleFields& fields);
// Frees the element's node list.
void clear_ele_nd(int key);
// Deletes the element: out of its nodes' element lists, its node list, its superelement's
// element list; key 0 does nothing.
void del_ele(int key);

int get_numel();

// The loss density of element `key` as the loss runs left it (`loss_density`, W/m3) in the
// units of the colour plots and of `get_elem_data("pmfelosd")`: W/mm3 (r-z models: 1e-6 of it).
float ele_loss_density_shown(int key);

// Relative permeability 1 / |nu_r| of an element; -1 for a key below 1 or a slot without an
// element. A zero reluctivity counts as 1 (as the assembly takes it).
void get_ele_muer(int spare, int key, float& mu);

// Cell allocation of the element-node pool; the cell is left in the pool cursor.
int nxt_enptr();

}  // namespace quelm::model
