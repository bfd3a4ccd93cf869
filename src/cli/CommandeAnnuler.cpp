// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Commande.h"
#include "stock/AnnulationDiminution.h"
#include "stock/JournalStock.h"
#include "stock/MessagesStock.h"
#include "stock/StockTimbres.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace oblitrix::cli {

namespace {

// `annuler`: puts back the stamps of the latest decrement not yet undone.
class CommandeAnnuler final : public Commande
{
public:
  CLI::App* Declarer(CLI::App& programme) override
  {
    CLI::App* commande = programme.add_subcommand(
        "annuler", "Remet dans le stock les timbres de la dernière diminution non annulée");
    AjouterOptionStock(*commande, stock_);
    commande->add_flag("--oui", oui_, "Répond oui à la question (pour les scripts)");
    return commande;
  }

  int Executer(Contexte& contexte) override
  {
    // Read, check, change and write under the folder's lock, as a decrement does.
    std::unique_ptr<DossierOuvert> dossier;
    if (const int statut = OuvrirAvecStock(contexte, Acces::EcritureStock, dossier, stock_);
        statut != SortieSucces) {
      return statut;
    }
    const Resultat<std::optional<AnnulationDiminution>> trouvee =
        AnnulationDiminution::Derniere(dossier->journal());
    if (!trouvee) {
      contexte.erreurs << trouvee.erreur().message << '\n';
      return SortieDonnees;
    }
    if (!*trouvee) {
      contexte.erreurs << AucuneDiminution << '\n';
      return SortieRefus;
    }
    const AnnulationDiminution& annulation = **trouvee;
    if (const Statut verifie = annulation.Verifier(dossier->stock()); !verifie) {
      contexte.erreurs << verifie.erreur().message << '\n';
      return SortieRefus;
    }
    if (!oui_ && !ConfirmerSurTerminal(contexte, annulation.Question())) {
      return SortieRefus;
    }
    const StockTimbres avant = dossier->stock();
    annulation.Appliquer(dossier->stock());
    if (const int statut = EnregistrerStock(contexte, *dossier, annulation.Operation(avant));
        statut != SortieSucces) {
      return statut;
    }
    const StockTimbres& stock = dossier->stock();
    contexte.sortie << MessageTimbresRemis(annulation.diminution()) << '\n'
                    << "Valeur du stock : " << stock.TotalEuros() << " € / " << stock.TotalFrancs()
                    << " F\n";
    return SortieSucces;
  }

private:
  std::string stock_;
  bool oui_ = false;
};

} // namespace

std::unique_ptr<Commande> CreerCommandeAnnuler()
{
  return std::make_unique<CommandeAnnuler>();
}

} // namespace oblitrix::cli
