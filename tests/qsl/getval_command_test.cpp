// `getval`: the result values and machine data by identifier, the protocol line of each
// lookup, and an unknown identifier as a script error that lists the identifiers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "calc/multi/calc_results.h"
#include "model/runs/multi_ctrl.h"
#include "model/templates/template_state.h"
#include "qsl/backends/lua_getval.h"
#include "qsl_fixture.h"

namespace quelm::qsl::test {
namespace getval_command_test {

// Keeps the protocol lines.
class ProtocolLog : public MessageSink {
 public:
  // The sink keeps only a reference, so the vector must outlive it; the fixture below owns the
  // vector as a member.
  explicit ProtocolLog(std::vector<std::string>& lines) : lines_(lines) {}
  void write_protocol_line(std::string_view text) override { lines_.emplace_back(text); }

 private:
  std::vector<std::string>& lines_;
};

// Script fixture with its own message sink: whatever a lookup writes as protocol arrives in
// `protocol`, one entry per call of the sink.
class GetvalCommand : public QslFixture {
 protected:
  void SetUp() override {
    QslFixture::SetUp();
    // Installed after the base set-up, so that nothing set there can replace this sink.
    state().base.messages = std::make_unique<ProtocolLog>(protocol);
  }
  std::vector<std::string> protocol;
};

// Reads the values on the untouched state, then with known values behind the identifiers. Only
// losses_magnet and no_pols_simul share an expected value (2), so a lookup that reads a
// neighbouring field shows up.
TEST_F(GetvalCommand, EveryIdentifierReadsItsValue) {
  calc::CalcResultValues& r = *state().calc.result_values;
  // Every result value at 0 before a calculation.
  for (const char* id : {"torque", "cogg_torque", "harm_torque", "force_x", "force_y", "current",
                         "load_voltage", "noload_voltage", "cos_phi", "beta_opt", "flux_load",
                         "flux_noload", "ld", "lq", "resistance", "fe_losses_stator",
                         "fe_losses_rotor", "losses_magnet", "nodedistance"})
    EXPECT_EQ(eval(std::string("getval('") + id + "')"), "0.0") << id;
  r.torque = 1.5f, r.cogg_torque = 2.5f, r.harm_torque = 3.5f, r.force_x = 4.5f, r.force_y = 5.5f;
  r.current = 6.5f, r.load_voltage = 7.5f, r.noload_voltage = 8.5f, r.cos_phi = 0.75f;
  r.flux_load = 9.5f, r.flux_noload = 10.5f, r.ld = 11.5f, r.lq = 12.5f, r.resistance = 13.5f;
  r.beta_opt = {-10.0f, -20.0f, -30.0f};
  r.fe_losses_stator = {100.0f, 200.0f, 300.0f};
  r.fe_losses_rotor = {10.0f, 20.0f, 30.0f};
  r.losses_magnet = {1.0f, 2.0f, 3.0f};
  // The load case counts from 1: index 2 picks the second entry of the arrays above, hence -20 for
  // beta_opt, 200 for fe_losses_stator and 2 for losses_magnet.
  r.load_case_index = 2;
  MachineParam& m = *state().base.machine;
  m.speed = 1500.0f, m.arm_length = 80.0f, m.num_pol_pair = 3, m.npols_gen = 2;
  // The frequency follows from omega, 314.159265 / (2 pi) = 50 Hz. Speed and pole pairs would give
  // 1500 * 3 / 60 = 75 Hz, so the two sources cannot be confused here.
  state().calc.multi_ctrl->omega = 314.159265f;
  state().model.templates->tpl_node_distance = 0.25f;
  struct Case {
    const char* id;
    double value;
  };
  for (const Case c : {Case{"torque", 1.5}, Case{"nodedistance", 0.25}, Case{"cogg_torque", 2.5},
                       Case{"harm_torque", 3.5}, Case{"force_x", 4.5}, Case{"force_y", 5.5},
                       Case{"current", 6.5}, Case{"speed", 1500.0}, Case{"frequency", 50.0},
                       Case{"load_voltage", 7.5}, Case{"noload_voltage", 8.5},
                       Case{"cos_phi", 0.75}, Case{"beta_opt", -20.0}, Case{"flux_load", 9.5},
                       Case{"flux_noload", 10.5}, Case{"ld", 11.5}, Case{"lq", 12.5},
                       Case{"resistance", 13.5}, Case{"fe_losses_stator", 200.0},
                       Case{"fe_losses_rotor", 20.0}, Case{"losses_magnet", 2.0},
                       Case{"arm_length", 80.0}, Case{"no_pol_pairs", 3.0},
                       Case{"no_pols_simul", 2.0}}) {
    SCOPED_TRACE(c.id);
    ASSERT_EQ(run(std::string("v = getval('") + c.id + "')"), "");
    // The tolerance is relative above 1 and absolute below it: 0.15 for the speed of 1500, 1e-4
    // for cos_phi.
    EXPECT_NEAR(std::stod(eval("v")), c.value, 1e-4 * std::max(1.0, std::fabs(c.value)));
  }
  // No load case yet: the per-load-case values read 0.
  r.load_case_index = 0;
  // The arrays still hold their values; index 0 alone makes the lookup answer 0 instead of
  // reaching for an entry before the first.
  EXPECT_EQ(eval("getval('fe_losses_stator')"), "0.0");
  EXPECT_EQ(eval("getval('beta_opt')"), "0.0");
}

TEST_F(GetvalCommand, EachLookupWritesTheIdentifierAndItsValueToTheProtocol) {
  // Two significant digits remain of 12.345, written as "12." with four blanks behind it. The
  // widths add up to 20 + 3 + 12 = 35 columns, so 45 blanks fill the line to 80.
  state().calc.result_values->torque = 12.345f;
  ASSERT_EQ(run("getval('torque')"), "");
  ASSERT_EQ(protocol.size(), 1u);
  // The identifier in 20 columns, " = ", the value in G12.2, blanks to 80 columns.
  EXPECT_EQ(protocol[0], "torque               =      12.    " + std::string(45, ' '));
  // Cleared so that entry 0 is the line of the second lookup.
  protocol.clear();
  state().calc.result_values->torque = 1.5f;
  ASSERT_EQ(run("getval('torque')"), "");
  EXPECT_EQ(protocol[0].substr(0, 35), "torque               =      1.5    ");
}

// Covers a wrong case, a known identifier with extra characters and a name that resembles none.
// "fe_losses_statorXXXX" is exactly 20 characters long, so the cut leaves its tail in place and it
// does not match.
TEST_F(GetvalCommand, AnUnknownIdentifierIsAScriptErrorThatListsTheIdentifiers) {
  // Case counts; a name is cut to 20 characters before the comparison.
  for (const char* name : {"Torque", "fe_losses_statorXXXX", "no_such_value"}) {
    SCOPED_TRACE(name);
    protocol.clear();
    // The log grows over the loop; only the text from this offset on belongs to the current name.
    const std::size_t start = log().size();
    EXPECT_TRUE(command_error(run(std::string("getval('") + name + "')")));
    const std::string error = log().substr(start);
    const std::string id = std::string(name).substr(0, 20);
    EXPECT_NE(error.find("ERROR: getval(), Identifier not found: " + id + "\n"), std::string::npos)
        << error;
    // Unattended: the list follows the message, in the error text (the log shows its first
    // lines).
    EXPECT_NE(error.find("\nList of Identifiers in Quelm:\ntorque,cogg_torque,harm_torque\n"),
              std::string::npos);
    EXPECT_NE(qsl_state().error_reason.find("\narm_length,no_pol_pairs,no_pols_simul"),
              std::string::npos);
    ASSERT_EQ(protocol.size(), 2u);
    // The message itself fills 20 columns, and 60 blanks bring the line to 80.
    EXPECT_EQ(protocol[0], "Identifier not found" + std::string(60, ' '));
    // The failed lookup still writes its ordinary line, with the value 0. A name of 20 characters
    // gets no padding here.
    EXPECT_EQ(protocol[1].substr(0, 35), (id + std::string(20 - id.size(), ' ')) + " =      0.0    ");
  }
  // Exactly 20 characters is still the identifier.
  state().calc.result_values->load_case_index = 1;
  state().calc.result_values->fe_losses_stator[0] = 7.0f;
  // The 16 letters and four blanks make 20 characters, and trailing blanks do not count in the
  // comparison. Load case 1 reads entry 0 of the array.
  EXPECT_EQ(eval("getval('fe_losses_stator    ')"), "7.0");
}

// Called without a script, the lookup reports failure through its status and raises no error.
TEST_F(GetvalCommand, TheDirectFunctionReturnsTheStatusAndTheTrimmedMessage) {
  // Starts at 1 so that the 0 expected below proves the function wrote the output.
  float value = 1.0f;
  int status = 0;
  std::string message;
  lua_getval("Torque", value, status, message);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(value, 0.0f);
  // The message holds more lines after the first; the name stands in it without padding blanks.
  EXPECT_EQ(message.substr(0, message.find('\n')), "Identifier not found: Torque");
}

}  // namespace getval_command_test
}  // namespace quelm::qsl::test
