// SPDX-License-Identifier: GPL-3.0-or-later
#include "stock/AnnulationImport.h"

#include "stock/AnnulationDiminution.h"
#include "stock/DossierOuvert.h"
#include "stock/FichierStock.h"

#include <filesystem>
#include <optional>
#include <system_error>

namespace oblitrix {

namespace {

// The stamps of the rows and how many of each: what a per-stamp record says of two stocks.
bool memesQuantites(const std::vector<LigneJournal>& a, const std::vector<LigneJournal>& b)
{
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].euros != b[i].euros || a[i].francs != b[i].francs || a[i].libelle != b[i].libelle ||
        a[i].avant != b[i].avant || a[i].apres != b[i].apres) {
      return false;
    }
  }
  return true;
}

std::optional<EnregistrementJournal> dernier(const JournalStock& journal, Statut& lu)
{
  std::optional<EnregistrementJournal> trouve;
  lu = journal.ParcourirALEnvers([&trouve](const EnregistrementJournal& e) {
    trouve = e;
    return false;
  });
  return trouve;
}

std::string nommer(const EnregistrementJournal& e)
{
  switch (e.nature) {
  case NatureJournal::Diminution:
    return "une diminution";
  case NatureJournal::Lot:
    return "un envoi groupé";
  case NatureJournal::Annulation:
    return "l'annulation d'une diminution";
  case NatureJournal::Modification:
    return "une modification";
  case NatureJournal::Import:
  case NatureJournal::AnnulationImport:
    break;
  }
  return "un import";
}

} // namespace

AnnulationImport::AnnulationImport(EnregistrementJournal import, StockTimbres ancien,
                                   std::vector<std::string> auDela)
    : import_(std::move(import)), ancien_(std::move(ancien)), auDela_(std::move(auDela))
{
}

bool AnnulationImport::Possible(const JournalStock& journal)
{
  Statut lu;
  const std::optional<EnregistrementJournal> e = dernier(journal, lu);
  return lu && e && e->nature == NatureJournal::Import;
}

Resultat<AnnulationImport> AnnulationImport::Derniere(const DossierOuvert& dossier)
{
  const JournalStock journal = dossier.journal();
  Statut lu;
  const std::optional<EnregistrementJournal> e = dernier(journal, lu);
  if (!lu) {
    return lu.erreur();
  }
  if (!e) {
    return Erreur{AucunImport, TitreAnnulationImport};
  }
  if (e->nature == NatureJournal::AnnulationImport) {
    return Erreur{"Le dernier import du stock est déjà annulé (le " + DateLisible(e->date) + ").",
                  TitreAnnulationImport};
  }
  if (e->nature != NatureJournal::Import) {
    // Tell the user which import is out of reach, when there is one.
    std::optional<EnregistrementJournal> import;
    (void)journal.ParcourirALEnvers([&import](const EnregistrementJournal& x) {
      if (x.nature == NatureJournal::Import) {
        import = x;
      }
      return !import;
    });
    if (!import) {
      return Erreur{AucunImport, TitreAnnulationImport};
    }
    return Erreur{"L'import du " + DateLisible(import->date) +
                      " ne peut plus être annulé : le stock a changé depuis (" + nommer(*e) +
                      " le " + DateLisible(e->date) + ").",
                  TitreAnnulationImport};
  }
  const std::filesystem::path copie = dossier.copieAvantImport();
  const std::string debut = "L'import du " + DateLisible(e->date) + " ne peut pas être annulé : ";
  std::error_code absent;
  if (!std::filesystem::exists(copie, absent)) {
    return Erreur{debut + "le stock d'avant l'import n'a pas été gardé (" + copie.string() +
                      " manque).",
                  TitreAnnulationImport};
  }
  StockTimbres ancien;
  std::vector<std::string> auDela;
  Avertissements avertissements;
  Avertissements refus;
  if (Statut relu = LireLeStock(ancien, copie, dossier.tarifs(), avertissements, &auDela, &refus);
      !relu) {
    return Erreur{debut + relu.erreur().message, TitreAnnulationImport};
  }
  if (!memesQuantites(DifferencesParTimbre(ancien, dossier.stock()), e->lignes)) {
    return Erreur{debut +
                      "le stock a changé depuis (dans la grille, sans être encore enregistré, ou "
                      "hors d'Oblitrix). Corrigez le stock dans l'onglet Stock de Timbres.",
                  TitreAnnulationImport};
  }
  return AnnulationImport(*e, std::move(ancien), std::move(auDela));
}

std::string AnnulationImport::Question() const
{
  constexpr std::size_t Montrees = 12;
  std::string liste;
  for (std::size_t i = 0; i < import_.lignes.size() && i < Montrees; ++i) {
    const LigneJournal& l = import_.lignes[i];
    liste += (liste.empty() ? "" : ", ") + TexteTimbre(l.euros, l.francs, l.libelle) + " : " +
             std::to_string(l.apres) + " → " + std::to_string(l.avant);
  }
  if (import_.lignes.size() > Montrees) {
    liste += " et " + std::to_string(import_.lignes.size() - Montrees) + " autres timbres";
  }
  return "Remettre le stock tel qu'il était avant l'import du " + DateLisible(import_.date) +
         (liste.empty() ? std::string(" ?") : " ? Quantités remises : " + liste + ".");
}

void AnnulationImport::Appliquer(DossierOuvert& dossier) const
{
  dossier.RemettreStock(ancien_, auDela_);
}

OperationStock AnnulationImport::Operation(const StockTimbres& avant) const
{
  return OperationStock{NatureJournal::AnnulationImport, {}, &avant, import_.numero};
}

std::string AnnulationImport::MessageFait() const
{
  return "Import du " + DateLisible(import_.date) + " annulé : le stock d'avant est remis";
}

} // namespace oblitrix
