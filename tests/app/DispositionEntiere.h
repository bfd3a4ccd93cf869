// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QString>
#include <QTabBar>
#include <QWidget>
#include <gtest/gtest.h>

namespace oblitrix::test {

// Every control of the window that shows on this widget is whole, as a user sees it: inside its
// parent, over none of its siblings (but a caption over its own shadow), its text within its
// bounds. The widgets of Qt's own making (scroll bars, viewports, the cell editors inside a
// grid) are left to Qt.
inline void verifierRienNEstCoupe(QWidget* racine)
{
  const auto aMoi = [](const QWidget* w) {
    return !w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")) &&
           (w->parentWidget() == nullptr ||
            !w->parentWidget()->objectName().startsWith(QLatin1String("qt_")));
  };
  const QSet<QString> superposes{QStringLiteral("Labeltitre1"), QStringLiteral("Labeltitre2")};
  for (QWidget* w : racine->findChildren<QWidget*>()) {
    if (!w->isVisible() || !aMoi(w)) {
      continue;
    }
    SCOPED_TRACE(w->objectName().toStdString());
    const QWidget* parent = w->parentWidget();
    EXPECT_TRUE(parent->rect().contains(w->geometry()))
        << "hors de " << parent->objectName().toStdString();
    for (const QObject* objet : parent->children()) {
      const auto* voisin = qobject_cast<const QWidget*>(objet);
      if (voisin == nullptr || voisin == w || !voisin->isVisible() || !aMoi(voisin) ||
          (superposes.contains(w->objectName()) && superposes.contains(voisin->objectName()))) {
        continue;
      }
      EXPECT_FALSE(w->geometry().intersects(voisin->geometry()))
          << "sur " << voisin->objectName().toStdString();
    }
    if (auto* label = qobject_cast<QLabel*>(w); label != nullptr && !label->text().isEmpty()) {
      if (label->wordWrap()) {
        EXPECT_LE(label->heightForWidth(label->width()), label->height()) << "texte coupé";
      } else {
        EXPECT_LE(label->sizeHint().width(), label->width()) << "texte coupé";
        EXPECT_LE(label->minimumSizeHint().height(), label->height()) << "texte coupé";
      }
    } else if (auto* image = qobject_cast<QAbstractButton*>(w);
               image != nullptr && image->text().isEmpty()) {
      // A picture that acts as a button: the picture whole.
      EXPECT_LE(image->iconSize().width(), image->width()) << "image coupée";
      EXPECT_LE(image->iconSize().height(), image->height()) << "image coupée";
    } else if (qobject_cast<QAbstractButton*>(w) != nullptr ||
               qobject_cast<QGroupBox*>(w) != nullptr || qobject_cast<QComboBox*>(w) != nullptr) {
      EXPECT_LE(w->minimumSizeHint().width(), w->width()) << "coupé";
      EXPECT_LE(w->minimumSizeHint().height(), w->height()) << "coupé";
      if (auto* bouton = qobject_cast<QAbstractButton*>(w)) {
        EXPECT_LE(bouton->sizeHint().width(), bouton->width()) << "texte coupé";
        EXPECT_LE(bouton->sizeHint().height(), bouton->height()) << "texte coupé";
      }
    } else if (auto* champ = qobject_cast<QLineEdit*>(w)) {
      EXPECT_LE(champ->sizeHint().height(), champ->height()) << "texte coupé";
      EXPECT_LE(champ->fontMetrics().horizontalAdvance(champ->text()),
                champ->contentsRect().width())
          << "texte coupé";
    } else if (auto* barre = qobject_cast<QTabBar*>(w)) {
      EXPECT_LE(barre->tabRect(barre->count() - 1).right(), barre->width()) << "onglets coupés";
    }
  }
}

} // namespace oblitrix::test
