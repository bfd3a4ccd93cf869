// SPDX-License-Identifier: GPL-3.0-or-later
#include "stock/DossierOuvert.h"

#include "base/DossierDonnees.h"
#include "base/JeuDeFichiers.h"
#include "stock/FichierStock.h"
#include "stock/PlanImport.h"
#include "stock/StockTimbres.h"
#include "tariffs/Destinations.h"
#include "tariffs/Tarifs.h"

#include <cerrno>
#include <sys/stat.h>

namespace oblitrix {

namespace fs = std::filesystem;

DossierOuvert::DossierOuvert(fs::path dossier, fs::path cheminStock)
    : dossier_(std::move(dossier)),
      cheminStock_(cheminStock.empty() ? dossier_ / NomFichierStock : std::move(cheminStock)),
      tarifs_(std::make_unique<Tarifs>()), destinations_(std::make_unique<Destinations>()),
      stock_(std::make_unique<StockTimbres>()), reference_(std::make_unique<StockTimbres>())
{
  stock_->Calculertotal();
  empreinteStock_ = EmpreinteFichier::De(cheminStock_);
}

DossierOuvert::~DossierOuvert() = default;

Statut DossierOuvert::Verrouiller(TitulaireVerrou titulaire, std::chrono::milliseconds attente)
{
  if (Statut pris = verrou_.prendre(dossier_, titulaire, attente); !pris) {
    return pris;
  }
  return ReprendreJeuInterrompu(dossier_);
}

void DossierOuvert::ReparerSiLibre()
{
  // Only a journal makes the files disagree; a mere read leaves no lock file behind otherwise.
  std::error_code erreur;
  if (!fs::exists(fs::symlink_status(dossier_ / NomJournalJeu, erreur))) {
    return;
  }
  VerrouDossier essai;
  if (essai.prendre(dossier_, TitulaireVerrou::LigneDeCommande, std::chrono::milliseconds(0)) &&
      essai.tenu()) {
    (void)ReprendreJeuInterrompu(dossier_);
  }
}

void DossierOuvert::Deverrouiller()
{
  verrou_.rendre();
}

void DossierOuvert::noterEmpreintesTarifs()
{
  for (std::size_t i = 0; i < FichiersDonnees.size(); ++i) {
    empreintesTarifs_[i] = EmpreinteFichier::De(dossier_ / FichiersDonnees[i]);
  }
}

Resultat<Avertissements> DossierOuvert::LireTarifs()
{
  // Taken before reading: a change made meanwhile is then seen at the next save.
  std::array<EmpreinteFichier, 6> empreintes;
  for (std::size_t i = 0; i < FichiersDonnees.size(); ++i) {
    empreintes[i] = EmpreinteFichier::De(dossier_ / FichiersDonnees[i]);
  }
  auto destinations = std::make_unique<Destinations>();
  Resultat<Avertissements> lues = destinations->LireLesDestinations(dossier_);
  if (!lues) {
    return lues;
  }
  auto tarifs = std::make_unique<Tarifs>();
  if (Statut s = tarifs->Lirelestarifs(dossier_); !s) {
    return s.erreur();
  }
  // In place, so that every model holding a reference sees the new tables.
  *destinations_ = std::move(*destinations);
  *tarifs_ = std::move(*tarifs);
  empreintesTarifs_ = empreintes;
  return lues;
}

Resultat<Avertissements> DossierOuvert::LireStock()
{
  const EmpreinteFichier empreinte = EmpreinteFichier::De(cheminStock_);
  struct stat etat;
  const bool absent = ::lstat(cheminStock_.c_str(), &etat) != 0 && errno == ENOENT;
  auto stock = std::make_unique<StockTimbres>();
  std::vector<std::string> auDela;
  Avertissements avertissements;
  Avertissements refus;
  if (!absent) {
    if (Statut lu = LireLeStock(*stock, cheminStock_, *tarifs_, avertissements, &auDela, &refus);
        !lu) {
      stockIllisible_ = true;
      return Erreur{"Le stock de timbres n'a pas pu être lu : " + lu.erreur().message +
                        "\r\n\r\nIl ne sera pas remplacé.",
                    "Stock de timbres"};
    }
  }
  stock->Calculertotal();
  *stock_ = std::move(*stock);
  *reference_ = *stock_;
  lignesAuDela_ = std::move(auDela);
  if (!lignesAuDela_.empty()) {
    avertissements.push_back(messageLignesAuDela());
  }
  refusStock_ = std::move(refus);
  avertissements.insert(avertissements.end(), refusStock_.begin(), refusStock_.end());
  stockIllisible_ = false;
  empreinteStock_ = empreinte;
  return avertissements;
}

void DossierOuvert::Importer(const PlanImport& plan)
{
  stock_->vider();
  int r = 1;
  for (const StockTimbres::Ligne& ligne : plan.nouveauStock) {
    stock_->definirLigne(r++, ligne);
  }
  stock_->Calculertotal();
}

std::string DossierOuvert::messageLignesAuDela() const
{
  if (lignesAuDela_.empty()) {
    return {};
  }
  const std::size_t lignes =
      (lignesAuDela_.size() + StockTimbres::NombreColonnes - 1) / StockTimbres::NombreColonnes;
  return "Le fichier " + cheminStock_.string() + " contient " + std::to_string(lignes) +
         " lignes de timbres de plus que les " + std::to_string(StockTimbres::NombreLignes) +
         " que montre la grille : elles sont gardées telles quelles dans le fichier.";
}

namespace {

bool autreVersion(const fs::path& chemin, const EmpreinteFichier& lue)
{
  // Only a regular file on disk can hold a version that writing would lose.
  struct stat etat;
  if (::stat(chemin.c_str(), &etat) != 0 || !S_ISREG(etat.st_mode)) {
    return false;
  }
  return !EmpreinteFichier::De(chemin).memeContenu(lue);
}

} // namespace

bool DossierOuvert::stockModifieSurDisque() const
{
  return autreVersion(cheminStock_, empreinteStock_);
}

bool DossierOuvert::tarifsModifiesSurDisque() const
{
  for (std::size_t i = 0; i < FichiersDonnees.size(); ++i) {
    if (autreVersion(dossier_ / FichiersDonnees[i], empreintesTarifs_[i])) {
      return true;
    }
  }
  return false;
}

Statut DossierOuvert::SauverStock(SurModification choix, const OperationStock& operation)
{
  echecJournal_.clear();
  if (stockIllisible_) {
    return Erreur{"Le stock de timbres " + cheminStock_.string() +
                      " n'a pas pu être lu : il n'est pas remplacé.",
                  "Stock de timbres"};
  }
  if (choix == SurModification::Refuser && stockModifieSurDisque()) {
    return Erreur{
        "Le stock de timbres " + cheminStock_.string() +
            " a été modifié sur le disque depuis sa lecture (par une autre commande ou un autre "
            "programme) : il n'a pas été remplacé.",
        TitreFichierModifie};
  }
  if (Statut ecrit = SauverLeStock(*stock_, cheminStock_, lignesAuDela_); !ecrit) {
    return ecrit;
  }
  empreinteStock_ = EmpreinteFichier::De(cheminStock_);
  journaliser(operation);
  *reference_ = *stock_;
  return {};
}

JournalStock DossierOuvert::journal() const
{
  return JournalStock(cheminStock_.parent_path() / NomFichierJournal);
}

void DossierOuvert::journaliser(const OperationStock& operation)
{
  std::vector<EnregistrementJournal> enregistrements;
  const auto noter = [&enregistrements](NatureJournal nature, std::vector<LigneJournal> lignes) {
    if (!lignes.empty()) {
      EnregistrementJournal e;
      e.nature = nature;
      e.lignes = std::move(lignes);
      enregistrements.push_back(std::move(e));
    }
  };
  const bool enPlace = operation.nature == NatureJournal::Diminution ||
                       operation.nature == NatureJournal::Lot ||
                       operation.nature == NatureJournal::Annulation;
  if (operation.avant != nullptr && operation.nature != NatureJournal::Modification) {
    noter(NatureJournal::Modification, DifferencesParTimbre(*reference_, *operation.avant));
    noter(operation.nature, enPlace ? DifferencesParLigne(*operation.avant, *stock_)
                                    : DifferencesParTimbre(*operation.avant, *stock_));
  } else {
    noter(operation.nature, enPlace ? DifferencesParLigne(*reference_, *stock_)
                                    : DifferencesParTimbre(*reference_, *stock_));
  }
  if (!enregistrements.empty() && enregistrements.back().nature == operation.nature) {
    enregistrements.back().envoi = operation.envoi;
    enregistrements.back().annule = operation.annule;
  }
  const JournalStock j = journal();
  for (EnregistrementJournal& e : enregistrements) {
    if (Resultat<long long> ajoute = j.Ajouter(std::move(e)); !ajoute) {
      echecJournal_ =
          "Le stock est enregistré, mais le journal du stock n'a pas pu être complété : " +
          ajoute.erreur().message;
      return;
    }
  }
}

Statut DossierOuvert::SauverTarifs(SurModification choix)
{
  if (choix == SurModification::Refuser && tarifsModifiesSurDisque()) {
    return Erreur{
        "Les fichiers des tarifs du dossier " + dossier_.string() +
            " ont été modifiés sur le disque depuis leur lecture (par une mise à jour, une autre "
            "commande ou un autre programme) : ils n'ont pas été remplacés.",
        TitreFichierModifie};
  }
  if (Statut ecrit = tarifs_->SauverLesTarifs(dossier_, destinations_->GrilleDestinations);
      !ecrit) {
    return ecrit;
  }
  noterEmpreintesTarifs();
  return {};
}

} // namespace oblitrix
