// SPDX-License-Identifier: GPL-3.0-or-later
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "base/Nombres.h"
#include "cli/Commande.h"
#include "cli/SortieTarif.h"
#include "stock/FichierStock.h"
#include "stock/StockCsv.h"
#include "stock/StockTimbres.h"

namespace oblitrix::cli {

namespace {

// `stock`: the filled rows of the stock and its value, as the stock tab shows them.
class CommandeStock final : public Commande
{
public:
  CLI::App* Declarer(CLI::App& programme) override
  {
    CLI::App* commande =
        programme.add_subcommand("stock", "Affiche le stock de timbres et sa valeur");
    AjouterOptionStock(*commande, stock_);
    CLI::Option* json = commande->add_flag("--json", json_, "Résultat en JSON");
    commande
        ->add_flag("--csv", csv_,
                   "Le stock en CSV (séparateur ; et virgule décimale), à importer avec importer")
        ->excludes(json);
    return commande;
  }

  int Executer(Contexte& contexte) override
  {
    std::unique_ptr<DossierOuvert> dossier;
    if (const int statut = OuvrirAvecStock(contexte, Acces::Lecture, dossier, stock_);
        statut != SortieSucces) {
      return statut;
    }
    const StockTimbres* stock = &dossier->stock();
    AvertirTarifsAnciens(contexte, *dossier);
    afficher(*stock, contexte, *dossier, contexte.sortie);
    return SortieSucces;
  }

private:
  void afficher(const StockTimbres& stock, const Contexte& contexte, const DossierOuvert& dossier,
                std::ostream& sortie) const
  {
    if (csv_) {
      sortie << StockCsv::Exporter(stock);
      return;
    }
    if (json_) {
      nlohmann::json lignes = nlohmann::json::array();
      for (int r = 1; r <= StockTimbres::NombreLignes; ++r) {
        if (stock.ligneVide(r)) {
          continue;
        }
        const std::string& euros = stock.cellule(r, StockTimbres::ColonneEuros);
        const std::string& francs = stock.cellule(r, StockTimbres::ColonneFrancs);
        lignes.push_back({{"ligne", r},
                          {"euros", euros},
                          {"euros_num", NombreDuTexte(euros)},
                          {"francs", francs},
                          {"francs_num", NombreDuTexte(francs)},
                          {"qtte", EntierSature<long long>(ValeurNumerique(
                                       stock.cellule(r, StockTimbres::ColonneQuantite)))},
                          {"vp", stock.cellule(r, StockTimbres::ColonnePermanente)},
                          {"a_garder", stock.aGarder(r)}});
      }
      nlohmann::json objet = {{"lignes", std::move(lignes)},
                              {"total_euros", stock.TotalEuros()},
                              {"total_euros_num", NombreDuTexte(stock.TotalEuros())},
                              {"total_francs", stock.TotalFrancs()},
                              {"total_francs_num", NombreDuTexte(stock.TotalFrancs())}};
      MarquerTarifsAnciens(contexte, dossier, objet);
      sortie << objet.dump() << '\n';
      return;
    }
    sortie << "Ligne";
    for (int c = 0; c < StockTimbres::NombreColonnes; ++c) {
      sortie << '\t' << stock.cellule(0, c);
    }
    sortie << '\n';
    for (int r = 1; r <= StockTimbres::NombreLignes; ++r) {
      if (stock.ligneVide(r)) {
        continue;
      }
      sortie << r;
      for (int c = 0; c < StockTimbres::NombreColonnes; ++c) {
        sortie << '\t' << stock.cellule(r, c);
      }
      sortie << '\n';
    }
    sortie << "Valeur du stock : " << stock.TotalEuros() << " € / " << stock.TotalFrancs()
           << " F\n";
  }

  std::string stock_;
  bool json_ = false;
  bool csv_ = false;
};

} // namespace

std::unique_ptr<Commande> CreerCommandeStock()
{
  return std::make_unique<CommandeStock>();
}

} // namespace oblitrix::cli
