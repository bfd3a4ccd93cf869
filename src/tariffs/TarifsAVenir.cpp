// SPDX-License-Identifier: GPL-3.0-or-later
#include "tariffs/TarifsAVenir.h"

#include "base/FichierTexte.h"
#include "base/JeuDeFichiers.h"
#include "base/Nombres.h"
#include "tariffs/Destinations.h"
#include "tariffs/Tarifs.h"

#include <array>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace oblitrix {

namespace {

namespace fs = std::filesystem;

constexpr std::array<NomTableau, 5> TableauxDuJeu = {
    NomTableau::GrilleLettreR, NomTableau::GrilleLettreE, NomTableau::GrilleLettreV,
    NomTableau::GrilleColisR, NomTableau::GrilleColisE};

std::string nomFichier(NomTableau nom)
{
  return std::string(FichierDuTableau(nom)) + ".txt";
}

// Holds an exclusive lock on the prepared folder while one process takes it, so that two
// starts at the same moment do not write the set twice over each other.
class VerrouDossier
{
public:
  explicit VerrouDossier(const fs::path& dossier)
      : fd_(::open(dossier.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
  {
    if (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~VerrouDossier()
  {
    if (fd_ >= 0) {
      ::close(fd_);
    }
  }
  VerrouDossier(const VerrouDossier&) = delete;
  VerrouDossier& operator=(const VerrouDossier&) = delete;
  bool pris() const { return fd_ >= 0; }

private:
  int fd_;
};

bool fichierOrdinaire(const fs::path& chemin)
{
  std::error_code ec;
  return fs::symlink_status(chemin, ec).type() == fs::file_type::regular;
}

// A tariff file reads well when it has a date line, a heading row of several cells and at
// least one bracket, whose weight limits are numbers in increasing order.
std::optional<std::string> defautDuTarif(const std::vector<std::string>& lignes)
{
  std::vector<std::string> rangees;
  for (std::size_t n = 1; n < lignes.size(); ++n) {
    if (!lignes[n].empty()) {
      rangees.push_back(lignes[n]);
    }
  }
  if (rangees.size() < 2) {
    return "il n'a pas de tranche de poids";
  }
  if (rangees.front().find('\t') == std::string::npos) {
    return "sa ligne de titres n'a qu'une colonne";
  }
  double precedente = 0;
  for (std::size_t r = 1; r < rangees.size(); ++r) {
    const std::string premiere = rangees[r].substr(0, rangees[r].find('\t'));
    const double limite = ValeurNumerique(premiere);
    if (!(limite > precedente)) {
      return "la limite de poids « " + premiere + " » ne suit pas la précédente";
    }
    precedente = limite;
  }
  return std::nullopt;
}

EtatTarifsAVenir laisse(const fs::path& aVenir, const std::string& raison)
{
  EtatTarifsAVenir etat;
  etat.issue = EtatTarifsAVenir::Issue::Laisse;
  etat.message = "Les tarifs préparés dans " + aVenir.string() + " ne sont pas pris : " + raison +
                 ".\r\n\r\nIls restent dans ce dossier ; les tarifs en service ne changent pas.";
  return etat;
}

// The prepared files leave a-venir once in service; the folder goes when nothing else is in it.
void retirer(const fs::path& aVenir, const std::vector<FichierDuJeu>& jeu)
{
  std::error_code ec;
  for (const FichierDuJeu& f : jeu) {
    fs::remove(aVenir / f.nom, ec);
  }
  fs::remove(aVenir, ec);
}

} // namespace

EtatTarifsAVenir PrendreTarifsAVenir(const fs::path& dossier, DateCivile aujourdhui)
{
  const fs::path aVenir = dossier / DossierTarifsAVenir;
  std::error_code ec;
  if (fs::symlink_status(aVenir, ec).type() != fs::file_type::directory) {
    return {};
  }
  VerrouDossier verrou(aVenir);
  // Another start took the set while this one waited for the lock.
  if (!verrou.pris() || fs::symlink_status(aVenir, ec).type() != fs::file_type::directory) {
    return {};
  }

  std::vector<std::string> noms;
  for (NomTableau nom : TableauxDuJeu) {
    noms.push_back(nomFichier(nom));
  }
  const bool avecDestinations = fs::exists(aVenir / FichierDestinations, ec);
  if (avecDestinations) {
    noms.emplace_back(FichierDestinations);
  }
  bool unPresent = avecDestinations;
  for (std::size_t i = 0; i < TableauxDuJeu.size(); ++i) {
    unPresent = unPresent || fs::exists(aVenir / noms[i], ec);
  }
  if (!unPresent) {
    return {}; // an empty folder prepares nothing
  }

  std::vector<FichierDuJeu> jeu;
  std::string ligneDate;
  for (std::size_t i = 0; i < noms.size(); ++i) {
    const fs::path chemin = aVenir / noms[i];
    if (!fs::exists(chemin, ec)) {
      return laisse(aVenir, "il manque le fichier " + noms[i]);
    }
    if (!fichierOrdinaire(chemin)) {
      return laisse(aVenir, noms[i] + " n'est pas un fichier ordinaire");
    }
    Resultat<std::string> octets = LireOctets(chemin);
    if (!octets) {
      return laisse(aVenir, noms[i] + " ne peut pas être lu");
    }
    if (i < TableauxDuJeu.size()) {
      const std::vector<std::string> lignes = DecouperLignes(*octets);
      const std::string date = lignes.empty() ? std::string() : lignes.front();
      if (i == 0) {
        ligneDate = date;
      } else if (date != ligneDate) {
        return laisse(aVenir, "la ligne de date de " + noms[i] + " (« " + date +
                                  " ») n'est pas celle de " + noms[0] + " (« " + ligneDate + " »)");
      }
      if (const std::optional<std::string> defaut = defautDuTarif(lignes)) {
        return laisse(aVenir, noms[i] + " ne se lit pas comme un fichier de tarifs : " + *defaut);
      }
    }
    jeu.push_back({noms[i], std::move(*octets)});
  }
  if (avecDestinations) {
    Destinations destinations;
    const Resultat<Avertissements> lues = destinations.LireLesDestinations(aVenir);
    if (!lues || !lues->empty() ||
        destinations.ComboDomTom.size() + destinations.ComboInternational.size() == 0) {
      return laisse(aVenir, std::string(FichierDestinations) +
                                " ne se lit pas comme un fichier de destinations");
    }
  }
  const std::optional<DateCivile> date = LireDateCivile(ligneDate);
  if (!date) {
    return laisse(aVenir, "leur ligne de date (« " + ligneDate + " ») ne donne pas de date");
  }

  EtatTarifsAVenir etat;
  etat.ligneDate = ligneDate;
  etat.date = date;
  if (aujourdhui < *date) {
    etat.issue = EtatTarifsAVenir::Issue::EnAttente;
    return etat;
  }

  // A set left half written by a crash is finished before the set in service is looked at.
  if (const Statut repris = ReprendreJeuInterrompu(dossier); !repris) {
    return laisse(aVenir, repris.erreur().message);
  }
  const fs::path dernier = dossier / nomFichier(NomTableau::GrilleColisE);
  const Resultat<std::vector<std::string>> enService = LireLignes(dernier);
  const std::string dateEnService =
      enService && !enService->empty() ? enService->front() : std::string();
  const std::optional<DateCivile> depuis = LireDateCivile(dateEnService);
  if (depuis && *depuis >= *date) {
    bool identique = true;
    for (const FichierDuJeu& f : jeu) {
      const Resultat<std::string> actuel = LireOctets(dossier / f.nom);
      identique = identique && actuel && *actuel == f.octets;
    }
    if (identique) {
      // Taken at an earlier start that could not clear the folder.
      retirer(aVenir, jeu);
      return {};
    }
    return laisse(aVenir, "ils ne sont pas plus récents que les tarifs en service (« " +
                              dateEnService + " »)");
  }
  if (const Statut ecrit = EcrireJeuAtomiquement(dossier, jeu); !ecrit) {
    return laisse(aVenir, "ils n'ont pas pu remplacer les tarifs en service (" +
                              ecrit.erreur().message + ")");
  }
  retirer(aVenir, jeu);
  etat.issue = EtatTarifsAVenir::Issue::MisEnService;
  etat.message =
      "Les tarifs préparés « " + ligneDate + " » sont en service depuis le " +
      TexteDateCivile(*date) + " : ils remplacent" +
      (dateEnService.empty() ? std::string(" les précédents") : " « " + dateEnService + " »") + ".";
  return etat;
}

} // namespace oblitrix
