// The catalogue of parameter texts of the macros: for every template, data sheet and
// calculation macro its names, title, count of parameter lines and the texts of its lines.
// Line k labels par(k) of the macro's argument record; lines after the count are hints and
// fillers ("--") that the callers which take all 30 lines still receive. The data live in
// param_text_catalogue.cpp; `input_text` (param_texts.h) looks them up.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace quelm::model {

// How a catalogue line gets its text.
enum class CatalogueLineKind {
  Stored,       // the text as stored (the polar text instead in polar models, if given)
  PhaseLimit,   // "Number of Phases m  <= " with the largest number of phases, formatted
};

struct CatalogueLine {
  int number = 0;                     // 1..30
  const char* text = "";              // trailing blanks cut
  const char* polar_text = nullptr;   // the text for a polar model (coord_system 2), if other
  CatalogueLineKind kind = CatalogueLineKind::Stored;
};

struct CatalogueEntry {
  std::array<const char*, 3> names{};  // unused places nullptr
  const char* title = "";              // blank titles are ""
  int count = 0;                       // number of parameter lines
  std::span<const CatalogueLine> lines{};
  int filler_last = 0;                 // lines count+1..filler_last not in `lines` hold "--"
  const char* polar_title = nullptr;   // the title for a polar model, if other
  const char* second_name_title = nullptr;  // the title when names[1] was asked, if other
};

// The entries in the order of comparison.
std::span<const CatalogueEntry> param_text_catalogue();

// The macros that have no parameter texts: asking for them gives no lines and no message.
std::span<const char* const> names_without_texts();

// The unit the catalogue gives the script variable `name` ("m.airgap"): the text between the
// brackets just before the variable on the first line that names it ("mm", "Deg; mm", "A");
// empty when no line names it, or none with a unit.
std::string catalogue_unit(std::string_view name);

// The largest number of phases of the AC winding generator (shown in its phase-count line).
inline constexpr int kMaxWindingPhases = 200;

}  // namespace quelm::model
