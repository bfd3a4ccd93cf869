// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/DateCivile.h"
#include "base/DossierDonnees.h"
#include "base/Nombres.h"
#include "cli/Commande.h"
#include "cli/SortieTarif.h"
#include "stock/AnnulationDiminution.h"
#include "stock/JournalStock.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>

namespace oblitrix::cli {

namespace {

// `journal`: the changes of the stock's quantities, oldest first.
class CommandeJournal final : public Commande
{
public:
  CLI::App* Declarer(CLI::App& programme) override
  {
    CLI::App* commande =
        programme.add_subcommand("journal", "Affiche le journal des changements du stock");
    AjouterOptionStock(*commande, stock_);
    commande->add_option("--depuis", depuis_, "Seulement les changements de ce jour et après")
        ->type_name("AAAA-MM-JJ");
    commande->add_flag("--json", json_, "Résultat en JSON");
    return commande;
  }

  int Executer(Contexte& contexte) override
  {
    if (!depuis_.empty() && !LireDateIso(depuis_)) {
      contexte.erreurs << "Valeur invalide pour --depuis : " << depuis_ << " (AAAA-MM-JJ).\n";
      return SortieRefus;
    }
    // Only the journal is read: no tariffs needed, no lock (its lines are appended whole).
    const Resultat<std::filesystem::path> chemin =
        ResoudreDossierDonnees(EmplacementsDuProgramme(contexte.donnees));
    if (!chemin) {
      contexte.erreurs << chemin.erreur().message << '\n';
      return SortieDonnees;
    }
    const DossierOuvert dossier(*chemin, std::filesystem::path(stock_));
    const Resultat<std::vector<EnregistrementJournal>> lus = dossier.journal().Lire();
    if (!lus) {
      contexte.erreurs << lus.erreur().message << '\n';
      return SortieDonnees;
    }
    std::vector<EnregistrementJournal> retenus;
    for (const EnregistrementJournal& e : *lus) {
      // The dates are written "AAAA-MM-JJTHH:MM:SS": their text order is their time order.
      if (depuis_.empty() || e.date.compare(0, 10, depuis_) >= 0) {
        retenus.push_back(e);
      }
    }
    if (json_) {
      afficherJson(retenus, contexte.sortie);
    } else {
      afficherTexte(retenus, contexte.sortie);
    }
    return SortieSucces;
  }

private:
  static void afficherJson(const std::vector<EnregistrementJournal>& enregistrements,
                           std::ostream& sortie)
  {
    nlohmann::json liste = nlohmann::json::array();
    for (const EnregistrementJournal& e : enregistrements) {
      nlohmann::json lignes = nlohmann::json::array();
      for (const LigneJournal& l : e.lignes) {
        // As every command's JSON: the cell's text under its name, its number under _num.
        lignes.push_back({{"ligne", l.rang},
                          {"euros", l.euros},
                          {"euros_num", NombreDuTexte(l.euros)},
                          {"francs", l.francs},
                          {"francs_num", NombreDuTexte(l.francs)},
                          {"libelle", l.libelle},
                          {"avant", l.avant},
                          {"apres", l.apres}});
      }
      nlohmann::json objet = {{"numero", e.numero},
                              {"date", e.date},
                              {"nature", std::string(TexteNature(e.nature))},
                              {"lignes", std::move(lignes)}};
      if (e.annule > 0) {
        objet["annule"] = e.annule;
      }
      if (e.envoi) {
        objet["envoi"] = {{"format", e.envoi->format},
                          {"destination", e.envoi->destination},
                          {"service", e.envoi->service},
                          {"poids", e.envoi->poids},
                          {"prix", FormatDeuxDecimales(e.envoi->prix)},
                          {"prix_num", e.envoi->prix}};
      }
      liste.push_back(std::move(objet));
    }
    sortie << liste.dump() << '\n';
  }

  static void afficherTexte(const std::vector<EnregistrementJournal>& enregistrements,
                            std::ostream& sortie)
  {
    if (enregistrements.empty()) {
      sortie << "Aucun changement du stock dans le journal.\n";
      return;
    }
    for (const EnregistrementJournal& e : enregistrements) {
      sortie << e.numero << '\t' << DateLisible(e.date) << '\t' << TexteNature(e.nature);
      if (e.annule > 0) {
        sortie << " de la n° " << e.annule;
      }
      const std::string envoi = TexteEnvoi(e);
      sortie << '\t' << (envoi.empty() ? "-" : envoi) << '\n';
      for (const LigneJournal& l : e.lignes) {
        sortie << "\tligne " << l.rang << '\t'
               << (l.libelle.empty()
                       ? (l.euros.empty() ? FormatDeuxDecimales(ValeurNumerique(l.francs)) + " F"
                                          : FormatDeuxDecimales(ValeurNumerique(l.euros)) + " €")
                       : l.libelle)
               << '\t' << l.avant << " → " << l.apres << '\n';
      }
    }
  }

  std::string stock_;
  std::string depuis_;
  bool json_ = false;
};

} // namespace

std::unique_ptr<Commande> CreerCommandeJournal()
{
  return std::make_unique<CommandeJournal>();
}

} // namespace oblitrix::cli
