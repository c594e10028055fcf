/*
 * Tests the search for a macro name in the CAD parameter table, which hands back group and entry
 * with a status of 0, or a status of 1 with a message.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "base/program_state.h"
#include "model/templates/cad_param_lookup.h"
#include "model/templates/cad_param_table.h"

namespace quelm::model::cad_param_lookup_test {
namespace {

// The start values of -7 cannot be mistaken for a result, so a place that the search leaves alone
// can be recognised.
struct Found {
  int group = -7, entry = -7, status = -7;
  std::string message = "untouched";
};

Found look_up(std::string_view name, int message_len = 20) {
  Found f;
  find_cad_param_name(name, f.group, f.entry, f.status, f.message, message_len);
  return f;
}

TEST(CadParamLookup, FindsNamesWithOrWithoutTrailingBlanks) {
  for (std::string_view name : {"STATOR_3", "STATOR_3       ", "STATOR_3   "}) {
    const Found f = look_up(name);
    EXPECT_EQ(f.status, 0) << name;
    EXPECT_EQ(state().model.cad_params->name(f.group, f.entry), "STATOR_3") << name;
  }
  EXPECT_EQ(look_up("Gen_winding").status, 0);
}

// The message fills exactly the length asked for: its 19 characters get one blank at 20, six at
// 25, and are cut at 10.
TEST(CadParamLookup, CaseCountsAndAMissingNameLeavesThePlace) {
  for (std::string_view name : {"stator_3", "Stator_3", "no such macro", ""}) {
    const Found f = look_up(name);
    EXPECT_EQ(f.status, 1) << name;
    EXPECT_EQ(f.message, "Name does not exist ") << name;
    EXPECT_EQ(f.group, -7);
    EXPECT_EQ(f.entry, -7);
  }
  EXPECT_EQ(look_up("stator_3", 10).message, "Name does ");
  EXPECT_EQ(look_up("stator_3", 25).message, "Name does not exist      ");
}

// Groups are searched in ascending order, and entries likewise within a group, so (7,4) comes
// before (7,30) and (9,1) although it was not written first.
TEST(CadParamLookup, TheFirstPlaceOfANameWins) {
  CadParamTable& t = *state().model.cad_params;
  t.name(7, 30) = "TWICE";
  t.name(7, 4) = "TWICE";
  t.name(9, 1) = "TWICE";
  const Found f = look_up("TWICE");
  EXPECT_EQ(f.group, 7);
  EXPECT_EQ(f.entry, 4);
}

}  // namespace
}  // namespace quelm::model::cad_param_lookup_test
