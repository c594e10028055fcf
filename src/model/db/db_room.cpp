#include "model/db/db_room.h"

#include <cstdlib>
#include <string>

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
    {NUMSND, "superelement boundary cells", kMaxSeNcCells},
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

int db_room_for_build(DbCounter table, int wanted, std::string& message) {
  const int status = db_room(table, wanted, message);
  if (status != 0) {
    const long used = db().db_counters[static_cast<std::size_t>(table)];
    message = room_refusal_reached(message, used + wanted);
  }
  return status;
}

std::string room_refusal_now(std::string_view text) {
  constexpr std::string_view kLead = "Model limit reached: ";
  const std::size_t at = text.find(kLead);
  if (at == std::string_view::npos) return std::string(text);
  const std::string_view rest = text.substr(at + kLead.size());
  for (const TableLimit& t : kTables) {
    const std::string named = std::string(t.name) + " (";
    const std::size_t end = rest.find(')');
    if (!rest.starts_with(named) || end == std::string_view::npos) continue;
    std::string now;
    (void)db_room(t.counter, t.capacity + 1, now);
    return std::string(text.substr(0, at)) + now + std::string(rest.substr(end + 1));
  }
  return std::string(text);
}

std::string room_refusal_reached(std::string_view text, long needed) {
  constexpr std::string_view kInUse = " in use)";
  constexpr std::string_view kLead = "Model limit reached: ";
  const std::size_t at = text.find(kLead);
  if (at == std::string_view::npos) return std::string(text);
  const std::string_view rest = text.substr(at + kLead.size());
  for (const TableLimit& t : kTables) {
    const std::string named = std::string(t.name) + " (";
    const std::size_t end = rest.find(kInUse);
    if (!rest.starts_with(named) || end == std::string_view::npos ||
        rest.find(')') != end + kInUse.size() - 1)
      continue;
    std::string told(rest.substr(0, end));
    const std::size_t count_at = told.rfind(' ') + 1;
    if (needed > std::strtol(told.c_str() + count_at, nullptr, 10)) {
      told = told.substr(0, count_at) + std::to_string(needed) + " needed)";
    } else {
      told += " reached)";
    }
    return std::string(text.substr(0, at + kLead.size())) + told +
           std::string(rest.substr(end + kInUse.size()));
  }
  return std::string(text);
}

}  // namespace quelm::model
