// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PlacementTwips.h"

#include <QEvent>

#include <QTabWidget>
#include <algorithm>

namespace oblitrix {

// The place is kept in twips, so that appliquer can convert it again later once the page's offset
// inside its tab set is known or has changed.
void PlacementTwips::placer(QWidget* controle, int x, int y, int largeur, int hauteur)
{
  // A control placed again moves to its new place.
  auto place = std::find_if(places_.begin(), places_.end(),
                            [controle](const Place& p) { return p.controle == controle; });
  if (place != places_.end()) {
    place->twips = QRect(x, y, largeur, hauteur);
  } else {
    places_.push_back({controle, QRect(x, y, largeur, hauteur)});
  }
  const QPoint d = decalage();
  // pixels rounds to the nearest pixel: 330 twips gives (660 + 15) / 30 = 22. The geometry is in
  // page coordinates, so the page's own offset is subtracted from the tab-set position.
  controle->setGeometry(pixels(x) - d.x(), pixels(y) - d.y(), pixels(largeur), pixels(hauteur));
}

QPoint PlacementTwips::decalage() const
{
  // Walks up the parents to the nearest QTabWidget and returns where the page's corner lies inside
  // it. With no tab set above, the offset is 22 pixels, the BandeauOngletsTwips default.
  for (QWidget* w = page_->parentWidget(); w != nullptr; w = w->parentWidget()) {
    if (auto* onglets = qobject_cast<QTabWidget*>(w)) {
      return page_->mapTo(onglets, QPoint(0, 0));
    }
  }
  return {0, pixels(BandeauOngletsTwips)};
}

void PlacementTwips::appliquer()
{
  const QPoint d = decalage();
  for (const Place& p : places_) {
    // QPointer turns null when a control is destroyed; such entries stay in the list but are
    // skipped.
    if (p.controle) {
      p.controle->setGeometry(pixels(p.twips.x()) - d.x(), pixels(p.twips.y()) - d.y(),
                              pixels(p.twips.width()), pixels(p.twips.height()));
    }
  }
}

} // namespace oblitrix

namespace oblitrix {

namespace {

// Follows the page's resizes, which come when its tab set lays its pages out.
class ObservateurPage : public QObject
{
public:
  // The observer is a child of the page, so it is destroyed with the page, and observateur_ then
  // reads null.
  ObservateurPage(QWidget* page, PlacementTwips* placement) : QObject(page), placement_(placement)
  {
    page->installEventFilter(this);
  }

  bool eventFilter(QObject* objet, QEvent* evenement) override
  {
    if (evenement->type() == QEvent::Resize || evenement->type() == QEvent::Move) {
      placement_->appliquer();
    }
    // Resizes and moves are only watched; the event still reaches the page.
    return QObject::eventFilter(objet, evenement);
  }

private:
  PlacementTwips* placement_;
};

} // namespace

void PlacementTwips::suivreOnglets()
{
  // Only one observer per placement, so repeated calls do not multiply the re-placements.
  if (!observateur_) {
    observateur_ = new ObservateurPage(page_, this);
  }
  appliquer();
}

} // namespace oblitrix
