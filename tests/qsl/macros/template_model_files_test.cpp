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
// feet of their teeth in the tooth-foot list; MAGNET since with the mark of the rotor it built
// (the record of the stator and rotor marks, the index file as before); MAGNET_SHELL since with
// its housing named "PMag" like the magnets' subregions (the data file alone).
const std::map<std::string, Files>& expected() {
  static const std::map<std::string, Files> table = {
      {"STATOR_1", {17565699083974981682ull, 16548057203790068782ull}},
      {"STATOR_2", {15688413880928705454ull, 10990764279365917002ull}},
      {"STATOR_3", {17256940715765430470ull, 3416980162574144058ull}},
      {"STA/ROT_3", {14108606211562798219ull, 3416980162574144058ull}},
      {"STATOR_4", {5731940834381087668ull, 7181560744008976495ull}},
      {"STATOR_5", {2434072456058383960ull, 3023924955980031596ull}},
      {"STATOR_7", {13262853208025609209ull, 1560790930624269529ull}},
      {"STAT/ROT_7", {878605563080228986ull, 8262997773371387467ull}},
      {"STATOR_BG", {1334810054167766391ull, 9799217583922651033ull}},
      {"STATOR_KS1", {10749326827575550315ull, 16571834197091091198ull}},
      {"STATOR_KS2", {11226438336115545828ull, 6633818943297241955ull}},
      {"STATOR_KS3", {12853329108951896988ull, 5238713201491907849ull}},
      {"STATOR_KW", {7160719578609433894ull, 9364077867677266716ull}},
      {"STATOR_ASYN", {3569591404262271386ull, 13822436243998950755ull}},
      {"STATOR_flswi", {2906607810378645623ull, 2962681950753358857ull}},
      {"STATOR3_Linear", {15173640639719664828ull, 12258318258590785998ull}},
      {"Stator_OFRUN", {15048773692944428205ull, 11770634417322177513ull}},
      {"Stator_S41", {18197759959432855629ull, 11770634417322177513ull}},
      {"STATOR_SR", {7727238674320335393ull, 14249738297874280001ull}},
      {"STATOR_6_MAGN", {5033342384277127296ull, 12804681721025571266ull}},
      {"ROTOR_1", {9775123284243975649ull, 7571314575842005653ull}},
      {"ROTOR_2", {11679954331132260637ull, 2596210378922010130ull}},
      {"ROTOR_3", {2996225975588178971ull, 11265457452990182217ull}},
      {"ROTOR_4", {6041424130088816597ull, 11265457452990182217ull}},
      {"ROTOR_5", {5781356707043427656ull, 16599674989896854840ull}},
      {"ROTOR_8", {14837347433144564589ull, 1681456637135052496ull}},
      {"ROTOR_ASYN", {17222432180484968429ull, 14855452512729158775ull}},
      {"ROTOR_KS2", {16152485679960685506ull, 16501446963368426205ull}},
      {"ROTOR_KS3", {9003944871186003089ull, 325573966687612027ull}},
      {"ROTOR_SR", {11313342875030591473ull, 6880537284318025010ull}},
      {"ROTOR_SR_ASYN", {10144602181972444026ull, 12542051616189571709ull}},
      {"JOCH_WELLE", {3482695458688909493ull, 18075587195186481384ull}},
      {"ROT_HSM", {7788901514200566656ull, 10860390115807157435ull}},
      {"Rotor_FC", {7387905347157484346ull, 14468634647483706778ull}},
      {"Rotor_FC2", {14965513900243369165ull, 14252023074884361857ull}},
      {"HOLE_TEETH", {14294941988514027671ull, 6597704466415709753ull}},
      {"HOLE_GENERAL", {7562720501179529371ull, 17114302251065894697ull}},
      {"HOLE_MULTI", {231046074350369552ull, 13344162500584730140ull}},
      {"MAGNET", {523116528953202408ull, 13039390616475946573ull}},
      {"MAGNET_N", {5224503135665743427ull, 14199135075987610503ull}},
      {"MAGNET_SHELL", {5735413841094410236ull, 10597421346801478692ull}},
      {"Magnets_EMB", {11329312797992159149ull, 11781388009095783573ull}},
      {"Magnet-Sector", {1245204052795112090ull, 15033561491858198791ull}},
      {"Magnet-VAC", {11608882574858917766ull, 943701262056087296ull}},
      {"Magnet_BG", {16543108305474861835ull, 11142730145612601755ull}},
      {"M-Sector-Lin", {14991332098189598583ull, 10046011174912499146ull}},
      {"Magnet in Iron", {16476706576417802219ull, 15033561491858198791ull}},
      {"Magnet Iron 2", {1288487704972946363ull, 14154739601307053720ull}},
      {"Magnet Iron 3", {4962910928073062666ull, 14154739601307053720ull}},
      {"Magnet Iron 4", {1094093441564661721ull, 16855495464321123261ull}},
      {"Magnet Iron 5", {15546613050682572613ull, 10239313539301181539ull}},
      {"Magnet Iron V", {12259452314485591391ull, 15033561491858198791ull}},
      {"Magnet+Reluct", {11732313968122634610ull, 13744704844619606020ull}},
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
