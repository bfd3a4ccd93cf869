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
    // Only the journal is read: no tariffs needed, no lock (its lines are appended whole), but
    // what a crash left waiting is settled first, as at every start.
    const Resultat<std::filesystem::path> chemin =
        ResoudreDossierDonnees(EmplacementsDuProgramme(contexte.donnees));
    if (!chemin) {
      contexte.erreurs << chemin.erreur().message << '\n';
      return SortieDonnees;
    }
    DossierOuvert dossier(*chemin, std::filesystem::path(stock_));
    dossier.ReparerSiLibre();
    // Each record written out as it is read: a long journal costs no memory.
    std::ostream& sortie = contexte.sortie;
    long long nombre = 0;
    if (json_) {
      sortie << '[';
    }
    const Statut lu = dossier.journal().Parcourir(
        [&](const EnregistrementJournal& e) {
          if (json_) {
            sortie << (nombre > 0 ? "," : "") << objetJson(e).dump();
          } else {
            afficherTexte(e, sortie);
          }
          ++nombre;
        },
        depuis_);
    if (!lu) {
      if (json_) {
        sortie << "]\n";
      }
      contexte.erreurs << lu.erreur().message << '\n';
      return SortieDonnees;
    }
    if (json_) {
      sortie << "]\n";
    } else if (nombre == 0) {
      sortie << "Aucun changement du stock dans le journal.\n";
    }
    return SortieSucces;
  }

private:
  static nlohmann::json objetJson(const EnregistrementJournal& e)
  {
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
    return objet;
  }

  static void afficherTexte(const EnregistrementJournal& e, std::ostream& sortie)
  {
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
