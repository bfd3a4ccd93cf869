// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/FenetreDeTest.h"
#include "base/FichiersDonnees.h"
#include "support/ApplicationTest.h"

#include "app/BoiteMessage.h"
#include "app/Chrome.h"
#include "app/Demarrage.h"
#include "app/EtatApplication.h"
#include "app/FrmTimbres.h"
#include "app/GrilleVue.h"
#include "app/OngletTarifs.h"
#include "app/Parametres.h"
#include "app/SonClic.h"
#include "base/Nombres.h"
#include "solver/Solveur.h"
#include "stock/DossierOuvert.h"
#include "stock/StockTimbres.h"
#include "support/Attente.h"
#include "support/DossierTemporaire.h"
#include "tariffs/Affranchissement.h"
#include "tariffs/Tarifs.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSet>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include <chrono>
#include <filesystem>
#include <utility>
#include <vector>

namespace oblitrix {
namespace {

// Tests of the whole window through its widgets. SetUp swaps the link opener for one that records
// each URL in ouverts, so help opens no browser and the F1 test can read what was asked for.
class FenetreTest : public test::FenetreDeTest
{
protected:
  void SetUp() override
  {
    FenetreDeTest::SetUp();
    Chrome::remplacerOuvreur([this](const QUrl& adresse) { ouverts.append(adresse); });
  }

  // Unlike the stock fixture's helper, this one finds the widget through controle and does not
  // check that it is visible.
  void cliquer(const char* nom) { QTest::mouseClick(controle<QWidget>(nom), Qt::LeftButton); }

  QString prix() const { return controle<QLineEdit>("Prix")->text(); }
  QTableView* soluces() const { return controle<QTableView>("GrilleSoluces"); }
  QTableView* detail() const { return controle<QTableView>("GrilleRésultat"); }

  // The URLs the window asked to open, in order.
  QList<QUrl> ouverts;
};

TEST_F(FenetreTest, PremierDemarrageCentreSurLAffranchissementAvecLaLettreTarifee)
{
  demarrer();
  const QRect ecran = QGuiApplication::primaryScreen()->geometry();
  // The window is centred to within one pixel, since the centre uses integer division.
  EXPECT_NEAR(fenetre->x(), (ecran.width() - fenetre->width()) / 2, 1);
  EXPECT_NEAR(fenetre->y(), (ecran.height() - fenetre->height()) / 2, 1);
  // As large as its tabs need, and no larger: the user cannot resize it.
  EXPECT_EQ(fenetre->size(), fenetre->sizeHint());
  EXPECT_EQ(fenetre->minimumSize(), fenetre->maximumSize());
  EXPECT_EQ(fenetre->onglets()->currentIndex(), 0);
  EXPECT_EQ(controle<QLabel>("Labeltitre1")->text(), "Calcul d'oblitrix");

  EXPECT_TRUE(controle<QRadioButton>("OptionFormat0")->isChecked());
  EXPECT_TRUE(controle<QRadioButton>("OptionPays0")->isChecked());
  EXPECT_TRUE(controle<QRadioButton>("OptionEnvoi0")->isChecked());
  EXPECT_EQ(controle<QLineEdit>("Poids")->text(), "20");
  // The default 20 g letter costs 3,47 with the test tariffs.
  EXPECT_EQ(prix(), "3,47");
  EXPECT_EQ(controle<QLabel>("Libelsoluce4")->text(), "Poids maximum possible :");
  EXPECT_FALSE(controle<QLabel>("Libelsoluce5")->text().isEmpty());

  EXPECT_TRUE(controle<QPushButton>("Lancer")->isVisible());
  EXPECT_FALSE(controle<QWidget>("FrameRecommande")->isVisible());
  EXPECT_EQ(controle<QRadioButton>("OptionEnvoi2")->text(), "Verte");
  EXPECT_FALSE(controle<QAbstractButton>("RechercherNouvelleVersion")->isEnabled());
  EXPECT_TRUE(controle<QCheckBox>("CheckBoutonSonore")->isChecked());
  EXPECT_FALSE(controle<QCheckBox>("CheckLancement")->isChecked());
  // LancementAuto reads "0" after the first start.
  EXPECT_EQ(Parametres::lire(Reglage::LancementAuto), "0");
  // The timer only runs on the about tab, as SeulLOngletAProposAnimeLeLogo shows.
  EXPECT_FALSE(fenetre->timer1()->isActive());

  // The first three tab titles begin with two spaces.
  const QStringList onglets{"  Affranchissement", "  Stock de Timbres", "  Tarifs",
                            "Mise à jour/À propos de..."};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(fenetre->onglets()->tabText(i), onglets[i]);
  }
  EXPECT_FALSE(fenetre->onglets()->tabIcon(0).isNull());
  EXPECT_EQ(test::entete(detail(), 3), "V.P.");
  EXPECT_EQ(test::entete(soluces(), 2), "Catégories");
}

TEST_F(FenetreTest, PositionsEnregistreesRetrouveesEtLointainesRamenees)
{
  struct Cas
  {
    const char* gauche;
    const char* haut;
    QPoint attendu;
  };
  const QRect ecran = QGuiApplication::primaryScreen()->geometry();
  // No position, or one that is no number: centred.
  const QPoint auCentre(-1, -1);
  // The saved values are 15 times the pixel position, as FermerEnregistreLeStockEtLaPosition
  // shows: 1500 and 3000 give 100 and 200. Far-off values are brought back to the screen: -5001
  // and -9000 give 0, 0. With a left of 0, a top of -5000 gives -333. If a value is not a number,
  // the window is centred.
  const Cas cas[] = {
      {"1500", "3000", {100, 200}},
      {"-5001", "-9000", {0, 0}},
      {"0", "-5000", {0, -333}},
      {"quinze", "", auCentre},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.gauche);
    Parametres::ecrire(Reglage::PositionGauche, QString::fromLatin1(c.gauche));
    Parametres::ecrire(Reglage::PositionHaut, QString::fromLatin1(c.haut));
    demarrer();
    // auCentre, (-1, -1), marks the cases whose expected place is worked out from this window's
    // own size.
    const QPoint attendu = c.attendu != auCentre ? c.attendu
                                                 : QPoint((ecran.width() - fenetre->width()) / 2,
                                                          (ecran.height() - fenetre->height()) / 2);
    EXPECT_NEAR(fenetre->x(), attendu.x(), 1);
    EXPECT_NEAR(fenetre->y(), attendu.y(), 1);
    // The window is closed and destroyed, so the next case starts a new window that reads the new
    // settings.
    fenetre->close();
    fenetre.reset();
  }
}

TEST_F(FenetreTest, FermerEnregistreLeStockEtLaPosition)
{
  demarrer();
  fenetre->move(150, 80);
  // The starting stock has three rows, so row 4 (1-based) is a new row.
  fenetre->stock().definirLigne(4, {"2,00", "", "3", ""});
  fenetre->close();
  EXPECT_TRUE(fenetre->fermee());
  EXPECT_FALSE(fenetre->isVisible());
  const std::string ecrit = test::lireFichier(donnees / "timbres.txt");
  // The file stores the amount with a point, "2.00", although it was entered as "2,00".
  EXPECT_NE(ecrit.find("2.00\r\n\r\n3\r\n"), std::string::npos) << ecrit;
  // The window was moved to 150, 80. Saved at 15 times that, it gives 2250 and 1200.
  EXPECT_EQ(Parametres::lire(Reglage::PositionGauche), "2250");
  EXPECT_EQ(Parametres::lire(Reglage::PositionHaut), "1200");
  EXPECT_TRUE(BoiteMessage::traces().isEmpty());
}

TEST_F(FenetreTest, StockImpossibleAEcrireNiPerduNiFermeDessus)
{
  demarrer();
  fenetre->stock().definirLigne(1, {"1,00", "", "7", ""});
  // A folder where the file should be: every write fails.
  std::filesystem::remove(donnees / "timbres.txt");
  // A folder now stands where the stock file should be, so every write of the stock fails.
  std::filesystem::create_directory(donnees / "timbres.txt");

  // The answers are used in order. Retry tries again and fails again, which raises a second
  // message; Cancel then stops the close.
  BoiteMessage::definirProchaineReponse(QMessageBox::Retry);
  BoiteMessage::definirProchaineReponse(QMessageBox::Cancel);
  fenetre->close();
  ASSERT_EQ(BoiteMessage::traces().size(), 2);
  EXPECT_TRUE(
      BoiteMessage::traces()[0].texte.startsWith("Le stock de timbres n'a pas pu être enregistré"));
  EXPECT_FALSE(fenetre->fermee());
  EXPECT_TRUE(fenetre->isVisible());
  // The close was stopped before the position was saved.
  EXPECT_EQ(Parametres::lire(Reglage::PositionGauche), "");
  EXPECT_EQ(fenetre->stock().cellule(1, 2), "7");

  // Once the place is free again, the next close writes the stock.
  std::filesystem::remove(donnees / "timbres.txt");
  // The folder is removed, so the file can be written again, and this close succeeds.
  fenetre->close();
  EXPECT_TRUE(fenetre->fermee());
  EXPECT_NE(test::lireFichier(donnees / "timbres.txt").find("1.00\r\n\r\n7\r\n"),
            std::string::npos);
}

TEST_F(FenetreTest, LaFenetreOuverteTientLeDossier)
{
  demarrer();
  DossierOuvert commande(donnees.chemin());
  // A zero wait makes the command-line lock fail at once while the window holds the folder. The
  // error mentions the window. Once the window is closed, the same call succeeds.
  const Statut pris =
      commande.Verrouiller(TitulaireVerrou::LigneDeCommande, std::chrono::milliseconds(0));
  ASSERT_FALSE(pris);
  EXPECT_NE(pris.erreur().message.find("fenêtre"), std::string::npos);
  fenetre->close();
  ASSERT_TRUE(fenetre->fermee());
  EXPECT_TRUE(commande.Verrouiller(TitulaireVerrou::LigneDeCommande, std::chrono::milliseconds(0)));
}

// Another program wrote the stock while the window was open: the window asks before writing.
TEST_F(FenetreTest, UnStockModifieSurDisqueNEstPasEcraseSansDemander)
{
  demarrer();
  fenetre->stock().definirLigne(1, {"1,00", "", "7", ""});
  const std::string autre = "2.00\r\n\r\n3\r\n\r\n";
  // The file on disk changes while the window holds an unsaved 7.
  donnees.ecrire("timbres.txt", autre);

  // Yes: the file's version is kept and shown; the window closes.
  BoiteMessage::definirProchaineReponse(QMessageBox::Yes);
  fenetre->close();
  ASSERT_GE(BoiteMessage::traces().size(), 1);
  EXPECT_EQ(BoiteMessage::traces()[0].titre, QString::fromUtf8(TitreFichierModifie));
  EXPECT_TRUE(fenetre->fermee());
  EXPECT_EQ(test::lireFichier(donnees / "timbres.txt"), autre);
  EXPECT_EQ(fenetre->stock().cellule(1, 2), "3");
}

TEST_F(FenetreTest, UnStockModifieSurDisqueNEstRemplaceQueSurDemande)
{
  demarrer();
  fenetre->stock().definirLigne(1, {"1,00", "", "7", ""});
  donnees.ecrire("timbres.txt", "2.00\r\n\r\n3\r\n\r\n");
  // Save writes the window's stock over the file that changed on disk.
  BoiteMessage::definirProchaineReponse(QMessageBox::Save);
  fenetre->close();
  EXPECT_TRUE(fenetre->fermee());
  EXPECT_NE(test::lireFichier(donnees / "timbres.txt").find("1.00\r\n\r\n7\r\n"),
            std::string::npos);
}

TEST_F(FenetreTest, RenoncerAuStockFermeSansLEcrire)
{
  demarrer();
  std::filesystem::remove(donnees / "timbres.txt");
  std::filesystem::create_directory(donnees / "timbres.txt");
  // Ignore closes without writing the stock. The folder stays in place, and the position is still
  // saved.
  BoiteMessage::definirProchaineReponse(QMessageBox::Ignore);
  fenetre->close();
  EXPECT_TRUE(fenetre->fermee());
  EXPECT_TRUE(std::filesystem::is_directory(donnees / "timbres.txt"));
  EXPECT_FALSE(Parametres::lire(Reglage::PositionGauche).isEmpty());
}

TEST_F(FenetreTest, StockIllisibleSignaleEtNonRemplace)
{
  std::filesystem::remove(donnees / "timbres.txt");
  // The folder is made before startup, so reading the stock fails.
  std::filesystem::create_directory(donnees / "timbres.txt");
  demarrer();
  // One message is shown when reading fails. The window starts with an empty stock, and closing
  // neither writes over the folder nor raises a second message.
  ASSERT_EQ(BoiteMessage::traces().size(), 1);
  EXPECT_TRUE(BoiteMessage::traces()[0].texte.startsWith("Le stock de timbres n'a pas pu être lu"));
  EXPECT_TRUE(fenetre->stock().ligneVide(1));
  fenetre->close();
  EXPECT_TRUE(fenetre->fermee());
  EXPECT_EQ(BoiteMessage::traces().size(), 1);
  EXPECT_TRUE(std::filesystem::is_directory(donnees / "timbres.txt"));
}

TEST_F(FenetreTest, StockAbsentDemarreVideEtEstEcritALaFermeture)
{
  std::filesystem::remove(donnees / "timbres.txt");
  demarrer();
  EXPECT_TRUE(BoiteMessage::traces().isEmpty());
  // A missing file raises no message. The window starts empty and writes the file when it closes.
  EXPECT_TRUE(fenetre->stock().ligneVide(1));
  fenetre->stock().definirLigne(1, {"0,10", "", "2", ""});
  fenetre->close();
  EXPECT_EQ(test::lireFichier(donnees / "timbres.txt"), "0.10\r\n\r\n2\r\n\r\n");
}

TEST_F(FenetreTest, ColisSurVerteRevientARapideAvecRecommande)
{
  demarrer();
  // Verte is chosen, and then the parcel format. The service goes back to rapide, Verte and option
  // 3 are hidden, and the registered frame appears with its first choice selected.
  cliquer("OptionEnvoi2");
  ASSERT_TRUE(controle<QRadioButton>("OptionEnvoi2")->isChecked());
  cliquer("OptionFormat1");
  EXPECT_TRUE(controle<QRadioButton>("OptionFormat1")->isChecked());
  EXPECT_TRUE(controle<QRadioButton>("OptionEnvoi0")->isChecked());
  EXPECT_FALSE(controle<QRadioButton>("OptionEnvoi2")->isVisible());
  EXPECT_FALSE(controle<QToolButton>("Image11")->isVisible());
  EXPECT_FALSE(controle<QRadioButton>("OptionEnvoi3")->isVisible());
  EXPECT_TRUE(controle<QWidget>("FrameRecommande")->isVisible());
  EXPECT_TRUE(controle<QRadioButton>("ChoixR0")->isChecked());
}

// What the window paints, read back from its pixels: the colours of the weight and the price,
// the light title over its black shadow, the pictures of the service at their full size.
TEST_F(FenetreTest, LesCouleursDuPoidsDuPrixEtDuTitreSontPeintes)
{
  demarrer();
  // Collects each distinct colour painted by a widget, without the alpha byte, so a colour can be
  // looked for anywhere in the widget.
  const auto couleurs = [](QWidget* controle) {
    const QImage image = controle->grab().toImage();
    QSet<QRgb> vues;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        vues.insert(image.pixel(x, y) & 0xffffff);
      }
    }
    return vues;
  };
  // Inside the field's frame, beside its centred text.
  const QImage poids = controle<QLineEdit>("Poids")->grab().toImage();
  // At x = 5 on the middle line, the point is inside the frame and left of the centred text, so
  // the background colour shows there.
  EXPECT_EQ(poids.pixelColor(5, poids.height() / 2), QColor(0xff, 0xff, 0xe1));
  const QImage prix = controle<QLineEdit>("Prix")->grab().toImage();
  EXPECT_EQ(prix.pixelColor(5, prix.height() / 2), QColor(0xc0, 0x00, 0x00));
  // The price field's background is dark red, and somewhere in it yellow is painted, the colour of
  // its text.
  EXPECT_TRUE(couleurs(controle<QLineEdit>("Prix")).contains(0xffff00)) << "le prix en jaune";

  auto* titre = controle<QLabel>("Labeltitre1");
  // The title is compared with the HighlightedText colour of its own palette, so this check
  // follows whatever style is in use.
  const QRgb clair = titre->palette().color(QPalette::HighlightedText).rgb() & 0xffffff;
  EXPECT_TRUE(couleurs(titre).contains(clair))
      << "le titre dans la couleur du texte en surbrillance";
  EXPECT_TRUE(couleurs(controle<QLabel>("Labeltitre2")).contains(0x000000)) << "son ombre noire";

  // The picture at its full size in the middle of its button: near the picture's top edge the
  // button shows the picture's own pixel.
  auto* rapide = controle<QToolButton>("Image8");
  EXPECT_EQ(rapide->iconSize(), QSize(32, 32));
  const QImage dessin = rapide->icon().pixmap(rapide->iconSize()).toImage();
  const QImage peint = rapide->grab().toImage();
  // coin is the top-left corner where a picture centred at its full size sits in the button.
  const QPoint coin((peint.width() - dessin.width()) / 2, (peint.height() - dessin.height()) / 2);
  const QPoint haut(dessin.width() / 2, 2);
  // The point must be opaque, so that the painted pixel matches the picture whatever lies behind
  // it.
  ASSERT_EQ(dessin.pixelColor(haut).alpha(), 255);
  EXPECT_EQ(peint.pixelColor(coin + haut), dessin.pixelColor(haut));
}

TEST_F(FenetreTest, InternationalChangeVerteEnLivre)
{
  demarrer();
  cliquer("OptionEnvoi2");
  // Choosing international renames Verte to "Livre" and swaps picture 11 for picture 12.
  cliquer("OptionPays2");
  EXPECT_TRUE(controle<QRadioButton>("OptionEnvoi2")->isChecked());
  EXPECT_EQ(controle<QRadioButton>("OptionEnvoi2")->text(), "Livre");
  EXPECT_FALSE(controle<QToolButton>("Image11")->isVisible());
  EXPECT_TRUE(controle<QToolButton>("Image12")->isVisible());
}

TEST_F(FenetreTest, LePoidsTapeEstTarifeAChaqueTouche)
{
  demarrer();
  QLineEdit* poids = controle<QLineEdit>("Poids");
  poids->setFocus();
  poids->selectAll();
  QTest::keyClick(poids, Qt::Key_Delete);
  QTest::keyClicks(poids, "150");
  EXPECT_EQ(poids->text(), "150");
  // The price follows every keystroke. A weight of 150 g is priced from the 250 g row.
  EXPECT_EQ(fenetre->affranchissement().objet().poids, "150");
  EXPECT_EQ(prix(), "5,78"); // the 250 g row of the test tariffs
}

TEST_F(FenetreTest, LeFocusSurLePoidsSelectionneSonTexte)
{
  demarrer();
  QLineEdit* poids = controle<QLineEdit>("Poids");
  // Focus is put elsewhere first, so the click brings focus into the field. The selection may come
  // after more events are handled, so the check waits.
  controle<QComboBox>("ComboDomTom")->setFocus();
  QTest::mouseClick(poids, Qt::LeftButton);
  ATTENDRE_EGAL(poids->selectedText(), QStringLiteral("20"));
}

TEST_F(FenetreTest, LancerSansPaysVaALaListeEtNeChercheRien)
{
  demarrer();
  // International is chosen with no country picked, so Lancer only moves focus to the country
  // list. It leaves no solutions, labels or decrement button.
  cliquer("OptionPays2");
  cliquer("Lancer");
  EXPECT_TRUE(controle<QComboBox>("ComboInternational")->hasFocus());
  EXPECT_EQ(test::lignes(soluces()), 0);
  for (const char* nom : {"Libelsoluce0", "Libelsoluce1", "Libelsoluce2", "Libelsoluce3"}) {
    EXPECT_FALSE(controle<QLabel>(nom)->isVisible()) << nom;
  }
  EXPECT_FALSE(controle<QPushButton>("CommandeRésultat")->isVisible());
}

TEST_F(FenetreTest, ChoisirUnTerritoireChangeLaFamille)
{
  demarrer();
  QComboBox* liste = controle<QComboBox>("ComboDomTom");
  ASSERT_GT(liste->count(), 0);
  liste->setFocus();
  // Moving the territory list with the keyboard checks the overseas option and copies the index
  // into the postage object.
  QTest::keyClick(liste, Qt::Key_Down);
  EXPECT_TRUE(controle<QRadioButton>("OptionPays1")->isChecked());
  EXPECT_EQ(fenetre->affranchissement().objet().indexDomTom, liste->currentIndex());
}

TEST_F(FenetreTest, LancerListeLesSolutionsEtMontreLaPremiere)
{
  demarrer();
  const int clicsAvant = fenetre->sonClic().clicsJoues();
  cliquer("Lancer");
  ASSERT_GT(test::lignes(soluces()), 0);
  // One press of Lancer plays two click sounds.
  EXPECT_EQ(fenetre->sonClic().clicsJoues() - clicsAvant, 2);
  EXPECT_EQ(soluces()->currentIndex().row(), 0);
  EXPECT_TRUE(detail()->isVisible());
  EXPECT_GT(test::lignes(detail()), 0);
  EXPECT_TRUE(controle<QPushButton>("CommandeRésultat")->isVisible());
  EXPECT_TRUE(controle<QToolButton>("Imprimersolution")->isVisible());
  EXPECT_TRUE(controle<QLabel>("Libelsoluce0")->isVisible());
  EXPECT_EQ(controle<QLabel>("Libelsoluce1")->text(), test::cellule(soluces(), 0, 0));

  // The detail's cells and the list agree with the solver's tables.
  const Solveur& solveur = fenetre->solveur();
  // The solver's detail table has one more row than the view. View row l matches solver row l + 1.
  ASSERT_EQ(test::lignes(detail()), solveur.detail().nombreLignes() - 1);
  for (int l = 0; l < test::lignes(detail()); ++l) {
    for (int c = 0; c < 4; ++c) {
      EXPECT_EQ(test::cellule(detail(), l, c).toStdString(), solveur.detail().cellule(l + 1, c));
    }
  }
  // The composition the search keeps with each solution is the solver's, not shown.
  EXPECT_EQ(soluces()->model()->columnCount(), 3);
}

TEST_F(FenetreTest, EntreeDansLePoidsLance)
{
  demarrer();
  QLineEdit* poids = controle<QLineEdit>("Poids");
  poids->setFocus();
  QTest::keyClick(poids, Qt::Key_Return);
  // The search after Return is waited for, not checked at once.
  ATTENDRE_VRAI(test::lignes(soluces()) > 0);
}

TEST_F(FenetreTest, EnteteCliqueDeuxFoisTrieMonteePuisDescente)
{
  demarrer();
  cliquer("Lancer");
  ASSERT_GT(test::lignes(soluces()), 1);
  const auto valeurs = [this] {
    std::vector<double> v;
    for (int l = 0; l < test::lignes(soluces()); ++l) {
      v.push_back(ValeurNumerique(test::cellule(soluces(), l, 0).toStdString()));
    }
    return v;
  };
  // The first click sorts ascending and marks the heading with ">". The second click sorts
  // descending with "<". Clicking another column takes the mark off the first.
  test::cliquerEntete(soluces(), 0);
  EXPECT_EQ(test::entete(soluces(), 0), "Valeur>");
  auto v = valeurs();
  EXPECT_TRUE(std::is_sorted(v.begin(), v.end()));

  test::cliquerEntete(soluces(), 0);
  EXPECT_EQ(test::entete(soluces(), 0), "Valeur<");
  v = valeurs();
  EXPECT_TRUE(std::is_sorted(v.rbegin(), v.rend()));

  test::cliquerEntete(soluces(), 1);
  EXPECT_EQ(test::entete(soluces(), 0), "Valeur");
  EXPECT_EQ(test::entete(soluces(), 1), "Nombre>");
}

TEST_F(FenetreTest, CliquerUneSolutionMontreSonDetail)
{
  demarrer();
  cliquer("Lancer");
  ASSERT_GT(test::lignes(soluces()), 1);
  test::cliquerCellule(soluces(), 1, 0);
  // The solver numbers solutions from 1, so view row 1 is its row 2.
  EXPECT_EQ(fenetre->solveur().ligneSelectionnee(), 2);
  EXPECT_EQ(controle<QLabel>("Libelsoluce1")->text(), test::cellule(soluces(), 1, 0));
}

// Every key of a table: the arrows and Page Down move through the solutions and show each one
// in detail, Home and End move along a row, Ctrl with them to the first and last solutions; a
// whole row is chosen; Tab leaves the list.
TEST_F(FenetreTest, LeClavierParcourtLesSolutions)
{
  // Five solutions for the 3,47 of a 20 g letter.
  donnees.ecrire("timbres.txt", "1.00\r\n\r\n5\r\n\r\n0.20\r\n\r\n10\r\n\r\n0.50\r\n\r\n4\r\n\r\n"
                                "2.56\r\n\r\n3\r\n\r\n\r\n3.00\r\n6\r\n\r\n");
  demarrer();
  cliquer("Lancer");
  QTableView* liste = soluces();
  const int nombre = test::lignes(liste);
  ASSERT_GT(nombre, 2);
  liste->setFocus();
  // Returns the solution the window shows, as a 0-based row, together with the value in its label.
  const auto montree = [this] {
    return std::pair(fenetre->solveur().ligneSelectionnee() - 1,
                     controle<QLabel>("Libelsoluce1")->text());
  };
  struct Cas
  {
    Qt::Key touche;
    Qt::KeyboardModifiers modificateurs;
    int ligne;
    int colonne;
  };
  // Each key starts from where the one before left the cursor, beginning at row 0, column 0. End
  // goes to column 2, the last one. Page Down goes to the last row, because the list is shorter
  // than a page.
  const Cas cas[] = {
      {Qt::Key_Down, {}, 1, 0},
      {Qt::Key_Right, {}, 1, 1},
      {Qt::Key_End, {}, 1, 2},
      {Qt::Key_Home, {}, 1, 0},
      {Qt::Key_End, Qt::ControlModifier, nombre - 1, 2},
      {Qt::Key_Up, {}, nombre - 2, 2},
      {Qt::Key_Home, Qt::ControlModifier, 0, 0},
      {Qt::Key_PageDown, {}, nombre - 1, 0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(QKeySequence(c.touche | c.modificateurs).toString().toStdString());
    QTest::keyClick(liste, c.touche, c.modificateurs);
    EXPECT_EQ(liste->currentIndex().row(), c.ligne);
    EXPECT_EQ(liste->currentIndex().column(), c.colonne);
    EXPECT_EQ(montree(), std::pair(c.ligne, test::cellule(liste, c.ligne, 0)));
    // Whatever column the cursor is in, the whole row is selected.
    EXPECT_TRUE(liste->selectionModel()->isRowSelected(c.ligne, {}));
  }
  QTest::keyClick(liste, Qt::Key_Tab);
  EXPECT_FALSE(liste->hasFocus());
}

// What a screen reader is given: a table with its captions, whose cells read as the grid shows
// them.
TEST_F(FenetreTest, LesSolutionsSontUneTablePourUnLecteurDEcran)
{
  demarrer();
  cliquer("Lancer");
  ASSERT_GT(test::lignes(soluces()), 1);
  for (QTableView* grille : {soluces(), detail()}) {
    SCOPED_TRACE(grille->objectName().toStdString());
    // For both grids, the accessible tree has a Table role. Its column descriptions are the
    // headings, and its cells read the text the grid shows.
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grille);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->role(), QAccessible::Table);
    EXPECT_EQ(table->text(QAccessible::Name), grille->accessibleName());
    QAccessibleTableInterface* cases = table->tableInterface();
    ASSERT_NE(cases, nullptr);
    ASSERT_EQ(cases->columnCount(), grille->model()->columnCount());
    EXPECT_EQ(cases->rowCount(), test::lignes(grille));
    for (int c = 0; c < cases->columnCount(); ++c) {
      EXPECT_EQ(cases->columnDescription(c), test::entete(grille, c));
      QAccessibleInterface* cellule = cases->cellAt(0, c);
      ASSERT_NE(cellule, nullptr);
      EXPECT_EQ(cellule->text(QAccessible::Name), test::cellule(grille, 0, c));
      const QList<QAccessibleInterface*> entetes =
          cellule->tableCellInterface()->columnHeaderCells();
      ASSERT_EQ(entetes.size(), 1);
      EXPECT_EQ(entetes[0]->text(QAccessible::Name), test::entete(grille, c));
      // Qt makes header cells for the caller without keeping them: given back here.
      for (QAccessibleInterface* entete : entetes) {
        QAccessible::deleteAccessibleInterface(QAccessible::registerAccessibleInterface(entete));
      }
    }
  }
  // The solution list's column headings, as a screen reader reads them.
  QAccessibleTableInterface* liste =
      QAccessible::queryAccessibleInterface(soluces())->tableInterface();
  EXPECT_EQ(liste->columnDescription(0), "Valeur");
  EXPECT_EQ(liste->columnDescription(1), "Nombre");
  EXPECT_EQ(liste->columnDescription(2), "Catégories");
}

TEST_F(FenetreTest, LInfoBulleDuDetailEstLaCelluleSousLePointeur)
{
  demarrer();
  cliquer("Lancer");
  ASSERT_GT(test::lignes(detail()), 0);
  // Sends a tooltip event at a point, then reads the tip and hides it, so the next call does not
  // see the text this one showed.
  const auto bulle = [](QWidget* zone, QPoint point) {
    QHelpEvent aide(QEvent::ToolTip, point, zone->mapToGlobal(point));
    QApplication::sendEvent(zone, &aide);
    const QString texte = QToolTip::text();
    QToolTip::hideText();
    return texte;
  };
  EXPECT_EQ(bulle(detail()->viewport(), test::placeCellule(detail(), 0, 2).center()),
            test::cellule(detail(), 0, 2));
  EXPECT_EQ(bulle(detail()->viewport(), test::placeCellule(detail(), 0, 0).center()),
            test::cellule(detail(), 0, 0));
  // The header's tooltip for column 3 is its heading, "V.P.".
  EXPECT_EQ(bulle(detail()->horizontalHeader()->viewport(), test::placeEntete(detail(), 3)),
            QStringLiteral("V.P."));
}

TEST_F(FenetreTest, DecompteDemandeEtFaitSeulementSurOui)
{
  demarrer();
  cliquer("Lancer");
  ASSERT_GT(test::lignes(detail()), 0);
  // A copy of the stock is taken before anything changes, so every row can be compared afterwards.
  const StockTimbres avant = fenetre->stock();

  BoiteMessage::definirProchaineReponse(QMessageBox::No);
  cliquer("CommandeRésultat");
  ASSERT_EQ(BoiteMessage::traces().size(), 1);
  EXPECT_EQ(BoiteMessage::traces()[0].titre, "Gestion du stock de timbres");
  // The question names the stamps of the detail shown.
  QString timbres;
  for (int d = 0; d < test::lignes(detail()); ++d) {
    timbres += (d == 0 ? "" : ", ") + test::cellule(detail(), d, 2) + " × " +
               test::cellule(detail(), d, 0) + " €";
  }
  EXPECT_EQ(BoiteMessage::traces()[0].texte,
            "Diminuer le stock de timbres des quantités calculées pour cette solution : " +
                timbres + " ?");
  EXPECT_EQ(BoiteMessage::traces()[0].icone, QMessageBox::Question);
  // The starting stock has three rows, and No leaves each of them unchanged.
  for (int l = 1; l <= 3; ++l) {
    EXPECT_EQ(fenetre->stock().ligne(l), avant.ligne(l));
  }

  // The detail as it was: the decrement shows the solutions of the stock left after it.
  std::vector<std::pair<double, int>> pris;
  for (int d = 0; d < test::lignes(detail()); ++d) {
    pris.emplace_back(ValeurNumerique(test::cellule(detail(), d, 0).toStdString()),
                      test::cellule(detail(), d, 2).toInt());
  }
  BoiteMessage::definirProchaineReponse(QMessageBox::Yes);
  cliquer("CommandeRésultat");
  double retire = 0;
  for (const auto& [euros, nombre] : pris) {
    retire += euros * nombre;
    for (int l = 1; l <= 3; ++l) {
      // Stock rows are matched to detail lines by their euro value. Each matching quantity drops
      // by the number taken.
      if (ValeurNumerique(avant.cellule(l, 0)) == euros) {
        EXPECT_EQ(ValeurNumerique(fenetre->stock().cellule(l, 2)),
                  ValeurNumerique(avant.cellule(l, 2)) - nombre);
      }
    }
  }
  EXPECT_GT(retire, 0);
  // The total is compared within half a cent, because the sum is computed in double.
  EXPECT_NEAR(ValeurNumerique(fenetre->stock().TotalEuros()),
              ValeurNumerique(avant.TotalEuros()) - retire, 0.005);
  // The stock tab shows the new value.
  EXPECT_EQ(controle<QLabel>("TotalEuros")->text().toStdString(), fenetre->stock().TotalEuros());
}

TEST_F(FenetreTest, SansSonOnEnregistreZeroEtRienNeJoue)
{
  demarrer();
  fenetre->onglets()->setCurrentIndex(3);
  QCheckBox* sons = controle<QCheckBox>("CheckBoutonSonore");
  // The sound checkbox is on the about tab, index 3. Unchecking it saves "0", and no click sound
  // plays after that.
  QTest::mouseClick(sons, Qt::LeftButton);
  EXPECT_FALSE(sons->isChecked());
  EXPECT_EQ(Parametres::lire(Reglage::BoutonsSonores), "0");

  const int avant = fenetre->sonClic().clicsJoues();
  fenetre->onglets()->setCurrentIndex(0);
  cliquer("Image6");
  cliquer("Lancer");
  EXPECT_EQ(fenetre->sonClic().clicsJoues(), avant);

  fenetre->onglets()->setCurrentIndex(3);
  QTest::mouseClick(sons, Qt::LeftButton);
  EXPECT_EQ(Parametres::lire(Reglage::BoutonsSonores), "1");
  fenetre->onglets()->setCurrentIndex(0);
  cliquer("Image6");
  // Two sounds play: the tab change, then the picture.
  EXPECT_EQ(fenetre->sonClic().clicsJoues(), avant + 2); // the tab change, then the picture
}

TEST_F(FenetreTest, SonsCoupesEnregistresDemarrentDecoches)
{
  Parametres::ecrire(Reglage::BoutonsSonores, QStringLiteral("0"));
  demarrer();
  EXPECT_FALSE(controle<QCheckBox>("CheckBoutonSonore")->isChecked());
  // A saved "0" starts the window with sound off and is not overwritten.
  EXPECT_FALSE(fenetre->sonClic().actif());
  EXPECT_EQ(Parametres::lire(Reglage::BoutonsSonores), "0");
}

TEST_F(FenetreTest, LancementAutoEnregistreCacheLancerEtListeAuDemarrage)
{
  Parametres::ecrire(Reglage::LancementAuto, QStringLiteral("1"));
  demarrer();
  // A saved "1" hides Lancer and lists the solutions at startup. Unchecking the option saves "0"
  // and brings Lancer back.
  EXPECT_FALSE(controle<QPushButton>("Lancer")->isVisible());
  EXPECT_TRUE(controle<QCheckBox>("CheckLancement")->isChecked());
  EXPECT_GT(test::lignes(soluces()), 0);
  EXPECT_EQ(Parametres::lire(Reglage::LancementAuto), "1");

  fenetre->onglets()->setCurrentIndex(3);
  QTest::mouseClick(controle<QCheckBox>("CheckLancement"), Qt::LeftButton);
  EXPECT_EQ(Parametres::lire(Reglage::LancementAuto), "0");
  fenetre->onglets()->setCurrentIndex(0);
  EXPECT_TRUE(controle<QPushButton>("Lancer")->isVisible());
}

TEST_F(FenetreTest, OptionRechercheExhaustiveEnregistreeEtTrouveLeTimbreSeul)
{
  // 5,00 € × 1 and 0,10 € × 1 for the 3,47 € letter: the greedy passes find nothing, the exact
  // search finds the 5,00 € stamp alone.
  donnees.ecrire("timbres.txt", "5,00\r\n\r\n1\r\n\r\n0,10\r\n\r\n1\r\n\r\n");
  demarrer();
  EXPECT_FALSE(controle<QCheckBox>("CheckExhaustive")->isChecked());
  EXPECT_FALSE(controle<QSpinBox>("MaxTimbres")->isEnabled());
  cliquer("Lancer");
  // Only the exact search finds the single 5,00 stamp, so with it off the list stays empty.
  EXPECT_EQ(test::lignes(soluces()), 0);

  fenetre->onglets()->setCurrentIndex(3);
  QTest::mouseClick(controle<QCheckBox>("CheckExhaustive"), Qt::LeftButton);
  EXPECT_EQ(Parametres::lire(Reglage::RechercheExhaustive), "1");
  // Turning the exact search on saves its flag, and saves 6 as the stamp limit.
  EXPECT_EQ(Parametres::lire(Reglage::MaxTimbres), "6");
  controle<QSpinBox>("MaxTimbres")->setValue(3);
  EXPECT_EQ(Parametres::lire(Reglage::MaxTimbres), "3");
  EXPECT_EQ(fenetre->solveur().MaxTimbres(), 3);

  fenetre->onglets()->setCurrentIndex(0);
  cliquer("Lancer");
  ASSERT_EQ(test::lignes(soluces()), 1);
  EXPECT_EQ(test::cellule(soluces(), 0, 0), QStringLiteral("5,00"));
  EXPECT_EQ(test::cellule(soluces(), 0, 1), QStringLiteral("1"));

  fenetre->onglets()->setCurrentIndex(3);
  QTest::mouseClick(controle<QCheckBox>("CheckExhaustive"), Qt::LeftButton);
  EXPECT_EQ(Parametres::lire(Reglage::RechercheExhaustive), "0");
  EXPECT_FALSE(fenetre->solveur().RechercheExhaustiveActive());
  EXPECT_FALSE(controle<QSpinBox>("MaxTimbres")->isEnabled());
}

TEST_F(FenetreTest, RechercheExhaustiveEnregistreeAppliqueeAuDemarrage)
{
  Parametres::ecrire(Reglage::RechercheExhaustive, QStringLiteral("1"));
  Parametres::ecrire(Reglage::MaxTimbres, QStringLiteral("99"));
  demarrer();
  EXPECT_TRUE(controle<QCheckBox>("CheckExhaustive")->isChecked());
  EXPECT_TRUE(fenetre->solveur().RechercheExhaustiveActive());
  // The saved limit of 99 is brought down to 20, in both the solver and the spin box.
  EXPECT_EQ(fenetre->solveur().MaxTimbres(), 20);
  EXPECT_EQ(controle<QSpinBox>("MaxTimbres")->value(), 20);
}

TEST_F(FenetreTest, SeulLOngletAProposAnimeLeLogo)
{
  demarrer();
  const int avant = fenetre->sonClic().clicsJoues();
  fenetre->onglets()->setCurrentIndex(3);
  EXPECT_TRUE(fenetre->timer1()->isActive());
  // The logo's timer runs once a second, and only while the about tab is shown. The two tab
  // changes play two sounds.
  EXPECT_EQ(fenetre->timer1()->interval(), 1000);
  fenetre->onglets()->setCurrentIndex(1);
  EXPECT_FALSE(fenetre->timer1()->isActive());
  EXPECT_EQ(fenetre->sonClic().clicsJoues() - avant, 2);
}

TEST_F(FenetreTest, F1OuvreLAideDepuisToutChamp)
{
  demarrer();
  // F1 opens the help with no modifier, with Shift and with Ctrl. The help opens at the
  // application's description, and the key types nothing into the field.
  const Qt::KeyboardModifiers modifs[] = {Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier};
  for (const auto modif : modifs) {
    QTest::keyClick(controle<QLineEdit>("Poids"), Qt::Key_F1, modif);
  }
  ASSERT_EQ(ouverts.size(), 3);
  EXPECT_EQ(ouverts[0].path(), "/oblitrix.html");
  EXPECT_EQ(ouverts[0].fragment(), "Description de l'application");
  EXPECT_EQ(controle<QLineEdit>("Poids")->text(), "20");
}

TEST_F(FenetreTest, LaCalculatriceEstLaPremiereTrouveeDansLeChemin)
{
  test::DossierTemporaire outils;
  const auto marque = outils / "lancee";
  // The folder placed on PATH holds only a script named xcalc, which creates a marker file. The
  // marker appearing proves this script was launched.
  const auto script =
      outils.ecrire("xcalc", "#!/bin/sh\n/usr/bin/touch '" + marque.string() + "'\n");
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  const QByteArray chemin = qgetenv("PATH");
  qputenv("PATH", QByteArray::fromStdString(outils.chemin().string()));
  demarrer();
  cliquer("calculatrice");
  // PATH is put back right after the click. The marker is waited for, because the script runs as a
  // separate process.
  qputenv("PATH", chemin);
  ATTENDRE_VRAI(std::filesystem::exists(marque));
}

// Types a new price into the first cell of the rapide letter table, on the tariffs tab.
void modifierUnTarif(FrmTimbres& fenetre, const char* texte, bool valider)
{
  // The tariffs tab is index 2. Inside it the rapide-letter table is brought forward, so its
  // editor can open.
  fenetre.onglets()->setCurrentIndex(2);
  auto* grille = fenetre.findChild<QTableView*>(QStringLiteral("GrilleLettreR"));
  auto* champ = fenetre.findChild<QLineEdit*>(QStringLiteral("TxtDataEntry2"));
  ASSERT_TRUE(grille && champ);
  fenetre.findChild<QTabWidget*>(QStringLiteral("OngletsTarifs"))->setCurrentWidget(grille);
  test::cliquerCellule(grille, 0, 1);
  ASSERT_TRUE(champ->isVisible());
  champ->selectAll();
  QTest::keyClicks(champ, QString::fromLatin1(texte));
  // With valider false, the editor stays open with the typed text, which lets a test check what a
  // tab change does to it.
  if (valider) {
    QTest::keyClick(champ, Qt::Key_Return);
  }
}

TEST_F(FenetreTest, FermerAvecDesTarifsNonEnregistresDemandeEtNonGardeLesFichiers)
{
  demarrer();
  const std::string avant = test::lireFichier(donnees / "lrapide.txt");
  modifierUnTarif(*fenetre, "9.99", true);
  // No leaves the tariff file as it was, while the close goes ahead and still saves the position
  // and the stock.
  BoiteMessage::definirProchaineReponse(QMessageBox::No);
  fenetre->close();
  EXPECT_TRUE(fenetre->fermee());
  ASSERT_EQ(BoiteMessage::traces().size(), 1);
  EXPECT_EQ(BoiteMessage::traces()[0].titre, "Sauvegarde des tarifs");
  EXPECT_EQ(BoiteMessage::traces()[0].texte,
            "Vous avez modifié les tarifs postaux sans les sauvegarder.\r\n\r\n"
            "Souhaitez-vous les sauvegarder maintenant ?");
  EXPECT_EQ(test::lireFichier(donnees / "lrapide.txt"), avant);
  EXPECT_FALSE(Parametres::lire(Reglage::PositionGauche).isEmpty());
  EXPECT_NE(test::lireFichier(donnees / "timbres.txt").find("1.00\r\n\r\n5\r\n"),
            std::string::npos);
}

TEST_F(FenetreTest, FermerAvecDesTarifsNonEnregistresOuiLesEcrit)
{
  demarrer();
  modifierUnTarif(*fenetre, "9.99", true);
  BoiteMessage::definirProchaineReponse(QMessageBox::Yes);
  fenetre->close();
  EXPECT_TRUE(fenetre->fermee());
  // The price typed as "9.99" is written as "9,99".
  EXPECT_NE(test::lireFichier(donnees / "lrapide.txt").find("9,99"), std::string::npos);
}

TEST_F(FenetreTest, ChangerDOngletValideLaSaisieDeTarifOuverte)
{
  demarrer();
  modifierUnTarif(*fenetre, "8.88", false);
  fenetre->onglets()->setCurrentIndex(0);
  // The tab change commits the open edit, "8.88" becomes "8,88", and the editor closes.
  // GrilleLettreR.cellule takes a 1-based row.
  EXPECT_EQ(fenetre->tarifs().GrilleLettreR.cellule(1, 1), "8,88");
  EXPECT_FALSE(controle<QLineEdit>("TxtDataEntry2")->isVisible());
}

TEST_F(FenetreTest, FichierDeTarifsAbsentSignaleEtDemarrageArrete)
{
  std::filesystem::remove(donnees / "ceco.txt");
  // Main is called directly here, because with a tariff file missing it returns no window and
  // shows one message.
  fenetre = Main(etat, donnees.chemin());
  EXPECT_EQ(fenetre, nullptr);
  ASSERT_EQ(BoiteMessage::traces().size(), 1);
  EXPECT_EQ(BoiteMessage::traces()[0].titre, "Application incomplète");
  EXPECT_TRUE(BoiteMessage::traces()[0].texte.startsWith("Le fichier "));
  EXPECT_TRUE(BoiteMessage::traces()[0].texte.endsWith(" est introuvable"));
}

// --- the change of year: tariffs out of date, prepared tariffs ---

class ChangementDAnneeFenetre : public FenetreTest
{
protected:
  // The base teardown runs first, then the clock is set back to 15 June 2026. That date falls
  // within the year of the test tariffs, 2026.
  void TearDown() override
  {
    FenetreTest::TearDown();
    FrmTimbres::remplacerHorloge([] { return DateCivile{2026, 6, 15}; });
  }

  // Fixes the date the window takes as today. It applies to windows started after the call.
  static void aujourdhui(DateCivile jour)
  {
    FrmTimbres::remplacerHorloge([jour] { return jour; });
  }

  // The shipped set dated 2027, with the 20 g Services Plus letter at 3,60.
  void preparer2027(const std::string& lrapide = {})
  {
    std::filesystem::create_directory(donnees / "a-venir");
    // Each tariff file is copied into "a-venir" with its first "2026" changed to "2027". In
    // lrapide, the 20 g price 3,47 becomes 3,60.
    for (const std::string_view nom : FichiersTarifs) {
      std::string octets = test::lireFichier(donnees / nom);
      octets.replace(octets.find("2026"), 4, "2027");
      if (nom == FichierLettresRapides) {
        octets.replace(octets.find("20\t3,47"), 7, "20\t3,60");
      }
      donnees.ecrire("a-venir/" + std::string(nom), octets);
    }
    // A given lrapide text replaces that one copy. The unreadable-set test uses this.
    if (!lrapide.empty()) {
      donnees.ecrire("a-venir/lrapide.txt", lrapide);
    }
  }

  // Counts the messages with this title, since other messages can be shown at the same startup.
  int tracesTitrees(const QString& titre) const
  {
    int n = 0;
    for (const BoiteMessage::Trace& t : BoiteMessage::traces()) {
      n += t.titre == titre ? 1 : 0;
    }
    return n;
  }
};

TEST_F(ChangementDAnneeFenetre, TarifsEncoreValablesLaVeilleDuPremierJanvier)
{
  aujourdhui({2026, 12, 31});
  demarrer();
  // On 31 December 2026 the 2026 tariffs are still valid. No message or mark appears, and the
  // window opens on tab 0.
  EXPECT_EQ(tracesTitrees(QStringLiteral("Tarifs à vérifier")), 0);
  EXPECT_FALSE(controle<QLabel>("AvertissementTarifs")->isVisibleTo(fenetre->ongletTarifs()));
  EXPECT_FALSE(controle<QPushButton>("MettreAJourTarifs")->isVisibleTo(fenetre->ongletTarifs()));
  EXPECT_EQ(fenetre->onglets()->currentIndex(), 0);
}

TEST_F(ChangementDAnneeFenetre, TarifsAnciensDitsAuDemarrageEtMarquesPresDeLaDate)
{
  aujourdhui({2027, 1, 1});
  // Yes to the out-of-date question opens the tariffs tab, index 2.
  BoiteMessage::definirProchaineReponse(QMessageBox::Yes);
  demarrer();
  ASSERT_EQ(tracesTitrees(QStringLiteral("Tarifs à vérifier")), 1);
  EXPECT_TRUE(BoiteMessage::traces().last().texte.startsWith(
      QStringLiteral("Ces tarifs datent de 2026 : vérifiez les prix en vigueur.")));
  // Yes shows the tariffs tab, where the mark stands beside the date with the update command.
  EXPECT_EQ(fenetre->onglets()->currentIndex(), 2);
  auto* marque = controle<QLabel>("AvertissementTarifs");
  EXPECT_TRUE(marque->isVisible());
  EXPECT_EQ(marque->text(),
            QStringLiteral("Ces tarifs datent de 2026 : vérifiez les prix en vigueur"));
  auto* datetarif = controle<QLineEdit>("Datetarif");
  // The mark is placed less than two field heights below the top of the date field.
  EXPECT_LT(marque->mapTo(fenetre.get(), QPoint(0, 0)).y() -
                datetarif->mapTo(fenetre.get(), QPoint(0, 0)).y(),
            datetarif->height() * 2);
  auto* bouton = controle<QPushButton>("MettreAJourTarifs");
  ASSERT_TRUE(bouton->isVisible());
  // The update button only emits miseAJourDemandee, and it is emitted exactly once.
  QSignalSpy miseAJour(fenetre.get(), &FrmTimbres::miseAJourDemandee);
  QTest::mouseClick(bouton, Qt::LeftButton);
  EXPECT_EQ(miseAJour.count(), 1);
  // The tables stay whole under the mark.
  auto* tables = controle<QTabWidget>("OngletsTarifs");
  EXPECT_GE(tables->geometry().top(), bouton->geometry().bottom());
  EXPECT_LE(tables->geometry().bottom(), fenetre->ongletTarifs()->height());
  // Prices are still given.
  EXPECT_EQ(prix(), QStringLiteral("3,47"));
}

TEST_F(ChangementDAnneeFenetre, NonGardeLOngletDAffranchissement)
{
  aujourdhui({2027, 2, 1});
  // No keeps tab 0 showing. The mark is still set on the tariffs tab.
  BoiteMessage::definirProchaineReponse(QMessageBox::No);
  demarrer();
  EXPECT_EQ(tracesTitrees(QStringLiteral("Tarifs à vérifier")), 1);
  EXPECT_EQ(fenetre->onglets()->currentIndex(), 0);
  EXPECT_TRUE(controle<QLabel>("AvertissementTarifs")->isVisibleTo(fenetre->ongletTarifs()));
}

TEST_F(ChangementDAnneeFenetre, TarifsPreparesAttendentLeurDate)
{
  preparer2027();
  aujourdhui({2026, 12, 31});
  demarrer();
  EXPECT_TRUE(BoiteMessage::traces().isEmpty());
  EXPECT_EQ(prix(), QStringLiteral("3,47"));
  auto* attente = controle<QLabel>("TarifsAVenir");
  // The prepared set is announced but not used before its date, and prices stay at 3,47.
  EXPECT_TRUE(attente->isVisibleTo(fenetre->ongletTarifs()));
  EXPECT_EQ(
      attente->text(),
      QStringLiteral("Tarifs préparés en attente : en service à partir du 1er janvier 2027."));
  EXPECT_EQ(attente->toolTip(),
            QStringLiteral("« Tarifs La Poste au 1er janvier 2027 », dans le dossier « a-venir »"));
}

TEST_F(ChangementDAnneeFenetre, TarifsPreparesPrisLeJourDeLeurDate)
{
  preparer2027();
  aujourdhui({2027, 1, 1});
  demarrer();
  // On its date the prepared set takes over. One message says so, the price becomes 3,60, both
  // marks are hidden and the folder is removed.
  ASSERT_EQ(BoiteMessage::traces().size(), 1);
  EXPECT_EQ(BoiteMessage::traces()[0].titre, QStringLiteral("Tarifs préparés"));
  EXPECT_TRUE(BoiteMessage::traces()[0].texte.contains(
      QStringLiteral("sont en service depuis le 1er janvier 2027")));
  EXPECT_EQ(prix(), QStringLiteral("3,60"));
  EXPECT_EQ(controle<QLineEdit>("Datetarif")->text(),
            QStringLiteral("Tarifs La Poste au 1er janvier 2027"));
  EXPECT_FALSE(controle<QLabel>("AvertissementTarifs")->isVisibleTo(fenetre->ongletTarifs()));
  EXPECT_FALSE(controle<QLabel>("TarifsAVenir")->isVisibleTo(fenetre->ongletTarifs()));
  EXPECT_FALSE(std::filesystem::exists(donnees / "a-venir"));
}

TEST_F(ChangementDAnneeFenetre, TarifsPreparesIllisiblesLaissesAvecUnMessage)
{
  // The prepared lrapide has only its date line, so the set cannot be read.
  preparer2027("Tarifs La Poste au 1er janvier 2027\r\n");
  aujourdhui({2027, 1, 1});
  // Ok answers the warning about the prepared set. No answers the out-of-date question that
  // follows it.
  BoiteMessage::definirProchaineReponse(QMessageBox::Ok);
  BoiteMessage::definirProchaineReponse(QMessageBox::No);
  demarrer();
  ASSERT_GE(BoiteMessage::traces().size(), 1);
  EXPECT_EQ(BoiteMessage::traces()[0].titre, QStringLiteral("Tarifs préparés"));
  EXPECT_EQ(BoiteMessage::traces()[0].icone, QMessageBox::Warning);
  EXPECT_TRUE(BoiteMessage::traces()[0].texte.contains(QStringLiteral("ne sont pas pris")));
  // The old set stays in service, and is then out of date.
  EXPECT_EQ(prix(), QStringLiteral("3,47"));
  EXPECT_EQ(tracesTitrees(QStringLiteral("Tarifs à vérifier")), 1);
  // The unreadable set stays in "a-venir", and it is still shown as waiting.
  EXPECT_TRUE(std::filesystem::exists(donnees / "a-venir" / "lrapide.txt"));
  EXPECT_TRUE(controle<QLabel>("TarifsAVenir")->isVisibleTo(fenetre->ongletTarifs()));
}

TEST_F(ChangementDAnneeFenetre, MarqueRetireeQuandLaMiseAJourApporteDesTarifsRecents)
{
  aujourdhui({2027, 1, 5});
  BoiteMessage::definirProchaineReponse(QMessageBox::No);
  demarrer();
  auto* marque = controle<QLabel>("AvertissementTarifs");
  ASSERT_TRUE(marque->isVisibleTo(fenetre->ongletTarifs()));
  // What the update does once it has fetched new files: read them again, show them again.
  preparer2027();
  for (const std::string_view nom : FichiersTarifs) {
    donnees.ecrire(nom, test::lireFichier(donnees / "a-venir" / nom));
  }
  ASSERT_TRUE(fenetre->tarifs().Lirelestarifs(donnees.chemin()));
  fenetre->ongletTarifs()->rafraichir();
  EXPECT_FALSE(marque->isVisibleTo(fenetre->ongletTarifs()));
  EXPECT_FALSE(controle<QPushButton>("MettreAJourTarifs")->isVisibleTo(fenetre->ongletTarifs()));
}

} // namespace
} // namespace oblitrix
