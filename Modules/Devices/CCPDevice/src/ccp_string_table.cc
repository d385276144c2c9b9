// French message texts of the CCP device, and the resource table of the
// ccpmessages library that carries them.
//
// Ids 420 to 436 are the CCP 2.1 command return codes in their order: 0x01,
// 0x10, 0x11, 0x12, 0x18, 0x19, 0x20, 0x21, 0x22, 0x23, 0x30 to 0x36.
#include <iterator>

#include "error_string_version.h"
#include "qvwin32/resources.h"

namespace {

// Ids are grouped by topic and are not contiguous. Id 2 is the language key of the registration,
// and because registry key names compare without case, "fra" names the same key as "Fra". Ids 3
// and 445 are both just their first argument. Ids 420 to 436 follow the return codes of the header
// comment by position, not by value: the ten codes 0x01 to 0x23 take 420 to 429, and 0x30 to 0x36
// take 430 to 436. Code 0x33 therefore gives 430 + 3 = 433, the "Accès refusé" text.
constexpr QvStringResource kStrings[] = {
    // Entries of the library itself: id 2 is the language key of its
    // registration, id 3 a message that is its first argument alone.
    {1, LANG_FRENCH, "%d_"},
    {2, LANG_FRENCH, "fra"},
    {3, LANG_FRENCH, "%1"},

    // Internal faults of the device driver.
    {20, LANG_FRENCH, "La fonction '%1' ne peut pas être exécutée."},
    {21, LANG_FRENCH,
     "Index %1 invalide dans la fonction %2. Veuillez contacter le support Quorvel."},
    {22, LANG_FRENCH, "Valeur hors plage : %1. Valeur courante : %2"},
    {45, LANG_FRENCH,
     "La fonction (%1) a édité un pointeur invalide. Veuillez contacter le support Quorvel."},

    // Variable descriptions, data dictionary and the CCP IF_DATA.
    {60, LANG_FRENCH, "Cette description de variables n'existe pas."},
    {61, LANG_FRENCH, "Le Data Dictionary ne contient pas l'élément suivant : '%1'. "},
    {63, LANG_FRENCH,
     "Une erreur s'est produite lors de l'analyse syntaxique de l'information CCP IF_DATA. Un "
     "pointeur invalide a été trouvé pour l'élément suivant : \"%1\". Veuillez contrôler que le "
     "fichier AML soit correct."},
    {69, LANG_FRENCH,
     "Une erreur s'est produite lors de l'analyse syntaxique de l'information CCP IF_DATA de "
     "l'élément \"%1\" : %2. Veuillez contrôler l'IF_DATA ASAP1B_CCP du fichier A2L."},
    {93, LANG_FRENCH,
     "La valeur MAX_BLOCK_SIZE définie dans le fichier A2L (%1 octets) dépasse la taille maximale "
     "prise en charge (%2 octets). Veuillez corriger cette valeur dans le fichier A2L."},

    // Seed-and-key library.
    {120, LANG_FRENCH, "Impossible de charger seed&key DLL \"%1\"."},
    {121, LANG_FRENCH, "Impossible de charger la fonction \"%1\" à partir de seed&key DLL \"%2\"."},
    {122, LANG_FRENCH,
     "L'appel de la fonction \"%1\" de seed&key DLL \"%2\" a échoué. Vérifiez que cette DLL "
     "correspond au calculateur."},

    // Consistency of the A2L data and session status.
    {140, LANG_FRENCH,
     "Les données du fichier A2L ne correspondent pas au calculateur : %1. Vérifiez que le "
     "fichier A2L correspond au programme du calculateur."},
    {142, LANG_FRENCH,
     "La commande CCP SET_S_STATUS comportant le jeu de bits STORE a été envoyée au calculateur."},
    {143, LANG_FRENCH,
     "La commande CCP SET_S_STATUS comportant le jeu de bits RESUME a été envoyée au "
     "calculateur."},

    // Command transmission, time-outs and the connection to the ECU.
    {301, LANG_FRENCH,
     "Aucune confirmation n'a été reçue lors de la transmission de la commande CCP %1. Il est "
     "possible que la transmission ait échoué."},
    {302, LANG_FRENCH,
     "Le calculateur n'a pas répondu à la commande CCP %1 dans le délai imparti. Vérifiez la "
     "connexion au calculateur."},
    {304, LANG_FRENCH,
     "Impossible d'établir la connexion au calculateur (adresse de station %1). Vérifiez que le "
     "calculateur est sous tension et correctement branché."},
    {305, LANG_FRENCH,
     "La connexion au calculateur a été interrompue. Vérifiez le câblage et l'alimentation du "
     "calculateur, puis reconnectez-vous."},
    {306, LANG_FRENCH, "Impossible de se déconnecter du calculateur (adresse de station %1)."},
    {307, LANG_FRENCH,
     "La transmission de la commande CCP %1 a échoué. Vérifiez la configuration du bus CAN."},
    {308, LANG_FRENCH,
     "Le calculateur a renvoyé une réponse inattendue à la commande CCP %1 (compteur de commande "
     "%2). La réponse est ignorée."},
    {310, LANG_FRENCH,
     "Erreur CCP reçue du calculateur comportant le code erreur CCP suivant : %1"},
    {311, LANG_FRENCH, "Code erreur CCP inconnu reçu du calculateur : %1"},
    {312, LANG_FRENCH,
     "Le calculateur est occupé et n'a pas pu exécuter la commande CCP %1. Réessayez plus tard."},
    {313, LANG_FRENCH,
     "Le calculateur demande une réinitialisation (code erreur CCP %1). Redémarrez le calculateur "
     "puis reconnectez-vous."},

    // Resources, working page and protection status.
    {317, LANG_FRENCH, "Ressources disponibles au niveau du calculateur : %1"},
    {318, LANG_FRENCH, "Ressources déverrouillées au niveau du calculateur : %1"},
    {319, LANG_FRENCH,
     "Impossible de déverrouiller la ressource %1 du calculateur. L'accès à cette ressource reste "
     "protégé."},
    {320, LANG_FRENCH, "La page de travail du calculateur a été initialisée."},
    {321, LANG_FRENCH, "Échec de l'initialisation de la page de travail du calculateur : %1"},
    {322, LANG_FRENCH, "État de protection des ressources du calculateur : %1"},
    {323, LANG_FRENCH,
     "La ressource %1 du calculateur est protégée. Une clé d'accès (seed&key) est nécessaire "
     "pour y accéder."},
    {324, LANG_FRENCH, "Impossible de lire l'état de protection des ressources du calculateur."},

    // Questions before STORE and RESUME.
    {326, LANG_FRENCH,
     "Voulez-vous vraiment enregistrer les données de calibration dans la mémoire non volatile du "
     "calculateur (SET_S_STATUS avec STORE) ?"},
    {327, LANG_FRENCH,
     "Voulez-vous vraiment activer le mode RESUME du calculateur (SET_S_STATUS avec RESUME) ? Le "
     "calculateur reprendra l'acquisition de données dès sa prochaine mise sous tension."},
    {358, LANG_FRENCH,
     "Le calculateur ne répond plus : délai d'attente de %1 ms dépassé. Vérifiez la connexion au "
     "calculateur."},

    // Measurement: signal database, DAQ memory and lists.
    {401, LANG_FRENCH,
     "Le signal %1 n'a pas été trouvé dans la base de données des signaux. Il ne peut pas être "
     "mesuré."},
    {409, LANG_FRENCH,
     "La mémoire DAQ du calculateur est insuffisante pour mesurer tous les signaux sélectionnés. "
     "Réduisez le nombre de signaux ou choisissez un autre taux d'acquisition."},
    {415, LANG_FRENCH,
     "La liste DAQ %1 ne peut pas contenir plus de %2 ODT. Réduisez le nombre de signaux mesurés "
     "à ce taux d'acquisition."},
    {416, LANG_FRENCH,
     "Aucune liste DAQ du calculateur n'est disponible pour le taux d'acquisition %1."},

    // CCP versions.
    {417, LANG_FRENCH, "Version CCP détectée au niveau du calculateur :  %1.%2"},
    {418, LANG_FRENCH,
     "La version CCP %1.%2 du calculateur n'est pas supportée. Seule la version CCP 2.1 est "
     "supportée."},
    {419, LANG_FRENCH,
     "La version CCP du calculateur (%1) ne correspond pas à la version indiquée dans le fichier "
     "A2L (%2)."},

    // CCP error codes, one text per command return code.
    {420, LANG_FRENCH, "Erreur CCP reçue du calculateur : Surcharge au niveau du processeur DAQ"},
    {421, LANG_FRENCH, "Erreur CCP reçue du calculateur : Le processeur de commandes est occupé"},
    {422, LANG_FRENCH, "Erreur CCP reçue du calculateur : Le processeur DAQ est occupé"},
    {423, LANG_FRENCH, "Erreur CCP reçue du calculateur : Dépassement du délai interne"},
    {424, LANG_FRENCH, "Erreur CCP reçue du calculateur : Une clé d'accès (seed&key) est demandée"},
    {425, LANG_FRENCH, "Erreur CCP reçue du calculateur : L'état de session est demandé"},
    {426, LANG_FRENCH, "Erreur CCP reçue du calculateur : Un démarrage à froid est demandé"},
    {427, LANG_FRENCH,
     "Erreur CCP reçue du calculateur : L'initialisation des données de calibration est "
     "demandée"},
    {428, LANG_FRENCH,
     "Erreur CCP reçue du calculateur : L'initialisation des listes DAQ est demandée"},
    {429, LANG_FRENCH, "Erreur CCP reçue du calculateur : Une mise à jour du code est demandée"},
    {430, LANG_FRENCH, "Erreur CCP reçue du calculateur : Commande inconnue"},
    {431, LANG_FRENCH, "Erreur CCP reçue du calculateur : Erreur de syntaxe dans la commande"},
    {432, LANG_FRENCH, "Erreur CCP reçue du calculateur : Paramètre(s) hors plage"},
    {433, LANG_FRENCH, "Erreur CCP reçue du calculateur : Accès refusé"},
    {434, LANG_FRENCH, "Erreur CCP reçue du calculateur : Surcharge"},
    {435, LANG_FRENCH, "Erreur CCP reçue du calculateur : Accès verrouillé"},
    {436, LANG_FRENCH,
     "Erreur CCP reçue du calculateur : La ressource/fonction n'est pas disponible"},

    // SOURCE and RASTER parameters.
    {437, LANG_FRENCH,
     "Le paramètre SOURCE %1 défini dans IF_DATA ASAP1B_CCP du fichier A2L est invalide. "
     "Vérifiez la définition des blocs source."},
    {438, LANG_FRENCH,
     "Le paramètre RASTER %1 défini dans IF_DATA ASAP1B_CCP du fichier A2L est invalide. "
     "Vérifiez la définition des taux d'acquisition."},
    {439, LANG_FRENCH,
     "Aucun bloc source n'est défini dans IF_DATA ASAP1B_CCP du fichier A2L. La mesure n'est pas "
     "possible."},
    {440, LANG_FRENCH,
     "Les blocs source définis dans IF_DATA ASAP1B_CCP du fichier A2L sont trop nombreux. Nombre "
     "maximum autorisé : 256. Index de la définition source invalide : %1."},
    {441, LANG_FRENCH,
     "Le bloc source %1 fait référence au raster %2, qui n'est pas défini dans IF_DATA "
     "ASAP1B_CCP du fichier A2L."},
    {442, LANG_FRENCH,
     "Les blocs raster définis dans IF_DATA ASAP1B_CCP du fichier A2L sont trop nombreux. Nombre "
     "maximum autorisé : 256. Index de la définition raster invalide : %1."},

    // Checksum.
    {443, LANG_FRENCH, "Le calcul de la somme de contrôle de la zone mémoire %1 a échoué."},
    {444, LANG_FRENCH,
     "La somme de contrôle calculée par le calculateur (%1) ne correspond pas à la somme de "
     "contrôle attendue (%2). Les données du calculateur diffèrent de celles de la description "
     "de variables."},
    {445, LANG_FRENCH, "%1"},
    {446, LANG_FRENCH, "Le type de somme de contrôle %1 n'est pas supporté."},

    // Seed and key.
    {447, LANG_FRENCH,
     "Le calculateur a refusé la clé calculée par seed&key DLL pour la ressource %1. Vérifiez que "
     "cette DLL correspond au calculateur."},
    {448, LANG_FRENCH,
     "La fonction de calcul de clé de seed&key DLL \"%1\" a renvoyé l'erreur %2."},

    // Upload and download.
    {449, LANG_FRENCH, "Télécharger vers l'amont %1 octets de l'adresse %2."},
    {450, LANG_FRENCH, "Télécharger vers l'aval %1 octets à l'adresse %2."},
    {451, LANG_FRENCH, "Erreur lors du téléchargement vers l'amont de %1 octets de l'adresse %2."},
    {452, LANG_FRENCH,
     "Erreur lors du téléchargement vers l'aval de %1 octets à l'adresse %2. Les données du "
     "calculateur sont peut-être incomplètes : recommencez le téléchargement."},

    // Calibration pages.
    {453, LANG_FRENCH, "Impossible d'activer la page de calibration %1 du calculateur."},
    {454, LANG_FRENCH, "Impossible de déterminer la page de calibration active du calculateur."},
    {455, LANG_FRENCH,
     "Aucune page de calibration n'est définie dans IF_DATA ASAP1B_CCP du fichier A2L."},

    // AML version.
    {456, LANG_FRENCH,
     "La version %1 de l'AML CCP n'est pas supportée. Version supportée : %2. Veuillez utiliser "
     "un fichier AML compatible."},
    {457, LANG_FRENCH,
     "La version de l'AML CCP n'a pas été trouvée dans le fichier A2L. Vérifiez la section A2ML "
     "du fichier."},

    // Quick-start measurement.
    {458, LANG_FRENCH, "La mesure à démarrage rapide n'a pas pu être démarrée : %1"},
    {459, LANG_FRENCH,
     "La configuration de la mesure à démarrage rapide ne correspond plus aux listes DAQ du "
     "calculateur. Reconfigurez la mesure à démarrage rapide."},

    // MTA0 address.
    {460, LANG_FRENCH, "Impossible de positionner l'adresse MTA0 à %1 (extension d'adresse %2)."},
    {461, LANG_FRENCH,
     "L'adresse MTA0 renvoyée par le calculateur (%1) ne correspond pas à l'adresse attendue "
     "(%2)."},

    // Bit modification.
    {462, LANG_FRENCH, "La modification des bits à l'adresse %1 a échoué."},
    {463, LANG_FRENCH,
     "La modification des bits de la variable %1 n'est pas supportée par le calculateur."},

    // Scaling of the measurement.
    {464, LANG_FRENCH,
     "La mise à l'échelle de la mesure du signal %1 est impossible : la méthode de conversion %2 "
     "n'est pas supportée."},
    {465, LANG_FRENCH,
     "Le facteur de mise à l'échelle de la mesure défini pour le signal %1 est invalide (%2)."},

    // TP_BLOB.
    {466, LANG_FRENCH,
     "Le TP_BLOB défini dans IF_DATA ASAP1B_CCP du fichier A2L est invalide ou manquant. "
     "Vérifiez la définition de la couche de transport."},
    {467, LANG_FRENCH, "La version %1 du TP_BLOB n'est pas supportée."},
    {468, LANG_FRENCH, "L'identifiant CAN %1 défini dans le TP_BLOB est invalide."},

    // PIDs.
    {469, LANG_FRENCH, "Le PID %1 est déjà utilisé par une autre liste DAQ."},
    {470, LANG_FRENCH, "Aucun PID libre n'est disponible pour la liste DAQ %1."},
    {471, LANG_FRENCH,
     "Le PID %1 reçu du calculateur ne correspond à aucun ODT configuré. Le message est ignoré."},
    {472, LANG_FRENCH,
     "Impossible de lire le premier PID de la liste DAQ %1 à partir du calculateur."},
    {473, LANG_FRENCH,
     "Le nombre d'ODT de la liste DAQ %1 dépasse le nombre de PID disponibles (%2)."},
    {474, LANG_FRENCH,
     "Des PID inattendus ont été reçus pendant la mesure (%1). Certaines valeurs mesurées peuvent "
     "manquer."},
};

}  // namespace

// Publishes the table with the version resource declared in error_string_version.h, which is not
// the one varmgmtmessages uses. std::size keeps the count in step with the entries, so adding a
// text needs no edit on this line.
QV_DEFINE_RESOURCES(kStrings, std::size(kStrings), &kErrorStringVersion, nullptr);
