// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AccesGrilleSimple.h"

#include "app/GrilleSimple.h"

#include <QPointer>

namespace oblitrix {

namespace {

class LigneAccessible : public QAccessibleInterface
{
public:
  LigneAccessible(AccesGrilleSimple* liste, int ligne) : liste_(liste), ligne_(ligne) {}

  int ligne() const { return ligne_; }

  bool isValid() const override
  {
    return liste_->isValid() && ligne_ < liste_->grille()->nombreLignes();
  }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return liste_->window(); }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override { return liste_; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  void setText(QAccessible::Text, const QString&) override {}
  QAccessible::Role role() const override { return QAccessible::ListItem; }

  QString text(QAccessible::Text t) const override
  {
    return t == QAccessible::Name && isValid() ? liste_->texteLigne(ligne_) : QString();
  }

  QRect rect() const override
  {
    const GrilleSimple* grille = liste_->grille();
    if (!isValid()) {
      return {};
    }
    QRect zone;
    for (int c = 0; c < grille->nombreColonnes(); ++c) {
      zone = zone.united(grille->rectCellule(ligne_, c));
    }
    return zone.isEmpty() ? QRect() : zone.translated(grille->mapToGlobal(QPoint(0, 0)));
  }

  QAccessible::State state() const override
  {
    QAccessible::State etat;
    etat.selectable = true;
    etat.focusable = true;
    const GrilleSimple* grille = liste_->grille();
    if (isValid()) {
      const bool courante = grille->ligneCourante() == ligne_;
      etat.selected = courante;
      etat.focused = courante && grille->hasFocus();
      etat.offscreen = rect().isEmpty();
    }
    return etat;
  }

private:
  AccesGrilleSimple* liste_;
  int ligne_;
};

QAccessibleInterface* fabrique(const QString&, QObject* objet)
{
  if (auto* grille = qobject_cast<GrilleSimple*>(objet)) {
    return new AccesGrilleSimple(grille);
  }
  return nullptr;
}

} // namespace

AccesGrilleSimple::AccesGrilleSimple(GrilleSimple* grille)
    : QAccessibleWidget(grille, QAccessible::List)
{
}

AccesGrilleSimple::~AccesGrilleSimple()
{
  for (const QAccessible::Id id : lignes_) {
    QAccessible::deleteAccessibleInterface(id);
  }
}

void AccesGrilleSimple::installer()
{
  static const bool installee = (QAccessible::installFactory(&fabrique), true);
  (void)installee;
}

GrilleSimple* AccesGrilleSimple::grille() const
{
  return static_cast<GrilleSimple*>(widget());
}

QString AccesGrilleSimple::texteLigne(int ligne) const
{
  const GrilleSimple* g = grille();
  QStringList morceaux;
  for (int c = 0; c < g->nombreColonnes(); ++c) {
    if (!g->colonneCachee(c)) {
      morceaux << QStringLiteral("%1 : %2").arg(g->entete(c), g->texte(ligne, c));
    }
  }
  return morceaux.join(QStringLiteral(", "));
}

int AccesGrilleSimple::childCount() const
{
  return isValid() ? grille()->nombreLignes() : 0;
}

QAccessibleInterface* AccesGrilleSimple::child(int index) const
{
  if (index < 0 || index >= childCount()) {
    return nullptr;
  }
  while (static_cast<int>(lignes_.size()) <= index) {
    auto* ligne =
        new LigneAccessible(const_cast<AccesGrilleSimple*>(this), static_cast<int>(lignes_.size()));
    lignes_.push_back(QAccessible::registerAccessibleInterface(ligne));
  }
  return QAccessible::accessibleInterface(lignes_[static_cast<std::size_t>(index)]);
}

int AccesGrilleSimple::indexOfChild(const QAccessibleInterface* enfant) const
{
  const auto* ligne = dynamic_cast<const LigneAccessible*>(enfant);
  return ligne != nullptr && ligne->parent() == this && ligne->isValid() ? ligne->ligne() : -1;
}

QAccessibleInterface* AccesGrilleSimple::focusChild() const
{
  const GrilleSimple* g = grille();
  return g->hasFocus() && g->ligneCourante() >= 0 ? child(g->ligneCourante()) : nullptr;
}

QAccessibleInterface* AccesGrilleSimple::childAt(int x, int y) const
{
  const GrilleSimple* g = grille();
  const QPoint point = g->mapFromGlobal(QPoint(x, y));
  for (int l = g->premiereLigneVisible(); l < g->nombreLignes(); ++l) {
    for (int c = 0; c < g->nombreColonnes(); ++c) {
      if (g->rectCellule(l, c).contains(point)) {
        return child(l);
      }
    }
  }
  return nullptr;
}

} // namespace oblitrix
