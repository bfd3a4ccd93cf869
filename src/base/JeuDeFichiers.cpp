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
         nom.find('\0') == std::string::npos && nom.find('\t') == std::string::npos &&
         nom != NomJournalJeu && !nom.ends_with(SuffixeTemporaireJeu);
}

fs::path temporaireDe(const fs::path& fichier)
{
  return fs::path(fichier.string() + SuffixeTemporaireJeu);
}

// One file of a set as the journal records it: its name in the folder and, when that name is a
// symbolic link, the file the link names, which the set replaces.
struct Entree
{
  std::string nom;
  fs::path cible; // empty: the file of the folder itself
};

fs::path fichierDe(const fs::path& dossier, const Entree& e)
{
  return e.cible.empty() ? dossier / e.nom : e.cible;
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

// The files the journal records, or nothing when it is not a whole journal.
std::optional<std::vector<Entree>> lireJournal(const fs::path& chemin)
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
  std::vector<Entree> entrees;
  for (auto it = lignes.begin() + 1; it != lignes.end() - 1; ++it) {
    const std::size_t tab = it->find('\t');
    Entree e{it->substr(0, tab),
             tab == std::string::npos ? fs::path() : fs::path(it->substr(tab + 1))};
    if (!nomSimple(e.nom) || (tab != std::string::npos && !e.cible.is_absolute())) {
      return std::nullopt;
    }
    entrees.push_back(std::move(e));
  }
  return entrees;
}

bool estFichierOrdinaire(const fs::path& chemin)
{
  struct stat etat;
  return ::lstat(chemin.c_str(), &etat) == 0 && S_ISREG(etat.st_mode);
}

// The names of the files a set or a single write of ours replaces in a data folder.
std::vector<std::string_view> nomsConnus()
{
  std::vector<std::string_view> noms(FichiersDonnees.begin(), FichiersDonnees.end());
  noms.push_back(FichierTimbres);
  return noms;
}

// Temporaries of a write of `fichier` left beside it by a killed process: a set's, or a single
// write's ("timbres.txt.oblitrix-Ab12Cd").
void temporairesDe(const fs::path& fichier, std::vector<fs::path>& aRetirer)
{
  const fs::path dossier = fichier.has_parent_path() ? fichier.parent_path() : fs::path(".");
  const std::string nom = fichier.filename().string();
  std::error_code erreur;
  for (const auto& entree : fs::directory_iterator(dossier, erreur)) {
    const std::string autre = entree.path().filename().string();
    if ((autre == nom + SuffixeTemporaireJeu || EstTemporaireDe(autre, nom)) &&
        estFichierOrdinaire(entree.path())) {
      aRetirer.push_back(entree.path());
    }
  }
}

// Everything a killed writer of ours can leave in the data folder, and beside the files its
// links name: temporaries (by their fixed marks only), an update's preparation folder (only
// fetched copies are in it).
std::vector<fs::path> restesDEcriture(const fs::path& dossier, std::error_code& erreur)
{
  std::vector<fs::path> aRetirer;
  const std::vector<std::string_view> connus = nomsConnus();
  for (const auto& entree : fs::directory_iterator(dossier, erreur)) {
    const std::string nom = entree.path().filename().string();
    const bool temporaire = nom.ends_with(SuffixeTemporaireJeu) ||
                            std::any_of(connus.begin(), connus.end(), [&](std::string_view connu) {
                              return EstTemporaireDe(nom, connu);
                            });
    if (temporaire && estFichierOrdinaire(entree.path())) {
      aRetirer.push_back(entree.path());
    } else if (nom.starts_with(PrefixePreparationMaj) &&
               nom.size() == std::strlen(PrefixePreparationMaj) + 6 &&
               entree.symlink_status(erreur).type() == fs::file_type::directory) {
      aRetirer.push_back(entree.path());
    }
  }
  // A file reached through a link is written beside the file it names.
  for (const auto& entree : fs::directory_iterator(dossier, erreur)) {
    if (!entree.is_symlink(erreur)) {
      continue;
    }
    if (const Resultat<fs::path> cible = FichierEcrit(entree.path())) {
      temporairesDe(*cible, aRetirer);
    }
  }
  return aRetirer;
}

// The folders a set wrote into: the data folder and those of the files its links name.
void ajouterDossier(std::vector<fs::path>& dossiers, const fs::path& dossier)
{
  if (std::find(dossiers.begin(), dossiers.end(), dossier) == dossiers.end()) {
    dossiers.push_back(dossier);
  }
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

  // Each file resolved once: a link's file is replaced where it is, the link stays.
  std::vector<Entree> entrees;
  std::vector<fs::path> dossiers{dossier};
  for (const FichierDuJeu& f : fichiers) {
    const Resultat<fs::path> fichier = FichierEcrit(dossier / f.nom);
    if (!fichier) {
      return fichier.erreur();
    }
    Entree e{f.nom, *fichier == dossier / f.nom ? fs::path() : fs::absolute(*fichier)};
    ajouterDossier(dossiers, fichierDe(dossier, e).parent_path());
    entrees.push_back(std::move(e));
  }

  // A rename that would fail once the set is decided is refused before anything is written.
  for (const Entree& e : entrees) {
    struct stat etat;
    if (::lstat(fichierDe(dossier, e).c_str(), &etat) == 0 && S_ISDIR(etat.st_mode)) {
      return ErreurSysteme("Impossible d'écrire", dossier / e.nom, EISDIR);
    }
  }

  // 1. Every new file beside the one it replaces, on disk; nothing is decided yet.
  auto abandonner = [&](std::size_t ecrits, Statut statut) {
    for (std::size_t j = 0; j < ecrits; ++j) {
      ::unlink(temporaireDe(fichierDe(dossier, entrees[j])).c_str());
    }
    return statut;
  };
  for (std::size_t i = 0; i < fichiers.size(); ++i) {
    const fs::path cible = fichierDe(dossier, entrees[i]);
    const Statut ecrit = ecrireSurDisque(temporaireDe(cible), fichiers[i].octets,
                                         ModeDuNouveauFichier(cible), dossier / entrees[i].nom);
    if (!ecrit) {
      return abandonner(i, ecrit);
    }
  }
  for (const fs::path& d : dossiers) {
    if (Statut synchro = SynchroniserDossier(d); !synchro) {
      return abandonner(fichiers.size(), synchro);
    }
  }

  // 2. The journal, whole on disk under its own name: from here the new set wins.
  std::string journal = std::string(EnteteJournal) + "\n";
  for (const Entree& e : entrees) {
    journal += e.nom + (e.cible.empty() ? "" : "\t" + e.cible.string()) + "\n";
  }
  journal += FinJournal;
  const fs::path cheminJournal = dossier / NomJournalJeu;
  const fs::path journalTemporaire = temporaireDe(cheminJournal);
  if (Statut ecrit = ecrireSurDisque(journalTemporaire, journal, 0644, cheminJournal); !ecrit) {
    return abandonner(fichiers.size(), ecrit);
  }
  if (::rename(journalTemporaire.c_str(), cheminJournal.c_str()) != 0) {
    const int code = errno;
    ::unlink(journalTemporaire.c_str());
    return abandonner(fichiers.size(), ErreurSysteme("Impossible d'écrire", cheminJournal, code));
  }
  if (Statut synchro = SynchroniserDossier(dossier); !synchro) {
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
    std::optional<std::vector<Entree>> entrees = lireJournal(cheminJournal);
    if (!entrees) {
      // Not a journal we wrote whole: every set temporary still waiting is part of the set.
      entrees.emplace();
      for (const auto& entree : fs::directory_iterator(dossier, erreur)) {
        const std::string nom = entree.path().filename().string();
        if (nom.ends_with(SuffixeTemporaireJeu) &&
            nom != std::string(NomJournalJeu) + SuffixeTemporaireJeu) {
          entrees->push_back({nom.substr(0, nom.size() - std::strlen(SuffixeTemporaireJeu)), {}});
        }
      }
    }
    std::vector<fs::path> dossiers{dossier};
    for (const Entree& e : *entrees) {
      // A link's file only while the link still names it: a journal never moves another file.
      if (!e.cible.empty()) {
        const Resultat<fs::path> cible = FichierEcrit(dossier / e.nom);
        if (!cible || fs::absolute(*cible) != e.cible) {
          ::unlink(temporaireDe(e.cible).c_str());
          continue;
        }
      }
      const fs::path fichier = fichierDe(dossier, e);
      const fs::path temporaire = temporaireDe(fichier);
      if (!estFichierOrdinaire(temporaire)) {
        continue; // already renamed before the crash
      }
      if (::rename(temporaire.c_str(), fichier.c_str()) != 0) {
        return ErreurSysteme("Impossible de terminer l'enregistrement de", dossier / e.nom, errno);
      }
      ajouterDossier(dossiers, fichier.parent_path());
    }
    for (const fs::path& d : dossiers) {
      if (Statut synchro = SynchroniserDossier(d); !synchro) {
        return synchro;
      }
    }
    if (::unlink(cheminJournal.c_str()) != 0 && errno != ENOENT) {
      return ErreurSysteme("Impossible de supprimer", cheminJournal, errno);
    }
  }

  // Without a journal, a set temporary belongs to a set never decided: the old files stand.
  bool retire = false;
  std::vector<fs::path> dossiers{dossier};
  for (const fs::path& reste : restesDEcriture(dossier, erreur)) {
    std::error_code ignore;
    if (fs::remove_all(reste, ignore) != static_cast<std::uintmax_t>(-1)) {
      retire = true;
      ajouterDossier(dossiers, reste.parent_path());
    }
  }
  if (erreur && erreur != std::errc::no_such_file_or_directory) {
    return Erreur{"Impossible de lire le dossier " + dossier.string() + " : " +
                      TexteErreurSysteme(erreur),
                  "Erreur de fichier"};
  }
  if (retire || journalPresent) {
    for (const fs::path& d : dossiers) {
      if (Statut synchro = SynchroniserDossier(d); !synchro) {
        return synchro;
      }
    }
  }
  return {};
}

bool JeuAReprendre(const fs::path& dossier)
{
  std::error_code erreur;
  return fs::exists(fs::symlink_status(dossier / NomJournalJeu, erreur)) ||
         !restesDEcriture(dossier, erreur).empty();
}

GenerationJeu GenerationDuJeu(const fs::path& dossier, const std::vector<std::string_view>& noms)
{
  GenerationJeu generation;
  struct stat etat;
  generation.enCours = ::lstat((dossier / NomJournalJeu).c_str(), &etat) == 0;
  for (std::string_view nom : noms) {
    std::array<std::int64_t, 6> f{};
    if (::stat((dossier / nom).c_str(), &etat) == 0) {
      f = {static_cast<std::int64_t>(etat.st_dev),
           static_cast<std::int64_t>(etat.st_ino),
           static_cast<std::int64_t>(etat.st_size),
           static_cast<std::int64_t>(etat.st_mtim.tv_sec) * 1000000000 + etat.st_mtim.tv_nsec,
           static_cast<std::int64_t>(etat.st_ctim.tv_sec) * 1000000000 + etat.st_ctim.tv_nsec,
           1};
    }
    generation.fichiers.push_back(f);
  }
  return generation;
}

} // namespace oblitrix
