// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/OngletAPropos.h"

#include "app/CurseurPresser.h"
#include "app/Images.h"
#include "app/Polices.h"
#include "app/Teintes.h"
#include "solver/RechercheExhaustive.h"
#include "ui_OngletAPropos.h"
#include "update/MiseAJour.h"

#include <QEvent>
#include <QFontMetrics>
#include <QSignalBlocker>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>

namespace oblitrix {

namespace {

// The title is 13.5 points where the texts are 8.
constexpr double FacteurTitre = 13.5 / 8;
const QColor BleuFonce(0, 0, 128);
const QColor Bleu(0, 0, 255);

// A caption of the update command longer than this many characters goes on two lines, so that
// the update frame stays narrow at large fonts.
constexpr int LegendeCaracteres = 24;

// The caption as the command shows it: cut at the blank nearest its middle when it is long.
QString legendeAffichee(const QString& legende, const QFontMetrics& mesure)
{
  if (mesure.horizontalAdvance(legende) <= mesure.averageCharWidth() * LegendeCaracteres) {
    return legende;
  }
  qsizetype coupure = -1;
  for (qsizetype i = 0; i < legende.size(); ++i) {
    if (legende.at(i) == QLatin1Char(' ') &&
        (coupure < 0 ||
         std::abs(i - legende.size() / 2) < std::abs(coupure - legende.size() / 2))) {
      coupure = i;
    }
  }
  QString affichee = legende;
  if (coupure >= 0) {
    affichee[coupure] = QLatin1Char('\n');
  }
  return affichee;
}

QPixmap image(const QString& chemin, const QSize& taille)
{
  return Images::icone(chemin).pixmap(taille);
}

void couleurTexte(QWidget* w, const QColor& couleur)
{
  QPalette p;
  p.setColor(QPalette::WindowText, couleur);
  w->setPalette(p);
}

} // namespace

struct OngletAPropos::Widgets
{
  Ui::OngletAPropos ui;
  bool chargement = false; // set from the settings: no signal
};

OngletAPropos::OngletAPropos(const QString& versionAppli, const QString& adresseProduit,
                             QWidget* parent)
    : QWidget(parent), w_(new Widgets)
{
  w_->ui.setupUi(this);
  Ui::OngletAPropos& ui = w_->ui;

  ui.lblVersion->setText(QStringLiteral("Version ") + versionAppli);
  // The two pictures lie one over the other; Timer1 shows and hides the upper one.
  ui.Image1->setPixmap(image(QStringLiteral(":/images/animation-1.png"), QSize(24, 32)));
  ui.Image10->setPixmap(image(QStringLiteral(":/images/animation-2.png"), QSize(24, 32)));
  ui.Image10->hide();
  ui.ImageLogo->setPixmap(image(QStringLiteral(":/images/logo-credits.png"), QSize(145, 50)));

  // The update frame is black whatever the desktop's scheme, its texts light.
  QPalette noir = ui.Frame1->palette();
  noir.setColor(QPalette::Window, Qt::black);
  noir.setColor(QPalette::WindowText, Qt::white);
  ui.Frame1->setPalette(noir);
  couleurTexte(ui.LabelExplication, QColor(255, 255, 192));
  for (QLineEdit* champ : {ui.txtMaj1, ui.txtMaj2}) {
    QPalette p = champ->palette();
    for (const auto groupe : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
      p.setColor(groupe, QPalette::Base, QColor(192, 192, 192));
      p.setColor(groupe, QPalette::Text, Qt::black);
    }
    champ->setPalette(p);
    champ->installEventFilter(this);
  }
  // One "*" for every character, whatever the style would draw.
  ui.txtMaj2->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));

  ui.RechercherNouvelleVersion->setCursor(CurseurPresser());
  connect(ui.RechercherNouvelleVersion, &QToolButton::clicked, this,
          &OngletAPropos::miseAJourDemandee);
  connect(ui.txtMaj1, &QLineEdit::textChanged, this, &OngletAPropos::EtatBoutonMaj);
  connect(ui.txtMaj2, &QLineEdit::textChanged, this, &OngletAPropos::EtatBoutonMaj);

  // Every way of changing a box (mouse, keyboard, accessibility, code) reaches the option; the
  // setters below block the signal.
  connect(ui.CheckLancement, &QCheckBox::toggled, this, &OngletAPropos::CheckLancementClique);
  ui.CheckBoutonSonore->setCursor(Qt::UpArrowCursor);
  connect(ui.CheckBoutonSonore, &QCheckBox::toggled, this, &OngletAPropos::CheckBoutonSonoreClique);

  // The exact search, beside the two other options; the stamp limit applies only to it.
  ui.MaxTimbres->setRange(RechercheExhaustive::MaxTimbresMinimum,
                          RechercheExhaustive::MaxTimbresMaximum);
  ui.MaxTimbres->setValue(RechercheExhaustive::MaxTimbresParDefaut);
  auto signaler = [this] {
    w_->ui.MaxTimbres->setEnabled(w_->ui.CheckExhaustive->isChecked());
    emit rechercheExhaustiveModifiee(w_->ui.CheckExhaustive->isChecked(),
                                     w_->ui.MaxTimbres->value());
  };
  connect(ui.CheckExhaustive, &QCheckBox::toggled, this, [this, signaler] {
    if (!w_->chargement) {
      signaler();
    }
  });
  connect(ui.MaxTimbres, &QSpinBox::valueChanged, this, [this, signaler] {
    if (!w_->chargement) {
      signaler();
    }
  });

  ui.nomdusite->setText(adresseProduit);
  ui.nomdusite->setCursor(Qt::UpArrowCursor);
  ui.nomdusite->setAccessibleName(QStringLiteral("Page du produit : ") + adresseProduit);
  ui.nomdusite->installEventFilter(this);

  appliquerPolice();
  appliquerCouleurs();
}

void OngletAPropos::appliquerPolice()
{
  Ui::OngletAPropos& ui = w_->ui;
  QFont titre = font();
  titre.setBold(true);
  ui.lblTitle->setFont(Polices::agrandie(titre, FacteurTitre));
  // The update command as wide as its longest caption: it does not change size as the update
  // goes on.
  const QFontMetrics mesure(ui.RechercherNouvelleVersion->font());
  int largeur = 0;
  for (const std::string_view legende :
       {LegendeInitiale, LegendeRecherche, LegendeExecutable, LegendeFin}) {
    const QString affichee = legendeAffichee(
        QString::fromUtf8(legende.data(), static_cast<qsizetype>(legende.size())), mesure);
    for (const QString& ligne : affichee.split(QLatin1Char('\n'))) {
      largeur = std::max(largeur, mesure.horizontalAdvance(ligne));
    }
  }
  ui.RechercherNouvelleVersion->setMinimumWidth(largeur + 4 * mesure.averageCharWidth());
  setLegendeMiseAJour(ui.RechercherNouvelleVersion->accessibleName());
}

void OngletAPropos::appliquerCouleurs()
{
  Ui::OngletAPropos& ui = w_->ui;
  // Dark blue titles and a blue version on a light desktop; light blues on a dark one.
  const QColor fonce = Teintes::texte(palette(), BleuFonce);
  couleurTexte(ui.lblTitle, fonce);
  couleurTexte(ui.LabelCredits, fonce);
  couleurTexte(ui.nomdusite, fonce);
  couleurTexte(ui.lblVersion, Teintes::texte(palette(), Bleu));
}

void OngletAPropos::changeEvent(QEvent* evenement)
{
  QWidget::changeEvent(evenement);
  if (evenement->type() == QEvent::FontChange) {
    appliquerPolice();
  } else if (evenement->type() == QEvent::PaletteChange) {
    appliquerCouleurs();
  }
}

OngletAPropos::~OngletAPropos()
{
  delete w_;
}

void OngletAPropos::setLancementAuto(bool coche)
{
  const QSignalBlocker bloque(w_->ui.CheckLancement);
  w_->ui.CheckLancement->setChecked(coche);
}

void OngletAPropos::setBoutonsSonores(bool coche)
{
  const QSignalBlocker bloque(w_->ui.CheckBoutonSonore);
  w_->ui.CheckBoutonSonore->setChecked(coche);
}

void OngletAPropos::setRechercheExhaustive(bool coche, int maxTimbres)
{
  w_->chargement = true;
  w_->ui.CheckExhaustive->setChecked(coche);
  w_->ui.MaxTimbres->setValue(maxTimbres);
  w_->ui.MaxTimbres->setEnabled(coche);
  w_->chargement = false;
}

void OngletAPropos::setIdentifiants(const QString& nomUtilisateur, const QString& motDePasse)
{
  w_->ui.txtMaj1->setText(nomUtilisateur);
  w_->ui.txtMaj2->setText(motDePasse);
  EtatBoutonMaj();
}

QString OngletAPropos::nomUtilisateur() const
{
  return w_->ui.txtMaj1->text();
}

QString OngletAPropos::motDePasse() const
{
  return w_->ui.txtMaj2->text();
}

void OngletAPropos::basculerAnimation()
{
  w_->ui.Image10->setVisible(w_->ui.Image10->isHidden());
}

void OngletAPropos::setLegendeMiseAJour(const QString& legende)
{
  w_->ui.RechercherNouvelleVersion->setText(
      legendeAffichee(legende, QFontMetrics(w_->ui.RechercherNouvelleVersion->font())));
  w_->ui.RechercherNouvelleVersion->setAccessibleName(legende);
  w_->ui.RechercherNouvelleVersion->repaint();
}

void OngletAPropos::EtatBoutonMaj()
{
  w_->ui.RechercherNouvelleVersion->setEnabled(!w_->ui.txtMaj1->text().isEmpty() &&
                                               !w_->ui.txtMaj2->text().isEmpty());
}

bool OngletAPropos::eventFilter(QObject* objet, QEvent* evenement)
{
  if (objet == w_->ui.nomdusite && evenement->type() == QEvent::MouseButtonRelease) {
    emit nomdusiteClique();
    return true;
  }
  auto* champ = qobject_cast<QLineEdit*>(objet);
  if (champ != nullptr && (champ == w_->ui.txtMaj1 || champ == w_->ui.txtMaj2)) {
    if (evenement->type() == QEvent::FocusIn) {
      // After the click has placed the caret, so the whole text stays selected.
      QTimer::singleShot(0, champ, [champ] { champ->selectAll(); });
    } else if (evenement->type() == QEvent::FocusOut) {
      if (champ == w_->ui.txtMaj1) {
        emit nomUtilisateurSaisi(w_->ui.txtMaj1->text());
      }
      emit motDePasseSaisi(w_->ui.txtMaj2->text());
      EtatBoutonMaj();
    }
  }
  return QWidget::eventFilter(objet, evenement);
}

} // namespace oblitrix
