// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Chrome.h"

#include "app/Images.h"
#include "base/Nombres.h"

#include <QDesktopServices>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPainterPath>
#include <QToolButton>
#include <QUrl>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>

namespace oblitrix {

namespace {

constexpr double TwipsParUniteVerticale = 15.08999;
// The caption's shadow lies this many pixels right of and below it.
constexpr int DecalageOmbre = 2;
constexpr int HauteurBandeUnites = 19;

int entierPair(double valeur)
{
  return static_cast<int>(ArrondiPair(valeur));
}

std::function<void(const QUrl&)>& ouvreur()
{
  static std::function<void(const QUrl&)> fonction = [](const QUrl& adresse) {
    QDesktopServices::openUrl(adresse);
  };
  return fonction;
}

} // namespace

void Chrome::OuvrirDocument(const QString& adresse)
{
  ouvreur()(QUrl(adresse));
}

void Chrome::remplacerOuvreur(std::function<void(const QUrl&)> fonction)
{
  ouvreur() = std::move(fonction);
}

Chrome::Chrome(QWidget* fenetre) : QObject(fenetre), fenetre_(fenetre)
{
  // The caption in bold at the desktop's size.
  QFont gras;
  gras.setBold(true);

  // The shadow first, so that the caption itself lies above it; the two share one place, the
  // shadow's text two pixels right of and below the caption's.
  titre2_ = new QLabel(QStringLiteral("Oblitrix"), fenetre);
  titre2_->setObjectName(QStringLiteral("Labeltitre2"));
  titre2_->setFont(gras);
  titre2_->setContentsMargins(DecalageOmbre, DecalageOmbre, 0, 0);

  titre1_ = new QLabel(QStringLiteral("Oblitrix"), fenetre);
  titre1_->setObjectName(QStringLiteral("Labeltitre1"));
  titre1_->setFont(gras);
  titre1_->setContentsMargins(0, 0, DecalageOmbre, DecalageOmbre);
  colorerTitre();
  titre1_->setAccessibleName(QStringLiteral("Titre de la fenêtre"));

  const QSize taillePicto(16, 14);
  reduire_ = new QToolButton(fenetre);
  reduire_->setObjectName(QStringLiteral("BoutonReduire"));
  reduire_->setAutoRaise(true);
  reduire_->setFocusPolicy(Qt::NoFocus);
  reduire_->setFixedSize(taillePicto);
  reduire_->setIconSize(taillePicto);
  reduire_->setIcon(Images::icone(QStringLiteral(":/images/reduire.png")));
  connect(reduire_, &QToolButton::pressed, reduire_, [this] {
    reduire_->setIcon(Images::icone(QStringLiteral(":/images/reduire-enfonce.png")));
  });
  connect(reduire_, &QToolButton::released, reduire_,
          [this] { reduire_->setIcon(Images::icone(QStringLiteral(":/images/reduire.png"))); });
  reduire_->setToolTip(QStringLiteral("Réduire"));
  reduire_->setAccessibleName(QStringLiteral("Réduire"));
  connect(reduire_, &QToolButton::clicked, fenetre,
          [fenetre] { fenetre->setWindowState(fenetre->windowState() | Qt::WindowMinimized); });

  // A button, as a screen reader must name it; the mouse is handled by the filter below (the
  // release closes wherever the pointer is), a press through the accessibility layer clicks.
  fermer_ = new QToolButton(fenetre);
  fermer_->setObjectName(QStringLiteral("CloseB"));
  fermer_->setAutoRaise(true);
  fermer_->setFocusPolicy(Qt::NoFocus);
  fermer_->setFixedSize(taillePicto);
  fermer_->setIconSize(taillePicto);
  fermer_->setIcon(Images::icone(QStringLiteral(":/images/fermer.png")));
  fermer_->setToolTip(QStringLiteral("Fermer"));
  fermer_->setAccessibleName(QStringLiteral("Fermer"));
  fermer_->installEventFilter(this);
  connect(fermer_, &QToolButton::clicked, fenetre, [fenetre] { fenetre->close(); });

  auto* titres = new QGridLayout;
  titres->setContentsMargins(0, 0, 0, 0);
  titres->addWidget(titre2_, 0, 0);
  titres->addWidget(titre1_, 0, 0);
  bandeau_ = new QHBoxLayout;
  // Within the window's own margins: the caption 16 pixels from its left edge, the close
  // picture 15 from its right one.
  bandeau_->setContentsMargins(13, 5, 10, 3);
  bandeau_->setSpacing(0);
  bandeau_->addLayout(titres);
  bandeau_->addStretch();
  bandeau_->addWidget(reduire_, 0, Qt::AlignTop);
  bandeau_->addWidget(fermer_, 0, Qt::AlignTop);

  titre1_->installEventFilter(this);
  titre2_->installEventFilter(this);
  fenetre->installEventFilter(this);
}

void Chrome::colorerTitre()
{
  QPalette ombre;
  ombre.setColor(QPalette::WindowText, Qt::black);
  titre2_->setPalette(ombre);
  QPalette clair;
  clair.setColor(QPalette::WindowText, fenetre_->palette().color(QPalette::HighlightedText));
  titre1_->setPalette(clair);
}

RegionFenetre Chrome::CreerRegionFenetre(double echelleX, double echelleY, int gauche, int haut,
                                         double twipsParPixelX, double twipsParPixelY)
{
  RegionFenetre r;
  r.gauche = gauche;
  r.haut = haut;
  r.droite = entierPair(echelleX * 636 * 15 / twipsParPixelX + gauche);
  r.bas = entierPair(echelleY * 500 * 15 / twipsParPixelY + haut);
  r.ellipseLargeur = entierPair(echelleX * 32 * 15 / twipsParPixelX);
  r.ellipseHauteur = entierPair(echelleY * 32 * 15 / twipsParPixelY);
  return r;
}

QRegion Chrome::regionArrondie(const RegionFenetre& region)
{
  QPainterPath chemin;
  chemin.addRoundedRect(
      QRectF(region.gauche, region.haut, region.droite - region.gauche, region.bas - region.haut),
      region.ellipseLargeur / 2.0, region.ellipseHauteur / 2.0);
  return QRegion(chemin.toFillPolygon().toPolygon());
}

bool Chrome::compositeurPresent()
{
  if (QGuiApplication::platformName() != QLatin1String("xcb")) {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
  }
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || x11->connection() == nullptr) {
    return false;
  }
  // A compositor holds the selection _NET_WM_CM_S0 of the first screen; Qt does not say.
  xcb_connection_t* connexion = x11->connection();
  const QByteArray nom = QByteArrayLiteral("_NET_WM_CM_S0");
  const xcb_intern_atom_cookie_t demande =
      xcb_intern_atom(connexion, 0, static_cast<uint16_t>(nom.size()), nom.constData());
  xcb_intern_atom_reply_t* atome = xcb_intern_atom_reply(connexion, demande, nullptr);
  if (atome == nullptr) {
    return false;
  }
  const xcb_get_selection_owner_cookie_t demandeProprietaire =
      xcb_get_selection_owner(connexion, atome->atom);
  std::free(atome);
  xcb_get_selection_owner_reply_t* proprietaire =
      xcb_get_selection_owner_reply(connexion, demandeProprietaire, nullptr);
  if (proprietaire == nullptr) {
    return false;
  }
  const bool present = proprietaire->owner != XCB_NONE;
  std::free(proprietaire);
  return present;
}

int Chrome::VersionWindows()
{
  static const int version = compositeurPresent() ? 500 : 0;
  return version;
}

RegionFenetre Chrome::regionPour(const QSize& taille)
{
  // The usual window measures 634 x 497 pixels and its outline 636 x 500.
  RegionFenetre r = CreerRegionFenetre(1, 1, 0, 0);
  r.droite = taille.width() + 2;
  r.bas = taille.height() + 3;
  return r;
}

void Chrome::appliquerContour()
{
  contour_ = true;
  translucide_ = compositeurPresent();
  if (translucide_) {
    // Smooth corners: the window paints its rounded shape itself over a clear background.
    fenetre_->setAttribute(Qt::WA_TranslucentBackground);
  } else {
    fenetre_->setMask(regionArrondie(regionPour(fenetre_->size())));
  }
  fenetre_->update();
}

void Chrome::setTitre(const QString& titre)
{
  titre1_->setText(titre);
  titre2_->setText(titre1_->text());
}

void Chrome::MakeTransparent(int perc)
{
  if (perc < 0 || perc > 255) {
    return;
  }
  fenetre_->setWindowOpacity(perc / 255.0);
}

void Chrome::fonduDebut()
{
  MakeTransparent(255);
  fenetre_->repaint();
  for (int perc = 250; perc >= 230; perc -= 5) {
    MakeTransparent(perc);
  }
}

void Chrome::fonduFin()
{
  MakeTransparent(225);
  fenetre_->repaint();
  for (int perc = 220; perc >= 0; perc -= 5) {
    MakeTransparent(perc);
  }
}

bool Chrome::dansBandeDeplacement(const QPoint& position, int hauteurBandeau)
{
  return position.y() * 15.0 / TwipsParUniteVerticale < HauteurBandeUnites ||
         position.y() < hauteurBandeau;
}

void Chrome::commencerDeplacement(const QPoint& positionGlobale)
{
  QWindow* fenetre = fenetre_->windowHandle();
  if (fenetre != nullptr && fenetre->startSystemMove()) {
    return;
  }
  // No window manager to move it: follow the mouse ourselves until the button is released.
  deplacementManuel_ = true;
  ecartDeplacement_ = positionGlobale - fenetre_->pos();
}

bool Chrome::eventFilter(QObject* objet, QEvent* evenement)
{
  const auto type = evenement->type();
  if (type == QEvent::PaletteChange && objet == fenetre_) {
    colorerTitre();
  }
  if (type == QEvent::Resize && objet == fenetre_ && contour_ && !translucide_) {
    // The window grew with its font: the outline follows.
    fenetre_->setMask(regionArrondie(regionPour(fenetre_->size())));
  }
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
      type != QEvent::MouseMove) {
    return QObject::eventFilter(objet, evenement);
  }
  auto* souris = static_cast<QMouseEvent*>(evenement);

  if (objet == fermer_) {
    if (type == QEvent::MouseButtonPress) {
      fermerEnfonce_ = true;
      fermer_->setIcon(Images::icone(QStringLiteral(":/images/fermer-enfonce.png")));
      return true;
    }
    if (type == QEvent::MouseButtonRelease && fermerEnfonce_) {
      // The release closes the window wherever the pointer then is.
      fermerEnfonce_ = false;
      fermer_->setIcon(Images::icone(QStringLiteral(":/images/fermer.png")));
      fenetre_->close();
      return true;
    }
    return false;
  }

  const bool surTitre = objet == titre1_ || objet == titre2_;
  if (type == QEvent::MouseButtonPress &&
      (surTitre || (objet == fenetre_ && dansBandeDeplacement(souris->position().toPoint(),
                                                              bandeau_->geometry().bottom())))) {
    commencerDeplacement(souris->globalPosition().toPoint());
    return true;
  }
  if (deplacementManuel_ && type == QEvent::MouseMove) {
    fenetre_->move(souris->globalPosition().toPoint() - ecartDeplacement_);
    return true;
  }
  if (deplacementManuel_ && type == QEvent::MouseButtonRelease) {
    deplacementManuel_ = false;
    return true;
  }
  return QObject::eventFilter(objet, evenement);
}

} // namespace oblitrix
