// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Polices.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QStringList>
#include <QTableView>
#include <QWidget>
#include <algorithm>

namespace oblitrix {

QFont Polices::agrandie(QFont police, double facteur)
{
  // A font set in pixels reports no point size, so its pixel size is scaled and rounded instead,
  // never below 1: 13 px at 1.5 gives 20.
  if (police.pointSizeF() > 0) {
    police.setPointSizeF(police.pointSizeF() * facteur);
  } else {
    police.setPixelSize(std::max(1, static_cast<int>(police.pixelSize() * facteur + 0.5)));
  }
  return police;
}

void Polices::ajusterALaLargeur(QWidget* controle, const QFont& base, double facteur,
                                const QString& contenu, int largeur)
{
  QFont police = agrandie(base, facteur);
  const QStringList mots = contenu.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  const auto plusLarge = [&mots](const QFont& f) {
    int l = 0;
    for (const QString& mot : mots) {
      l = std::max(l, QFontMetrics(f).horizontalAdvance(mot));
    }
    return l;
  };
  // Shrinks in half-point steps until the widest single word fits, stopping at 6 points. A
  // pixel-sized font has no point size, so it is never shrunk here.
  while (police.pointSizeF() > 6 && plusLarge(police) > largeur) {
    police.setPointSizeF(police.pointSizeF() - 0.5);
  }
  // The font is set only when it differs, so setting the same font again is skipped.
  if (controle->font() != police) {
    controle->setFont(police);
  }
}

void Polices::ajusterLignes(QTableView* grille)
{
  QHeaderView* lignes = grille->verticalHeader();
  lignes->setSectionResizeMode(QHeaderView::Fixed);
  // With a minimum of 1, a small font's row height is not held up by the header's minimum section
  // size.
  lignes->setMinimumSectionSize(1);
  // Every row takes the font's line height plus 4 pixels, and Fixed keeps the user from resizing
  // rows.
  lignes->setDefaultSectionSize(QFontMetrics(grille->font()).height() + 4);
}

} // namespace oblitrix
