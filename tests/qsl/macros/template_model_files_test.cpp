// Every template, built from its default set as a designer builds it, saves the model file it
// always saved: the bytes of the data file and of the index file against the digests below.
// The guard of work on the templates' code that must not change what they build (a layout
// split into parts, a template moved into its record): nodes, elements, chains,
// superelements, subregions, windings, boundary conditions and the parameter record are all in
// the file. A change that means to move a mesh (the front generator's fill, a template's
// layout mended) regenerates the table from the lines the failing cases print.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

#include "model/db/model_db.h"
#include "qsl/macros/template_default_cases.h"

namespace quelm::qsl::test {
namespace template_model_files_test {

using template_default_cases::Case;
using template_default_cases::case_name;
using template_default_cases::kCases;

// FNV-1a over the bytes. A loop of plain pointers: the test files build unoptimised, where the
// string's iterators (a call per byte and operator) took most of the suite's time.
std::uint64_t fnv1a(const std::string& bytes) {
  std::uint64_t h = 14695981039346656037ull;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  for (const unsigned char* end = p + bytes.size(); p != end; ++p) {
    h ^= *p;
    h *= 1099511628211ull;
  }
  return h;
}

struct Files {
  std::uint64_t data = 0;   // the model's data file (.I7)
  std::uint64_t index = 0;  // its index file (.A7)
};

// The digests of the model files as the templates built them before their code was
// restructured; the stators of the two slot generators (and the holes in one) since with the
// feet of their teeth in the tooth-foot list.
const std::map<std::string, Files>& expected() {
  static const std::map<std::string, Files> table = {
      {"STATOR_1", {13390988615206434861ull, 16548057203790068782ull}},
      {"STATOR_2", {16042634935235419713ull, 10990764279365917002ull}},
      {"STATOR_3", {3106181194902221845ull, 3416980162574144058ull}},
      {"STA/ROT_3", {8653605958433479356ull, 3416980162574144058ull}},
      {"STATOR_4", {16510564292844701613ull, 7181560744008976495ull}},
      {"STATOR_5", {1511356920072101287ull, 3023924955980031596ull}},
      {"STATOR_7", {14388253973344837038ull, 1560790930624269529ull}},
      {"STAT/ROT_7", {4399090937663420877ull, 8262997773371387467ull}},
      {"STATOR_BG", {6285050839003818268ull, 9799217583922651033ull}},
      {"STATOR_KS1", {13343738636688523948ull, 16571834197091091198ull}},
      {"STATOR_KS2", {5400569575328150427ull, 6633818943297241955ull}},
      {"STATOR_KS3", {12858065197337886963ull, 5238713201491907849ull}},
      {"STATOR_KW", {5521961784795904193ull, 9364077867677266716ull}},
      {"STATOR_ASYN", {5424385195856746257ull, 13822436243998950755ull}},
      {"STATOR_flswi", {3453052175030720164ull, 2962681950753358857ull}},
      {"STATOR3_Linear", {15124370754599399319ull, 12258318258590785998ull}},
      {"Stator_OFRUN", {13252289666381882130ull, 11770634417322177513ull}},
      {"Stator_S41", {1627150440946484050ull, 11770634417322177513ull}},
      {"STATOR_SR", {6550512742986473314ull, 14249738297874280001ull}},
      {"STATOR_6_MAGN", {4302075097822618683ull, 12804681721025571266ull}},
      {"ROTOR_1", {818683897079175532ull, 7571314575842005653ull}},
      {"ROTOR_2", {556577836767551478ull, 2596210378922010130ull}},
      {"ROTOR_3", {7981809078294722280ull, 11265457452990182217ull}},
      {"ROTOR_4", {15464667617517458686ull, 11265457452990182217ull}},
      {"ROTOR_5", {948742589678522915ull, 16599674989896854840ull}},
      {"ROTOR_8", {12913761711955990110ull, 1681456637135052496ull}},
      {"ROTOR_ASYN", {17860556486884704894ull, 14855452512729158775ull}},
      {"ROTOR_KS2", {9248752415505003753ull, 16501446963368426205ull}},
      {"ROTOR_KS3", {17532001021788734634ull, 325573966687612027ull}},
      {"ROTOR_SR", {4356631811391230554ull, 6880537284318025010ull}},
      {"ROTOR_SR_ASYN", {853824616862667441ull, 12542051616189571709ull}},
      {"JOCH_WELLE", {4004927940828798406ull, 18075587195186481384ull}},
      {"ROT_HSM", {12109169236091821835ull, 10860390115807157435ull}},
      {"Rotor_FC", {9179285935435044777ull, 14468634647483706778ull}},
      {"Rotor_FC2", {2325706085223871826ull, 14252023074884361857ull}},
      {"HOLE_TEETH", {5537454202714578388ull, 6597704466415709753ull}},
      {"HOLE_GENERAL", {5354372480840102476ull, 17114302251065894697ull}},
      {"HOLE_MULTI", {9738822788134154879ull, 13344162500584730140ull}},
      {"MAGNET", {956664731182361516ull, 13039390616475946573ull}},
      {"MAGNET_N", {6969200912028486484ull, 14199135075987610503ull}},
      {"MAGNET_SHELL", {7493604054023296102ull, 10597421346801478692ull}},
      {"Magnets_EMB", {1810309079820725678ull, 11781388009095783573ull}},
      {"Magnet-Sector", {11838006149688155713ull, 15033561491858198791ull}},
      {"Magnet-VAC", {10360483302546933261ull, 943701262056087296ull}},
      {"Magnet_BG", {15773319447024221224ull, 11142730145612601755ull}},
      {"M-Sector-Lin", {6803589515565705256ull, 10046011174912499146ull}},
      {"Magnet in Iron", {1624812253341460772ull, 15033561491858198791ull}},
      {"Magnet Iron 2", {15859647671289120776ull, 14154739601307053720ull}},
      {"Magnet Iron 3", {17817413331565725897ull, 14154739601307053720ull}},
      {"Magnet Iron 4", {15115465006814234910ull, 16855495464321123261ull}},
      {"Magnet Iron 5", {14086534059509557918ull, 10239313539301181539ull}},
      {"Magnet Iron V", {15667220431499326084ull, 15033561491858198791ull}},
      {"Magnet+Reluct", {11214733323957763429ull, 13744704844619606020ull}},
  };
  return table;
}

class TemplateModelFile : public template_default_cases::TemplateDefaultBuild,
                          public ::testing::WithParamInterface<Case> {};

TEST_P(TemplateModelFile, IsTheFileTheTemplateAlwaysSaved) {
  const Case& c = GetParam();
  build(c);
  if (HasFatalFailure()) return;
  ASSERT_EQ(logged("save_model('cont')"), "");
  const std::string data = quelm::test::read_file(file("t.I7"));
  const std::string index = quelm::test::read_file(file("t.A7"));
  ASSERT_FALSE(data.empty());
  ASSERT_FALSE(index.empty());
  const Files got{fnv1a(data), fnv1a(index)};
  char row[160];
  std::snprintf(row, sizeof row, "      {\"%s\", {%lluull, %lluull}},", c.name,
                static_cast<unsigned long long>(got.data),
                static_cast<unsigned long long>(got.index));
  const auto it = expected().find(c.name);
  ASSERT_NE(it, expected().end()) << "no digest for this template; its row:\n" << row;
  EXPECT_EQ(got.data, it->second.data) << "the model's data file changed; its row now:\n"
                                       << row;
  EXPECT_EQ(got.index, it->second.index) << "the model's index file changed; its row now:\n"
                                         << row;
}

INSTANTIATE_TEST_SUITE_P(Templates, TemplateModelFile, ::testing::ValuesIn(kCases), case_name);

}  // namespace template_model_files_test
}  // namespace quelm::qsl::test
