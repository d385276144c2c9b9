// The string table of varmgmtmessages: exactly its ids, all in French, the
// texts the device or component code relies on character for character, and
// every other text sound: valid UTF-8 with no placeholder but %1 and %2.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "catalogue_test_support.h"

namespace qvcat_test {
namespace {

// One pinned text: the id, and the exact UTF-8 text the library must return for it.
struct Message {
  UINT id;
  const char* text;
};

// The sorted list of ids the table must hold, 1 to 54 with no gap. It is compared with the sorted
// ids read from the library, so it must stay in ascending order and grow along with the table.
const std::vector<UINT> kIds = {
    1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18,
    19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36,
    37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54,
};

// Texts compared character for character, accents and punctuation included. Changing one of these
// ids in the string table needs the same change here.
const Message kFixedTexts[] = {
    {1, "Fra"},
    {2,
     "La description de variables %1 pour le dispositif %2 n'a pas été trouvée dans le "
     "dictionnaire de données."},
    {3, "Impossible de créer l'assistant du dictionnaire de données."},
    {4, "Le dispositif %1 ne peut pas être ajouté vu qu'il existe déjà."},
    {9, "Impossible de créer un dictionnaire de données."},
    {20,
     "Échec lors de l'initialisation de la description de variables %1 pour le dispositif %2. (Une "
     "exception s'est produite.)"},
    {22, "Ce type de fichier n'est pas supporté."},
    {23,
     "La description de variables %1 n'a pas pu être ajoutée au dispositif %2. Une description de "
     "variables portant le même nom existe déjà."},
    {31,
     "Impossible de copier le fichier '%1' dans une localisation au sein de l'expérimentation "
     "('%2'). Il ne sera accessible qu'à partir de sa localisation d'origine."},
    {37, "Erreur lors de la suppression du fichier '%1' : %2"},
    {38, "Le fichier '%1' a été supprimé."},
    {47, "Voulez-vous vraiment supprimer la description de variables sélectionnée?"},
    {50, "L'import des variables calculées du fichier '%1' a été effectué."},
};

class VarMgmtStringTable : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(library_.handle(), nullptr); }
  LoadedLibrary library_{BuiltLibrary("varmgmtmessages")};
};

TEST_F(VarMgmtStringTable, HoldsExactlyItsIdsAllInFrench) {
  std::vector<UINT> ids;
  for (const TableEntry& entry : StringTable(library_.handle())) {
    EXPECT_EQ(entry.language, LANG_FRENCH) << "id " << entry.id;
    ids.push_back(entry.id);
  }
  // Sorting makes the comparison independent of the table's order. A missing, extra or doubled id
  // then changes the list: two entries with id 5, for example, give 55 ids against the expected
  // 54.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, kIds);  // a duplicate id shows up here too
}

TEST_F(VarMgmtStringTable, FixedTextsAreExact) {
  for (const Message& message : kFixedTexts)
    EXPECT_EQ(FrenchText(library_.handle(), message.id), message.text) << "id " << message.id;
}

// Checks every id in kIds, not only the pinned ones. Each text must be non-empty and TextProblems
// must report nothing, and a failure prints the offending text.
TEST_F(VarMgmtStringTable, EveryMessageIsSoundText) {
  for (const UINT id : kIds) {
    const std::string text = FrenchText(library_.handle(), id);
    EXPECT_FALSE(text.empty()) << "id " << id;
    EXPECT_EQ(TextProblems(text), std::vector<std::string>()) << "id " << id << ": " << text;
  }
}

// The version resource is linked in through the string table's resource definition, so the table
// test also checks that OriginalFilename reads varmgmtmessages.dll.
TEST_F(VarMgmtStringTable, CarriesVersionInformation) {
  EXPECT_EQ(VersionText(BuiltLibrary("varmgmtmessages"), "OriginalFilename"),
            "varmgmtmessages.dll");
}

}  // namespace
}  // namespace qvcat_test
