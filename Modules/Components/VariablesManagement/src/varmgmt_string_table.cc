// French message texts of the variables management, and the resource table of
// the varmgmtmessages library that carries them. Id 1 is the language key of
// the library's registration.
#include <iterator>

#include "varmgmt_version.h"
#include "qvwin32/resources.h"

namespace {

// Each entry gives an id, a language and the UTF-8 text. Ids run from 1 to 54 with no gap, and
// every entry is LANG_FRENCH, which the string table test checks against its own list. Id 1 is not
// a message: registration reads it, up to 255 characters, as the registry key under ErrorModule,
// and an empty id 1 makes DllRegisterServer fail. %1 and %2 mark the arguments a caller inserts,
// and the test accepts no other placeholder. The test pins ids 2, 3, 4, 9, 20, 22, 23, 31, 37, 38,
// 47 and 50 character for character, so an edit to one of them must be made in both places.
constexpr QvStringResource kStrings[] = {
    {1, LANG_FRENCH, "Fra"},

    // Variable descriptions of devices and the data dictionary.
    {2, LANG_FRENCH,
     "La description de variables %1 pour le dispositif %2 n'a pas été trouvée dans le "
     "dictionnaire de données."},
    {3, LANG_FRENCH, "Impossible de créer l'assistant du dictionnaire de données."},
    {4, LANG_FRENCH, "Le dispositif %1 ne peut pas être ajouté vu qu'il existe déjà."},
    {5, LANG_FRENCH, "Le dispositif %1 n'a pas été trouvé dans le dictionnaire de données."},
    {6, LANG_FRENCH, "Impossible d'ajouter la description de variables %1 au dispositif %2."},
    {7, LANG_FRENCH,
     "Impossible d'activer la description de variables %1 pour le dispositif %2. La description "
     "de variables active reste inchangée."},
    {8, LANG_FRENCH, "La description de variables %1 a été activée pour le dispositif %2."},
    {9, LANG_FRENCH, "Impossible de créer un dictionnaire de données."},
    {10, LANG_FRENCH,
     "Impossible d'ouvrir le fichier du dictionnaire de données '%1'. Vérifiez que le fichier "
     "existe et qu'aucune autre application ne l'utilise."},
    {11, LANG_FRENCH,
     "Impossible d'enregistrer le dictionnaire de données dans le fichier '%1'. Vérifiez l'espace "
     "disque disponible et les droits d'accès."},
    {12, LANG_FRENCH,
     "Le fichier '%1' est endommagé ou n'est pas un fichier de dictionnaire de données."},
    {13, LANG_FRENCH, "Impossible de supprimer la description de variables %1 du dispositif %2."},
    {14, LANG_FRENCH, "La description de variables %1 a été supprimée du dispositif %2."},
    {15, LANG_FRENCH,
     "Impossible de charger la description de variables à partir du fichier '%1'. Vérifiez que "
     "le fichier existe et que son format est supporté."},
    {16, LANG_FRENCH, "La description de variables %1 a été chargée à partir du fichier '%2'."},
    {17, LANG_FRENCH,
     "Impossible de recharger la description de variables %1 : le fichier '%2' n'existe plus."},
    {18, LANG_FRENCH, "La description de variables %1 du dispositif %2 a été rechargée."},
    {19, LANG_FRENCH,
     "Échec lors du rechargement de la description de variables %1 pour le dispositif %2. La "
     "version précédente reste utilisée."},
    {20, LANG_FRENCH,
     "Échec lors de l'initialisation de la description de variables %1 pour le dispositif %2. "
     "(Une exception s'est produite.)"},
    {21, LANG_FRENCH,
     "Échec lors de l'initialisation de la description de variables %1 pour le dispositif %2."},
    {22, LANG_FRENCH, "Ce type de fichier n'est pas supporté."},
    {23, LANG_FRENCH,
     "La description de variables %1 n'a pas pu être ajoutée au dispositif %2. Une description de "
     "variables portant le même nom existe déjà."},
    {24, LANG_FRENCH,
     "Aucune description de variables n'est active pour le dispositif %1. Activez une "
     "description de variables avant de continuer."},

    // The tool's state and project-event components.
    {25, LANG_FRENCH, "Impossible de créer le composant d'état de l'outil."},
    {26, LANG_FRENCH,
     "Impossible de lire l'état de l'outil. La gestion des variables n'est pas disponible."},
    {27, LANG_FRENCH, "Impossible de créer le composant des événements de projet."},
    {28, LANG_FRENCH,
     "Impossible de s'abonner aux événements de projet. Les modifications du projet ne sont pas "
     "prises en compte par la gestion des variables."},

    // Files and directories of an experiment.
    {29, LANG_FRENCH, "Impossible de créer le répertoire '%1' dans l'expérimentation."},
    {30, LANG_FRENCH, "Impossible de copier le fichier '%1' dans '%2'."},
    {31, LANG_FRENCH,
     "Impossible de copier le fichier '%1' dans une localisation au sein de l'expérimentation "
     "('%2'). Il ne sera accessible qu'à partir de sa localisation d'origine."},
    {32, LANG_FRENCH, "Le fichier '%1' a été copié dans '%2'."},
    {33, LANG_FRENCH, "Impossible de copier le répertoire '%1' dans '%2'."},
    {34, LANG_FRENCH, "Le répertoire '%1' a été copié dans '%2'."},
    {35, LANG_FRENCH, "Le fichier '%1' n'existe pas."},
    {36, LANG_FRENCH,
     "Impossible de supprimer le fichier '%1'. Assurez-vous qu'aucune autre application n'utilise "
     "ce fichier."},
    {37, LANG_FRENCH, "Erreur lors de la suppression du fichier '%1' : %2"},
    {38, LANG_FRENCH, "Le fichier '%1' a été supprimé."},
    {39, LANG_FRENCH, "Erreur lors de la suppression du répertoire '%1' : %2"},
    {40, LANG_FRENCH, "Le répertoire '%1' a été supprimé."},

    // Calculated variables.
    {41, LANG_FRENCH,
     "Impossible d'exporter les variables calculées dans le fichier '%1'. Vérifiez les droits "
     "d'accès au fichier."},
    {42, LANG_FRENCH, "L'export des variables calculées dans le fichier '%1' a été effectué."},
    {43, LANG_FRENCH, "Il n'y a aucune variable calculée à exporter."},
    {44, LANG_FRENCH,
     "Impossible d'importer les variables calculées du fichier '%1'. Le format du fichier n'est "
     "pas valide."},
    {45, LANG_FRENCH, "La variable calculée %1 existe déjà. Elle n'a pas été importée."},

    // Questions before a reload or a removal.
    {46, LANG_FRENCH,
     "Voulez-vous vraiment recharger la description de variables %1 ? Les modifications non "
     "enregistrées seront perdues."},
    {47, LANG_FRENCH, "Voulez-vous vraiment supprimer la description de variables sélectionnée?"},
    {48, LANG_FRENCH,
     "Voulez-vous vraiment supprimer le dispositif %1 et toutes ses descriptions de variables ?"},
    {49, LANG_FRENCH, "Voulez-vous vraiment supprimer le fichier '%1' de l'expérimentation ?"},

    // Calculated variables, continued.
    {50, LANG_FRENCH, "L'import des variables calculées du fichier '%1' a été effectué."},
    {51, LANG_FRENCH,
     "La variable calculée %1 fait référence à la variable %2, qui n'existe pas dans la "
     "description de variables active."},
    {52, LANG_FRENCH,
     "Impossible d'importer les variables calculées du fichier '%1'. Vérifiez que le fichier "
     "existe et qu'aucune autre application ne l'utilise."},

    // Removal, continued.
    {53, LANG_FRENCH,
     "La description de variables %1 est utilisée par le dispositif %2 et ne peut pas être "
     "supprimée. Activez d'abord une autre description de variables."},
    {54, LANG_FRENCH,
     "Voulez-vous vraiment supprimer le répertoire '%1' et tout son contenu de "
     "l'expérimentation ?"},
};

}  // namespace

// Publishes the table as the library's string resources together with the version resource from
// varmgmt_version.cc. std::size takes the count from the array (54 entries here), so adding or
// removing an entry needs no other change on this line. An id added to the table must also go into
// kIds of the string table test, which fails on any id it does not expect.
QV_DEFINE_RESOURCES(kStrings, std::size(kStrings), &kVarMgmtVersion, nullptr);
