// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/BoiteMessage.h"
#include "app/Demarrage.h"
#include "app/DialogueFichier.h"
#include "app/DialogueImpression.h"
#include "app/DispositionEntiere.h"
#include "app/EtatApplication.h"
#include "app/FenetreDeTest.h"
#include "app/FrmTimbres.h"
#include "app/GrilleVue.h"
#include "app/ImpressionQt.h"
#include "app/Parametres.h"
#include "app/SonClic.h"
#include "app/TexteDuPdf.h"
#include "solver/Solveur.h"
#include "support/ApplicationTest.h"
#include "support/DossierTemporaire.h"
#include "tariffs/Affranchissement.h"
#include "tariffs/Tarifs.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <optional>

namespace oblitrix {
namespace {

using test::TexteDuPdf;

// The window's commands: every question answered, every file dialog used, by the test.
class FenetreCommandesTest : public test::FenetreDeTest
{
protected:
  // Kinds of control a platform theme may give a font of their own.
  static constexpr std::array<const char*, 6> Classes{"QTabBar", "QRadioButton", "QCheckBox",
                                                      "QLabel",  "QPushButton",  "QHeaderView"};

  void SetUp() override
  {
    FenetreDeTest::SetUp();
    paletteBureau = QApplication::palette();
    policeBureau = QApplication::font();
  }

  void TearDown() override
  {
    fermer();
    EXPECT_EQ(BoiteMessage::reponsesEnAttente(), 0);
    EXPECT_EQ(DialogueFichier::reponsesEnAttente(), 0);
    EXPECT_EQ(DialogueImpression::reponsesEnAttente(), 0);
    FenetreDeTest::TearDown();
    QApplication::setPalette(paletteBureau);
    QApplication::setFont(policeBureau);
    for (const char* classe : Classes) {
      QApplication::setFont(policeBureau, classe);
    }
  }

  // The desktop's font at this size, for the whole desktop and for some kinds of control.
  static void policeDuBureau(double points)
  {
    QFont police = QApplication::font();
    police.setPointSizeF(points);
    QApplication::setFont(police);
    for (const char* classe : Classes) {
      QApplication::setFont(police, classe);
    }
  }

  // Shows each tab in turn, then the postage tab again after a search for a registered parcel:
  // on each, nothing is cut nor lies over another control, and the window keeps its size (the
  // tabs made when first opened, the controls shown and hidden by the choices do not change it).
  void verifierChaqueOnglet()
  {
    const QSize taille = fenetre->size();
    for (int onglet = 0; onglet < fenetre->onglets()->count(); ++onglet) {
      SCOPED_TRACE(onglet);
      fenetre->onglets()->setCurrentIndex(onglet);
      test::verifierRienNEstCoupe(fenetre.get());
      QTabBar* barre = fenetre->onglets()->tabBar();
      EXPECT_LE(barre->tabRect(barre->count() - 1).right(), barre->width());
    }
    fenetre->onglets()->setCurrentIndex(0);
    QTest::mouseClick(controle<QWidget>("OptionFormat1"), Qt::LeftButton);
    QTest::mouseClick(controle<QWidget>("CheckRecommande"), Qt::LeftButton);
    QTest::mouseClick(controle<QWidget>("Lancer"), Qt::LeftButton);
    ASSERT_TRUE(controle<QWidget>("FrameRecommande")->isVisible());
    ASSERT_TRUE(controle<QWidget>("CommandeRésultat")->isVisible());
    test::verifierRienNEstCoupe(fenetre.get());
    EXPECT_EQ(fenetre->size(), taille);
  }

  test::DossierTemporaire sorties;
  QPalette paletteBureau;
  QFont policeBureau;
};

TEST_F(FenetreCommandesTest, ChaqueBoutonDImpressionDemandePuisImprime)
{
  demarrer();
  // A search first, so that the postage tab offers its solution to print.
  QTest::mouseClick(controle<QWidget>("Lancer"), Qt::LeftButton);
  const QString prix = controle<QLineEdit>("Prix")->text();
  const QString dateTarif = QString::fromStdString(fenetre->tarifs().Datetarif);

  struct Cas
  {
    int onglet;
    const char* bouton;
    const char* fichier;
    QString question;
    QString titre;
    QStringList cellules;
  };
  const Cas cas[] = {
      {1,
       "ImprimerStock",
       "stock.pdf",
       QStringLiteral("Impression du stock de timbres ?"),
       QStringLiteral("Timbres en stock au ") +
           QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")),
       {QStringLiteral("Qtté"), QStringLiteral("Valeur permanente"), QStringLiteral("10")}},
      {0,
       "Imprimersolution",
       "solution.pdf",
       QStringLiteral("Impression de la solution ?"),
       QStringLiteral("solution pour ") + prix + QStringLiteral(" €"),
       {QStringLiteral("V.P.")}},
      {2,
       "ImprimerTarif",
       "tarif.pdf",
       QStringLiteral("Impression ?"),
       QStringLiteral("Tarifs Lettre rapide - ") + dateTarif,
       {QString::fromStdString(fenetre->tarifs().GrilleLettreR.cellule(1, 0))}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.bouton);
    BoiteMessage::oublier();
    fenetre->onglets()->setCurrentIndex(c.onglet);
    auto* bouton = controle<QAbstractButton>(c.bouton);
    ASSERT_NE(bouton, nullptr);
    ASSERT_TRUE(bouton->isVisible());
    const int clics = fenetre->sonClic().clicsJoues();
    // Without a printer (the tests reach no print server) the report becomes a PDF file.
    const QString pdf = QString::fromStdString((sorties / c.fichier).string());
    BoiteMessage::definirProchaineReponse(QMessageBox::Yes);
    DialogueImpression::repondrePdf(pdf);
    QTest::mouseClick(bouton, Qt::LeftButton);

    EXPECT_EQ(fenetre->sonClic().clicsJoues(), clics + 1);
    ASSERT_EQ(BoiteMessage::traces().size(), 1);
    EXPECT_EQ(BoiteMessage::traces()[0].icone, QMessageBox::Question);
    EXPECT_EQ(BoiteMessage::traces()[0].titre, QStringLiteral("Impression"));
    EXPECT_EQ(BoiteMessage::traces()[0].texte, c.question);
    // Then the print dialog, for this report.
    ASSERT_FALSE(DialogueImpression::traces().isEmpty());
    EXPECT_EQ(DialogueImpression::traces().last().titre, c.titre);
    ASSERT_TRUE(QFile::exists(pdf));
    const QString texte = TexteDuPdf(pdf);
    EXPECT_TRUE(texte.contains(c.titre)) << texte.toStdString();
    for (const QString& cellule : c.cellules) {
      EXPECT_TRUE(texte.contains(cellule)) << cellule.toStdString();
    }
  }

  // No to the question: no dialog, nothing written. Yes, then the print dialog cancelled:
  // nothing written either, and nothing more said.
  const auto fichiers = [this] {
    return QDir(QString::fromStdString(sorties.chemin().string())).entryList(QDir::Files);
  };
  const QStringList imprimes = fichiers();
  fenetre->onglets()->setCurrentIndex(1);
  for (const QMessageBox::StandardButton reponse : {QMessageBox::No, QMessageBox::Yes}) {
    SCOPED_TRACE(reponse == QMessageBox::Yes ? "Oui puis Annuler" : "Non");
    BoiteMessage::oublier();
    DialogueImpression::oublier();
    BoiteMessage::definirProchaineReponse(reponse);
    if (reponse == QMessageBox::Yes) {
      DialogueImpression::repondreAnnuler();
    }
    QTest::mouseClick(controle<QWidget>("ImprimerStock"), Qt::LeftButton);
    EXPECT_EQ(BoiteMessage::traces().size(), 1);
    EXPECT_EQ(DialogueImpression::traces().size(), reponse == QMessageBox::Yes ? 1 : 0);
    EXPECT_EQ(fichiers(), imprimes);
    for (const DialogueImpression::Trace& dialogue : DialogueImpression::traces()) {
      EXPECT_FALSE(QFile::exists(dialogue.fichierPropose));
    }
  }
}

// Qt's print dialog itself, as the window opens it and a user answers it with the mouse: in
// French, offering "Imprimer dans un fichier (PDF)" at a file named after the report, and the
// report's pages; Annuler prints nothing, Imprimer writes the file typed in it.
TEST_F(FenetreCommandesTest, LeDialogueDImpressionSAfficheEtRepond)
{
  struct Remettre
  {
    ~Remettre() { DialogueImpression::setSansAffichage(true); }
  } remettre;
  DialogueImpression::setSansAffichage(false);
  demarrer();
  fenetre->onglets()->setCurrentIndex(1);
  const QString pdf = QString::fromStdString((sorties / "stock.pdf").string());
  const QString titre = QStringLiteral("Timbres en stock au ") +
                        QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));

  struct Vu
  {
    QString titre;
    QStringList imprimantes;
    QString fichier;
    int pages = 0;
    QStringList boutons;
  };
  for (const bool imprimer : {false, true}) {
    SCOPED_TRACE(imprimer ? "Imprimer" : "Annuler");
    BoiteMessage::oublier();
    BoiteMessage::definirProchaineReponse(QMessageBox::Yes);
    std::optional<Vu> vu;
    QTimer minuterie;
    minuterie.setInterval(50);
    QObject::connect(&minuterie, &QTimer::timeout, [&] {
      auto* dialogue = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (dialogue == nullptr || !dialogue->inherits("QPrintDialog") || !dialogue->isVisible() ||
          vu.has_value()) {
        return;
      }
      vu.emplace();
      vu->titre = dialogue->windowTitle();
      if (auto* imprimantes = dialogue->findChild<QComboBox*>(QStringLiteral("printers"))) {
        for (int i = 0; i < imprimantes->count(); ++i) {
          vu->imprimantes.append(imprimantes->itemText(i));
        }
      }
      auto* fichier = dialogue->findChild<QLineEdit*>(QStringLiteral("filename"));
      if (fichier != nullptr) {
        vu->fichier = fichier->text();
        if (imprimer) {
          fichier->setText(pdf);
        }
      }
      if (auto* jusqua = dialogue->findChild<QSpinBox*>(QStringLiteral("to"))) {
        vu->pages = jusqua->maximum();
      }
      QAbstractButton* choix = nullptr;
      auto* boutons = dialogue->findChild<QDialogButtonBox*>();
      for (QAbstractButton* bouton : boutons ? boutons->buttons() : QList<QAbstractButton*>{}) {
        vu->boutons.append(bouton->text());
        const QDialogButtonBox::ButtonRole role = boutons->buttonRole(bouton);
        if (role == (imprimer ? QDialogButtonBox::AcceptRole : QDialogButtonBox::RejectRole)) {
          choix = bouton;
        }
      }
      if (choix != nullptr) {
        QTest::mouseClick(choix, Qt::LeftButton);
      } else {
        dialogue->reject(); // the test fails below on the buttons seen
      }
    });
    minuterie.start();
    QTest::mouseClick(controle<QWidget>("ImprimerStock"), Qt::LeftButton);

    ASSERT_TRUE(vu.has_value()) << "aucun dialogue d'impression";
    EXPECT_EQ(vu->titre, QStringLiteral("Imprimer : ") + titre);
    EXPECT_TRUE(vu->imprimantes.contains(QStringLiteral("Imprimer dans un fichier (PDF)")))
        << vu->imprimantes.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(QFileInfo(vu->fichier).fileName(),
              QString(titre).replace(QChar('/'), QChar('-')) + QStringLiteral(".pdf"));
    EXPECT_EQ(vu->pages, 1);
    EXPECT_TRUE(vu->boutons.contains(QStringLiteral("Im&primer")))
        << vu->boutons.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(vu->boutons.contains(QStringLiteral("Annuler")));
    // The question only: no failure was reported.
    EXPECT_EQ(BoiteMessage::traces().size(), 1);
    EXPECT_EQ(QFile::exists(pdf), imprimer);
    EXPECT_FALSE(QFile::exists(vu->fichier)) << "écrit à la place proposée";
  }
  EXPECT_TRUE(TexteDuPdf(pdf).contains(QStringLiteral("Qtté")));
}

TEST_F(FenetreCommandesTest, LesOptionsCocheesSontRetrouveesAuLancementSuivant)
{
  demarrer();
  fenetre->onglets()->setCurrentIndex(3);
  QTest::mouseClick(controle<QCheckBox>("CheckLancement"), Qt::LeftButton);
  QTest::mouseClick(controle<QCheckBox>("CheckBoutonSonore"), Qt::LeftButton);
  QTest::mouseClick(controle<QCheckBox>("CheckExhaustive"), Qt::LeftButton);
  controle<QSpinBox>("MaxTimbres")->setValue(9);
  fermer();

  // QSettings shares what a process has read of a file among its objects: a restart is a new
  // process reading the bytes, which a copy of the folder read afresh stands for here.
  const test::DossierTemporaire redemarrage;
  std::filesystem::copy(reglages.chemin(), redemarrage.chemin(),
                        std::filesystem::copy_options::recursive);
  const QString fichier = QString::fromStdString((redemarrage / "TIMBRES/TIMBRES.conf").string());
  Parametres::utiliserDossier(QString::fromStdString(redemarrage.chemin().string()));

  demarrer();
  EXPECT_TRUE(controle<QCheckBox>("CheckLancement")->isChecked());
  EXPECT_FALSE(controle<QCheckBox>("CheckBoutonSonore")->isChecked());
  EXPECT_TRUE(controle<QCheckBox>("CheckExhaustive")->isChecked());
  EXPECT_EQ(controle<QSpinBox>("MaxTimbres")->value(), 9);
  EXPECT_TRUE(etat.BoolLancementAuto);
  EXPECT_FALSE(etat.BoolBoutonsSonores);
  EXPECT_FALSE(fenetre->sonClic().actif());
  EXPECT_TRUE(fenetre->solveur().RechercheExhaustiveActive());
  EXPECT_FALSE(controle<QWidget>("Lancer")->isVisible());
  // The second start wrote its options again and its position: still one section.
  fermer();

  const QString copie = QString::fromStdString((sorties / "copie.conf").string());
  ASSERT_TRUE(QFile::copy(fichier, copie));
  const QSettings relu(copie, QSettings::IniFormat);
  EXPECT_EQ(relu.value(QStringLiteral("General/LANCEMENT")).toString(), "1");
  EXPECT_EQ(relu.value(QStringLiteral("General/BOUTON")).toString(), "0");
  EXPECT_EQ(relu.value(QStringLiteral("General/EXHAUSTIVE")).toString(), "1");
  EXPECT_EQ(relu.value(QStringLiteral("General/MAXTIMBRES")).toString(), "9");
  QFile brut(fichier);
  ASSERT_TRUE(brut.open(QIODevice::ReadOnly));
  const QString texte = QString::fromUtf8(brut.readAll());
  EXPECT_EQ(texte.count(QRegularExpression(QStringLiteral("^\\[%?general\\]"),
                                           QRegularExpression::MultilineOption |
                                               QRegularExpression::CaseInsensitiveOption)),
            1)
      << texte.toStdString();
}

// The accessibility layer's toggle, as a screen reader or a test tool sends it.
void basculerParAccessibilite(QAbstractButton* bouton)
{
  QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(bouton);
  ASSERT_NE(interface, nullptr);
  ASSERT_NE(interface->actionInterface(), nullptr);
  interface->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
}

// What a screen reader reads: the solution's figures under their captions, the price with its
// unit, and every command of the window as a button, the close picture too, which a press of
// the accessibility layer closes.
TEST_F(FenetreCommandesTest, UnLecteurDEcranLitLesChiffresEtLesBoutons)
{
  demarrer();
  QTest::mouseClick(controle<QWidget>("Lancer"), Qt::LeftButton);
  for (const auto& [nom, legende] : {std::pair{"Libelsoluce1", "Total de cette solution"},
                                     std::pair{"Libelsoluce3", "Perte sur cette solution"},
                                     std::pair{"Libelsoluce5", "Poids maximum possible"}}) {
    SCOPED_TRACE(nom);
    auto* chiffre = controle<QLabel>(nom);
    QAccessibleInterface* lu = QAccessible::queryAccessibleInterface(chiffre);
    ASSERT_NE(lu, nullptr);
    EXPECT_FALSE(chiffre->text().isEmpty());
    EXPECT_EQ(lu->text(QAccessible::Name), QString::fromUtf8(legende));
    EXPECT_EQ(lu->text(QAccessible::Description), chiffre->text());
  }
  auto* prix = controle<QLineEdit>("Prix");
  QAccessibleInterface* coutLu = QAccessible::queryAccessibleInterface(prix);
  EXPECT_EQ(coutLu->text(QAccessible::Name), QStringLiteral("Coût"));
  EXPECT_EQ(coutLu->text(QAccessible::Description), prix->text() + QStringLiteral(" €"));

  fenetre->ongletStock();
  fenetre->ongletTarifs();
  fenetre->ongletAPropos();
  for (QAbstractButton* bouton : fenetre->findChildren<QAbstractButton*>()) {
    if (qobject_cast<QRadioButton*>(bouton) != nullptr ||
        qobject_cast<QCheckBox*>(bouton) != nullptr) {
      continue;
    }
    EXPECT_EQ(QAccessible::queryAccessibleInterface(bouton)->role(), QAccessible::Button)
        << bouton->objectName().toStdString();
  }
  QAccessibleInterface* fermer = QAccessible::queryAccessibleInterface(controle<QWidget>("CloseB"));
  ASSERT_NE(fermer, nullptr);
  EXPECT_EQ(fermer->role(), QAccessible::Button);
  EXPECT_EQ(fermer->text(QAccessible::Name), QStringLiteral("Fermer"));
  ASSERT_NE(fermer->actionInterface(), nullptr);
  fermer->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_TRUE(fenetre->fermee());
}

TEST_F(FenetreCommandesTest, UneCaseChangeeSansClicAtteintLOption)
{
  demarrer();
  fenetre->onglets()->setCurrentIndex(3);

  basculerParAccessibilite(controle<QCheckBox>("CheckLancement"));
  EXPECT_TRUE(controle<QCheckBox>("CheckLancement")->isChecked());
  EXPECT_TRUE(etat.BoolLancementAuto);
  EXPECT_EQ(Parametres::lire(Reglage::LancementAuto), "1");
  EXPECT_FALSE(controle<QWidget>("Lancer")->isVisibleTo(fenetre.get()));

  const int clics = fenetre->sonClic().clicsJoues();
  controle<QCheckBox>("CheckBoutonSonore")->toggle();
  EXPECT_FALSE(fenetre->sonClic().actif());
  EXPECT_EQ(Parametres::lire(Reglage::BoutonsSonores), "0");
  controle<QCheckBox>("CheckBoutonSonore")->setChecked(true);
  EXPECT_TRUE(fenetre->sonClic().actif());
  EXPECT_EQ(Parametres::lire(Reglage::BoutonsSonores), "1");
  // The box makes no sound of its own, however it is changed.
  EXPECT_EQ(fenetre->sonClic().clicsJoues(), clics);

  controle<QCheckBox>("CheckExhaustive")->setChecked(true);
  EXPECT_TRUE(fenetre->solveur().RechercheExhaustiveActive());
  EXPECT_EQ(Parametres::lire(Reglage::RechercheExhaustive), "1");

  // The option buttons and the box of the postage tab reach the mail item.
  fenetre->onglets()->setCurrentIndex(0);
  const ObjetPostal& objet = fenetre->affranchissement().objet();
  basculerParAccessibilite(controle<QRadioButton>("OptionFormat1"));
  EXPECT_EQ(objet.format, Format::Colis);
  controle<QRadioButton>("OptionEnvoi1")->setChecked(true);
  EXPECT_EQ(objet.envoi, Envoi::Economique);
  controle<QRadioButton>("OptionPays2")->toggle();
  EXPECT_EQ(objet.pays, Pays::International);
  controle<QRadioButton>("OptionPays0")->setChecked(true);
  EXPECT_EQ(objet.pays, Pays::France);
  basculerParAccessibilite(controle<QCheckBox>("CheckRecommande"));
  EXPECT_TRUE(objet.recommande);
  controle<QRadioButton>("ChoixR2")->setChecked(true);
  EXPECT_EQ(objet.indexNiveau, 2);
  // And the mouse still does, once per click.
  QTest::mouseClick(controle<QRadioButton>("OptionFormat0"), Qt::LeftButton);
  EXPECT_EQ(objet.format, Format::Lettre);
  EXPECT_TRUE(controle<QRadioButton>("OptionFormat0")->isChecked());
}

// Relative luminance contrast of two colours (1 to 21).
double contraste(const QColor& a, const QColor& b)
{
  const auto luminance = [](const QColor& c) {
    const auto canal = [](double v) {
      return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * canal(c.redF()) + 0.7152 * canal(c.greenF()) + 0.0722 * canal(c.blueF());
  };
  const double la = luminance(a);
  const double lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST_F(FenetreCommandesTest, RienNEstCoupeNiSuperposeDansAucunOnglet)
{
  demarrer();
  verifierChaqueOnglet();
}

// A dark scheme and a large face, as a platform theme gives them: the window takes both. Its
// texts grow, the window with them, nothing is cut, and the grids and the pale yellow cells turn
// dark under light texts.
TEST_F(FenetreCommandesTest, LaFenetreSuitLeBureauSombreEtSesGrandesPolices)
{
  demarrer();
  const QSize habituelle = fenetre->size();
  fermer();

  QPalette sombre(QColor(35, 38, 41));
  sombre.setColor(QPalette::Base, QColor(27, 30, 32));
  sombre.setColor(QPalette::Text, QColor(239, 240, 241));
  sombre.setColor(QPalette::WindowText, QColor(239, 240, 241));
  sombre.setColor(QPalette::ButtonText, QColor(239, 240, 241));
  QApplication::setPalette(sombre);
  for (const double points : {11.0, 14.0}) {
    SCOPED_TRACE(points);
    policeDuBureau(points);
    demarrer();
    EXPECT_GT(fenetre->width(), habituelle.width());
    EXPECT_GT(fenetre->height(), habituelle.height());
    EXPECT_DOUBLE_EQ(controle<QRadioButton>("OptionPays0")->font().pointSizeF(), points);
    EXPECT_DOUBLE_EQ(fenetre->onglets()->tabBar()->font().pointSizeF(), points);
    EXPECT_GT(controle<QLineEdit>("Poids")->font().pointSizeF(), points);

    verifierChaqueOnglet();

    for (const char* nom : {"GrilleTimbres", "GrilleLettreR", "GrilleDestinations", "GrilleSoluces",
                            "GrilleRésultat"}) {
      SCOPED_TRACE(nom);
      const QPalette p = controle<QWidget>(nom)->palette();
      EXPECT_LT(p.color(QPalette::Base).lightness(), 100);
      EXPECT_GE(contraste(p.color(QPalette::Text), p.color(QPalette::Base)), 4.5)
          << p.color(QPalette::Text).name().toStdString() << " sur "
          << p.color(QPalette::Base).name().toStdString();
    }
    // The stock's quantities, on white on a light desktop, on the scheme's dark ground here.
    const auto* stock = controle<QTableView>("GrilleTimbres");
    const QColor quantites = stock->model()->index(0, 2).data(Qt::BackgroundRole).value<QColor>();
    EXPECT_GE(contraste(stock->palette().color(QPalette::Text), quantites), 4.5);
    // The weight's pale yellow: a dark yellow under the light text.
    const QPalette poids = controle<QLineEdit>("Poids")->palette();
    EXPECT_LT(poids.color(QPalette::Base).lightness(), 100);
    EXPECT_GT(poids.color(QPalette::Base).red(), poids.color(QPalette::Base).blue());
    EXPECT_GE(contraste(poids.color(QPalette::Text), poids.color(QPalette::Base)), 4.5);
    // A weight refused: a dark red under the same light text.
    controle<QLineEdit>("Poids")->setText(QStringLiteral("1e3"));
    const QPalette refuse = controle<QLineEdit>("Poids")->palette();
    EXPECT_LT(refuse.color(QPalette::Base).lightness(), 100);
    EXPECT_GT(refuse.color(QPalette::Base).red(), refuse.color(QPalette::Base).green());
    EXPECT_GE(contraste(refuse.color(QPalette::Text), refuse.color(QPalette::Base)), 4.5);
    fermer();
  }
}

// The printed solution gives each column the room its texts need, whatever widths the grid
// has on the screen: a first column dragged very wide pushes nothing off the page.
TEST_F(FenetreCommandesTest, LaSolutionImprimeeTientDansSaPageQuellesQueSoientLesColonnes)
{
  demarrer();
  QTest::mouseClick(controle<QWidget>("Lancer"), Qt::LeftButton);
  auto* detail = controle<QTableView>("GrilleRésultat");
  ASSERT_GT(test::lignes(detail), 0);
  // A first column much wider than the others on the screen.
  detail->setColumnWidth(0, 300);
  for (int c = 1; c < 4; ++c) {
    detail->setColumnWidth(c, 20);
  }
  const QString pdf = QString::fromStdString((sorties / "solution.pdf").string());
  BoiteMessage::definirProchaineReponse(QMessageBox::Yes);
  DialogueImpression::repondrePdf(pdf);
  QTest::mouseClick(controle<QWidget>("Imprimersolution"), Qt::LeftButton);
  ASSERT_TRUE(QFile::exists(pdf));

  QProcess pdftotext;
  pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
  ASSERT_TRUE(pdftotext.waitForFinished(30000));
  const QString boites = QString::fromUtf8(pdftotext.readAllStandardOutput());
  const auto gauche = [&boites](const QString& mot) {
    const QRegularExpression motif(QStringLiteral("xMin=\"([0-9.]+)\"[^>]*>") +
                                   QRegularExpression::escape(mot) + QStringLiteral("</word>"));
    const QRegularExpressionMatch trouve = motif.match(boites);
    return trouve.hasMatch() ? trouve.captured(1).toDouble() : -1.0;
  };
  const QRegularExpressionMatch page =
      QRegularExpression(QStringLiteral("<page width=\"([0-9.]+)\"")).match(boites);
  ASSERT_TRUE(page.hasMatch()) << boites.toStdString();
  const double largeur = page.captured(1).toDouble();
  EXPECT_LT(gauche(QStringLiteral("€")), 0.2 * largeur);
  EXPECT_GT(gauche(QStringLiteral("F")), gauche(QStringLiteral("€")));
  EXPECT_GT(gauche(QStringLiteral("Qtté")), gauche(QStringLiteral("F")));
  const QRegularExpression droite(QStringLiteral("xMax=\"([0-9.]+)\""));
  for (auto it = droite.globalMatch(boites); it.hasNext();) {
    EXPECT_LT(it.next().captured(1).toDouble(), largeur) << boites.toStdString();
  }
}

TEST_F(FenetreCommandesTest, LesQuestionsSontEnFrancais)
{
  // Qt's own words under every question, whatever the user's language.
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Oui"));
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&No"), QStringLiteral("&Non"));
  EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Copy"), QStringLiteral("Cop&ier"));
}

// Without its printing module the window says why over itself and keeps working; the module
// back, the same button prints.
TEST_F(FenetreCommandesTest, ImpressionSansSonModuleDitPourquoi)
{
  struct Remettre
  {
    ~Remettre() { ImpressionQt::utiliserEmplacementsModule({}); }
  } remettre;
  demarrer();
  ImpressionQt::utiliserEmplacementsModule(
      {QString::fromStdString((sorties / "oblitrix-impression.so").string())});
  fenetre->onglets()->setCurrentIndex(1);
  BoiteMessage::oublier();
  BoiteMessage::definirProchaineReponse(QMessageBox::Ok);
  QTest::mouseClick(controle<QWidget>("ImprimerStock"), Qt::LeftButton);
  ASSERT_EQ(BoiteMessage::traces().size(), 1);
  EXPECT_EQ(BoiteMessage::traces()[0].icone, QMessageBox::Warning);
  EXPECT_EQ(BoiteMessage::traces()[0].titre, QStringLiteral("Impression"));
  EXPECT_TRUE(BoiteMessage::traces()[0].texte.contains(
      QStringLiteral("le module d'impression d'Oblitrix (oblitrix-impression.so) est introuvable")))
      << BoiteMessage::traces()[0].texte.toStdString();
  EXPECT_TRUE(DialogueImpression::traces().isEmpty());
  EXPECT_TRUE(fenetre->isVisible());
  EXPECT_FALSE(fenetre->fermee());

  ImpressionQt::utiliserEmplacementsModule({});
  BoiteMessage::oublier();
  const QString pdf = QString::fromStdString((sorties / "stock.pdf").string());
  BoiteMessage::definirProchaineReponse(QMessageBox::Yes);
  DialogueImpression::repondrePdf(pdf);
  QTest::mouseClick(controle<QWidget>("ImprimerStock"), Qt::LeftButton);
  ASSERT_EQ(BoiteMessage::traces().size(), 1);
  EXPECT_EQ(BoiteMessage::traces()[0].icone, QMessageBox::Question);
  ASSERT_TRUE(QFile::exists(pdf));
  EXPECT_TRUE(TexteDuPdf(pdf).contains(QStringLiteral("Qtté")));
}

} // namespace
} // namespace oblitrix
