/*
 * Checks how routines exchange numbers, texts and arrays with the variables of a script. A test
 * sets globals with run(), reads or writes them from C++, and looks at the result through the
 * output arguments or through eval(). The routines that report a status are wrapped in call(),
 * because their mandatory forms raise a script error; the ones that take the Lua state directly
 * answer with a return value. Status 0 means success and 1 failure.
 */
#include <gtest/gtest.h>

#include <array>

#include "qsl/runtime/qsl_var_api.h"
#include "qsl/qsl_fixture.h"

namespace quelm::qsl::test {
namespace {

using VarApiTest = QslFixture;

TEST_F(VarApiTest, MandatoryReadOfAMissingFieldEndsTheScriptSoftReadReportsStatus) {
  // A start value that no script sets, so the check after the soft read shows that a failed read
  // leaves the target alone.
  float value = 7.0f;
  int status = 0;
  EXPECT_TRUE(command_error(call([&] { qsl_getfloat("m.yoke_rad", value, status); })));
  EXPECT_NE(log().find("ERROR: Parameter \"m.yoke_rad\" undefined"), std::string::npos);
  EXPECT_EQ(call([&] { qsl_getfloat_soft("m.yoke_rad", value, status); }), "");
  EXPECT_EQ(status, 1);
  EXPECT_EQ(value, 7.0f);
  // Now x exists but is a number, so it has no fields; this must be reported as an undefined
  // parameter, too.
  run("x = 5");
  EXPECT_TRUE(command_error(call([&] { qsl_getfloat("x.y", value, status); })));
  EXPECT_NE(log().find("Parameter \"x.y\" undefined"), std::string::npos);
}

TEST_F(VarApiTest, NumbersAndTextsConvertIntoEachOther) {
  // The assignment to m.yoke_rad works only because the context already holds a table m; the
  // script does not create one.
  run("a = '7.5' b = 7 m.yoke_rad = 42.25");
  float f = 0;
  std::string text;
  int status = -1;
  EXPECT_EQ(call([&] { qsl_getfloat("a", f, status); }), "");
  EXPECT_EQ(f, 7.5f);
  // The last argument is the field length: "7.5" is filled with three blanks to reach 6
  // characters.
  EXPECT_EQ(call([&] { qsl_getstring("a", text, status, 6); }), "");
  EXPECT_EQ(text, "7.5   ");
  EXPECT_EQ(call([&] { qsl_getstring("b", text, status, 4); }), "");
  EXPECT_EQ(text, "7   ");
  EXPECT_EQ(call([&] { qsl_getfloat("m.yoke_rad", f, status); }), "");
  EXPECT_EQ(f, 42.25f);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(call([&] { qsl_getstring("b", text, status, 0); }), "");
  EXPECT_EQ(text, "");  // a field of length 0 receives nothing
}

TEST_F(VarApiTest, IntegersAreTruncatedThroughTheSinglePrecisionReal) {
  struct Case {
    const char* value;
    int expected;
  };
  // Fractions are cut toward zero, so -2.9 gives -2. Single precision has 24 significant bits, so
  // 16777217, which is 2^24 + 1, becomes 16777216 before the conversion.
  const Case cases[] = {{"2.99", 2}, {"-0.5", 0}, {"-2.9", -2}, {"16777217", 16777216}};
  for (const Case& c : cases) {
    run(std::string("v = ") + c.value);
    int value = 0, status = -1;
    EXPECT_EQ(call([&] { qsl_getint("v", value, status); }), "");
    EXPECT_EQ(value, c.expected) << c.value;
  }
}

TEST_F(VarApiTest, ArrayReadsSkipNonNumbersAndReportTheCount) {
  run("t = {1, 2, 'a', 4}");
  struct Case {
    int count_in;
    int count_out;
  };
  // The text is skipped and 4 moves up to index 2. A count of 3 therefore limits the numbers
  // delivered, not the elements looked at, and a count of 0 asks for all of them.
  for (Case c : {Case{3, 3}, Case{5, 3}, Case{0, 3}}) {
    std::vector<float> values(5, -1.0f);
    int count = c.count_in, status = -1;
    EXPECT_EQ(call([&] { qsl_getfloatarray("t", values, count, status); }), "");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(count, c.count_out) << c.count_in;
    EXPECT_EQ(values[0], 1.0f);
    EXPECT_EQ(values[2], 4.0f);
    if (c.count_in == 5) {
      EXPECT_EQ(values[3], -1.0f);  // beyond the delivered ones unchanged
    }
  }
}

TEST_F(VarApiTest, ArrayReadErrors) {
  std::vector<float> values;
  // One above the limit. The count is refused before the name matters: this test creates no t, yet
  // the message is about the size.
  int count = 1000001, status = 0;
  EXPECT_TRUE(command_error(call([&] { qsl_getfloatarray("t", values, count, status); })));
  EXPECT_EQ(status, 1);
  EXPECT_NE(log().find("Maximum number of array elements (1000000) exceeded."), std::string::npos);
  // A valid count again, so that the unknown name is what fails.
  count = 0;
  EXPECT_TRUE(command_error(call([&] { qsl_getfloatarray("nothing", values, count, status); })));
  EXPECT_NE(log().find("Array \"nothing\" is unknown."), std::string::npos);
  EXPECT_EQ(call([&] { qsl_getfloatarray_soft("nothing", values, count, status); }), "");
  EXPECT_EQ(status, 1);
}

TEST_F(VarApiTest, ArrayWritesReplaceTablesAndRefuseDotsAndVoidNames) {
  run("res = {1,2,3,4,5,6,7,8,9,10}");
  std::array<float, 3> values = {0.1f, 2.0f, 3.0f};
  int status = -1;
  // The blanks after the name are dropped, and the table is replaced as a whole: writing 3 values
  // over 10 leaves a length of 3.
  EXPECT_EQ(call([&] { qsl_setfloatarray("res   ", values, status); }), "");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(eval("#res"), "3");
  // The single precision 0.1 is widened to a double that agrees with this literal only to 15
  // decimals. The comparison is false, while the formatted text is equal.
  EXPECT_EQ(eval("res[1] == 0.100000001490116"), "false");
  EXPECT_EQ(eval("string.format('%.15f', res[1])"), "0.100000001490116");
  EXPECT_TRUE(command_error(call([&] { qsl_setfloatarray("a.b", values, status); })));
  EXPECT_EQ(status, 1);
  EXPECT_NE(log().find("A dot in array names \"a.b\" is not permitted."), std::string::npos);
  EXPECT_TRUE(command_error(call([&] { qsl_setfloatarray("    ", values, status); })));
  EXPECT_NE(log().find("Void variable descriptor."), std::string::npos);
  // A global that holds a plain number is not turned into a table; the write fails and n keeps its
  // value.
  run("n = 5");
  EXPECT_TRUE(command_error(call([&] { qsl_setfloatarray("n", values, status); })));
  EXPECT_EQ(status, 1);
  EXPECT_EQ(eval("n"), "5");
}

TEST_F(VarApiTest, ShortAndByteArraysBecomeIntegers) {
  int status = -1;
  std::array<std::int16_t, 2> shorts = {-2, 7};
  EXPECT_EQ(call([&] { qsl_setshortarray("s", shorts, status); }), "");
  EXPECT_EQ(eval("s[1]"), "-2");
  EXPECT_EQ(eval("math.type(s[2])"), "integer");
  // Four bytes form one integer, lowest byte first: 160 + 15 * 256 = 4000, then 1. The 2 passed
  // below counts integers, not bytes.
  const char bytes[] = {static_cast<char>(160), 15, 0, 0, 1, 0, 0, 0};
  EXPECT_EQ(call([&] { qsl_setbytearray("b", bytes, 2, status); }), "");
  EXPECT_EQ(eval("b[1]"), "4000");
  EXPECT_EQ(eval("b[2]"), "1");
}

TEST_F(VarApiTest, VerbosityReadsAsTruncatedIntegerOrHundred) {
  struct Case {
    const char* setting;
    int verbosity;
  };
  // The cases share one context, and the order matters: the empty script must come first to see
  // the value 2 that was there before the test changed it.
  const Case cases[] = {{"", 2}, {"verbosity = nil", 100}, {"verbosity = 'high'", 100},
                        {"verbosity = 3.7", 3}, {"verbosity = '1'", 1}};
  for (const Case& c : cases) {
    run(c.setting);
    EXPECT_EQ(qsl_get_verbosity(L), c.verbosity) << c.setting;
  }
}

TEST_F(VarApiTest, CommandSideOperationsLeaveTheStackAsTheyFoundIt) {
  run("t = {3, 4} g = 9");
  int top = lua_gettop(L);
  float f = 0;
  std::string text;
  // Failed reads are repeated so that even one value left behind per call would shift the stack
  // top compared below.
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(qsl_get_number(L, "missing.field", f), 0);
    EXPECT_EQ(qsl_get_string(L, "missing", text), 0);
  }
  std::vector<float> values;
  // The table holds two numbers. Asking for one returns 1; asking for five returns 2 and lowers
  // count to 2.
  int count = 1;
  EXPECT_EQ(qsl_get_number_array(L, "t", values, count), 1);
  count = 5;
  EXPECT_EQ(qsl_get_number_array(L, "t", values, count), 2);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(qsl_get_number(L, "g", f), 1);
  std::array<std::int32_t, 2> keys = {5, 6};
  // The dotted name and the existing number g are both refused with 0; only the free name k
  // receives a table.
  EXPECT_EQ(qsl_set_int_array_nodot(L, "k.x", keys), 0);
  EXPECT_EQ(qsl_set_int_array(L, "g", keys), 0);
  EXPECT_EQ(qsl_set_int_array(L, "k", keys), 1);
  EXPECT_EQ(lua_gettop(L), top);
  EXPECT_EQ(eval("k[2]"), "6");
}

TEST_F(VarApiTest, LongNamesAreRefusedAndLongTablePartsCut) {
  float f = 0;
  EXPECT_EQ(qsl_get_number(L, std::string(96, 'a'), f), 0);
  // The name has 62 characters. Its first 50 are taken as the table, the next one is dropped where
  // the dot would stand, and the remaining nine letters with ".x" form the key. The scripts below
  // build exactly that table and key.
  std::string table(60, 't');
  run(std::string(50, 't') + " = {}");
  run(std::string(50, 't') + "['" + std::string(9, 't') + ".x'] = 3");
  EXPECT_EQ(qsl_get_number(L, table + ".x", f), 1);
  EXPECT_EQ(f, 3.0f);
}

TEST_F(VarApiTest, SetFloatWritesAGlobalNumber) {
  int status = -1;
  // 1.5 is exact in single precision, so the text read back shows no rounding.
  EXPECT_EQ(call([&] { qsl_setfloat("r", 1.5f, status); }), "");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(eval("r"), "1.5");
}

}  // namespace
}  // namespace quelm::qsl::test
