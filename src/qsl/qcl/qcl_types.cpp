/*
 * Builds typed values, finds the conversions that fit a list of given arguments to a list of
 * parameter types, carries them out, and turns results into console text. Matching and converting
 * are separate passes: qcl_match_args looks only at types and records steps, then qcl_apply_plan
 * rewrites the argument vector by those steps. Both index the same conversion table, so a plan is
 * only meaningful for the argument list it was made from. Output goes through the print hook held
 * in the shared state.
 */
#include "qsl/qcl/qcl_types.h"

#include <cstdio>
#include <limits>

#include "qsl/runtime/qsl_conventions.h"
#include "qsl/runtime/qsl_state.h"

namespace quelm::qsl {

namespace {

// A conversion between a composite type and `count` values of a component type.
struct Conversion {
  // With a count of 1 both sides are scalars, yet the row still works both ways: join makes the
  // composite side, split the component side.
  std::int32_t composite;
  std::int32_t component;
  int count;
  // Charged per component: two ints joined to a point cost 2 * 3 = 6, two floats 2 * 2 = 4.
  std::uint32_t cost;
};

// In table order; the conversion number is the index plus one.
constexpr Conversion kConversions[] = {
    {kQclLong, kQclInt, 1, 0},      {kQclPoint, kQclFloat, 2, 2},  {kQclPoint, kQclDouble, 2, 2},
    {kQclPoint, kQclInt, 2, 3},     {kQclLine, kQclPoint, 2, 2},   {kQclLine, kQclFloat, 4, 2},
    {kQclLine, kQclDouble, 4, 2},   {kQclLine, kQclInt, 4, 3},     {kQclDouble, kQclFloat, 1, 1},
    {kQclFloat, kQclInt, 1, 1},     {kQclDouble, kQclInt, 1, 1},   {kQclFloat, kQclLong, 1, 1},
    {kQclDouble, kQclLong, 1, 1},
};

// The scalar components of a value as doubles (x, y; x0, y0, x1, y1; or the number).
std::vector<double> components_of(const QclValue& v) {
  switch (v.type) {
    case kQclPoint: return {v.p.x, v.p.y};
    case kQclLine: return {v.l.x1, v.l.y1, v.l.x2, v.l.y2};
    case kQclFloat: return {v.f};
    case kQclDouble: return {v.d};
    case kQclInt:
    case kQclLong: return {static_cast<double>(v.i)};
    // Text and void have no components, so widened, which takes the first one, must not be given
    // them.
    default: return {};
  }
}

// A scalar of the type from a double: integers truncated toward zero (a value beyond their
// range at its limit, not a number 0), floats rounded.
QclValue scalar(std::int32_t type, double x) {
  switch (type) {
    case kQclFloat: return qcl_float(static_cast<float>(x));
    case kQclDouble: return qcl_double(x);
    case kQclInt: return qcl_int(qsl_trunc(x));
    default: return qcl_long(qsl_trunc(x));
  }
}

// Components of a float are widened from their 4-byte values.
double widened(const QclValue& v) { return components_of(v).front(); }

// The caller guarantees count parts, each of the component type; the matcher has checked both.
QclValue join(const Conversion& c, const QclValue* parts) {
  if (c.composite == kQclLine && c.component == kQclPoint)
    return qcl_line({parts[0].p.x, parts[0].p.y, parts[1].p.x, parts[1].p.y});
  if (c.composite == kQclPoint) return qcl_point({widened(parts[0]), widened(parts[1])});
  if (c.composite == kQclLine)
    return qcl_line({widened(parts[0]), widened(parts[1]), widened(parts[2]), widened(parts[3])});
  return scalar(c.composite, widened(parts[0]));
}

// The reverse of join. Narrowing happens here too: a double given for an int parameter uses the
// double/int row and is truncated.
std::vector<QclValue> split(const Conversion& c, const QclValue& whole) {
  std::vector<QclValue> parts;
  if (c.composite == kQclLine && c.component == kQclPoint) {
    parts.push_back(qcl_point({whole.l.x1, whole.l.y1}));
    parts.push_back(qcl_point({whole.l.x2, whole.l.y2}));
    return parts;
  }
  for (double x : components_of(whole)) parts.push_back(scalar(c.component, x));
  return parts;
}

}  // namespace

const char* qcl_type_name(std::int32_t type) {
  static constexpr const char* kNames[] = {"void",   "char*", "int",    "float",
                                           "double", "long",  "tpoint", "tline"};
  // The type code is the index, so the names must stay in the order of the codes. A code out of
  // range gives an empty string, not null.
  return type >= 0 && type <= kQclLine ? kNames[type] : "";
}

namespace {

template <class T>
QclValue make_value(std::int32_t type, T QclValue::*field, T v) {
  QclValue r;
  r.type = type;
  r.*field = v;
  return r;
}

}  // namespace

QclValue qcl_int(std::int32_t v) { return make_value(kQclInt, &QclValue::i, v); }
// Long shares the 32-bit field with int; only the type code tells them apart.
QclValue qcl_long(std::int32_t v) { return make_value(kQclLong, &QclValue::i, v); }
QclValue qcl_float(float v) { return make_value(kQclFloat, &QclValue::f, v); }
QclValue qcl_double(double v) { return make_value(kQclDouble, &QclValue::d, v); }
QclValue qcl_point(TPoint p) { return make_value(kQclPoint, &QclValue::p, p); }
QclValue qcl_line(TLine l) { return make_value(kQclLine, &QclValue::l, l); }
QclValue qcl_text(std::string_view s) {
  QclValue r;
  r.type = kQclString;
  r.text = s;
  return r;
}

// Settles the front of both lists with one step, then recurses on the rest; depth limits the
// number of steps. Three ints for a point and a float take row 4 (cost 6) and row 10 (cost 1),
// total 7. On failure neither plan nor cost is written, except that the end case below sets cost
// to 0.
bool qcl_match_args(const QclValue* given, std::size_t n, const QclArgSpec* specs, std::size_t m,
                    std::vector<QclPlanStep>* plan, int depth, std::uint32_t* cost) {
  // Lists match only if both run out together; a leftover on either side, or depth used up with
  // items left, is a mismatch.
  if (n == 0 || m == 0 || depth == 0) {
    if (cost) *cost = 0;
    return n == 0 && m == 0;
  }
  std::uint32_t best = std::numeric_limits<std::uint32_t>::max();
  bool chosen = false;
  QclPlanStep choice;
  std::size_t rest_given = 0, rest_spec = 0;
  std::uint32_t rest_cost = 0;
  if (given[0].type == specs[0].type &&
      qcl_match_args(given + 1, n - 1, specs + 1, m - 1, nullptr, depth - 1, &rest_cost)) {
    best = rest_cost;
    chosen = true;
    choice = {};
    rest_given = 1;
    rest_spec = 1;
  }
  // A pair of types stands at most once in the table, so at most one row fits the front; the total
  // cost serves to compare different parameter lists.
  for (std::size_t k = 0; k < std::size(kConversions); ++k) {
    const Conversion& c = kConversions[k];
    const auto count = static_cast<std::size_t>(c.count);
    const std::uint32_t step_cost = c.cost * static_cast<std::uint32_t>(c.count);
    if (c.composite == specs[0].type && n >= count) {
      // All joined arguments must have the same component type: a float and an int do not make a
      // point.
      bool all = true;
      for (std::size_t j = 0; j < count; ++j) all = all && given[j].type == c.component;
      if (all && qcl_match_args(given + count, n - count, specs + 1, m - 1, nullptr, depth - 1,
                                &rest_cost) &&
          step_cost + rest_cost < best) {
        best = step_cost + rest_cost;
        chosen = true;
        choice = {static_cast<int>(k + 1), true};
        rest_given = count;
        rest_spec = 1;
      }
    }
    // The opposite direction: one given composite fills several parameters, as a line does for two
    // points.
    if (c.composite == given[0].type && m >= count) {
      bool all = true;
      for (std::size_t j = 0; j < count; ++j) all = all && specs[j].type == c.component;
      if (all && qcl_match_args(given + 1, n - 1, specs + count, m - count, nullptr, depth - 1,
                                &rest_cost) &&
          step_cost + rest_cost < best) {
        best = step_cost + rest_cost;
        chosen = true;
        choice = {static_cast<int>(k + 1), false};
        rest_given = 1;
        rest_spec = count;
      }
    }
  }
  if (!chosen) return false;
  if (cost) *cost = best;
  // The trials above pass no plan, so rejected branches leave no steps. The rest is matched again
  // with the same depth, and therefore succeeds, to append its steps in order.
  if (plan) {
    plan->push_back(choice);
    qcl_match_args(given + rest_given, n - rest_given, specs + rest_spec, m - rest_spec, plan,
                   depth - 1, nullptr);
  }
  return true;
}

// Index always stands on the first argument not yet handled, and moves past what a step produced,
// so converted values are not converted twice.
void qcl_apply_plan(std::vector<QclValue>& args, const std::vector<QclPlanStep>& plan) {
  std::size_t index = 0;
  for (const QclPlanStep& step : plan) {
    // Row numbers start at 1, which leaves 0 for an argument passed unchanged.
    if (step.conversion == 0) {
      ++index;
      continue;
    }
    const Conversion& c = kConversions[step.conversion - 1];
    const auto count = static_cast<std::size_t>(c.count);
    if (step.join) {
      const QclValue whole = join(c, args.data() + index);
      const auto first = args.begin() + static_cast<std::ptrdiff_t>(index);
      args.erase(first, first + static_cast<std::ptrdiff_t>(count));
      // The position is taken from begin() again because erase invalidated the earlier iterator.
      args.insert(args.begin() + static_cast<std::ptrdiff_t>(index), whole);
      ++index;
    } else {
      const std::vector<QclValue> parts = split(c, args[index]);
      const auto at = args.begin() + static_cast<std::ptrdiff_t>(index);
      args.erase(at);
      args.insert(args.begin() + static_cast<std::ptrdiff_t>(index), parts.begin(), parts.end());
      index += parts.size();
    }
  }
}

std::string qcl_result_text(const QclValue& v) {
  if (v.type == kQclVoid) return {};
  char buffer[256] = "";
  // Coordinates are rounded to 4-byte precision before printing: 16777217 shows as
  // 16777216.000000.
  const auto f = [](double x) { return static_cast<double>(static_cast<float>(x)); };
  switch (v.type) {
    // Text bypasses the fixed buffer, so its length is not limited.
    case kQclString: return " -> " + v.text + "\n";
    case kQclInt:
    case kQclLong: std::snprintf(buffer, sizeof buffer, "%d", v.i); break;
    case kQclFloat: std::snprintf(buffer, sizeof buffer, "%f", static_cast<double>(v.f)); break;
    case kQclDouble: std::snprintf(buffer, sizeof buffer, "%f", v.d); break;
    case kQclPoint: std::snprintf(buffer, sizeof buffer, "pc(%f,%f)", f(v.p.x), f(v.p.y)); break;
    case kQclLine:
      std::snprintf(buffer, sizeof buffer, "lc(%f,%f,%f,%f)", f(v.l.x1), f(v.l.y1), f(v.l.x2),
                    f(v.l.y2));
      break;
    default: break;
  }
  return std::string(" -> ") + buffer + "\n";
}

void qcl_print_result(const QclValue& value) { qcl_out(qcl_result_text(value)); }

void qcl_out(std::string_view text) {
  const auto& print = qsl_state().console.print;
  // Without a print hook the text is dropped silently.
  if (print) print(text);
}

}  // namespace quelm::qsl
