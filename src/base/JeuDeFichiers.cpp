// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/JeuDeFichiers.h"

#include "base/AppelsSysteme.h"
#include "base/FichierTexte.h"
#include "base/FichiersDonnees.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace oblitrix {

namespace fs = std::filesystem;

namespace {

constexpr const char* EnteteJournal = "oblitrix jeu 1";
constexpr const char* FinJournal = "fin";

// A name that stays inside the folder: no separator, not "." nor "..", not ours.
bool nomSimple(const std::string& nom)
{
  return !nom.empty() && nom != "." && nom != ".." && nom.find('/') == std::string::npos &&
         nom.find('\0') == std::string::npos && nom != NomJournalJeu &&
         !nom.ends_with(SuffixeTemporaireJeu);
}

fs::path temporaireDe(const fs::path& dossier, const std::string& nom)
{
  return dossier / (nom + SuffixeTemporaireJeu);
}

Statut synchroniserDossier(const fs::path& dossier)
{
  const int fd = ::open(dossier.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    return ErreurSysteme("Impossible d'ouvrir le dossier", dossier, errno);
  }
  const int resultat = ::fsync(fd);
  const int code = errno;
  ::close(fd);
  // Some file systems cannot sync a folder; the renames are then as durable as they can be.
  if (resultat != 0 && code != EINVAL && code != EROFS) {
    return ErreurSysteme("Impossible d'écrire le dossier", dossier, code);
  }
  return {};
}

// Writes the bytes to a file of fixed name, flushed to disk; the file is removed on failure.
Statut ecrireSurDisque(const fs::path& chemin, const std::string& octets, mode_t mode,
                       const fs::path& cible)
{
  const int fd =
      ::open(chemin.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    return ErreurSysteme("Impossible d'écrire", cible, errno);
  }
  int code = ToutEcrire(fd, octets) ? 0 : errno;
  if (code == 0 && (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0)) {
    code = errno;
  }
  if (::close(fd) != 0 && code == 0) {
    code = errno;
  }
  if (code != 0) {
    ::unlink(chemin.c_str());
    return ErreurSysteme("Impossible d'écrire", cible, code);
  }
  return {};
}

// The names the journal records, or nothing when it is not a whole journal.
std::optional<std::vector<std::string>> lireJournal(const fs::path& chemin)
{
  Resultat<std::string> octets = LireOctets(chemin);
  if (!octets) {
    return std::nullopt;
  }
  std::vector<std::string> lignes;
  std::size_t debut = 0;
  const std::string& texte = *octets;
  while (debut < texte.size()) {
    std::size_t fin = texte.find('\n', debut);
    if (fin == std::string::npos) {
      fin = texte.size();
    }
    lignes.push_back(texte.substr(debut, fin - debut));
    debut = fin + 1;
  }
  if (lignes.size() < 2 || lignes.front() != EnteteJournal || lignes.back() != FinJournal) {
    return std::nullopt;
  }
  std::vector<std::string> noms(lignes.begin() + 1, lignes.end() - 1);
  if (!std::all_of(noms.begin(), noms.end(), nomSimple)) {
    return std::nullopt;
  }
  return noms;
}

// Temporaries of an atomic single-file write ("timbres.txt.Ab12Cd"), left by a killed process.
bool estTemporaireOrphelin(const std::string& nom)
{
  if (nom.size() < 8 || nom[nom.size() - 7] != '.') {
    return false;
  }
  const std::string base = nom.substr(0, nom.size() - 7);
  // The stock is written beside the tariffs by the same single-file writer.
  const bool connu =
      base == FichierTimbres ||
      std::find(FichiersDonnees.begin(), FichiersDonnees.end(), base) != FichiersDonnees.end();
  return connu && std::all_of(nom.end() - 6, nom.end(), [](char c) {
           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
         });
}

bool estFichierOrdinaire(const fs::path& chemin)
{
  struct stat etat;
  return ::lstat(chemin.c_str(), &etat) == 0 && S_ISREG(etat.st_mode);
}

} // namespace

Statut EcrireJeuAtomiquement(const fs::path& dossier, const std::vector<FichierDuJeu>& fichiers)
{
  for (const FichierDuJeu& f : fichiers) {
    if (!nomSimple(f.nom)) {
      return Erreur{"Nom de fichier refusé : " + f.nom, "Erreur de fichier"};
    }
  }
  // A set left half renamed by a crash is finished before a new one starts.
  if (Statut repris = ReprendreJeuInterrompu(dossier); !repris) {
    return repris;
  }

  // A rename that would fail once the set is decided is refused before anything is written.
  for (const FichierDuJeu& f : fichiers) {
    struct stat etat;
    if (::lstat((dossier / f.nom).c_str(), &etat) == 0 && S_ISDIR(etat.st_mode)) {
      return ErreurSysteme("Impossible d'écrire", dossier / f.nom, EISDIR);
    }
  }

  // 1. Every new file beside the one it replaces, on disk; nothing is decided yet.
  for (std::size_t i = 0; i < fichiers.size(); ++i) {
    const fs::path cible = dossier / fichiers[i].nom;
    const Statut ecrit = ecrireSurDisque(temporaireDe(dossier, fichiers[i].nom), fichiers[i].octets,
                                         ModeDuNouveauFichier(cible), cible);
    if (!ecrit) {
      for (std::size_t j = 0; j < i; ++j) {
        ::unlink(temporaireDe(dossier, fichiers[j].nom).c_str());
      }
      return ecrit;
    }
  }
  auto abandonner = [&](Statut statut) {
    for (const FichierDuJeu& f : fichiers) {
      ::unlink(temporaireDe(dossier, f.nom).c_str());
    }
    return statut;
  };
  if (Statut synchro = synchroniserDossier(dossier); !synchro) {
    return abandonner(synchro);
  }

  // 2. The journal, whole on disk under its own name: from here the new set wins.
  std::string journal = std::string(EnteteJournal) + "\n";
  for (const FichierDuJeu& f : fichiers) {
    journal += f.nom + "\n";
  }
  journal += FinJournal;
  const fs::path cheminJournal = dossier / NomJournalJeu;
  const fs::path journalTemporaire = temporaireDe(dossier, NomJournalJeu);
  if (Statut ecrit = ecrireSurDisque(journalTemporaire, journal, 0644, cheminJournal); !ecrit) {
    return abandonner(ecrit);
  }
  if (::rename(journalTemporaire.c_str(), cheminJournal.c_str()) != 0) {
    const int code = errno;
    ::unlink(journalTemporaire.c_str());
    return abandonner(ErreurSysteme("Impossible d'écrire", cheminJournal, code));
  }
  if (Statut synchro = synchroniserDossier(dossier); !synchro) {
    // The journal may or may not be on disk; finishing the set now keeps the folder whole.
    (void)ReprendreJeuInterrompu(dossier);
    return synchro;
  }

  // 3. Each file renamed over the old one, then the journal removed.
  return ReprendreJeuInterrompu(dossier);
}

Statut ReprendreJeuInterrompu(const fs::path& dossier)
{
  const fs::path cheminJournal = dossier / NomJournalJeu;
  std::error_code erreur;
  const bool journalPresent = fs::exists(fs::symlink_status(cheminJournal, erreur));
  if (journalPresent) {
    // The journal only appears once every new file is on disk: the set is finished.
    std::optional<std::vector<std::string>> noms = lireJournal(cheminJournal);
    if (!noms) {
      // Not a journal we wrote whole: every set temporary still waiting is part of the set.
      noms.emplace();
      for (const auto& entree : fs::directory_iterator(dossier, erreur)) {
        const std::string nom = entree.path().filename().string();
        if (nom.ends_with(SuffixeTemporaireJeu) &&
            nom != std::string(NomJournalJeu) + SuffixeTemporaireJeu) {
          noms->push_back(nom.substr(0, nom.size() - std::strlen(SuffixeTemporaireJeu)));
        }
      }
    }
    for (const std::string& nom : *noms) {
      const fs::path temporaire = temporaireDe(dossier, nom);
      if (!estFichierOrdinaire(temporaire)) {
        continue; // already renamed before the crash
      }
      if (::rename(temporaire.c_str(), (dossier / nom).c_str()) != 0) {
        return ErreurSysteme("Impossible de terminer l'enregistrement de", dossier / nom, errno);
      }
    }
    if (Statut synchro = synchroniserDossier(dossier); !synchro) {
      return synchro;
    }
    if (::unlink(cheminJournal.c_str()) != 0 && errno != ENOENT) {
      return ErreurSysteme("Impossible de supprimer", cheminJournal, errno);
    }
  }

  // Without a journal, a set temporary belongs to a set never decided: the old files stand.
  bool retire = false;
  for (const auto& entree : fs::directory_iterator(dossier, erreur)) {
    const std::string nom = entree.path().filename().string();
    if ((nom.ends_with(SuffixeTemporaireJeu) || estTemporaireOrphelin(nom)) &&
        estFichierOrdinaire(entree.path())) {
      if (::unlink(entree.path().c_str()) == 0) {
        retire = true;
      }
    }
  }
  // An update killed while fetching leaves its preparation folder: only fetched copies are in it.
  std::vector<fs::path> preparations;
  for (const auto& entree : fs::directory_iterator(dossier, erreur)) {
    const std::string nom = entree.path().filename().string();
    if (nom.starts_with(PrefixePreparationMaj) &&
        nom.size() == std::strlen(PrefixePreparationMaj) + 6 &&
        entree.symlink_status(erreur).type() == fs::file_type::directory) {
      preparations.push_back(entree.path());
    }
  }
  for (const fs::path& preparation : preparations) {
    std::error_code ignore;
    if (fs::remove_all(preparation, ignore) != static_cast<std::uintmax_t>(-1)) {
      retire = true;
    }
  }
  if (erreur && erreur != std::errc::no_such_file_or_directory) {
    return Erreur{"Impossible de lire le dossier " + dossier.string() + " : " + erreur.message(),
                  "Erreur de fichier"};
  }
  if (retire || journalPresent) {
    return synchroniserDossier(dossier);
  }
  return {};
}

} // namespace oblitrix
