// SPDX-License-Identifier: GPL-3.0-or-later
#include "stock/JournalStock.h"

#include "base/AppelsSysteme.h"
#include "base/FichierTexte.h"
#include "base/Nombres.h"
#include "stock/StockTimbres.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace oblitrix {

namespace {

// The fixed fields before the rows, the fields of one row, and the mark that closes a whole
// record: a line cut anywhere lacks it.
constexpr std::size_t ChampsFixes = 10;
constexpr std::size_t ChampsParLigne = 6;
constexpr std::string_view MarqueFin = "fin";
constexpr std::string_view Entete = "numero,date,nature,annule,format,destination,service,poids,"
                                    "prix,lignes,ligne,euros,francs,libelle,avant,apres,fin\n";

std::string champCsv(std::string_view texte)
{
  std::string propre(texte);
  // One record is one line, whatever a name holds.
  std::replace(propre.begin(), propre.end(), '\r', ' ');
  std::replace(propre.begin(), propre.end(), '\n', ' ');
  if (propre.find_first_of(",\"") == std::string::npos) {
    return propre;
  }
  std::string cite = "\"";
  for (char c : propre) {
    cite += c;
    if (c == '"') {
      cite += '"';
    }
  }
  return cite + '"';
}

std::optional<std::vector<std::string>> champsCsv(std::string_view ligne)
{
  std::vector<std::string> champs(1);
  bool cite = false;
  for (std::size_t i = 0; i < ligne.size(); ++i) {
    const char c = ligne[i];
    if (cite) {
      if (c == '"' && i + 1 < ligne.size() && ligne[i + 1] == '"') {
        champs.back() += '"';
        ++i;
      } else if (c == '"') {
        cite = false;
      } else {
        champs.back() += c;
      }
    } else if (c == '"' && champs.back().empty()) {
      cite = true;
    } else if (c == ',') {
      champs.emplace_back();
    } else {
      champs.back() += c;
    }
  }
  if (cite) {
    return std::nullopt;
  }
  return champs;
}

std::string entier(long long valeur)
{
  char tampon[24];
  const auto fin = std::to_chars(tampon, tampon + sizeof tampon, valeur).ptr;
  return std::string(tampon, fin);
}

bool lireEntier(std::string_view texte, long long& valeur)
{
  const char* fin = texte.data() + texte.size();
  const auto r = std::from_chars(texte.data(), fin, valeur);
  return !texte.empty() && r.ec == std::errc() && r.ptr == fin;
}

// A decimal number written with a point (or nothing for an empty field).
bool lireDecimal(std::string_view texte, double& valeur)
{
  valeur = 0.0;
  if (texte.empty()) {
    return true;
  }
  const char* fin = texte.data() + texte.size();
  const auto r = std::from_chars(texte.data(), fin, valeur, std::chars_format::fixed);
  return r.ec == std::errc() && r.ptr == fin;
}

bool dateValide(std::string_view date)
{
  static constexpr std::string_view Modele = "0000-00-00T00:00:00";
  if (date.size() != Modele.size()) {
    return false;
  }
  for (std::size_t i = 0; i < date.size(); ++i) {
    const bool chiffre = date[i] >= '0' && date[i] <= '9';
    if (Modele[i] == '0' ? !chiffre : date[i] != Modele[i]) {
      return false;
    }
  }
  return true;
}

std::optional<NatureJournal> natureDuTexte(std::string_view texte)
{
  for (NatureJournal n : {NatureJournal::Diminution, NatureJournal::Modification,
                          NatureJournal::Import, NatureJournal::Annulation, NatureJournal::Lot}) {
    if (TexteNature(n) == texte) {
      return n;
    }
  }
  return std::nullopt;
}

// An amount cell as the journal writes it: two decimals and a point, empty for an empty cell.
std::string montant(const std::string& cellule)
{
  return cellule.empty() ? std::string() : FormatDeuxDecimales(ValeurNumerique(cellule), '.');
}

long long quantite(const StockTimbres& stock, int ligne)
{
  return EntierSature<long long>(
      ArrondiPair(ValeurNumerique(stock.cellule(ligne, StockTimbres::ColonneQuantite))));
}

// The position of each filled row among the filled rows (0 for an empty row).
std::vector<int> rangs(const StockTimbres& stock)
{
  std::vector<int> resultat(StockTimbres::NombreLignes + 1, 0);
  int rang = 0;
  for (int r = 1; r <= StockTimbres::NombreLignes; ++r) {
    if (!stock.ligneVide(r)) {
      resultat[static_cast<std::size_t>(r)] = ++rang;
    }
  }
  return resultat;
}

LigneJournal ligneDe(const StockTimbres& stock, int ligne, int rang)
{
  LigneJournal l;
  l.rang = rang;
  // A permanent-validity stamp is known by its label; its euro value follows the tariffs.
  l.libelle = stock.cellule(ligne, StockTimbres::ColonnePermanente);
  l.euros = montant(stock.cellule(ligne, StockTimbres::ColonneEuros));
  l.francs = montant(stock.cellule(ligne, StockTimbres::ColonneFrancs));
  return l;
}

} // namespace

std::string_view TexteNature(NatureJournal nature)
{
  switch (nature) {
  case NatureJournal::Diminution:
    return "diminution";
  case NatureJournal::Modification:
    return "modification";
  case NatureJournal::Import:
    return "import";
  case NatureJournal::Annulation:
    return "annulation";
  case NatureJournal::Lot:
    return "lot";
  }
  return "modification";
}

std::vector<LigneJournal> DifferencesParLigne(const StockTimbres& avant, const StockTimbres& apres)
{
  const std::vector<int> rangsApres = rangs(apres);
  std::vector<LigneJournal> lignes;
  for (int r = 1; r <= StockTimbres::NombreLignes; ++r) {
    if (avant.ligne(r) == apres.ligne(r)) {
      continue;
    }
    LigneJournal l = ligneDe(apres, r, rangsApres[static_cast<std::size_t>(r)]);
    l.avant = quantite(avant, r);
    l.apres = quantite(apres, r);
    lignes.push_back(std::move(l));
  }
  return lignes;
}

std::vector<LigneJournal> DifferencesParTimbre(const StockTimbres& avant, const StockTimbres& apres)
{
  using Cle = std::tuple<std::string, std::string, std::string>;
  struct Cumul
  {
    LigneJournal ligne;
    int ordre = 0;
  };
  std::map<Cle, Cumul> cumuls;
  int ordre = 0;
  // The stock after first, so that a stamp is placed where it now stands.
  const auto ajouter = [&](const StockTimbres& stock, bool estApres) {
    const std::vector<int> r = rangs(stock);
    for (int ligne = 1; ligne <= StockTimbres::NombreLignes; ++ligne) {
      // A refused row holds no quantity to trust: it is kept as read, never counted.
      if (stock.ligneVide(ligne) || stock.ligneRefusee(ligne)) {
        continue;
      }
      LigneJournal l = ligneDe(stock, ligne, r[static_cast<std::size_t>(ligne)]);
      const Cle cle{l.libelle, l.libelle.empty() ? l.euros : std::string(), l.francs};
      auto [it, nouveau] = cumuls.try_emplace(cle, Cumul{l, ordre});
      if (nouveau) {
        ++ordre;
      }
      long long& cumul = estApres ? it->second.ligne.apres : it->second.ligne.avant;
      cumul = SommeSaturee(cumul, quantite(stock, ligne));
    }
  };
  ajouter(apres, true);
  ajouter(avant, false);
  std::vector<Cumul> changes;
  for (auto& [cle, cumul] : cumuls) {
    if (cumul.ligne.avant != cumul.ligne.apres) {
      changes.push_back(std::move(cumul));
    }
  }
  std::sort(changes.begin(), changes.end(),
            [](const Cumul& a, const Cumul& b) { return a.ordre < b.ordre; });
  std::vector<LigneJournal> lignes;
  for (Cumul& c : changes) {
    lignes.push_back(std::move(c.ligne));
  }
  return lignes;
}

int LigneDuRang(const StockTimbres& stock, int rang)
{
  int vu = 0;
  for (int r = 1; r <= StockTimbres::NombreLignes; ++r) {
    if (!stock.ligneVide(r) && ++vu == rang) {
      return r;
    }
  }
  return 0;
}

std::string LigneCsv(const EnregistrementJournal& e)
{
  std::vector<std::string> champs{
      entier(e.numero),
      e.date,
      std::string(TexteNature(e.nature)),
      e.annule > 0 ? entier(e.annule) : std::string(),
  };
  if (e.envoi) {
    champs.push_back(e.envoi->format);
    champs.push_back(e.envoi->destination);
    champs.push_back(e.envoi->service);
    champs.push_back(TexteDecimal(e.envoi->poids, '.'));
    champs.push_back(FormatDeuxDecimales(e.envoi->prix, '.'));
  } else {
    champs.insert(champs.end(), 5, std::string());
  }
  champs.push_back(entier(static_cast<long long>(e.lignes.size())));
  for (const LigneJournal& l : e.lignes) {
    champs.push_back(entier(l.rang));
    champs.push_back(l.euros);
    champs.push_back(l.francs);
    champs.push_back(l.libelle);
    champs.push_back(entier(l.avant));
    champs.push_back(entier(l.apres));
  }
  champs.emplace_back(MarqueFin);
  std::string ligne;
  for (std::size_t i = 0; i < champs.size(); ++i) {
    ligne += (i == 0 ? "" : ",") + champCsv(champs[i]);
  }
  return ligne + '\n';
}

std::optional<EnregistrementJournal> LireLigneCsv(std::string_view ligne)
{
  if (!ligne.empty() && ligne.back() == '\r') {
    ligne.remove_suffix(1);
  }
  const std::optional<std::vector<std::string>> champs = champsCsv(ligne);
  if (!champs || champs->size() < ChampsFixes + 1 || champs->back() != MarqueFin) {
    return std::nullopt;
  }
  const std::vector<std::string>& c = *champs;
  EnregistrementJournal e;
  long long nombre = 0;
  const std::optional<NatureJournal> nature = natureDuTexte(c[2]);
  if (!lireEntier(c[0], e.numero) || e.numero <= 0 || !dateValide(c[1]) || !nature ||
      (!c[3].empty() && !lireEntier(c[3], e.annule)) || !lireEntier(c[9], nombre) || nombre < 0 ||
      c.size() != ChampsFixes + static_cast<std::size_t>(nombre) * ChampsParLigne + 1) {
    return std::nullopt;
  }
  e.date = c[1];
  e.nature = *nature;
  if (!c[4].empty() || !c[5].empty() || !c[6].empty() || !c[7].empty() || !c[8].empty()) {
    EnvoiJournal envoi{c[4], c[5], c[6], 0.0, 0.0};
    if (!lireDecimal(c[7], envoi.poids) || !lireDecimal(c[8], envoi.prix)) {
      return std::nullopt;
    }
    e.envoi = std::move(envoi);
  }
  for (long long i = 0; i < nombre; ++i) {
    const std::size_t d = ChampsFixes + static_cast<std::size_t>(i) * ChampsParLigne;
    LigneJournal l;
    long long rang = 0;
    double valeur = 0.0;
    if (!lireEntier(c[d], rang) || rang < 0 || rang > StockTimbres::NombreLignes ||
        !lireDecimal(c[d + 1], valeur) || !lireDecimal(c[d + 2], valeur) ||
        !lireEntier(c[d + 4], l.avant) || !lireEntier(c[d + 5], l.apres)) {
      return std::nullopt;
    }
    l.rang = static_cast<int>(rang);
    l.euros = c[d + 1];
    l.francs = c[d + 2];
    l.libelle = c[d + 3];
    e.lignes.push_back(std::move(l));
  }
  return e;
}

std::string HorodatageLocal()
{
  const std::time_t maintenant = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&maintenant, &local);
  const auto deux = [](int v) { return std::string(1, char('0' + v / 10)) + char('0' + v % 10); };
  return entier(local.tm_year + 1900) + '-' + deux(local.tm_mon + 1) + '-' + deux(local.tm_mday) +
         'T' + deux(local.tm_hour) + ':' + deux(local.tm_min) + ':' + deux(local.tm_sec);
}

Resultat<std::vector<EnregistrementJournal>> JournalStock::Lire() const
{
  std::error_code erreur;
  if (!std::filesystem::exists(std::filesystem::symlink_status(chemin_, erreur))) {
    return std::vector<EnregistrementJournal>{};
  }
  Resultat<std::string> octets = LireOctetsDonnees(chemin_);
  if (!octets) {
    return octets.erreur();
  }
  std::vector<EnregistrementJournal> enregistrements;
  std::string_view reste = *octets;
  // Only lines closed by their line end count: a last line without one is a write a crash cut.
  for (std::size_t fin = reste.find('\n'); fin != std::string_view::npos; fin = reste.find('\n')) {
    if (std::optional<EnregistrementJournal> e = LireLigneCsv(reste.substr(0, fin))) {
      enregistrements.push_back(std::move(*e));
    }
    reste.remove_prefix(fin + 1);
  }
  return enregistrements;
}

Resultat<long long> JournalStock::Ajouter(EnregistrementJournal enregistrement) const
{
  Resultat<std::vector<EnregistrementJournal>> lus = Lire();
  if (!lus) {
    return lus.erreur();
  }
  long long dernier = 0;
  for (const EnregistrementJournal& e : *lus) {
    dernier = std::max(dernier, e.numero);
  }
  enregistrement.numero = dernier + 1;
  if (enregistrement.date.empty()) {
    enregistrement.date = HorodatageLocal();
  }

  const int fd = ::open(chemin_.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW,
                        ModeDuNouveauFichier(chemin_));
  if (fd < 0) {
    return ErreurSysteme("Impossible d'écrire dans le journal", chemin_, errno);
  }
  struct stat etat;
  if (::fstat(fd, &etat) != 0 || !S_ISREG(etat.st_mode)) {
    const int code = errno;
    ::close(fd);
    return ErreurSysteme("Impossible d'écrire dans le journal", chemin_, code != 0 ? code : EINVAL);
  }
  std::string octets;
  if (etat.st_size == 0) {
    octets = Entete;
  } else {
    char derniere = '\n';
    if (::pread(fd, &derniere, 1, etat.st_size - 1) == 1 && derniere != '\n') {
      octets = "\n"; // closes a line a crash left torn
    }
  }
  octets += LigneCsv(enregistrement);
  const bool ecrit = ToutEcrire(fd, octets) && ::fdatasync(fd) == 0;
  const int code = errno;
  if (::close(fd) != 0 || !ecrit) {
    return ErreurSysteme("Impossible d'écrire dans le journal", chemin_, ecrit ? errno : code);
  }
  return enregistrement.numero;
}

bool DiminutionAnnulee(const std::vector<EnregistrementJournal>& enregistrements, long long numero)
{
  return std::any_of(enregistrements.begin(), enregistrements.end(),
                     [numero](const EnregistrementJournal& e) {
                       return e.nature == NatureJournal::Annulation && e.annule == numero;
                     });
}

std::optional<EnregistrementJournal>
DerniereDiminution(const std::vector<EnregistrementJournal>& enregistrements)
{
  for (auto it = enregistrements.rbegin(); it != enregistrements.rend(); ++it) {
    if ((it->nature == NatureJournal::Diminution || it->nature == NatureJournal::Lot) &&
        !DiminutionAnnulee(enregistrements, it->numero)) {
      return *it;
    }
  }
  return std::nullopt;
}

} // namespace oblitrix
