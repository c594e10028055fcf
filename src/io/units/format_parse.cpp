// Parsing of format specifications into the node list that the editors walk, and the walk
// itself (groups, repeat counts, reversion), shared by output and input.
//
// Blanks are ignored outside character strings; commas between items may be left out where
// no ambiguity arises, as the Fortran runtime allows. Error texts are those of the gfortran
// runtime, followed by the format and the position of the fault.
#include <cctype>
#include <climits>

#include "io/units/format_engine.h"

namespace quelm::io {

using format_engine::Node;
using format_engine::Op;

namespace {

// Widths, digits and positions beyond this are refused: they would only allocate memory.
constexpr long kMaxFieldWidth = 100000;

// A recursive descent over one cursor, i_: list() calls item(), and item() calls list() again for
// a nested group. Nodes are appended flat, in source order. A method that returns false has either
// recorded a fault in out_.error or, in control() and data_descriptor(), merely declined the
// letter, so callers look at the error text to tell the two apart.
class Parser {
 public:
  Parser(std::string_view spec, Format::Impl& out) : s_(spec), out_(out) {}

  void run() {
    skip_blanks();
    if (at_end() || s_[i_] != '(') {
      fail("Missing initial left parenthesis in format");
      return;
    }
    // The outer parenthesis is consumed here and gets no GroupBegin node, so an unnested item sits
    // at depth 0 in the scan below.
    ++i_;
    if (!list(0)) return;
    // Text after the closing parenthesis is ignored.
    int last_group = -1;
    // Finds the last group that opens at depth 0, which is where the format restarts when items
    // remain. For (I5,2(F8.3,A)) the nodes are I5, GroupBegin, F8.3, A, GroupEnd, so reversion is
    // 1. It points at the GroupBegin itself, so the count 2 applies again.
    int depth = 0;
    for (int k = 0; k < static_cast<int>(out_.nodes.size()); ++k) {
      const Node& n = out_.nodes[k];
      if (n.op == Op::GroupBegin) {
        if (depth == 0) last_group = k;
        ++depth;
      } else if (n.op == Op::GroupEnd) {
        --depth;
      }
    }
    out_.reversion = last_group < 0 ? 0 : last_group;
    // Recorded because a restart over nodes without a data descriptor could never consume an item;
    // format_read reports an error instead of reverting then.
    for (std::size_t k = out_.reversion; k < out_.nodes.size(); ++k)
      if (format_engine::is_data(out_.nodes[k].op)) out_.reversion_has_data = true;
  }

 private:
  bool at_end() const { return i_ >= s_.size(); }
  void skip_blanks() {
    while (!at_end() && (s_[i_] == ' ' || s_[i_] == '\t')) ++i_;
  }
  // Looks without consuming: i_ is left on the character itself, so a following ++i_ steps over
  // it. Letters come back in upper case and the end of the text as a zero character.
  char peek() {
    skip_blanks();
    return at_end() ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(s_[i_])));
  }
  // Reports the fault at character `at` (0-based).
  bool fail_at(std::size_t at, const char* text) {
    i_ = at;
    return fail(text);
  }
  // Only the first fault is kept, since a caller further out may report again. The result is
  // always false so that callers can return it directly.
  bool fail(const char* text) {
    if (out_.error.empty()) {
      out_.error = std::string(text) + " \"" + std::string(s_) + "\" at character " +
                   std::to_string(std::min(i_, s_.size()) + 1);
    }
    return false;
  }

  // An unsigned decimal number, blanks allowed between its digits; -1 when none is there.
  long number() {
    skip_blanks();
    if (at_end() || !std::isdigit(static_cast<unsigned char>(s_[i_]))) return -1;
    long v = 0;
    while (true) {
      // Skipping blanks inside the loop makes "1 2X" the same as "12X", and also leaves i_ on the
      // descriptor letter after the number.
      skip_blanks();
      if (at_end() || !std::isdigit(static_cast<unsigned char>(s_[i_]))) break;
      v = v * 10 + (s_[i_] - '0');
      // Clamping keeps a long run of digits castable to int, and the clamped value is still above
      // kMaxFieldWidth, so width() refuses it.
      if (v > INT_MAX) v = INT_MAX;
      ++i_;
    }
    return v;
  }

  // Checks only the upper bound, before the cast; callers must already have dealt with the -1 that
  // number() gives for no digits. On failure the target is left as it was.
  bool width(long v, int& to) {
    if (v > kMaxFieldWidth) return fail("Field width too large in format");
    to = static_cast<int>(v);
    return true;
  }

  // The items of a list up to and including its closing parenthesis.
  bool list(int depth) {
    // Tracks commas only: (,I5) and (I5,,I5) are refused, while (I5 I5) and a comma just before
    // the closing parenthesis pass.
    bool item_before = false;
    while (true) {
      char c = peek();
      if (c == '\0') return fail("Unexpected end of format string");
      if (c == ')') {
        ++i_;
        return true;
      }
      if (c == ',') {
        if (!item_before) return fail("Unexpected element ',' in format");
        ++i_;
        item_before = false;
        continue;
      }
      if (!item(depth)) return false;
      item_before = true;
    }
  }

  // The leading number is read before the letter because its meaning depends on it: a scale factor
  // for P, a length for H, a distance for X, otherwise a repeat count. The value -1 stands for no
  // number.
  bool item(int depth) {
    std::size_t start = i_;
    int sign = 0;
    char c = peek();
    if (c == '+' || c == '-') {
      sign = c == '-' ? -1 : 1;
      ++i_;
    }
    long count = number();
    c = peek();
    // A sign belongs to a scale factor alone, so -2P is accepted and +3I5 is not. The cursor goes
    // back to the start of the item so that the reported position covers the sign.
    if (sign != 0 && (count < 0 || c != 'P')) {
      i_ = start;
      return fail("Expected P edit descriptor in format");
    }
    if (c == 'P') {
      if (count < 0) return fail("P descriptor requires leading scale factor");
      ++i_;
      Node n;
      n.op = Op::Scale;
      if (count > kMaxFieldWidth) return fail("Field width too large in format");
      n.n = static_cast<int>(sign < 0 ? -count : count);
      out_.nodes.push_back(n);
      return true;
    }
    // Must come after the P branch: 0P is a valid scale factor, while a zero count is refused for
    // everything else.
    if (count == 0) return fail("Expected P edit descriptor in format");
    int repeat = count < 0 ? 1 : static_cast<int>(count);
    switch (c) {
      case '(': {
        ++i_;
        // The index is kept rather than a reference, because the nested list() appends to the same
        // vector and may reallocate it. The partner links can be set only once the end is known.
        int begin = static_cast<int>(out_.nodes.size());
        Node b;
        b.op = Op::GroupBegin;
        b.repeat = repeat;
        out_.nodes.push_back(b);
        if (!list(depth + 1)) return false;
        Node e;
        e.op = Op::GroupEnd;
        e.partner = begin;
        out_.nodes[begin].partner = static_cast<int>(out_.nodes.size());
        out_.nodes.push_back(e);
        return true;
      }
      // The count is a distance, not a repeat: 5X becomes one move of 5 columns and a bare X a
      // move of 1.
      case 'X': {
        ++i_;
        Node n;
        n.op = Op::Right;
        if (!width(repeat, n.n)) return false;
        out_.nodes.push_back(n);
        return true;
      }
      case 'H': {
        if (count < 0) return fail("Unexpected element 'H' in format");
        ++i_;
        // Hollerith text is counted, not delimited, so blanks and quotes in it are data: 3HA B
        // gives "A B". The length is checked first, and the subtraction cannot wrap because i_ has
        // only just passed the H.
        if (s_.size() - i_ < static_cast<std::size_t>(count)) {
          i_ = s_.size();
          return fail("Unexpected end of format string");
        }
        Node n;
        n.op = Op::Literal;
        n.text = std::string(s_.substr(i_, count));
        i_ += count;
        out_.nodes.push_back(n);
        return true;
      }
      case '/': {
        ++i_;
        Node n;
        n.op = Op::Slash;
        n.repeat = repeat;
        out_.nodes.push_back(n);
        return true;
      }
      default:
        break;
    }
    // With a count in front only data descriptors remain possible, so 2T5 is refused here without
    // trying control().
    if (count >= 0) {
      if (data_descriptor(c, repeat)) return true;
      if (!out_.error.empty()) return false;
      return fail("Expected P edit descriptor in format");
    }
    return control(c) || (out_.error.empty() && data_descriptor(c, 1)) ||
           (out_.error.empty() && unexpected(c));
  }

  // Quotes the character as it is written in the format, since c has been through peek() and is in
  // upper case.
  bool unexpected(char c) {
    std::string text = "Unexpected element '";
    text += at_end() ? c : s_[i_];
    text += "' in format";
    return fail(text.c_str());
  }

  // Control descriptors that take no repeat count; false when `c` starts none of them.
  bool control(char c) {
    Node n;
    switch (c) {
      case '\'':
      case '"':
        return literal(s_[i_]);
      case ':':
        ++i_;
        n.op = Op::Colon;
        break;
      case '$':
      case '\\':
        ++i_;
        n.op = Op::NoAdvance;
        break;
      case 'T': {
        ++i_;
        char k = peek();
        n.op = Op::Tab;
        if (k == 'L' || k == 'R') {
          ++i_;
          n.op = k == 'L' ? Op::Left : Op::Right;
        }
        // Blanks are passed before the position is noted, so an error points at the place where
        // the number should start. The test below covers both a missing number and zero.
        skip_blanks();
        std::size_t at = i_;
        long v = number();
        if (v <= 0) return fail_at(at, "Positive integer required in format");
        if (!width(v, n.n)) return false;
        break;
      }
      case 'S': {
        ++i_;
        char k = peek();
        n.op = Op::SignDefault;
        if (k == 'P' || k == 'S') {
          ++i_;
          n.op = k == 'P' ? Op::SignPlus : Op::SignSuppress;
        }
        break;
      }
      case 'B': {
        ++i_;
        char k = peek();
        if (k != 'N' && k != 'Z') return unexpected(k);
        ++i_;
        n.op = k == 'N' ? Op::BlankNull : Op::BlankZero;
        break;
      }
      case 'P':
        return fail("P descriptor requires leading scale factor");
      default:
        return false;
    }
    out_.nodes.push_back(n);
    return true;
  }

  // Reads raw characters instead of using peek(), which would drop blanks and change case. A
  // doubled quote stands for one: 'it''s' yields it's.
  bool literal(char quote) {
    ++i_;
    std::string text;
    while (true) {
      if (at_end()) return fail("Unterminated character constant in format");
      char ch = s_[i_++];
      if (ch == quote) {
        if (!at_end() && s_[i_] == quote) {
          text += quote;
          ++i_;
          continue;
        }
        break;
      }
      text += ch;
    }
    Node n;
    n.op = Op::Literal;
    n.text = std::move(text);
    out_.nodes.push_back(n);
    return true;
  }

  // ".d" after a width; fails when the period or the digits are missing.
  bool digits_after_period(Node& n) {
    if (peek() != '.') return fail("Period required in format");
    ++i_;
    long d = number();
    if (d < 0) return fail("Nonnegative width required in format");
    return width(d, n.d);
  }

  // The exponent part is optional, and an E after the digits is always taken as one. Without a
  // comma, E12.4E10.2 therefore reads as exponent width 10 and then fails at the second period.
  bool exponent_width(Node& n) {
    if (peek() != 'E') return true;
    ++i_;
    long e = number();
    if (e <= 0) return fail("Positive exponent width required in format");
    return width(e, n.e);
  }

  // For a letter that is no data descriptor it returns false with no error and i_ unmoved, which
  // lets item() choose the message.
  bool data_descriptor(char c, int repeat) {
    Node n;
    n.repeat = repeat;
    switch (c) {
      case 'I':
        n.op = Op::I;
        break;
      case 'F':
        n.op = Op::F;
        break;
      case 'E':
        n.op = Op::E;
        break;
      case 'D':
        n.op = Op::D;
        break;
      case 'G':
        n.op = Op::G;
        break;
      case 'A':
        n.op = Op::A;
        break;
      case 'L':
        n.op = Op::L;
        break;
      default:
        return false;
    }
    ++i_;
    // The second letter has to be taken before the width, or EN and ES would fail as an E without
    // a number.
    if (n.op == Op::E) {
      char k = peek();
      if (k == 'N' || k == 'S') {
        ++i_;
        n.op = k == 'N' ? Op::EN : Op::ES;
      }
    }
    skip_blanks();
    std::size_t at = i_;
    long w = number();
    switch (n.op) {
      case Op::A:
        if (w == 0) return fail_at(at, "Zero width in format descriptor");
        // A without a width is valid and leaves n.w at its default, which format_read tests as
        // negative to use the item's own length.
        if (w > 0 && !width(w, n.w)) return false;
        break;
      case Op::L:
        if (w <= 0) return fail("Positive width required in format");
        if (!width(w, n.w)) return false;
        break;
      case Op::I:
        if (w < 0) return fail("Nonnegative width required in format");
        if (!width(w, n.w)) return false;
        if (peek() == '.') {
          ++i_;
          long m = number();
          if (m < 0) return fail("Nonnegative width required in format");
          if (!width(m, n.d)) return false;
        }
        break;
      case Op::F:
      case Op::D:
        if (w < 0) return fail("Nonnegative width required in format");
        if (!width(w, n.w) || !digits_after_period(n)) return false;
        break;
      case Op::E:
      case Op::EN:
      case Op::ES:
        if (w < 0) return fail("Nonnegative width required in format");
        if (!width(w, n.w) || !digits_after_period(n) || !exponent_width(n)) return false;
        break;
      case Op::G:
        if (w < 0) return fail("Nonnegative width required in format");
        if (!width(w, n.w)) return false;
        // Only a zero width may stand alone, as in G0; with G10 the period and digits are
        // required.
        if (w == 0) {
          if (peek() == '.') {
            ++i_;
            long d = number();
            if (d < 0) return fail("Nonnegative width required in format");
            if (!width(d, n.d) || !exponent_width(n)) return false;
          }
        } else if (!digits_after_period(n) || !exponent_width(n)) {
          return false;
        }
        break;
      default:
        break;
    }
    out_.nodes.push_back(n);
    return true;
  }

  std::string_view s_;
  Format::Impl& out_;
  std::size_t i_ = 0;
};

}  // namespace

Format::Format(std::string_view spec) : impl_(std::make_unique<Impl>()) {
  // The text is copied first because Parser keeps only a view of it and must look at storage that
  // Impl owns.
  impl_->spec = std::string(spec);
  Parser(impl_->spec, *impl_).run();
  // A fault can leave a GroupBegin without its GroupEnd, so the partial list is dropped rather
  // than left for a Cursor to walk.
  if (!impl_->error.empty()) impl_->nodes.clear();
}

// The destructor and moves are defined here, where Impl is a complete type, as unique_ptr needs
// for deleting it.
Format::~Format() = default;
Format::Format(Format&&) noexcept = default;
Format& Format::operator=(Format&&) noexcept = default;

// A moved-from Format has a null impl_, so it counts as not ok, and error() has a text of its own
// for that state.
bool Format::ok() const { return impl_ && impl_->error.empty(); }

const std::string& Format::error() const {
  static const std::string moved_from = "Format specification was moved away";
  return impl_ ? impl_->error : moved_from;
}

namespace format_engine {

// Advances to the next node the caller must act on, handling group nodes itself. A null result
// means either the end of the format or too many steps without a transfer; the caller asks
// runaway() which it was.
const Node* Cursor::next() {
  const auto& nodes = f_.nodes;
  while (pc_ < static_cast<int>(nodes.size())) {
    if (++idle_ > kMaxIdleSteps) return nullptr;
    const Node& n = nodes[pc_];
    if (n.op == Op::GroupBegin) {
      loops_.push_back({pc_, n.repeat});
      ++pc_;
      continue;
    }
    if (n.op == Op::GroupEnd) {
      Loop& loop = loops_.back();
      // Goes back to the node after GroupBegin, since visiting GroupBegin again would push a
      // second loop. For a repeat of 2, left goes 2, 1 (jump back), 0 (pop and go on).
      if (--loop.left > 0) {
        pc_ = loop.begin + 1;
      } else {
        loops_.pop_back();
        ++pc_;
      }
      continue;
    }
    if (n.repeat > 1) {
      // The same node is handed out repeat times while pc_ stays put: for 3I5, left_ runs 3, 2, 1,
      // 0 and pc_ moves on at 0.
      if (left_ == 0) left_ = n.repeat;
      if (--left_ == 0) ++pc_;
      return &n;
    }
    ++pc_;
    return &n;
  }
  return nullptr;
}

// Leaves idle_ running, so the step limit also holds across reversions.
void Cursor::revert() {
  pc_ = f_.reversion;
  left_ = 0;
  loops_.clear();
}

// Relies on the order of the alternatives in OutValue, as its twin below does for InRef: two
// integers, two reals, logical, text.
const char* type_name_of(const OutValue& v) {
  switch (v.index()) {
    case 0:
    case 1:
      return "INTEGER";
    case 2:
    case 3:
      return "REAL";
    case 4:
      return "LOGICAL";
    default:
      return "CHARACTER";
  }
}

const char* type_name_of(const InRef& v) {
  switch (v.index()) {
    case 0:
    case 1:
      return "INTEGER";
    case 2:
    case 3:
      return "REAL";
    case 4:
      return "LOGICAL";
    default:
      return "CHARACTER";
  }
}

}  // namespace format_engine
}  // namespace quelm::io
