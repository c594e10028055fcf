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

std::uint64_t fnv1a(const std::string& bytes) {
  std::uint64_t h = 14695981039346656037ull;
  for (char c : bytes) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return h;
}

struct Files {
  std::uint64_t data = 0;   // the model's data file (.I7)
  std::uint64_t index = 0;  // its index file (.A7)
};

// The digests of the model files as the templates built them before their code was
// restructured.
const std::map<std::string, Files>& expected() {
  static const std::map<std::string, Files> table = {
      {"STATOR_1", {2795070293647275082ull, 16548057203790068782ull}},
      {"STATOR_2", {10020639227611095032ull, 10990764279365917002ull}},
      {"STATOR_3", {18254011511554278402ull, 3416980162574144058ull}},
      {"STA/ROT_3", {13605837749580118823ull, 3416980162574144058ull}},
      {"STATOR_4", {17756852573395145553ull, 7181560744008976495ull}},
      {"STATOR_5", {8728690442917575014ull, 3023924955980031596ull}},
      {"STATOR_7", {16545471270699115174ull, 1560790930624269529ull}},
      {"STAT/ROT_7", {2069303478982388379ull, 8262997773371387467ull}},
      {"STATOR_BG", {17195672938951215781ull, 9799217583922651033ull}},
      {"STATOR_KS1", {1394535218782285610ull, 16571834197091091198ull}},
      {"STATOR_KS2", {12322848903230650880ull, 6633818943297241955ull}},
      {"STATOR_KS3", {17084860153842430058ull, 5238713201491907849ull}},
      {"STATOR_KW", {6883438648420144735ull, 9364077867677266716ull}},
      {"STATOR_ASYN", {12440042197952039249ull, 13822436243998950755ull}},
      {"STATOR_flswi", {1912212610110273737ull, 2962681950753358857ull}},
      {"STATOR3_Linear", {11172444729955030220ull, 12258318258590785998ull}},
      {"Stator_OFRUN", {15285575841262736234ull, 11770634417322177513ull}},
      {"Stator_S41", {5149574078865357626ull, 11770634417322177513ull}},
      {"STATOR_SR", {11903688361037557685ull, 14249738297874280001ull}},
      {"STATOR_6_MAGN", {9303065253841615937ull, 12804681721025571266ull}},
      {"ROTOR_1", {6011714232023103206ull, 7571314575842005653ull}},
      {"ROTOR_2", {3587309623223576093ull, 2596210378922010130ull}},
      {"ROTOR_3", {4278834834154319237ull, 11265457452990182217ull}},
      {"ROTOR_4", {13266814963047236996ull, 11265457452990182217ull}},
      {"ROTOR_5", {11354774051918050731ull, 16599674989896854840ull}},
      {"ROTOR_8", {16393331488154133002ull, 1681456637135052496ull}},
      {"ROTOR_ASYN", {3274025864543083753ull, 14855452512729158775ull}},
      {"ROTOR_KS2", {16983994468764984648ull, 16501446963368426205ull}},
      {"ROTOR_KS3", {1248283103754357524ull, 325573966687612027ull}},
      {"ROTOR_SR", {4820674439382632707ull, 6880537284318025010ull}},
      {"ROTOR_SR_ASYN", {1712433786791484892ull, 12542051616189571709ull}},
      {"JOCH_WELLE", {12482421971994939260ull, 18075587195186481384ull}},
      {"ROT_HSM", {13317942210291690386ull, 10860390115807157435ull}},
      {"Rotor_FC", {6540183595996306376ull, 14468634647483706778ull}},
      {"Rotor_FC2", {17944980058185980584ull, 14252023074884361857ull}},
      {"HOLE_TEETH", {3117692745625290677ull, 6597704466415709753ull}},
      {"HOLE_GENERAL", {7554822308255933921ull, 17114302251065894697ull}},
      {"HOLE_MULTI", {142625102417060232ull, 13344162500584730140ull}},
      {"MAGNET", {2438167613739943461ull, 13039390616475946573ull}},
      {"MAGNET_N", {14367921872537735077ull, 14199135075987610503ull}},
      {"MAGNET_SHELL", {15389724674457045700ull, 10597421346801478692ull}},
      {"Magnets_EMB", {13934096209685926ull, 11781388009095783573ull}},
      {"Magnet-Sector", {5493912136555455956ull, 15033561491858198791ull}},
      {"Magnet-VAC", {17732576854352245841ull, 943701262056087296ull}},
      {"Magnet_BG", {7302231496023741043ull, 11142730145612601755ull}},
      {"M-Sector-Lin", {16896213302689011891ull, 10046011174912499146ull}},
      {"Magnet in Iron", {11791188512960494651ull, 15033561491858198791ull}},
      {"Magnet Iron 2", {12788011816373018106ull, 14154739601307053720ull}},
      {"Magnet Iron 3", {1159898401811552254ull, 14154739601307053720ull}},
      {"Magnet Iron 4", {8604313223362881891ull, 16855495464321123261ull}},
      {"Magnet Iron 5", {4680135437825127119ull, 10239313539301181539ull}},
      {"Magnet Iron V", {12889826935610701844ull, 15033561491858198791ull}},
      {"Magnet+Reluct", {3865875757322800029ull, 13744704844619606020ull}},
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
