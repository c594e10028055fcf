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
      {"STATOR_1", {10715829701277428831ull, 16548057203790068782ull}},
      {"STATOR_2", {17087651034629043475ull, 10990764279365917002ull}},
      {"STATOR_3", {12038551775512375803ull, 3416980162574144058ull}},
      {"STA/ROT_3", {12213067041176410662ull, 3416980162574144058ull}},
      {"STATOR_4", {13586538480639147001ull, 7181560744008976495ull}},
      {"STATOR_5", {4470764779891769545ull, 3023924955980031596ull}},
      {"STATOR_7", {7236305723853432056ull, 1560790930624269529ull}},
      {"STAT/ROT_7", {6616056777634105935ull, 8262997773371387467ull}},
      {"STATOR_BG", {11237741074393123810ull, 9799217583922651033ull}},
      {"STATOR_KS1", {14428647853394710638ull, 16571834197091091198ull}},
      {"STATOR_KS2", {6777979959600546565ull, 6633818943297241955ull}},
      {"STATOR_KS3", {13408676026634694621ull, 5238713201491907849ull}},
      {"STATOR_KW", {352032821996080475ull, 9364077867677266716ull}},
      {"STATOR_ASYN", {10598708587868605839ull, 13822436243998950755ull}},
      {"STATOR_flswi", {12904487673700365174ull, 2962681950753358857ull}},
      {"STATOR3_Linear", {6277725221607405045ull, 12258318258590785998ull}},
      {"Stator_OFRUN", {16854044824795757688ull, 11770634417322177513ull}},
      {"Stator_S41", {9893826010472206120ull, 11770634417322177513ull}},
      {"STATOR_SR", {7978691580030162008ull, 14249738297874280001ull}},
      {"STATOR_6_MAGN", {4274833112538321549ull, 12804681721025571266ull}},
      {"ROTOR_1", {9504428327901088302ull, 7571314575842005653ull}},
      {"ROTOR_2", {12384912560567842888ull, 2596210378922010130ull}},
      {"ROTOR_3", {12768918089278158510ull, 11265457452990182217ull}},
      {"ROTOR_4", {9893577351978983424ull, 11265457452990182217ull}},
      {"ROTOR_5", {7763789514146062937ull, 16599674989896854840ull}},
      {"ROTOR_8", {17694591696704877264ull, 1681456637135052496ull}},
      {"ROTOR_ASYN", {3826504613311092828ull, 14855452512729158775ull}},
      {"ROTOR_KS2", {16401435015515921551ull, 16501446963368426205ull}},
      {"ROTOR_KS3", {15464033746321060712ull, 325573966687612027ull}},
      {"ROTOR_SR", {4852793384050672648ull, 6880537284318025010ull}},
      {"ROTOR_SR_ASYN", {2756036493198562067ull, 12542051616189571709ull}},
      {"JOCH_WELLE", {11281395657175801252ull, 18075587195186481384ull}},
      {"ROT_HSM", {13651862894511566797ull, 10860390115807157435ull}},
      {"Rotor_FC", {1118824854846621923ull, 14468634647483706778ull}},
      {"Rotor_FC2", {7955844559029979844ull, 14252023074884361857ull}},
      {"HOLE_TEETH", {17585010551034894046ull, 6597704466415709753ull}},
      {"HOLE_GENERAL", {557367859157110294ull, 17114302251065894697ull}},
      {"HOLE_MULTI", {2317242600992701309ull, 13344162500584730140ull}},
      {"MAGNET", {13597688053581909670ull, 13039390616475946573ull}},
      {"MAGNET_N", {8814395333628920054ull, 14199135075987610503ull}},
      {"MAGNET_SHELL", {12545859108764599040ull, 10597421346801478692ull}},
      {"Magnets_EMB", {11989232058127355048ull, 11781388009095783573ull}},
      {"Magnet-Sector", {15619797359333089651ull, 15033561491858198791ull}},
      {"Magnet-VAC", {11017143958202993531ull, 943701262056087296ull}},
      {"Magnet_BG", {15220756310500573654ull, 11142730145612601755ull}},
      {"M-Sector-Lin", {2280726011998691962ull, 10046011174912499146ull}},
      {"Magnet in Iron", {8408429146471167590ull, 15033561491858198791ull}},
      {"Magnet Iron 2", {10887514135299330910ull, 14154739601307053720ull}},
      {"Magnet Iron 3", {5740766131191298427ull, 14154739601307053720ull}},
      {"Magnet Iron 4", {16192334372100458668ull, 16855495464321123261ull}},
      {"Magnet Iron 5", {15790799045619981296ull, 10239313539301181539ull}},
      {"Magnet Iron V", {8447390379812595742ull, 15033561491858198791ull}},
      {"Magnet+Reluct", {13215490391835975639ull, 13744704844619606020ull}},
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
