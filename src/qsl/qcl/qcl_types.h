// The typed values of the command line: the value types, a value, the exception types of the
// command line, the conversions between value types, the search for the cheapest way to fit
// given values to an entry's parameters, and the printing of a result.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/errors.h"
#include "qsl/commands/chain_commands.h"

namespace quelm::qsl {

// Value type codes; "int" and "long" have the same width but differ for the matching.
enum QclType : std::int32_t {
  kQclVoid = 0,
  kQclString = 1,
  kQclInt = 2,
  kQclFloat = 3,
  kQclDouble = 4,
  kQclLong = 5,
  kQclPoint = 6,
  kQclLine = 7,
};

// The display name of a type ("void", "char*", "int", "float", "double", "long", "tpoint",
// "tline"); "" for an unknown code.
const char* qcl_type_name(std::int32_t type);

// One value: the type and its payload. A text value owns its text.
struct QclValue {
  std::int32_t type = kQclVoid;
  union {
    std::int32_t i;  // int and long
    float f;
    double d;
    TPoint p;
    TLine l;
  };
  std::string text;

  QclValue() : l{} {}
};

QclValue qcl_int(std::int32_t v);
QclValue qcl_long(std::int32_t v);
QclValue qcl_float(float v);
QclValue qcl_double(double v);
QclValue qcl_point(TPoint p);
QclValue qcl_line(TLine l);
QclValue qcl_text(std::string_view s);

// The command line's exceptions; the loop reports them as "Error: <type>: <message>".
QUELM_EXCEPTION_TYPE(CommandException, RuntimeException);
QUELM_EXCEPTION_TYPE(CommandNotFoundException, CommandException);
QUELM_EXCEPTION_TYPE(CommandInvalidArgumentsException, CommandException);
QUELM_EXCEPTION_TYPE(FileNotFoundException, CommandException);
// A command whose work was refused: the status and message of the routine it called.
QUELM_EXCEPTION_TYPE(CommandFailedException, CommandException);
// A command file run again from within itself (directly or through others).
QUELM_EXCEPTION_TYPE(FileInUseException, CommandException);

inline constexpr const char* kQclInvalidArguments = "Invalid arguments.";

// One parameter of an entry: its type, the qualifier the prototype help shows ("const" or ""),
// its name and help text.
struct QclArgSpec {
  std::int32_t type = kQclVoid;
  const char* qualifier = "";
  const char* name = "";
  const char* help = nullptr;
};

// One step of a conversion plan: the conversion number (0 none, else 1 to 13) and whether
// components are joined into a composite (else a composite is split).
struct QclPlanStep {
  int conversion = 0;
  bool join = false;
};

// Depth limit of the matching.
inline constexpr int kQclMatchDepth = 100;

// Whether the values fit the parameters; with a plan given it receives one step per parameter,
// with a cost given the total cost of the conversions.
bool qcl_match_args(const QclValue* given, std::size_t given_count, const QclArgSpec* specs,
                    std::size_t spec_count, std::vector<QclPlanStep>* plan, int depth,
                    std::uint32_t* cost);

// Applies a plan to the argument list in place (joins and splits).
void qcl_apply_plan(std::vector<QclValue>& args, const std::vector<QclPlanStep>& plan);

// The text of a result: nothing for void, else " -> " and the value and "\n".
std::string qcl_result_text(const QclValue& value);
// Prints the result on the console.
void qcl_print_result(const QclValue& value);

// Writes a text on the command-line console.
void qcl_out(std::string_view text);

}  // namespace quelm::qsl
