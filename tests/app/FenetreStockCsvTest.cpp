// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/BoiteMessage.h"
#include "app/Demarrage.h"
#include "app/DialogueFichier.h"
#include "app/DialogueImport.h"
#include "app/EtatApplication.h"
#include "app/FenetreDeTest.h"
#include "app/FrmTimbres.h"
#include "app/GrilleVue.h"
#include "app/Parametres.h"
#include "app/SonClic.h"
#include "support/ApplicationTest.h"
#include "support/DossierTemporaire.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <filesystem>

namespace oblitrix {
namespace {

using test::lireFichier;

// The stock tab's export and import, driven through the assembled window.
class FenetreStockCsvTest : public test::FenetreDeTest
{
protected:
  // Each test starts with the window open on index 1, the "Stock de Timbres" tab.
  // DialogueImport::oublier runs here before startup and again after teardown, so a preview or
  // answer left by another test cannot meet this test's expectations.
  void SetUp() override
  {
    FenetreDeTest::SetUp();
    DialogueImport::oublier();
    // Asserted so that a failed startup ends SetUp here, before the tab index is set on a window
    // that does not exist.
    ASSERT_NO_FATAL_FAILURE(demarrer());
    fenetre->onglets()->setCurrentIndex(1);
  }

  // The window is closed before the queues are checked, because closing can itself raise message
  // boxes that use up queued answers. An answer still waiting afterwards means a test expected a
  // dialog that never opened.
  void TearDown() override
  {
    fermer();
    EXPECT_EQ(BoiteMessage::reponsesEnAttente(), 0);
    EXPECT_EQ(DialogueFichier::reponsesEnAttente(), 0);
    FenetreDeTest::TearDown();
    DialogueImport::oublier();
  }

  // Finds the button by object name anywhere under the window and clicks it as a user would. The
  // visibility check means a click on a hidden button fails the helper instead of passing
  // silently. A fatal failure here leaves only this helper, and the calling test goes on.
  void cliquer(const char* nom)
  {
    auto* bouton = fenetre->findChild<QAbstractButton*>(QString::fromUtf8(nom));
    ASSERT_NE(bouton, nullptr) << nom;
    ASSERT_TRUE(bouton->isVisible()) << nom;
    QTest::mouseClick(bouton, Qt::LeftButton);
  }

  // ligne is 1-based, like the stock's own rows. It is turned into the view's 0-based row, so
  // cellule(1, 2) reads view row 0, column 2, which is the quantity.
  QString cellule(int ligne, int colonne) const
  {
    const auto* grille = fenetre->findChild<QTableView*>(QStringLiteral("GrilleTimbres"));
    return test::cellule(grille, ligne - 1, colonne);
  }

  // Types a quantity into the stock grid's cell, as a user does, and commits it with Enter.
  void saisirQuantite(int ligne, const QString& quantite)
  {
    // Column 2 is the quantity. Clicking that cell opens the TxtDataEntry editor over it. The
    // editor's text is selected first, so the typed quantity replaces the old one instead of being
    // added to it.
    auto* texte = controle<QLineEdit>("TxtDataEntry");
    test::cliquerCellule(controle<QTableView>("GrilleTimbres"), ligne - 1, 2);
    ASSERT_TRUE(texte->isVisible());
    texte->selectAll();
    QTest::keyClicks(texte, quantite);
    QTest::keyClick(texte, Qt::Key_Return);
  }

  // Returns the label exactly as it is shown, with a decimal comma, for example "9,00".
  QString totalEuros() const
  {
    return fenetre->findChild<QLabel*>(QStringLiteral("TotalEuros"))->text();
  }

  // The name may have no extension; the export adds ".csv", as the export test reads back
  // "mon-stock.csv".
  QString chemin(const char* nom) const { return QString::fromStdString((sorties / nom).string()); }

  // Holds the exported and imported sheets. It is kept apart from the data folder, so counting its
  // entries shows exactly what an export wrote.
  test::DossierTemporaire sorties;
};

TEST_F(FenetreStockCsvTest, ExporterEcritLeFichierChoisi)
{
  // The count is taken first so that exactly one click sound can be credited to the export button.
  const int clics = fenetre->sonClic().clicsJoues();
  DialogueFichier::definirProchaineReponse(chemin("mon-stock"));
  cliquer("ExporterStock");

  EXPECT_EQ(fenetre->sonClic().clicsJoues(), clics + 1);
  // The file dialog was opened once, and the name it proposed already ended in ".csv".
  ASSERT_EQ(DialogueFichier::cheminsProposes().size(), 1);
  EXPECT_TRUE(DialogueFichier::cheminsProposes()[0].endsWith(QStringLiteral(".csv")));
  // The starting stock is 1,00 × 5, 0,20 × 10 and 0,50 × 4. The file has a semicolon header,
  // decimal commas, CRLF line ends, and empty francs and permanent-value columns.
  EXPECT_EQ(lireFichier(sorties / "mon-stock.csv"), "euros;francs;quantite;valeur_permanente\r\n"
                                                    "1,00;;5;\r\n"
                                                    "0,20;;10;\r\n"
                                                    "0,50;;4;\r\n");

  // A cancelled dialog writes nothing; a folder that cannot be written is told.
  DialogueFichier::definirProchaineReponse(QString());
  // An empty answer stands for a cancelled dialog. It must raise no message and write no file.
  cliquer("ExporterStock");
  // The folder "absent" does not exist, so the write fails. The single message counted below
  // therefore belongs to this failure, and the cancel raised none.
  DialogueFichier::definirProchaineReponse(chemin("absent/stock.csv"));
  cliquer("ExporterStock");
  ASSERT_EQ(BoiteMessage::traces().size(), 1);
  EXPECT_EQ(BoiteMessage::traces()[0].titre, QStringLiteral("Exportation du stock"));
  // Only "mon-stock.csv" is in the folder, so neither the cancel nor the failure left a file
  // behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(sorties.chemin()),
                          std::filesystem::directory_iterator()),
            1);
}

TEST_F(FenetreStockCsvTest, ImporterMontreLePlanEtNeRemplaceQuApresAccord)
{
  // A sheet typed by hand: French headings, a label written with its colour.
  const auto csv = sorties.ecrire("achats.csv", "Valeur (€),Francs,Quantité,Valeur permanente\n"
                                                "1.00,,7,\n"
                                                "0.10,,3,\n"
                                                ",,2,20g prioritaire (rouge)\n"
                                                "abc,,1,\n");
  // The path is turned into a QString so it can be queued as the file dialog's answer.
  const QString fichier = QString::fromStdString(csv.string());

  // Annulé: the preview was built, nothing changed.
  DialogueFichier::definirProchaineReponse(fichier);
  // false refuses the import dialog after its preview has been built, which lets the preview be
  // checked without the stock changing.
  DialogueImport::definirProchaineReponse(false);
  cliquer("ImporterStock");
  EXPECT_EQ(DialogueImport::dernierApercu(),
            (QStringList{QStringLiteral("2\tremplacée\t1,00 € × 5 devient 1,00 € × 7"),
                         QStringLiteral("3\tajoutée\t0,10 € × 3"),
                         QStringLiteral("4\tajoutée\t20g prioritaire × 2"),
                         QStringLiteral("5\trefusée\tmontant en euros qui n'est pas un nombre : "
                                        "« abc »"),
                         QStringLiteral("\tretirée\t0,20 € × 10 (absente du fichier)"),
                         QStringLiteral("\tretirée\t0,50 € × 4 (absente du fichier)")}));
  // The summary warns that refused lines will not be taken, and it names how each heading was
  // matched even though the headings are in French and commas separate the fields.
  EXPECT_TRUE(DialogueImport::dernierResume().contains(QStringLiteral("refusées ne seront pas")));
  EXPECT_TRUE(DialogueImport::dernierResume().contains(
      QStringLiteral("Colonnes du fichier : « Valeur (€) » → valeur en euros ; « Francs » → "
                     "valeur en francs ; « Quantité » → quantité ; « Valeur permanente » → "
                     "valeur permanente.")))
      << DialogueImport::dernierResume().toStdString();
  // Nothing changed after the refusal. The total is still 5 × 1,00 + 10 × 0,20 + 4 × 0,50 = 9,00.
  EXPECT_EQ(cellule(1, 2), QStringLiteral("5"));
  EXPECT_EQ(totalEuros(), QStringLiteral("9,00"));

  // Accepted: the grid and the value show the file's stock, written and journaled at once.
  DialogueFichier::definirProchaineReponse(fichier);
  // This time the import is accepted, so the same file replaces the stock.
  DialogueImport::definirProchaineReponse(true);
  cliquer("ImporterStock");
  // After the import the rows are 1,00 × 7, then 0,10 × 3, then the label row, whose euro cell
  // shows 1,52. There is no fourth row: "abc" was refused and the 0,20 and 0,50 rows were removed.
  EXPECT_EQ(cellule(1, 2), QStringLiteral("7"));
  EXPECT_EQ(cellule(2, 0), QStringLiteral("0,10"));
  EXPECT_EQ(cellule(3, 0), QStringLiteral("1,52"));
  EXPECT_EQ(cellule(3, 3), QStringLiteral("20g prioritaire"));
  EXPECT_EQ(cellule(4, 0), QString());
  // The new total is 7 × 1,00 + 3 × 0,10 + 2 × 1,52 = 7,00 + 0,30 + 3,04 = 10,34.
  EXPECT_EQ(totalEuros(), QStringLiteral("10,34"));
  // The file keeps four CRLF lines per row: euros with a decimal point, francs, quantity, then
  // label. The label row stores a bracketed code in the euro line in place of the 1,52 shown.
  const std::string importe = "1.00\r\n\r\n7\r\n\r\n"
                              "0.10\r\n\r\n3\r\n\r\n"
                              "[20PF]\r\n\r\n2\r\n20g prioritaire\r\n";
  // The stock file is checked before the window closes, which shows the import is written at once
  // and does not wait for the close.
  EXPECT_EQ(lireFichier(donnees / "timbres.txt"), importe);
  const std::string journal = lireFichier(donnees / "journal.csv");
  // The journal gets an import record. It gets no modification record, because no edit was pending
  // before the import.
  EXPECT_NE(journal.find(",import,"), std::string::npos) << journal;
  EXPECT_EQ(journal.find(",modification,"), std::string::npos) << journal;
  // Closing afterwards leaves the imported file exactly as it was.
  fenetre->close();
  EXPECT_EQ(lireFichier(donnees / "timbres.txt"), importe);
}

// « Annuler l'import » gives back the stock the import replaced, edits made just before it
// included; it is offered only while the import is the stock's last change.
TEST_F(FenetreStockCsvTest, AnnulerLImportRemetLeStockDAvant)
{
  auto* annuler = controle<QPushButton>("AnnulerImport");
  ASSERT_TRUE(annuler->isVisible());
  // The button is shown but disabled, because no import has happened yet.
  EXPECT_FALSE(annuler->isEnabled());

  // An edit not saved yet: the import journals it first, and its undo keeps it.
  ASSERT_NO_FATAL_FAILURE(saisirQuantite(1, QStringLiteral("6")));
  ASSERT_EQ(cellule(1, 2), QStringLiteral("6"));

  const auto csv = sorties.ecrire("achats.csv", "euros;quantite\r\n2,00;3\r\n");
  DialogueFichier::definirProchaineReponse(QString::fromStdString(csv.string()));
  DialogueImport::definirProchaineReponse(true);
  cliquer("ImporterStock");
  // The one-row file replaced the stock, so row 1 now shows 2,00.
  ASSERT_EQ(cellule(1, 0), QStringLiteral("2,00"));
  EXPECT_TRUE(annuler->isEnabled());

  // No: nothing moves.
  BoiteMessage::definirProchaineReponse(QMessageBox::No);
  cliquer("AnnulerImport");
  // The confirmation lists each amount, going from now to after the undo. The 1,00 row goes back
  // to 6, the unsaved edit, and not to the 5 that was on disk.
  ASSERT_EQ(BoiteMessage::traces().size(), 1);
  EXPECT_EQ(BoiteMessage::traces()[0].titre, QStringLiteral("Annuler l'import"));
  EXPECT_TRUE(BoiteMessage::traces()[0].texte.contains(
      QStringLiteral("2,00 € : 3 → 0, 1,00 € : 0 → 6, 0,20 € : 0 → 10, 0,50 € : 0 → 4.")))
      << BoiteMessage::traces()[0].texte.toStdString();
  EXPECT_EQ(cellule(1, 0), QStringLiteral("2,00"));

  BoiteMessage::definirProchaineReponse(QMessageBox::Yes);
  cliquer("AnnulerImport");
  // The stock from before the import is back, with the edit kept: 6 × 1,00 + 10 × 0,20 + 4 × 0,50
  // = 10,00.
  EXPECT_EQ(cellule(1, 0), QStringLiteral("1,00"));
  EXPECT_EQ(cellule(1, 2), QStringLiteral("6"));
  EXPECT_EQ(totalEuros(), QStringLiteral("10,00"));
  // The restored stock is written to the file at once, in the same four-line form.
  EXPECT_EQ(lireFichier(donnees / "timbres.txt"),
            "1.00\r\n\r\n6\r\n\r\n0.20\r\n\r\n10\r\n\r\n0.50\r\n\r\n4\r\n\r\n");
  EXPECT_TRUE(controle<QLabel>("LigneEtat")
                  ->text()
                  .contains(QStringLiteral("annulé : le stock d'avant est remis")));
  // The undo is now the stock's last change, so the button turns off.
  EXPECT_FALSE(annuler->isEnabled());
  // The journal holds three records: the edit that the import journaled first, the import, and the
  // undo. The undo points to the import by its number.
  const std::vector<EnregistrementJournal> records = journal();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].nature, NatureJournal::Modification);
  EXPECT_EQ(records[1].nature, NatureJournal::Import);
  EXPECT_EQ(records[2].nature, NatureJournal::AnnulationImport);
  EXPECT_EQ(records[2].annule, records[1].numero);
}

// A window opened after an import made elsewhere offers to undo it.
TEST_F(FenetreStockCsvTest, UnImportFaitAvantLOuvertureSAnnuleAussi)
{
  // The import is done in one window, which is then closed and started again. The undo must then
  // come from what was recorded, not from the window's memory.
  const auto csv = sorties.ecrire("achats.csv", "euros;quantite\r\n2,00;3\r\n");
  DialogueFichier::definirProchaineReponse(QString::fromStdString(csv.string()));
  DialogueImport::definirProchaineReponse(true);
  cliquer("ImporterStock");
  fermer();
  ASSERT_NO_FATAL_FAILURE(demarrer());
  fenetre->onglets()->setCurrentIndex(1);
  auto* annuler = controle<QPushButton>("AnnulerImport");
  // The new window enables the undo, because the import is still the stock's last change.
  ASSERT_TRUE(annuler->isEnabled());

  // An edit since the import, not saved yet: the undo would lose it, and is refused.
  ASSERT_NO_FATAL_FAILURE(saisirQuantite(1, QStringLiteral("2")));
  // The undo is refused with a message, and the grid keeps the edit.
  cliquer("AnnulerImport");
  ASSERT_EQ(BoiteMessage::traces().size(), 1);
  EXPECT_TRUE(BoiteMessage::traces()[0].texte.contains(QStringLiteral("le stock a changé depuis")))
      << BoiteMessage::traces()[0].texte.toStdString();
  EXPECT_EQ(cellule(1, 2), QStringLiteral("2"));
}

TEST_F(FenetreStockCsvTest, FichierQuiNEstPasUnStockDitEtRienNeChange)
{
  // The first line names no stock column, so the file is refused before any preview is built.
  const auto csv = sorties.ecrire("notes.csv", "nom;prix\r\ntimbre;1\r\n");
  DialogueFichier::definirProchaineReponse(QString::fromStdString(csv.string()));
  cliquer("ImporterStock");

  // Exactly one warning is shown, and no import dialog appears. No DialogueImport answer is
  // queued, and the preview stays empty.
  ASSERT_EQ(BoiteMessage::traces().size(), 1);
  EXPECT_EQ(BoiteMessage::traces()[0].icone, QMessageBox::Warning);
  EXPECT_EQ(BoiteMessage::traces()[0].titre, QStringLiteral("Importation du stock"));
  EXPECT_TRUE(BoiteMessage::traces()[0].texte.contains(QStringLiteral("première ligne")));
  EXPECT_TRUE(DialogueImport::dernierApercu().isEmpty());
  // Row 1 still has its starting quantity of 5.
  EXPECT_EQ(cellule(1, 2), QStringLiteral("5"));

  // A cancelled file dialog asks nothing more.
  DialogueFichier::definirProchaineReponse(QString());
  // With the file dialog cancelled, the message count stays at the one from the refused file.
  cliquer("ImporterStock");
  EXPECT_EQ(BoiteMessage::traces().size(), 1);
}

// Each action on the stock or the tariffs says in the window's status line what it did.
TEST_F(FenetreStockCsvTest, LaLigneDEtatDitCeQuiVientDEtreFait)
{
  auto* ligne = controle<QLabel>("LigneEtat");
  ASSERT_TRUE(ligne->isVisible());
  // The status line is empty at startup, apart from spaces.
  EXPECT_EQ(ligne->text().trimmed(), QString());

  // A search is run on the Affranchissement tab. Column 2 of the detail holds how many of each
  // stamp are taken, and pris adds them up.
  fenetre->onglets()->setCurrentIndex(0);
  QTest::mouseClick(controle<QWidget>("Lancer"), Qt::LeftButton);
  const auto* detail = controle<QTableView>("GrilleRésultat");
  int pris = 0;
  for (int d = 0; d < test::lignes(detail); ++d) {
    pris += test::cellule(detail, d, 2).toInt();
  }
  // More than one stamp is taken, so the plural message can be checked.
  ASSERT_GT(pris, 1);
  BoiteMessage::definirProchaineReponse(QMessageBox::Yes);
  cliquer("CommandeRésultat");
  EXPECT_EQ(ligne->text(), QStringLiteral("%1 timbres retirés du stock").arg(pris));

  // The decrement is undone, and the line reports the stamps given back.
  BoiteMessage::definirProchaineReponse(QMessageBox::Yes);
  cliquer("AnnulerDiminution");
  EXPECT_TRUE(ligne->text().startsWith(QStringLiteral("Timbres remis dans le stock : ")))
      << ligne->text().toStdString();

  fenetre->onglets()->setCurrentIndex(1);
  DialogueFichier::definirProchaineReponse(chemin("mon-stock"));
  cliquer("ExporterStock");
  // ligneEtat() keeps the full text. The label shows a shortened text that fits its width and
  // still ends with the file name.
  EXPECT_EQ(fenetre->ligneEtat(),
            QStringLiteral("Stock exporté dans « %1.csv »").arg(chemin("mon-stock")));
  // A long path does not widen the window: the line shows its two ends.
  EXPECT_LE(ligne->fontMetrics().horizontalAdvance(ligne->text()), ligne->width());
  EXPECT_TRUE(ligne->text().endsWith(QStringLiteral("mon-stock.csv »")));

  const auto csv = sorties.ecrire("achats.csv", "euros;francs;quantite;valeur_permanente\r\n"
                                                "1,00;;7;\r\n0,10;;3;\r\n");
  DialogueFichier::definirProchaineReponse(QString::fromStdString(csv.string()));
  DialogueImport::definirProchaineReponse(true);
  cliquer("ImporterStock");
  // The two data rows of the sheet are reported as "2 lignes".
  EXPECT_EQ(ligne->text(), QStringLiteral("Stock importé de « achats.csv » : 2 lignes"));

  // A tariff changed and saved.
  fenetre->onglets()->setCurrentIndex(2);
  auto* lettres = controle<QTableView>("GrilleLettreR");
  auto* champ = controle<QLineEdit>("TxtDataEntry2");
  test::cliquerCellule(lettres, 0, 1);
  ASSERT_TRUE(champ->isVisible());
  QTest::keyClicks(champ, QStringLiteral("3,50"));
  QTest::keyClick(champ, Qt::Key_Return);
  BoiteMessage::definirProchaineReponse(QMessageBox::Yes);
  cliquer("BoutonSauveTarifs");
  EXPECT_EQ(ligne->text(), QStringLiteral("Tarifs enregistrés"));
}

} // namespace
} // namespace oblitrix
