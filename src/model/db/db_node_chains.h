// Node-chain records: one boundary segment between a start and an end node, with a middle
// node in second-order meshes. Both end keys stored negated mark an arc about the origin.
// Records are deleted through the superelement boundary lists (del_ndchn_rec).
#pragma once

#include "model/db/db_access.h"

namespace quelm::model {

// Node-chain cursor; a miss writes "record not found" with the access code and stops.
void set_ncptr(int access, int& key);
void nxt_nckey(int& key);
void nxt_ncptr(int key);
// Writes a new record with the keys as given (signed).
void writ_ndchn(int key, int start, int end, int middle);
// Start and end as absolute keys (read_ndchn) or with their signs (read_ndchn_sign), the
// middle as stored. Access 2 on a free key stops with "Data structure error: subroutine
// READ_NDCHN".
void read_ndchn(int access, int& key, int& start, int& end, int& middle);
void read_ndchn_sign(int access, int& key, int& start, int& end, int& middle);
// As read_ndchn, but access 2 on a free key returns 1 (outputs unchanged) instead of stopping;
// 0 when read.
int read_ndchn_chk(int access, int& key, int& start, int& end, int& middle);
// Rewrites the record read last.
void rewr_ndchn(int key, int start, int end, int middle);
int get_numnc();

// Signed key of the node chain between nodes |a| and |b|: the chain passing closest to their
// midpoint, positive when it starts at |a| or ends at |b|; 0 when there is none.
int ndchn_between_nodes(int a, int b);

}  // namespace quelm::model
