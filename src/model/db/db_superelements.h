// Superelements: regions bounded by a closed list of signed node-chain keys and filled with
// elements. A positive boundary key is travelled from the segment's start node to its end
// node, a negative one from end to start; the boundary list ends with link 0.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "model/db/db_access.h"

namespace quelm::model {

// The electromagnetic set of a superelement.
struct SeFields {
  int col = 0;
  int mcv_typ = 0;   // magnetisation-curve type, 0 = none
  int cond_typ = 0;  // conductor type, 0 = no conductor
  int vel_sys = 0;
  int srkey = 0;  // subregion, 0 = none
  float velo_1 = 0.0f;
  float velo_2 = 0.0f;
  float conduc = 0.0f;  // S/m
  float rlength = 0.0f;
  float curd_re = 0.0f;  // A/m^2
  float curd_im = 0.0f;

  bool operator==(const SeFields&) const = default;
};

// The mechanical and thermal set (colour and relative length are the same columns as above).
struct SeMechFields {
  int col = 0;
  float rlength = 0.0f;
  float e_modul = 0.0f;
  float poisson = 0.0f;
  float spec_weight = 0.0f;
  float damping_x = 0.0f;
  float damping_y = 0.0f;
  float th_conduct = 0.0f;
  float th_capacity = 0.0f;
  float expansion = 0.0f;
  float temperature = 0.0f;
  float fill_factor = 0.0f;

  bool operator==(const SeMechFields&) const = default;
};

// Superelement cursor; a miss writes "record not found" with the access code, sets the key to
// 0 and leaves the cursor (no stop).
void set_septr(int access, int& key);
void nxt_sekey(int& key);
void nxt_septr(int key);

// Writes a new superelement (list heads and mechanical set untouched).
void writ_se(int key, const SeFields& fields);
// Reads the electromagnetic set; a cursor miss returns key 0 and leaves the fields.
void read_se(int access, int& key, SeFields& fields);
void rewr_se(int key, const SeFields& fields);
void read_se_me(int access, int& key, SeMechFields& fields);
void rewr_se_me(int key, const SeMechFields& fields);

// Element list: append (no duplicate test), remove (absent: stop), read.
void add_el_to_se(int se, int element);
void del_el_to_se(int element, int se);
int get_se_ele(int access, int& se, std::vector<std::int32_t>& elements);
// The element list of the superelement by key (empty for a key not in use).
std::vector<std::int32_t> se_element_keys(int se);

// Boundary list: write (an old list is freed first), read, free. A list of one segment reads
// as count 0 (its key is still delivered).
void writ_se_ndchn(int se, std::span<const std::int32_t> chains);
int read_se_ndchn(int access, int& se, std::vector<std::int32_t>& chains);
void clear_se_ndchn(int se);

// Corner nodes of the boundary in travel order (the node where travel enters each segment);
// read_spel_nd_all adds the middle node of each segment after its entry node. Count 0 for a
// boundary of fewer than two segments.
int read_spel_nd(int se, std::vector<std::int32_t>& nodes);
int read_spel_nd_all(int se, std::vector<std::int32_t>& nodes);

// Sum of the element areas of one superelement, of a list of superelements.
float calc_se_area(int se);
float calc_se_list_area(std::span<const std::int32_t> superelements);

// Deletes a node-chain record and frees every boundary list that holds it.
void del_ndchn_rec(int chain);
// Replaces the segment by the sequence of new segments in every boundary list (reversed and
// negated where the old one is travelled backwards), then deletes the old record.
void replace_ndchn_in_se(int old_chain, std::span<const std::int32_t> new_chains);
// Replaces the segment by two in at most two boundary lists; the old record stays. Takes a
// boundary-list cell for each list: a caller asks db_room(NUMSND, 2) first.
void split_ndchn_in_se(int old_chain, int first, int second);

// Deletes a superelement: boundary list, subregion membership, element list, record; its key
// goes on the free-key stack.
void del_se(int se);

int get_numse();

// Cell allocation of the boundary and element pools; the cell is left in the pool cursor.
int nxt_sencptr();
int nxt_seelptr();

}  // namespace quelm::model
