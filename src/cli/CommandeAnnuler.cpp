// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Commande.h"
#include "stock/AnnulationDiminution.h"
#include "stock/AnnulationImport.h"
#include "stock/DossierOuvert.h"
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

// `annuler`: puts back the stamps of the latest decrement not yet undone, or with --import the
// stock the last import replaced.
class CommandeAnnuler final : public Commande
{
public:
  CLI::App* Declarer(CLI::App& programme) override
  {
    CLI::App* commande = programme.add_subcommand(
        "annuler", "Remet dans le stock les timbres de la dernière diminution non annulée, ou le "
                   "stock d'avant le dernier import");
    AjouterOptionStock(*commande, stock_);
    commande->add_flag("--import", import_,
                       "Annule le dernier import : remet le stock tel qu'il était avant");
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
    if (import_) {
      return annulerImport(contexte, *dossier);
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
  int annulerImport(Contexte& contexte, DossierOuvert& dossier) const
  {
    const Resultat<AnnulationImport> trouvee = AnnulationImport::Derniere(dossier);
    if (!trouvee) {
      contexte.erreurs << trouvee.erreur().message << '\n';
      // A journal that cannot be read is a data fault; anything else is a refusal.
      return trouvee.erreur().titre == TitreAnnulationImport ? SortieRefus : SortieDonnees;
    }
    const AnnulationImport& annulation = *trouvee;
    if (!oui_ && !ConfirmerSurTerminal(contexte, annulation.Question())) {
      return SortieRefus;
    }
    const StockTimbres avant = dossier.stock();
    annulation.Appliquer(dossier);
    if (const int statut = EnregistrerStock(contexte, dossier, annulation.Operation(avant));
        statut != SortieSucces) {
      return statut;
    }
    contexte.sortie << annulation.MessageFait()
                    << ".\nValeur du stock : " << dossier.stock().TotalEuros() << " € / "
                    << dossier.stock().TotalFrancs() << " F\n";
    return SortieSucces;
  }

  std::string stock_;
  bool import_ = false;
  bool oui_ = false;
};

} // namespace

std::unique_ptr<Commande> CreerCommandeAnnuler()
{
  return std::make_unique<CommandeAnnuler>();
}

} // namespace oblitrix::cli
