// Numbers in the fields of a text file that other programs write (spreadsheet lines, DXF
// value lines, mesh files, list files): one field read as one decimal number, exponents
// included, or refused with what it holds.
//
//   double v = 0;
//   const NumberField got = read_number_field(" 1.5e1 ", v);   // kNumber, v = 15
//   if (got != NumberField::kNumber)
//     refuse(number_field_fault(got, text) + " (" + file_line_text(path, line) + ")");
#pragma once

#include <string>
#include <string_view>

namespace quelm::io {

// What a field holds where a number is expected.
enum class NumberField {
  kNumber,     // a finite number, in the range of the value it is read into
  kNoNumber,   // anything else: an empty field, a word, a number with a stray character
  kNotFinite,  // "nan", "inf", "infinity" (any case, with a sign) or a number beyond the range
};

// Reads the whole field, blanks and tabs around it aside: an optional sign, digits with an
// optional decimal point (at least one digit), and an optional exponent of a letter e, E, d or
// D (as Fortran writes it) with an optional sign and digits. The value is correctly rounded;
// one too small for the type is 0. `value` is changed only for kNumber.
NumberField read_number_field(std::string_view field, double& value);
NumberField read_number_field(std::string_view field, float& value);

// The words of a refusal: "a number is not finite", or "\"abc\" is not a number" (the field
// without its surrounding blanks, at most 40 characters, "an empty field" when there is
// nothing); empty for kNumber.
std::string number_field_fault(NumberField kind, std::string_view field);

}  // namespace quelm::io
