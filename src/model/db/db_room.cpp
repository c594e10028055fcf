/*
 * Checks a table's counter against its capacity and words the refusal as text, which later serves
 * as data. The two rewording functions find the refusal inside a longer text by the lead and table
 * names that db_room writes, and exchange the count. The wording and the parsing therefore have to
 * change together. Nothing is reserved here, so an answer holds until the next record is added.
 */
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

constexpr std::string_view kLimitLead = "Model limit reached: ";

// The table a refusal of db_room names ("Model limit reached: <table> ("), where the refusal
// begins in the text and what follows its lead.
struct NamedLimit {
  const TableLimit* table = nullptr;
  std::size_t lead = 0;
  std::string_view rest;
};

NamedLimit named_limit(std::string_view text) {
  // The first lead in the text decides: when no known table name and bracket follow it, the null
  // table tells the callers that there is nothing to reword.
  const std::size_t at = text.find(kLimitLead);
  if (at == std::string_view::npos) return {};
  const std::string_view rest = text.substr(at + kLimitLead.size());
  for (const TableLimit& t : kTables)
    if (rest.starts_with(std::string(t.name) + " (")) return {&t, at, rest};
  return {};
}

}  // namespace

int db_room(DbCounter table, int wanted, std::string& message) {
  message.clear();
  for (const TableLimit& t : kTables) {
    if (t.counter != table) continue;
    const int used = db().db_counters[static_cast<std::size_t>(table)];
    // Subtracting avoids an overflow of used + wanted. With 80000 at most and 79990 in use, 10
    // more pass and 11 are refused.
    if (wanted <= t.capacity - used) return 0;
    message = std::string(kLimitLead) + t.name + " (" + std::to_string(t.capacity) +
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
  const NamedLimit named = named_limit(text);
  const std::size_t end = named.rest.find(')');
  if (named.table == nullptr || end == std::string_view::npos) return std::string(text);
  // One more than the whole capacity is refused even by an empty table, so db_room fills `now`
  // with the present count.
  std::string now;
  (void)db_room(named.table->counter, named.table->capacity + 1, now);
  return std::string(text.substr(0, named.lead)) + now + std::string(named.rest.substr(end + 1));
}

std::string room_refusal_reached(std::string_view text, long needed) {
  constexpr std::string_view kInUse = " in use)";
  const NamedLimit named = named_limit(text);
  const std::string_view rest = named.rest;
  const std::size_t end = rest.find(kInUse);
  // The first closing bracket must be the one that ends " in use)"; otherwise the count found
  // would belong to later text, and the text goes back unchanged.
  if (named.table == nullptr || end == std::string_view::npos ||
      rest.find(')') != end + kInUse.size() - 1)
    return std::string(text);
  std::string told(rest.substr(0, end));
  // In "nodes (80000 at most, 79997" the last space stands before 79997. A `needed` of 80126
  // replaces that number; the default 0 keeps it and adds " reached)".
  const std::size_t count_at = told.rfind(' ') + 1;
  if (needed > std::strtol(told.c_str() + count_at, nullptr, 10)) {
    told = told.substr(0, count_at) + std::to_string(needed) + " needed)";
  } else {
    told += " reached)";
  }
  return std::string(text.substr(0, named.lead + kLimitLead.size())) + told +
         std::string(rest.substr(end + kInUse.size()));
}

}  // namespace quelm::model
