// The reset of the model database before new content comes in (a new model, the load of a
// model file, the import of a mesh): every counter, cursor, high-water mark and free-key stack
// back to its start and every column of every table and link pool cleared over its capacity.
#pragma once

namespace quelm::store {

void init_counters();

}  // namespace quelm::store
