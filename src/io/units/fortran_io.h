// Formatted and list-directed input and output on units and on strings (internal files).
//
//   write_fmt(unit, "(I5,3G13.7)", n, x, y, z);
//   read_fmt(unit, "(A80)", text_ref(name, 80));
//   std::string s = fmt_string("(F8.3)", value);
//
// Output items: integers, reals (float and double stay distinct), bool, text
// (std::string / std::string_view / const char*), and spans of numbers, which expand to their
// elements. Input items: references to int, std::int64_t, float, double, bool, a TextRef
// (`text_ref`) and spans of numbers. Every call returns an IOSTAT; the message of a failure is
// `last_io_message()`. A write to a unit that fails (the file system's refusal, or an editing
// that wrote no record) is also kept with the unit: its close fails and names the file, and the
// failure is noted for the work in hand, whether or not the writer looked at the status here.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "io/units/fortran_format.h"

namespace quelm::io {

// A character variable of `length` characters as an input item.
inline TextRef text_ref(std::string& s, int length) { return TextRef{&s, length}; }

namespace detail {

inline void add_out(std::vector<OutValue>& v, std::int32_t x) { v.emplace_back(x); }
inline void add_out(std::vector<OutValue>& v, std::int64_t x) { v.emplace_back(x); }
inline void add_out(std::vector<OutValue>& v, float x) { v.emplace_back(x); }
inline void add_out(std::vector<OutValue>& v, double x) { v.emplace_back(x); }
inline void add_out(std::vector<OutValue>& v, bool x) { v.emplace_back(x); }
inline void add_out(std::vector<OutValue>& v, std::string_view x) { v.emplace_back(x); }
inline void add_out(std::vector<OutValue>& v, const std::string& x) { v.emplace_back(std::string_view(x)); }
inline void add_out(std::vector<OutValue>& v, const char* x) { v.emplace_back(std::string_view(x)); }
template <class T>
void add_out(std::vector<OutValue>& v, std::span<const T> xs) {
  for (const T& x : xs) add_out(v, x);
}
template <class T>
void add_out(std::vector<OutValue>& v, std::span<T> xs) {
  for (const T& x : xs) add_out(v, x);
}
template <class T>
void add_out(std::vector<OutValue>& v, const std::vector<T>& xs) {
  for (const T& x : xs) add_out(v, x);
}

inline void add_in(std::vector<InRef>& v, std::int32_t& x) { v.emplace_back(&x); }
inline void add_in(std::vector<InRef>& v, std::int64_t& x) { v.emplace_back(&x); }
inline void add_in(std::vector<InRef>& v, float& x) { v.emplace_back(&x); }
inline void add_in(std::vector<InRef>& v, double& x) { v.emplace_back(&x); }
inline void add_in(std::vector<InRef>& v, bool& x) { v.emplace_back(&x); }
inline void add_in(std::vector<InRef>& v, TextRef x) { v.emplace_back(x); }
template <class T>
void add_in(std::vector<InRef>& v, std::span<T> xs) {
  for (T& x : xs) add_in(v, x);
}
template <class T>
void add_in(std::vector<InRef>& v, std::vector<T>& xs) {
  for (T& x : xs) add_in(v, x);
}

template <class... A>
std::vector<OutValue> out_list(const A&... a) {
  std::vector<OutValue> v;
  (add_out(v, a), ...);
  return v;
}
template <class... A>
std::vector<InRef> in_list(A&&... a) {
  std::vector<InRef> v;
  (add_in(v, a), ...);
  return v;
}

int write_result(int unit, WriteResult&& r);
int read_result(ReadResult&& r);

// Input records from a unit.
class UnitSource : public RecordSource {
 public:
  explicit UnitSource(int unit) : unit_(unit) {}
  int next_record(std::string& line) override;
  std::string failure() const override;

 private:
  int unit_;
};

}  // namespace detail

// The message of the last failed input or output operation.
const std::string& last_io_message();

template <class... A>
int write_fmt(int unit, std::string_view format, const A&... a) {
  auto items = detail::out_list(a...);
  return detail::write_result(unit, format_write(Format(format), items));
}
template <class... A>
int write_fmt(int unit, const Format& format, const A&... a) {
  auto items = detail::out_list(a...);
  return detail::write_result(unit, format_write(format, items));
}
template <class... A>
int write_list(int unit, const A&... a) {
  auto items = detail::out_list(a...);
  return detail::write_result(unit, list_write(items));
}
template <class... A>
int read_fmt(int unit, std::string_view format, A&&... a) {
  auto items = detail::in_list(std::forward<A>(a)...);
  detail::UnitSource source(unit);
  return detail::read_result(format_read(Format(format), source, items));
}
template <class... A>
int read_fmt(int unit, const Format& format, A&&... a) {
  auto items = detail::in_list(std::forward<A>(a)...);
  detail::UnitSource source(unit);
  return detail::read_result(format_read(format, source, items));
}
template <class... A>
int read_list(int unit, A&&... a) {
  auto items = detail::in_list(std::forward<A>(a)...);
  detail::UnitSource source(unit);
  return detail::read_result(list_read(source, items));
}

// Internal write: the records the output list makes, joined by "\n".
template <class... A>
std::string fmt_string(std::string_view format, const A&... a) {
  auto items = detail::out_list(a...);
  WriteResult r = format_write(Format(format), items);
  std::string out;
  for (std::size_t i = 0; i < r.records.size(); ++i) {
    if (i) out += '\n';
    out += r.records[i];
  }
  return out;
}
// A number of a script's text in the fixed form of `width` columns with `decimals` decimals
// (Fw.d); where it does not fit, with as many decimals as fit, and beyond that in the exponent
// form (1PEw.d) of the same width. A field too narrow for its value would be w asterisks, which
// the script language cannot read (the magnet block of the PM design, whose ten columns a steel
// shaft's conductivity overflows; the model script export keeps the plain F13.3 of its
// thirteen columns, which overflow only from 10^9 on). A float is laid out as a float item, a
// double as a double one.
template <class T>
std::string script_number(T value, int width, int decimals) {
  const std::string w = std::to_string(width);
  for (int d = decimals; d >= 0; --d) {
    std::string s = fmt_string("( F" + w + "." + std::to_string(d) + " )", value);
    if (s.find('*') == std::string::npos) return s;
  }
  return fmt_string("( 1PE" + w + "." + std::to_string(std::max(width - 7, 0)) + " )", value);
}

// A stored real of a script in the G editing of `width` columns and `digits` significant
// digits (Gw.d) where that text reads back (as the script reads it: a double, then the float)
// to the same float, so that a value the form holds keeps its layout byte for byte; a value
// that Gw.d would round is written with as many more significant digits as reading it back
// needs (Gw.d of larger d, the same columns), and where no G form of the width holds them, as
// its shortest text that reads back, right-justified in the width (the most digits the width
// takes when even that is wider). A value that is not finite is left to Gw.d.
std::string script_g_number(float value, int width, int digits);
// The same for a value of a fixed-point field, `decimals` decimals in `width` columns (Fw.d):
// Fw.d where it reads back within a float's precision of the value (a stored float, or one
// scaled, as metres to millimetres), else Fw.d of the fewest more decimals that do (the same
// columns), else the float's shortest text that reads back, right-justified; Fw.d where none
// fits or the value is not finite.
std::string script_f_number(double value, int width, int decimals);

// Internal read from one record.
template <class... A>
int read_string(std::string_view text, std::string_view format, A&&... a) {
  auto items = detail::in_list(std::forward<A>(a)...);
  StringSource source({std::string(text)});
  return detail::read_result(format_read(Format(format), source, items));
}
template <class... A>
int read_string_list(std::string_view text, A&&... a) {
  auto items = detail::in_list(std::forward<A>(a)...);
  StringSource source({std::string(text)});
  return detail::read_result(list_read(source, items));
}

}  // namespace quelm::io
