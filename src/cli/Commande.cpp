#include "cli/Commande.h"

#include "tariffs/DossierDonnees.h"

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
  return SortieSucces;
}

void PlateformeTerminal::Message(std::string_view texte, std::string_view)
{
  erreurs_ << texte << '\n';
}

} // namespace oblitrix::cli
