#pragma once

#include <filesystem>
#include <string>

#include "update/DescriptionMaj.h"
#include "update/InterfacesMiseAJour.h"

namespace oblitrix {

inline constexpr std::string_view LegendeInitiale = "Lancer la mise à jour";
inline constexpr std::string_view LegendeRecherche = "Recherche en cours";
inline constexpr std::string_view LegendeExecutable = "Lecture de l'exécutable";
inline constexpr std::string_view LegendeFin = "Rechercher une nouvelle version";

inline constexpr std::string_view TitreMajImpossible = "Mise à jour impossible";
inline constexpr std::string_view MessageRefus =
  "Vous ne disposez pas des codes d'accès nécessaires pour obtenir la mise à jour";
inline constexpr std::string_view MessageNonAuthentique =
  "La nouvelle version téléchargée n'est pas authentique : elle n'a pas été installée.";
inline constexpr std::string_view MessageNonTelechargee =
  "La nouvelle version n'a pas pu être téléchargée : elle n'a pas été installée.";
inline constexpr std::string_view MessageNonLancee =
  "La nouvelle version n'a pas pu être lancée : elle n'a pas été installée.";

inline constexpr std::string_view FichierDescription = "timbres.maj";
inline constexpr std::string_view ProgrammeDistant = "oblitrix.exe";

// The maker's update folder, used until the setting "MAJ"/"ADRESSE" says otherwise.
inline constexpr std::string_view AdresseMajParDefaut = "http://www.oblitrix.fr/timbres/";

// The address with its closing "/", so that every file name can follow it.
std::string AdresseMaj(std::string_view adresse);

// The file a new program is fetched into: the executable's name followed by "2", beside it.
std::filesystem::path CheminNouveauProgramme(const std::filesystem::path& executable);

// The five ways a run ends.
enum class FinMiseAJour
{
  NonConnecte,          // nothing changed
  Refusee,              // the server refused the credentials
  DescriptionIllisible, // the description file could not be read
  ProgrammeRemplace,    // the new program was started and this one ended
  Terminee,             // the data were read again
};

struct ConfigurationMiseAJour
{
  std::string adresse{AdresseMajParDefaut};
  std::filesystem::path dossierDonnees;
  std::filesystem::path executable;
  std::string versionAppli;
  // The command line only says that a new program exists.
  bool installerProgramme = true;
};

struct ServicesMiseAJour
{
  Transfert& transfert;
  EtatConnexion& connexion;
  VerificateurSignature& signature;
  Processus& processus;
  DonneesProgramme& donnees;
  VueMiseAJour& vue;
};

// One run of the update command: the description file, the data files, the new program.
class MiseAJour
{
public:
  MiseAJour(ConfigurationMiseAJour configuration, ServicesMiseAJour services);

  FinMiseAJour Executer(const Identifiants& identifiants);

  // Fetches the address into the file; a time-out is tried once more. A failed transfer leaves
  // an empty file. True when the file exists afterwards.
  bool TelechargerFichier(const std::string& adresse, const std::filesystem::path& chemin,
                          const std::string& motDePasse, const std::string& utilisateur);

private:
  ReponseTransfert TelechargerAvecReprise(const std::string& adresse, const std::string& motDePasse,
                                          const std::string& utilisateur);
  void RemplacerDonnees(const std::string& adresse, const Identifiants& identifiants);
  bool InstallerProgramme(const std::string& adresse, const Identifiants& identifiants);
  FinMiseAJour Terminer();

  ConfigurationMiseAJour config_;
  ServicesMiseAJour services_;
  // The transfer object keeps its last credentials between calls.
  Identifiants identifiantsTransfert_;
};

} // namespace oblitrix
