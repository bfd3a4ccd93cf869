// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>
#include <QString>
#include <vector>

class QPainter;
class QScrollBar;

namespace oblitrix {

// A read-only grid of texts with a heading row and whole-row selection, painted in one widget.
// It looks like the style's table view but builds no model, no item views and no header
// widgets: the postage tab shows two of these at start, and a table view costs as much to set
// up as the rest of the tab. Rows and columns have fixed sizes; the rows scroll one by one, the
// last one flush with the bottom at the end, as in the table view.
class GrilleSimple : public QFrame
{
  Q_OBJECT

public:
  struct Cellule
  {
    QString texte;
    bool aDroite = false;
  };
  using Ligne = std::vector<Cellule>;

  GrilleSimple(int colonnes, QWidget* parent);
  ~GrilleSimple() override;

  int nombreColonnes() const { return static_cast<int>(colonnes_.size()); }
  void definirLargeur(int colonne, int pixels);
  void cacherColonne(int colonne, bool cachee = true);
  bool colonneCachee(int colonne) const;
  void definirEntete(int colonne, const QString& texte);
  QString entete(int colonne) const;
  // A click on a caption is reported only when the captions are clickable; a caption shows its
  // text as a tool tip only when asked.
  void definirEntetesCliquables(bool cliquables);
  void definirBullesEntete(bool bulles);

  // Every row has one cell per column. No row is chosen after it; the scrolling stays.
  void definirLignes(std::vector<Ligne> lignes);
  int nombreLignes() const { return static_cast<int>(lignes_.size()); }
  QString texte(int ligne, int colonne) const;

  // The current row, which is also the only chosen one; -1 when there is none.
  int ligneCourante() const { return courante_; }
  // Makes the row current and chosen and scrolls it into view, without any signal: the
  // program's own choices are not the user's.
  void choisirLigne(int ligne);
  // The first row shown, whole or in part.
  int premiereLigneVisible() const { return decalage() / HauteurLigne; }

  // Places in the widget's coordinates; empty for a hidden column or a row scrolled away.
  QRect rectCellule(int ligne, int colonne) const;
  QRect rectEntete(int colonne) const;
  // The tool tip at a point: the whole text of the cell, or the caption when asked for.
  QString bulle(const QPoint& position) const;

  QSize sizeHint() const override;

  static constexpr int HauteurEntete = 18;
  static constexpr int HauteurLigne = 17;

signals:
  void enteteClique(int colonne);
  void celluleCliquee(int ligne, int colonne);
  void ligneCouranteChangee(int ligne, int colonne);

protected:
  bool event(QEvent* evenement) override;
  void paintEvent(QPaintEvent* evenement) override;
  void resizeEvent(QResizeEvent* evenement) override;
  void mousePressEvent(QMouseEvent* evenement) override;
  void mouseReleaseEvent(QMouseEvent* evenement) override;
  void keyPressEvent(QKeyEvent* evenement) override;
  void wheelEvent(QWheelEvent* evenement) override;
  void focusInEvent(QFocusEvent* evenement) override;
  void focusOutEvent(QFocusEvent* evenement) override;

private:
  struct Colonne
  {
    QString entete;
    int largeur = 100;
    bool cachee = false;
  };

  QRect zoneLignes() const;
  int decalage() const;
  int lignesEntieres() const;
  int colonneA(int x) const;
  // The column under a point, none over the scroll bar.
  int colonneSous(const QPoint& position) const;
  bool dansEntete(const QPoint& position) const;
  int ligneA(int y) const;
  int gaucheColonne(int colonne) const;
  void peindreEntete(QPainter& peintre) const;
  void peindreLignes(QPainter& peintre) const;
  void allerA(int ligne);
  void faireDefiler(int premiere);
  void ajusterDefilement();
  void annoncerCourante() const;

  std::vector<Colonne> colonnes_;
  std::vector<Ligne> lignes_;
  int courante_ = -1;
  int colonneCourante_ = 0;
  int entetePressee_ = -1;
  int cellulePressee_ = -1;
  bool entetesCliquables_ = false;
  bool bullesEntete_ = false;
  // Made when the rows first outnumber the room.
  QScrollBar* barre_ = nullptr;
};

} // namespace oblitrix
