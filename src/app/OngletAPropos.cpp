// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/OngletAPropos.h"
#include "app/Images.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTimer>

#include "app/CurseurPresser.h"
#include "app/PlacementTwips.h"
#include "solver/RechercheExhaustive.h"

namespace oblitrix {

namespace {

constexpr int LongueurIdentifiant = 200;

QLabel* etiquette(QWidget* parent, const QString& nom, const QString& texte)
{
  auto* label = new QLabel(texte, parent);
  label->setObjectName(nom);
  return label;
}

void couleurTexte(QWidget* w, const QColor& couleur)
{
  QPalette p = w->palette();
  p.setColor(QPalette::WindowText, couleur);
  w->setPalette(p);
}

QPixmap image(const QString& chemin, const QSize& taille)
{
  return Images::icone(chemin).pixmap(taille);
}

// The update command: its picture above its caption, the caption on as many lines as it needs,
// so that neither is cut whatever the caption says.
class BoutonMiseAJour : public QPushButton
{
public:
  using QPushButton::QPushButton;

protected:
  void paintEvent(QPaintEvent*) override
  {
    QStylePainter peintre(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    option.icon = QIcon();
    peintre.drawControl(QStyle::CE_PushButton, option);

    const QRect zone = rect().adjusted(4, 4, -4, -4);
    const int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
    const int hauteurTexte = fontMetrics().boundingRect(zone, flags, text()).height();
    QSize taille = iconSize();
    // A caption of many lines takes room from the picture rather than being cut.
    const int place = zone.height() - hauteurTexte - 4;
    if (place < taille.height())
      taille = taille.scaled(std::max(16, place), std::max(16, place), Qt::KeepAspectRatio);
    const int haut =
        zone.top() + std::max(0, (zone.height() - taille.height() - 4 - hauteurTexte) / 2);
    const QPixmap pixmap = icon().pixmap(taille, isEnabled() ? QIcon::Normal : QIcon::Disabled);
    peintre.drawPixmap(zone.left() + (zone.width() - taille.width()) / 2, haut, pixmap);
    peintre.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    peintre.drawText(QRect(zone.left(), haut + taille.height() + 4, zone.width(), hauteurTexte),
                     flags, text());
  }
};

} // namespace

struct OngletAPropos::Widgets
{
  explicit Widgets(QWidget* page) : placement(page) {}

  PlacementTwips placement;
  QLabel* image1 = nullptr;
  QLabel* image10 = nullptr;
  QCheckBox* checkLancement = nullptr;
  QCheckBox* checkExhaustive = nullptr;
  QSpinBox* maxTimbres = nullptr;
  bool chargement = false; // set from the settings: no signal
  QCheckBox* checkBoutonSonore = nullptr;
  QLineEdit* txtMaj1 = nullptr;
  QLineEdit* txtMaj2 = nullptr;
  QPushButton* rechercher = nullptr;
  QLabel* nomdusite = nullptr;
};

OngletAPropos::OngletAPropos(const QString& versionAppli, const QString& adresseProduit,
                             QWidget* parent)
    : QWidget(parent), w_(new Widgets(this))
{
  setObjectName(QStringLiteral("OngletAPropos"));
  setFont(PlacementTwips::policeOnglet(font()));
  const QColor bleuFonce(0, 0, 128);
  auto& place = w_->placement;

  auto* titre = etiquette(this, QStringLiteral("lblTitle"), QStringLiteral("Calcul d'oblitrix"));
  titre->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  QFont policeTitre = titre->font();
  policeTitre.setPointSizeF(13.5);
  policeTitre.setBold(true);
  titre->setFont(policeTitre);
  couleurTexte(titre, bleuFonce);
  place.placer(titre, 180, 480, 9045, 480);

  auto* ligne = new QFrame(this);
  ligne->setObjectName(QStringLiteral("Line1"));
  ligne->setFrameShape(QFrame::NoFrame);
  ligne->setAutoFillBackground(true);
  QPalette gris = ligne->palette();
  gris.setColor(QPalette::Window, QColor(128, 128, 128));
  ligne->setPalette(gris);
  place.placer(ligne, 2580, 1140, 6840 - 2580, 15);

  auto* version =
      etiquette(this, QStringLiteral("lblVersion"), QStringLiteral("Version ") + versionAppli);
  version->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  couleurTexte(version, QColor(0, 0, 255));
  place.placer(version, 7200, 600, 1965, 225);

  // The two pictures lie one over the other; Timer1 shows and hides the upper one.
  w_->image1 = etiquette(this, QStringLiteral("Image1"), {});
  w_->image1->setPixmap(image(QStringLiteral(":/images/animation-1.png"), QSize(24, 32)));
  place.placer(w_->image1, 240, 540, 360, 480);
  w_->image10 = etiquette(this, QStringLiteral("Image10"), {});
  w_->image10->setPixmap(image(QStringLiteral(":/images/animation-2.png"), QSize(24, 32)));
  place.placer(w_->image10, 240, 480, 360, 480);
  w_->image10->hide();

  auto* avertissement = etiquette(
      this, QStringLiteral("LabelAvertissement"),
      QStringLiteral("Malgré le soin apporté à cette application, des erreurs peuvent s'être "
                     "glissées: c'est pourquoi il appartient à l'utilisateur de s'assurer de la "
                     "validité des informations proposées ici. L'utilisation du présent logiciel "
                     "implique que l'utilisateur accepte la pleine responsabilité sur les "
                     "conséquences néfastes que pourrait avoir l'application trop hâtive de ces "
                     "informations."));
  avertissement->setWordWrap(true);
  avertissement->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  QFont gras = avertissement->font();
  gras.setBold(true);
  avertissement->setFont(gras);
  place.placer(avertissement, 240, 1320, 8895, 1035);

  // The update frame: black, its controls placed from its own corner.
  auto* frame = new QFrame(this);
  frame->setObjectName(QStringLiteral("Frame1"));
  frame->setAutoFillBackground(true);
  frame->setFrameShape(QFrame::Box);
  QPalette noir = frame->palette();
  noir.setColor(QPalette::Window, Qt::black);
  noir.setColor(QPalette::WindowText, noir.color(QPalette::HighlightedText));
  frame->setPalette(noir);
  frame->setAccessibleName(QStringLiteral("Mise à jour automatique par internet"));
  // The frame's texts are long for its width: a narrower face keeps them whole.
  QFont etroite = frame->font();
  etroite.setStretch(QFont::SemiCondensed);
  frame->setFont(etroite);
  place.placer(frame, 300, 2400, 3795, 3315);
  auto dansFrame = [](QWidget* c, int x, int y, int l, int h) {
    c->setGeometry(PlacementTwips::rectangle(x, y, l, h));
  };

  auto* legende = etiquette(frame, QStringLiteral("LegendeFrame1"),
                            QStringLiteral("Mise à jour automatique par internet"));
  QFont legendeGras = etroite;
  legendeGras.setBold(true);
  legende->setFont(legendeGras);
  couleurTexte(legende, frame->palette().color(QPalette::HighlightedText));
  dansFrame(legende, 120, 30, 3555, 240);

  auto* explication = etiquette(
      frame, QStringLiteral("LabelExplication"),
      QStringLiteral("Pour récupérer automatiquement les derniers tarifs depuis la France "
                     "métropolitaine, et une nouvelle version éventuelle de l'application :"));
  explication->setWordWrap(true);
  explication->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  couleurTexte(explication, QColor(255, 255, 192));
  dansFrame(explication, 120, 300, 3555, 795);

  auto* labelNom =
      etiquette(frame, QStringLiteral("LabelNomUtilisateur"), QStringLiteral("Nom utilisateur"));
  couleurTexte(labelNom, Qt::white);
  dansFrame(labelNom, 120, 1080, 1395, 195);
  auto* labelMotDePasse =
      etiquette(frame, QStringLiteral("LabelMotDePasse"), QStringLiteral("Mot de passe"));
  couleurTexte(labelMotDePasse, Qt::white);
  dansFrame(labelMotDePasse, 120, 1380, 1035, 195);

  auto champ = [&](const QString& nom, const QString& accessible, QLabel* label) {
    auto* e = new QLineEdit(frame);
    e->setObjectName(nom);
    e->setMaxLength(LongueurIdentifiant);
    e->setAccessibleName(accessible);
    QPalette p = e->palette();
    p.setColor(QPalette::Base, QColor(192, 192, 192));
    p.setColor(QPalette::Text, Qt::black);
    e->setPalette(p);
    label->setBuddy(e);
    e->installEventFilter(this);
    return e;
  };
  w_->txtMaj1 = champ(QStringLiteral("txtMaj1"), QStringLiteral("Nom utilisateur"), labelNom);
  dansFrame(w_->txtMaj1, 1320, 1020, 2355, 285);
  w_->txtMaj2 = champ(QStringLiteral("txtMaj2"), QStringLiteral("Mot de passe"), labelMotDePasse);
  w_->txtMaj2->setEchoMode(QLineEdit::Password);
  // One "*" for every character, whatever the style would draw.
  w_->txtMaj2->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; "
                                            "background: rgb(192, 192, 192); color: black; }"));
  dansFrame(w_->txtMaj2, 1320, 1380, 2355, 285);

  w_->rechercher = new BoutonMiseAJour(QStringLiteral("Lancer la mise à jour"), frame);
  w_->rechercher->setObjectName(QStringLiteral("RechercherNouvelleVersion"));
  w_->rechercher->setIcon(Images::icone(QStringLiteral(":/images/mise-a-jour.png")));
  w_->rechercher->setIconSize(QSize(40, 40));
  w_->rechercher->setToolTip(QStringLiteral("Télécharger les nouveaux tarifs par internet"));
  w_->rechercher->setAccessibleName(w_->rechercher->text());
  w_->rechercher->setCursor(CurseurPresser());
  w_->rechercher->setEnabled(false);
  dansFrame(w_->rechercher, 1320, 1860, 2355, 1395);
  connect(w_->rechercher, &QPushButton::clicked, this, &OngletAPropos::miseAJourDemandee);
  connect(w_->txtMaj1, &QLineEdit::textChanged, this, &OngletAPropos::EtatBoutonMaj);
  connect(w_->txtMaj2, &QLineEdit::textChanged, this, &OngletAPropos::EtatBoutonMaj);

  w_->checkLancement =
      new QCheckBox(QStringLiteral("Lancement automatique du calcul des solutions"), this);
  w_->checkLancement->setObjectName(QStringLiteral("CheckLancement"));
  w_->checkLancement->setAccessibleName(w_->checkLancement->text());
  place.placer(w_->checkLancement, 4680, 2400, 4515, 315);
  // Every way of changing a box (mouse, keyboard, accessibility, code) reaches the option; the
  // setters below block the signal.
  connect(w_->checkLancement, &QCheckBox::toggled, this, &OngletAPropos::CheckLancementClique);

  w_->checkBoutonSonore = new QCheckBox(QStringLiteral("Boutons sonores"), this);
  w_->checkBoutonSonore->setObjectName(QStringLiteral("CheckBoutonSonore"));
  w_->checkBoutonSonore->setAccessibleName(w_->checkBoutonSonore->text());
  w_->checkBoutonSonore->setChecked(true);
  w_->checkBoutonSonore->setCursor(Qt::UpArrowCursor);
  place.placer(w_->checkBoutonSonore, 4680, 2880, 2055, 255);
  connect(w_->checkBoutonSonore, &QCheckBox::toggled, this,
          &OngletAPropos::CheckBoutonSonoreClique);

  // The exact search, beside the two other options; the stamp limit applies only to it.
  w_->checkExhaustive =
      new QCheckBox(QStringLiteral("Recherche exhaustive des combinaisons"), this);
  w_->checkExhaustive->setObjectName(QStringLiteral("CheckExhaustive"));
  w_->checkExhaustive->setAccessibleName(w_->checkExhaustive->text());
  w_->checkExhaustive->setToolTip(
      QStringLiteral("Chercher, pour chaque nombre de timbres, la combinaison qui perd le moins"));
  place.placer(w_->checkExhaustive, 4680, 3180, 4515, 255);
  auto* libelleMax = etiquette(this, QStringLiteral("LabelMaxTimbres"),
                               QStringLiteral("Nombre maximal de timbres par enveloppe"));
  place.placer(libelleMax, 4680, 3450, 3840, 255);
  w_->maxTimbres = new QSpinBox(this);
  w_->maxTimbres->setObjectName(QStringLiteral("MaxTimbres"));
  w_->maxTimbres->setAccessibleName(libelleMax->text());
  w_->maxTimbres->setRange(RechercheExhaustive::MaxTimbresMinimum,
                           RechercheExhaustive::MaxTimbresMaximum);
  w_->maxTimbres->setValue(RechercheExhaustive::MaxTimbresParDefaut);
  w_->maxTimbres->setEnabled(false);
  place.placer(w_->maxTimbres, 8565, 3420, 630, 285);
  libelleMax->setBuddy(w_->maxTimbres);
  auto signaler = [this] {
    w_->maxTimbres->setEnabled(w_->checkExhaustive->isChecked());
    emit rechercheExhaustiveModifiee(w_->checkExhaustive->isChecked(), w_->maxTimbres->value());
  };
  connect(w_->checkExhaustive, &QCheckBox::toggled, this, [this, signaler] {
    if (!w_->chargement) {
      signaler();
    }
  });
  connect(w_->maxTimbres, &QSpinBox::valueChanged, this, [this, signaler] {
    if (!w_->chargement) {
      signaler();
    }
  });

  // Credits: a heading, the logo, and a few lines under it.
  auto* credits =
      etiquette(this, QStringLiteral("LabelCredits"), QStringLiteral("Conception et réalisation"));
  credits->setFont(gras);
  credits->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  couleurTexte(credits, bleuFonce);
  place.placer(credits, 5820, 3780, 3255, 255);
  auto* logo = etiquette(this, QStringLiteral("ImageLogo"), {});
  logo->setPixmap(image(QStringLiteral(":/images/logo-credits.png"), QSize(145, 50)));
  logo->setAlignment(Qt::AlignCenter);
  place.placer(logo, 6900, 4020, 2175, 750);
  auto* lignesCredits = etiquette(
      this, QStringLiteral("LabelCreditsTexte"),
      QStringLiteral("Calcul de l'affranchissement et choix des timbres du stock.\n\n"
                     "Tarifs postaux, zones de destination et stock de timbres modifiables "
                     "par l'utilisateur.\n\nImages et sons créés pour Oblitrix."));
  lignesCredits->setWordWrap(true);
  lignesCredits->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  place.placer(lignesCredits, 5820, 4920, 3255, 1935);

  w_->nomdusite = etiquette(this, QStringLiteral("nomdusite"), adresseProduit);
  w_->nomdusite->setAlignment(Qt::AlignCenter);
  QFont lien = w_->nomdusite->font();
  lien.setBold(true);
  lien.setUnderline(true);
  w_->nomdusite->setFont(lien);
  couleurTexte(w_->nomdusite, bleuFonce);
  w_->nomdusite->setCursor(Qt::UpArrowCursor);
  w_->nomdusite->setAccessibleName(QStringLiteral("Page du produit : ") + adresseProduit);
  w_->nomdusite->installEventFilter(this);
  place.placer(w_->nomdusite, 180, 6480, 4095, 255);

  // The title lies under the animated pictures.
  titre->lower();
}

OngletAPropos::~OngletAPropos()
{
  delete w_;
}

void OngletAPropos::setLancementAuto(bool coche)
{
  const QSignalBlocker bloque(w_->checkLancement);
  w_->checkLancement->setChecked(coche);
}

void OngletAPropos::setBoutonsSonores(bool coche)
{
  const QSignalBlocker bloque(w_->checkBoutonSonore);
  w_->checkBoutonSonore->setChecked(coche);
}

void OngletAPropos::setRechercheExhaustive(bool coche, int maxTimbres)
{
  w_->chargement = true;
  w_->checkExhaustive->setChecked(coche);
  w_->maxTimbres->setValue(maxTimbres);
  w_->maxTimbres->setEnabled(coche);
  w_->chargement = false;
}

void OngletAPropos::setIdentifiants(const QString& nomUtilisateur, const QString& motDePasse)
{
  w_->txtMaj1->setText(nomUtilisateur);
  w_->txtMaj2->setText(motDePasse);
  EtatBoutonMaj();
}

QString OngletAPropos::nomUtilisateur() const
{
  return w_->txtMaj1->text();
}

QString OngletAPropos::motDePasse() const
{
  return w_->txtMaj2->text();
}

void OngletAPropos::basculerAnimation()
{
  w_->image10->setVisible(w_->image10->isHidden());
}

void OngletAPropos::setLegendeMiseAJour(const QString& legende)
{
  w_->rechercher->setText(legende);
  w_->rechercher->setAccessibleName(legende);
  w_->rechercher->repaint();
}

void OngletAPropos::EtatBoutonMaj()
{
  w_->rechercher->setEnabled(!w_->txtMaj1->text().isEmpty() && !w_->txtMaj2->text().isEmpty());
}

void OngletAPropos::showEvent(QShowEvent* evenement)
{
  w_->placement.suivreOnglets();
  QWidget::showEvent(evenement);
}

bool OngletAPropos::eventFilter(QObject* objet, QEvent* evenement)
{
  if (objet == w_->nomdusite && evenement->type() == QEvent::MouseButtonRelease) {
    emit nomdusiteClique();
    return true;
  }
  auto* champ = qobject_cast<QLineEdit*>(objet);
  if (champ != nullptr && (champ == w_->txtMaj1 || champ == w_->txtMaj2)) {
    if (evenement->type() == QEvent::FocusIn) {
      // After the click has placed the caret, so the whole text stays selected.
      QTimer::singleShot(0, champ, [champ] { champ->selectAll(); });
    } else if (evenement->type() == QEvent::FocusOut) {
      if (champ == w_->txtMaj1) {
        emit nomUtilisateurSaisi(w_->txtMaj1->text());
      }
      emit motDePasseSaisi(w_->txtMaj2->text());
      EtatBoutonMaj();
    }
  }
  return QWidget::eventFilter(objet, evenement);
}

} // namespace oblitrix
