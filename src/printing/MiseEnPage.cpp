// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/MiseEnPage.h"

#include <algorithm>
#include <cmath>

namespace oblitrix {

namespace {

double LargeurAffichee(double largeur)
{
  // A negative or unreadable width shows nothing on screen, so it takes no room on paper.
  return std::isfinite(largeur) && largeur > 0 ? largeur : 0.0;
}

} // namespace

Resultat<MiseEnPage> MiseEnPage::Calculer(const TableauImprimable& tableau,
                                          const std::string& titre, const FormatPage& format,
                                          std::int32_t premiere,
                                          std::optional<std::int32_t> derniere)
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
  mise.largeur_ = 0.9 * format.largeurPage;
  mise.hauteur_ = 0.9 * format.hauteurPage;
  mise.h_ = format.hauteurTexte;
  const double W = mise.largeur_;
  const double H = mise.hauteur_;
  const double h = mise.h_;

  double S = 0;
  for (double largeur : tableau.largeurs) {
    S += LargeurAffichee(largeur);
  }
  mise.bords_.assign(n + 1, 0.0);
  for (std::size_t c = 1; c < n; ++c) {
    const double part = S > 0 ? LargeurAffichee(tableau.largeurs[c - 1]) * W / S : 0.0;
    mise.bords_[c] = mise.bords_[c - 1] + part;
  }
  mise.bords_[n] = W;

  const std::int64_t debut = std::max<std::int64_t>(premiere, 0);
  const std::int64_t dernierDuTableau = static_cast<std::int64_t>(tableau.nombreLignes()) - 1;
  const std::int64_t fin =
      std::min<std::int64_t>(derniere.value_or(dernierDuTableau), dernierDuTableau);

  PageImprimee page;
  // The title line holds the title at the left and the page number, with its leading blank,
  // against the right end of the usable width.
  page.textes.push_back({0, 0, titre, Alignement::Gauche});
  page.textes.push_back({W, 0, " 1", Alignement::Droite});
  double y0 = 0.025 * H;
  double y = y0;

  auto finirPage = [&] {
    if (y > y0) {
      for (double x : mise.bords_) {
        page.traits.push_back({x, y0, x, y});
      }
    }
    mise.pages_.push_back(std::move(page));
    page = PageImprimee{};
    y = y0 = 0;
  };

  const double retrait = W / 200;
  for (std::int64_t r = debut; r <= fin; ++r) {
    // Only the text height decides the break: the last band may reach W/100 below H. A page
    // takes at least one row, so a text taller than the page cannot make blank sheets.
    if (y + h > H && y > y0) {
      finirPage();
    }
    page.traits.push_back({0, y, W, y});
    for (std::size_t c = 0; c < n; ++c) {
      const std::string& texte = tableau.cellule(static_cast<std::size_t>(r), c);
      if (!texte.empty()) {
        // Not clipped: a text wider than its column runs on over the next one.
        page.textes.push_back({mise.bords_[c] + retrait, y + retrait, texte, Alignement::Gauche});
      }
    }
    y += h + W / 100;
    page.traits.push_back({0, y, W, y});
  }
  finirPage();
  return mise;
}

} // namespace oblitrix
