// A design file of MAKRO_AUTO's layout for the tests: line n is a value line with the value
// text given for it, or a plain line; blocks and names where given.
#pragma once

#include <array>
#include <map>
#include <string>

#include "base/text_helpers.h"

namespace quelm::calc::makro_test {

// Line n as the pre-dimensioning writes it: "Z<n>", the label, "=" in column 25, the value
// right-justified in columns 26 to 45, "!" and a comment.
inline std::string value_line(int n, const std::string& value) {
  std::string head = (n < 100 ? "Z" : "") + std::to_string(n);
  head = blank_pad(head + " label", 24) + "=";
  std::string v = value.size() < 20 ? std::string(20 - value.size(), ' ') + value : value;
  return head + v + "! comment";
}

// Lines 1..count: values where `values` names them, the texts of `texts` verbatim.
inline std::string design_text(const std::map<int, std::string>& values,
                               const std::map<int, std::string>& texts = {}, int count = 230) {
  std::string out;
  for (int n = 1; n <= count; ++n) {
    if (auto t = texts.find(n); t != texts.end())
      out += t->second;
    else if (auto v = values.find(n); v != values.end())
      out += value_line(n, v->second);
    else
      out += "line " + std::to_string(n);
    out += "\n";
  }
  return out;
}

// MAKRO_ASYN's design file of an induction machine of 24 stator and 18 rotor slots, 4 poles and
// 3 phases, 10 turns of 10 A, with linear iron: the coil span and the node-density
// coefficients of stator, rotor and inner part as given.
inline std::string asyn_design_text(double span, std::array<double, 3> coefficients = {20, 4, 1}) {
  std::string text;
  auto value = [&](const std::string& label, double v) {
    text += label + " = " + std::to_string(v) + " ! comment\n";
  };
  for (int n = 1; n <= 9; ++n) text += "header " + std::to_string(n) + "\n";
  value("version", 1.0);
  const std::string banner = "----------\n";
  text += banner + "machine\n" + banner;
  for (double v : {0.5, 200.0, 120.0, 40.0}) value("A", v);
  text += banner + "stator\n" + banner;
  for (double v : {24.0, 0.8, 2.5, 1.5, 8.0, 10.0, 0.0, 1.0, 7.0, 1.0, 7.0}) value("B", v);
  text += banner + "rotor\n" + banner;
  for (double v : {18.0, 1.5, 0.8, 3.0, 3.0, 1.0, 1.5, 5.0, 3.0, 1.0, 10.0, 1.0}) value("C", v);
  text += banner + "inner part\n" + banner;
  for (int k = 0; k < 6; ++k) value("D", 0.0);
  text += banner + "materials\n" + banner;
  text += "Blech_ST                 dummy\nBlech_RO                 dummy\n";
  text += banner + "winding\n" + banner;
  for (double v : {10.0, span, 2.0, 10.0, 3.0}) value("E", v);
  text += banner + "nodes\n" + banner;
  for (double v : coefficients) value("F", v);
  return text + "EOF\n";
}

}  // namespace quelm::calc::makro_test
