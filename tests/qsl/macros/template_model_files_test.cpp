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
// feet of their teeth in the tooth-foot list; STATOR_4, which sets the air-gap order of the FE
// control data, since with those data established before it (the defaults, the solver's
// iteration controls and the FE-contr-data set in the file; the mesh as before).
const std::map<std::string, Files>& expected() {
  static const std::map<std::string, Files> table = {
      {"STATOR_1", {6151965914783975188ull, 16548057203790068782ull}},
      {"STATOR_2", {4649914406727203336ull, 10990764279365917002ull}},
      {"STATOR_3", {14719875854396362684ull, 3416980162574144058ull}},
      {"STA/ROT_3", {9637303897222043413ull, 3416980162574144058ull}},
      {"STATOR_4", {9730697732421357490ull, 7181560744008976495ull}},
      {"STATOR_5", {17474506555932894010ull, 3023924955980031596ull}},
      {"STATOR_7", {13053752391211826731ull, 1560790930624269529ull}},
      {"STAT/ROT_7", {16673367651037246452ull, 8262997773371387467ull}},
      {"STATOR_BG", {11036025268836241157ull, 9799217583922651033ull}},
      {"STATOR_KS1", {16698461776593600309ull, 16571834197091091198ull}},
      {"STATOR_KS2", {17623737490267937182ull, 6633818943297241955ull}},
      {"STATOR_KS3", {8368340561131818254ull, 5238713201491907849ull}},
      {"STATOR_KW", {10167158294292709456ull, 9364077867677266716ull}},
      {"STATOR_ASYN", {3317848459576088200ull, 13822436243998950755ull}},
      {"STATOR_flswi", {18110671594629020689ull, 2962681950753358857ull}},
      {"STATOR3_Linear", {5103767591676701010ull, 12258318258590785998ull}},
      {"Stator_OFRUN", {1448740864492753939ull, 11770634417322177513ull}},
      {"Stator_S41", {15151746774651240691ull, 11770634417322177513ull}},
      {"STATOR_SR", {9026853973206032239ull, 14249738297874280001ull}},
      {"STATOR_6_MAGN", {16886517130004290066ull, 12804681721025571266ull}},
      {"ROTOR_1", {3275093342735949585ull, 7571314575842005653ull}},
      {"ROTOR_2", {7083665104162390631ull, 2596210378922010130ull}},
      {"ROTOR_3", {12331291185320012505ull, 11265457452990182217ull}},
      {"ROTOR_4", {10924228844673371207ull, 11265457452990182217ull}},
      {"ROTOR_5", {15733142592768142270ull, 16599674989896854840ull}},
      {"ROTOR_8", {17617972253693877175ull, 1681456637135052496ull}},
      {"ROTOR_ASYN", {9598245244988916979ull, 14855452512729158775ull}},
      {"ROTOR_KS2", {8009710238131242808ull, 16501446963368426205ull}},
      {"ROTOR_KS3", {10427435642657158551ull, 325573966687612027ull}},
      {"ROTOR_SR", {327757344288442287ull, 6880537284318025010ull}},
      {"ROTOR_SR_ASYN", {17465955051111743036ull, 12542051616189571709ull}},
      {"JOCH_WELLE", {2395825496093051139ull, 18075587195186481384ull}},
      {"ROT_HSM", {13961785890793337354ull, 10860390115807157435ull}},
      {"Rotor_FC", {15115725988927804980ull, 14468634647483706778ull}},
      {"Rotor_FC2", {8931223390012836599ull, 14252023074884361857ull}},
      {"HOLE_TEETH", {6146757535151586185ull, 6597704466415709753ull}},
      {"HOLE_GENERAL", {8466231258056337229ull, 17114302251065894697ull}},
      {"HOLE_MULTI", {4523372531256712590ull, 13344162500584730140ull}},
      {"MAGNET", {5121145430782766541ull, 13039390616475946573ull}},
      {"MAGNET_N", {4233240525011170981ull, 14199135075987610503ull}},
      {"MAGNET_SHELL", {1991593226568533715ull, 10597421346801478692ull}},
      {"Magnets_EMB", {1191806584781593727ull, 11781388009095783573ull}},
      {"Magnet-Sector", {5945471079101768324ull, 15033561491858198791ull}},
      {"Magnet-VAC", {3448770643129325740ull, 943701262056087296ull}},
      {"Magnet_BG", {9291001814893717305ull, 11142730145612601755ull}},
      {"M-Sector-Lin", {12618442848609381297ull, 10046011174912499146ull}},
      {"Magnet in Iron", {17242585230631808837ull, 15033561491858198791ull}},
      {"Magnet Iron 2", {13092609285465954801ull, 14154739601307053720ull}},
      {"Magnet Iron 3", {8595738099741303428ull, 14154739601307053720ull}},
      {"Magnet Iron 4", {13035192744833047727ull, 16855495464321123261ull}},
      {"Magnet Iron 5", {3701070086714691111ull, 10239313539301181539ull}},
      {"Magnet Iron V", {8121540759886345345ull, 15033561491858198791ull}},
      {"Magnet+Reluct", {16802164680488341940ull, 13744704844619606020ull}},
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
