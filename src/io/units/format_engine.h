// Internals of the formatted editing engine, shared by its parser (format_parse.cpp), its
// output editors (format_write.cpp) and its input editors (format_read.cpp). Callers use
// fortran_format.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "io/units/fortran_format.h"

namespace quelm::io::format_engine {

enum class Op : std::uint8_t {
  GroupBegin,  // n(...): `repeat` times; `partner` is the index of its GroupEnd
  GroupEnd,    // `partner` is the index of its GroupBegin
  // Data edit descriptors.
  I,   // Iw, Iw.m (m in `d`)
  F,   // Fw.d
  E,   // Ew.d, Ew.dEe
  EN,  // ENw.d, ENw.dEe
  ES,  // ESw.d, ESw.dEe
  D,   // Dw.d
  G,   // Gw, Gw.d, Gw.dEe, G0, G0.d
  A,   // A, Aw
  L,   // Lw
  // Control and character string edit descriptors.
  Literal,    // '...', "..." or nH...: `text`
  Right,      // nX, TRn: `n` positions to the right
  Left,       // TLn
  Tab,        // Tn: to position n
  Scale,      // kP: scale factor `n`
  SignDefault,   // S
  SignPlus,      // SP
  SignSuppress,  // SS
  BlankNull,     // BN
  BlankZero,     // BZ
  Colon,         // ':'
  Slash,         // '/', `repeat` records
  NoAdvance,     // '$' or '\'
};

inline bool is_data(Op op) { return op >= Op::I && op <= Op::L; }

struct Node {
  Op op = Op::Literal;
  int repeat = 1;
  int w = -1;  // field width; -1 when not given
  int d = -1;  // digits after the point (I: minimum digits); -1 when not given
  int e = -1;  // exponent digits; -1 when not given
  int n = 0;   // positions of X/T/TL/TR, factor of P
  int partner = -1;
  std::string text;
};

}  // namespace quelm::io::format_engine

namespace quelm::io {

struct Format::Impl {
  std::string spec;
  std::vector<format_engine::Node> nodes;
  int reversion = 0;                 // where a rescan of the format starts
  bool reversion_has_data = false;   // the rescanned part holds a data edit descriptor
  std::string error;
};

}  // namespace quelm::io

namespace quelm::io::format_engine {

// Walks the nodes of a format: groups are expanded with their repeat counts, data edit
// descriptors and slashes are returned once per repetition.
//
// A format such as "(I3,999999999(999999999(SP)))" could keep a statement busy without end;
// after kMaxIdleSteps nodes without a data transfer the walk stops and `runaway()` is true.
class Cursor {
 public:
  static constexpr long kMaxIdleSteps = 1'000'000;
  static constexpr const char* kRunawayMessage = "Format repeats too often without transferring data";

  explicit Cursor(const Format::Impl& format) : f_(format) {}
  // The next node, or nullptr at the end of the format (or when the walk ran away).
  const Node* next();
  // Starts the rescan of the format after its end was reached (format reversion).
  void revert();
  // The caller transferred an item.
  void transferred() { idle_ = 0; }
  bool runaway() const { return idle_ > kMaxIdleSteps; }

 private:
  struct Loop {
    int begin;
    int left;
  };
  const Format::Impl& f_;
  int pc_ = 0;
  int left_ = 0;  // repetitions still due of the node at pc_ (0: not started)
  long idle_ = 0;
  std::vector<Loop> loops_;
};

enum class SignMode { Default, Plus, Suppress };

// The Fortran type name of an output or input item, for messages.
const char* type_name_of(const OutValue& v);
const char* type_name_of(const InRef& v);

}  // namespace quelm::io::format_engine
