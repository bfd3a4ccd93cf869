// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/FichierTexte.h"

#include "base/AppelsSysteme.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <iconv.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace oblitrix {

namespace {

bool estIndefiniCp1252(unsigned char octet)
{
  return octet == 0x81 || octet == 0x8D || octet == 0x8F || octet == 0x90 || octet == 0x9D;
}

void ajouterUtf8(std::string& sortie, unsigned code)
{
  if (code < 0x80) {
    sortie.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    sortie.push_back(static_cast<char>(0xC0 | (code >> 6)));
    sortie.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    sortie.push_back(static_cast<char>(0xE0 | (code >> 12)));
    sortie.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    sortie.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

// One iconv descriptor per direction and thread, opened on first use.
class Convertisseur
{
public:
  Convertisseur(const char* vers, const char* depuis) : cd_(iconv_open(vers, depuis)) {}
  ~Convertisseur()
  {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) {
      iconv_close(cd_);
    }
  }
  Convertisseur(const Convertisseur&) = delete;
  Convertisseur& operator=(const Convertisseur&) = delete;

  // Converts as much as it can; returns the number of input bytes consumed.
  std::size_t convertir(std::string_view entree, std::string& sortie)
  {
    if (cd_ == reinterpret_cast<iconv_t>(-1) || entree.empty()) {
      return 0;
    }
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(entree.data());
    std::size_t resteEntree = entree.size();
    std::array<char, 4096> tampon;
    while (resteEntree > 0) {
      char* out = tampon.data();
      std::size_t resteSortie = tampon.size();
      const std::size_t r = iconv(cd_, &in, &resteEntree, &out, &resteSortie);
      sortie.append(tampon.data(), tampon.size() - resteSortie);
      if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
        break;
      }
    }
    return entree.size() - resteEntree;
  }

private:
  iconv_t cd_;
};

Convertisseur& versUtf8()
{
  thread_local Convertisseur c("UTF-8", "WINDOWS-1252");
  return c;
}

Convertisseur& versCp1252()
{
  thread_local Convertisseur c("WINDOWS-1252", "UTF-8");
  return c;
}

// Length of the UTF-8 sequence starting with this byte (1 for a stray byte).
std::size_t longueurUtf8(unsigned char octet)
{
  if (octet >= 0xF0 && octet < 0xF8) {
    return 4;
  }
  if (octet >= 0xE0) {
    return octet < 0xF0 ? 3 : 1;
  }
  if (octet >= 0xC0) {
    return 2;
  }
  return 1;
}

} // namespace

std::string Cp1252VersUtf8(std::string_view octets)
{
  std::string sortie;
  sortie.reserve(octets.size() + octets.size() / 8);
  std::size_t debut = 0;
  while (debut < octets.size()) {
    std::size_t fin = debut;
    while (fin < octets.size() && static_cast<unsigned char>(octets[fin]) < 0x80) {
      ++fin;
    }
    sortie.append(octets.substr(debut, fin - debut));
    debut = fin;
    while (fin < octets.size() && static_cast<unsigned char>(octets[fin]) >= 0x80 &&
           !estIndefiniCp1252(static_cast<unsigned char>(octets[fin]))) {
      ++fin;
    }
    if (fin > debut) {
      const std::string_view morceau = octets.substr(debut, fin - debut);
      const std::size_t lus = versUtf8().convertir(morceau, sortie);
      for (std::size_t i = lus; i < morceau.size(); ++i) {
        ajouterUtf8(sortie, static_cast<unsigned char>(morceau[i]));
      }
      debut = fin;
    }
    if (debut < octets.size() && estIndefiniCp1252(static_cast<unsigned char>(octets[debut]))) {
      ajouterUtf8(sortie, static_cast<unsigned char>(octets[debut]));
      ++debut;
    }
  }
  return sortie;
}

std::string Utf8VersCp1252(std::string_view texte)
{
  std::string sortie;
  sortie.reserve(texte.size());
  std::size_t i = 0;
  while (i < texte.size()) {
    const auto octet = static_cast<unsigned char>(texte[i]);
    if (octet < 0x80) {
      sortie.push_back(static_cast<char>(octet));
      ++i;
      continue;
    }
    const std::size_t longueur = std::min(longueurUtf8(octet), texte.size() - i);
    const std::string_view sequence = texte.substr(i, longueur);
    // The control characters that stand for the undefined bytes go back to those bytes.
    if (longueur == 2 && octet == 0xC2 &&
        estIndefiniCp1252(static_cast<unsigned char>(sequence[1]))) {
      sortie.push_back(sequence[1]);
    } else {
      std::string converti;
      if (versCp1252().convertir(sequence, converti) == longueur && converti.size() == 1) {
        sortie += converti;
      } else {
        sortie.push_back('?');
      }
    }
    i += longueur;
  }
  return sortie;
}

namespace {

// Appends what the descriptor holds until its end, or until more than `maximum` bytes came;
// false on a read error, errno telling which.
bool lireJusquAuBout(int fd, std::string& contenu, std::size_t maximum)
{
  std::array<char, 65536> tampon;
  for (;;) {
    const ssize_t n = ::read(fd, tampon.data(), tampon.size());
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      return false;
    }
    if (n == 0) {
      return true;
    }
    contenu.append(tampon.data(), static_cast<std::size_t>(n));
    if (contenu.size() > maximum) {
      return true;
    }
  }
}

// Drops from a line read the bytes of a UTF-8 byte-order mark as the program's code page reads
// them ("ï»¿"): saved in that code page at the head of a file, they would be taken for the file's
// own mark and dropped, and the line would not read back as it was read.
void OterMarqueLue(std::string& ligne)
{
  static const std::string marque = Cp1252VersUtf8("\xEF\xBB\xBF");
  // From the start each time: what is left around a mark dropped may form another.
  for (std::size_t i = ligne.find(marque); i != std::string::npos; i = ligne.find(marque)) {
    ligne.erase(i, marque.size());
  }
}

// A UTF-8 line as the program's files can hold it, so that what is read is what a save writes
// and reads back: another byte-order mark (an editor's, pasted inside the text) is dropped, and
// a character Windows-1252 lacks becomes "?", as writing would make it.
std::string TelQueLeCodeLeGarde(std::string_view ligne)
{
  constexpr std::string_view Bom = "\xEF\xBB\xBF";
  std::string sans;
  sans.reserve(ligne.size());
  for (std::size_t i = 0; i < ligne.size();) {
    if (ligne.substr(i, Bom.size()) == Bom) {
      i += Bom.size();
      continue;
    }
    sans.push_back(ligne[i]);
    ++i;
  }
  std::string garde = Cp1252VersUtf8(Utf8VersCp1252(sans));
  OterMarqueLue(garde);
  return garde;
}

} // namespace

Resultat<std::string> LireOctets(const std::filesystem::path& chemin)
{
  const int fd = ::open(chemin.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    return ErreurSysteme("Impossible de lire", chemin, errno);
  }
  std::string contenu;
  const bool lu = lireJusquAuBout(fd, contenu, std::numeric_limits<std::size_t>::max());
  const int code = errno;
  ::close(fd);
  if (!lu) {
    return ErreurSysteme("Impossible de lire", chemin, code);
  }
  return contenu;
}

std::vector<std::string> DecouperLignes(std::string_view octets)
{
  std::vector<std::string> lignes;
  std::size_t debut = 0;
  while (debut < octets.size()) {
    std::size_t fin = octets.find('\n', debut);
    const bool derniere = fin == std::string_view::npos;
    if (derniere) {
      fin = octets.size();
    }
    std::string_view ligne = octets.substr(debut, fin - debut);
    if (!ligne.empty() && ligne.back() == '\r') {
      ligne.remove_suffix(1);
    }
    lignes.push_back(Cp1252VersUtf8(ligne));
    debut = derniere ? octets.size() : fin + 1;
  }
  return lignes;
}

Resultat<std::string> LireOctetsDonnees(const std::filesystem::path& chemin, std::size_t maximum)
{
  // Non-blocking, so that opening a FIFO with no writer returns at once.
  const int fd = ::open(chemin.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    return ErreurSysteme("Impossible de lire", chemin, errno);
  }
  struct stat etat;
  if (::fstat(fd, &etat) != 0) {
    const int code = errno;
    ::close(fd);
    return ErreurSysteme("Impossible de lire", chemin, code);
  }
  if (!S_ISREG(etat.st_mode)) {
    ::close(fd);
    return Erreur{"Le fichier " + chemin.string() +
                      " n'est pas un fichier ordinaire : il n'est pas lu.",
                  TitreFichierRefuse};
  }
  const auto tropGrand = [&] {
    return Erreur{"Le fichier " + chemin.string() +
                      " est trop volumineux pour un fichier de données (plus de " +
                      std::to_string(maximum / (1024 * 1024)) + " Mo) : il n'est pas lu.",
                  TitreFichierRefuse};
  };
  if (static_cast<std::uintmax_t>(etat.st_size) > maximum) {
    ::close(fd);
    return tropGrand();
  }
  std::string contenu;
  contenu.reserve(static_cast<std::size_t>(etat.st_size));
  const bool lu = lireJusquAuBout(fd, contenu, maximum);
  const int code = errno;
  ::close(fd);
  if (!lu) {
    return ErreurSysteme("Impossible de lire", chemin, code);
  }
  // A file that grows while it is read is held to the same bound.
  if (contenu.size() > maximum) {
    return tropGrand();
  }
  return contenu;
}

bool EstUtf8Valide(std::string_view texte)
{
  std::size_t i = 0;
  while (i < texte.size()) {
    const auto octet = static_cast<unsigned char>(texte[i]);
    std::size_t suite = 0;
    if (octet < 0x80) {
      suite = 0;
    } else if (octet >= 0xC2 && octet < 0xE0) {
      suite = 1;
    } else if (octet >= 0xE0 && octet < 0xF0) {
      suite = 2;
    } else if (octet >= 0xF0 && octet < 0xF5) {
      suite = 3;
    } else {
      return false;
    }
    if (i + suite >= texte.size() && suite > 0) {
      return false;
    }
    for (std::size_t k = 1; k <= suite; ++k) {
      if ((static_cast<unsigned char>(texte[i + k]) & 0xC0) != 0x80) {
        return false;
      }
    }
    i += suite + 1;
  }
  return true;
}

namespace {

// The lines of a Windows-1252 file, without the bytes of a byte-order mark pasted inside them.
std::vector<std::string> LignesSansMarque(std::string_view contenu)
{
  std::vector<std::string> lignes = DecouperLignes(contenu);
  for (std::string& ligne : lignes) {
    OterMarqueLue(ligne);
  }
  return lignes;
}

} // namespace

Resultat<std::vector<std::string>> LireLignes(const std::filesystem::path& chemin)
{
  Resultat<std::string> octets = LireOctetsDonnees(chemin);
  if (!octets) {
    return octets.erreur();
  }
  constexpr std::string_view Bom = "\xEF\xBB\xBF";
  std::string_view contenu = *octets;
  if (!contenu.starts_with(Bom)) {
    return LignesSansMarque(contenu);
  }
  // A byte-order mark says the text was saved as UTF-8 by an editor.
  contenu.remove_prefix(Bom.size());
  if (!EstUtf8Valide(contenu)) {
    return LignesSansMarque(contenu);
  }
  std::vector<std::string> lignes = DecouperLignes(contenu);
  std::size_t debut = 0;
  for (std::string& ligne : lignes) {
    std::size_t fin = contenu.find('\n', debut);
    if (fin == std::string_view::npos) {
      fin = contenu.size();
    }
    std::string_view brute = contenu.substr(debut, fin - debut);
    if (!brute.empty() && brute.back() == '\r') {
      brute.remove_suffix(1);
    }
    ligne = TelQueLeCodeLeGarde(brute);
    debut = fin + 1;
  }
  return lignes;
}

Statut EcrireOctetsAtomiquement(const std::filesystem::path& chemin, std::string_view octets,
                                Lien lien)
{
  const Resultat<std::filesystem::path> fichier =
      lien == Lien::Suivi ? FichierEcrit(chemin) : Resultat<std::filesystem::path>(chemin);
  if (!fichier) {
    return fichier.erreur();
  }
  const std::filesystem::path& cible = *fichier;
  const mode_t mode = ModeDuNouveauFichier(cible);
  std::string modele = cible.string() + std::string(MarqueTemporaire) + "XXXXXX";
  const int fd = ::mkstemp(modele.data());
  if (fd < 0) {
    return ErreurSysteme("Impossible d'écrire", chemin, errno);
  }
  const std::filesystem::path temporaire = modele;
  auto echec = [&](int code) -> Statut {
    ::close(fd);
    ::unlink(temporaire.c_str());
    return ErreurSysteme("Impossible d'écrire", chemin, code);
  };
  if (!ToutEcrire(fd, octets)) {
    return echec(errno);
  }
  if (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0) {
    return echec(errno);
  }
  if (::close(fd) != 0) {
    const int code = errno;
    ::unlink(temporaire.c_str());
    return ErreurSysteme("Impossible d'écrire", chemin, code);
  }
  if (::rename(temporaire.c_str(), cible.c_str()) != 0) {
    const int code = errno;
    ::unlink(temporaire.c_str());
    return ErreurSysteme("Impossible d'écrire", chemin, code);
  }
  // Make the rename itself durable.
  (void)SynchroniserDossier(cible.parent_path());
  return {};
}

bool EstTemporaireDe(std::string_view nomTemporaire, std::string_view nom)
{
  constexpr std::size_t Hasard = 6; // mkstemp's XXXXXX
  if (nomTemporaire.size() != nom.size() + MarqueTemporaire.size() + Hasard ||
      !nomTemporaire.starts_with(nom) ||
      nomTemporaire.substr(nom.size(), MarqueTemporaire.size()) != MarqueTemporaire) {
    return false;
  }
  const std::string_view hasard = nomTemporaire.substr(nomTemporaire.size() - Hasard);
  return std::all_of(hasard.begin(), hasard.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  });
}

std::size_t TailleEncodee(const std::vector<std::string>& lignes)
{
  std::size_t taille = 0;
  for (const std::string& ligne : lignes) {
    // Utf8VersCp1252 gives one byte for each character (or stray byte) it meets.
    for (std::size_t i = 0; i < ligne.size();) {
      const auto octet = static_cast<unsigned char>(ligne[i]);
      i += octet < 0x80 ? 1 : std::min(longueurUtf8(octet), ligne.size() - i);
      ++taille;
    }
    taille += 2;
  }
  return taille;
}

std::string EncoderLignes(const std::vector<std::string>& lignes)
{
  std::string octets;
  for (const std::string& ligne : lignes) {
    octets += Utf8VersCp1252(ligne);
    octets += "\r\n";
  }
  return octets;
}

Statut EcrireLignesAtomiquement(const std::filesystem::path& chemin,
                                const std::vector<std::string>& lignes, Lien lien)
{
  return EcrireOctetsAtomiquement(chemin, EncoderLignes(lignes), lien);
}

} // namespace oblitrix
