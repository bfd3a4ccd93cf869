// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/MiseEnPage.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace oblitrix {

namespace {

using Mesure = std::function<double(std::string_view)>;

// A table that would fill a portrait page to more than this share of its width, even with its
// headings on two lines, is printed on the sheet turned: its columns keep some air.
constexpr double AirMinimum = 0.9;

bool LargeurVisible(double largeur)
{
  // A negative or unreadable width shows nothing on screen, so it takes no room on paper.
  return std::isfinite(largeur) && largeur > 0;
}

// The byte after the UTF-8 character that starts at i.
std::size_t finDuCaractere(std::string_view texte, std::size_t i)
{
  ++i;
  while (i < texte.size() && (static_cast<unsigned char>(texte[i]) & 0xC0) == 0x80) {
    ++i;
  }
  return i;
}

std::vector<std::string_view> couper(std::string_view texte, char separateur)
{
  std::vector<std::string_view> morceaux;
  std::size_t debut = 0;
  for (;;) {
    const std::size_t fin = texte.find(separateur, debut);
    morceaux.push_back(texte.substr(debut, fin == std::string_view::npos ? fin : fin - debut));
    if (fin == std::string_view::npos) {
      return morceaux;
    }
    debut = fin + 1;
  }
}

// What a column's texts need: on one line, the headings on two lines, and the widest word
// (below which words would have to be cut).
struct Besoin
{
  double uneLigne = 0;
  double entetesSurDeux = 0;
  double mot = 0;
};

double plusLongMot(std::string_view texte, const Mesure& mesure)
{
  double largeur = 0;
  for (std::string_view ligne : couper(texte, '\n')) {
    for (std::string_view mot : couper(ligne, ' ')) {
      largeur = std::max(largeur, mesure(mot));
    }
  }
  return largeur;
}

double plusLongueLigne(std::string_view texte, const Mesure& mesure)
{
  double largeur = 0;
  for (std::string_view ligne : couper(texte, '\n')) {
    largeur = std::max(largeur, mesure(ligne));
  }
  return largeur;
}

// The narrowest a heading gets on two lines, cut at one of its blanks.
double surDeuxLignes(std::string_view texte, const Mesure& mesure)
{
  double meilleure = mesure(texte);
  for (std::size_t i = texte.find(' '); i != std::string_view::npos; i = texte.find(' ', i + 1)) {
    meilleure =
        std::min(meilleure, std::max(mesure(texte.substr(0, i)), mesure(texte.substr(i + 1))));
  }
  return meilleure;
}

// Spreads a room over columns: from widths a to widths b, as far as the room allows.
std::vector<double> entre(const std::vector<double>& a, const std::vector<double>& b, double place)
{
  const double sa = std::accumulate(a.begin(), a.end(), 0.0);
  const double sb = std::accumulate(b.begin(), b.end(), 0.0);
  std::vector<double> largeurs(a.size());
  for (std::size_t c = 0; c < a.size(); ++c) {
    largeurs[c] = sb > sa ? a[c] + (b[c] - a[c]) * (place - sa) / (sb - sa) : a[c];
  }
  return largeurs;
}

} // namespace

std::vector<std::string> LignesDansLaLargeur(std::string_view texte, double largeur,
                                             const Mesure& mesure)
{
  const auto tient = [&](std::string_view t) { return mesure(t) <= largeur + 1e-9; };
  std::vector<std::string> lignes;
  for (std::string_view paragraphe : couper(texte, '\n')) {
    std::string courante;
    for (std::string_view mot : couper(paragraphe, ' ')) {
      if (mot.empty()) {
        continue;
      }
      const std::string avecMot =
          courante.empty() ? std::string(mot) : courante + ' ' + std::string(mot);
      if (tient(avecMot)) {
        courante = avecMot;
        continue;
      }
      if (!courante.empty()) {
        lignes.push_back(std::move(courante));
        courante.clear();
      }
      if (tient(mot)) {
        courante = mot;
        continue;
      }
      // A word wider than the room: cut between its characters, never inside one.
      for (std::size_t i = 0; i < mot.size();) {
        const std::size_t fin = finDuCaractere(mot, i);
        const std::string_view caractere = mot.substr(i, fin - i);
        if (!courante.empty() && !tient(courante + std::string(caractere))) {
          lignes.push_back(std::move(courante));
          courante.clear();
        }
        courante += caractere;
        i = fin;
      }
    }
    lignes.push_back(std::move(courante));
  }
  return lignes;
}

Resultat<MiseEnPage> MiseEnPage::Calculer(const TableauImprimable& tableau,
                                          const std::string& titre, const FormatPage& format,
                                          std::int32_t premiere,
                                          std::optional<std::int32_t> derniere,
                                          Orientation orientation)
{
  const bool dimensionsLisibles = std::isfinite(format.largeurPage) && format.largeurPage > 0 &&
                                  std::isfinite(format.hauteurPage) && format.hauteurPage > 0 &&
                                  std::isfinite(format.hauteurTexte) && format.hauteurTexte >= 0;
  if (!dimensionsLisibles) {
    return Erreur{"La page de l'imprimante n'a pas de dimensions utilisables.", "Impression"};
  }
  const std::size_t n = tableau.nombreColonnes();
  if (n == 0) {
    return Erreur{"Le tableau à imprimer n'a aucune colonne.", "Impression"};
  }

  MiseEnPage mise;
  const double h = format.hauteurTexte;
  mise.h_ = h;
  const Mesure mesure = format.largeurTexte ? format.largeurTexte : [h](std::string_view texte) {
    double caracteres = 0;
    for (std::size_t i = 0; i < texte.size(); i = finDuCaractere(texte, i)) {
      ++caracteres;
    }
    return caracteres * h / 2;
  };
  // The inset and the air of a band follow the sheet's narrow side, whichever way it turns.
  const double r = 0.9 * std::min(format.largeurPage, format.hauteurPage) / 200;
  mise.retrait_ = r;

  const std::int64_t debut = std::max<std::int64_t>(premiere, 0);
  const std::int64_t dernierDuTableau = static_cast<std::int64_t>(tableau.nombreLignes()) - 1;
  const std::int64_t fin =
      std::min<std::int64_t>(derniere.value_or(dernierDuTableau), dernierDuTableau);

  // What each shown column needs.
  std::vector<std::size_t> visibles;
  for (std::size_t c = 0; c < n; ++c) {
    if (LargeurVisible(c < tableau.largeurs.size() ? tableau.largeurs[c] : 0)) {
      visibles.push_back(c);
    }
  }
  std::vector<double> naturelles;
  std::vector<double> preferees;
  std::vector<double> minimales;
  // What decides the sheet's turn: the headings on two lines and the cells, a long cell
  // counting no more than a quarter of a portrait page (it wraps there rather than turn it).
  std::vector<double> pourTourner;
  const double quartPortrait = 0.9 * std::min(format.largeurPage, format.hauteurPage) / 4;
  for (std::size_t c : visibles) {
    Besoin besoin;
    double tourner = 0;
    for (std::int64_t ligne = debut; ligne <= fin; ++ligne) {
      const std::string& texte = tableau.cellule(static_cast<std::size_t>(ligne), c);
      const double largeur = plusLongueLigne(texte, mesure);
      besoin.uneLigne = std::max(besoin.uneLigne, largeur);
      besoin.mot = std::max(besoin.mot, plusLongMot(texte, mesure));
      const double voulue = ligne == 0 ? surDeuxLignes(texte, mesure) : largeur;
      besoin.entetesSurDeux = std::max(besoin.entetesSurDeux, voulue);
      tourner = std::max(tourner, ligne == 0 ? voulue : std::min(voulue, quartPortrait));
    }
    naturelles.push_back(besoin.uneLigne + 2 * r);
    preferees.push_back(besoin.entetesSurDeux + 2 * r);
    minimales.push_back(besoin.mot + 2 * r);
    pourTourner.push_back(std::max(tourner, besoin.mot) + 2 * r);
  }
  const double somme = std::accumulate(preferees.begin(), preferees.end(), 0.0);

  // Portrait when the table fits it with its headings on two lines; landscape otherwise.
  mise.largeur_ = 0.9 * format.largeurPage;
  mise.hauteur_ = 0.9 * format.hauteurPage;
  if (orientation == Orientation::TelleQuelle) {
    mise.paysage_ = format.largeurPage > format.hauteurPage;
  } else if (std::accumulate(pourTourner.begin(), pourTourner.end(), 0.0) >
                 AirMinimum * mise.largeur_ &&
             format.hauteurPage > format.largeurPage) {
    mise.paysage_ = true;
    std::swap(mise.largeur_, mise.hauteur_);
  }
  const double W = mise.largeur_;
  const double H = mise.hauteur_;

  // The widths: each column's one-line need, the room left shared in proportion; or, short of
  // room, headings on two lines, then long cells wrapped, then words cut.
  std::vector<double> largeurs;
  const double sommeNaturelles = std::accumulate(naturelles.begin(), naturelles.end(), 0.0);
  const double sommeMinimales = std::accumulate(minimales.begin(), minimales.end(), 0.0);
  if (sommeNaturelles <= W) {
    largeurs = naturelles;
    for (double& l : largeurs) {
      l = sommeNaturelles > 0 ? l * W / sommeNaturelles : W / static_cast<double>(visibles.size());
    }
  } else if (somme <= W) {
    // The room left goes first to the headings it makes whole, the cheapest first.
    largeurs = preferees;
    double reste = W - somme;
    std::vector<std::size_t> ordre(largeurs.size());
    std::iota(ordre.begin(), ordre.end(), std::size_t{0});
    std::stable_sort(ordre.begin(), ordre.end(), [&](std::size_t a, std::size_t b) {
      return naturelles[a] - preferees[a] < naturelles[b] - preferees[b];
    });
    for (std::size_t c : ordre) {
      const double ecart = naturelles[c] - preferees[c];
      if (ecart <= reste) {
        largeurs[c] = naturelles[c];
        reste -= ecart;
      }
    }
    const double total = std::accumulate(largeurs.begin(), largeurs.end(), 0.0);
    for (double& l : largeurs) {
      l += reste * l / total;
    }
  } else if (sommeMinimales <= W) {
    largeurs = entre(minimales, preferees, W);
  } else {
    largeurs = minimales;
    for (double& l : largeurs) {
      l *= W / sommeMinimales;
    }
  }
  std::vector<double> largeurDe(n, 0.0);
  for (std::size_t i = 0; i < visibles.size(); ++i) {
    largeurDe[visibles[i]] = largeurs[i];
  }
  mise.bords_.assign(n + 1, 0.0);
  for (std::size_t c = 0; c < n; ++c) {
    mise.bords_[c + 1] = mise.bords_[c] + largeurDe[c];
  }
  mise.bords_[n] = W; // the right rule on the page's edge, whatever the rounding
  for (std::size_t c = n; c-- > 0;) {
    mise.bords_[c] = std::min(mise.bords_[c], mise.bords_[c + 1]);
  }

  // One row as its band prints it: the lines of each shown cell, and its height.
  struct Bande
  {
    std::vector<std::vector<std::string>> lignes; // by column, empty for a hidden one
    double hauteur = 0;
  };
  const auto bandeDe = [&](std::int64_t ligne) {
    Bande bande;
    bande.lignes.resize(n);
    std::size_t plusHaute = 1;
    for (std::size_t c : visibles) {
      const double place = std::max(0.0, mise.bords_[c + 1] - mise.bords_[c] - 2 * r);
      bande.lignes[c] =
          LignesDansLaLargeur(tableau.cellule(static_cast<std::size_t>(ligne), c), place, mesure);
      plusHaute = std::max(plusHaute, bande.lignes[c].size());
    }
    bande.hauteur = static_cast<double>(plusHaute) * h + 2 * r;
    return bande;
  };

  PageImprimee page;
  double y0 = 0;       // top of the table on the page
  double y = 0;        // where the next band or line goes
  double basTable = 0; // bottom of the table's last band on the page
  bool lignesSurLaPage = false;
  int numero = 1;

  const auto numeroter = [&] {
    page.textes.push_back({W, 0, " " + std::to_string(numero), Alignement::Droite});
  };
  const auto finirPage = [&] {
    if (lignesSurLaPage) {
      for (double x : mise.bords_) {
        page.traits.push_back({x, y0, x, basTable});
      }
    }
    mise.pages_.push_back(std::move(page));
    page = PageImprimee{};
  };
  // A later page: its number at the top, the table below it.
  const auto nouvellePage = [&] {
    finirPage();
    ++numero;
    numeroter();
    y0 = y = 1.5 * h;
    lignesSurLaPage = false;
  };
  const auto placerBande = [&](const Bande& bande, bool entete) {
    page.traits.push_back({0, y, W, y});
    for (std::size_t c : visibles) {
      const Alignement alignement = entete ? Alignement::Centre : tableau.alignement(c);
      const double x = alignement == Alignement::Gauche ? mise.bords_[c] + r
                       : alignement == Alignement::Droite
                           ? mise.bords_[c + 1] - r
                           : (mise.bords_[c] + mise.bords_[c + 1]) / 2;
      const std::vector<std::string>& lignes = bande.lignes[c];
      for (std::size_t i = 0; i < lignes.size(); ++i) {
        if (!lignes[i].empty()) {
          page.textes.push_back({x, y + r + static_cast<double>(i) * h, lignes[i], alignement});
        }
      }
    }
    y += bande.hauteur;
    basTable = y;
    page.traits.push_back({0, y, W, y});
    lignesSurLaPage = true;
  };

  // The first page: the title at the top left, the page number against the right end, the
  // lines before the table under them.
  numeroter();
  const double placeDuTitre = W - mesure(" 9999") - r;
  for (const std::string& ligne : LignesDansLaLargeur(titre, std::max(placeDuTitre, 0.0), mesure)) {
    if (!ligne.empty()) {
      page.textes.push_back({0, y, ligne, Alignement::Gauche});
    }
    y += h;
  }
  if (!tableau.avant.empty()) {
    y += h / 2;
  }
  for (const std::string& texte : tableau.avant) {
    for (const std::string& ligne : LignesDansLaLargeur(texte, W, mesure)) {
      if (!ligne.empty()) {
        page.textes.push_back({0, y, ligne, Alignement::Gauche});
      }
      y += h;
    }
  }
  y0 = y = std::max(0.025 * H, y + h / 2);

  const bool enteteRepetee = debut == 0 && fin >= 1;
  const Bande entete = enteteRepetee ? bandeDe(0) : Bande{};
  for (std::int64_t ligne = debut; ligne <= fin; ++ligne) {
    const Bande bande = ligne == 0 && enteteRepetee ? entete : bandeDe(ligne);
    // A row goes whole to the next page; a page takes at least one, so that a row taller than
    // a page cannot make blank sheets.
    if (y + bande.hauteur > H && lignesSurLaPage) {
      nouvellePage();
      if (enteteRepetee && y + entete.hauteur + bande.hauteur <= H) {
        placerBande(entete, true);
      }
    }
    placerBande(bande, ligne == 0);
  }

  // The lines after the table, on a next page when this one is full.
  if (!tableau.apres.empty()) {
    y += h / 2;
  }
  for (const std::string& texte : tableau.apres) {
    for (const std::string& ligne : LignesDansLaLargeur(texte, W, mesure)) {
      if (y + h > H) {
        nouvellePage();
      }
      if (!ligne.empty()) {
        page.textes.push_back({0, y, ligne, Alignement::Gauche});
      }
      y += h;
    }
  }
  finirPage();
  return mise;
}

} // namespace oblitrix
