// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/Nombres.h"
#include "cli/Commande.h"
#include "cli/OptionsEnvoi.h"
#include "cli/SortieTarif.h"
#include "tariffs/Affranchissement.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>

namespace oblitrix::cli {

namespace {

// `tarif`: the price of one mail item, as the postage tab shows it.
class CommandeTarif final : public Commande
{
public:
  CLI::App* Declarer(CLI::App& programme) override
  {
    CLI::App* commande = programme.add_subcommand("tarif", "Calcule l'affranchissement d'un envoi");
    options_.Declarer(*commande);
    commande->add_flag("--json", json_, "Résultat en JSON");
    return commande;
  }

  int Executer(Contexte& contexte) override
  {
    std::unique_ptr<DossierOuvert> dossier;
    if (const int statut = OuvrirDossier(contexte, Acces::Lecture, dossier);
        statut != SortieSucces) {
      return statut;
    }
    PlateformeTerminal plateforme(contexte.erreurs);
    Affranchissement a(dossier->tarifs(), dossier->destinations(), plateforme);
    a.CalculerLeTarif(); // the initial item, as the window opens with it
    if (const std::optional<std::string> refus = options_.Appliquer(a, dossier->destinations())) {
      contexte.erreurs << *refus << '\n';
      return SortieRefus;
    }
    AvertirTarifsAnciens(contexte, *dossier);
    afficher(a, contexte, *dossier, contexte.sortie);
    return SortieSucces;
  }

private:
  void afficher(const Affranchissement& a, const Contexte& contexte, const DossierOuvert& dossier,
                std::ostream& sortie) const
  {
    const bool inconnu = a.Prix() == Affranchissement::Inconnu;
    const std::string& poidsMaximum = a.zone().Libelsoluce[5].texte;
    const std::string message = inconnu ? a.zone().Label15 : std::string();
    if (json_) {
      nlohmann::json objet = ObjetTarif(a);
      MarquerTarifsAnciens(contexte, dossier, objet);
      sortie << objet.dump() << '\n';
      return;
    }
    sortie << "Prix : " << a.Prix() << '\n';
    if (!poidsMaximum.empty()) {
      sortie << "Poids maximum possible : " << poidsMaximum << '\n';
    }
    if (inconnu) {
      sortie << message << '\n';
      if (!a.zone().RaisonRefus.empty()) {
        sortie << a.zone().RaisonRefus << '\n';
      }
    }
  }

  OptionsEnvoi options_;
  bool json_ = false;
};

} // namespace

std::unique_ptr<Commande> CreerCommandeTarif()
{
  return std::make_unique<CommandeTarif>();
}

} // namespace oblitrix::cli
