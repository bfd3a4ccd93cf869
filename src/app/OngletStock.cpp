// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/OngletStock.h"
#include "app/Images.h"

#include <algorithm>
#include <optional>

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>

#include "app/BoiteMessage.h"
#include "app/CurseurPresser.h"
#include "app/PlacementTwips.h"
#include "stock/ControleStock.h"
#include "stock/EditeurStock.h"
#include "stock/StockTimbres.h"
#include "tariffs/CodesPermanents.h"

namespace oblitrix {

namespace {

const QColor JauneClair(255, 255, 192);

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

} // namespace

struct OngletStock::Widgets
{
  explicit Widgets(QWidget* page) : placement(page) {}

  PlacementTwips placement;
  QTableWidget* grille = nullptr;
  QLineEdit* txtDataEntry = nullptr;
  QComboBox* comboDataEntry = nullptr;
  QLabel* totalEuros = nullptr;
  QLabel* totalFrancs = nullptr;
  QPushButton* imprimer = nullptr;
  bool enMiseAJour = false;
  int refusMontre = 0; // the last refused cell shown in a message box
};

OngletStock::OngletStock(StockTimbres& stock, const Tarifs& tarifs, QWidget* parent)
    : QWidget(parent), stock_(stock), tarifs_(tarifs), editeur_(new EditeurStock(stock, tarifs)),
      w_(new Widgets(this))
{
  setObjectName(QStringLiteral("OngletStock"));
  setFont(PlacementTwips::policeOnglet(font()));
  auto& place = w_->placement;
  QFont gras = font();
  gras.setBold(true);

  auto* titre = new QLabel(
      QStringLiteral("Liste des timbres disponibles, avec valeurs et quantités :"), this);
  titre->setObjectName(QStringLiteral("LabelTitreStock"));
  titre->setFont(gras);
  titre->setWordWrap(true);
  titre->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  place.placer(titre, 120, 480, 2655, 915);

  auto* aide = new QLabel(texteQt(std::string(EditeurStock::TexteAide)), this);
  aide->setObjectName(QStringLiteral("Label25"));
  aide->setWordWrap(true);
  aide->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  place.placer(aide, 120, 1500, 2595, 2475);

  // The stock grid: its heading row is the header, stamp row r is the grid's row r - 1.
  auto* g = new QTableWidget(StockTimbres::NombreLignes, StockTimbres::NombreColonnes, this);
  w_->grille = g;
  g->setObjectName(QStringLiteral("GrilleTimbres"));
  g->setAccessibleName(QStringLiteral("Liste des timbres disponibles"));
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  g->setTabKeyNavigation(false);
  g->verticalHeader()->hide();
  g->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  g->verticalHeader()->setDefaultSectionSize(PlacementTwips::pixels(255));
  g->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  g->horizontalHeader()->setSectionsClickable(false);
  g->horizontalHeader()->setHighlightSections(false);
  g->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  g->horizontalHeader()->setToolTip(QStringLiteral("Double-cliquer sur un titre pour trier"));
  QStringList entetes;
  for (int c = 0; c < StockTimbres::NombreColonnes; ++c) {
    entetes << texteQt(stock_.cellule(0, c));
    g->setColumnWidth(c, PlacementTwips::pixels(c == StockTimbres::ColonnePermanente ? 1800 : 990));
  }
  g->setHorizontalHeaderLabels(entetes);
  QPalette fond = g->palette();
  fond.setColor(QPalette::Base, JauneClair);
  g->setPalette(fond);
  for (int r = 0; r < StockTimbres::NombreLignes; ++r) {
    for (int c = 0; c < StockTimbres::NombreColonnes; ++c) {
      auto* item = new QTableWidgetItem;
      item->setTextAlignment(c == StockTimbres::ColonnePermanente
                                 ? Qt::AlignLeft | Qt::AlignVCenter
                                 : Qt::AlignRight | Qt::AlignVCenter);
      if (c == StockTimbres::ColonneQuantite) {
        item->setBackground(Qt::white);
      }
      g->setItem(r, c, item);
    }
  }
  g->setCurrentCell(0, 0);
  place.placer(g, 2820, 420, 5055, 6435);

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
    for (int i = 0; i < w_->comboDataEntry->count(); ++i) {
      largeur = std::max(largeur, mesure.horizontalAdvance(w_->comboDataEntry->itemText(i)));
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

  connect(g, &QTableWidget::currentCellChanged, this, [this](int ligne, int colonne) {
    if (!w_->enMiseAJour && ligne >= 0 && colonne >= 0) {
      const bool commis = editeur_->edition() != EditionStock::Fermee;
      editeur_->ChangerCellule(ligne + 1, colonne);
      apresCommit(commis, false);
    }
  });
  connect(g, &QTableWidget::cellClicked, this, [this](int ligne, int colonne) {
    const bool commis = editeur_->edition() != EditionStock::Fermee;
    editeur_->Cliquer(ligne + 1, colonne);
    apresCommit(commis, true);
  });
  connect(g, &QTableWidget::cellDoubleClicked, this, [this](int, int colonne) { trier(colonne); });
  connect(g->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, &OngletStock::trier);
  connect(g->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { placerEditeurs(); });
  connect(g->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { placerEditeurs(); });
  g->installEventFilter(this);

  auto* labelValeur = new QLabel(QStringLiteral("Valeur du stock :"), this);
  labelValeur->setObjectName(QStringLiteral("LabelValeurStock"));
  labelValeur->setWordWrap(true);
  labelValeur->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  place.placer(labelValeur, 180, 6240, 945, 555);

  auto total = [&](const QString& nom, const QString& accessible, int y, const QString& unite) {
    auto* label = new QLabel(this);
    label->setObjectName(nom);
    label->setAccessibleName(accessible);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    place.placer(label, 1140, y, 1275, 255);
    auto* labelUnite = new QLabel(unite, this);
    labelUnite->setObjectName(nom + QStringLiteral("Unite"));
    place.placer(labelUnite, 2460, y, 240, 255);
    return label;
  };
  w_->totalEuros = total(QStringLiteral("TotalEuros"), QStringLiteral("Valeur du stock en euros"),
                         6180, QStringLiteral("€"));
  w_->totalFrancs = total(QStringLiteral("TotalFrancs"),
                          QStringLiteral("Valeur du stock en francs"), 6540, QStringLiteral("F"));

  w_->imprimer = new QPushButton(this);
  w_->imprimer->setObjectName(QStringLiteral("ImprimerStock"));
  w_->imprimer->setIcon(Images::icone(QStringLiteral(":/images/imprimer-grand.png")));
  w_->imprimer->setIconSize(QSize(64, 64));
  w_->imprimer->setToolTip(QStringLiteral("Imprimer la liste des timbres en stock"));
  w_->imprimer->setAccessibleName(w_->imprimer->toolTip());
  w_->imprimer->setCursor(CurseurPresser());
  place.placer(w_->imprimer, 7980, 5760, 1275, 1095);
  connect(w_->imprimer, &QPushButton::clicked, this, &OngletStock::imprimerStockDemande);

  auto* historique = new QPushButton(QStringLiteral("Dernières\ndiminutions"), this);
  historique->setObjectName(QStringLiteral("HistoriqueDiminutions"));
  historique->setToolTip(QStringLiteral("Afficher les dernières diminutions du stock"));
  historique->setAccessibleName(historique->toolTip());
  historique->setCursor(CurseurPresser());
  place.placer(historique, 7980, 5040, 1275, 600);
  connect(historique, &QPushButton::clicked, this, &OngletStock::historiqueDemande);
  // The stock to and from a spreadsheet, beside the grid above the print button.
  auto echange = [&](const QString& nom, const QString& texte, const QString& aide, int y) {
    auto* bouton = new QPushButton(texte, this);
    bouton->setObjectName(nom);
    bouton->setToolTip(aide);
    bouton->setCursor(CurseurPresser());
    place.placer(bouton, 7980, y, 1275, 420);
    return bouton;
  };
  connect(echange(QStringLiteral("ExporterStock"), QStringLiteral("Exporter…"),
                  QStringLiteral("Enregistrer le stock dans un fichier CSV pour un tableur"), 420),
          &QPushButton::clicked, this, &OngletStock::exporterStockDemande);
  connect(echange(QStringLiteral("ImporterStock"), QStringLiteral("Importer…"),
                  QStringLiteral("Remplacer le stock par celui d'un fichier CSV, après un aperçu"),
                  900),
          &QPushButton::clicked, this, &OngletStock::importerStockDemande);

  rafraichir();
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
  QTableWidget* g = w_->grille;
  for (int r = 1; r <= StockTimbres::NombreLignes; ++r) {
    // A refused row is shown as the file holds it, in red, its reason in the tool tip.
    const std::optional<RefusLigneStock> refus = RefusDeLaLigne(stock_.ligne(r));
    const QString infobulle =
        refus
            ? QStringLiteral("Ligne refusée, gardée telle quelle et non utilisée : %1 (colonne %2)")
                  .arg(texteQt(refus->raison), texteQt(NomColonneStock(refus->colonne)))
            : QString();
    for (int c = 0; c < StockTimbres::NombreColonnes; ++c) {
      const QString texte = texteQt(stock_.cellule(r, c));
      QTableWidgetItem* item = g->item(r - 1, c);
      if (item->text() != texte) {
        item->setText(texte);
      }
      if (item->toolTip() != infobulle) {
        item->setToolTip(infobulle);
        item->setForeground(refus ? QBrush(Qt::darkRed) : QBrush());
      }
    }
  }
  w_->totalEuros->setText(texteQt(stock_.TotalEuros()));
  w_->totalFrancs->setText(texteQt(stock_.TotalFrancs()));
  // A label named for screen readers no longer gives its text: the amount goes in the
  // description.
  w_->totalEuros->setAccessibleDescription(w_->totalEuros->text() + QStringLiteral(" €"));
  w_->totalFrancs->setAccessibleDescription(w_->totalFrancs->text() + QStringLiteral(" F"));
  if (editeur_->ligneCourante() >= 1) {
    g->setCurrentCell(editeur_->ligneCourante() - 1, editeur_->colonneCourante());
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
      w_->grille->model()->index(editeur_->ligneCourante() - 1, editeur_->colonneCourante());
  if (!index.isValid()) {
    return;
  }
  const QRect cellule = w_->grille->visualRect(index);
  if (w_->txtDataEntry->isVisible()) {
    w_->txtDataEntry->setGeometry(cellule);
  }
  if (w_->comboDataEntry->isVisible()) {
    w_->comboDataEntry->setGeometry(cellule.x(), cellule.y(), cellule.width(),
                                    w_->comboDataEntry->sizeHint().height());
  }
}

void OngletStock::showEvent(QShowEvent* evenement)
{
  w_->placement.suivreOnglets();
  QWidget::showEvent(evenement);
}

bool OngletStock::eventFilter(QObject* objet, QEvent* evenement)
{
  if (w_->enMiseAJour) {
    return QWidget::eventFilter(objet, evenement);
  }
  if (objet == w_->grille) {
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
