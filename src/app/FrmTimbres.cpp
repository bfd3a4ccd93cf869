// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/FrmTimbres.h"

#include "app/BoiteMessage.h"
#include "app/Chrome.h"
#include "app/DialogueHistorique.h"
#include "app/DialogueLot.h"
#include "app/EchangeStockCsv.h"
#include "app/EtatApplication.h"
#include "app/Images.h"
#include "app/ImpressionQt.h"
#include "app/OngletAPropos.h"
#include "app/OngletAffranchissement.h"
#include "app/OngletDiffere.h"
#include "app/OngletStock.h"
#include "app/OngletTarifs.h"
#include "app/Parametres.h"
#include "app/PlateformeQt.h"
#include "app/SiteFabricant.h"
#include "app/SonClic.h"
#include "app/Teintes.h"
#include "base/Nombres.h"
#include "editor/EditeurTarifs.h"
#include "solver/DescriptionEnvoi.h"
#include "solver/PlanLot.h"
#include "solver/PlanificateurLot.h"
#include "solver/RechercheExhaustive.h"
#include "solver/Solveur.h"
#include "stock/AnnulationDiminution.h"
#include "stock/AnnulationImport.h"
#include "stock/ControleStock.h"
#include "stock/DossierOuvert.h"
#include "stock/FichierStock.h"
#include "stock/MessagesStock.h"
#include "stock/StockTimbres.h"
#include "tariffs/Affranchissement.h"
#include "tariffs/AncienneteTarifs.h"
#include "tariffs/Destinations.h"
#include "tariffs/Tarifs.h"
#include "tariffs/TarifsAVenir.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QFontMetrics>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <chrono>
#include <optional>

namespace oblitrix {

namespace {

// What a decrement whose stock could not be saved tells the user.
constexpr const char* DiminutionGardee =
    "La diminution est gardée dans la fenêtre : le stock sera enregistré à la fermeture.";

// These indices follow the order of the addTab calls in construireOnglets: postage 0, stock 1,
// tariffs 2, about 3. Reordering the tabs means changing these indices too.
constexpr int IndexOngletTarifs = 2;
constexpr int IndexOngletAPropos = 3;
// A stored edge below -5000 twips (about -333 pixels) is placed at 0 instead, so a window saved
// far off screen comes back.
constexpr int PositionPlancher = -5000;
// Positions are stored in twips: x = 100 pixels is written as "1500" and read back as 1500 / 15 =
// 100.
constexpr double TwipsParPixel = 15.0;
// The skin is drawn for a window of 634 x 497 pixels whose title band is 25 pixels high.
constexpr int LargeurHabillage = 634;
constexpr int HauteurHabillage = 497;
constexpr int HauteurBandeHabillage = 25;
// A command of the command line holds the folder for a moment only; the window waits for it.
constexpr std::chrono::milliseconds AttenteVerrouFenetre{5000};
// Long enough for the window's first paint to be on screen, short beside a user's first click.
constexpr std::chrono::milliseconds DelaiPreparationSon{300};

// Shorthand for turning the library's std::string messages into Qt text.
QString texte(const std::string& s)
{
  return QString::fromStdString(s);
}

// A stored edge in twips; a text without any digit is no position at all.
double lirePosition(Reglage reglage, double centre)
{
  // When the setting is missing, the centre is used as the default, formatted with one decimal.
  const QString stocke = Parametres::lire(reglage, QString::number(centre, 'f', 1));
  // A stored text such as "abc", with no digit at all, falls back to the centre instead of being
  // read as a number.
  const bool chiffre =
      std::any_of(stocke.cbegin(), stocke.cend(), [](QChar c) { return c.isDigit(); });
  const double valeur =
      chiffre ? ArrondiPair(ValeurNumerique(stocke.toStdString())) : ArrondiPair(centre);
  // Applied after rounding, so -5000 itself is kept and -5001 becomes 0.
  return valeur < PositionPlancher ? 0 : valeur;
}

std::function<DateCivile()>& horloge()
{
  // A function-local static holding the date source used by initialiser; it starts as the system
  // date.
  static std::function<DateCivile()> valeur = AujourdhuiSysteme;
  return valeur;
}

} // namespace

void FrmTimbres::remplacerHorloge(std::function<DateCivile()> nouvelle)
{
  // Passing an empty function restores the system date instead of leaving the clock empty.
  horloge() = nouvelle ? std::move(nouvelle) : std::function<DateCivile()>(AujourdhuiSysteme);
}

// dossierOuvert_ is built from the member dossierDonnees_, not from the parameter, which has
// already been moved from.
FrmTimbres::FrmTimbres(EtatApplication& etat, std::filesystem::path dossierDonnees, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), etat_(etat),
      dossierDonnees_(std::move(dossierDonnees)),
      dossierOuvert_(std::make_unique<DossierOuvert>(dossierDonnees_))
{
  setObjectName(QStringLiteral("FrmTimbres"));
  setWindowTitle(QStringLiteral("Oblitrix"));
  setAutoFillBackground(false);

  // The sound object belongs to the window; its on/off state comes from the loaded settings.
  son_ = new SonClic(this);
  son_->setActif(etat_.BoolBoutonsSonores);
  // Built in dependency order: the platform needs the sound, postage needs the platform, and the
  // solver needs postage and the stock.
  plateforme_ = std::make_unique<PlateformeQt>(*this, *son_);
  affranchissement_ = std::make_unique<Affranchissement>(tarifs(), destinations(), *plateforme_);
  solveur_ = std::make_unique<Solveur>(*affranchissement_, stock(), *plateforme_);

  // The chrome must exist before the layout, which takes its title band.
  chrome_ = new Chrome(this);
  // The tabs need affranchissement_ and solveur_, so they are built only after them.
  construireOnglets();
  // The title strip over the tab set; the window is as large as they need at the desktop's
  // font, and grows with it.
  auto* disposition = new QVBoxLayout(this);
  // The title band comes first, then the tabs, then the status line, from top to bottom with no
  // spacing.
  disposition->setObjectName(QStringLiteral("DispositionFenetre"));
  disposition->setContentsMargins(3, 0, 4, 6);
  disposition->setSpacing(0);
  disposition->addLayout(chrome_->bandeau());
  disposition->addWidget(onglets_);
  // The status line under the tabs: one line, blank until an action tells what it did. Its
  // text never widens the window; a long one is cut in its middle, whole in its tool tip.
  ligneEtat_ = new QLabel(QStringLiteral(" "), this);
  // Starts as a single space, as afficherEtat also leaves it when given an empty message.
  ligneEtat_->setObjectName(QStringLiteral("LigneEtat"));
  ligneEtat_->setAccessibleName(QStringLiteral("État"));
  // An Ignored horizontal policy keeps the label's text width out of the window's size;
  // afficherEtat shortens the text to fit instead.
  ligneEtat_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  ligneEtat_->setContentsMargins(4, 2, 4, 0);
  disposition->addWidget(ligneEtat_);

  // The timer ticks once a second, but only while the about tab is current; changementOnglet
  // starts and stops it.
  timer1_ = new QTimer(this);
  timer1_->setObjectName(QStringLiteral("Timer1"));
  timer1_->setInterval(1000);

  // Keyboard preview: the window sees F1 before the focused control.
  qApp->installEventFilter(this);
}

FrmTimbres::~FrmTimbres()
{
  // The filter is removed first, so eventFilter is not called while the window is being taken
  // down.
  qApp->removeEventFilter(this);
  // The tabs go first: their last events still read the models.
  delete onglets_;
  // The tabs were children of onglets_ and were deleted with it; these pointers are cleared so
  // later code sees them as not built.
  onglets_ = nullptr;
  ongletAffranchissement_ = nullptr;
  ongletStock_ = nullptr;
  ongletTarifs_ = nullptr;
  ongletAPropos_ = nullptr;
}

void FrmTimbres::construireOnglets()
{
  onglets_ = new QTabWidget(this);
  onglets_->setObjectName(QStringLiteral("Onglets"));
  // Small icons sized for the tab captions.
  onglets_->setIconSize(QSize(22, 15));
  onglets_->tabBar()->setExpanding(false);
  // The four captions side by side, never behind scroll arrows.
  onglets_->tabBar()->setUsesScrollButtons(false);

  // Only the postage tab is built at once; the tabs built later use its pointer when they connect
  // to it.
  ongletAffranchissement_ =
      new OngletAffranchissement(*affranchissement_, *solveur_, destinations());
  // The other tabs wait until the user opens them: the window comes up sooner.
  pageStock_ = new OngletDiffere([this](QWidget* page) { return construireOngletStock(page); });
  // Each OngletDiffere calls its function once, when its content is first asked for, and keeps the
  // widget it returns.
  pageTarifs_ = new OngletDiffere([this](QWidget* page) { return construireOngletTarifs(page); });
  pageAPropos_ = new OngletDiffere([this](QWidget* page) { return construireOngletAPropos(page); });

  onglets_->addTab(ongletAffranchissement_,
                   Images::icone(QStringLiteral(":/images/onglet-affranchissement.png")),
                   QStringLiteral("  Affranchissement"));
  // No icon is given to the about tab.
  onglets_->addTab(pageStock_, Images::icone(QStringLiteral(":/images/onglet-stock.png")),
                   QStringLiteral("  Stock de Timbres"));
  onglets_->addTab(pageTarifs_, Images::icone(QStringLiteral(":/images/onglet-tarifs.png")),
                   QStringLiteral("  Tarifs"));
  onglets_->addTab(pageAPropos_, QStringLiteral("Mise à jour/À propos de..."));
  // Starting on tab 0 does not build any other tab, because tab 0 is not an OngletDiffere.
  onglets_->setCurrentIndex(0);

  // Connected after the tabs are added, so adding them does not run changementOnglet.
  connect(onglets_, &QTabWidget::currentChanged, this, &FrmTimbres::changementOnglet);
  connect(ongletAffranchissement_, &OngletAffranchissement::calculatriceCliquee, this,
          &FrmTimbres::calculatriceClick);
  connect(ongletAffranchissement_, &OngletAffranchissement::imprimerSolutionDemande, this,
          &FrmTimbres::imprimerSolutionDemande);
  // After the postage tab takes stamps out, the decrement is journaled with the stock as it was
  // before and saved.
  ongletAffranchissement_->definirSuiteDiminution([this](const StockTimbres& avant) {
    enregistrerOperation(
        OperationStock{NatureJournal::Diminution, DescriptionEnvoi(*affranchissement_), &avant, 0},
        solveur_->MessageEtat(), QString::fromUtf8(DiminutionGardee));
  });
  // ajouterAuLotDemande carries the number of envelopes to add.
  connect(ongletAffranchissement_, &OngletAffranchissement::ajouterAuLotDemande, this,
          &FrmTimbres::AjouterAuLotClick);
  connect(ongletAffranchissement_, &OngletAffranchissement::annulationDemandee, this,
          &FrmTimbres::AnnulerDiminutionClick);
  // The print requests go through the window's own signals, so the stock and tariffs tabs only
  // need to be connected to a signal.
  connect(this, &FrmTimbres::imprimerSolutionDemande, this, &FrmTimbres::ImprimersolutionClick);
  connect(this, &FrmTimbres::imprimerStockDemande, this, &FrmTimbres::ImprimerStockClick);
  connect(this, &FrmTimbres::imprimerTarifDemande, this, &FrmTimbres::ImprimerTarifClick);
}

QWidget* FrmTimbres::construireOngletStock(QWidget* page)
{
  // The page is the parent, so the tab is deleted with it.
  ongletStock_ = new OngletStock(stock(), tarifs(), page);
  // This link exists only once the stock tab is built; before that, decrements made from the
  // postage tab are seen when the tab is built and refreshed below.
  connect(ongletAffranchissement_, &OngletAffranchissement::stockDiminue, ongletStock_,
          &OngletStock::rafraichir);
  connect(ongletStock_, &OngletStock::imprimerStockDemande, this,
          &FrmTimbres::imprimerStockDemande);
  connect(ongletStock_, &OngletStock::historiqueDemande, this, &FrmTimbres::HistoriqueClick);
  connect(ongletStock_, &OngletStock::exporterStockDemande, this, &FrmTimbres::ExporterStockClick);
  connect(ongletStock_, &OngletStock::importerStockDemande, this, &FrmTimbres::ImporterStockClick);
  connect(ongletStock_, &OngletStock::annulerImportDemande, this, &FrmTimbres::AnnulerImportClick);
  // Refreshed at once, so a tab built late shows the current stock.
  ongletStock_->rafraichir();
  // The undo-import button can only be set once the tab exists.
  majAnnulerImport();
  return ongletStock_;
}

QWidget* FrmTimbres::construireOngletTarifs(QWidget* page)
{
  // The tab is given the data folder as a QString for its own file operations.
  ongletTarifs_ = new OngletTarifs(tarifs(), destinations(),
                                   QString::fromStdString(dossierDonnees_.string()), page);
  // Saves from the tariffs tab go through enregistrerTarifs, so a file changed on disk gets the
  // same question as the stock does.
  ongletTarifs_->definirEnregistrement([this] { return enregistrerTarifs(); });
  // A saved zone counts at once: the chosen destination follows its new codes.
  ongletTarifs_->definirSuiviDestinations([this](const Destinations& avant) {
    // The status line is updated first, then the postage tab is refilled with the new destination
    // codes.
    afficherEtat(EditeurTarifs::TarifsEnregistres);
    affranchissement().DestinationsModifiees(avant);
    ongletAffranchissement_->remplirListes();
    ongletAffranchissement_->rafraichir();
  });
  connect(ongletTarifs_, &OngletTarifs::imprimerTarifDemande, this,
          &FrmTimbres::imprimerTarifDemande);
  connect(ongletTarifs_, &OngletTarifs::clic, son_, &SonClic::SonBouton);
  connect(ongletTarifs_, &OngletTarifs::miseAJourDemandee, this, &FrmTimbres::miseAJourDemandee);
  // The date and next year's tariffs read by initialiser; if the tab is built before initialiser
  // runs, initialiser passes them again.
  ongletTarifs_->setChangementDAnnee(aujourdhui_, aVenir_);
  ongletTarifs_->rafraichir();
  return ongletTarifs_;
}

QWidget* FrmTimbres::construireOngletAPropos(QWidget* page)
{
  // The tab receives the version and the product page address.
  ongletAPropos_ = new OngletAPropos(
      etat_.VersionAppli, QString::fromLatin1(SiteFabricant) + QString::fromLatin1(PageProduit),
      page);
  // The timer's ticks drive the tab's animation; changementOnglet runs the timer only while this
  // tab is current.
  connect(timer1_, &QTimer::timeout, ongletAPropos_, &OngletAPropos::basculerAnimation);
  connect(ongletAPropos_, &OngletAPropos::CheckBoutonSonoreClique, this,
          &FrmTimbres::CheckBoutonSonoreClick);
  connect(ongletAPropos_, &OngletAPropos::CheckLancementClique, this,
          &FrmTimbres::CheckLancementClick);
  // The solver and both settings are updated at once, so the choice holds without a save at
  // closing.
  connect(ongletAPropos_, &OngletAPropos::rechercheExhaustiveModifiee, this,
          [this](bool coche, int maxTimbres) {
            solveur_->FixerRechercheExhaustive(coche, maxTimbres);
            Parametres::ecrireDrapeau(Reglage::RechercheExhaustive, coche);
            Parametres::ecrire(Reglage::MaxTimbres, QString::number(maxTimbres));
          });
  connect(ongletAPropos_, &OngletAPropos::nomdusiteClique, this, [] {
    Chrome::OuvrirDocument(QString::fromLatin1(SiteFabricant) + QString::fromLatin1(PageProduit));
  });
  // A change of name also writes the stored password again, along with the new name.
  connect(ongletAPropos_, &OngletAPropos::nomUtilisateurSaisi, this, [this](const QString& nom) {
    etat_.NomUtilisateur = nom;
    Parametres::ecrire(Reglage::Utilisateur, nom);
    Parametres::ecrireMotDePasse(etat_.MotDePasse);
  });
  // The password is kept in etat_ and written at once through its own setter.
  connect(ongletAPropos_, &OngletAPropos::motDePasseSaisi, this, [this](const QString& motDePasse) {
    etat_.MotDePasse = motDePasse;
    Parametres::ecrireMotDePasse(motDePasse);
  });
  connect(ongletAPropos_, &OngletAPropos::miseAJourDemandee, this, &FrmTimbres::miseAJourDemandee);
  // The tab is built after initialiser has run, so it is filled from the current state here.
  reporterParametresSurAPropos();
  return ongletAPropos_;
}

OngletStock* FrmTimbres::ongletStock()
{
  // contenu() builds the tab on first call, which sets ongletStock_ through construireOngletStock.
  pageStock_->contenu();
  return ongletStock_;
}

OngletTarifs* FrmTimbres::ongletTarifs()
{
  // As for the stock tab: the page is built now if it was not, so the pointer returned is set.
  pageTarifs_->contenu();
  return ongletTarifs_;
}

OngletAPropos* FrmTimbres::ongletAPropos()
{
  // As above, for the about tab.
  pageAPropos_->contenu();
  return ongletAPropos_;
}

void FrmTimbres::reporterParametresSurAPropos()
{
  // Not built yet: construireOngletAPropos calls this itself when the tab is made.
  if (ongletAPropos_ == nullptr) {
    return;
  }
  // The tab shows the solver's current choice, not only the stored settings.
  ongletAPropos_->setRechercheExhaustive(solveur_->RechercheExhaustiveActive(),
                                         solveur_->MaxTimbres());
  ongletAPropos_->setLancementAuto(etat_.BoolLancementAuto);
  ongletAPropos_->setBoutonsSonores(etat_.BoolBoutonsSonores);
  ongletAPropos_->setIdentifiants(etat_.NomUtilisateur, etat_.MotDePasse);
  ongletAPropos_->EtatBoutonMaj();
}

Statut FrmTimbres::signalerErreurFatale(const Erreur& erreur)
{
  // The error is shown and then returned as a failed Statut, so callers can return it directly.
  BoiteMessage::afficher(this, QMessageBox::Critical, texte(erreur.titre), texte(erreur.message));
  return erreur;
}

// Runs once after construction. Each failing read stops start-up with the error already shown; the
// numbered steps below must keep their order, because the tariffs are read before the stock and
// the stock before the first price.
Statut FrmTimbres::initialiser()
{
  // 1. Outline.
  chrome_->appliquerContour();
  // 2. Position.
  placerALaPositionEnregistree();
  // 3. and 4. Title; the version was given to the about tab when it was made.
  chrome_->setTitre(QStringLiteral("Calcul d'oblitrix"));
  // 5. Stock file.
  NomduFichierTimbres_ = dossierDonnees_ / NomFichierStock;
  // The folder is the window's for its life: a command that would write waits for it, a
  // set of files a crash left half written is finished first.
  // A folder that cannot be locked at all (read-only, another user's lock file) is only read:
  // each save then says why it writes nothing.
  if (Statut pris = dossierOuvert_->Verrouiller(TitulaireVerrou::Fenetre, AttenteVerrouFenetre);
      !pris && pris.erreur().titre != TitreVerrouImpossible) {
    // Any locking failure other than TitreVerrouImpossible ends start-up.
    return signalerErreurFatale(pris.erreur());
  }
  // Next year's tariffs prepared in the data folder come into service on their date, before
  // anything is read.
  const DateCivile aujourdhui = horloge()();
  // Read once through the replaceable clock, then kept for the tariffs tab and for
  // signalerTarifsAnciens.
  aujourdhui_ = aujourdhui;
  aVenir_ = PrendreTarifsAVenir(dossierDonnees_, aujourdhui);
  // A message is shown only when PrendreTarifsAVenir returned one: information when the tariffs
  // came into service, and a warning for any other outcome.
  if (!aVenir_.message.empty()) {
    const bool pris = aVenir_.issue == EtatTarifsAVenir::Issue::MisEnService;
    BoiteMessage::afficher(this, pris ? QMessageBox::Information : QMessageBox::Warning,
                           QStringLiteral("Tarifs préparés"), texte(aVenir_.message));
  }
  // 7. Destinations, tariffs (the permanent-validity codes are a fixed table).
  auto lus = dossierOuvert_->LireTarifs();
  // Tariffs that cannot be read stop start-up, since the stock and the prices depend on them.
  if (!lus) {
    return signalerErreurFatale(lus.erreur());
  }
  // Warnings from the tariff reading go to the log only; no box is shown.
  for (const auto& avertissement : *lus) {
    qWarning("%s", avertissement.c_str());
  }
  ongletAffranchissement_->remplirListes();
  // Built already only if something asked for the tab earlier; otherwise it reads these values
  // when it is built.
  if (ongletTarifs_ != nullptr) {
    ongletTarifs_->setChangementDAnnee(aujourdhui_, aVenir_);
    ongletTarifs_->rafraichir();
  }
  // 8. and 9. Stock, its choice list and its value.
  afficherLectureStock(dossierOuvert_->LireStock());
  // The total is computed again after the stock is read; the tab's refresh shows it.
  stock().Calculertotal();
  if (ongletStock_ != nullptr) {
    ongletStock_->rafraichir();
  }
  // The search the user chose: the greedy passes, or the exact search and its stamp limit.
  const int maxTimbres = Parametres::lireEntier(
      Reglage::MaxTimbres, RechercheExhaustive::MaxTimbresMinimum,
      RechercheExhaustive::MaxTimbresMaximum, RechercheExhaustive::MaxTimbresParDefaut);
  // The stamp limit is read with the exhaustive search's minimum, maximum and default; the flag
  // chooses between the two searches.
  const bool exhaustive = Parametres::lireDrapeau(Reglage::RechercheExhaustive);
  solveur_->FixerRechercheExhaustive(exhaustive, maxTimbres);
  // 14. Automatic launch; the about tab shows both choices when it is made.
  AppliquerLancementAuto();
  // The stored choices are applied to the solver before the about tab, if built, shows them.
  reporterParametresSurAPropos();
  // 15. First price.
  affranchissement_->CalculerLeTarif();
  // The first price is computed before the postage tab is refreshed, so its first display shows
  // it.
  ongletAffranchissement_->rafraichir();
  // Checked last, so the question about old tariffs comes over a window that is already filled.
  signalerTarifsAnciens(aujourdhui);
  return {};
}

void FrmTimbres::signalerTarifsAnciens(DateCivile aujourdhui)
{
  // Empty when the tariff date is current for today; no question is asked then.
  const std::optional<int> annee = AnneeDesTarifsAnciens(tarifs().Datetarif, aujourdhui);
  if (!annee) {
    return;
  }
  const auto reponse = BoiteMessage::afficher(
      this, QMessageBox::Warning, QStringLiteral("Tarifs à vérifier"),
      texte(MessageTarifsAnciens(*annee)) +
          QStringLiteral(
              ".\r\n\r\nLa Poste change ses prix chaque 1er janvier : un envoi affranchi avec des "
              "tarifs anciens peut être insuffisamment affranchi. Mettez les tarifs à jour "
              "(« Mettre à jour les tarifs » dans l'onglet Tarifs) ou corrigez-les dans cet "
              "onglet.\r\n\r\nAfficher l'onglet Tarifs maintenant ?"),
      QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
  // Switching to the tab goes through changementOnglet, which builds the tariffs tab if needed.
  if (reponse == QMessageBox::Yes) {
    onglets_->setCurrentIndex(IndexOngletTarifs);
  }
}

StockTimbres& FrmTimbres::stock()
{
  return dossierOuvert_->stock();
}

Tarifs& FrmTimbres::tarifs()
{
  return dossierOuvert_->tarifs();
}

Destinations& FrmTimbres::destinations()
{
  return dossierOuvert_->destinations();
}

void FrmTimbres::afficherLectureStock(const Resultat<Avertissements>& lu)
{
  // The failed read is shown with its own title; the stock in memory is not replaced.
  if (!lu) {
    // A stock that exists but cannot be read is told, and never replaced.
    BoiteMessage::afficher(this, QMessageBox::Warning, texte(lu.erreur().titre),
                           texte(lu.erreur().message));
    return;
  }
  // All refused lines are shown together in one box.
  if (!dossierOuvert_->refusStock().empty()) {
    BoiteMessage::afficher(this, QMessageBox::Warning, QStringLiteral("Stock de timbres"),
                           texte(MessageStockRefuseFenetre(dossierOuvert_->refusStock())));
  }
  // The "lines beyond" message gets a box of its own. Lines already shown as refused are skipped.
  // Any other warning is only logged.
  for (const auto& avertissement : *lu) {
    if (avertissement == dossierOuvert_->messageLignesAuDela()) {
      BoiteMessage::afficher(this, QMessageBox::Information, QStringLiteral("Stock de timbres"),
                             texte(avertissement));
    } else if (std::find(dossierOuvert_->refusStock().begin(), dossierOuvert_->refusStock().end(),
                         avertissement) == dossierOuvert_->refusStock().end()) {
      qWarning("%s", avertissement.c_str());
    }
  }
}

void FrmTimbres::rechargerStock()
{
  // An open cell edit is committed first, before the stock under it is read again.
  if (ongletStock_ != nullptr && ongletStock_->editionTexteOuverte()) {
    ongletStock_->GrilleTimbresSaveEdits();
  }
  afficherLectureStock(dossierOuvert_->LireStock());
  // After the reload, the total is computed again and the tab refreshed, as at start-up.
  stock().Calculertotal();
  if (ongletStock_ != nullptr) {
    ongletStock_->rafraichir();
  }
}

// Returns only Yes, Save or Cancel. Any other outcome, such as closing the box, counts as Cancel,
// which is also the default.
QMessageBox::StandardButton FrmTimbres::demanderSurModification(const Erreur& erreur,
                                                                const QString& recharger)
{
  const auto reponse = BoiteMessage::afficher(
      this, QMessageBox::Warning, texte(erreur.titre),
      texte(erreur.message) + QStringLiteral("\r\n\r\nOui pour ") + recharger +
          QStringLiteral(
              " (les modifications faites dans cette fenêtre sont abandonnées), Enregistrer pour "
              "le "
              "remplacer quand même par celui de cette fenêtre, Annuler pour ne rien enregistrer "
              "maintenant."),
      QMessageBox::Yes | QMessageBox::Save | QMessageBox::Cancel, QMessageBox::Cancel);
  return reponse == QMessageBox::Yes || reponse == QMessageBox::Save ? reponse
                                                                     : QMessageBox::Cancel;
}

Statut FrmTimbres::enregistrerStock()
{
  // An empty operation saves the stock without a journal entry for an action.
  return enregistrerStock(OperationStock{});
}

Statut FrmTimbres::enregistrerStock(const OperationStock& operation)
{
  // The first try refuses to overwrite a stock file changed outside this window; only that error
  // leads to the question.
  Statut statut = dossierOuvert_->SauverStock(DossierOuvert::SurModification::Refuser, operation);
  if (!statut && statut.erreur().titre == TitreFichierModifie) {
    switch (
        demanderSurModification(statut.erreur(), QStringLiteral("garder le stock du fichier"))) {
    case QMessageBox::Yes:
      // Keeping the file's stock counts as success: nothing needs saving, because the window now
      // holds what the file holds.
      rechargerStock();
      statut = {};
      break;
    case QMessageBox::Save:
      // Save writes this window's stock over the file, with the same operation.
      statut = dossierOuvert_->SauverStock(DossierOuvert::SurModification::Remplacer, operation);
      break;
    // Cancel keeps the failed status, so the caller reports that nothing was saved.
    default:
      break;
    }
  }
  // Runs on every outcome, so the undo-import button follows the journal after each save or
  // reload.
  majAnnulerImport();
  return statut;
}

void FrmTimbres::majAnnulerImport()
{
  if (ongletStock_ != nullptr) {
    ongletStock_->permettreAnnulerImport(AnnulationImport::Possible(dossierOuvert_->journal()));
  }
}

QString FrmTimbres::ligneEtat() const
{
  // The tooltip holds the full text, while the label may show it shortened.
  return ligneEtat_->toolTip();
}

void FrmTimbres::afficherEtat(const std::string& message)
{
  const QString complet = texte(message);
  const QFontMetrics mesure(ligneEtat_->font());
  // At least 20 average characters are allowed, so a label not laid out yet (width 0) still shows
  // some text instead of only "…".
  const int largeur = std::max(ligneEtat_->contentsRect().width(), mesure.averageCharWidth() * 20);
  // ElideMiddle keeps the start and the end of a long path and puts "…" in the middle.
  const QString affiche = mesure.elidedText(complet, Qt::ElideMiddle, largeur);
  // An empty message leaves a single space, as at construction.
  ligneEtat_->setText(affiche.isEmpty() ? QStringLiteral(" ") : affiche);
  ligneEtat_->setToolTip(complet);
  ligneEtat_->setAccessibleDescription(complet);
}

void FrmTimbres::signalerJournal()
{
  // echecJournal is empty when the journal was written; otherwise its text is shown as a warning.
  if (!dossierOuvert_->echecJournal().empty()) {
    BoiteMessage::afficher(this, QMessageBox::Warning, QStringLiteral("Journal du stock"),
                           texte(dossierOuvert_->echecJournal()));
  }
}

void FrmTimbres::enregistrerOperation(const OperationStock& operation, const std::string& etat,
                                      const QString& garde)
{
  // A failed save shows its message with the garde text added, and leaves the status line as it
  // was.
  const Statut statut = enregistrerStock(operation);
  if (!statut) {
    // A stock that could not be read is never written, not even at closing.
    BoiteMessage::afficher(
        this, QMessageBox::Warning, texte(statut.erreur().titre),
        texte(statut.erreur().message) +
            (dossierOuvert_->stockIllisible() ? QString() : QStringLiteral("\r\n\r\n") + garde));
    return;
  }
  // On success: the status line, then any journal failure, then the open history dialog is
  // reloaded.
  afficherEtat(etat);
  signalerJournal();
  rafraichirHistorique();
}

void FrmTimbres::AnnulerDiminutionClick()
{
  // The grid's pending edit is committed first, so Verifier and the saved journal see the stock
  // with it.
  son_->SonBouton();
  // The stock tab may not be built yet: the undo is reached from the postage tab.
  if (ongletStock_ != nullptr && ongletStock_->editionTexteOuverte()) {
    ongletStock_->GrilleTimbresSaveEdits();
  }
  // There are three outcomes: a journal that could not be read, no decrement to undo (an empty
  // optional), or the last decrement.
  const Resultat<std::optional<AnnulationDiminution>> trouvee =
      AnnulationDiminution::Derniere(dossierOuvert_->journal());
  if (!trouvee) {
    BoiteMessage::afficher(this, QMessageBox::Warning, QStringLiteral("Journal du stock"),
                           texte(trouvee.erreur().message));
    return;
  }
  if (!*trouvee) {
    BoiteMessage::afficher(this, QMessageBox::Information, QString::fromUtf8(TitreAnnulation),
                           QString::fromUtf8(AucuneDiminution));
    return;
  }
  const AnnulationDiminution& annulation = **trouvee;
  // Verifier checks the decrement against the current stock before anything is asked or changed.
  if (const Statut verifie = annulation.Verifier(stock()); !verifie) {
    BoiteMessage::afficher(this, QMessageBox::Warning, texte(verifie.erreur().titre),
                           texte(verifie.erreur().message));
    return;
  }
  // Yes is the default button; any other answer leaves the stock as it is.
  if (BoiteMessage::afficher(this, QMessageBox::Question, QString::fromUtf8(TitreAnnulation),
                             texte(annulation.Question()), QMessageBox::Yes | QMessageBox::No,
                             QMessageBox::Yes) != QMessageBox::Yes) {
    return;
  }
  // The stock is copied before the change, so the journal entry can hold the stock as it was.
  const StockTimbres avant = stock();
  annulation.Appliquer(stock());
  // The batch plan was computed on the old stock, so it no longer holds.
  if (lot_ != nullptr) {
    lot_->oublierPlan();
  }
  if (ongletStock_ != nullptr) {
    ongletStock_->rafraichir();
  }
  // The operation describes the stock as it was before, through avant, which lives until this call
  // returns.
  enregistrerOperation(annulation.Operation(avant), MessageTimbresRemis(annulation.diminution()),
                       QStringLiteral("Les timbres sont remis dans la fenêtre : le stock sera "
                                      "enregistré à la fermeture."));
}

DialogueHistorique* FrmTimbres::historique() const
{
  return historique_;
}

DialogueLot* FrmTimbres::dialogueLot() const
{
  return lot_;
}

void FrmTimbres::AjouterAuLotClick(int nombre)
{
  son_->SonBouton();
  const EnvoiJournal envoi = DescriptionEnvoi(*affranchissement_);
  // Written as !(prix > 0.0), so a price of zero, a negative price and NaN are all refused.
  if (!(envoi.prix > 0.0)) {
    BoiteMessage::afficher(this, QMessageBox::Information, QStringLiteral("Plusieurs envois"),
                           QStringLiteral("Cet envoi n'a pas de prix : il ne peut pas être "
                                          "ajouté au lot."));
    return;
  }
  // The batch dialog is created once and kept for the window's life; later clicks add to the same
  // batch.
  if (lot_ == nullptr) {
    lot_ = new DialogueLot(
        stock(),
        [this] {
          // Read at each computation, so a change to the stamp limit or to the stored time limit
          // counts for the next plan.
          OptionsPlan options;
          options.maxTimbres = solveur_->MaxTimbres();
          // The time limit setting is a number of seconds, read with the planner's minimum,
          // maximum and default.
          options.tempsLimite = std::chrono::seconds(Parametres::lireEntier(
              Reglage::TempsLimiteLot, PlanificateurLot::TempsLimiteMinimum,
              PlanificateurLot::TempsLimiteMaximum, PlanificateurLot::TempsLimiteParDefaut));
          return options;
        },
        this);
    connect(lot_, &DialogueLot::imprimerDemande, this, &FrmTimbres::ImprimerLotClick);
    connect(lot_, &DialogueLot::diminuerDemande, this, &FrmTimbres::DiminuerLotClick);
  }
  // The envoi is added before the dialog is shown, so the new line is there when the dialog opens
  // or comes to the front.
  lot_->ajouter(envoi, nombre);
  lot_->show();
  lot_->raise();
  lot_->activateWindow();
}

void FrmTimbres::ImprimerLotClick()
{
  // Only a computed plan can be printed; the print button sends this signal only then.
  if (lot_ == nullptr || lot_->presentation() == nullptr) {
    return;
  }
  // The dialog is the parent of the print dialog; the lambda plays the click sound.
  ImpressionQt::ImprimerPlanLot(
      lot_, [this] { son_->SonBouton(); }, lot_->lot(), *lot_->presentation());
}

void FrmTimbres::DiminuerLotClick()
{
  son_->SonBouton();
  if (lot_ == nullptr || lot_->presentation() == nullptr) {
    return;
  }
  if (ongletStock_ != nullptr && ongletStock_->editionTexteOuverte()) {
    ongletStock_->GrilleTimbresSaveEdits();
  }
  // The plan was computed on a copy of the stock. If the stamps differ now (after an edit, an undo
  // or an import), the plan is dropped and has to be computed again.
  if (!MemesTimbres(stock(), lot_->stockDuPlan())) {
    lot_->oublierPlan();
    BoiteMessage::afficher(lot_, QMessageBox::Warning, QStringLiteral("Plusieurs envois"),
                           QStringLiteral("Le stock a changé depuis le calcul du plan : "
                                          "calculez-le à nouveau."));
    return;
  }
  const PresentationPlan& presentation = *lot_->presentation();
  // The question is asked over the batch dialog, with Yes as the default.
  if (BoiteMessage::afficher(lot_, QMessageBox::Question, QString::fromUtf8(TitreAnnulation),
                             texte(presentation.QuestionDiminuer()),
                             QMessageBox::Yes | QMessageBox::No,
                             QMessageBox::Yes) != QMessageBox::Yes) {
    return;
  }
  const StockTimbres avant = stock();
  // Read before oublierPlan, which clears plan_ and would make plan() null.
  const long long retires = lot_->plan()->bilan.timbres;
  // The stamps the presentation used are taken from the live stock, which was just checked to
  // match stockDuPlan.
  RetirerTimbres(stock(), presentation.TimbresUtilises());
  // The operation points to the local avant, which stays valid through enregistrerOperation below.
  const OperationStock operation{NatureJournal::Lot, presentation.EnvoiDuLot(), &avant, 0};
  // Dropped at once: the plan's stamps are gone from the stock.
  lot_->oublierPlan();
  if (ongletStock_ != nullptr) {
    ongletStock_->rafraichir();
  }
  enregistrerOperation(operation, MessageTimbresRetires(retires),
                       QString::fromUtf8(DiminutionGardee));
}

void FrmTimbres::HistoriqueClick()
{
  son_->SonBouton();
  // The history dialog is created once, with its print connection made a single time.
  if (historique_ == nullptr) {
    historique_ = new DialogueHistorique(this);
    connect(historique_, &DialogueHistorique::imprimerDemande, this,
            &FrmTimbres::ImprimerDiminutionsClick);
  }
  // Read again at each opening, so records added since the last opening show.
  rafraichirHistorique();
  historique_->show();
  historique_->raise();
  historique_->activateWindow();
}

void FrmTimbres::rafraichirHistorique()
{
  if (historique_ == nullptr) {
    return;
  }
  // The whole journal is read; a failure is shown and the dialog keeps what it had.
  const Resultat<std::vector<EnregistrementJournal>> lus = dossierOuvert_->journal().Lire();
  if (!lus) {
    BoiteMessage::afficher(this, QMessageBox::Warning, QStringLiteral("Journal du stock"),
                           texte(lus.erreur().message));
    return;
  }
  historique_->afficher(*lus);
}

void FrmTimbres::ImprimerDiminutionsClick()
{
  // The box and the print dialog belong to the history dialog when it exists, else to the window.
  QWidget* parent = historique_ != nullptr ? static_cast<QWidget*>(historique_) : this;
  const QDate jour = QDate::currentDate();
  // The month's records, from the archives too when the journal moved them there.
  std::vector<EnregistrementJournal> lus;
  // Records are collected from the first day of the current month on, given as an ISO "yyyy-MM-01"
  // string.
  const Statut lu = dossierOuvert_->journal().Parcourir(
      [&lus](const EnregistrementJournal& e) { lus.push_back(e); },
      QDate(jour.year(), jour.month(), 1).toString(Qt::ISODate).toStdString());
  if (!lu) {
    BoiteMessage::afficher(parent, QMessageBox::Warning, QStringLiteral("Journal du stock"),
                           texte(lu.erreur().message));
    return;
  }
  // The month printed is the current one, built as a std::chrono year/month.
  ImpressionQt::ImprimerDiminutions(
      parent, [this] { son_->SonBouton(); }, lus,
      std::chrono::year{jour.year()} / std::chrono::month{static_cast<unsigned>(jour.month())});
}

Statut FrmTimbres::enregistrerTarifs()
{
  const Statut statut = dossierOuvert_->SauverTarifs();
  // Success, or any error other than a file changed outside the window, is returned as it is.
  if (statut || statut.erreur().titre != TitreFichierModifie) {
    return statut;
  }
  switch (demanderSurModification(statut.erreur(),
                                  QStringLiteral("recharger les tarifs des fichiers"))) {
  // Reloading drops this window's tariff edits; both tabs are refilled, and the status follows the
  // reading.
  case QMessageBox::Yes: {
    const Resultat<Avertissements> relus = dossierOuvert_->LireTarifs();
    ongletAffranchissement_->remplirListes();
    ongletAffranchissement_->rafraichir();
    if (ongletTarifs_ != nullptr) {
      ongletTarifs_->rafraichir();
    }
    return relus ? Statut() : Statut(relus.erreur());
  }
  case QMessageBox::Save:
    // Save overwrites the files changed outside the window.
    return dossierOuvert_->SauverTarifs(DossierOuvert::SurModification::Remplacer);
  default:
    // Cancel returns the first failure.
    return statut;
  }
}

void FrmTimbres::placerALaPositionEnregistree()
{
  const QScreen* ecran = QGuiApplication::primaryScreen();
  // With no primary screen, a 1024 x 768 surface is assumed.
  const QRect surface = ecran != nullptr ? ecran->geometry() : QRect(0, 0, 1024, 768);
  // The window's size as its layout gives it at the desktop's font and style.
  ensurePolished();
  // Polished and sized first, so the centre is computed from the window's real size.
  ajusterTaille();
  // The centre in twips: a 1080-pixel screen and a 480-pixel window give (1080 - 480) * 15 * 0.5 =
  // 4500.
  const double hautCentre = (surface.height() - height()) * TwipsParPixel * 0.5;
  const double gaucheCentre = (surface.width() - width()) * TwipsParPixel * 0.5;
  const double haut = lirePosition(Reglage::PositionHaut, hautCentre);
  const double gauche = lirePosition(Reglage::PositionGauche, gaucheCentre);
  // Twips back to pixels: 4500 / 15 gives 300, rounded to the nearest pixel.
  move(static_cast<int>(std::lround(gauche / TwipsParPixel)),
       static_cast<int>(std::lround(haut / TwipsParPixel)));
}

void FrmTimbres::CheckBoutonSonoreClick(bool coche)
{
  // The choice is kept in etat_, applied to the sound at once and stored.
  etat_.BoolBoutonsSonores = coche;
  son_->setActif(coche);
  Parametres::ecrireDrapeau(Reglage::BoutonsSonores, coche);
}

void FrmTimbres::CheckLancementClick(bool coche)
{
  etat_.BoolLancementAuto = coche;
  // The flag is stored by AppliquerLancementAuto; the postage tab is refreshed for the new mode.
  AppliquerLancementAuto();
  ongletAffranchissement_->rafraichir();
}

void FrmTimbres::AppliquerLancementAuto()
{
  // Used both at start-up and on a click, so the solver and the stored setting always change
  // together.
  solveur_->AppliquerLancementAuto(etat_.BoolLancementAuto);
  Parametres::ecrireDrapeau(Reglage::LancementAuto, etat_.BoolLancementAuto);
}

void FrmTimbres::changementOnglet(int index)
{
  // A hidden window shows no page: the tab chosen is made here all the same.
  if (auto* page = qobject_cast<OngletDiffere*>(onglets_->widget(index))) {
    page->contenu();
  }
  son_->SonBouton();
  // Leaving a tab commits any cell edit still open in the stock or tariffs grids.
  if (ongletStock_ != nullptr && ongletStock_->editionTexteOuverte()) {
    ongletStock_->GrilleTimbresSaveEdits();
  }
  if (ongletTarifs_ != nullptr && ongletTarifs_->editionOuverte()) {
    ongletTarifs_->GrilleSaveEdits();
  }
  // The one-second ticks run only while the about tab is current.
  if (index == IndexOngletAPropos) {
    timer1_->start();
  } else {
    timer1_->stop();
  }
}

void FrmTimbres::calculatriceClick()
{
  // The first calculator of the desktop found on the PATH; these bring their own window to the
  // front when already running.
  static const std::array<const char*, 5> calculatrices{"gnome-calculator", "kcalc", "galculator",
                                                        "mate-calc", "xcalc"};
  // The names are tried in list order; the first one found on the PATH is started, detached from
  // this program.
  for (const char* nom : calculatrices) {
    const QString chemin = QStandardPaths::findExecutable(QString::fromLatin1(nom));
    if (!chemin.isEmpty()) {
      // When none is found, nothing happens and nothing is shown.
      QProcess::startDetached(chemin, {});
      return;
    }
  }
}

void FrmTimbres::ImprimerStockClick()
{
  // When the stock tab is not built or its grid is not found, an empty widths list is passed to
  // the printing.
  const auto* grille = ongletStock_ == nullptr
                           ? nullptr
                           : ongletStock_->findChild<QTableView*>(QStringLiteral("GrilleTimbres"));
  ImpressionQt::ImprimerStock(
      this, [this] { son_->SonBouton(); }, stock(),
      grille != nullptr ? ImpressionQt::LargeursAffichees(*grille) : std::vector<double>{});
}

void FrmTimbres::ExporterStockClick()
{
  son_->SonBouton();
  // Reached only through the stock tab's signal, so ongletStock_ is set; the pending edit is
  // committed so the file holds it.
  ongletStock_->GrilleTimbresSaveEdits();
  if (const std::string fait = EchangeStockCsv::Exporter(this, *dossierOuvert_); !fait.empty()) {
    afficherEtat(fait);
  }
}

void FrmTimbres::ImporterStockClick()
{
  son_->SonBouton();
  ongletStock_->GrilleTimbresSaveEdits();
  // A copy taken before the import, for the journal record.
  const StockTimbres avant = stock();
  const std::string fait = EchangeStockCsv::Importer(this, *dossierOuvert_);
  // Empty means cancelled, refused or failed; the stock is unchanged then.
  if (fait.empty()) {
    return;
  }
  ongletStock_->rafraichir();
  // Saved at once, as a decrement is, so that the journal holds what the file holds; edits
  // made in the grid before the import are journaled first, as their own record.
  enregistrerOperation(OperationStock{NatureJournal::Import, {}, &avant, 0}, fait,
                       QStringLiteral("Le stock importé est gardé dans la fenêtre : il sera "
                                      "enregistré à la fermeture."));
}

void FrmTimbres::AnnulerImportClick()
{
  son_->SonBouton();
  ongletStock_->GrilleTimbresSaveEdits();
  // An error here means there is no import to undo; it is shown as information.
  const Resultat<AnnulationImport> trouvee = AnnulationImport::Derniere(*dossierOuvert_);
  if (!trouvee) {
    BoiteMessage::afficher(this, QMessageBox::Information, texte(trouvee.erreur().titre),
                           texte(trouvee.erreur().message));
    // The button is brought back in line with the journal, since it offered an undo that no longer
    // exists.
    majAnnulerImport();
    return;
  }
  const AnnulationImport& annulation = *trouvee;
  if (BoiteMessage::afficher(this, QMessageBox::Question, QString::fromUtf8(TitreAnnulationImport),
                             texte(annulation.Question()), QMessageBox::Yes | QMessageBox::No,
                             QMessageBox::Yes) != QMessageBox::Yes) {
    return;
  }
  const StockTimbres avant = stock();
  // The undo replaces the folder's stock as a whole, so the batch plan is dropped next.
  annulation.Appliquer(*dossierOuvert_);
  if (lot_ != nullptr) {
    lot_->oublierPlan();
  }
  ongletStock_->rafraichir();
  enregistrerOperation(annulation.Operation(avant), annulation.MessageFait(),
                       QStringLiteral("Le stock d'avant l'import est remis dans la fenêtre : il "
                                      "sera enregistré à la fermeture."));
}

void FrmTimbres::ImprimersolutionClick()
{
  // Both controls are found by object name; if either is not found, the widths or the price fall
  // back below.
  const auto* grille =
      ongletAffranchissement_->findChild<QTableView*>(QStringLiteral("GrilleRésultat"));
  const auto* prix = ongletAffranchissement_->findChild<QLineEdit*>(QStringLiteral("Prix"));
  // The price is printed as the field shows it, with affranchissement_->Prix() as the fallback.
  ImpressionQt::Imprimersolution(
      this, [this] { son_->SonBouton(); }, solveur_->detail(),
      prix != nullptr ? prix->text() : texte(affranchissement_->Prix()),
      DecrireSolution(*affranchissement_, *solveur_),
      grille != nullptr ? ImpressionQt::LargeursAffichees(*grille) : std::vector<double>{});
}

void FrmTimbres::ImprimerTarifClick()
{
  // Printed from the tariffs tab: it is made, or made now.
  ongletTarifs();
  const QTableView* grille = ongletTarifs_->grilleCourante();
  ImpressionQt::ImprimerTarif(
      this, [this] { son_->SonBouton(); }, ongletTarifs_->ongletCourant(),
      ongletTarifs_->tableauCourant(), ongletTarifs_->dateAffichee(),
      grille != nullptr ? ImpressionQt::LargeursAffichees(*grille) : std::vector<double>{});
}

void FrmTimbres::premierPlan()
{
  // Clears the minimized state and marks the window active before it is shown and raised.
  setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  show();
  raise();
  activateWindow();
}

bool FrmTimbres::enregistrerOuDemander(const std::function<Statut()>& enregistrer,
                                       const QString& echec)
{
  // Loops until the save works or the user chooses Ignore or Cancel; each Retry calls enregistrer
  // again.
  for (;;) {
    const Statut statut = enregistrer();
    if (statut) {
      return true;
    }
    const auto reponse = BoiteMessage::afficher(
        this, QMessageBox::Warning, QStringLiteral("Enregistrement impossible"),
        echec + QStringLiteral(" :\r\n") + texte(statut.erreur().message) +
            QStringLiteral(
                "\r\n\r\nRéessayer pour tenter à nouveau, Annuler pour garder la fenêtre ouverte, "
                "Ignorer pour fermer en perdant les modifications."),
        QMessageBox::Retry | QMessageBox::Cancel | QMessageBox::Ignore, QMessageBox::Retry);
    // Ignore counts as saved, so the window closes and the unsaved changes are lost.
    if (reponse == QMessageBox::Ignore) {
      return true;
    }
    // Cancel, or closing the box, keeps the window open.
    if (reponse != QMessageBox::Retry) {
      return false;
    }
  }
}

void FrmTimbres::closeEvent(QCloseEvent* evenement)
{
  // Once closing is done, any later close event is accepted at once.
  if (fermee_) {
    evenement->accept();
    return;
  }
  // A close asked for while the boxes below are open is refused, so the steps do not run twice.
  if (fermetureEnCours_) {
    evenement->ignore();
    return;
  }
  fermetureEnCours_ = true;
  // The same test decides both fades.
  const bool fondu = Chrome::VersionWindows() >= 500;
  // 1. First fade.
  if (fondu) {
    chrome_->fonduDebut();
  }
  // 2. The stock: a failed write is told, and the window stays while the user wants it kept.
  if (ongletStock_ != nullptr && ongletStock_->editionTexteOuverte()) {
    ongletStock_->GrilleTimbresSaveEdits();
  }
  // A stock that could not be read is never replaced: nothing to save then.
  const bool stockEnregistre =
      dossierOuvert_->stockIllisible() ||
      enregistrerOuDemander([this] { return enregistrerStock(); },
                            QStringLiteral("Le stock de timbres n'a pas pu être enregistré"));
  // A cancelled close makes the window fully opaque again after the first fade, and allows a new
  // close.
  const auto annuler = [this, evenement] {
    chrome_->MakeTransparent(255);
    fermetureEnCours_ = false;
    evenement->ignore();
  };
  // stockEnregistre is true without any save for an illegible stock: the || skips the save in that
  // case.
  if (!stockEnregistre) {
    annuler();
    return;
  }
  signalerJournal();
  // 3. Tariffs changed and not saved.
  if (ongletTarifs_ != nullptr && ongletTarifs_->BoolSaveTarifs()) {
    // No is the default, so pressing Enter closes without saving the tariffs.
    const auto reponse = BoiteMessage::afficher(
        this, QMessageBox::Information, QStringLiteral("Sauvegarde des tarifs"),
        QStringLiteral("Vous avez modifié les tarifs postaux sans les sauvegarder.\r\n\r\n"
                       "Souhaitez-vous les sauvegarder maintenant ?"),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    // Saving is attempted only on Yes; a save the user gives up on keeps the window open.
    if (reponse == QMessageBox::Yes &&
        !enregistrerOuDemander([this] { return ongletTarifs_->SauverLesTarifs(); },
                               QStringLiteral("Les tarifs n'ont pas pu être enregistrés"))) {
      annuler();
      return;
    }
  }
  // 4. Position, in twips.
  Parametres::ecrire(Reglage::PositionGauche,
                     QString::number(static_cast<float>(x() * TwipsParPixel)));
  // The top edge is stored like the left one: y = 300 pixels is written as "4500".
  Parametres::ecrire(Reglage::PositionHaut,
                     QString::number(static_cast<float>(y() * TwipsParPixel)));
  // 5. Second fade.
  if (fondu) {
    chrome_->fonduFin();
  }
  // 6. The end: the folder is free for the command line again.
  timer1_->stop();
  // Unlocked only after every save, so a command cannot write the folder while the window is still
  // saving.
  dossierOuvert_->Deverrouiller();
  // Marked closed, so the next close event is accepted without running these steps again.
  fermee_ = true;
  fermetureEnCours_ = false;
  evenement->accept();
}

void FrmTimbres::ajusterTaille()
{
  // The grids take no room of their own making (a table view asks for 256 x 192 pixels): what
  // they must show is their minimum, which the size hints do not count.
  QLayout* disposition = layout();
  // Activated first, so the size hints read below are current.
  disposition->activate();
  // The larger of the two on each side: a hint of 600 x 400 with a minimum of 650 x 380 gives 650
  // x 400.
  const QSize taille = disposition->totalSizeHint().expandedTo(disposition->totalMinimumSize());
  // The size is only set when it differs from the current fixed size.
  if (taille != minimumSize() || taille != maximumSize()) {
    setFixedSize(taille);
  }
}

bool FrmTimbres::event(QEvent* evenement)
{
  // The base class handles the event first; the size is then adjusted for a LayoutRequest,
  // whatever the base class returned.
  const bool traite = QWidget::event(evenement);
  // A control that changed its needs (a font, a tab made, a text shown) has the layout asked
  // again: the window takes the size it comes to.
  if (evenement->type() == QEvent::LayoutRequest) {
    ajusterTaille();
  }
  return traite;
}

bool FrmTimbres::eventFilter(QObject* objet, QEvent* evenement)
{
  // F1 pressed in any widget of this window opens the help page; returning true keeps the key from
  // the focused control.
  if (evenement->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(evenement)->key() == Qt::Key_F1) {
    auto* widget = qobject_cast<QWidget*>(objet);
    // Other windows, such as the dialogs, get their F1 as usual.
    if (widget != nullptr && widget->window() == this) {
      Chrome::OuvrirDocument(QString::fromLatin1(SiteFabricant) + QString::fromLatin1(PageAide) +
                             QLatin1Char('#') + QString::fromLatin1(AncreAide));
      return true;
    }
  }
  return QWidget::eventFilter(objet, evenement);
}

void FrmTimbres::paintEvent(QPaintEvent*)
{
  QPainter peintre(this);
  peintre.setRenderHint(QPainter::Antialiasing);
  if (chrome_->translucide()) {
    const RegionFenetre r = Chrome::regionPour(size());
    QPainterPath contour;
    // The ellipse sizes are halved to serve as corner radii; the clip follows the same rounded
    // outline as the window.
    contour.addRoundedRect(QRectF(rect()), r.ellipseLargeur / 2.0, r.ellipseHauteur / 2.0);
    peintre.setClipPath(contour);
  }
  // A grey fill is painted first, under the skin.
  peintre.fillRect(rect(), QColor(192, 192, 192));
  const qreal rapport = devicePixelRatioF();
  // The skin pixmap is cached and built again only when the screen's pixel ratio changes, for
  // example when the window moves to a screen with another scale.
  if (habillage_.isNull() || habillage_.devicePixelRatio() != rapport) {
    habillage_ = Images::icone(QStringLiteral(":/images/fond.png"))
                     .pixmap(QSize(LargeurHabillage, HauteurHabillage), rapport);
  }
  // The skin's blue band behind the title strip, however high the font makes it; below it, the
  // skin's light ground, or the scheme's own on a dark desktop.
  const int bandeau = onglets_->geometry().top();
  // Source rectangles in the picture's own pixels.
  const double bande =
      static_cast<double>(habillage_.height()) * HauteurBandeHabillage / HauteurHabillage;
  // The band's height in the picture scales with it: at ratio 2 the picture is 994 pixels high, so
  // bande = 994 * 25 / 497 = 50. That strip is stretched over the title area's height.
  peintre.drawPixmap(QRectF(0, 0, width(), bandeau), habillage_,
                     QRectF(0, 0, habillage_.width(), bande));
  const QRectF corps(0, bandeau, width(), height() - bandeau);
  // On a dark desktop, the palette's window colour replaces the light part of the skin.
  if (Teintes::sombre(palette())) {
    peintre.fillRect(corps, palette().color(QPalette::Window));
  } else {
    peintre.drawPixmap(corps, habillage_,
                       QRectF(0, bande, habillage_.width(), habillage_.height() - bande));
  }
}

void FrmTimbres::showEvent(QShowEvent* evenement)
{
  QWidget::showEvent(evenement);
  // The sound system takes a while to start: once the window is up, before the user can click.
  if (!son_->prepare()) {
    QTimer::singleShot(DelaiPreparationSon, son_, &SonClic::preparer);
  }
}

} // namespace oblitrix
