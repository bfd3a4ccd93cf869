// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/ControleFenetre.h"

#include "app/BoiteMessage.h"
#include "app/Demarrage.h"
#include "app/DialogueFichier.h"
#include "app/DialogueImpression.h"
#include "app/EtatApplication.h"
#include "app/FrmTimbres.h"
#include "app/Parametres.h"
#include "stock/JournalStock.h"
#include "support/DossierTemporaire.h"

#include <QComboBox>
#include <QString>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace oblitrix::test {

// The window as the program starts it, over a data folder (the test tariffs and a sample
// stock) and a settings folder of its own; closed, and its answered questions forgotten, after
// each test.
class FenetreDeTest : public ::testing::Test
{
protected:
  // 5 × 1,00 €, 10 × 0,20 €, 4 × 0,50 €.
  static constexpr const char* StockExemple =
      "1,00\r\n\r\n5\r\n\r\n0,20\r\n\r\n10\r\n\r\n0,50\r\n\r\n4\r\n\r\n";

  void SetUp() override
  {
    donnees.copierTarifsDEssai();
    donnees.ecrire("timbres.txt", StockExemple);
    Parametres::utiliserDossier(QString::fromStdString(reglages.chemin().string()));
    BoiteMessage::oublier();
    DialogueFichier::oublier();
    DialogueImpression::oublier();
  }

  void TearDown() override
  {
    fermer();
    BoiteMessage::oublier();
    DialogueFichier::oublier();
    DialogueImpression::oublier();
  }

  // Starts the window as main() does and waits until it is the active window.
  void demarrer()
  {
    etat = EtatApplication{};
    fenetre = Main(etat, donnees.chemin());
    ASSERT_NE(fenetre, nullptr);
    fenetre->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(fenetre.get()));
  }

  void fermer()
  {
    if (fenetre != nullptr && !fenetre->fermee()) {
      fenetre->close();
    }
    fenetre.reset();
  }

  // The records of the stock's journal, in the data folder.
  std::vector<EnregistrementJournal> journal() const
  {
    const Resultat<std::vector<EnregistrementJournal>> lus =
        JournalStock(donnees / "journal.csv").Lire();
    EXPECT_TRUE(lus);
    return lus ? *lus : std::vector<EnregistrementJournal>{};
  }

  // A country or territory chosen in the destinations' list, as a user picks it.
  void choisirDestination(const char* nom)
  {
    auto* pays = controle<QComboBox>("ComboInternational");
    const int index = pays->findText(QString::fromUtf8(nom));
    ASSERT_GE(index, 0) << nom;
    pays->setCurrentIndex(index);
    emit pays->activated(index);
  }

  template <class T> T* controle(const char* nom) const
  {
    return ControleFenetre<T>(*fenetre, nom);
  }

  DossierTemporaire donnees;
  DossierTemporaire reglages;
  EtatApplication etat;
  std::unique_ptr<FrmTimbres> fenetre;
};

} // namespace oblitrix::test
