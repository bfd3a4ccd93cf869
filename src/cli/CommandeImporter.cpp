// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Commande.h"
#include "stock/DossierOuvert.h"
#include "stock/JournalStock.h"
#include "stock/PlanImport.h"
#include "stock/StockCsv.h"
#include "stock/StockTimbres.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <ostream>
#include <string>

namespace oblitrix::cli {

namespace {

// `importer`: a CSV file becomes the stock, once the user has seen what changes and said yes.
class CommandeImporter final : public Commande
{
public:
  CLI::App* Declarer(CLI::App& programme) override
  {
    CLI::App* commande = programme.add_subcommand(
        "importer", "Remplace le stock de timbres par celui d'un fichier CSV, après confirmation");
    commande->add_option("fichier", fichier_, "Le fichier CSV à importer")
        ->type_name("FICHIER.csv")
        ->required();
    AjouterOptionStock(*commande, stock_);
    commande->add_flag("--oui", oui_, "Importe sans poser la question (pour les scripts)");
    commande->add_flag("--ignorer-refus", ignorerRefus_,
                       "Importe les lignes valides même quand d'autres sont refusées");
    return commande;
  }

  int Executer(Contexte& contexte) override
  {
    // Read, change and write under the folder's lock, as every command that writes the stock.
    std::unique_ptr<DossierOuvert> dossier;
    if (const int statut = OuvrirAvecStock(contexte, Acces::EcritureStock, dossier, stock_);
        statut != SortieSucces) {
      return statut;
    }
    const Resultat<PlanImport> lu =
        StockCsv::LireFichier(fichier_, dossier->stock(), dossier->tarifs());
    if (!lu) {
      contexte.erreurs << lu.erreur().message << '\n';
      return SortieDonnees;
    }
    const PlanImport& plan = *lu;
    for (const std::string& ligne : plan.Texte()) {
      contexte.sortie << ligne << '\n';
    }
    if (!plan.applicable()) {
      contexte.erreurs << "Aucune ligne du fichier n'est importable : le stock est inchangé.\n";
      return SortieDonnees;
    }
    if (plan.nombreRefus() > 0 && !ignorerRefus_) {
      contexte.erreurs << "Des lignes du fichier sont refusées : le stock est inchangé. Corrigez "
                          "le fichier, ou importez les autres lignes avec --ignorer-refus.\n";
      return SortieDonnees;
    }
    if (!oui_ && !ConfirmerSurTerminal(contexte, "Remplacer le stock par celui du fichier ?")) {
      return SortieRefus;
    }
    dossier->Importer(plan);
    if (const int statut = EnregistrerStock(contexte, *dossier,
                                            OperationStock{NatureJournal::Import, {}, nullptr, 0});
        statut != SortieSucces) {
      return statut;
    }
    contexte.sortie << "Stock importé. Valeur du stock : " << dossier->stock().TotalEuros()
                    << " € / " << dossier->stock().TotalFrancs() << " F\n";
    return SortieSucces;
  }

private:
  std::string fichier_;
  std::string stock_;
  bool oui_ = false;
  bool ignorerRefus_ = false;
};

} // namespace

std::unique_ptr<Commande> CreerCommandeImporter()
{
  return std::make_unique<CommandeImporter>();
}

} // namespace oblitrix::cli
