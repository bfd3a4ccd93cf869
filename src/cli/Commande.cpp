#include "cli/Commande.h"

#include "tariffs/DossierDonnees.h"

#include <ostream>
#include <system_error>

namespace oblitrix::cli {

int OuvrirDossier(const Contexte& contexte, Acces acces, std::unique_ptr<DossierOuvert>& dossier,
                  const std::string& fichierStock)
{
  const Resultat<std::filesystem::path> chemin =
      ResoudreDossierDonnees(EmplacementsDuProgramme(contexte.donnees));
  if (!chemin) {
    contexte.erreurs << chemin.erreur().message << '\n';
    return SortieDonnees;
  }
  dossier = std::make_unique<DossierOuvert>(*chemin, std::filesystem::path(fichierStock));
  if (acces == Acces::Ecriture) {
    if (const Statut pris = dossier->Verrouiller(TitulaireVerrou::LigneDeCommande, AttenteVerrou);
        !pris) {
      contexte.erreurs << pris.erreur().message << '\n';
      return SortieDonnees;
    }
  } else {
    dossier->ReparerSiLibre();
  }
  const Resultat<Avertissements> lues = dossier->LireTarifs();
  if (!lues) {
    contexte.erreurs << lues.erreur().message << '\n';
    return SortieDonnees;
  }
  for (const std::string& avertissement : *lues) {
    contexte.erreurs << avertissement << '\n';
  }
  return SortieSucces;
}

int ChargerStock(const Contexte& contexte, DossierOuvert& dossier, bool fichierDonne)
{
  std::error_code erreur;
  if (fichierDonne &&
      !std::filesystem::exists(std::filesystem::symlink_status(dossier.cheminStock(), erreur))) {
    contexte.erreurs << "Le fichier " << dossier.cheminStock().string() << " est introuvable\n";
    return SortieDonnees;
  }
  const Resultat<Avertissements> lu = dossier.LireStock();
  if (!lu) {
    contexte.erreurs << lu.erreur().message << '\n';
    return SortieDonnees;
  }
  for (const std::string& avertissement : *lu) {
    contexte.erreurs << avertissement << '\n';
  }
  return SortieSucces;
}

void PlateformeTerminal::Message(std::string_view texte, std::string_view)
{
  erreurs_ << texte << '\n';
}

} // namespace oblitrix::cli
