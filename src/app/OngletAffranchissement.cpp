// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/OngletAffranchissement.h"

#include "app/BoiteMessage.h"
#include "app/ColonnesProportionnelles.h"
#include "app/CurseurPresser.h"
#include "app/ModeleDetail.h"
#include "app/ModeleSoluces.h"
#include "app/Polices.h"
#include "app/Teintes.h"
#include "base/Nombres.h"
#include "solver/Solveur.h"
#include "stock/StockTimbres.h"
#include "tariffs/Affranchissement.h"
#include "tariffs/Destinations.h"
#include "ui_OngletAffranchissement.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QShortcut>
#include <QTimer>
#include <utility>

namespace oblitrix {

namespace {

// The weight and the price are half as large again as the other texts; "Affranchissement
// impossible" more than twice.
constexpr double FacteurPoidsPrix = 1.5;
constexpr double FacteurImpossible = 2.25;
// The launch command is about three lines of text high.
constexpr double LignesLancer = 2.7;
// Rows the detail shows at least; the solutions list, which gives room to the message of the
// exact search's fallback above it, two fewer.
constexpr int LignesDetailMinimum = 8;
constexpr int LignesSolutionsMinimum = LignesDetailMinimum - 2;

// Whether a command changed a stamp row.
bool stockChange(const StockTimbres& avant, const StockTimbres& apres)
{
  for (int r = 1; r <= StockTimbres::NombreLignes; ++r) {
    if (avant.ligne(r) != apres.ligne(r)) {
      return true;
    }
  }
  return false;
}

QString texte(const std::string& s)
{
  return QString::fromStdString(s);
}

} // namespace

OngletAffranchissement::OngletAffranchissement(Affranchissement& affranchissement, Solveur& solveur,
                                               const Destinations& destinations, QWidget* parent)
    : QWidget(parent), affranchissement_(affranchissement), solveur_(solveur),
      destinations_(destinations), ui_(std::make_unique<Ui::OngletAffranchissement>())
{
  ui_->setupUi(this);
  optionPays_ = {ui_->OptionPays0, ui_->OptionPays1, ui_->OptionPays2};
  optionFormat_ = {ui_->OptionFormat0, ui_->OptionFormat1};
  optionEnvoi_ = {ui_->OptionEnvoi0, ui_->OptionEnvoi1, ui_->OptionEnvoi2, ui_->OptionEnvoi3};
  choixR_ = {ui_->ChoixR0, ui_->ChoixR1, ui_->ChoixR2, ui_->ChoixR3, ui_->ChoixR4};

  // What the rules hide keeps its place: the other controls do not move under the pointer.
  for (QWidget* w : std::initializer_list<QWidget*>{
           ui_->FrameRecommande, ui_->OptionEnvoi2, ui_->OptionEnvoi3, ui_->Image11, ui_->Image12,
           ui_->Image13, ui_->Lancer, ui_->Label23, ui_->GrilleRésultat, ui_->Label15,
           ui_->Imprimersolution, ui_->CommandeRésultat, ui_->Libelsoluce0, ui_->Libelsoluce1,
           ui_->Libelsoluce2, ui_->Libelsoluce3, ui_->Libelsoluce4, ui_->Libelsoluce5}) {
    QSizePolicy politique = w->sizePolicy();
    politique.setRetainSizeWhenHidden(true);
    w->setSizePolicy(politique);
  }

  groupePays_ = new QButtonGroup(this);
  groupeFormat_ = new QButtonGroup(this);
  groupeEnvoi_ = new QButtonGroup(this);
  groupeNiveau_ = new QButtonGroup(this);
  const auto grouper = [](QButtonGroup* groupe, const auto& options) {
    for (std::size_t i = 0; i < options.size(); ++i) {
      groupe->addButton(options[i], static_cast<int>(i));
      options[i]->setCursor(Qt::UpArrowCursor);
    }
  };
  grouper(groupePays_, optionPays_);
  grouper(groupeFormat_, optionFormat_);
  grouper(groupeEnvoi_, optionEnvoi_);
  grouper(groupeNiveau_, choixR_);
  relierOptions(groupePays_, [this](int id) { affranchissement_.ClicPays(static_cast<Pays>(id)); });
  relierOptions(groupeFormat_,
                [this](int id) { affranchissement_.ClicFormat(static_cast<Format>(id)); });
  relierOptions(groupeEnvoi_,
                [this](int id) { affranchissement_.ClicEnvoi(static_cast<Envoi>(id)); });
  // The legends follow the tariffs (Lettre verte or books abroad on the third option).
  for (std::size_t i = 0; i < optionEnvoi_.size(); ++i) {
    optionEnvoi_[i]->setText(texte(affranchissement_.LegendeEnvoi(static_cast<Envoi>(i))));
  }
  ui_->LabelRepliGlouton->setText(texte(std::string(Solveur::LibelleRepliGlouton)));
  relierOptions(groupeNiveau_, [this](int id) { affranchissement_.ClicNiveau(id); });

  relierImage(ui_->Image3, 3);
  relierImage(ui_->Image4, 4);
  relierImage(ui_->Image5, 5);
  relierImage(ui_->Image6, 6);
  relierImage(ui_->Image7, 7);
  relierImage(ui_->Image8, 8);
  relierImage(ui_->Image11, 11);
  relierImage(ui_->Image12, 12);
  relierImage(ui_->Image13, 13);

  connect(ui_->ComboDomTom, &QComboBox::activated, this, [this](int index) {
    evenement([this, index] { affranchissement_.ChoisirDomTom(index); });
  });
  connect(ui_->ComboInternational, &QComboBox::activated, this, [this](int index) {
    evenement([this, index] { affranchissement_.ChoisirInternational(index); });
  });
  ui_->calculatrice->setCursor(Qt::UpArrowCursor);
  connect(ui_->calculatrice, &QToolButton::clicked, this,
          &OngletAffranchissement::calculatriceCliquee);

  ui_->CheckRecommande->setCursor(Qt::UpArrowCursor);
  // Mouse, keyboard, accessibility or code: every change of the box reaches the item.
  connect(ui_->CheckRecommande, &QCheckBox::toggled, this, [this](bool coche) {
    if (!enRafraichissement_) {
      evenement([this, coche] { affranchissement_.ClicRecommande(coche); });
    }
  });

  ui_->Poids->installEventFilter(this);
  connect(ui_->Poids, &QLineEdit::textChanged, this, [this](const QString& t) {
    if (!enRafraichissement_) {
      evenement([this, t] { affranchissement_.ChangerPoids(t.toStdString()); });
    }
  });
  ui_->Lancer->setCursor(CurseurPresser());
  connect(ui_->Lancer, &QPushButton::clicked, this,
          [this] { evenement([this] { affranchissement_.ClicLancer(); }); });

  relierSolutions();
  appliquerPolice();
  appliquerCouleurs();
  remplirListes();
  rafraichir();
}

OngletAffranchissement::~OngletAffranchissement() = default;

void OngletAffranchissement::relierImage(QToolButton* image, int numero)
{
  image->setCursor(CurseurPresser());
  connect(image, &QToolButton::clicked, this,
          [this, numero] { evenement([this, numero] { affranchissement_.ClicImage(numero); }); });
}

void OngletAffranchissement::relierSolutions()
{
  QTableView* soluces = ui_->GrilleSoluces;
  modeleSoluces_ = new ModeleSoluces(solveur_.liste(), this);
  soluces->setModel(modeleSoluces_);
  soluces->horizontalHeader()->setSectionsClickable(true);
  new ColonnesProportionnelles(soluces, {62, 58, 72});
  connect(soluces->horizontalHeader(), &QHeaderView::sectionClicked, this,
          [this](int colonne) { evenement([this, colonne] { solveur_.ClicListe(0, colonne); }); });
  // The mouse and the keyboard move through the list alike.
  connect(soluces->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& courant) {
            if (enRafraichissement_ || !courant.isValid() ||
                courant.row() + 1 == solveur_.ligneSelectionnee()) {
              return;
            }
            evenement([this, courant] { solveur_.ClicListe(courant.row() + 1, courant.column()); });
          });

  QTableView* detail = ui_->GrilleRésultat;
  modeleDetail_ = new ModeleDetail(solveur_.detail(), this);
  detail->setModel(modeleDetail_);
  detail->horizontalHeader()->setSectionsClickable(false);
  new ColonnesProportionnelles(detail, {700, 700, 700, 800});

  ui_->Imprimersolution->setCursor(CurseurPresser());
  connect(ui_->Imprimersolution, &QToolButton::clicked, this,
          &OngletAffranchissement::imprimerSolutionDemande);

  ui_->CommandeRésultat->setCursor(CurseurPresser());
  connect(ui_->CommandeRésultat, &QPushButton::clicked, this, [this] {
    const StockTimbres avant = solveur_.stock();
    evenement([this] {
      // A refusal has been shown in its own message box.
      (void)solveur_.CommandeResultatClick(
          [this](std::string_view question, std::string_view titre) {
            return BoiteMessage::afficher(window(), QMessageBox::Question,
                                          texte(std::string(titre)), texte(std::string(question)),
                                          QMessageBox::Yes | QMessageBox::No,
                                          QMessageBox::Yes) == QMessageBox::Yes;
          });
    });
    if (suiteDiminution_ && stockChange(avant, solveur_.stock())) {
      suiteDiminution_(avant);
    }
    emit stockDiminue();
  });

  ui_->AnnulerDiminution->setCursor(CurseurPresser());
  connect(ui_->AnnulerDiminution, &QPushButton::clicked, this,
          &OngletAffranchissement::annulationDemandee);
  ui_->AjouterAuLot->setCursor(CurseurPresser());
  connect(ui_->AjouterAuLot, &QPushButton::clicked, this,
          [this] { emit ajouterAuLotDemande(ui_->NombreLot->value()); });
  auto* raccourci = new QShortcut(QKeySequence::Undo, this);
  raccourci->setObjectName(QStringLiteral("RaccourciAnnuler"));
  raccourci->setContext(Qt::WidgetWithChildrenShortcut);
  connect(raccourci, &QShortcut::activated, this, &OngletAffranchissement::annulationDemandee);
}

void OngletAffranchissement::appliquerPolice()
{
  const QFont base = font();
  QFont gras = base;
  gras.setBold(true);
  const QFont grand = Polices::agrandie(gras, FacteurPoidsPrix);
  const QFontMetrics mesure(grand);
  // Room for five digits in the weight, for a price of thousands of euros.
  const int marge = 2 * (ui_->Poids->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 3);
  ui_->Poids->setFixedWidth(mesure.horizontalAdvance(QStringLiteral("00000")) + marge);
  ui_->Prix->setFixedWidth(mesure.horizontalAdvance(QStringLiteral("0000,00")) + marge);
  ui_->Poids->setFont(grand);
  ui_->Prix->setFont(grand);
  ui_->Lancer->setMinimumHeight(static_cast<int>(QFontMetrics(base).height() * LignesLancer));

  const int ligne = QFontMetrics(base).height() + 4;
  for (QTableView* grille : {ui_->GrilleSoluces, ui_->GrilleRésultat}) {
    Polices::ajusterLignes(grille);
  }
  const int entete = ui_->GrilleSoluces->horizontalHeader()->sizeHint().height();
  ui_->GrilleSoluces->setMinimumHeight(entete + LignesSolutionsMinimum * ligne + 4);
  ui_->GrilleRésultat->setMinimumHeight(entete + LignesDetailMinimum * ligne + 4);
  // Both grids as wide as their captions need, at least.
  const int caracteres = QFontMetrics(base).averageCharWidth();
  ui_->GrilleSoluces->setMinimumWidth(caracteres * 26);
  ui_->GrilleRésultat->setMinimumWidth(caracteres * 26);
}

void OngletAffranchissement::appliquerCouleurs()
{
  // The weight on pale yellow, the price in yellow on red: colours of their own, their texts
  // readable on a dark desktop too. A weight the program cannot read turns its field pink.
  QPalette poids = ui_->Poids->palette();
  poidsMarque_ = affranchissement_.PoidsRefuse();
  const QColor fond =
      Teintes::fond(palette(), poidsMarque_ ? QColor(0xff, 0xc8, 0xc8) : QColor(0xff, 0xff, 0xe1));
  for (const auto groupe : {QPalette::Active, QPalette::Inactive}) {
    poids.setColor(groupe, QPalette::Base, fond);
  }
  ui_->Poids->setPalette(poids);
  QPalette prix = ui_->Prix->palette();
  for (const auto groupe : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    prix.setColor(groupe, QPalette::Base, QColor(0xc0, 0x00, 0x00));
    prix.setColor(groupe, QPalette::Text, QColor(0xff, 0xff, 0x00));
  }
  ui_->Prix->setPalette(prix);
}

void OngletAffranchissement::changeEvent(QEvent* evenement)
{
  QWidget::changeEvent(evenement);
  if (evenement->type() == QEvent::FontChange) {
    appliquerPolice();
    rafraichir();
  } else if (evenement->type() == QEvent::PaletteChange) {
    appliquerCouleurs();
  }
}

void OngletAffranchissement::relierOptions(QButtonGroup* groupe,
                                           const std::function<void(int)>& action)
{
  // An option chosen by the mouse, the keyboard, the accessibility layer or code is handled as
  // its state changes; a click on the option already chosen changes nothing and is handled as
  // the click it is. The click that follows a change in the same call is not handled twice.
  connect(groupe, &QButtonGroup::idToggled, this, [this, action](int id, bool coche) {
    if (!coche || enRafraichissement_) {
      return;
    }
    optionBasculee_ = true;
    QTimer::singleShot(0, this, [this] { optionBasculee_ = false; });
    evenement([action, id] { action(id); });
  });
  connect(groupe, &QButtonGroup::idClicked, this, [this, action](int id) {
    if (std::exchange(optionBasculee_, false)) {
      return;
    }
    evenement([action, id] { action(id); });
  });
}

void OngletAffranchissement::evenement(const std::function<void()>& action)
{
  action();
  rafraichir();
}

void OngletAffranchissement::remplirListes()
{
  const QSignalBlocker b1(ui_->ComboDomTom);
  const QSignalBlocker b2(ui_->ComboInternational);
  // Each list in one insertion, which its model makes in one go.
  const auto noms = [](const auto& destinations) {
    QStringList liste;
    liste.reserve(static_cast<qsizetype>(destinations.size()));
    for (const auto& d : destinations) {
      liste.append(texte(d.Nom));
    }
    return liste;
  };
  ui_->ComboDomTom->clear();
  ui_->ComboDomTom->addItems(noms(destinations_.ComboDomTom));
  ui_->ComboInternational->clear();
  ui_->ComboInternational->addItems(noms(destinations_.ComboInternational));
}

void OngletAffranchissement::rafraichir()
{
  enRafraichissement_ = true;
  const ObjetPostal& objet = affranchissement_.objet();

  optionPays_[static_cast<int>(objet.pays)]->setChecked(true);
  optionFormat_[static_cast<int>(objet.format)]->setChecked(true);
  optionEnvoi_[static_cast<int>(objet.envoi)]->setChecked(true);
  if (ui_->ComboDomTom->currentIndex() != objet.indexDomTom) {
    ui_->ComboDomTom->setCurrentIndex(objet.indexDomTom);
  }
  if (ui_->ComboInternational->currentIndex() != objet.indexInternational) {
    ui_->ComboInternational->setCurrentIndex(objet.indexInternational);
  }

  optionEnvoi_[2]->setText(texte(affranchissement_.LegendeOption2()));
  optionEnvoi_[2]->setVisible(affranchissement_.Option2Visible());
  ui_->Image11->setVisible(affranchissement_.Image11Visible());
  ui_->Image12->setVisible(affranchissement_.Image12Visible());
  optionEnvoi_[3]->setVisible(affranchissement_.SuivieVisible());
  ui_->Image13->setVisible(affranchissement_.SuivieVisible());

  ui_->FrameRecommande->setVisible(affranchissement_.FrameRecommandeVisible());
  ui_->CheckRecommande->setChecked(objet.recommande);
  const auto& niveaux = affranchissement_.ChoixR();
  for (int i = 0; i < 5; ++i) {
    choixR_[i]->setText(texte(niveaux[i].libelle));
    choixR_[i]->setToolTip(texte(niveaux[i].infobulle));
    choixR_[i]->setVisible(niveaux[i].visible);
  }
  if (objet.indexNiveau >= 0 && objet.indexNiveau < 5) {
    choixR_[objet.indexNiveau]->setChecked(true);
  }

  const QString poids = texte(objet.poids);
  if (ui_->Poids->text() != poids) {
    ui_->Poids->setText(poids);
  }
  // A weight refused is marked, and says why to the pointer and to a screen reader; the
  // message itself is shown where the price's detail would be.
  if (affranchissement_.PoidsRefuse() != poidsMarque_) {
    appliquerCouleurs();
  }
  const QString pourquoi = poidsMarque_ ? texte(affranchissement_.poidsLu().message) : QString();
  ui_->Poids->setToolTip(pourquoi);
  ui_->Poids->setAccessibleDescription(pourquoi);
  QFont gras = font();
  gras.setBold(true);
  // A weight or a price longer than its field takes a smaller size rather than being cut.
  Polices::ajusterALaLargeur(ui_->Poids, gras, FacteurPoidsPrix,
                             QString(poids).remove(QLatin1Char(' ')), ui_->Poids->width() - 6);
  ui_->Prix->setText(texte(affranchissement_.Prix()));
  ui_->Prix->setAccessibleDescription(ui_->Prix->text().isEmpty() ||
                                              affranchissement_.RaisonDuRefus() !=
                                                  Affranchissement::Refus::Aucune
                                          ? ui_->Prix->text()
                                          : ui_->Prix->text() + QStringLiteral(" €"));
  Polices::ajusterALaLargeur(ui_->Prix, gras, FacteurPoidsPrix,
                             ui_->Prix->text().remove(QLatin1Char(' ')), ui_->Prix->width() - 6);
  ui_->Lancer->setVisible(solveur_.LancerVisible());
  // Only a priced item can join a batch.
  ui_->AjouterAuLot->setEnabled(ValeurNumerique(affranchissement_.Prix()) > 0.0);

  const ZoneSolution& zone = affranchissement_.zone();
  const std::array<QLabel*, 6> libelsoluce{ui_->Libelsoluce0, ui_->Libelsoluce1, ui_->Libelsoluce2,
                                           ui_->Libelsoluce3, ui_->Libelsoluce4, ui_->Libelsoluce5};
  for (std::size_t i = 0; i < libelsoluce.size(); ++i) {
    libelsoluce[i]->setText(texte(zone.Libelsoluce[i].texte));
    libelsoluce[i]->setVisible(zone.Libelsoluce[i].visible);
    // The figures carry their caption as accessible name (the form's) and their value as
    // description, which a screen reader reads after the name.
    if (i % 2 == 1) {
      libelsoluce[i]->setAccessibleDescription(libelsoluce[i]->text());
    }
  }
  ui_->Label15->setText(texte(zone.Label15));
  Polices::ajusterALaLargeur(ui_->Label15, gras, FacteurImpossible, ui_->Label15->text(),
                             ui_->GrilleRésultat->width() - 8);
  ui_->GrilleRésultat->setVisible(zone.GrilleResultatVisible);
  ui_->Label15->setVisible(!zone.GrilleResultatVisible);
  ui_->Label23->setVisible(zone.Label23Visible);
  ui_->CommandeRésultat->setVisible(zone.CommandeResultatVisible);
  ui_->Imprimersolution->setVisible(zone.ImprimersolutionVisible);
  ui_->RaisonRefus->setText(texte(zone.RaisonRefus));
  ui_->RaisonRefus->setVisible(!zone.GrilleResultatVisible && !zone.RaisonRefus.empty());
  ui_->LabelRepliGlouton->setVisible(solveur_.RepliGlouton());
  ui_->LabelRepliGlouton->setToolTip(texte(solveur_.AvisRepliGlouton()));

  rafraichirGrilles();
  // What was shown or hidden takes its place now, not at the next turn of the event loop.
  layout()->activate();
  enRafraichissement_ = false;
}

void OngletAffranchissement::rafraichirGrilles()
{
  modeleSoluces_->actualiser();
  modeleDetail_->actualiser();
  QTableView* soluces = ui_->GrilleSoluces;
  const int ligne = solveur_.ligneSelectionnee() - 1;
  if (ligne >= 0 && ligne < modeleSoluces_->rowCount()) {
    const int colonne = std::max(soluces->currentIndex().column(), 0);
    const QModelIndex courant = modeleSoluces_->index(ligne, colonne);
    if (soluces->currentIndex() != courant) {
      soluces->selectionModel()->setCurrentIndex(courant, QItemSelectionModel::ClearAndSelect |
                                                              QItemSelectionModel::Rows);
    }
    soluces->scrollTo(courant);
  } else if (soluces->currentIndex().isValid()) {
    soluces->selectionModel()->clear();
  }
}

void OngletAffranchissement::keyPressEvent(QKeyEvent* evenement)
{
  // Enter anywhere on the tab is the launch, as long as the launch is offered.
  if ((evenement->key() == Qt::Key_Return || evenement->key() == Qt::Key_Enter) &&
      ui_->Lancer->isVisible() && ui_->Lancer->isEnabled()) {
    ui_->Lancer->animateClick();
    evenement->accept();
    return;
  }
  QWidget::keyPressEvent(evenement);
}

bool OngletAffranchissement::eventFilter(QObject* objet, QEvent* evenement)
{
  if (objet == ui_->Poids) {
    if (evenement->type() == QEvent::FocusIn) {
      // After the press that gave the focus, so that the click does not undo the selection.
      QTimer::singleShot(0, ui_->Poids, [this] { ui_->Poids->selectAll(); });
    } else if (evenement->type() == QEvent::MouseButtonPress) {
      poidsToutChoisi_ =
          !ui_->Poids->text().isEmpty() && ui_->Poids->selectedText() == ui_->Poids->text();
    } else if (evenement->type() == QEvent::MouseButtonRelease) {
      // A click into the field, focused or not, chooses its whole text, so that a new weight
      // replaces the old one instead of landing in its middle; a second click places the
      // cursor, a drag chooses what it covers.
      if (static_cast<QMouseEvent*>(evenement)->button() == Qt::LeftButton && !poidsToutChoisi_ &&
          !ui_->Poids->hasSelectedText()) {
        ui_->Poids->selectAll();
      }
    } else if (evenement->type() == QEvent::FocusOut) {
      // Only a move of the focus inside the window leaves the field; another window or a
      // list's popup coming up does not.
      const auto raison = static_cast<QFocusEvent*>(evenement)->reason();
      if (raison != Qt::ActiveWindowFocusReason && raison != Qt::PopupFocusReason) {
        this->evenement([this] { affranchissement_.PoidsPerdFocus(); });
      }
    }
    return false;
  }
  return QWidget::eventFilter(objet, evenement);
}

} // namespace oblitrix
