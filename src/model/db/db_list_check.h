// The check of the linked lists of a database that comes from outside (a model file): every
// list of a record in use begins at a cell the pool holds, links only to such cells, ends
// within the cells in use (so that no link leads back into it), holds members that the member
// table holds (or 0) and ends with its end mark (or a link 0); every cell on a free-cell stack
// is one the pool holds. The accessors walk these lists without further checks, so a database that fails here
// must not become the database of the run.
#pragma once

#include <string>

#include "model/db/model_db.h"

namespace quelm::model {

// The first fault found, as the part of a message that names the list and what is wrong with
// it ("the element list of superelement 3 links to cell 90000 outside 1..1200"); empty when
// every list is sound.
std::string damaged_db_list(const ModelDb& d);

// The first key of a record in use that names no record its table can hold ("node chain 372
// ends at node 536871283 outside -9913..9913"): a chain's end and middle nodes, a line's points
// and an element's superelement within the records read (the mesh and the drawing walk them),
// a node's periodic partner and unknown, a superelement's subregion and curve, a subregion's
// winding and a winding's first subregion within their tables' capacities; empty when every
// key is sound.
std::string damaged_db_key(const ModelDb& d);

}  // namespace quelm::model
