#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tariffs/Resultat.h"

// What the update needs from the world around it: the network, the program's data, the window
// and the processes. The window, the command line and the tests each provide their own.
namespace oblitrix {

struct Identifiants
{
  std::string utilisateur;
  std::string motDePasse;
};

enum class IssueTransfert
{
  Reponse,       // the server answered; the body is whatever it sent, error pages included
  DelaiDepasse,  // no answer in time
  Echec,         // no answer at all (host unknown, connection refused…)
};

struct ReponseTransfert
{
  IssueTransfert issue = IssueTransfert::Echec;
  int statutHttp = 0;
  std::string corps;
};

// One GET that answers the server's authentication challenge with the credentials given.
class Transfert
{
public:
  virtual ~Transfert() = default;
  virtual ReponseTransfert Telecharger(const std::string& adresse, const Identifiants& identifiants) = 0;
};

// The system's connection state; connected when the platform cannot tell.
class EtatConnexion
{
public:
  virtual ~EtatConnexion() = default;
  virtual bool EstConnecte(const std::string& adresse) = 0;
};

// Check of origin and integrity of a fetched program file against the key the program holds.
class VerificateurSignature
{
public:
  virtual ~VerificateurSignature() = default;
  virtual bool SignatureValide(std::string_view contenu, std::string_view signature) = 0;
};

// Starting a program, and ending this one at once.
class Processus
{
public:
  virtual ~Processus() = default;
  virtual bool Demarrer(const std::filesystem::path& programme, const std::vector<std::string>& arguments) = 0;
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

  // Progress notes the window does not show but the command line prints.
  virtual void FichierRemplace(const std::string& /*nom*/) {}
  virtual void FichierConserve(const std::string& /*nom*/, const std::string& /*raison*/) {}
  virtual void NouvelleVersion(const std::string& /*version*/) {}
};

} // namespace oblitrix
