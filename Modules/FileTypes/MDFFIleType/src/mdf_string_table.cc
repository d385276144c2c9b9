// French message texts of the MDF file-type component, and the resource table
// of the mdfmessages library that carries them.
//
// From 257 on, an id is 256 x group + entry, the group following the part of
// the MDF file the message is about: 1 opening the file, 2 ID block, 3 HD
// block, 4 TX block, 5 PR block, 6 data groups, 7 channel groups, 8 channels,
// 9 conversions.
#include <iterator>

#include "error_string_version.h"
#include "qvwin32/resources.h"

namespace {

// Each entry pairs an id with its French text. Id 2 is the language key that the registration
// reads as string resource 2, so changing it moves the registration to another key below
// ErrorModule. Ids above 256 follow the scheme above: 1540 is 256 x 6 + 4, entry 4 of the
// data-group messages. %1 and %2 mark placeholders. The test table lists the same ids and texts
// byte for byte, including the trailing carriage return and line feed of 257 and the line feed of
// 258. Any edit here must therefore be made there too, and every id must stay unique.
constexpr QvStringResource kStrings[] = {
    {1, LANG_FRENCH, "%d_"},
    {2, LANG_FRENCH, "fra"},
    {10, LANG_FRENCH, "Une erreur s'est produite lors de la création de la mesure %1."},
    {11, LANG_FRENCH, "Une erreur s'est produite lors de la lecture du fichier %1."},
    {12, LANG_FRENCH,
     "Une erreur s'est produite lors de la lecture du fichier %1. Le buffer n'a pas pu être "
     "alloué."},
    {13, LANG_FRENCH,
     "Impossibilité de créer une mesure à partir du fichier %1. Un problème est survenu lors de "
     "la tentative d'accès à l'objet de stockage de la valeur."},
    {14, LANG_FRENCH,
     "Impossibilité de créer une mesure à partir du fichier %1. Le fichier contient des "
     "informations inconsistantes."},
    {15, LANG_FRENCH, "Une erreur s'est produite lors de l'écriture du fichier %1."},
    {16, LANG_FRENCH,
     "Impossible de créer le fichier %1. Un problème est survenu lors de l'essai d'allocation "
     "d'un buffer."},
    {17, LANG_FRENCH,
     "Impossible de créer le fichier %1. Un problème est survenu lors de la tentative d'accès à "
     "l'objet de stockage de la valeur."},
    {18, LANG_FRENCH,
     "Impossibilité de créer le fichier %1. La mesure contient des informations inconsistantes."},
    {19, LANG_FRENCH,
     "Impossible de créer le fichier %1. La mesure contient une méthode de calcul \"Verbal Table "
     "Range\". La version de format MDF à générer ne supporte pas cette méthode de calcul.\n\n"
     "Utilisez la version 3.0 du format MDF."},
    // 1: opening the file.
    {257, LANG_FRENCH,
     "Erreur lors de la lecture du fichier %1. Impossible d'ouvrir le fichier à lire. "
     "Assurez-vous que d'autres applications n'ont pas actuellement accès à ce fichier.\r\n"},
    {258, LANG_FRENCH,
     "Erreur lors de l'écriture du fichier %1. Impossible d'ouvrir le fichier à écrire. "
     "Assurez-vous que d'autres applications n'ont pas actuellement accès à ce fichier.\n"},
    // 2: ID block.
    {513, LANG_FRENCH,
     "Erreur lors de la lecture du fichier %1. Impossible de lire le fichier ID dans le bloc ID."},
    // 3: HD block.
    {769, LANG_FRENCH,
     "Erreur lors de la lecture du fichier %1. Impossible de lire le bloc ID du bloc HD."},
    // 4: TX block.
    {1025, LANG_FRENCH,
     "Erreur lors de la lecture du fichier %1. Impossible de lire le bloc ID du bloc TX."},
    // 5: PR block.
    {1281, LANG_FRENCH,
     "Erreur lors de la lecture du fichier %1. Impossible de lire le bloc ID du bloc PR."},
    // 6: data groups.
    {1537, LANG_FRENCH,
     "Erreur lors de la lecture du fichier %1. Impossible de lire le bloc ID de %2."},
    {1539, LANG_FRENCH,
     "Erreur lors de la lecture du fichier %1. Un multiple CG n'est pas autorisé dans DG %2 avec "
     "un mode d'écriture par triage."},
    {1540, LANG_FRENCH,
     "Erreur lors de la lecture du fchier %1. Il y a plus de données dans le bloc de données pour "
     "DG %2 que le nombre stocké dans le bloc CG. Les données supplémentaires sont ignorées."},
    {1541, LANG_FRENCH,
     "Erreur lors de la lecture du fichier %1. Un enregistrement d'ID invalide a été trouvé dans "
     "le bloc de données du DG %2."},
    {1542, LANG_FRENCH,
     "Toutes les données du signal ne peuvent pas être lues convenablement du fichier %1. "
     "L'import de données est incomplet."},
    // 7: channel groups.
    {1793, LANG_FRENCH,
     "Erreur lors de la lecture du fichier %1. Impossible de lire le bloc ID de %2."},
    {1794, LANG_FRENCH,
     "Erreur lors de la lecture du fichier %1. Impossible d'allouer la mémoire lors de la lecture "
     "des données à partir de %2."},
    {1795, LANG_FRENCH,
     "Erreur lors de la lecture du fichier %1. Impossible de lire les commentaires CG depuis le "
     "bloc %2."},
    // 8: channels.
    {2049, LANG_FRENCH,
     "Erreur lors de la lecture du fichier %1. Impossible de lire le bloc ID de %2."},
    {2050, LANG_FRENCH,
     "Erreur lors de la lecture du fichier %1. Impossible de lire le bloc ID du Signal Long Name "
     "dans %2."},
    {2051, LANG_FRENCH,
     "Erreur lors de la lecture du fichier %1. Impossible de lire le bloc ID des commentaires "
     "dans %2."},
    {2052, LANG_FRENCH,
     "Erreur lors de la lecture du fichier %1. Impossible de lire le bloc ID de l'identificateur "
     "d'affichage sous %2."},
    {2055, LANG_FRENCH,
     "Erreur lors de la lecture du fichier %1. Les intègres ayant plus de 32 bits ne sont pas "
     "supportés. (%2)."},
    {2056, LANG_FRENCH,
     "Erreur lors de la lecture du fichier %1. Les nombres à virgule flottante de plus de 64 bits "
     "ne sont pas supportés. (%2)."},
    {2057, LANG_FRENCH,
     "Erreur lors de la lecture du fichier %1. Seules les données de type à virgule flottante et "
     "intègre sont supportées. (%2)."},
    // 9: conversions.
    {2305, LANG_FRENCH,
     "Erreur lors de la lecture du fichier %1. Impossible de lire le bloc ID de CC de %2."},
    {2306, LANG_FRENCH,
     "Erreur lors de la lecture du fichier %1. Le bloc ID de la Verbal Table Range n'a pas été "
     "trouvé dans %2."},
    {2307, LANG_FRENCH,
     "Erreur lors de la lecture du fichier %1. Type de conversion non supporté dans %2."},
};

}  // namespace

// Publishes the table, with the shared version resource, as the library's resources. The test
// support finds the table again through QvFindResources and reads its entries in table order.
// Single strings are loaded by id and language, as FrenchText does with LANG_FRENCH. std::size
// keeps the count in step with kStrings, so adding an entry needs no other change in this file.
QV_DEFINE_RESOURCES(kStrings, std::size(kStrings), &kErrorStringVersion, nullptr);
