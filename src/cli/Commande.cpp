#include "cli/Commande.h"

#include "tariffs/AncienneteTarifs.h"
#include "tariffs/DossierDonnees.h"
#include "tariffs/TarifsAVenir.h"

#include <nlohmann/json.hpp>
#include <ostream>

namespace oblitrix::cli {

int ChargerDonnees(const Contexte& contexte, Donnees& donnees)
{
  const Resultat<std::filesystem::path> dossier =
      ResoudreDossierDonnees(EmplacementsDuProgramme(contexte.donnees));
  if (!dossier) {
    contexte.erreurs << dossier.erreur().message << '\n';
    return SortieDonnees;
  }
  donnees.dossier = *dossier;
  const EtatTarifsAVenir aVenir = PrendreTarifsAVenir(donnees.dossier, contexte.aujourdhui);
  if (!aVenir.message.empty()) {
    contexte.erreurs << aVenir.message << '\n';
  }
  const Resultat<Avertissements> lues = donnees.destinations.LireLesDestinations(donnees.dossier);
  if (!lues) {
    contexte.erreurs << lues.erreur().message << '\n';
    return SortieDonnees;
  }
  for (const std::string& avertissement : *lues) {
    contexte.erreurs << avertissement << '\n';
  }
  if (const Statut s = donnees.tarifs.Lirelestarifs(donnees.dossier); !s) {
    contexte.erreurs << s.erreur().message << '\n';
    return SortieDonnees;
  }
  donnees.anneeTarifsAnciens = AnneeDesTarifsAnciens(donnees.tarifs.Datetarif, contexte.aujourdhui);
  return SortieSucces;
}

void AvertirTarifsAnciens(const Contexte& contexte, const Donnees& donnees)
{
  if (donnees.anneeTarifsAnciens) {
    contexte.erreurs << MessageTarifsAnciens(*donnees.anneeTarifsAnciens)
                     << ".\nPour les mettre à jour : oblitrix-cli mise-a-jour\n";
  }
}

void MarquerTarifsAnciens(const Donnees& donnees, nlohmann::json& objet)
{
  if (donnees.anneeTarifsAnciens) {
    objet["tarifs_anciens"] = true;
  }
}

void PlateformeTerminal::Message(std::string_view texte, std::string_view)
{
  erreurs_ << texte << '\n';
}

} // namespace oblitrix::cli
