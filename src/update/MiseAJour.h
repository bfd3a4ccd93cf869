// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/DateCivile.h"
#include "base/JeuDeFichiers.h"
#include "update/DescriptionMaj.h"
#include "update/InterfacesMiseAJour.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace oblitrix {

inline constexpr std::string_view LegendeInitiale = "Lancer la mise à jour";
inline constexpr std::string_view LegendeRecherche = "Recherche en cours";
inline constexpr std::string_view LegendeExecutable = "Lecture de l'exécutable";
inline constexpr std::string_view LegendeFin = "Rechercher une nouvelle version";

inline constexpr std::string_view TitreMajImpossible = "Mise à jour impossible";
inline constexpr std::string_view TitreMaj = "Mise à jour";
inline constexpr std::string_view MessageRefus =
    "Vous ne disposez pas des codes d'accès nécessaires pour obtenir la mise à jour";
inline constexpr std::string_view MessageNonAuthentique =
    "La nouvelle version téléchargée n'est pas authentique : elle n'a pas été installée.";
inline constexpr std::string_view MessageNonTelechargee =
    "La nouvelle version n'a pas pu être téléchargée : elle n'a pas été installée.";
inline constexpr std::string_view MessageNonLancee =
    "La nouvelle version n'a pas pu être lancée : elle n'a pas été installée.";
inline constexpr std::string_view MessageDescriptionNonSignee =
    "La description de la mise à jour n'est pas signée par l'éditeur d'Oblitrix : rien n'a été "
    "modifié.";
inline constexpr std::string_view MessageAnnulee = "Mise à jour annulée : rien n'a été modifié.";
inline constexpr std::string_view MessageNonConnecte =
    "Pas de connexion à internet : la mise à jour n'a pas eu lieu.";

inline constexpr std::string_view FichierDescription = "timbres.maj";
inline constexpr std::string_view FichierSignature = "timbres.maj.sig";
inline constexpr std::string_view ProgrammeDistant = "oblitrix.exe";

// The maker's update folder, used until the setting "MAJ"/"ADRESSE" says otherwise.
inline constexpr std::string_view AdresseMajParDefaut = "https://www.oblitrix.fr/timbres/";

// The address with its closing "/", so that every file name can follow it.
std::string AdresseMaj(std::string_view adresse);

// What an address is for the update: only the web, and a password never in clear but to this
// very machine.
enum class NatureAdresse {
  Invalide,       // not http(s)://host…, or with a user name inside
  Chiffree,       // https://
  ClaireLocale,   // http:// to a loopback host
  ClaireDistante, // http:// to any other host
};
NatureAdresse ExaminerAdresse(std::string_view adresse);

// The file a new program is fetched into: the executable's name followed by "2", beside it.
std::filesystem::path CheminNouveauProgramme(const std::filesystem::path& executable);

// The ways a run ends; each but the last two leaves the data folder as it was.
enum class FinMiseAJour {
  AdresseInvalide,         // not an http(s) address
  AdresseNonChiffree,      // http:// to another machine: the password would travel in clear
  NonConnecte,             // the system has no connection
  Injoignable,             // no answer, or none in time
  ReponseIncorrecte,       // an answer cut short, too large or sent elsewhere
  Refusee,                 // the server refused the credentials
  DescriptionIllisible,    // the description file could not be read
  NonAuthentique,          // a keyed build got a description not signed by the maker
  DonneesRefusees,         // a data file was refused: no tariff replaced
  EcritureImpossible,      // the new files could not be written: no tariff replaced
  Annulee,                 // the user stopped it
  AJour,                   // nothing newer on the server
  TarifsModifiesGardes,    // the user's own tariffs kept: the server's were not installed
  TarifsRemplaces,         // the six data files replaced as one set
  NouvelleVersionAnnoncee, // a newer program exists; this build does not install it
  ProgrammeNonInstalle,    // the newer program was refused or could not be started
  ProgrammeRemplace,       // the new program was started and this one ended
};

struct ConfigurationMiseAJour
{
  std::string adresse{AdresseMajParDefaut};
  std::filesystem::path dossierDonnees;
  std::filesystem::path executable;
  std::string versionAppli;
  // False for the command line and for packaged builds: a newer program is only announced.
  bool installerProgramme = true;
  // A distribution package: the system's package manager owns the program file.
  bool paquetDistribution = false;
  // The day that names the folder a replaced set is kept in; the system's when not given.
  std::optional<DateCivile> aujourdhui;
};

// The question asked before tariffs the user changed are replaced.
std::string QuestionTarifsModifies(const TarifsModifies& t);
// What the run says when they were kept.
std::string MessageTarifsModifiesGardes(const TarifsModifies& t);

struct ServicesMiseAJour
{
  Transfert& transfert;
  EtatConnexion& connexion;
  VerificateurSignature& signature;
  Processus& processus;
  DonneesProgramme& donnees;
  VueMiseAJour& vue;
};

// One run of the update command: the description file, the data files fetched and checked in a
// private staging folder and replaced as one set, the new program.
class MiseAJour
{
public:
  MiseAJour(ConfigurationMiseAJour configuration, ServicesMiseAJour services);

  FinMiseAJour Executer(const Identifiants& identifiants);

private:
  class Suivi;

  ReponseTransfert Telecharger(const std::string& nom, const Identifiants& identifiants,
                               bool reprise);
  FinMiseAJour Echouer(FinMiseAJour fin, const std::string& texte);
  FinMiseAJour EchecDeTransfert(const std::string& nom, const ReponseTransfert& reponse,
                                bool donnees);
  FinMiseAJour RemplacerDonnees(const DescriptionMaj& maj, const Identifiants& identifiants,
                                const std::filesystem::path& preparation, bool tarifsPerimes);
  // Whether the set fetched may replace the files in place: tariffs the user changed only with
  // his word. Sets dossierGarde_ when the files in place are to be kept aside.
  bool RemplacementAccepte(const std::vector<FichierDuJeu>& jeu, const DescriptionMaj& maj,
                           bool tarifsPerimes);
  FinMiseAJour InstallerProgramme(const DescriptionMaj& maj, const Identifiants& identifiants);
  void Terminer(const std::string& information);

  ConfigurationMiseAJour config_;
  ServicesMiseAJour services_;
  std::string adresse_;
  // The transfer object keeps its last credentials between calls.
  Identifiants identifiantsTransfert_;
  // The folder the replaced set goes to; empty when it is not kept.
  std::filesystem::path dossierGarde_;
  // The user kept his own tariffs: the message that says so.
  std::string tarifsGardes_;
};

} // namespace oblitrix
