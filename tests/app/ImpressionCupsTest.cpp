// SPDX-License-Identifier: GPL-3.0-or-later
// The three print commands of the real window against the print server of the environment:
// run by scripts/impression-cups, which starts a CUPS server with a PDF queue as the default
// printer and reads the printed pages back. The questions are real message boxes, answered
// by a click on their Yes button.
#include "app/Demarrage.h"
#include "app/EtatApplication.h"
#include "app/FrmTimbres.h"
#include "tariffs/Tarifs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>

namespace oblitrix {
namespace {

// Every message box that opens is noted and answered: Yes to a question, OK to anything else.
struct Reponses
{
  QStringList textes;
  QStringList boutonsOui;
  QTimer minuterie;

  Reponses()
  {
    minuterie.setInterval(50);
    QObject::connect(&minuterie, &QTimer::timeout, [this] {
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

TEST(ImpressionCups, LesTroisBoutonsImprimentSurLImprimanteParDefaut)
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
  } boutons[] = {{1, "ImprimerStock"}, {0, "Imprimersolution"}, {2, "ImprimerTarif"}};
  for (const auto& b : boutons) {
    SCOPED_TRACE(b.bouton);
    fenetre->onglets()->setCurrentIndex(b.onglet);
    auto* bouton = fenetre->findChild<QAbstractButton*>(QString::fromLatin1(b.bouton));
    ASSERT_NE(bouton, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([bouton] { return bouton->isVisible(); }));
    const auto avant = reponses.textes.size();
    QTest::mouseClick(bouton, Qt::LeftButton);
    // The question and nothing else: a failure would have come as a second box.
    ASSERT_EQ(reponses.textes.size(), avant + 1)
        << reponses.textes.join(QStringLiteral(" | ")).toStdString();
    std::printf("%s : « %s » → %s\n", b.bouton, qPrintable(reponses.textes.last()),
                qPrintable(reponses.boutonsOui.value(reponses.boutonsOui.size() - 1)));
  }
  EXPECT_EQ(reponses.boutonsOui, QStringList(3, QStringLiteral("&Oui")));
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
