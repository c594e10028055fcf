#include "model/db/db_room.h"

namespace quelm::model {

namespace {

struct TableLimit {
  DbCounter counter;
  const char* name;
  int capacity;
};

constexpr TableLimit kTables[] = {
    {NUMPT, "geometry points", kMaxPoints},   {NUMLN, "geometry lines", kMaxLines},
    {NUMND, "nodes", kMaxNodes},              {NUMNC, "node chains", kMaxNodeChains},
    {NUMEL, "elements", kMaxElements},        {NUMSE, "superelements", kMaxSuperelements},
    {NUMSR, "subregions", kMaxSubregions},    {NUMWB, "windings", kMaxWindings},
};

}  // namespace

int db_room(DbCounter table, int wanted, std::string& message) {
  message.clear();
  for (const TableLimit& t : kTables) {
    if (t.counter != table) continue;
    const int used = db().db_counters[static_cast<std::size_t>(table)];
    if (wanted <= t.capacity - used) return 0;
    message = std::string("Model limit reached: ") + t.name + " (" + std::to_string(t.capacity) +
              " at most, " + std::to_string(used) + " in use)";
    return kStatusModelLimit;
  }
  return 0;
}

}  // namespace quelm::model
