// SPDX-License-Identifier: GPL-3.0-or-later
#include "stock/DossierOuvert.h"

#include "base/AppelsSysteme.h"
#include "base/DossierDonnees.h"
#include "base/FichierTexte.h"
#include "base/JeuDeFichiers.h"
#include "stock/FichierStock.h"
#include "stock/PlanImport.h"
#include "stock/StockTimbres.h"
#include "tariffs/Destinations.h"
#include "tariffs/Tarifs.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <thread>

namespace oblitrix {

namespace fs = std::filesystem;

namespace {

// The file a path names, or the path itself when its links lead nowhere sensible (the write
// then says why).
fs::path fichierNomme(const fs::path& chemin)
{
  const Resultat<fs::path> fichier = FichierEcrit(chemin);
  return fichier ? *fichier : chemin;
}

fs::path dossierDe(const fs::path& fichier)
{
  return fichier.has_parent_path() ? fichier.parent_path() : fs::path(".");
}

// How long a reader waits for a set of tariff files being renamed by another program.
constexpr std::chrono::milliseconds AttenteJeuComplet{5000};

} // namespace

DossierOuvert::DossierOuvert(fs::path dossier, fs::path cheminStock)
    : dossier_(std::move(dossier)),
      cheminStock_(cheminStock.empty() ? dossier_ / NomFichierStock : std::move(cheminStock)),
      fichierStock_(fichierNomme(cheminStock_)), tarifs_(std::make_unique<Tarifs>()),
      destinations_(std::make_unique<Destinations>()), stock_(std::make_unique<StockTimbres>()),
      reference_(std::make_unique<StockTimbres>())
{
  stock_->Calculertotal();
  empreinteStock_ = EmpreinteFichier::De(fichierStock_);
}

DossierOuvert::~DossierOuvert() = default;

fs::path DossierOuvert::dossierStock() const
{
  return dossierDe(fichierStock_);
}

std::vector<fs::path> DossierOuvert::dossiersTarifs() const
{
  std::vector<fs::path> liste{dossier_};
  for (std::string_view nom : FichiersDonnees) {
    const fs::path dossier = dossierDe(fichierNomme(dossier_ / nom));
    if (std::find(liste.begin(), liste.end(), dossier) == liste.end()) {
      liste.push_back(dossier);
    }
  }
  return liste;
}

std::vector<fs::path> DossierOuvert::dossiers(Ecritures ecritures) const
{
  std::vector<fs::path> liste;
  if (ecritures != Ecritures::Stock) {
    liste = dossiersTarifs();
  }
  // A stock that is a device or a pipe is never read, so never written: its folder (/dev…) is
  // left alone.
  struct stat etat;
  const bool special =
      ::stat(fichierStock_.c_str(), &etat) == 0 && !S_ISREG(etat.st_mode) && !S_ISDIR(etat.st_mode);
  if (ecritures != Ecritures::Tarifs && !special) {
    liste.push_back(dossierStock());
  }
  return liste;
}

Statut DossierOuvert::reparer(Ecritures ecritures)
{
  if (ecritures != Ecritures::Stock) {
    if (Statut repris = ReprendreJeuInterrompu(dossier_); !repris) {
      return repris;
    }
  }
  if (ecritures != Ecritures::Tarifs) {
    return journal().Reprendre(fichierStock_);
  }
  return {};
}

Statut DossierOuvert::Verrouiller(TitulaireVerrou titulaire, std::chrono::milliseconds attente,
                                  Ecritures ecritures)
{
  if (Statut pris = verrous_.prendre(dossiers(ecritures), titulaire, attente); !pris) {
    return pris;
  }
  if (Statut repare = reparer(ecritures); !repare) {
    return repare;
  }
  ReparerSiLibre();
  return {};
}

void DossierOuvert::ReparerSiLibre()
{
  const auto essayer = [this](Ecritures ecritures) {
    VerrousDossiers essai;
    if (essai.prendre(dossiers(ecritures), TitulaireVerrou::LigneDeCommande,
                      std::chrono::milliseconds(0))) {
      (void)reparer(ecritures);
    }
  };
  if (!tientTarifs() && JeuAReprendre(dossier_)) {
    essayer(Ecritures::Tarifs);
  }
  if (!tientStock() && journal().AReprendre()) {
    essayer(Ecritures::Stock);
  }
}

void DossierOuvert::Deverrouiller()
{
  verrous_.rendre();
}

bool DossierOuvert::tientStock() const
{
  return verrous_.tient(dossierStock());
}

bool DossierOuvert::tientTarifs() const
{
  const std::vector<fs::path> liste = dossiersTarifs();
  return std::all_of(liste.begin(), liste.end(),
                     [this](const fs::path& d) { return verrous_.tient(d); });
}

void DossierOuvert::noterEmpreintesTarifs()
{
  for (std::size_t i = 0; i < FichiersDonnees.size(); ++i) {
    empreintesTarifs_[i] = EmpreinteFichier::De(dossier_ / FichiersDonnees[i]);
  }
}

Resultat<Avertissements> DossierOuvert::LireTarifs()
{
  const std::vector<std::string_view> noms(FichiersDonnees.begin(), FichiersDonnees.end());
  const auto limite = std::chrono::steady_clock::now() + AttenteJeuComplet;
  for (;;) {
    // Taken before reading: a change made meanwhile is then seen at the next save.
    std::array<EmpreinteFichier, 6> empreintes;
    for (std::size_t i = 0; i < FichiersDonnees.size(); ++i) {
      empreintes[i] = EmpreinteFichier::De(dossier_ / FichiersDonnees[i]);
    }
    // The set as it stands before and after reading: the same, and no set being renamed, means
    // the six files read are one set, never half an update.
    const GenerationJeu avant = GenerationDuJeu(dossier_, noms);
    if (!avant.enCours) {
      auto destinations = std::make_unique<Destinations>();
      Resultat<Avertissements> lues = destinations->LireLesDestinations(dossier_);
      auto tarifs = std::make_unique<Tarifs>();
      const Statut tarifsLus = lues ? tarifs->Lirelestarifs(dossier_) : Statut();
      if (GenerationDuJeu(dossier_, noms) == avant) {
        if (!lues) {
          return lues;
        }
        if (!tarifsLus) {
          return tarifsLus.erreur();
        }
        // In place, so that every model holding a reference sees the new tables.
        *destinations_ = std::move(*destinations);
        *tarifs_ = std::move(*tarifs);
        empreintesTarifs_ = empreintes;
        return lues;
      }
    } else if (tientTarifs()) {
      (void)ReprendreJeuInterrompu(dossier_);
    } else {
      // A set whose writer died is finished by whoever may.
      ReparerSiLibre();
    }
    if (std::chrono::steady_clock::now() >= limite) {
      return Erreur{"Les tarifs du dossier " + dossier_.string() +
                        " sont en cours de remplacement par un autre programme (une mise à jour) : "
                        "ils n'ont pas été lus. Recommencez dans un instant.",
                    "Tarifs en cours de remplacement"};
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

namespace {

// A file of more stock rows than the program keeps is refused before it is read.
Statut verifierNombreDeLignes(const fs::path& chemin)
{
  const Resultat<std::string> octets = LireOctetsDonnees(chemin);
  if (!octets) {
    return octets.erreur();
  }
  std::size_t lignes = static_cast<std::size_t>(std::count(octets->begin(), octets->end(), '\n'));
  if (!octets->empty() && octets->back() != '\n') {
    ++lignes;
  }
  const std::size_t rangees = (lignes + StockTimbres::NombreColonnes - 1) /
                              static_cast<std::size_t>(StockTimbres::NombreColonnes);
  constexpr int Maximum = StockTimbres::NombreLignes + LignesGardeesAuDelaMaximum;
  if (rangees > static_cast<std::size_t>(Maximum)) {
    return Erreur{"le fichier " + chemin.string() + " contient " + std::to_string(rangees) +
                      " lignes de timbres ; Oblitrix en garde au plus " + std::to_string(Maximum) +
                      " (les " + std::to_string(StockTimbres::NombreLignes) + " de la grille, et " +
                      std::to_string(LignesGardeesAuDelaMaximum) +
                      " gardées telles quelles au-delà). Regroupez les timbres de même valeur "
                      "pour revenir sous ce nombre.",
                  "Stock de timbres"};
  }
  return {};
}

} // namespace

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
    Statut lu = verifierNombreDeLignes(cheminStock_);
    if (lu) {
      lu = LireLeStock(*stock, cheminStock_, *tarifs_, avertissements, &auDela, &refus);
    }
    if (!lu) {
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

fs::path DossierOuvert::copieAvantImport() const
{
  fs::path copie = fichierStock_;
  copie += SuffixeCopieAvantImport;
  return copie;
}

void DossierOuvert::RemettreStock(const StockTimbres& stock, std::vector<std::string> lignesAuDela)
{
  *stock_ = stock;
  stock_->Calculertotal();
  lignesAuDela_ = std::move(lignesAuDela);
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
  return autreVersion(fichierStock_, empreinteStock_);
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
  // No lock, no write: a save outside a locked read-change-write holds the lock for itself,
  // and first settles a change a crash interrupted.
  VerrousDossiers pourCetteSauvegarde;
  if (!tientStock()) {
    if (Statut pris = pourCetteSauvegarde.prendre(
            {dossierStock()}, TitulaireVerrou::LigneDeCommande, AttenteEcriture);
        !pris) {
      return pris;
    }
    (void)journal().Reprendre(fichierStock_);
  }
  if (choix == SurModification::Refuser && stockModifieSurDisque()) {
    return Erreur{
        "Le stock de timbres " + cheminStock_.string() +
            " a été modifié sur le disque depuis sa lecture (par une autre commande ou un autre "
            "programme) : il n'a pas été remplacé.",
        TitreFichierModifie};
  }
  // The stock an import replaces is kept first: without it the import could not be undone.
  if (operation.nature == NatureJournal::Import) {
    const StockTimbres& remplace = operation.avant != nullptr ? *operation.avant : *reference_;
    if (Statut garde = SauverLeStock(remplace, copieAvantImport(), lignesAuDela_); !garde) {
      return Erreur{"Le stock d'avant l'import n'a pas pu être gardé, pour pouvoir annuler "
                    "l'import : le stock n'est pas remplacé. " +
                        garde.erreur().message,
                    "Stock de timbres"};
    }
  }
  // The records wait on disk, with what the file holds and will hold, before it is replaced.
  std::vector<EnregistrementJournal> enregistrements = aJournaliser(operation);
  const JournalStock j = journal();
  bool enAttente = false;
  const auto journalIncomplet = [this](const Erreur& erreur) {
    echecJournal_ =
        "Le stock est enregistré, mais le journal du stock n'a pas pu être complété : " +
        erreur.message;
  };
  if (!enregistrements.empty()) {
    const Resultat<std::string> present = LireOctets(fichierStock_);
    const std::string avant =
        EmpreinteDuStock(present ? std::optional<std::string>(*present) : std::nullopt);
    const std::string apres = EmpreinteDuStock(OctetsDuStock(*stock_, lignesAuDela_));
    if (Statut prepare = j.Preparer(enregistrements, avant, apres); prepare) {
      enAttente = true;
    } else {
      journalIncomplet(prepare.erreur());
    }
  }
  if (Statut ecrit = SauverLeStock(*stock_, fichierStock_, lignesAuDela_); !ecrit) {
    if (enAttente) {
      j.Abandonner();
    }
    echecJournal_.clear();
    return ecrit;
  }
  empreinteStock_ = EmpreinteFichier::De(fichierStock_);
  if (enAttente) {
    if (Statut confirme = j.Confirmer(); !confirme) {
      journalIncomplet(confirme.erreur());
    }
  }
  *reference_ = *stock_;
  if (operation.nature == NatureJournal::AnnulationImport) {
    std::error_code ignore;
    fs::remove(copieAvantImport(), ignore);
  }
  return {};
}

JournalStock DossierOuvert::journal() const
{
  return JournalStock(dossierStock() / NomFichierJournal);
}

std::vector<EnregistrementJournal>
DossierOuvert::aJournaliser(const OperationStock& operation) const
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
  const bool enPlace = !ParTimbre(operation.nature);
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
  return enregistrements;
}

Statut DossierOuvert::SauverTarifs(SurModification choix)
{
  VerrousDossiers pourCetteSauvegarde;
  if (!tientTarifs()) {
    if (Statut pris = pourCetteSauvegarde.prendre(
            dossiersTarifs(), TitulaireVerrou::LigneDeCommande, AttenteEcriture);
        !pris) {
      return pris;
    }
  }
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
