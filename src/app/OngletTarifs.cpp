// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/OngletTarifs.h"
#include "app/Images.h"

#include <algorithm>
#include <array>
#include <optional>

#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTabBar>

#include "app/BoiteMessage.h"
#include "app/CurseurPresser.h"
#include "app/ModeleTarifs.h"
#include "app/Polices.h"
#include "app/Teintes.h"
#include "editor/EditeurTarifs.h"
#include "tariffs/AncienneteTarifs.h"
#include "tariffs/Destinations.h"
#include "tariffs/Plateforme.h"
#include "tariffs/Tarifs.h"
#include "ui_OngletTarifs.h"

namespace oblitrix {

namespace {

// The grids' base colour, passed through Teintes::fond with the tab's palette before use, so a
// dark desktop gets its own equivalent.
const QColor JauneClair(255, 255, 192);
// Text colour of AvertissementTarifs, passed through Teintes::texte in appliquerCouleurs.
const QColor RougeAvertissement(176, 0, 0);
// Button colour of BoutonSauveTarifs, passed through Teintes::fond like the grids' yellow.
const QColor VertSauvegarde(192, 255, 192);
// A price column is as wide as ten digits at least, the destination names as twenty-two
// characters; the date line shows this many characters before it scrolls.
const QString LargeurPrix = QStringLiteral("0000000000");
// Fixed width of the destinations grid's first column: with an average character of 7 px it is 154
// px, whatever its heading's words measure.
constexpr int LargeurNomsCaracteres = 22;
// Caps the date field's minimum width: with 7 px characters a 500 px date asks for 336 px plus the
// frame margin, and the rest scrolls.
constexpr int LargeurDateMaximumCaracteres = 48;
// Rows the tab widget keeps room for under its tab bar and heading: with a 16 px font, 8 × (16 +
// 4) = 160 px.
constexpr int LignesGrilleMinimum = 8;

// logo 0 to 6: letter, parcel, rapide, économique, verte, books, tracked.
constexpr std::array<const char*, NombreLogos> ImagesLogos = {
    ":/images/logo-lettre.png",     ":/images/logo-colis.png", ":/images/logo-rapide.png",
    ":/images/logo-economique.png", ":/images/logo-verte.png", ":/images/logo-livre.png",
    ":/images/logo-suivie.png"};

// QString::fromStdString reads the bytes as UTF-8, so accented texts from the editor show as
// written.
QString texteQt(const std::string& texte)
{
  return QString::fromStdString(texte);
}

// The position in w_->grilles and w_->modeles is taken as the GrilleTarifs value, so the order the
// constructor fills those arrays in must follow the enumeration.
GrilleTarifs grilleDe(int index)
{
  return static_cast<GrilleTarifs>(index);
}

// A printable character, or Enter or backspace: the keys that reach the editor's filter.
bool toucheCaractere(const QKeyEvent* e)
{
  // Ctrl and Alt combinations are left to shortcuts; a key with no text (arrows, function keys) is
  // not a character.
  if (e->text().isEmpty() || (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    return false;
  }
  // toUcs4 joins a surrogate pair, so a character outside the basic plane reaches the editor as
  // one code point; the text is known to be non-empty here.
  const char32_t c = e->text().toUcs4().value(0);
  // Enter arrives as '\r' and Backspace as '\b'; the other control characters and DEL are refused.
  return c == U'\r' || c == U'\b' || (c >= 0x20 && c != 0x7F);
}

} // namespace

// The editor's click sound goes out as the tab's signal.
class OngletTarifs::Son final : public Plateforme
{
public:
  // The Plateforme given to EditeurTarifs: the tab emits clic for each button sound, and the other
  // services are left empty because afficher and the message boxes of this file handle focus and
  // messages.
  explicit Son(OngletTarifs* onglet) : onglet_(onglet) {}
  void SonBouton() override { emit onglet_->clic(); }
  void DonnerFocus(std::string_view) override {}
  void PointeurOccupe(bool) override {}
  void Message(std::string_view, std::string_view) override {}

private:
  OngletTarifs* onglet_;
};

// Widget state kept out of the header; the three arrays are indexed by GrilleTarifs value.
struct OngletTarifs::Widgets
{
  Ui::OngletTarifs ui;
  std::array<QLabel*, NombreLogos> logos{};
  std::array<QTableView*, NombreGrillesTarifs> grilles{};
  std::array<ModeleTarifs*, NombreGrillesTarifs> modeles{};
  QLineEdit* txtDataEntry2 = nullptr;
  // Set while afficher or afficherGrille pushes the editor's state into the widgets: the signals
  // and events those changes raise are then ignored, so the editor is not fed its own output back.
  bool enMiseAJour = false;
  // Compared with the refusal's numero, so a given refusal opens one message box even though
  // afficher runs many times.
  int refusMontre = 0; // the last refused cell shown in a message box

  // Below the date: tariffs out of date with the update command, a prepared set that waits.
  std::optional<DateCivile> aujourdhui;
  EtatTarifsAVenir etatAVenir;

  // Which grid an event came from, or -1 for any other object such as the entry field.
  int indexGrille(const QObject* objet) const
  {
    for (int i = 0; i < NombreGrillesTarifs; ++i) {
      if (grilles[static_cast<std::size_t>(i)] == objet) {
        return i;
      }
    }
    return -1;
  }
  QTableView* grille(GrilleTarifs g) const { return grilles[static_cast<std::size_t>(g)]; }
};

// editeur_ is given *son_ as its platform, so its button sounds come out as this tab's clic
// signal.
OngletTarifs::OngletTarifs(Tarifs& tarifs, Destinations& destinations,
                           const QString& dossierDonnees, QWidget* parent)
    : QWidget(parent), tarifs_(tarifs), destinations_(destinations), son_(new Son(this)),
      editeur_(new EditeurTarifs(tarifs, destinations, dossierDonnees.toStdString(), *son_)),
      w_(new Widgets)
{
  w_->ui.setupUi(this);
  Ui::OngletTarifs& ui = w_->ui;

  // Same order as ImagesLogos, so logo i gets image i.
  w_->logos = {ui.logo0, ui.logo1, ui.logo2, ui.logo3, ui.logo4, ui.logo5, ui.logo6};
  for (int i = 0; i < NombreLogos; ++i) {
    QLabel* logo = w_->logos[static_cast<std::size_t>(i)];
    logo->setPixmap(Images::icone(QString::fromLatin1(ImagesLogos[static_cast<std::size_t>(i)]))
                        .pixmap(QSize(27, 27)));
    // The logos of one place take turns there: a place keeps its room when all of them hide.
    QSizePolicy politique = logo->sizePolicy();
    // Without this a hidden logo would give its room to its neighbours and the row would shift as
    // logos take turns.
    politique.setRetainSizeWhenHidden(true);
    logo->setSizePolicy(politique);
  }

  // The save command comes and goes beside the date without moving it.
  QSizePolicy politique = ui.BoutonSauveTarifs->sizePolicy();
  politique.setRetainSizeWhenHidden(true);
  ui.BoutonSauveTarifs->setSizePolicy(politique);
  // Hidden at start; afficher shows it whenever the editor has unsaved tariffs.
  ui.BoutonSauveTarifs->hide();
  connect(ui.BoutonSauveTarifs, &QPushButton::clicked, this, [this] {
    // The editor asks its yes/no questions through this callback; only an explicit Yes answers
    // true, No being the default button.
    const Statut statut = editeur_->BoutonSauveTarifs([this](const QuestionOuiNon& question) {
      return BoiteMessage::afficher(this, QMessageBox::Question, texteQt(question.titre),
                                    texteQt(question.texte), QMessageBox::Yes | QMessageBox::No,
                                    QMessageBox::No) == QMessageBox::Yes;
    });
    // The grids are brought up to date before a possible failure box, which leaves the button
    // visible for another try.
    afficher(false);
    montrerEchec(statut);
  });

  // These three stay hidden until afficherChangementDAnnee finds a reason to show them.
  ui.AvertissementTarifs->hide();
  ui.MettreAJourTarifs->setCursor(CurseurPresser());
  ui.MettreAJourTarifs->hide();
  connect(ui.MettreAJourTarifs, &QPushButton::clicked, this, &OngletTarifs::miseAJourDemandee);
  ui.TarifsAVenir->hide();

  ui.ImprimerTarif->setCursor(CurseurPresser());
  connect(ui.ImprimerTarif, &QPushButton::clicked, this, &OngletTarifs::imprimerTarifDemande);

  // Six captions side by side, never behind scroll arrows: a narrower face of the desktop's
  // size keeps them within the window's width.
  QFont etroite;
  // A default QFont is the application's font, so only the stretch changes.
  etroite.setStretch(QFont::Condensed);
  ui.OngletsTarifs->tabBar()->setFont(etroite);
  ui.OngletsTarifs->tabBar()->setUsesScrollButtons(false);
  ui.OngletsTarifs->tabBar()->setExpanding(false);
  // Order of the GrilleTarifs values, which grilleDe relies on.
  w_->grilles = {ui.GrilleLettreR, ui.GrilleLettreE, ui.GrilleLettreV,
                 ui.GrilleColisR,  ui.GrilleColisE,  ui.GrilleDestinations};
  for (int i = 0; i < NombreGrillesTarifs; ++i) {
    QTableView* g = w_->grilles[static_cast<std::size_t>(i)];
    // The model is told whether it holds destination names rather than prices.
    auto* modele = new ModeleTarifs(grilleDe(i) == GrilleTarifs::GrilleDestinations, this);
    w_->modeles[static_cast<std::size_t>(i)] = modele;
    g->setModel(modele);
    // Qt's own editing is off; every edit goes through the one field txtDataEntry2 and the editor.
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the grid instead of moving between cells.
    g->setTabKeyNavigation(false);
    g->verticalHeader()->hide();
    QHeaderView* entete = g->horizontalHeader();
    entete->setSectionResizeMode(QHeaderView::Fixed);
    entete->setSectionsClickable(false);
    entete->setHighlightSections(false);
    entete->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    // The filter commits an open edit when the grid gets focus and routes typed characters to the
    // editor.
    g->installEventFilter(this);

    // The editor numbers rows from 1, the model from 0; changes made by afficher itself are
    // skipped through enMiseAJour.
    connect(g->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this, i](const QModelIndex& courant) {
              if (!w_->enMiseAJour && courant.isValid()) {
                editeur_->ChoisirCellule(grilleDe(i), courant.row() + 1, courant.column());
                afficher(false);
              }
            });
    // A click, unlike a keyboard move, may open the field and gives it focus.
    connect(g, &QTableView::clicked, this, [this, i](const QModelIndex& index) {
      editeur_->CliquerCellule(grilleDe(i), index.row() + 1, index.column());
      afficher(true);
    });
    // Scrolling moves the cell, so the field is placed over it again.
    connect(g->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { placerEditeur(); });
    connect(g->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { placerEditeur(); });
  }
  // Tab index and grid index are the same number, as ongletCourant and grilleCourante also assume.
  connect(ui.OngletsTarifs, &QTabWidget::currentChanged, this, [this](int index) {
    if (!w_->enMiseAJour) {
      editeur_->ChangerOngletTarifs(index);
      afficher(false);
    }
  });

  // The one field that edits every grid; it moves into the grid of the cell it covers.
  w_->txtDataEntry2 = new QLineEdit(w_->grilles[0]->viewport());
  w_->txtDataEntry2->setObjectName(QStringLiteral("TxtDataEntry2"));
  w_->txtDataEntry2->setAccessibleName(QStringLiteral("Saisie de la cellule"));
  // afficher may raise this limit so a longer stored text is not cut off.
  w_->txtDataEntry2->setMaxLength(EtatEditeur::LongueurMaximum);
  w_->txtDataEntry2->setFrame(false);
  w_->txtDataEntry2->hide();
  w_->txtDataEntry2->installEventFilter(this);
  // textEdited comes only from the user, not from setText in afficher, so the editor hears of real
  // typing only.
  connect(w_->txtDataEntry2, &QLineEdit::textEdited, this, [this] {
    if (!w_->enMiseAJour) {
      synchroniserChamp();
    }
  });

  // Colours first, then the contents, then the sizes that depend on the date text and the
  // headings.
  appliquerCouleurs();
  rafraichir();
  appliquerPolice();
}

// Everything measured in characters is recomputed here, so a font change resizes rows, columns,
// the tab widget and the date field.
void OngletTarifs::appliquerPolice()
{
  const QFontMetrics mesure(font());
  for (int i = 0; i < NombreGrillesTarifs; ++i) {
    QTableView* g = w_->grilles[static_cast<std::size_t>(i)];
    Polices::ajusterLignes(g);
    mettreAuxLargeurs(i);
  }
  // Example: a 24 px tab bar, a 22 px heading and a 16 px font give 24 + 22 + 160 = 206 px.
  w_->ui.OngletsTarifs->setMinimumHeight(w_->ui.OngletsTarifs->tabBar()->sizeHint().height() +
                                         w_->grilles[0]->horizontalHeader()->height() +
                                         LignesGrilleMinimum * (mesure.height() + 4));
  // The date line whole, up to a length beyond which it scrolls (its tool tip gives it all).
  const QLineEdit* date = w_->ui.Datetarif;
  // Room for the frame and padding on both sides: a 2 px frame gives 12 px.
  const int marge = 2 * (date->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 4);
  w_->ui.Datetarif->setMinimumWidth(
      std::min(mesure.horizontalAdvance(date->text()),
               mesure.averageCharWidth() * LargeurDateMaximumCaracteres) +
      marge);
  placerEditeur();
}

// All six grids share one pale background; the warning text and save button get their own tints,
// each derived from the current palette.
void OngletTarifs::appliquerCouleurs()
{
  const QColor fond = Teintes::fond(palette(), JauneClair);
  for (QTableView* g : w_->grilles) {
    QPalette p = g->palette();
    p.setColor(QPalette::Base, fond);
    g->setPalette(p);
  }
  QPalette rouge = w_->ui.AvertissementTarifs->palette();
  rouge.setColor(QPalette::WindowText, Teintes::texte(palette(), RougeAvertissement));
  w_->ui.AvertissementTarifs->setPalette(rouge);
  // The save command in pale green, as it always stood out.
  QPalette vert = w_->ui.BoutonSauveTarifs->palette();
  vert.setColor(QPalette::Button, Teintes::fond(palette(), VertSauvegarde));
  w_->ui.BoutonSauveTarifs->setPalette(vert);
}

// The base handler runs first, so font() and palette() already hold the new values.
void OngletTarifs::changeEvent(QEvent* evenement)
{
  QWidget::changeEvent(evenement);
  if (evenement->type() == QEvent::FontChange) {
    appliquerPolice();
  } else if (evenement->type() == QEvent::PaletteChange) {
    appliquerCouleurs();
  }
}

// editeur_ holds a reference to *son_, so son_ is deleted after it.
OngletTarifs::~OngletTarifs()
{
  delete w_;
  delete editeur_;
  delete son_;
}

// Called when a grid regains focus: the open field's text goes into its cell and the display
// follows.
void OngletTarifs::GrilleSaveEdits()
{
  editeur_->GrilleSaveEdits();
  afficher(false);
}

// True while the entry field is shown over a cell.
bool OngletTarifs::editionOuverte() const
{
  return editeur_->editeur().visible;
}

bool OngletTarifs::BoolSaveTarifs() const
{
  return editeur_->BoolSaveTarifs();
}

// afficher runs afterwards so the save button hides once nothing is left unsaved.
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

// Asks about unsaved tariffs before closing; the grids are redisplayed and a failed save is
// reported before the status goes back to the caller.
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

// The current tab number is read as the GrilleTarifs of the table shown.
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
  return w_->ui.Datetarif->text();
}

// Reloads every grid from the editor, then the date with its full text in the tooltip;
// appliquerPolice comes last because the date field's width depends on the new text.
void OngletTarifs::rafraichir()
{
  for (int i = 0; i < NombreGrillesTarifs; ++i) {
    afficherGrille(i);
  }
  w_->ui.Datetarif->setText(texteQt(tarifs_.Datetarif));
  w_->ui.Datetarif->setToolTip(w_->ui.Datetarif->text());
  // Puts the start of a long date in view rather than its end.
  w_->ui.Datetarif->setCursorPosition(0);
  afficherChangementDAnnee();
  afficher(false);
  appliquerPolice();
}

// Stores the day and the prepared set, then updates the warning and the waiting line at once.
void OngletTarifs::setChangementDAnnee(DateCivile aujourdhui, EtatTarifsAVenir aVenir)
{
  w_->aujourdhui = aujourdhui;
  w_->etatAVenir = std::move(aVenir);
  afficherChangementDAnnee();
}

void OngletTarifs::afficherChangementDAnnee()
{
  // A year means the tariffs are out of date; without a known day no year is computed and the
  // warning stays hidden.
  const std::optional<int> annee =
      w_->aujourdhui ? AnneeDesTarifsAnciens(tarifs_.Datetarif, *w_->aujourdhui) : std::nullopt;
  if (annee) {
    // The text changes only when there is a year; otherwise the label is hidden below.
    w_->ui.AvertissementTarifs->setText(texteQt(MessageTarifsAnciens(*annee)));
    w_->ui.AvertissementTarifs->setAccessibleName(w_->ui.AvertissementTarifs->text());
  }
  w_->ui.AvertissementTarifs->setVisible(annee.has_value());
  w_->ui.MettreAJourTarifs->setVisible(annee.has_value());

  const EtatTarifsAVenir& aVenir = w_->etatAVenir;
  QString attente;
  // A waiting set is announced only with its start date; a refused set points to the tooltip, and
  // any other issue leaves the text empty.
  if (aVenir.issue == EtatTarifsAVenir::Issue::EnAttente && aVenir.date) {
    attente = QStringLiteral("Tarifs préparés en attente : en service à partir du ") +
              texteQt(TexteDateCivile(*aVenir.date)) + QStringLiteral(".");
  } else if (aVenir.issue == EtatTarifsAVenir::Issue::Laisse) {
    attente = QStringLiteral("Les tarifs préparés dans le dossier « ") +
              QString::fromLatin1(DossierTarifsAVenir) +
              QStringLiteral(" » ne sont pas pris (voir la bulle d'aide).");
  }
  // An empty text hides the label below; the tooltip set next turns CRLF line ends of the message
  // into plain line feeds.
  w_->ui.TarifsAVenir->setText(attente);
  // The tooltip names the prepared set, or says why it is not taken.
  w_->ui.TarifsAVenir->setToolTip(
      aVenir.issue == EtatTarifsAVenir::Issue::EnAttente
          ? QStringLiteral("« ") + texteQt(aVenir.ligneDate) +
                QStringLiteral(" », dans le dossier « ") +
                QString::fromLatin1(DossierTarifsAVenir) + QStringLiteral(" »")
          : texteQt(aVenir.message).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  w_->ui.TarifsAVenir->setAccessibleName(attente);
  w_->ui.TarifsAVenir->setVisible(!attente.isEmpty());
}

void OngletTarifs::montrerEchec(const Statut& statut)
{
  // A successful save shows nothing.
  if (statut.ok()) {
    return;
  }
  // The changes stay marked unsaved and the button stays, so the user may try again.
  const Erreur& erreur = statut.erreur();
  // The editor's title when it gives one, a generic title otherwise.
  BoiteMessage::afficher(this, QMessageBox::Warning,
                         erreur.titre.empty() ? QStringLiteral("Sauvegarde des tarifs")
                                              : texteQt(erreur.titre),
                         QStringLiteral("Les tarifs n'ont pas pu être sauvegardés.\r\n\r\n") +
                             texteQt(erreur.message));
}

// Keeps the caller's enMiseAJour and restores it, since afficher calls this with the flag already
// set and must still find it set afterwards.
void OngletTarifs::afficherGrille(int index)
{
  const bool enMiseAJour = w_->enMiseAJour;
  w_->enMiseAJour = true;
  ModeleTarifs* modele = w_->modeles[static_cast<std::size_t>(index)];
  const int lignes = modele->rowCount();
  const int colonnes = modele->columnCount();
  // Column widths are recomputed only when the table's shape changes: a destinations grid going
  // from 30 to 31 rows is measured again, a price change is not.
  modele->actualiser(editeur_->tableau(grilleDe(index)));
  if (modele->rowCount() != lignes || modele->columnCount() != colonnes) {
    mettreAuxLargeurs(index);
  }
  w_->enMiseAJour = enMiseAJour;
}

// With 7 px characters the margin is 14 px and ten digits take 70 px; a 80 px word makes the
// column 94 px, and a 150 px heading that no longer fits in 94 px puts the whole header on two
// lines.
void OngletTarifs::mettreAuxLargeurs(int index)
{
  QTableView* g = w_->grilles[static_cast<std::size_t>(index)];
  const ModeleTarifs* modele = w_->modeles[static_cast<std::size_t>(index)];
  const bool destinations = grilleDe(index) == GrilleTarifs::GrilleDestinations;
  const QFontMetrics mesure(g->horizontalHeader()->font());
  const int marge = 2 * mesure.averageCharWidth();
  // Headings wrap on two lines; a column is as wide as its longest word, ten digits at least.
  int hauteurEntete = mesure.height() + 6;
  for (int c = 0; c < modele->columnCount(); ++c) {
    int largeur = mesure.horizontalAdvance(LargeurPrix);
    const QString entete = modele->entete(c);
    for (const QString& mot : entete.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
      largeur = std::max(largeur, mesure.horizontalAdvance(mot) + marge);
    }
    // Destination names take a fixed width, whatever their heading.
    if (destinations && c == 0) {
      largeur = mesure.averageCharWidth() * LargeurNomsCaracteres;
    }
    g->setColumnWidth(c, largeur);
    if (mesure.horizontalAdvance(entete) + marge > largeur) {
      hauteurEntete = 2 * mesure.height() + 6;
    }
  }
  g->horizontalHeader()->setFixedHeight(hauteurEntete);
}

// Pushes the editor's whole state into the widgets: the grid being edited, the save button, the
// logos, the print tooltip, the current tab and cells, then the entry field.
void OngletTarifs::afficher(bool donnerFocus)
{
  if (w_->enMiseAJour) {
    return;
  }
  w_->enMiseAJour = true;
  const EtatEditeur& etat = editeur_->editeur();
  // Only the grid being edited is reloaded here; rafraichir reloads all of them.
  if (editeur_->GrilleEnCours()) {
    afficherGrille(static_cast<int>(*editeur_->GrilleEnCours()));
  }
  w_->ui.BoutonSauveTarifs->setVisible(editeur_->BoolSaveTarifs());
  for (int i = 0; i < NombreLogos; ++i) {
    w_->logos[static_cast<std::size_t>(i)]->setVisible(
        editeur_->logosVisibles()[static_cast<std::size_t>(i)]);
  }
  w_->ui.ImprimerTarif->setToolTip(texteQt(editeur_->infobulleImprimerTarif()));
  w_->ui.ImprimerTarif->setAccessibleName(w_->ui.ImprimerTarif->toolTip());
  w_->ui.OngletsTarifs->setCurrentIndex(editeur_->ongletCourant());
  for (int i = 0; i < NombreGrillesTarifs; ++i) {
    // A cell the model has no index for is skipped and the grid keeps its current cell.
    const EditeurTarifs::Cellule cellule = editeur_->celluleCourante(grilleDe(i));
    const QModelIndex index =
        w_->modeles[static_cast<std::size_t>(i)]->index(cellule.ligne - 1, cellule.colonne);
    if (index.isValid()) {
      w_->grilles[static_cast<std::size_t>(i)]->setCurrentIndex(index);
    }
  }

  QLineEdit* champ = w_->txtDataEntry2;
  QTableView* grille = w_->grille(etat.grille);
  if (etat.visible) {
    // One field serves all grids, so it is moved to the viewport of the grid being edited.
    if (champ->parentWidget() != grille->viewport()) {
      champ->setParent(grille->viewport());
    }
    champ->setAlignment(etat.grille == GrilleTarifs::GrilleDestinations ? Qt::AlignLeft
                                                                        : Qt::AlignRight);
    // A cell may hold more than can be typed: the field shows it whole all the same.
    const QString texteChamp = texteQt(etat.texte);
    // QLineEdit cuts setText to its maximum length, so the limit grows to the stored text: a
    // stored text longer than LongueurMaximum is shown whole.
    champ->setMaxLength(
        std::max<int>(EtatEditeur::LongueurMaximum, static_cast<int>(texteChamp.size())));
    champ->setText(texteChamp);
    // A selection when the editor has one, otherwise only the caret at debutSelection.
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
    // Read before hiding, because hiding the focused field moves the focus away.
    const bool avaitFocus = champ->hasFocus();
    champ->hide();
    if (donnerFocus || avaitFocus) {
      grille->setFocus(Qt::OtherFocusReason);
    }
  }
  w_->enMiseAJour = false;
  // Reported after the widgets are updated and the flag cleared; a new numero is needed for
  // another box.
  if (const auto& refus = editeur_->refus(); refus && refus->numero != w_->refusMontre) {
    w_->refusMontre = refus->numero;
    BoiteMessage::afficher(this, QMessageBox::Warning, QStringLiteral("Zones de destination"),
                           texteQt(refus->message));
  }
}

// Lays the field over the cell the editor holds, in the grid it belongs to; a cell outside the
// model leaves it where it is.
void OngletTarifs::placerEditeur()
{
  const EtatEditeur& etat = editeur_->editeur();
  if (!etat.visible) {
    return;
  }
  QTableView* grille = w_->grille(etat.grille);
  const QModelIndex index = grille->model()->index(etat.ligne - 1, etat.colonne);
  if (index.isValid()) {
    w_->txtDataEntry2->setGeometry(grille->visualRect(index));
  }
}

// The editor gets the text with a selection start and length: "12,50" with "50" selected sends 3
// and 2, no selection sends the caret and 0.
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

// Events raised while afficher updates the widgets pass through untouched.
bool OngletTarifs::eventFilter(QObject* objet, QEvent* evenement)
{
  if (w_->enMiseAJour) {
    return QWidget::eventFilter(objet, evenement);
  }
  const int grille = w_->indexGrille(objet);
  if (grille >= 0) {
    // A grid regaining focus means the field was left: its text is committed first.
    if (evenement->type() == QEvent::FocusIn) {
      GrilleSaveEdits();
    } else if (evenement->type() == QEvent::KeyPress) {
      auto* touche = static_cast<QKeyEvent*>(evenement);
      if (toucheCaractere(touche)) {
        editeur_->GrilleKeypress(grilleDe(grille), touche->text().toUcs4().value(0));
        afficher(true);
        // Consumed, so the grid's own keyboard search does not also act on the character.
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
    // The editor gets the field's current text and caret before deciding on the key.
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
    // Shift and Ctrl arrows stay with the field for selecting and moving by words.
    if (fleche != ToucheEditeur::Autre &&
        !(touche->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))) {
      // True when the editor acted on the arrow, for example by leaving the cell; false lets the
      // field move its caret.
      if (editeur_->AppuyerTouche(fleche)) {
        afficher(true);
        return true;
      }
      return false;
    }
    if (touche->key() == Qt::Key_Return || touche->key() == Qt::Key_Enter) {
      // Enter reaches the editor as the character '\r', as typing would.
      editeur_->TaperCaractere(U'\r');
      afficher(true);
      return true;
    }
    // Every character is consumed: the field never inserts it itself, and afficher writes back the
    // text the editor kept.
    if (toucheCaractere(touche)) {
      // The editor filters the character and writes it into its own text.
      editeur_->TaperCaractere(touche->text().toUcs4().value(0));
      afficher(true);
      return true;
    }
  }
  // Other events and keys follow Qt's normal handling.
  return QWidget::eventFilter(objet, evenement);
}

} // namespace oblitrix
