// The refusals of a table without room, as a build put back as a whole tells them: by the count
// its work had reached when the table ran full, or the count it needed beyond the table.
#include <gtest/gtest.h>

#include <string>

#include "model/db/db_room.h"
#include "model/db/model_db.h"

namespace quelm::model {
namespace db_room_test {

TEST(DbRoomReached, ARefusalIsToldByTheCountTheWorkReached) {
  struct Case {
    const char* said;
    const char* told;
    long needed = 0;  // what the work asked for (0: not known)
  } cases[] = {
      {"Model limit reached: nodes (80000 at most, 79997 in use)",
       "Model limit reached: nodes (80000 at most, 79997 reached)"},
      {"Model limit reached: elements (70000 at most, 69999 in use)",
       "Model limit reached: elements (70000 at most, 69999 reached)"},
      // Within a longer text, the words after it kept.
      {" Joint 1 not split: Model limit reached: node chains (80000 at most, 80000 in use): x ",
       " Joint 1 not split: Model limit reached: node chains (80000 at most, 80000 reached): x "},
      // The copies' refusal gives the count they needed: as it is.
      {"Model limit reached: elements (70000 at most, 83998 needed)",
       "Model limit reached: elements (70000 at most, 83998 needed)"},
      {"Mesh generation not successful", "Mesh generation not successful"},
      // A region meshed at once that asked for more than the table holds: what it needed.
      {"Model limit reached: nodes (80000 at most, 20126 in use)",
       "Model limit reached: nodes (80000 at most, 80126 needed)", 80126},
      {"Model limit reached: elements (70000 at most, 69999 in use)",
       "Model limit reached: elements (70000 at most, 69999 reached)", 69999},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    EXPECT_EQ(room_refusal_reached(c.said, c.needed), c.told);
  }
}

// A build that checks its room before it records anything is refused by the count it needed,
// whatever the model holds (ROTOR_5 on a model without node chains said "0 in use").
TEST(DbRoomForBuild, ARefusalIsToldByTheCountTheBuildNeeded) {
  struct Case {
    DbCounter table;
    int used;
    int wanted;
    int status;
    const char* told;
  } cases[] = {
      {NUMNC, 0, 96000, kStatusModelLimit,
       "Model limit reached: node chains (80000 at most, 96000 needed)"},
      {NUMND, 79990, 11, kStatusModelLimit,
       "Model limit reached: nodes (80000 at most, 80001 needed)"},
      {NUMND, 79990, 10, 0, ""},
      {NUMEL, 70000, 1, kStatusModelLimit,
       "Model limit reached: elements (70000 at most, 70001 needed)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.told);
    int& count = db().db_counters[static_cast<std::size_t>(c.table)];
    const int kept = count;
    count = c.used;
    std::string message = "left over";
    EXPECT_EQ(db_room_for_build(c.table, c.wanted, message), c.status);
    count = kept;
    EXPECT_EQ(message, c.told);
  }
}

}  // namespace db_room_test
}  // namespace quelm::model
