// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/OngletTarifs.h"
#include "app/Images.h"

#include <algorithm>
#include <array>
#include <optional>

#include <QFontMetrics>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>

#include "app/BoiteMessage.h"
#include "app/CurseurPresser.h"
#include "app/PlacementTwips.h"
#include "editor/EditeurTarifs.h"
#include "tariffs/AncienneteTarifs.h"
#include "tariffs/Destinations.h"
#include "tariffs/Plateforme.h"
#include "tariffs/Tarifs.h"

namespace oblitrix {

namespace {

const QColor JauneClair(255, 255, 192);
constexpr std::array<const char*, NombreGrillesTarifs> Legendes = {"Lettre rapide et suivie",
                                                                   "Lettre économique et livre",
                                                                   "Lettre verte",
                                                                   "Colis rapide",
                                                                   "Colis économique",
                                                                   "Zone"};

// logo 0 to 6: letter, parcel, rapide, économique, verte, books, tracked.
constexpr std::array<const char*, NombreLogos> ImagesLogos = {
    ":/images/logo-lettre.png",     ":/images/logo-colis.png", ":/images/logo-rapide.png",
    ":/images/logo-economique.png", ":/images/logo-verte.png", ":/images/logo-livre.png",
    ":/images/logo-suivie.png"};
// The format pictures share the first place, the services the second, the rest the third.
constexpr std::array<int, NombreLogos> PlaceLogos = {0, 0, 1, 1, 1, 2, 2};

QString texteQt(const std::string& texte)
{
  return QString::fromStdString(texte);
}

GrilleTarifs grilleDe(int index)
{
  return static_cast<GrilleTarifs>(index);
}

// A printable character, or Enter or backspace: the keys that reach the editor's filter.
bool toucheCaractere(const QKeyEvent* e)
{
  if (e->text().isEmpty() || (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    return false;
  }
  const char32_t c = e->text().toUcs4().value(0);
  return c == U'\r' || c == U'\b' || (c >= 0x20 && c != 0x7F);
}

} // namespace

// The editor's click sound goes out as the tab's signal.
class OngletTarifs::Son final : public Plateforme
{
public:
  explicit Son(OngletTarifs* onglet) : onglet_(onglet) {}
  void SonBouton() override { emit onglet_->clic(); }
  void DonnerFocus(std::string_view) override {}
  void PointeurOccupe(bool) override {}
  void Message(std::string_view, std::string_view) override {}

private:
  OngletTarifs* onglet_;
};

struct OngletTarifs::Widgets
{
  explicit Widgets(QWidget* page) : placement(page) {}

  PlacementTwips placement;
  std::array<QLabel*, NombreLogos> logos{};
  QPushButton* sauve = nullptr;
  QLineEdit* datetarif = nullptr;
  QPushButton* imprimer = nullptr;
  QTabWidget* onglets = nullptr;
  std::array<QTableWidget*, NombreGrillesTarifs> grilles{};
  QLineEdit* txtDataEntry2 = nullptr;
  bool enMiseAJour = false;
  int refusMontre = 0; // the last refused cell shown in a message box

  // Below the date: tariffs out of date with the update command, a prepared set that waits.
  QLabel* avertissement = nullptr;
  QPushButton* mettreAJour = nullptr;
  QLabel* aVenir = nullptr;
  std::optional<DateCivile> aujourdhui;
  EtatTarifsAVenir etatAVenir;

  int indexGrille(const QObject* objet) const
  {
    for (int i = 0; i < NombreGrillesTarifs; ++i) {
      if (grilles[static_cast<std::size_t>(i)] == objet) {
        return i;
      }
    }
    return -1;
  }
  QTableWidget* grille(GrilleTarifs g) const { return grilles[static_cast<std::size_t>(g)]; }
};

OngletTarifs::OngletTarifs(Tarifs& tarifs, Destinations& destinations,
                           const QString& dossierDonnees, QWidget* parent)
    : QWidget(parent), tarifs_(tarifs), destinations_(destinations), son_(new Son(this)),
      editeur_(new EditeurTarifs(tarifs, destinations, dossierDonnees.toStdString(), *son_)),
      w_(new Widgets(this))
{
  setObjectName(QStringLiteral("OngletTarifs"));
  setFont(PlacementTwips::policeOnglet(font()));
  auto& place = w_->placement;

  for (int i = 0; i < NombreLogos; ++i) {
    auto* logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("logo%1").arg(i));
    logo->setPixmap(Images::icone(QString::fromLatin1(ImagesLogos[static_cast<std::size_t>(i)]))
                        .pixmap(QSize(27, 27)));
    logo->setAlignment(Qt::AlignCenter);
    place.placer(logo, 120 + 525 * PlaceLogos[static_cast<std::size_t>(i)], 330, 405, 405);
    w_->logos[static_cast<std::size_t>(i)] = logo;
  }

  w_->sauve = new QPushButton(QStringLiteral("Sauvegarder les tarifs"), this);
  w_->sauve->setObjectName(QStringLiteral("BoutonSauveTarifs"));
  w_->sauve->setAccessibleName(w_->sauve->text());
  w_->sauve->setStyleSheet(
      QStringLiteral("QPushButton { background-color: rgb(192, 255, 192); "
                     "border: 1px solid gray; }"
                     "QPushButton:pressed { background-color: rgb(160, 224, 160); }"));
  place.placer(w_->sauve, 3000, 360, 2835, 315);
  w_->sauve->hide();
  connect(w_->sauve, &QPushButton::clicked, this, [this] {
    const Statut statut = editeur_->BoutonSauveTarifs([this](const QuestionOuiNon& question) {
      return BoiteMessage::afficher(this, QMessageBox::Question, texteQt(question.titre),
                                    texteQt(question.texte), QMessageBox::Yes | QMessageBox::No,
                                    QMessageBox::No) == QMessageBox::Yes;
    });
    afficher(false);
    montrerEchec(statut);
  });

  // The date is read from the files and written back with them; it is not edited here.
  w_->datetarif = new QLineEdit(this);
  w_->datetarif->setObjectName(QStringLiteral("Datetarif"));
  w_->datetarif->setAccessibleName(QStringLiteral("Date des tarifs"));
  w_->datetarif->setReadOnly(true);
  w_->datetarif->setAlignment(Qt::AlignCenter);
  // The date line of the shipped files is a sentence: the field reaches left to the save
  // command's end so that it shows whole.
  QFont etroiteDate = w_->datetarif->font();
  etroiteDate.setStretch(QFont::SemiCondensed);
  w_->datetarif->setFont(etroiteDate);
  place.placer(w_->datetarif, 5880, 360, 8475 - 5880, 285);

  QPalette rouge = palette();
  rouge.setColor(QPalette::WindowText, QColor(176, 0, 0));
  w_->avertissement = new QLabel(this);
  w_->avertissement->setObjectName(QStringLiteral("AvertissementTarifs"));
  w_->avertissement->setPalette(rouge);
  QFont gras = w_->avertissement->font();
  gras.setBold(true);
  w_->avertissement->setFont(gras);
  w_->avertissement->hide();
  w_->mettreAJour = new QPushButton(QStringLiteral("Mettre à jour les tarifs"), this);
  w_->mettreAJour->setObjectName(QStringLiteral("MettreAJourTarifs"));
  w_->mettreAJour->setCursor(CurseurPresser());
  w_->mettreAJour->hide();
  connect(w_->mettreAJour, &QPushButton::clicked, this, &OngletTarifs::miseAJourDemandee);
  w_->aVenir = new QLabel(this);
  w_->aVenir->setObjectName(QStringLiteral("TarifsAVenir"));
  w_->aVenir->hide();

  w_->imprimer = new QPushButton(this);
  w_->imprimer->setObjectName(QStringLiteral("ImprimerTarif"));
  w_->imprimer->setIcon(Images::icone(QStringLiteral(":/images/imprimer.png")));
  w_->imprimer->setIconSize(QSize(28, 28));
  w_->imprimer->setCursor(CurseurPresser());
  place.placer(w_->imprimer, 8580, 390, 735, 555);
  connect(w_->imprimer, &QPushButton::clicked, this, &OngletTarifs::imprimerTarifDemande);

  w_->onglets = new QTabWidget(this);
  w_->onglets->setObjectName(QStringLiteral("OngletsTarifs"));
  w_->onglets->setAccessibleName(QStringLiteral("Tables des tarifs"));
  w_->onglets->setDocumentMode(false);
  // Six captions in the width of the tab: a narrower face keeps them on one row.
  QFont etroite = w_->onglets->tabBar()->font();
  etroite.setStretch(QFont::Condensed);
  w_->onglets->tabBar()->setFont(etroite);
  w_->onglets->tabBar()->setExpanding(false);
  place.placer(w_->onglets, 60, 720, 9255, 6255);
  for (int i = 0; i < NombreGrillesTarifs; ++i) {
    auto* g = new QTableWidget;
    g->setObjectName(texteQt(std::string(NomGrille(grilleDe(i)))));
    g->setAccessibleName(QString::fromUtf8(Legendes[static_cast<std::size_t>(i)]));
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setTabKeyNavigation(false);
    g->verticalHeader()->hide();
    g->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    g->verticalHeader()->setDefaultSectionSize(PlacementTwips::pixels(255));
    QHeaderView* entete = g->horizontalHeader();
    entete->setSectionResizeMode(QHeaderView::Fixed);
    entete->setSectionsClickable(false);
    entete->setHighlightSections(false);
    entete->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    QPalette fond = g->palette();
    fond.setColor(QPalette::Base, JauneClair);
    g->setPalette(fond);
    g->installEventFilter(this);
    w_->grilles[static_cast<std::size_t>(i)] = g;
    w_->onglets->addTab(g, QString::fromUtf8(Legendes[static_cast<std::size_t>(i)]));

    connect(g, &QTableWidget::currentCellChanged, this, [this, i](int ligne, int colonne) {
      if (!w_->enMiseAJour && ligne >= 0 && colonne >= 0) {
        editeur_->ChoisirCellule(grilleDe(i), ligne + 1, colonne);
        afficher(false);
      }
    });
    connect(g, &QTableWidget::cellClicked, this, [this, i](int ligne, int colonne) {
      editeur_->CliquerCellule(grilleDe(i), ligne + 1, colonne);
      afficher(true);
    });
    connect(g->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { placerEditeur(); });
    connect(g->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { placerEditeur(); });
  }
  // The print command lies over the right end of the inner tab strip.
  w_->imprimer->raise();
  connect(w_->onglets, &QTabWidget::currentChanged, this, [this](int index) {
    if (!w_->enMiseAJour) {
      editeur_->ChangerOngletTarifs(index);
      afficher(false);
    }
  });

  // The one field that edits every grid; it moves into the grid of the cell it covers.
  w_->txtDataEntry2 = new QLineEdit(w_->grilles[0]->viewport());
  w_->txtDataEntry2->setObjectName(QStringLiteral("TxtDataEntry2"));
  w_->txtDataEntry2->setAccessibleName(QStringLiteral("Saisie de la cellule"));
  w_->txtDataEntry2->setMaxLength(EtatEditeur::LongueurMaximum);
  w_->txtDataEntry2->setFrame(false);
  w_->txtDataEntry2->hide();
  w_->txtDataEntry2->installEventFilter(this);
  connect(w_->txtDataEntry2, &QLineEdit::textEdited, this, [this] {
    if (!w_->enMiseAJour) {
      synchroniserChamp();
    }
  });

  rafraichir();
}

OngletTarifs::~OngletTarifs()
{
  delete w_;
  delete editeur_;
  delete son_;
}

void OngletTarifs::GrilleSaveEdits()
{
  editeur_->GrilleSaveEdits();
  afficher(false);
}

bool OngletTarifs::editionOuverte() const
{
  return editeur_->editeur().visible;
}

bool OngletTarifs::BoolSaveTarifs() const
{
  return editeur_->BoolSaveTarifs();
}

Statut OngletTarifs::SauverLesTarifs()
{
  Statut statut = editeur_->SauverLesTarifs();
  afficher(false);
  return statut;
}

void OngletTarifs::definirEnregistrement(std::function<Statut()> enregistrer)
{
  editeur_->definirEnregistrement(std::move(enregistrer));
}

void OngletTarifs::definirSuiviDestinations(std::function<void(const Destinations&)> suivre)
{
  editeur_->definirSuiviDestinations(std::move(suivre));
}

Statut OngletTarifs::QuestionFermeture()
{
  const Statut statut = editeur_->QuestionFermeture([this](const QuestionOuiNon& question) {
    return BoiteMessage::afficher(this, QMessageBox::Information, texteQt(question.titre),
                                  texteQt(question.texte), QMessageBox::Yes | QMessageBox::No,
                                  QMessageBox::No) == QMessageBox::Yes;
  });
  afficher(false);
  montrerEchec(statut);
  return statut;
}

QString OngletTarifs::NomdelaGrille() const
{
  return texteQt(editeur_->NomdelaGrille());
}

int OngletTarifs::ongletCourant() const
{
  return editeur_->ongletCourant();
}

const TableauTarifs& OngletTarifs::tableauCourant() const
{
  return editeur_->tableau(grilleDe(ongletCourant()));
}

const QTableView* OngletTarifs::grilleCourante() const
{
  return w_->grilles[static_cast<std::size_t>(ongletCourant())];
}

QString OngletTarifs::dateAffichee() const
{
  return w_->datetarif->text();
}

void OngletTarifs::rafraichir()
{
  for (int i = 0; i < NombreGrillesTarifs; ++i) {
    afficherGrille(i);
  }
  w_->datetarif->setText(texteQt(tarifs_.Datetarif));
  w_->datetarif->setToolTip(w_->datetarif->text());
  // A date line longer than the field takes a smaller size rather than losing its year.
  QFont police = w_->datetarif->font();
  police.setPointSizeF(font().pointSizeF());
  const int largeur = w_->datetarif->width() - 12;
  while (police.pointSizeF() > 6 &&
         QFontMetrics(police).horizontalAdvance(w_->datetarif->text()) > largeur) {
    police.setPointSizeF(police.pointSizeF() - 0.5);
  }
  w_->datetarif->setFont(police);
  w_->datetarif->setCursorPosition(0);
  afficherChangementDAnnee();
  afficher(false);
}

void OngletTarifs::setChangementDAnnee(DateCivile aujourdhui, EtatTarifsAVenir aVenir)
{
  w_->aujourdhui = aujourdhui;
  w_->etatAVenir = std::move(aVenir);
  afficherChangementDAnnee();
}

void OngletTarifs::afficherChangementDAnnee()
{
  const std::optional<int> annee =
      w_->aujourdhui ? AnneeDesTarifsAnciens(tarifs_.Datetarif, *w_->aujourdhui) : std::nullopt;
  if (annee) {
    w_->avertissement->setText(texteQt(MessageTarifsAnciens(*annee)));
    w_->avertissement->setAccessibleName(w_->avertissement->text());
  }
  w_->avertissement->setVisible(annee.has_value());
  w_->mettreAJour->setVisible(annee.has_value());

  const EtatTarifsAVenir& aVenir = w_->etatAVenir;
  QString attente;
  if (aVenir.issue == EtatTarifsAVenir::Issue::EnAttente && aVenir.date) {
    attente = QStringLiteral("Tarifs préparés en attente : en service à partir du ") +
              texteQt(TexteDateCivile(*aVenir.date)) + QStringLiteral(".");
  } else if (aVenir.issue == EtatTarifsAVenir::Issue::Laisse) {
    attente = QStringLiteral("Les tarifs préparés dans le dossier « ") +
              QString::fromLatin1(DossierTarifsAVenir) +
              QStringLiteral(" » ne sont pas pris (voir la bulle d'aide).");
  }
  w_->aVenir->setText(attente);
  // The tooltip names the prepared set, or says why it is not taken.
  w_->aVenir->setToolTip(
      aVenir.issue == EtatTarifsAVenir::Issue::EnAttente
          ? QStringLiteral("« ") + texteQt(aVenir.ligneDate) +
                QStringLiteral(" », dans le dossier « ") +
                QString::fromLatin1(DossierTarifsAVenir) + QStringLiteral(" »")
          : texteQt(aVenir.message).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  w_->aVenir->setAccessibleName(attente);
  w_->aVenir->setVisible(!attente.isEmpty());

  // Each line shown pushes the inner tab set down by its height.
  constexpr int HautLignes = 705;
  constexpr int HauteurLigne = 270;
  int y = HautLignes;
  auto& place = w_->placement;
  if (annee) {
    place.placer(w_->avertissement, 120, y, 5340, HauteurLigne);
    place.placer(w_->mettreAJour, 5520, y, 2940, HauteurLigne - 15);
    y += HauteurLigne;
  }
  if (!attente.isEmpty()) {
    place.placer(w_->aVenir, 120, y, 8340, HauteurLigne);
    y += HauteurLigne;
  }
  const int decalage = y - HautLignes;
  place.placer(w_->onglets, 60, 720 + decalage, 9255, 6255 - decalage);
}

void OngletTarifs::montrerEchec(const Statut& statut)
{
  if (statut.ok()) {
    return;
  }
  // The changes stay marked unsaved and the button stays, so the user may try again.
  const Erreur& erreur = statut.erreur();
  BoiteMessage::afficher(this, QMessageBox::Warning,
                         erreur.titre.empty() ? QStringLiteral("Sauvegarde des tarifs")
                                              : texteQt(erreur.titre),
                         QStringLiteral("Les tarifs n'ont pas pu être sauvegardés.\r\n\r\n") +
                             texteQt(erreur.message));
}

void OngletTarifs::afficherGrille(int index)
{
  const bool enMiseAJour = w_->enMiseAJour;
  w_->enMiseAJour = true;
  const TableauTarifs& t = editeur_->tableau(grilleDe(index));
  QTableWidget* g = w_->grilles[static_cast<std::size_t>(index)];
  const int lignes = std::max(0, t.lignes() - 1);
  const bool nouvelleTaille = g->rowCount() != lignes || g->columnCount() != t.colonnes();
  g->setRowCount(lignes);
  g->setColumnCount(t.colonnes());
  const bool destinations = grilleDe(index) == GrilleTarifs::GrilleDestinations;
  const Qt::Alignment alignement =
      destinations ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter;
  const QFontMetrics mesure(g->horizontalHeader()->font());
  for (int c = 0; c < t.colonnes(); ++c) {
    const QString entete = texteQt(t.cellule(0, c));
    QTableWidgetItem* titre = g->horizontalHeaderItem(c);
    if (titre == nullptr) {
      titre = new QTableWidgetItem;
      g->setHorizontalHeaderItem(c, titre);
    }
    if (titre->text() != entete) {
      titre->setText(entete);
    }
    for (int r = 1; r < t.lignes(); ++r) {
      QTableWidgetItem* item = g->item(r - 1, c);
      if (item == nullptr) {
        item = new QTableWidgetItem;
        item->setTextAlignment(alignement);
        g->setItem(r - 1, c, item);
      }
      const QString texte = texteQt(t.cellule(r, c));
      if (item->text() != texte) {
        item->setText(texte);
      }
    }
  }
  if (nouvelleTaille) {
    // Headings wrap on two lines; a column is as wide as its longest word, 64 pixels at least.
    int hauteurEntete = mesure.height() + 6;
    for (int c = 0; c < t.colonnes(); ++c) {
      int largeur = PlacementTwips::pixels(960);
      const QString entete = texteQt(t.cellule(0, c));
      for (const QString& mot : entete.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        largeur = std::max(largeur, mesure.horizontalAdvance(mot) + 10);
      }
      if (destinations && c == 0) {
        largeur = PlacementTwips::pixels(2000);
      }
      g->setColumnWidth(c, largeur);
      if (mesure.horizontalAdvance(entete) + 10 > largeur) {
        hauteurEntete = 2 * mesure.height() + 6;
      }
    }
    g->horizontalHeader()->setFixedHeight(hauteurEntete);
  }
  w_->enMiseAJour = enMiseAJour;
}

void OngletTarifs::afficher(bool donnerFocus)
{
  if (w_->enMiseAJour) {
    return;
  }
  w_->enMiseAJour = true;
  const EtatEditeur& etat = editeur_->editeur();
  if (editeur_->GrilleEnCours()) {
    afficherGrille(static_cast<int>(*editeur_->GrilleEnCours()));
  }
  w_->sauve->setVisible(editeur_->boutonSauveVisible());
  for (int i = 0; i < NombreLogos; ++i) {
    w_->logos[static_cast<std::size_t>(i)]->setVisible(
        editeur_->logosVisibles()[static_cast<std::size_t>(i)]);
  }
  w_->imprimer->setToolTip(texteQt(editeur_->infobulleImprimerTarif()));
  w_->imprimer->setAccessibleName(w_->imprimer->toolTip());
  w_->onglets->setCurrentIndex(editeur_->ongletCourant());
  for (int i = 0; i < NombreGrillesTarifs; ++i) {
    const EditeurTarifs::Cellule cellule = editeur_->celluleCourante(grilleDe(i));
    QTableWidget* g = w_->grilles[static_cast<std::size_t>(i)];
    if (cellule.ligne - 1 < g->rowCount() && cellule.colonne < g->columnCount()) {
      g->setCurrentCell(cellule.ligne - 1, cellule.colonne);
    }
  }

  QLineEdit* champ = w_->txtDataEntry2;
  QTableWidget* grille = w_->grille(etat.grille);
  if (etat.visible) {
    if (champ->parentWidget() != grille->viewport()) {
      champ->setParent(grille->viewport());
    }
    champ->setAlignment(etat.grille == GrilleTarifs::GrilleDestinations ? Qt::AlignLeft
                                                                        : Qt::AlignRight);
    // A cell may hold more than can be typed: the field shows it whole all the same.
    const QString texteChamp = texteQt(etat.texte);
    champ->setMaxLength(
        std::max<int>(EtatEditeur::LongueurMaximum, static_cast<int>(texteChamp.size())));
    champ->setText(texteChamp);
    if (etat.longueurSelection > 0) {
      champ->setSelection(etat.debutSelection, etat.longueurSelection);
    } else {
      champ->deselect();
      champ->setCursorPosition(etat.debutSelection);
    }
    champ->show();
    champ->raise();
    placerEditeur();
    if (donnerFocus) {
      champ->setFocus(Qt::OtherFocusReason);
    }
  } else {
    const bool avaitFocus = champ->hasFocus();
    champ->hide();
    if (donnerFocus || avaitFocus) {
      grille->setFocus(Qt::OtherFocusReason);
    }
  }
  w_->enMiseAJour = false;
  if (const auto& refus = editeur_->refus(); refus && refus->numero != w_->refusMontre) {
    w_->refusMontre = refus->numero;
    BoiteMessage::afficher(this, QMessageBox::Warning, QStringLiteral("Zones de destination"),
                           texteQt(refus->message));
  }
}

void OngletTarifs::placerEditeur()
{
  const EtatEditeur& etat = editeur_->editeur();
  if (!etat.visible) {
    return;
  }
  QTableWidget* grille = w_->grille(etat.grille);
  const QModelIndex index = grille->model()->index(etat.ligne - 1, etat.colonne);
  if (index.isValid()) {
    w_->txtDataEntry2->setGeometry(grille->visualRect(index));
  }
}

void OngletTarifs::synchroniserChamp()
{
  QLineEdit* champ = w_->txtDataEntry2;
  if (champ->hasSelectedText()) {
    editeur_->ModifierTexteEditeur(champ->text().toStdString(), champ->selectionStart(),
                                   static_cast<int>(champ->selectedText().size()));
  } else {
    editeur_->ModifierTexteEditeur(champ->text().toStdString(), champ->cursorPosition(), 0);
  }
}

void OngletTarifs::showEvent(QShowEvent* evenement)
{
  w_->placement.suivreOnglets();
  QWidget::showEvent(evenement);
}

bool OngletTarifs::eventFilter(QObject* objet, QEvent* evenement)
{
  if (w_->enMiseAJour) {
    return QWidget::eventFilter(objet, evenement);
  }
  const int grille = w_->indexGrille(objet);
  if (grille >= 0) {
    if (evenement->type() == QEvent::FocusIn) {
      GrilleSaveEdits();
    } else if (evenement->type() == QEvent::KeyPress) {
      auto* touche = static_cast<QKeyEvent*>(evenement);
      if (toucheCaractere(touche)) {
        editeur_->GrilleKeypress(grilleDe(grille), touche->text().toUcs4().value(0));
        afficher(true);
        return true;
      }
    }
  } else if (objet == w_->txtDataEntry2 && evenement->type() == QEvent::KeyPress) {
    auto* touche = static_cast<QKeyEvent*>(evenement);
    if (touche->key() == Qt::Key_Escape) {
      editeur_->AnnulerEdition();
      afficher(true);
      return true;
    }
    synchroniserChamp();
    ToucheEditeur fleche = ToucheEditeur::Autre;
    switch (touche->key()) {
    case Qt::Key_Up:
      fleche = ToucheEditeur::Haut;
      break;
    case Qt::Key_Down:
      fleche = ToucheEditeur::Bas;
      break;
    case Qt::Key_Left:
      fleche = ToucheEditeur::Gauche;
      break;
    case Qt::Key_Right:
      fleche = ToucheEditeur::Droite;
      break;
    default:
      break;
    }
    if (fleche != ToucheEditeur::Autre &&
        !(touche->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))) {
      if (editeur_->AppuyerTouche(fleche)) {
        afficher(true);
        return true;
      }
      return false;
    }
    if (touche->key() == Qt::Key_Return || touche->key() == Qt::Key_Enter) {
      editeur_->TaperCaractere(U'\r');
      afficher(true);
      return true;
    }
    if (toucheCaractere(touche)) {
      // The editor filters the character and writes it into its own text.
      editeur_->TaperCaractere(touche->text().toUcs4().value(0));
      afficher(true);
      return true;
    }
  }
  return QWidget::eventFilter(objet, evenement);
}

} // namespace oblitrix
