// The string table of ccpmessages: exactly its ids, all in French, the
// texts the device or component code relies on character for character, and
// every other text sound: valid UTF-8 with no placeholder but %1 and %2.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "catalogue_test_support.h"

namespace qvcat_test {
namespace {

// One id and the exact French text the table must hold for it.
struct Message {
  UINT id;
  const char* text;
};

// Kept in ascending order so it can be compared element by element with the sorted ids read from
// the library; adding or removing a message in the table means editing this list as well.
const std::vector<UINT> kIds = {
    1,   2,   3,   20,  21,  22,  45,  60,  61,  63,  69,  93,  120, 121, 122, 140, 142,
    143, 301, 302, 304, 305, 306, 307, 308, 310, 311, 312, 313, 317, 318, 319, 320, 321,
    322, 323, 324, 326, 327, 358, 401, 409, 415, 416, 417, 418, 419, 420, 421, 422, 423,
    424, 425, 426, 427, 428, 429, 430, 431, 432, 433, 434, 435, 436, 437, 438, 439, 440,
    441, 442, 443, 444, 445, 446, 447, 448, 449, 450, 451, 452, 453, 454, 455, 456, 457,
    458, 459, 460, 461, 462, 463, 464, 465, 466, 467, 468, 469, 470, 471, 472, 473, 474,
};

// Compared character for character, including trailing and doubled spaces and the quoting. Entries
// 3 and 445 are a bare %1, and 420 and 436 also fall in the range the received-error test checks
// for its prefix.
const Message kFixedTexts[] = {
    {1, "%d_"},
    {2, "fra"},
    {3, "%1"},
    {20, "La fonction '%1' ne peut pas être exécutée."},
    {21, "Index %1 invalide dans la fonction %2. Veuillez contacter le support Quorvel."},
    {22, "Valeur hors plage : %1. Valeur courante : %2"},
    {45, "La fonction (%1) a édité un pointeur invalide. Veuillez contacter le support Quorvel."},
    {60, "Cette description de variables n'existe pas."},
    {61, "Le Data Dictionary ne contient pas l'élément suivant : '%1'. "},
    {63,
     "Une erreur s'est produite lors de l'analyse syntaxique de l'information CCP IF_DATA. Un "
     "pointeur invalide a été trouvé pour l'élément suivant : \"%1\". Veuillez contrôler que le "
     "fichier AML soit correct."},
    {120, "Impossible de charger seed&key DLL \"%1\"."},
    {121, "Impossible de charger la fonction \"%1\" à partir de seed&key DLL \"%2\"."},
    {142,
     "La commande CCP SET_S_STATUS comportant le jeu de bits STORE a été envoyée au calculateur."},
    {301,
     "Aucune confirmation n'a été reçue lors de la transmission de la commande CCP %1. Il est "
     "possible que la transmission ait échoué."},
    {310, "Erreur CCP reçue du calculateur comportant le code erreur CCP suivant : %1"},
    {417, "Version CCP détectée au niveau du calculateur :  %1.%2"},
    {420, "Erreur CCP reçue du calculateur : Surcharge au niveau du processeur DAQ"},
    {436, "Erreur CCP reçue du calculateur : La ressource/fonction n'est pas disponible"},
    {440,
     "Les blocs source définis dans IF_DATA ASAP1B_CCP du fichier A2L sont trop nombreux. Nombre "
     "maximum autorisé : 256. Index de la définition source invalide : %1."},
    {445, "%1"},
    {449, "Télécharger vers l'amont %1 octets de l'adresse %2."},
};

// Entries that are not messages and may hold other '%' forms.
const std::set<UINT> kSpecialIds = {1};

// library_ is built before SetUp runs, so SetUp only checks the handle; a failed load stops each
// test before its body can use a null handle.
class CcpStringTable : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(library_.handle(), nullptr); }
  LoadedLibrary library_{BuiltLibrary("ccpmessages")};
};

TEST_F(CcpStringTable, HoldsExactlyItsIdsAllInFrench) {
  std::vector<UINT> ids;
  // Every entry must be French. Collecting all ids and then sorting them makes the comparison
  // independent of the order in which the table stores them.
  for (const TableEntry& entry : StringTable(library_.handle())) {
    EXPECT_EQ(entry.language, LANG_FRENCH) << "id " << entry.id;
    ids.push_back(entry.id);
  }
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, kIds);  // a duplicate id shows up here too
}

TEST_F(CcpStringTable, FixedTextsAreExact) {
  // The id is streamed into the failure message so a wrong entry can be found at once.
  for (const Message& message : kFixedTexts)
    EXPECT_EQ(FrenchText(library_.handle(), message.id), message.text) << "id " << message.id;
}

TEST_F(CcpStringTable, EveryMessageIsSoundText) {
  for (const UINT id : kIds) {
    const std::string text = FrenchText(library_.handle(), id);
    EXPECT_FALSE(text.empty()) << "id " << id;
    // Id 1 skips the placeholder check because its text uses %d, but it must still be non-empty.
    if (kSpecialIds.count(id) == 0) {
      EXPECT_EQ(TextProblems(text), std::vector<std::string>()) << "id " << id << ": " << text;
    }
  }
}

// One text per CCP 2.1 command return code, in the order of the codes.
TEST_F(CcpStringTable, ErrorCodeTextsAreDistinctReceivedErrors) {
  // A set collapses equal texts, so the size check below fails when two codes share one text.
  std::set<std::string> texts;
  // 420 to 436 inclusive is 17 ids, which is why the set must end up with 17 texts.
  for (UINT id = 420; id <= 436; ++id) {
    const std::string text = FrenchText(library_.handle(), id);
    // rfind starting at position 0 can only match at the beginning, so a result of 0 means the
    // text opens with this prefix.
    EXPECT_EQ(text.rfind("Erreur CCP reçue du calculateur : ", 0), 0u) << "id " << id;
    texts.insert(text);
  }
  EXPECT_EQ(texts.size(), 17u);
}

TEST_F(CcpStringTable, CarriesVersionInformation) {
  // Loads the built library again through BuiltLibrary instead of using library_, and expects the
  // file name in lower case with its .dll extension.
  EXPECT_EQ(VersionText(BuiltLibrary("ccpmessages"), "OriginalFilename"), "ccpmessages.dll");
}

}  // namespace
}  // namespace qvcat_test
