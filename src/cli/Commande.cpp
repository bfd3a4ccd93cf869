// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Commande.h"

#include "base/DossierDonnees.h"
#include "base/VerrousDossiers.h"
#include "stock/ControleStock.h"
#include "tariffs/AncienneteTarifs.h"
#include "tariffs/TarifsAVenir.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <system_error>
#include <unistd.h>

namespace oblitrix::cli {

int OuvrirDossier(const Contexte& contexte, Acces acces, std::unique_ptr<DossierOuvert>& dossier,
                  const std::string& fichierStock)
{
  const Resultat<std::filesystem::path> chemin =
      ResoudreDossierDonnees(EmplacementsDuProgramme(contexte.donnees));
  if (!chemin) {
    contexte.erreurs << chemin.erreur().message << '\n';
    return SortieDonnees;
  }
  dossier = std::make_unique<DossierOuvert>(*chemin, std::filesystem::path(fichierStock));
  if (acces != Acces::Lecture) {
    const Ecritures ecritures =
        acces == Acces::EcritureStock ? Ecritures::Stock : Ecritures::Tarifs;
    if (const Statut pris =
            dossier->Verrouiller(TitulaireVerrou::LigneDeCommande, AttenteVerrou, ecritures);
        !pris) {
      contexte.erreurs << pris.erreur().message << '\n';
      return SortieDonnees;
    }
  } else {
    dossier->ReparerSiLibre();
  }
  // Next year's tariffs prepared in the folder come into service on their date, before anything
  // is read, by whoever holds the tariffs' folders or may take them at once.
  std::error_code absent;
  if (std::filesystem::is_directory(dossier->dossier() / DossierTarifsAVenir, absent)) {
    VerrousDossiers essai;
    if (dossier->tientTarifs() ||
        essai.prendre(dossier->dossiersTarifs(), TitulaireVerrou::LigneDeCommande,
                      std::chrono::milliseconds(0))) {
      const EtatTarifsAVenir aVenir = PrendreTarifsAVenir(dossier->dossier(), contexte.aujourdhui);
      if (!aVenir.message.empty()) {
        contexte.erreurs << aVenir.message << '\n';
      }
    }
  }
  const Resultat<Avertissements> lues = dossier->LireTarifs();
  if (!lues) {
    contexte.erreurs << lues.erreur().message << '\n';
    return SortieDonnees;
  }
  for (const std::string& avertissement : *lues) {
    contexte.erreurs << avertissement << '\n';
  }
  return SortieSucces;
}

void AjouterOptionStock(CLI::App& commande, std::string& fichierStock)
{
  commande
      .add_option("--stock", fichierStock,
                  "Le fichier du stock (timbres.txt du dossier des données)")
      ->type_name("FICHIER");
}

int OuvrirAvecStock(const Contexte& contexte, Acces acces, std::unique_ptr<DossierOuvert>& dossier,
                    const std::string& fichierStock)
{
  if (const int statut = OuvrirDossier(contexte, acces, dossier, fichierStock);
      statut != SortieSucces) {
    return statut;
  }
  std::error_code erreur;
  if (!fichierStock.empty() &&
      !std::filesystem::exists(std::filesystem::symlink_status(dossier->cheminStock(), erreur))) {
    contexte.erreurs << "Le fichier " << dossier->cheminStock().string() << " est introuvable\n";
    return SortieDonnees;
  }
  const Resultat<Avertissements> lu = dossier->LireStock();
  if (!lu) {
    contexte.erreurs << lu.erreur().message << '\n';
    return SortieDonnees;
  }
  for (const std::string& avertissement : *lu) {
    contexte.erreurs << avertissement << '\n';
  }
  // A row refused is never used nor rewritten: a command works on a whole stock or not at all.
  if (!dossier->refusStock().empty()) {
    contexte.erreurs << MessageStockRefuse(dossier->cheminStock(), dossier->refusStock().size())
                     << '\n';
    return SortieDonnees;
  }
  return SortieSucces;
}

bool ConfirmerSurTerminal(const Contexte& contexte, const std::string& question)
{
  if (::isatty(STDIN_FILENO) != 1) {
    contexte.erreurs << question
                     << "\nAucun terminal pour répondre : ajoutez --oui (pour les scripts). Le "
                        "stock est inchangé.\n";
    return false;
  }
  contexte.erreurs << question << " (o/N) " << std::flush;
  std::string reponse;
  std::getline(std::cin, reponse);
  if (reponse == "o" || reponse == "O" || reponse == "oui" || reponse == "Oui" ||
      reponse == "OUI") {
    return true;
  }
  contexte.erreurs << "Le stock est inchangé.\n";
  return false;
}

int EnregistrerStock(const Contexte& contexte, DossierOuvert& dossier,
                     const OperationStock& operation)
{
  if (const Statut s = dossier.SauverStock(DossierOuvert::SurModification::Refuser, operation);
      !s) {
    contexte.erreurs << "Le stock n'a pas pu être enregistré dans "
                     << dossier.cheminStock().string() << " : " << s.erreur().message << '\n';
    return SortieDonnees;
  }
  if (!dossier.echecJournal().empty()) {
    contexte.erreurs << dossier.echecJournal() << '\n';
  }
  return SortieSucces;
}

void AvertirTarifsAnciens(const Contexte& contexte, const DossierOuvert& dossier)
{
  if (const std::optional<int> annee =
          AnneeDesTarifsAnciens(dossier.tarifs().Datetarif, contexte.aujourdhui)) {
    contexte.erreurs << MessageTarifsAnciens(*annee)
                     << ".\nPour les mettre à jour : oblitrix-cli mise-a-jour\n";
  }
}

void MarquerTarifsAnciens(const Contexte& contexte, const DossierOuvert& dossier,
                          nlohmann::json& objet)
{
  if (AnneeDesTarifsAnciens(dossier.tarifs().Datetarif, contexte.aujourdhui)) {
    objet["tarifs_anciens"] = true;
  }
}

void PlateformeTerminal::Message(std::string_view texte, std::string_view)
{
  erreurs_ << texte << '\n';
}

} // namespace oblitrix::cli
