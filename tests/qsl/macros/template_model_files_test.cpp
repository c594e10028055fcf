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
      {"STATOR_1", {15425397660723587924ull, 16548057203790068782ull}},
      {"STATOR_2", {16288921260708391528ull, 10990764279365917002ull}},
      {"STATOR_3", {12785112518378885884ull, 3416980162574144058ull}},
      {"STA/ROT_3", {9615962891144821813ull, 3416980162574144058ull}},
      {"STATOR_4", {3429067603255468684ull, 7181560744008976495ull}},
      {"STATOR_5", {17974126450050590938ull, 3023924955980031596ull}},
      {"STATOR_7", {14721153272500456331ull, 1560790930624269529ull}},
      {"STAT/ROT_7", {5778631421304959156ull, 8262997773371387467ull}},
      {"STATOR_BG", {542216148406828037ull, 9799217583922651033ull}},
      {"STATOR_KS1", {11358987497051499125ull, 16571834197091091198ull}},
      {"STATOR_KS2", {11448495366478131742ull, 6633818943297241955ull}},
      {"STATOR_KS3", {3569746469896867982ull, 5238713201491907849ull}},
      {"STATOR_KW", {13076901133369569360ull, 9364077867677266716ull}},
      {"STATOR_ASYN", {16628191593849182376ull, 13822436243998950755ull}},
      {"STATOR_flswi", {2355369291591579281ull, 2962681950753358857ull}},
      {"STATOR3_Linear", {10003640691252888466ull, 12258318258590785998ull}},
      {"Stator_OFRUN", {10065472277488467891ull, 11770634417322177513ull}},
      {"Stator_S41", {8233714485689836243ull, 11770634417322177513ull}},
      {"STATOR_SR", {18271708604497594575ull, 14249738297874280001ull}},
      {"STATOR_6_MAGN", {10913754190305811922ull, 12804681721025571266ull}},
      {"ROTOR_1", {11493355471986947025ull, 7571314575842005653ull}},
      {"ROTOR_2", {14611869281319161063ull, 2596210378922010130ull}},
      {"ROTOR_3", {10791412801160884729ull, 11265457452990182217ull}},
      {"ROTOR_4", {15702667034452854535ull, 11265457452990182217ull}},
      {"ROTOR_5", {3186924783846055518ull, 16599674989896854840ull}},
      {"ROTOR_8", {4880219270831812951ull, 1681456637135052496ull}},
      {"ROTOR_ASYN", {4880254089862360723ull, 14855452512729158775ull}},
      {"ROTOR_KS2", {4248372702366157464ull, 16501446963368426205ull}},
      {"ROTOR_KS3", {7580895480185419127ull, 325573966687612027ull}},
      {"ROTOR_SR", {11004979785840009967ull, 6880537284318025010ull}},
      {"ROTOR_SR_ASYN", {1712433786791484892ull, 12542051616189571709ull}},
      {"JOCH_WELLE", {12908692686535159747ull, 18075587195186481384ull}},
      {"ROT_HSM", {14046329411915493258ull, 10860390115807157435ull}},
      {"Rotor_FC", {5693871578051972692ull, 14468634647483706778ull}},
      {"Rotor_FC2", {14127283892000381943ull, 14252023074884361857ull}},
      {"HOLE_TEETH", {12147814704342376969ull, 6597704466415709753ull}},
      {"HOLE_GENERAL", {4475951473900342861ull, 17114302251065894697ull}},
      {"HOLE_MULTI", {5358952986717586062ull, 13344162500584730140ull}},
      {"MAGNET", {2762769759420942541ull, 13039390616475946573ull}},
      {"MAGNET_N", {5445276283293107717ull, 14199135075987610503ull}},
      {"MAGNET_SHELL", {10363326593348782419ull, 10597421346801478692ull}},
      {"Magnets_EMB", {15136569723470769183ull, 11781388009095783573ull}},
      {"Magnet-Sector", {9259138225517538037ull, 15033561491858198791ull}},
      {"Magnet-VAC", {2641424112195523372ull, 943701262056087296ull}},
      {"Magnet_BG", {16198136919430923289ull, 11142730145612601755ull}},
      {"M-Sector-Lin", {8562651819166006961ull, 10046011174912499146ull}},
      {"Magnet in Iron", {3187697094635552965ull, 15033561491858198791ull}},
      {"Magnet Iron 2", {6628996892571743857ull, 14154739601307053720ull}},
      {"Magnet Iron 3", {17330935091203854980ull, 14154739601307053720ull}},
      {"Magnet Iron 4", {3189078727578698511ull, 16855495464321123261ull}},
      {"Magnet Iron 5", {12756387140676320615ull, 10239313539301181539ull}},
      {"Magnet Iron V", {1680061049706491585ull, 15033561491858198791ull}},
      {"Magnet+Reluct", {16839592530290163540ull, 13744704844619606020ull}},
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
