// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/OngletStock.h"

#include <algorithm>
#include <optional>

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyle>

#include "app/BoiteMessage.h"
#include "app/ColonnesProportionnelles.h"
#include "app/CurseurPresser.h"
#include "app/ModeleStock.h"
#include "app/Polices.h"
#include "app/Teintes.h"
#include "stock/EditeurStock.h"
#include "stock/StockTimbres.h"
#include "tariffs/CodesPermanents.h"
#include "ui_OngletStock.h"

namespace oblitrix {

namespace {

const QColor JauneClair(255, 255, 192);
// The texts on the left wrap at about this many characters; the grid is this wide at least and
// shows this many rows at least.
constexpr int LargeurTextesCaracteres = 29;
constexpr int LargeurGrilleCaracteres = 42;
constexpr int LignesGrilleMinimum = 10;

QString texteQt(const std::string& texte)
{
  return QString::fromStdString(texte);
}

// The character of a key event as the editor rules read it: ASCII as is, anything else as a
// character none of them accepts.
char caractereAscii(QChar c)
{
  return c.unicode() < 0x80 ? static_cast<char>(c.unicode()) : '\x01';
}

// A printable character, or Enter or backspace: the keys that reach the editors' filters.
bool toucheCaractere(const QKeyEvent* e)
{
  if (e->text().isEmpty() || (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    return false;
  }
  const QChar c = e->text().at(0);
  return c == QLatin1Char('\r') || c == QLatin1Char('\b') ||
         (c.unicode() >= 0x20 && c.unicode() != 0x7F);
}

// The labels as the choice list shows them, with the stamp's colour ("20g prioritaire
// (rouge)"); the text an editable list puts in its field, its edit role, stays the label the
// stock stores.
class ModeleLibelles : public QStandardItemModel
{
public:
  using QStandardItemModel::QStandardItemModel;

  QVariant data(const QModelIndex& index, int role) const override
  {
    const QVariant valeur = QStandardItemModel::data(index, role);
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) {
      return valeur;
    }
    return texteQt(
        LibelleAffiche(QStandardItemModel::data(index, Qt::EditRole).toString().toStdString()));
  }
};

} // namespace

struct OngletStock::Widgets
{
  Ui::OngletStock ui;
  ModeleStock* modele = nullptr;
  QLineEdit* txtDataEntry = nullptr;
  QComboBox* comboDataEntry = nullptr;
  bool enMiseAJour = false;
  int refusMontre = 0; // the last refused cell shown in a message box
};

OngletStock::OngletStock(StockTimbres& stock, const Tarifs& tarifs, QWidget* parent)
    : QWidget(parent), stock_(stock), tarifs_(tarifs), editeur_(new EditeurStock(stock, tarifs)),
      w_(new Widgets)
{
  w_->ui.setupUi(this);
  Ui::OngletStock& ui = w_->ui;
  ui.Label25->setText(texteQt(std::string(EditeurStock::TexteAide)));

  // The stock grid: its heading row is the header, stamp row r is the grid's row r - 1.
  QTableView* g = ui.GrilleTimbres;
  w_->modele = new ModeleStock(stock_, tarifs_, this);
  g->setModel(w_->modele);
  g->horizontalHeader()->setSectionsClickable(false);
  g->horizontalHeader()->setToolTip(QStringLiteral("Double-cliquer sur un titre pour trier"));
  new ColonnesProportionnelles(g, {990, 990, 990, 1800});
  g->setCurrentIndex(w_->modele->index(0, 0));

  // The two editors lie over the current cell, inside the grid.
  w_->txtDataEntry = new QLineEdit(g->viewport());
  w_->txtDataEntry->setObjectName(QStringLiteral("TxtDataEntry"));
  w_->txtDataEntry->setAccessibleName(QStringLiteral("Saisie de la cellule"));
  w_->txtDataEntry->setMaxLength(EditeurStock::TailleMaximum);
  w_->txtDataEntry->setFrame(false);
  w_->txtDataEntry->hide();
  w_->txtDataEntry->installEventFilter(this);
  connect(w_->txtDataEntry, &QLineEdit::textEdited, this,
          [this](const QString& texte) { editeur_->ChangerTexte(texte.toStdString()); });

  w_->comboDataEntry = new QComboBox(g->viewport());
  w_->comboDataEntry->setObjectName(QStringLiteral("ComboDataEntry"));
  w_->comboDataEntry->setAccessibleName(QStringLiteral("Valeur permanente"));
  w_->comboDataEntry->setEditable(true);
  w_->comboDataEntry->setInsertPolicy(QComboBox::NoInsert);
  w_->comboDataEntry->setModel(new ModeleLibelles(w_->comboDataEntry));
  for (const std::string& libelle : RemplirListePermanents()) {
    w_->comboDataEntry->addItem(texteQt(libelle));
  }
  // What the user types is what the cell takes: no label completed behind their back.
  w_->comboDataEntry->setCompleter(nullptr);
  // The list drops down wider than the cell, so that every label shows whole.
  {
    QAbstractItemView* vue = w_->comboDataEntry->view();
    const QFontMetrics mesure(vue->font());
    int largeur = 0;
    for (const std::string& libelle : RemplirListePermanents()) {
      largeur = std::max(largeur, mesure.horizontalAdvance(texteQt(LibelleAffiche(libelle))));
    }
    vue->setMinimumWidth(largeur + vue->style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                         4 * vue->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 16);
  }
  w_->comboDataEntry->hide();
  connect(w_->comboDataEntry, &QComboBox::editTextChanged, this, [this](const QString& texte) {
    if (!w_->enMiseAJour) {
      editeur_->ChangerTexteListe(texte.toStdString());
    }
  });
  // Enter takes the text of the list, as a click elsewhere in the grid would.
  w_->comboDataEntry->installEventFilter(this);

  connect(g->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& courant) {
            if (!w_->enMiseAJour && courant.isValid()) {
              const bool commis = editeur_->edition() != EditionStock::Fermee;
              editeur_->ChangerCellule(courant.row() + 1, courant.column());
              apresCommit(commis, false);
            }
          });
  // "À garder": the current row kept out of every search, from the grid's context menu or
  // Ctrl+G; the mark is saved with the stock.
  auto* garder = new QAction(QStringLiteral("À &garder (aucune recherche n'utilise la ligne)"), g);
  garder->setObjectName(QStringLiteral("ActionAGarder"));
  garder->setCheckable(true);
  garder->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
  garder->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  g->addAction(garder);
  g->setContextMenuPolicy(Qt::ActionsContextMenu);
  const auto suivreGarder = [this, garder] {
    const int ligne = w_->ui.GrilleTimbres->currentIndex().row() + 1;
    garder->setEnabled(ligne >= 1 && !stock_.ligneVide(ligne));
    garder->setChecked(stock_.aGarder(ligne));
  };
  connect(g->selectionModel(), &QItemSelectionModel::currentChanged, this, suivreGarder);
  suivreGarder();
  connect(garder, &QAction::triggered, this, [this, suivreGarder] {
    const int ligne = w_->ui.GrilleTimbres->currentIndex().row() + 1;
    if (ligne >= 1 && !stock_.ligneVide(ligne)) {
      stock_.marquerAGarder(ligne, !stock_.aGarder(ligne));
      rafraichir();
      emit stockModifie();
    }
    suivreGarder();
  });
  connect(g, &QTableView::clicked, this, [this](const QModelIndex& index) {
    const bool commis = editeur_->edition() != EditionStock::Fermee;
    editeur_->Cliquer(index.row() + 1, index.column());
    apresCommit(commis, true);
  });
  connect(g, &QTableView::doubleClicked, this,
          [this](const QModelIndex& index) { trier(index.column()); });
  connect(g->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, &OngletStock::trier);
  connect(g->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { placerEditeurs(); });
  connect(g->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { placerEditeurs(); });
  g->installEventFilter(this);

  for (QPushButton* bouton : {ui.ImprimerStock, ui.HistoriqueDiminutions, ui.ExporterStock,
                              ui.ImporterStock, ui.AnnulerImport}) {
    bouton->setCursor(CurseurPresser());
  }
  connect(ui.ImprimerStock, &QPushButton::clicked, this, &OngletStock::imprimerStockDemande);
  connect(ui.HistoriqueDiminutions, &QPushButton::clicked, this, &OngletStock::historiqueDemande);
  connect(ui.ExporterStock, &QPushButton::clicked, this, &OngletStock::exporterStockDemande);
  connect(ui.ImporterStock, &QPushButton::clicked, this, &OngletStock::importerStockDemande);
  connect(ui.AnnulerImport, &QPushButton::clicked, this, &OngletStock::annulerImportDemande);

  appliquerPolice();
  appliquerCouleurs();
  rafraichir();
}

void OngletStock::permettreAnnulerImport(bool possible)
{
  w_->ui.AnnulerImport->setEnabled(possible);
}

void OngletStock::appliquerPolice()
{
  Ui::OngletStock& ui = w_->ui;
  const QFontMetrics mesure(font());
  // The texts on the left wrap in a column of about thirty characters.
  const int colonne = mesure.averageCharWidth() * LargeurTextesCaracteres;
  ui.LabelTitreStock->setFixedWidth(colonne);
  ui.Label25->setFixedWidth(colonne);
  Polices::ajusterLignes(ui.GrilleTimbres);
  ui.GrilleTimbres->setMinimumSize(mesure.averageCharWidth() * LargeurGrilleCaracteres,
                                   ui.GrilleTimbres->horizontalHeader()->sizeHint().height() +
                                       LignesGrilleMinimum * (mesure.height() + 4));
  // The list drops down wider than the cell, so that every label shows whole.
  QAbstractItemView* vue = w_->comboDataEntry->view();
  const QFontMetrics mesureListe(vue->font());
  int largeur = 0;
  for (int i = 0; i < w_->comboDataEntry->count(); ++i) {
    largeur = std::max(largeur, mesureListe.horizontalAdvance(w_->comboDataEntry->itemText(i)));
  }
  vue->setMinimumWidth(largeur + vue->style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                       4 * vue->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 16);
  placerEditeurs();
}

void OngletStock::appliquerCouleurs()
{
  // Pale yellow cells, the quantities on white; on a dark desktop, their dark equivalents.
  QTableView* g = w_->ui.GrilleTimbres;
  QPalette fond = g->palette();
  fond.setColor(QPalette::Base, Teintes::fond(palette(), JauneClair));
  g->setPalette(fond);
  w_->modele->definirCouleurs(Teintes::fond(palette(), Qt::white),
                              Teintes::texte(palette(), Qt::darkRed));
}

void OngletStock::changeEvent(QEvent* evenement)
{
  QWidget::changeEvent(evenement);
  if (evenement->type() == QEvent::FontChange) {
    appliquerPolice();
  } else if (evenement->type() == QEvent::PaletteChange) {
    appliquerCouleurs();
  }
}

OngletStock::~OngletStock()
{
  delete w_;
  delete editeur_;
}

void OngletStock::GrilleTimbresSaveEdits()
{
  apresCommit(editeur_->GrilleTimbresSaveEdits(), false);
}

bool OngletStock::editionTexteOuverte() const
{
  return editeur_->edition() == EditionStock::Texte;
}

void OngletStock::rafraichir()
{
  stock_.Calculertotal();
  afficher(false);
}

void OngletStock::trier(int c)
{
  // An open edit goes into its own cell before the rows move.
  apresCommit(editeur_->GrilleTimbresSaveEdits(), false);
  editeur_->Trier(c);
  afficher(false);
  emit stockModifie();
}

void OngletStock::apresCommit(bool commis, bool donnerFocus)
{
  afficher(donnerFocus);
  if (!commis) {
    return;
  }
  Avertissements& avertissements = editeur_->avertissements();
  const Avertissements messages = std::move(avertissements);
  avertissements.clear();
  for (const std::string& message : messages) {
    BoiteMessage::afficher(this, QMessageBox::Warning, QStringLiteral("Calcul d'oblitrix"),
                           texteQt(message));
  }
  if (const auto& refus = editeur_->refus(); refus && refus->numero != w_->refusMontre) {
    w_->refusMontre = refus->numero;
    BoiteMessage::afficher(this, QMessageBox::Warning, QStringLiteral("Stock de timbres"),
                           texteQt(refus->message));
  }
  emit stockModifie();
}

void OngletStock::afficher(bool donnerFocus)
{
  if (w_->enMiseAJour) {
    return;
  }
  w_->enMiseAJour = true;
  Ui::OngletStock& ui = w_->ui;
  QTableView* g = ui.GrilleTimbres;
  w_->modele->actualiser();
  ui.TotalEuros->setText(texteQt(stock_.TotalEuros()));
  ui.TotalFrancs->setText(texteQt(stock_.TotalFrancs()));
  // A label named for screen readers no longer gives its text: the amount goes in the
  // description.
  ui.TotalEuros->setAccessibleDescription(ui.TotalEuros->text() + QStringLiteral(" €"));
  ui.TotalFrancs->setAccessibleDescription(ui.TotalFrancs->text() + QStringLiteral(" F"));
  if (editeur_->ligneCourante() >= 1) {
    g->setCurrentIndex(
        w_->modele->index(editeur_->ligneCourante() - 1, editeur_->colonneCourante()));
  }

  QLineEdit* texte = w_->txtDataEntry;
  QComboBox* liste = w_->comboDataEntry;
  const EditionStock edition = editeur_->edition();
  if (edition == EditionStock::Texte) {
    liste->hide();
    texte->setAlignment(editeur_->colonneCourante() == StockTimbres::ColonnePermanente
                            ? Qt::AlignLeft
                            : Qt::AlignRight);
    texte->setText(texteQt(editeur_->texte()));
    if (editeur_->toutSelectionne()) {
      texte->selectAll();
    } else {
      texte->deselect();
      texte->end(false);
    }
    texte->show();
    texte->raise();
  } else if (edition == EditionStock::Liste) {
    texte->hide();
    liste->setEditText(texteQt(editeur_->texteListe()));
    liste->lineEdit()->selectAll();
    liste->show();
    liste->raise();
  } else {
    texte->hide();
    liste->hide();
  }
  placerEditeurs();

  if (donnerFocus) {
    const std::string& focus = editeur_->focus();
    if (focus == "TxtDataEntry") {
      texte->setFocus(Qt::OtherFocusReason);
    } else if (focus == "ComboDataEntry") {
      liste->setFocus(Qt::OtherFocusReason);
    } else {
      g->setFocus(Qt::OtherFocusReason);
    }
  }
  w_->enMiseAJour = false;
}

void OngletStock::placerEditeurs()
{
  const QModelIndex index =
      w_->modele->index(editeur_->ligneCourante() - 1, editeur_->colonneCourante());
  if (!index.isValid()) {
    return;
  }
  const QRect cellule = w_->ui.GrilleTimbres->visualRect(index);
  if (w_->txtDataEntry->isVisible()) {
    w_->txtDataEntry->setGeometry(cellule);
  }
  if (w_->comboDataEntry->isVisible()) {
    w_->comboDataEntry->setGeometry(cellule.x(), cellule.y(), cellule.width(),
                                    w_->comboDataEntry->sizeHint().height());
  }
}

bool OngletStock::eventFilter(QObject* objet, QEvent* evenement)
{
  if (w_->enMiseAJour) {
    return QWidget::eventFilter(objet, evenement);
  }
  if (objet == w_->ui.GrilleTimbres) {
    if (evenement->type() == QEvent::FocusIn) {
      GrilleTimbresSaveEdits();
    } else if (evenement->type() == QEvent::KeyPress) {
      auto* touche = static_cast<QKeyEvent*>(evenement);
      if (toucheCaractere(touche)) {
        editeur_->ToucheGrille(caractereAscii(touche->text().at(0)));
        afficher(true);
        return true;
      }
    }
  } else if (objet == w_->comboDataEntry && evenement->type() == QEvent::Wheel) {
    // The wheel would change the label without the user seeing the list.
    return true;
  } else if (objet == w_->comboDataEntry && evenement->type() == QEvent::KeyPress) {
    auto* touche = static_cast<QKeyEvent*>(evenement);
    if (touche->key() == Qt::Key_Return || touche->key() == Qt::Key_Enter) {
      editeur_->ChangerTexteListe(w_->comboDataEntry->currentText().toStdString());
      apresCommit(editeur_->GrilleTimbresSaveEdits(), true);
      return true;
    }
    if (touche->key() == Qt::Key_Escape) {
      editeur_->AnnulerEdition();
      afficher(true);
      return true;
    }
    // Up and Down would put the next label in the cell unseen: they show the list instead,
    // where the arrows move and Enter chooses.
    if (touche->key() == Qt::Key_Up || touche->key() == Qt::Key_Down ||
        touche->key() == Qt::Key_PageUp || touche->key() == Qt::Key_PageDown ||
        ((touche->key() == Qt::Key_Home || touche->key() == Qt::Key_End) &&
         (touche->modifiers() & Qt::ControlModifier))) {
      w_->comboDataEntry->showPopup();
      return true;
    }
  } else if (objet == w_->txtDataEntry && evenement->type() == QEvent::KeyPress) {
    auto* touche = static_cast<QKeyEvent*>(evenement);
    QLineEdit* champ = w_->txtDataEntry;
    if (touche->key() == Qt::Key_Escape) {
      editeur_->AnnulerEdition();
      afficher(true);
      return true;
    }
    editeur_->ChangerTexte(champ->text().toStdString());
    std::optional<Fleche> fleche;
    switch (touche->key()) {
    case Qt::Key_Up:
      fleche = Fleche::Haut;
      break;
    case Qt::Key_Down:
      fleche = Fleche::Bas;
      break;
    case Qt::Key_Left:
      fleche = Fleche::Gauche;
      break;
    case Qt::Key_Right:
      fleche = Fleche::Droite;
      break;
    default:
      break;
    }
    if (fleche && !(touche->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))) {
      // The caret as the rules count it: the start of the selection, in bytes of the text.
      const int curseur =
          champ->hasSelectedText() ? champ->selectionStart() : champ->cursorPosition();
      const int position = static_cast<int>(champ->text().left(curseur).toUtf8().size());
      if (editeur_->ToucheFleche(*fleche, position)) {
        apresCommit(true, true);
        return true;
      }
      return false;
    }
    if (touche->key() == Qt::Key_Return || touche->key() == Qt::Key_Enter) {
      editeur_->ToucheTexte('\r');
      apresCommit(true, true);
      return true;
    }
    if (toucheCaractere(touche) && !editeur_->ToucheTexte(caractereAscii(touche->text().at(0)))) {
      return true;
    }
  }
  return QWidget::eventFilter(objet, evenement);
}

} // namespace oblitrix
