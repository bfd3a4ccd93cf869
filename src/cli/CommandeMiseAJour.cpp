// SPDX-License-Identifier: GPL-3.0-or-later
#include "Version.h"
#include "base/ChargeurModules.h"
#include "cli/Commande.h"
#include "update/MiseAJour.h"
#include "update/PlateformeMaj.h"
#include "update/plateforme/SignatureSodium.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>
#include <ostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace oblitrix::cli {

namespace {

// The exit status of each ending: scripts tell them apart.
int StatutDeSortie(FinMiseAJour fin)
{
  switch (fin) {
  case FinMiseAJour::AJour:
  case FinMiseAJour::TarifsRemplaces:
  case FinMiseAJour::NouvelleVersionAnnoncee:
  case FinMiseAJour::ProgrammeRemplace:
    return SortieSucces;
  case FinMiseAJour::AdresseInvalide:
  case FinMiseAJour::AdresseNonChiffree:
  case FinMiseAJour::TarifsModifiesGardes:
    return SortieRefus;
  case FinMiseAJour::Refusee:
    return SortieAccesRefuse;
  case FinMiseAJour::NonConnecte:
  case FinMiseAJour::Injoignable:
    return SortieServeurInjoignable;
  case FinMiseAJour::ReponseIncorrecte:
  case FinMiseAJour::DescriptionIllisible:
  case FinMiseAJour::NonAuthentique:
    return SortieDescriptionIllisible;
  case FinMiseAJour::DonneesRefusees:
  case FinMiseAJour::ProgrammeNonInstalle:
    return SortieDonneesRefusees;
  case FinMiseAJour::EcritureImpossible:
  case FinMiseAJour::Annulee:
    break;
  }
  return SortieDonnees;
}

// One line of standard input; typed at a terminal, it is not echoed.
std::string LireMotDePasse(std::ostream& erreurs)
{
  termios avant{};
  const bool terminal = ::isatty(STDIN_FILENO) == 1 && ::tcgetattr(STDIN_FILENO, &avant) == 0;
  if (terminal) {
    erreurs << "Mot de passe : " << std::flush;
    termios sansEcho = avant;
    sansEcho.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &sansEcho);
  }
  std::string motDePasse;
  std::getline(std::cin, motDePasse);
  if (terminal) {
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &avant);
    erreurs << '\n';
  }
  if (!motDePasse.empty() && motDePasse.back() == '\r')
    motDePasse.pop_back();
  return motDePasse;
}

// The command line never replaces the program: it only says that a new one exists.
class SansRelance final : public Processus
{
public:
  bool Demarrer(const std::filesystem::path&, const std::vector<std::string>&) override
  {
    return false;
  }
  void Terminer() override {}
};

class DonneesLigneDeCommande final : public DonneesProgramme
{
public:
  explicit DonneesLigneDeCommande(DossierOuvert& dossier) : dossier_(dossier) {}
  std::string DateTarifs() const override { return dossier_.tarifs().Datetarif; }
  Statut RelireDonnees() override
  {
    const Resultat<Avertissements> lues = dossier_.LireTarifs();
    if (!lues)
      return lues.erreur();
    return {};
  }
  bool PreparerFin() override { return false; }

private:
  DossierOuvert& dossier_;
};

class VueTerminal final : public VueMiseAJour
{
public:
  VueTerminal(std::ostream& sortie, std::ostream& erreurs, bool remplacerTarifsModifies)
      : sortie_(sortie), erreurs_(erreurs), remplacerTarifsModifies_(remplacerTarifsModifies)
  {
  }
  bool RemplacerTarifsModifies(const TarifsModifies& t) override
  {
    if (remplacerTarifsModifies_) {
      sortie_ << "Vos fichiers actuels sont gardés dans le dossier « " << t.dossierGarde
              << " » du dossier des données.\n";
      return true;
    }
    erreurs_ << MessageTarifsModifiesGardes(t)
             << "\nPour les remplacer quand même, relancez avec --remplacer-mes-tarifs : vos "
                "fichiers seront gardés dans le dossier « "
             << t.dossierGarde << " » du dossier des données.\n";
    return false;
  }
  void Legende(const std::string& legende) override
  {
    if (legende == LegendeRecherche)
      sortie_ << "Recherche en cours…\n";
  }
  void PointeurOccupe(bool) override {}
  void Message(const std::string& texte, const std::string& titre) override
  {
    erreurs_ << titre << " : " << texte << '\n';
  }
  void Information(const std::string& texte, const std::string&) override
  {
    sortie_ << texte << '\n';
  }
  void FichierRemplace(const std::string& nom) override { sortie_ << "Remplacé : " << nom << '\n'; }
  void FichierConserve(const std::string& nom, const std::string& raison) override
  {
    sortie_ << "Conservé : " << nom << " (" << raison << ")\n";
  }

private:
  std::ostream& sortie_;
  std::ostream& erreurs_;
  bool remplacerTarifsModifies_;
};

// `mise-a-jour`: the update of the data files from the maker's server.
class CommandeMiseAJour final : public Commande
{
public:
  CLI::App* Declarer(CLI::App& programme) override
  {
    CLI::App* commande = programme.add_subcommand(
        "mise-a-jour", "Télécharge les nouveaux tarifs depuis le serveur de mise à jour");
    commande->add_option("--adresse", adresse_, "L'adresse du dossier de mise à jour")
        ->type_name("URL");
    commande
        ->add_option("--utilisateur", utilisateur_, "Le nom d'utilisateur (sinon celui enregistré)")
        ->type_name("NOM");
    commande->add_flag("--mot-de-passe-stdin", motDePasseStdin_,
                       "Lit le mot de passe sur l'entrée standard (sinon celui enregistré)");
    commande->add_flag("--remplacer-mes-tarifs", remplacerTarifsModifies_,
                       "Remplace aussi les tarifs modifiés depuis leur installation (ils sont "
                       "gardés dans tarifs-remplaces-AAAA-MM-JJ)");
    return commande;
  }

  int Executer(Contexte& contexte) override
  {
    // Only this command loads Qt, from its own module.
    const Resultat<FabriquePlateformeMaj> fabrique =
        ChargeurModules::ChargerFabrique<FabriquePlateformeMaj>(ModuleMiseAJour);
    if (!fabrique) {
      contexte.erreurs << "La mise à jour est impossible : " << fabrique.erreur().message << "\n";
      return SortieInstallationIncomplete;
    }
    const std::unique_ptr<PlateformeMaj> plateforme((*fabrique)());

    // The update replaces data files: the folder stays locked until they are read again.
    std::unique_ptr<DossierOuvert> dossier;
    if (const int statut = OuvrirDossier(contexte, Acces::EcritureTarifs, dossier);
        statut != SortieSucces)
      return statut;

    Identifiants identifiants{utilisateur_.empty() ? plateforme->Utilisateur() : utilisateur_, {}};
    if (motDePasseStdin_) {
      identifiants.motDePasse = LireMotDePasse(contexte.erreurs);
    } else {
      identifiants.motDePasse = plateforme->MotDePasse();
    }

    ConfigurationMiseAJour configuration;
    configuration.adresse = adresse_.empty() ? plateforme->Adresse() : adresse_;
    configuration.dossierDonnees = dossier->dossier();
    configuration.versionAppli = VersionAppli();
    configuration.installerProgramme = false;
    configuration.paquetDistribution = plateforme->PaquetDistribution();
    configuration.aujourdhui = contexte.aujourdhui;

    Transfert& transfert = plateforme->transfert();
    EtatConnexion& connexion = plateforme->connexion();
    SignatureSodium signature = SignatureSodium::DuProgramme();
    SansRelance processus;
    DonneesLigneDeCommande tables(*dossier);
    VueTerminal vue(contexte.sortie, contexte.erreurs, remplacerTarifsModifies_);

    contexte.sortie << "Mise à jour depuis " << AdresseMaj(configuration.adresse) << '\n';
    MiseAJour miseAJour(configuration, {transfert, connexion, signature, processus, tables, vue});
    const FinMiseAJour fin = miseAJour.Executer(identifiants);
    if (fin == FinMiseAJour::AJour || fin == FinMiseAJour::TarifsRemplaces ||
        fin == FinMiseAJour::NouvelleVersionAnnoncee || fin == FinMiseAJour::TarifsModifiesGardes)
      contexte.sortie << "Données relues : " << dossier->tarifs().Datetarif << '\n';
    return StatutDeSortie(fin);
  }

private:
  std::string adresse_;
  std::string utilisateur_;
  bool motDePasseStdin_ = false;
  bool remplacerTarifsModifies_ = false;
};

} // namespace

std::unique_ptr<Commande> CreerCommandeMiseAJour()
{
  return std::make_unique<CommandeMiseAJour>();
}

} // namespace oblitrix::cli
