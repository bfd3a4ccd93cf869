// SPDX-License-Identifier: GPL-3.0-or-later
#include "stock/JournalStock.h"

#include "base/AppelsSysteme.h"
#include "base/EmpreinteFichier.h"
#include "base/FichierTexte.h"
#include "base/LignesDeFichier.h"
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
// With the ten fixed fields and the closing mark, a record of n rows has 10 + 6n + 1 fields: two
// rows make 23, none makes 11.
constexpr std::size_t ChampsParLigne = 6;
// LireLigneCsv refuses a line whose last field is anything else, and lireEnCours wants a line
// holding only this word to close the waiting file.
constexpr std::string_view MarqueFin = "fin";
// Far beyond any journal, far below the largest number: the next one can always be counted.
constexpr long long NumeroMaximum = 1'000'000'000'000'000;
// Written at the top of an empty journal, of each archive and of what Archiver keeps; it also ends
// with "fin", but LireLigneCsv refuses it because "numero" is not an integer, so every reader
// skips it.
constexpr std::string_view Entete = "numero,date,nature,annule,format,destination,service,poids,"
                                    "prix,lignes,ligne,euros,francs,libelle,avant,apres,fin\n";

// Line ends become spaces, and a field is quoted only when it holds a comma or a quote, its quotes
// doubled: a"b becomes "a""b".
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

// Splits a line at commas outside quotes; a doubled quote inside quotes gives one quote, and a
// line that ends inside quotes gives none, as a torn line would.
std::optional<std::vector<std::string>> champsCsv(std::string_view ligne)
{
  // Starting with one empty field makes an empty line one empty field and "a," two fields.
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

// 24 chars hold any long long, whose longest text (the minimum, sign included) is 20 chars.
std::string entier(long long valeur)
{
  char tampon[24];
  const auto fin = std::to_chars(tampon, tampon + sizeof tampon, valeur).ptr;
  return std::string(tampon, fin);
}

// The whole text must be the number: an empty text, "12x", a leading '+' or a value outside long
// long are refused.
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
  // An empty field reads as 0, so an empty euros, francs, poids or prix cell passes.
  if (texte.empty()) {
    return true;
  }
  const char* fin = texte.data() + texte.size();
  // The fixed format takes no exponent: in "1e3" reading stops at 'e', short of the end, so it is
  // refused.
  const auto r = std::from_chars(texte.data(), fin, valeur, std::chars_format::fixed);
  return r.ec == std::errc() && r.ptr == fin;
}

// Only the shape is checked: a digit wherever the model holds 0, and the same '-', 'T' and ':'
// elsewhere.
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

// The inverse of TexteNature over its six words; an unknown word gives none, so LireLigneCsv drops
// the line.
std::optional<NatureJournal> natureDuTexte(std::string_view texte)
{
  for (NatureJournal n :
       {NatureJournal::Diminution, NatureJournal::Modification, NatureJournal::Import,
        NatureJournal::Annulation, NatureJournal::Lot, NatureJournal::AnnulationImport}) {
    if (TexteNature(n) == texte) {
      return n;
    }
  }
  return std::nullopt;
}

// An amount cell as the journal writes it: two decimals and a point, empty for an empty cell.
std::string montant(const std::string& cellule)
{
  // An empty cell stays empty, so a row without a value is not written as 0.00.
  return cellule.empty() ? std::string() : FormatDeuxDecimales(ValeurNumerique(cellule), '.');
}

// The quantity cell's numeric value, rounded by ArrondiPair and brought into long long by
// EntierSature.
long long quantite(const StockTimbres& stock, int ligne)
{
  return EntierSature<long long>(
      ArrondiPair(ValeurNumerique(stock.cellule(ligne, StockTimbres::ColonneQuantite))));
}

// The position of each filled row among the filled rows (0 for an empty row).
std::vector<int> rangs(const StockTimbres& stock)
{
  // One slot more than the rows, so row r is index r and index 0 stays unused: rows 1 and 3
  // filled, row 2 empty give [0, 1, 0, 2].
  std::vector<int> resultat(StockTimbres::NombreLignes + 1, 0);
  int rang = 0;
  for (int r = 1; r <= StockTimbres::NombreLignes; ++r) {
    if (!stock.ligneVide(r)) {
      resultat[static_cast<std::size_t>(r)] = ++rang;
    }
  }
  return resultat;
}

// Only the rank and the stamp's cells are set; callers fill avant and apres.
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

// The three natures whose rows DifferencesParTimbre counts; the others are taken row by row.
bool ParTimbre(NatureJournal nature)
{
  return nature == NatureJournal::Modification || nature == NatureJournal::Import ||
         nature == NatureJournal::AnnulationImport;
}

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
  case NatureJournal::AnnulationImport:
    return "annulation-import";
  }
  // Reached only by a value outside the enumerators, which is written as an edit.
  return "modification";
}

// A row differing in any cell gives a line, even with the same quantity before and after; the
// stamp and its rank come from the after stock, so a row the change emptied shows rank 0 and empty
// cells.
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

// Sums each stamp's quantity over both stocks and keeps the stamps whose sums differ: after
// holding 10 of a stamp in row 5, before holding 10 in row 2 and 4 in row 3, gives one line, 14
// before and 10 after.
std::vector<LigneJournal> DifferencesParTimbre(const StockTimbres& avant, const StockTimbres& apres)
{
  using Cle = std::tuple<std::string, std::string, std::string>;
  // ordre records when a key was first met, to restore the stock's order after the map's key
  // order.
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
      // A labelled stamp is keyed without its euro value, which follows the tariffs; an unlabelled
      // one by its euro and franc values.
      const Cle cle{l.libelle, l.libelle.empty() ? l.euros : std::string(), l.francs};
      // The first row met for a key gives the line its rank and cells; later rows of the key only
      // add to its sums, which ligneDe leaves at 0.
      auto [it, nouveau] = cumuls.try_emplace(cle, Cumul{l, ordre});
      if (nouveau) {
        ++ordre;
      }
      long long& cumul = estApres ? it->second.ligne.apres : it->second.ligne.avant;
      // SommeSaturee keeps the sums of many rows from overflowing.
      cumul = SommeSaturee(cumul, quantite(stock, ligne));
    }
  };
  // The after stock goes first, so stamps still held take its order and rank; a stamp held only
  // before comes after them, with its rank in the before stock.
  ajouter(apres, true);
  ajouter(avant, false);
  std::vector<Cumul> changes;
  for (auto& [cle, cumul] : cumuls) {
    // Equal sums mean the stamp only moved between rows, which records nothing.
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

// Counts filled rows from the top: with rows 1 and 4 filled, rang 2 gives 4; a rang of 0 or less
// never matches and gives 0.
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

// Fields in order: the four fixed ones, the five of the mail item, the row count, six per row,
// then "fin", each escaped by champCsv; no item and one row make 17 fields.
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
    // Five empty fields keep the row count in the tenth field when there is no mail item.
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
  // A line written with CRLF still reads.
  if (!ligne.empty() && ligne.back() == '\r') {
    ligne.remove_suffix(1);
  }
  const std::optional<std::vector<std::string>> champs = champsCsv(ligne);
  // At least 11 fields, so that c[9], the row count, exists.
  if (!champs || champs->size() < ChampsFixes + 1 || champs->back() != MarqueFin) {
    return std::nullopt;
  }
  const std::vector<std::string>& c = *champs;
  EnregistrementJournal e;
  long long nombre = 0;
  const std::optional<NatureJournal> nature = natureDuTexte(c[2]);
  // Numbers stay within 1 to NumeroMaximum, so adding one to the last never overflows, and the
  // field count must match the row count exactly: a count of 2 wants 23 fields.
  if (!lireEntier(c[0], e.numero) || e.numero <= 0 || e.numero > NumeroMaximum ||
      !dateValide(c[1]) || !nature ||
      (!c[3].empty() && (!lireEntier(c[3], e.annule) || e.annule < 0)) ||
      !lireEntier(c[9], nombre) || nombre < 0 ||
      c.size() != ChampsFixes + static_cast<std::size_t>(nombre) * ChampsParLigne + 1) {
    return std::nullopt;
  }
  e.date = c[1];
  e.nature = *nature;
  // The mail item exists only when one of its five fields is filled, which reads back LigneCsv's
  // five empty fields as none.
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
    // Rank 0 is allowed, as DifferencesParLigne gives it to a row the change emptied; euros and
    // francs are parsed only to check them, and their text is kept as written.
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
  // Writes a value of 0 to 99 as two digits: 7 gives "07".
  const auto deux = [](int v) { return std::string(1, char('0' + v / 10)) + char('0' + v % 10); };
  // The year goes through entier, so the text has the "AAAA-MM-JJTHH:MM:SS" shape dateValide
  // accepts for four-digit years.
  return entier(local.tm_year + 1900) + '-' + deux(local.tm_mon + 1) + '-' + deux(local.tm_mday) +
         'T' + deux(local.tm_hour) + ':' + deux(local.tm_min) + ':' + deux(local.tm_sec);
}

// "absent" for no file; otherwise the size in decimal, a space and the 64-bit Condense value as 16
// lowercase hex digits, most significant first: 5 bytes whose digest is 0xab give "5
// 00000000000000ab".
std::string EmpreinteDuStock(const std::optional<std::string>& octets)
{
  if (!octets) {
    return "absent";
  }
  static constexpr char Chiffres[] = "0123456789abcdef";
  std::uint64_t condense = Condense(*octets);
  std::string hexa(16, '0');
  // Fills from the right, four bits a digit.
  for (int i = 15; i >= 0; --i, condense >>= 4) {
    hexa[static_cast<std::size_t>(i)] = Chiffres[condense & 0xF];
  }
  return entier(static_cast<long long>(octets->size())) + ' ' + hexa;
}

namespace {

namespace fs = std::filesystem;

// The first line of the waiting file; lireEnCours refuses a file that begins otherwise.
constexpr std::string_view EnteteEnCours = "oblitrix journal en cours 1";

// The last whole record of a file, if any.
Resultat<std::optional<EnregistrementJournal>> dernierDe(const fs::path& chemin)
{
  std::optional<EnregistrementJournal> dernier;
  // Lines come from the end; returning true goes on, so the first line that parses stops the
  // search, and heading or torn lines are passed over.
  const Statut lu = LireLignesClosesALEnvers(chemin, [&](std::string_view ligne) {
    dernier = LireLigneCsv(ligne);
    return !dernier;
  });
  if (!lu) {
    return lu.erreur();
  }
  return dernier;
}

// "journal-2026-12-15.csv", "journal-2026-12-15-2.csv": the day of an archive's last record and
// its order among the archives of that day.
std::optional<std::pair<std::string, int>> archiveDuNom(std::string_view nom,
                                                        std::string_view prefixe)
{
  constexpr std::string_view Extension = ".csv";
  if (!nom.starts_with(prefixe) || !nom.ends_with(Extension)) {
    return std::nullopt;
  }
  // The 4 is the size of Extension.
  std::string_view milieu = nom.substr(prefixe.size(), nom.size() - prefixe.size() - 4);
  // The day is checked by giving dateValide a midnight time.
  if (milieu.size() < 10 || !dateValide(std::string(milieu.substr(0, 10)) + "T00:00:00")) {
    return std::nullopt;
  }
  // No suffix is the first archive of its day; a suffix from -2 to -9999 gives its order, and -0,
  // -1 or more digits are refused: "journal-2026-12-15-2.csv" gives ("2026-12-15", 2).
  int rang = 1;
  if (milieu.size() > 10) {
    long long n = 0;
    if (milieu[10] != '-' || !lireEntier(milieu.substr(11), n) || n < 2 || n > 9999) {
      return std::nullopt;
    }
    rang = static_cast<int>(n);
  }
  return std::pair<std::string, int>{std::string(milieu.substr(0, 10)), rang};
}

// Whether a file beside the journal is what a killed write left of the journal, its waiting
// records, an archive or the copy of the stock an import keeps.
bool temporaireDuJournal(const std::string& autre, const std::string& nom,
                         const std::string& prefixe)
{
  // The base is the name before the last MarqueTemporaire; EstTemporaireDe must also accept the
  // name, so an unrelated file that merely holds the mark is never taken.
  const std::size_t marque = autre.rfind(MarqueTemporaire);
  if (marque == std::string::npos) {
    return false;
  }
  const std::string base = autre.substr(0, marque);
  return (base == nom || base == NomJournalEnCours || archiveDuNom(base, prefixe) ||
          std::string_view(base).ends_with(SuffixeCopieAvantImport)) &&
         EstTemporaireDe(autre, base);
}

// A waiting file read back: avant and apres are the stock's prints as Preparer wrote them, and the
// records carry their numbers.
struct EnCours
{
  std::string avant;
  std::string apres;
  std::vector<EnregistrementJournal> enregistrements;
};

std::optional<EnCours> lireEnCours(const fs::path& chemin)
{
  const Resultat<std::string> octets = LireOctetsDonnees(chemin);
  if (!octets) {
    return std::nullopt;
  }
  std::vector<std::string_view> lignes;
  std::string_view reste = *octets;
  // Only lines closed by '\n' are collected; any rest makes the file unreadable.
  for (std::size_t fin = reste.find('\n'); fin != std::string_view::npos; fin = reste.find('\n')) {
    lignes.push_back(reste.substr(0, fin));
    reste.remove_prefix(fin + 1);
  }
  // Heading, avant, apres and "fin" make the shortest file, with no record.
  if (!reste.empty() || lignes.size() < 4 || lignes.front() != EnteteEnCours ||
      lignes.back() != MarqueFin || !lignes[1].starts_with("avant ") ||
      !lignes[2].starts_with("apres ")) {
    return std::nullopt;
  }
  // Six chars is the size of "avant " and of "apres ".
  EnCours e{std::string(lignes[1].substr(6)), std::string(lignes[2].substr(6)), {}};
  for (std::size_t i = 3; i + 1 < lignes.size(); ++i) {
    std::optional<EnregistrementJournal> enregistrement = LireLigneCsv(lignes[i]);
    // One unreadable record refuses the whole file: the waiting records join all or none.
    if (!enregistrement) {
      return std::nullopt;
    }
    e.enregistrements.push_back(std::move(*enregistrement));
  }
  return e;
}

} // namespace

// Parcourir without a day, so archives are left out.
Resultat<std::vector<EnregistrementJournal>> JournalStock::Lire() const
{
  std::vector<EnregistrementJournal> enregistrements;
  const Statut lu =
      Parcourir([&](const EnregistrementJournal& e) { enregistrements.push_back(e); });
  if (!lu) {
    return lu.erreur();
  }
  return enregistrements;
}

// With a day, the archives named on or after it are read first, oldest first as Archives gives
// them, then the journal; the day and archive names compare as "AAAA-MM-JJ" strings, whose order
// is the calendar's.
Statut JournalStock::Parcourir(const std::function<void(const EnregistrementJournal&)>& f,
                               std::string_view depuis) const
{
  std::vector<fs::path> fichiers;
  const std::string prefixe = chemin_.stem().string() + "-";
  if (!depuis.empty()) {
    // An archive is named after the day of its last record: one older than `depuis` holds
    // nothing of that day or after.
    for (const fs::path& archive : Archives()) {
      const auto date = archiveDuNom(archive.filename().string(), prefixe);
      if (date && date->first >= depuis) {
        fichiers.push_back(archive);
      }
    }
  }
  fichiers.push_back(chemin_);
  // A record a crash left in two files (archived, not yet cut from the journal) counts once.
  long long dernierDesPrecedents = 0;
  for (const fs::path& fichier : fichiers) {
    long long dernier = dernierDesPrecedents;
    const Statut lu = LireLignesCloses(fichier, [&](std::string_view ligne) {
      std::optional<EnregistrementJournal> e = LireLigneCsv(ligne);
      // An archive named after its last day may still hold records of earlier days, which a day's
      // reading drops.
      if (!e || e->numero <= dernierDesPrecedents ||
          (!depuis.empty() && std::string_view(e->date).substr(0, 10) < depuis)) {
        return;
      }
      dernier = std::max(dernier, e->numero);
      f(*e);
    });
    if (!lu) {
      return lu;
    }
    // Raised only once a file has been read whole, so records within one file are never compared
    // with each other.
    dernierDesPrecedents = dernier;
  }
  return {};
}

Statut
JournalStock::ParcourirALEnvers(const std::function<bool(const EnregistrementJournal&)>& f) const
{
  return LireLignesClosesALEnvers(chemin_, [&](std::string_view ligne) {
    const std::optional<EnregistrementJournal> e = LireLigneCsv(ligne);
    // An unreadable line is passed over and the walk goes on; a record stops it when f returns
    // false.
    return !e || f(*e);
  });
}

std::vector<fs::path> JournalStock::Archives() const
{
  const std::string prefixe = chemin_.stem().string() + "-";
  std::vector<std::pair<std::pair<std::string, int>, fs::path>> trouvees;
  std::error_code erreur;
  // A bare file name looks in the current folder.
  const fs::path dossier = chemin_.has_parent_path() ? chemin_.parent_path() : fs::path(".");
  // With the error code a folder that cannot be opened gives no archives.
  for (const auto& entree : fs::directory_iterator(dossier, erreur)) {
    if (const auto date = archiveDuNom(entree.path().filename().string(), prefixe)) {
      trouvees.emplace_back(*date, entree.path());
    }
  }
  // Pairs sort by day, then by order within the day.
  std::sort(trouvees.begin(), trouvees.end());
  std::vector<fs::path> archives;
  for (auto& [date, chemin] : trouvees) {
    archives.push_back(std::move(chemin));
  }
  return archives;
}

// The journal's last whole record; only when the journal reads but holds none does the latest
// archive answer, and a failed read is reported.
Resultat<long long> JournalStock::DernierNumero() const
{
  Resultat<std::optional<EnregistrementJournal>> dernier = dernierDe(chemin_);
  if (dernier && !*dernier) {
    const std::vector<fs::path> archives = Archives();
    if (!archives.empty()) {
      dernier = dernierDe(archives.back());
    }
  }
  if (!dernier) {
    return dernier.erreur();
  }
  return *dernier ? (*dernier)->numero : 0;
}

Statut JournalStock::ajouterLignes(const std::string& lignes) const
{
  // A journal reached through a symbolic link is appended where the link points.
  const Resultat<fs::path> fichier = FichierEcrit(chemin_);
  if (!fichier) {
    return fichier.erreur();
  }
  // O_APPEND puts each write at the end; O_NOFOLLOW refuses a link at the final path, which
  // FichierEcrit has already followed.
  const int fd = ::open(fichier->c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW,
                        ModeDuNouveauFichier(*fichier));
  if (fd < 0) {
    return ErreurSysteme("Impossible d'écrire dans le journal", chemin_, errno);
  }
  struct stat etat;
  // A FIFO or device is refused; fstat succeeded then and errno may hold 0, so EINVAL is reported.
  if (::fstat(fd, &etat) != 0 || !S_ISREG(etat.st_mode)) {
    const int code = errno;
    ::close(fd);
    return ErreurSysteme("Impossible d'écrire dans le journal", chemin_, code != 0 ? code : EINVAL);
  }
  std::string octets;
  // A new or empty file gets the heading first.
  if (etat.st_size == 0) {
    octets = Entete;
  } else {
    char derniere = '\n';
    // pread reads the last byte without moving the offset; a final byte other than a newline gets
    // one, so the torn tail stays a line of its own that readers skip.
    if (::pread(fd, &derniere, 1, etat.st_size - 1) == 1 && derniere != '\n') {
      octets = "\n"; // closes a line a crash left torn
    }
  }
  octets += lignes;
  // fdatasync puts the records on disk before success is returned.
  const bool ecrit = ToutEcrire(fd, octets) && ::fdatasync(fd) == 0;
  // Saved before close can change errno; a write that succeeded but a close that failed reports
  // the close's errno.
  const int code = errno;
  if (::close(fd) != 0 || !ecrit) {
    return ErreurSysteme("Impossible d'écrire dans le journal", chemin_, ecrit ? errno : code);
  }
  return {};
}

Resultat<long long> JournalStock::Ajouter(EnregistrementJournal enregistrement) const
{
  const Resultat<long long> dernier = DernierNumero();
  if (!dernier) {
    return dernier.erreur();
  }
  // Any number the caller set is replaced.
  enregistrement.numero = *dernier + 1;
  if (enregistrement.date.empty()) {
    enregistrement.date = HorodatageLocal();
  }
  if (Statut ajoute = ajouterLignes(LigneCsv(enregistrement)); !ajoute) {
    return ajoute.erreur();
  }
  return enregistrement.numero;
}

fs::path JournalStock::enCours() const
{
  // A journal named without a folder gives a bare relative name.
  return chemin_.parent_path() / NomJournalEnCours;
}

// Numbers follow the last one without gaps, and the caller's records are changed in place: after
// 41, three records become 42, 43 and 44. The stock texts are compared by Reprendre with
// EmpreinteDuStock, so they are expected in its form.
Statut JournalStock::Preparer(std::vector<EnregistrementJournal>& enregistrements,
                              const std::string& stockAvant, const std::string& stockApres) const
{
  const Resultat<long long> dernier = DernierNumero();
  if (!dernier) {
    return dernier.erreur();
  }
  std::string contenu =
      std::string(EnteteEnCours) + "\navant " + stockAvant + "\napres " + stockApres + "\n";
  long long numero = *dernier;
  for (EnregistrementJournal& e : enregistrements) {
    e.numero = ++numero;
    if (e.date.empty()) {
      e.date = HorodatageLocal();
    }
    contenu += LigneCsv(e);
  }
  contenu += std::string(MarqueFin) + "\n";
  // Written atomically: a crash leaves the whole waiting file or none.
  return EcrireOctetsAtomiquement(enCours(), contenu);
}

Statut JournalStock::Confirmer() const
{
  const std::optional<EnCours> attente = lireEnCours(enCours());
  Statut ajoute = attente ? Statut()
                          : Statut(Erreur{"Les lignes en attente du journal " + enCours().string() +
                                              " sont illisibles.",
                                          "Erreur de fichier"});
  if (attente) {
    // Those a crash already appended are not appended twice.
    const Resultat<long long> dernier = DernierNumero();
    std::string lignes;
    for (const EnregistrementJournal& e : attente->enregistrements) {
      // Records numbered at or below the last one were appended before a crash; when DernierNumero
      // fails, all are appended.
      if (!dernier || e.numero > *dernier) {
        lignes += LigneCsv(e);
      }
    }
    if (!lignes.empty()) {
      ajoute = ajouterLignes(lignes);
    }
  }
  if (ajoute) {
    // The journal keeps recording whatever its size; an archive that fails is tried again at
    // the next change.
    (void)Archiver();
  }
  // The waiting file goes in every case, even unreadable or not appended.
  Abandonner();
  return ajoute;
}

void JournalStock::Abandonner() const
{
  ::unlink(enCours().c_str());
}

bool JournalStock::AReprendre() const
{
  struct stat etat;
  // lstat finds even a link in the waiting file's place.
  if (::lstat(enCours().c_str(), &etat) == 0) {
    return true;
  }
  std::error_code erreur;
  const std::string nom = chemin_.filename().string();
  const std::string prefixe = chemin_.stem().string() + "-";
  for (const auto& entree : fs::directory_iterator(chemin_.parent_path(), erreur)) {
    const std::string autre = entree.path().filename().string();
    if (temporaireDuJournal(autre, nom, prefixe)) {
      return true;
    }
  }
  return false;
}

Statut JournalStock::Reprendre(const fs::path& fichierStock) const
{
  // A killed write of the journal, its archive or its waiting records left a temporary.
  std::error_code erreur;
  const std::string nom = chemin_.filename().string();
  const std::string prefixe = chemin_.stem().string() + "-";
  for (const auto& entree : fs::directory_iterator(chemin_.parent_path(), erreur)) {
    const std::string autre = entree.path().filename().string();
    // Only regular files are removed.
    if (temporaireDuJournal(autre, nom, prefixe) && entree.is_regular_file(erreur)) {
      ::unlink(entree.path().c_str());
    }
  }
  struct stat etat;
  // No waiting file: removing the temporaries was all there was to do.
  if (::lstat(enCours().c_str(), &etat) != 0) {
    return {};
  }
  const std::optional<EnCours> attente = lireEnCours(enCours());
  if (attente) {
    const Resultat<std::string> octets = LireOctetsDonnees(fichierStock);
    std::optional<std::string> stock;
    if (octets) {
      stock = *octets;
    }
    // A missing stock matches only when nothing, not even a dangling link, stands at its path; a
    // stock that exists but cannot be read never matches.
    const bool remplace = (octets || !fs::exists(fs::symlink_status(fichierStock, erreur))) &&
                          EmpreinteDuStock(stock) == attente->apres;
    if (remplace) {
      return Confirmer();
    }
  }
  // The stock was not replaced (or the waiting file is not ours): nothing happened.
  Abandonner();
  // The folder is synced so the removal of the waiting file reaches the disk.
  return SynchroniserDossier(chemin_.parent_path());
}

Statut JournalStock::Archiver() const
{
  struct stat etat;
  // A journal that cannot be stat'ed, or not past the threshold, is left alone.
  if (::stat(chemin_.c_str(), &etat) != 0 ||
      static_cast<std::uintmax_t>(etat.st_size) <= TailleArchivageJournal) {
    return {};
  }
  const Resultat<std::string> octets = LireOctets(chemin_);
  if (!octets) {
    return octets.erreur();
  }
  // The whole lines, and where the last ones to keep begin.
  std::vector<std::string_view> lignes;
  std::string_view reste = *octets;
  for (std::size_t fin = reste.find('\n'); fin != std::string_view::npos; fin = reste.find('\n')) {
    // Each line keeps its '\n'; a last line without one is left out and is gone from the rewritten
    // journal.
    lignes.push_back(reste.substr(0, fin + 1));
    reste.remove_prefix(fin + 1);
  }
  std::size_t coupure = lignes.size();
  // Walks back until EnregistrementsGardesALArchivage readable records are kept; heading and torn
  // lines do not count. With the heading and 1500 records, records 501 to 1500 are kept and 1 to
  // 500 archived.
  for (std::size_t gardes = 0; coupure > 0 && gardes < EnregistrementsGardesALArchivage;) {
    --coupure;
    if (LireLigneCsv(lignes[coupure].substr(0, lignes[coupure].size() - 1))) {
      ++gardes;
    }
  }
  // Records an earlier archive already holds (a crash between the two writes) are not
  // archived twice.
  long long dejaArchive = 0;
  const std::vector<fs::path> archives = Archives();
  if (!archives.empty()) {
    const Resultat<std::optional<EnregistrementJournal>> dernier = dernierDe(archives.back());
    if (dernier && *dernier) {
      dejaArchive = (*dernier)->numero;
    }
  }
  std::string archive(Entete);
  std::string date;
  for (std::size_t i = 0; i < coupure; ++i) {
    const std::optional<EnregistrementJournal> e =
        LireLigneCsv(lignes[i].substr(0, lignes[i].size() - 1));
    if (e && e->numero > dejaArchive) {
      archive += lignes[i];
      // The archive is named after the day of its last record, its lines copied as written.
      date = e->date.substr(0, 10);
    }
  }
  // With nothing new to archive no file is written, yet the journal is still cut down to the
  // records it keeps.
  if (!date.empty()) {
    const std::string prefixe = chemin_.stem().string() + "-" + date;
    fs::path nom = chemin_.parent_path() / (prefixe + ".csv");
    std::error_code erreur;
    // The first name free of any file or link, from -2 upward.
    for (int n = 2; fs::exists(fs::symlink_status(nom, erreur)) && n <= 9999; ++n) {
      nom = chemin_.parent_path() / (prefixe + "-" + std::to_string(n) + ".csv");
    }
    // The archive is written before the journal is cut; a crash between the two leaves records in
    // both, which Parcourir and dejaArchive count once.
    if (Statut ecrit = EcrireOctetsAtomiquement(nom, archive); !ecrit) {
      return ecrit;
    }
  }
  // The kept part gets a fresh heading and only its readable lines.
  std::string garde(Entete);
  for (std::size_t i = coupure; i < lignes.size(); ++i) {
    if (LireLigneCsv(lignes[i].substr(0, lignes[i].size() - 1))) {
      garde += lignes[i];
    }
  }
  return EcrireOctetsAtomiquement(chemin_, garde, Lien::Suivi);
}

std::unordered_set<long long>
NumerosAnnules(const std::vector<EnregistrementJournal>& enregistrements)
{
  // Only Annulation records count; an AnnulationImport is left out.
  std::unordered_set<long long> annules;
  for (const EnregistrementJournal& e : enregistrements) {
    if (e.nature == NatureJournal::Annulation) {
      annules.insert(e.annule);
    }
  }
  return annules;
}

bool DiminutionAnnulee(const std::vector<EnregistrementJournal>& enregistrements, long long numero)
{
  // The same rule as NumerosAnnules, checked for one number by a linear search.
  return std::any_of(enregistrements.begin(), enregistrements.end(),
                     [numero](const EnregistrementJournal& e) {
                       return e.nature == NatureJournal::Annulation && e.annule == numero;
                     });
}

std::optional<EnregistrementJournal>
DerniereDiminution(const std::vector<EnregistrementJournal>& enregistrements)
{
  const std::unordered_set<long long> annules = NumerosAnnules(enregistrements);
  // From the newest back, a decrement or batch whose number no undo names; edits and imports are
  // passed over.
  for (auto it = enregistrements.rbegin(); it != enregistrements.rend(); ++it) {
    if ((it->nature == NatureJournal::Diminution || it->nature == NatureJournal::Lot) &&
        !annules.contains(it->numero)) {
      return *it;
    }
  }
  return std::nullopt;
}

} // namespace oblitrix
