// The string table of mdfmessages: exactly its 36 ids, all in French, with
// the texts the MDF file-type component shows, character for character.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "catalogue_test_support.h"

namespace qvcat_test {
namespace {

// One expected entry: an id of mdfmessages and its exact French text.
struct Message {
  UINT id;
  const char* text;
};

// Must stay in ascending id order, since the ids test compares this order with the library's ids
// after sorting them. The texts repeat the library's table byte for byte, trailing line breaks
// included, so both tables change together.
const Message kMessages[] = {
    {1, "%d_"},
    {2, "fra"},
    {10, "Une erreur s'est produite lors de la création de la mesure %1."},
    {11, "Une erreur s'est produite lors de la lecture du fichier %1."},
    {12,
     "Une erreur s'est produite lors de la lecture du fichier %1. Le buffer n'a pas pu être "
     "alloué."},
    {13,
     "Impossibilité de créer une mesure à partir du fichier %1. Un problème est survenu lors de la "
     "tentative d'accès à l'objet de stockage de la valeur."},
    {14,
     "Impossibilité de créer une mesure à partir du fichier %1. Le fichier contient des "
     "informations inconsistantes."},
    {15, "Une erreur s'est produite lors de l'écriture du fichier %1."},
    {16,
     "Impossible de créer le fichier %1. Un problème est survenu lors de l'essai d'allocation d'un "
     "buffer."},
    {17,
     "Impossible de créer le fichier %1. Un problème est survenu lors de la tentative d'accès à "
     "l'objet de stockage de la valeur."},
    {18,
     "Impossibilité de créer le fichier %1. La mesure contient des informations inconsistantes."},
    {19,
     "Impossible de créer le fichier %1. La mesure contient une méthode de calcul \"Verbal Table "
     "Range\". La version de format MDF à générer ne supporte pas cette méthode de "
     "calcul.\n\nUtilisez la version 3.0 du format MDF."},
    {257,
     "Erreur lors de la lecture du fichier %1. Impossible d'ouvrir le fichier à lire. Assurez-vous "
     "que d'autres applications n'ont pas actuellement accès à ce fichier.\r\n"},
    {258,
     "Erreur lors de l'écriture du fichier %1. Impossible d'ouvrir le fichier à écrire. "
     "Assurez-vous que d'autres applications n'ont pas actuellement accès à ce fichier.\n"},
    {513,
     "Erreur lors de la lecture du fichier %1. Impossible de lire le fichier ID dans le bloc ID."},
    {769, "Erreur lors de la lecture du fichier %1. Impossible de lire le bloc ID du bloc HD."},
    {1025, "Erreur lors de la lecture du fichier %1. Impossible de lire le bloc ID du bloc TX."},
    {1281, "Erreur lors de la lecture du fichier %1. Impossible de lire le bloc ID du bloc PR."},
    {1537, "Erreur lors de la lecture du fichier %1. Impossible de lire le bloc ID de %2."},
    {1539,
     "Erreur lors de la lecture du fichier %1. Un multiple CG n'est pas autorisé dans DG %2 avec "
     "un mode d'écriture par triage."},
    {1540,
     "Erreur lors de la lecture du fchier %1. Il y a plus de données dans le bloc de données pour "
     "DG %2 que le nombre stocké dans le bloc CG. Les données supplémentaires sont ignorées."},
    {1541,
     "Erreur lors de la lecture du fichier %1. Un enregistrement d'ID invalide a été trouvé dans "
     "le bloc de données du DG %2."},
    {1542,
     "Toutes les données du signal ne peuvent pas être lues convenablement du fichier %1. L'import "
     "de données est incomplet."},
    {1793, "Erreur lors de la lecture du fichier %1. Impossible de lire le bloc ID de %2."},
    {1794,
     "Erreur lors de la lecture du fichier %1. Impossible d'allouer la mémoire lors de la lecture "
     "des données à partir de %2."},
    {1795,
     "Erreur lors de la lecture du fichier %1. Impossible de lire les commentaires CG depuis le "
     "bloc %2."},
    {2049, "Erreur lors de la lecture du fichier %1. Impossible de lire le bloc ID de %2."},
    {2050,
     "Erreur lors de la lecture du fichier %1. Impossible de lire le bloc ID du Signal Long Name "
     "dans %2."},
    {2051,
     "Erreur lors de la lecture du fichier %1. Impossible de lire le bloc ID des commentaires dans "
     "%2."},
    {2052,
     "Erreur lors de la lecture du fichier %1. Impossible de lire le bloc ID de l'identificateur "
     "d'affichage sous %2."},
    {2055,
     "Erreur lors de la lecture du fichier %1. Les intègres ayant plus de 32 bits ne sont pas "
     "supportés. (%2)."},
    {2056,
     "Erreur lors de la lecture du fichier %1. Les nombres à virgule flottante de plus de 64 bits "
     "ne sont pas supportés. (%2)."},
    {2057,
     "Erreur lors de la lecture du fichier %1. Seules les données de type à virgule flottante et "
     "intègre sont supportées. (%2)."},
    {2305, "Erreur lors de la lecture du fichier %1. Impossible de lire le bloc ID de CC de %2."},
    {2306,
     "Erreur lors de la lecture du fichier %1. Le bloc ID de la Verbal Table Range n'a pas été "
     "trouvé dans %2."},
    {2307, "Erreur lors de la lecture du fichier %1. Type de conversion non supporté dans %2."},
};

// Loads mdfmessages afresh for each test.
class MdfStringTable : public ::testing::Test {
 protected:
  // library_ is built before SetUp runs, so a failed load stops the test here instead of reaching
  // calls on a null handle.
  void SetUp() override { ASSERT_NE(library_.handle(), nullptr); }
  LoadedLibrary library_{BuiltLibrary("mdfmessages")};
};

TEST_F(MdfStringTable, HoldsExactlyItsIdsAllInFrench) {
  std::vector<UINT> expected;
  // expected keeps the order of kMessages.
  for (const Message& message : kMessages) expected.push_back(message.id);
  std::vector<UINT> ids;
  for (const TableEntry& entry : StringTable(library_.handle())) {
    // A wrong language is reported with its id without stopping the loop, so every bad entry
    // shows.
    EXPECT_EQ(entry.language, LANG_FRENCH) << "id " << entry.id;
    ids.push_back(entry.id);
  }
  // The library's table order is free, so only the sorted ids are compared with kMessages.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, expected);  // a duplicate id shows up here too
}

// Loads each text by id in French and compares it byte for byte; an id the library lacks comes
// back as "" and fails with its id printed.
TEST_F(MdfStringTable, TextsAreExact) {
  for (const Message& message : kMessages)
    EXPECT_EQ(FrenchText(library_.handle(), message.id), message.text) << "id " << message.id;
}

TEST_F(MdfStringTable, CarriesVersionInformation) {
  // OriginalFilename is QV_CATALOGUE_NAME plus ".dll", so this checks the name the build gave
  // mdfmessages. Because VersionText reads only the French Unicode block, the check also covers
  // the version table's language and code page.
  EXPECT_EQ(VersionText(BuiltLibrary("mdfmessages"), "OriginalFilename"), "mdfmessages.dll");
}

}  // namespace
}  // namespace qvcat_test
