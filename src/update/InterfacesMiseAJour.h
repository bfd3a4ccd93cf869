// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Resultat.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// What the update needs from the world around it: the network, the program's data, the window
// and the processes. The window, the command line and the tests each provide their own.
namespace oblitrix {

struct Identifiants
{
  std::string utilisateur;
  std::string motDePasse;
};

enum class IssueTransfert {
  Reponse,           // the server answered; the body is whatever it sent, error pages included
  DelaiDepasse,      // silent too long, or the whole answer not in time
  Echec,             // no answer at all (host unknown, connection refused…)
  ReponseIncorrecte, // an answer not to trust: cut short, too large, sent on to another host
  Annule,            // the user stopped it
};

struct ReponseTransfert
{
  IssueTransfert issue = IssueTransfert::Echec;
  int statutHttp = 0;
  std::string corps;
};

// Told how a transfer goes, and asked whether to go on.
class SuiviTransfert
{
public:
  virtual ~SuiviTransfert() = default;
  // total: -1 while the server has not said.
  virtual void Progression(std::int64_t /*recus*/, std::int64_t /*total*/) {}
  virtual bool Annule() { return false; }
};

// One GET that answers the server's authentication challenge with the credentials given.
class Transfert
{
public:
  virtual ~Transfert() = default;
  virtual ReponseTransfert Telecharger(const std::string& adresse, const Identifiants& identifiants,
                                       SuiviTransfert& suivi) = 0;

  ReponseTransfert Telecharger(const std::string& adresse, const Identifiants& identifiants)
  {
    SuiviTransfert sansSuivi;
    return Telecharger(adresse, identifiants, sansSuivi);
  }
};

// The system's connection state; connected when the platform cannot tell.
class EtatConnexion
{
public:
  virtual ~EtatConnexion() = default;
  virtual bool EstConnecte(const std::string& adresse) = 0;
};

// Check of origin of the maker's description against the key the program holds.
class VerificateurSignature
{
public:
  virtual ~VerificateurSignature() = default;
  // A build that carries the maker's key requires the signature; one without cannot check it.
  virtual bool CleDisponible() const = 0;
  virtual bool SignatureValide(std::string_view contenu, std::string_view signature) = 0;
};

// Starting a program, and ending this one at once.
class Processus
{
public:
  virtual ~Processus() = default;
  virtual bool Demarrer(const std::filesystem::path& programme,
                        const std::vector<std::string>& arguments) = 0;
  virtual void Terminer() = 0;
};

// The tables the update refreshes, and the closing work done before the program hands over.
class DonneesProgramme
{
public:
  virtual ~DonneesProgramme() = default;
  // The text of the tariff date in use.
  virtual std::string DateTarifs() const = 0;
  // The destinations, then the tariffs, read again from their files.
  virtual Statut RelireDonnees() = 0;
  // Saves the stock and asks about unsaved tariffs, as closing does; false when the stock could
  // not be saved (the program must then not end).
  virtual bool PreparerFin() = 0;
};

// Tariff files the user changed since the update installed them, about to be replaced.
struct TarifsModifies
{
  std::vector<std::string> fichiers; // the files changed, and other than the server's
  std::string dateOfferte;           // the date of the server's tariffs
  std::string dossierGarde;          // the folder the files in place would be kept in
  // No record of the set last installed: the files differ from the server's of the same date.
  bool memeDate = false;
};

// What a person (or the command line) sees of a run.
class VueMiseAJour
{
public:
  virtual ~VueMiseAJour() = default;
  // The update command's caption, shown at once.
  virtual void Legende(const std::string& legende) = 0;
  virtual void PointeurOccupe(bool occupe) = 0;
  // An error message with its title and the single button OK.
  virtual void Message(const std::string& texte, const std::string& titre) = 0;
  // How a run that went well ended, with its title and the single button OK.
  virtual void Information(const std::string& /*texte*/, const std::string& /*titre*/) {}

  // The file being fetched and how much of it came (total -1 when unknown).
  virtual void Progression(const std::string& /*nom*/, std::int64_t /*recus*/,
                           std::int64_t /*total*/)
  {
  }
  // The user asked to stop; checked while a transfer runs.
  virtual bool AnnulationDemandee() { return false; }

  // Asked before tariffs the user changed are replaced: true replaces them (the files in place
  // are then kept in t.dossierGarde). No one to ask means no.
  virtual bool RemplacerTarifsModifies(const TarifsModifies& /*t*/) { return false; }

  // Progress notes the window does not show but the command line prints.
  virtual void FichierRemplace(const std::string& /*nom*/) {}
  virtual void FichierConserve(const std::string& /*nom*/, const std::string& /*raison*/) {}
  virtual void NouvelleVersion(const std::string& /*version*/) {}
};

} // namespace oblitrix
