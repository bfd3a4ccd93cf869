// SPDX-License-Identifier: GPL-3.0-or-later
// The print commands of the real window against the print server of the environment: the
// stock, the solution, and the table of each of the six inner tabs of the tariffs. Run by
// scripts/impression-cups, which starts a CUPS server with a PDF queue as the default printer
// and reads the printed pages back: this program tells it, for each table, its title, the text
// of its first row and its headings. The questions are real message boxes, answered by a click
// on their Yes button; then Qt's print dialog, answered by a click on its Print button with the
// printer it offers.
#include "app/Demarrage.h"
#include "app/EtatApplication.h"
#include "app/FrmTimbres.h"
#include "printing/RapportsImprimes.h"
#include "tariffs/Destinations.h"
#include "tariffs/Tarifs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace oblitrix {
namespace {

// Every message box that opens is noted and answered: Yes to a question, OK to anything else;
// every print dialog is noted with the printer it offers, and accepted.
struct Reponses
{
  QStringList textes;
  QStringList boutonsOui;
  QStringList imprimantesProposees;
  QTimer minuterie;

  Reponses()
  {
    minuterie.setInterval(50);
    QObject::connect(&minuterie, &QTimer::timeout, [this] {
      if (auto* dialogue = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
          dialogue != nullptr && dialogue->isVisible()) {
        auto* imprimantes = dialogue->findChild<QComboBox*>(QStringLiteral("printers"));
        imprimantesProposees.append(imprimantes ? imprimantes->currentText() : QString());
        auto* boutons = dialogue->findChild<QDialogButtonBox*>();
        for (QAbstractButton* bouton : boutons ? boutons->buttons() : QList<QAbstractButton*>{}) {
          if (boutons->buttonRole(bouton) == QDialogButtonBox::AcceptRole) {
            QTest::mouseClick(bouton, Qt::LeftButton);
            return;
          }
        }
        dialogue->reject();
        return;
      }
      auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (boite == nullptr || !boite->isVisible()) {
        return;
      }
      textes.append(boite->text());
      QAbstractButton* oui = boite->button(QMessageBox::Yes);
      if (oui != nullptr) {
        boutonsOui.append(oui->text());
        QTest::mouseClick(oui, Qt::LeftButton);
      } else if (QAbstractButton* ok = boite->button(QMessageBox::Ok)) {
        QTest::mouseClick(ok, Qt::LeftButton);
      } else {
        boite->reject();
      }
    });
    minuterie.start();
  }
};

TEST(ImpressionCups, LesBoutonsImprimentSurLImprimanteParDefaut)
{
  const QByteArray dossier = qgetenv("OBLITRIX_DONNEES");
  ASSERT_FALSE(dossier.isEmpty()) << "OBLITRIX_DONNEES : dossier des données attendu";
  ASSERT_FALSE(QPrinterInfo::defaultPrinter().isNull()) << "aucune imprimante par défaut";
  std::printf("Imprimante par défaut : %s\n",
              qPrintable(QPrinterInfo::defaultPrinter().printerName()));

  EtatApplication etat;
  auto fenetre = Main(etat, std::filesystem::path(dossier.toStdString()));
  ASSERT_NE(fenetre, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(fenetre.get()));

  Reponses reponses;
  // A search first: the solution's print button shows only with a solution.
  QTest::mouseClick(fenetre->findChild<QPushButton*>(QStringLiteral("Lancer")), Qt::LeftButton);
  const struct
  {
    int onglet;
    const char* bouton;
    int ongletTarifs; // the inner tab of the tariffs, -1 elsewhere
  } boutons[] = {{1, "ImprimerStock", -1}, {0, "Imprimersolution", -1}, {2, "ImprimerTarif", 0},
                 {2, "ImprimerTarif", 1},  {2, "ImprimerTarif", 2},     {2, "ImprimerTarif", 3},
                 {2, "ImprimerTarif", 4},  {2, "ImprimerTarif", 5}};
  for (const auto& b : boutons) {
    SCOPED_TRACE(std::string(b.bouton) + " " + std::to_string(b.ongletTarifs));
    fenetre->onglets()->setCurrentIndex(b.onglet);
    if (b.ongletTarifs >= 0) {
      auto* interieurs = fenetre->findChild<QTabWidget*>(QStringLiteral("OngletsTarifs"));
      ASSERT_NE(interieurs, nullptr);
      interieurs->setCurrentIndex(b.ongletTarifs);
      const TableauTarifs& table =
          b.ongletTarifs == 5 ? fenetre->destinations().GrilleDestinations
                              : fenetre->tarifs().tableau(static_cast<NomTableau>(b.ongletTarifs));
      // The report: its title, its first row's first cell, its headings.
      std::string ligne =
          "rapport=" +
          DemandeImpressionTarif(b.ongletTarifs, fenetre->tarifs().Datetarif).titreRapport + '\t' +
          table.cellule(1, 0);
      for (int c = 0; c < table.colonnes(); ++c) {
        ligne += '\t' + table.cellule(0, c);
      }
      std::printf("%s\n", ligne.c_str());
    }
    auto* bouton = fenetre->findChild<QAbstractButton*>(QString::fromLatin1(b.bouton));
    ASSERT_NE(bouton, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([bouton] { return bouton->isVisible(); }));
    const auto avant = reponses.textes.size();
    const auto dialogues = reponses.imprimantesProposees.size();
    QTest::mouseClick(bouton, Qt::LeftButton);
    // The question and nothing else: a failure would have come as a second box.
    ASSERT_EQ(reponses.textes.size(), avant + 1)
        << reponses.textes.join(QStringLiteral(" | ")).toStdString();
    // Then the print dialog, the default printer offered.
    ASSERT_EQ(reponses.imprimantesProposees.size(), dialogues + 1);
    EXPECT_EQ(reponses.imprimantesProposees.last(), QPrinterInfo::defaultPrinter().printerName());
    std::printf("%s : « %s » → %s\n", b.bouton, qPrintable(reponses.textes.last()),
                qPrintable(reponses.boutonsOui.value(reponses.boutonsOui.size() - 1)));
  }
  EXPECT_EQ(reponses.boutonsOui, QStringList(8, QStringLiteral("&Oui")));
  std::printf("prix=%s\n",
              qPrintable(fenetre->findChild<QLineEdit*>(QStringLiteral("Prix"))->text()));
  std::printf("date=%s\n", fenetre->tarifs().Datetarif.c_str());
  std::fflush(stdout);
  fenetre->close();
}

class Environnement : public ::testing::Environment
{
public:
  void SetUp() override
  {
    static int argc = 1;
    static char nom[] = "oblitrix";
    static char* argv[] = {nom, nullptr};
    application_ = new QApplication(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    PreparerApplication();
  }
  void TearDown() override { delete application_; }

private:
  QApplication* application_ = nullptr;
};

::testing::Environment* const environnement =
    ::testing::AddGlobalTestEnvironment(new Environnement);

} // namespace
} // namespace oblitrix
