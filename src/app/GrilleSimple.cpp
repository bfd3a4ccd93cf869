// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/GrilleSimple.h"

#include "app/AccesGrilleSimple.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QStyleOptionViewItem>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <utility>

namespace oblitrix {

// Each of the max(colonnes, 0) columns starts with the default Colonne: an empty caption, 100
// pixels wide, shown. A negative count gives a grid with no columns.
GrilleSimple::GrilleSimple(int colonnes, QWidget* parent)
    : QFrame(parent), colonnes_(static_cast<std::size_t>(std::max(colonnes, 0)))
{
  AccesGrilleSimple::installer();
  // The frame of the style's table view; its white ground is painted inside the frame only.
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  // StrongFocus lets both Tab and a click give the focus, which the arrow keys of keyPressEvent
  // and the focus frame on the current cell need.
  setFocusPolicy(Qt::StrongFocus);
}

GrilleSimple::~GrilleSimple() = default;

void GrilleSimple::definirLargeur(int colonne, int pixels)
{
  // at() throws std::out_of_range for a column outside 0..nombreColonnes()-1. A negative width is
  // stored as 0. The whole widget is repainted because every column to the right moves.
  colonnes_.at(static_cast<std::size_t>(colonne)).largeur = std::max(pixels, 0);
  update();
}

void GrilleSimple::cacherColonne(int colonne, bool cachee)
{
  // Hiding or showing a column shifts every later column through gaucheColonne, so the whole
  // widget is repainted, not just this column.
  colonnes_.at(static_cast<std::size_t>(colonne)).cachee = cachee;
  update();
}

bool GrilleSimple::colonneCachee(int colonne) const
{
  return colonnes_.at(static_cast<std::size_t>(colonne)).cachee;
}

void GrilleSimple::definirEntete(int colonne, const QString& texte)
{
  Colonne& c = colonnes_.at(static_cast<std::size_t>(colonne));
  // Only a caption whose text changes is repainted, and only in its own rectangle. For a hidden
  // column that rectangle is empty, so nothing is redrawn.
  if (c.entete != texte) {
    c.entete = texte;
    update(rectEntete(colonne));
  }
}

QString GrilleSimple::entete(int colonne) const
{
  return colonnes_.at(static_cast<std::size_t>(colonne)).entete;
}

void GrilleSimple::definirEntetesCliquables(bool cliquables)
{
  entetesCliquables_ = cliquables;
}

void GrilleSimple::definirBullesEntete(bool bulles)
{
  bullesEntete_ = bulles;
}

void GrilleSimple::definirLignes(std::vector<Ligne> lignes)
{
  // Each row is padded with empty cells or cut to the column count, so the painting and texte can
  // index any column without checking the row's length.
  for (Ligne& ligne : lignes) {
    ligne.resize(colonnes_.size());
  }
  lignes_ = std::move(lignes);
  courante_ = -1;
  // The scrolling stays where it was, as far as the new rows allow: the window gives its rows
  // again after each click, which must not move the list under the pointer.
  ajusterDefilement();
  update();
  // Assistive tools are told that the children changed only when accessibility is active, so the
  // event costs nothing otherwise.
  if (QAccessible::isActive()) {
    // The rows, which are the children, are new.
    QAccessibleEvent changement(this, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&changement);
  }
}

QString GrilleSimple::texte(int ligne, int colonne) const
{
  return lignes_.at(static_cast<std::size_t>(ligne)).at(static_cast<std::size_t>(colonne)).texte;
}

void GrilleSimple::choisirLigne(int ligne)
{
  // Any row outside 0..nombreLignes()-1, including -1, clears the choice. The focused column
  // always goes back to the first one, and callers that want another set it afterwards.
  courante_ = (ligne >= 0 && ligne < nombreLignes()) ? ligne : -1;
  colonneCourante_ = 0;
  if (courante_ >= 0) {
    // haut is the row's top measured from the top of the rows' area after scrolling. Example: row
    // 10 with an offset of 85 gives 170 - 85 = 85.
    const int haut = courante_ * HauteurLigne - decalage();
    if (haut < 0) {
      // A row above the area is scrolled to be the first one shown.
      faireDefiler(courante_);
    } else if (haut + HauteurLigne > zoneLignes().height()) {
      // A row below the area is scrolled to be the last whole row. Example: with 6 whole rows, row
      // 10 makes row 5 the first, so rows 5 to 10 show.
      faireDefiler(courante_ - lignesEntieres() + 1);
    }
  }
  update();
}

QRect GrilleSimple::zoneLignes() const
{
  // The rows' area is the contents minus the heading band, and minus the scroll bar on the right
  // while the bar is shown.
  QRect zone = contentsRect();
  zone.setTop(zone.top() + HauteurEntete);
  if (barre_ != nullptr && barre_->isVisible()) {
    zone.setRight(barre_->geometry().left() - 1);
  }
  return zone;
}

int GrilleSimple::decalage() const
{
  if (barre_ == nullptr || !barre_->isVisible()) {
    return 0;
  }
  // At the end of the scroll bar, the last row is flush with the bottom.
  if (barre_->maximum() > 0 && barre_->value() == barre_->maximum()) {
    return std::max(0, nombreLignes() * HauteurLigne - zoneLignes().height());
  }
  // Away from the end, the bar's value is the first whole row shown.
  return barre_->value() * HauteurLigne;
}

int GrilleSimple::lignesEntieres() const
{
  // At least 1, so paging and scrolling always move, even in an area smaller than a row.
  return std::max(1, zoneLignes().height() / HauteurLigne);
}

int GrilleSimple::gaucheColonne(int colonne) const
{
  // The widths of the shown columns before this one are summed, and hidden columns take no room.
  // The caller must give a column no greater than nombreColonnes().
  int x = contentsRect().left();
  for (int c = 0; c < colonne; ++c) {
    if (!colonnes_[static_cast<std::size_t>(c)].cachee) {
      x += colonnes_[static_cast<std::size_t>(c)].largeur;
    }
  }
  return x;
}

QRect GrilleSimple::rectEntete(int colonne) const
{
  // An empty rectangle stands for "no caption here": colonneA and peindreLignes skip it, and
  // update() repaints nothing with it.
  if (colonne < 0 || colonne >= nombreColonnes() || colonneCachee(colonne)) {
    return {};
  }
  return {gaucheColonne(colonne), contentsRect().top(),
          colonnes_[static_cast<std::size_t>(colonne)].largeur, HauteurEntete};
}

QRect GrilleSimple::rectCellule(int ligne, int colonne) const
{
  if (ligne < 0 || ligne >= nombreLignes() || colonne < 0 || colonne >= nombreColonnes() ||
      colonneCachee(colonne)) {
    return {};
  }
  const QRect zone = zoneLignes();
  const int y = zone.top() + ligne * HauteurLigne - decalage();
  // A row wholly above or below the area gets an empty rectangle. A row shown only in part keeps
  // its full rectangle, and the clip of peindreLignes cuts it.
  if (y + HauteurLigne <= zone.top() || y > zone.bottom()) {
    return {};
  }
  // The grid's lines take the last pixel of each cell, as in the style's table view.
  return {gaucheColonne(colonne), y, colonnes_[static_cast<std::size_t>(colonne)].largeur - 1,
          HauteurLigne - 1};
}

// The caption rectangles are scanned from the left. Hidden columns give empty ones and are passed
// over, and an x beyond the last column gives -1.
int GrilleSimple::colonneA(int x) const
{
  for (int c = 0; c < nombreColonnes(); ++c) {
    const QRect r = rectEntete(c);
    if (!r.isEmpty() && x >= r.left() && x <= r.right()) {
      return c;
    }
  }
  return -1;
}

int GrilleSimple::ligneA(int y) const
{
  const QRect zone = zoneLignes();
  // The heading band and any point below the area are in no row.
  if (y < zone.top() || y > zone.bottom()) {
    return -1;
  }
  // Example: a point 20 pixels into the area with an offset of 85 gives (20 + 85) / 17 = row 6.
  const int ligne = (y - zone.top() + decalage()) / HauteurLigne;
  // Blank space below the last row gives -1, as for a point outside the area.
  return ligne < nombreLignes() ? ligne : -1;
}

int GrilleSimple::colonneSous(const QPoint& position) const
{
  // A point over the scroll bar, right of the rows' area, is in no column, even within the heading
  // band.
  return position.x() > zoneLignes().right() ? -1 : colonneA(position.x());
}

bool GrilleSimple::dansEntete(const QPoint& position) const
{
  const QRect cadre = contentsRect();
  // The band is half-open: HauteurEntete pixels from the top of the contents, whether or not a
  // caption is drawn there.
  return position.y() >= cadre.top() && position.y() < cadre.top() + HauteurEntete;
}

QString GrilleSimple::bulle(const QPoint& position) const
{
  const int colonne = colonneSous(position);
  if (colonne < 0) {
    return {};
  }
  if (dansEntete(position)) {
    // A caption gives a tool tip only when definirBullesEntete asked for one. Otherwise the
    // heading shows none.
    return bullesEntete_ ? entete(colonne) : QString();
  }
  const int ligne = ligneA(position.y());
  // Below the heading the tip is the cell's whole text, which the painting may have shortened with
  // an ellipsis.
  return ligne >= 0 ? texte(ligne, colonne) : QString();
}

QSize GrilleSimple::sizeHint() const
{
  // The width is the sum of the shown columns plus the frame on both sides. The height has room
  // for the heading and eight rows, with no room for the scroll bar.
  int largeur = 2 * frameWidth();
  for (const Colonne& c : colonnes_) {
    largeur += c.cachee ? 0 : c.largeur;
  }
  return {largeur, 2 * frameWidth() + HauteurEntete + 8 * HauteurLigne};
}

bool GrilleSimple::event(QEvent* evenement)
{
  if (evenement->type() == QEvent::ToolTip) {
    // Qt sends ToolTip events as QHelpEvent, which carries both the local and the global position.
    const auto* aide = static_cast<QHelpEvent*>(evenement);
    const QString texte = bulle(aide->pos());
    // An empty text hides a tip already showing, so moving from a cell onto blank space clears it.
    if (texte.isEmpty()) {
      QToolTip::hideText();
      evenement->ignore();
    } else {
      QToolTip::showText(aide->globalPos(), texte, this);
    }
    // Returning true in both cases keeps QFrame from handling the event itself.
    return true;
  }
  return QFrame::event(evenement);
}

void GrilleSimple::paintEvent(QPaintEvent* evenement)
{
  // The frame first: at a fractional or double scale its line spills inwards, and the cells
  // cover that part as the table view's inner widgets do.
  QFrame::paintEvent(evenement);
  QPainter peintre(this);
  // The base ground is filled first over the whole contents, and the heading and the rows are
  // painted over it.
  peintre.fillRect(contentsRect(), palette().brush(QPalette::Base));
  peindreEntete(peintre);
  peindreLignes(peintre);
}

void GrilleSimple::peindreEntete(QPainter& peintre) const
{
  // The position of a caption depends on its rank among the shown columns, so these are gathered
  // before painting.
  std::vector<int> visibles;
  for (int c = 0; c < nombreColonnes(); ++c) {
    if (!colonneCachee(c)) {
      visibles.push_back(c);
    }
  }
  const QRect cadre = contentsRect();
  const bool actif = isActiveWindow();
  // droite tracks the right edge of the last caption drawn. It starts one pixel left of the
  // contents, so with no shown column the whole band counts as the remainder.
  int droite = cadre.left() - 1;
  for (std::size_t i = 0; i < visibles.size(); ++i) {
    const int c = visibles[i];
    QStyleOptionHeader option;
    option.initFrom(this);
    option.state = QStyle::State_Raised | QStyle::State_Horizontal;
    if (isEnabled()) {
      option.state |= QStyle::State_Enabled;
    }
    if (actif) {
      option.state |= QStyle::State_Active;
    }
    // A caption looks pressed only while clickable and held down, between mousePressEvent and
    // mouseReleaseEvent.
    if (entetesCliquables_ && c == entetePressee_) {
      option.state |= QStyle::State_Sunken;
    }
    option.orientation = Qt::Horizontal;
    option.rect = rectEntete(c);
    option.section = c;
    option.text = entete(c);
    option.textAlignment = Qt::AlignCenter;
    option.iconAlignment = Qt::AlignVCenter;
    // The position tells the style which ends of a section to draw: with three shown columns,
    // Beginning, Middle and End; with one, OnlyOneSection.
    if (visibles.size() == 1) {
      option.position = QStyleOptionHeader::OnlyOneSection;
    } else if (i == 0) {
      option.position = QStyleOptionHeader::Beginning;
    } else if (i + 1 == visibles.size()) {
      option.position = QStyleOptionHeader::End;
    } else {
      option.position = QStyleOptionHeader::Middle;
    }
    // The style may leave its clip on the painter.
    peintre.save();
    style()->drawControl(QStyle::CE_Header, &option, &peintre, this);
    peintre.restore();
    droite = option.rect.right();
  }
  // Beyond the last column, the heading's ground, as the style's heading leaves it.
  if (droite < cadre.right()) {
    // The remainder spans from just past the last caption to the contents' right edge, over the
    // heading's height.
    const QRect reste(droite + 1, cadre.top(), cadre.right() - droite, HauteurEntete);
    peintre.fillRect(reste, palette().brush(QPalette::Window));
    QStyleOption option;
    option.initFrom(this);
    option.state |= QStyle::State_Horizontal;
    option.rect = reste.adjusted(0, 0, 0, -1);
    style()->drawControl(QStyle::CE_HeaderEmptyArea, &option, &peintre, this);
  }
}

void GrilleSimple::peindreLignes(QPainter& peintre) const
{
  const QRect zone = zoneLignes();
  peintre.save();
  // The clip keeps the rows that show only in part from painting onto the heading band.
  peintre.setClipRect(zone);

  QStyleOptionViewItem base;
  base.initFrom(this);
  // The focus is shown on the current cell alone.
  base.state &= ~(QStyle::State_MouseOver | QStyle::State_HasFocus);
  base.font = font();
  base.textElideMode = Qt::ElideRight;
  base.showDecorationSelected =
      style()->styleHint(QStyle::SH_ItemView_ShowDecorationSelected, nullptr, this) != 0;
  base.widget = this;
  base.features = QStyleOptionViewItem::HasDisplay;

  // The style gives the grid line colour as a QRgb packed in the int of the hint.
  const QColor teinte = QColor::fromRgba(
      static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &base, this)));
  // droite and bas track the right and bottom edges of the cells drawn. Starting them just outside
  // the area means no line is drawn while nothing has been painted.
  int droite = zone.left() - 1;
  int bas = zone.top() - 1;
  for (int l = premiereLigneVisible(); l < nombreLignes(); ++l) {
    for (int c = 0; c < nombreColonnes(); ++c) {
      // Hidden columns and rows outside the area give empty rectangles and are skipped.
      const QRect rect = rectCellule(l, c);
      if (rect.isEmpty()) {
        continue;
      }
      const Cellule& cellule = lignes_[static_cast<std::size_t>(l)][static_cast<std::size_t>(c)];
      QStyleOptionViewItem option = base;
      option.rect = rect;
      option.text = cellule.texte;
      option.displayAlignment =
          Qt::AlignVCenter | (cellule.aDroite ? Qt::AlignRight : Qt::AlignLeft);
      // The whole current row is selected, but the focus frame goes only on the current column,
      // and only while the widget has the focus.
      if (l == courante_) {
        option.state |= QStyle::State_Selected;
        if (hasFocus() && c == colonneCourante_) {
          option.state |= QStyle::State_HasFocus;
        }
      }
      // The row panel, the selection or alternate ground, comes before the item's text so the text
      // stays on top.
      style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &option, &peintre, this);
      style()->drawControl(QStyle::CE_ItemViewItem, &option, &peintre, this);
      // rect.right() + 1 is the column's last pixel, left to the grid lines by rectCellule. droite
      // keeps the rightmost one.
      droite = std::max(droite, rect.right() + 1);
      // bas becomes the row's last pixel, where its horizontal line goes.
      bas = rect.bottom() + 1;
    }
    // The horizontal line runs from the area's left edge to the rightmost column line, inclusive.
    if (bas >= zone.top()) {
      // Each line fills its pixel whole, so that at any scale it meets the cells with no gap.
      peintre.fillRect(QRect(zone.left(), bas, droite - zone.left() + 1, 1), teinte);
    }
    // Once a row reaches the bottom of the area, later rows would be fully clipped, so the loop
    // stops.
    if (bas >= zone.bottom()) {
      break;
    }
  }
  // The lines close each cell on its right and below, over the cells only.
  if (bas >= zone.top()) {
    for (int c = 0; c < nombreColonnes(); ++c) {
      const QRect r = rectEntete(c);
      if (!r.isEmpty()) {
        // Each line takes a column's last pixel, r.right(), which rectCellule leaves out of the
        // cell.
        peintre.fillRect(QRect(r.right(), zone.top(), 1, bas - zone.top() + 1), teinte);
      }
    }
  }
  peintre.restore();
}

void GrilleSimple::resizeEvent(QResizeEvent* evenement)
{
  QFrame::resizeEvent(evenement);
  // A new height changes how many rows fit, so the scroll bar's range and visibility are
  // recomputed.
  ajusterDefilement();
}

void GrilleSimple::ajusterDefilement()
{
  const QRect cadre = contentsRect();
  // place counts the whole rows that fit, at least 1. Example: contents 120 pixels high give (120
  // - 18) / 17 = 6.
  const int place = std::max(1, (cadre.height() - HauteurEntete) / HauteurLigne);
  const bool utile = nombreLignes() > place;
  // No bar is made until the rows outnumber the room. Once made, it is kept and only hidden.
  if (!utile && barre_ == nullptr) {
    return;
  }
  if (barre_ == nullptr) {
    // The bar is a child widget, so Qt deletes it together with the grid.
    barre_ = new QScrollBar(Qt::Vertical, this);
    barre_->setObjectName(QStringLiteral("BarreDefilement"));
    barre_->setFocusPolicy(Qt::NoFocus);
    // Any change of value repaints the grid. qOverload selects the update() that takes no
    // arguments.
    connect(barre_, &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
  }
  const int largeur = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, barre_);
  // The bar covers the contents' full height, the heading band included, on the right edge.
  barre_->setGeometry(cadre.right() - largeur + 1, cadre.top(), largeur, cadre.height());
  barre_->setVisible(utile);
  // Example: 20 rows and 6 places give the range 0..14. Value 14 is the end, where decalage puts
  // the last row flush with the bottom.
  barre_->setRange(0, utile ? nombreLignes() - place : 0);
  barre_->setPageStep(place);
  barre_->setSingleStep(1);
}

void GrilleSimple::faireDefiler(int premiere)
{
  if (barre_ != nullptr && barre_->isVisible()) {
    // The request is clamped to the bar's range. Without a visible bar all rows fit, so nothing
    // scrolls.
    barre_->setValue(std::clamp(premiere, 0, barre_->maximum()));
  }
}

void GrilleSimple::mousePressEvent(QMouseEvent* evenement)
{
  if (evenement->button() != Qt::LeftButton) {
    QFrame::mousePressEvent(evenement);
    return;
  }
  const QPoint position = evenement->position().toPoint();
  const int colonne = colonneSous(position);
  // A press right of the columns or over the scroll bar does nothing.
  if (colonne < 0) {
    return;
  }
  if (dansEntete(position)) {
    if (entetesCliquables_) {
      // The pressed caption is remembered so that the release can tell whether it ended on the
      // same caption. Its repaint shows it sunken.
      entetePressee_ = colonne;
      update(rectEntete(colonne));
    }
    return;
  }
  const int ligne = ligneA(position.y());
  if (ligne < 0) {
    return;
  }
  // The row and column are folded into one index. Example: row 3, column 2 of 5 columns gives 3 *
  // 5 + 2 = 17.
  cellulePressee_ = ligne * nombreColonnes() + colonne;
  const bool changee = ligne != courante_;
  choisirLigne(ligne);
  // choisirLigne sets the column back to 0, so the clicked column is set after it. The repaint
  // that choisirLigne queued then draws the focus frame on the clicked cell.
  colonneCourante_ = colonne;
  // The signal and the announcement come only when the row changes. A click in the current row
  // only moves the focused column.
  if (changee) {
    annoncerCourante();
    emit ligneCouranteChangee(ligne, colonne);
  }
}

void GrilleSimple::mouseReleaseEvent(QMouseEvent* evenement)
{
  if (evenement->button() != Qt::LeftButton) {
    QFrame::mouseReleaseEvent(evenement);
    return;
  }
  const QPoint position = evenement->position().toPoint();
  const int colonne = colonneSous(position);
  if (entetePressee_ >= 0) {
    // The pressed state of the caption ends with any release. The click is reported only when the
    // release is still on the same caption, within the heading band.
    const int pressee = std::exchange(entetePressee_, -1);
    update(rectEntete(pressee));
    if (pressee == colonne && dansEntete(position)) {
      emit enteteClique(colonne);
    }
    return;
  }
  // A click is a press and a release on the same cell; the rows may have changed between them.
  const int ligne = ligneA(position.y());
  // exchange clears the press, so a later release with no press cannot report a click.
  const int pressee = std::exchange(cellulePressee_, -1);
  // A cleared press (-1) never matches, because ligne * nombreColonnes() + colonne is never
  // negative here.
  if (ligne >= 0 && colonne >= 0 && pressee == ligne * nombreColonnes() + colonne) {
    emit celluleCliquee(ligne, colonne);
  }
}

void GrilleSimple::keyPressEvent(QKeyEvent* evenement)
{
  const int page = lignesEntieres();
  int ligne = courante_;
  switch (evenement->key()) {
  case Qt::Key_Up:
    // Up with no current row goes to the first row.
    ligne = courante_ < 0 ? 0 : courante_ - 1;
    break;
  case Qt::Key_Down:
    // Down with no current row gives -1 + 1 = 0, the first row.
    ligne = courante_ + 1;
    break;
  case Qt::Key_PageUp:
    // Paging with no current row counts from row 0. The result may fall outside the rows until
    // allerA clamps it.
    ligne = std::max(courante_, 0) - page;
    break;
  case Qt::Key_PageDown:
    ligne = std::max(courante_, 0) + page;
    break;
  case Qt::Key_Home:
    ligne = 0;
    break;
  case Qt::Key_End:
    // End on an empty grid gives -1, which allerA ignores.
    ligne = nombreLignes() - 1;
    break;
  default:
    // Other keys go to QFrame, so Tab still moves the focus away.
    QFrame::keyPressEvent(evenement);
    return;
  }
  evenement->accept();
  allerA(ligne);
}

void GrilleSimple::allerA(int ligne)
{
  if (nombreLignes() == 0) {
    return;
  }
  // Example: PageDown from row 18 of 20 with a page of 6 gives 24, clamped to 19.
  ligne = std::clamp(ligne, 0, nombreLignes() - 1);
  // Staying on the same row, for example Up on row 0, emits nothing.
  if (ligne == courante_) {
    return;
  }
  choisirLigne(ligne);
  annoncerCourante();
  // The keyboard keeps the current column, which choisirLigne has just set back to 0.
  emit ligneCouranteChangee(ligne, colonneCourante_);
}

void GrilleSimple::wheelEvent(QWheelEvent* evenement)
{
  // The wheel goes to the bar, so the bar's own step rules apply. Without a bar the event is
  // ignored and can reach the parent.
  if (barre_ != nullptr && barre_->isVisible()) {
    QApplication::sendEvent(barre_, evenement);
  } else {
    evenement->ignore();
  }
}

void GrilleSimple::focusInEvent(QFocusEvent* evenement)
{
  QFrame::focusInEvent(evenement);
  // Gaining the focus shows the focus frame, so the grid is repainted, and the current row is
  // announced to assistive tools.
  update();
  annoncerCourante();
}

void GrilleSimple::focusOutEvent(QFocusEvent* evenement)
{
  QFrame::focusOutEvent(evenement);
  update();
}

void GrilleSimple::annoncerCourante() const
{
  // The current row is announced only when there is one, the widget has the focus and
  // accessibility is active.
  if (courante_ >= 0 && hasFocus() && QAccessible::isActive()) {
    // QAccessibleEvent takes a non-const QObject pointer, hence the const_cast in this const
    // method.
    QAccessibleEvent focus(const_cast<GrilleSimple*>(this), QAccessible::Focus);
    // The child index is the row index, as the rows are the grid's accessible children.
    focus.setChild(courante_);
    QAccessible::updateAccessibility(&focus);
  }
}

} // namespace oblitrix
