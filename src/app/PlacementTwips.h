// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <vector>

namespace oblitrix {

// Places the controls of a tab where the window's layout puts them, in twips counted from the
// corner of the tab set Onglets (one twip is 1/15 of a pixel at 96 dpi). A tab page begins
// below the tab strip, so the page's own offset inside the tab set is taken off.
class PlacementTwips
{
public:
  // Height of the tab strip assumed until the page knows where it stands in its tab set.
  static constexpr int BandeauOngletsTwips = 330;

  static int pixels(int twips) { return (twips * 2 + 15) / 30; }
  static QRect rectangle(int x, int y, int largeur, int hauteur)
  {
    return {pixels(x), pixels(y), pixels(largeur), pixels(hauteur)};
  }

  // The controls' texts are sized for the window's 8-point font.
  static QFont policeOnglet(QFont police)
  {
    police.setPointSizeF(8);
    return police;
  }

  explicit PlacementTwips(QWidget* page) : page_(page) {}
  ~PlacementTwips() { delete observateur_; }
  PlacementTwips(const PlacementTwips&) = delete;
  PlacementTwips& operator=(const PlacementTwips&) = delete;

  // Records a control's place (x, y, width, height in twips) and puts it there; a control placed
  // again moves.
  void placer(QWidget* controle, int x, int y, int largeur, int hauteur);

  // Places every recorded control again from the page's offset inside its tab set (the
  // nearest QTabWidget above it); with none, the page is taken to begin below a strip of
  // BandeauOngletsTwips.
  void appliquer();

  // Places the controls now and again whenever the tab set lays its pages out.
  void suivreOnglets();

private:
  struct Place
  {
    QPointer<QWidget> controle;
    QRect twips;
  };
  QPoint decalage() const;

  QWidget* page_;
  QPointer<QObject> observateur_;
  std::vector<Place> places_;
};

} // namespace oblitrix
