// SPDX-License-Identifier: GPL-3.0-or-later
#include "stock/JournalStock.h"

#include "stock/AnnulationDiminution.h"
#include "stock/DossierOuvert.h"
#include "stock/StockTimbres.h"
#include "support/DossierTemporaire.h"
#include "support/LocaleFrancaise.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace oblitrix {
namespace {

namespace fs = std::filesystem;
using test::DossierTemporaire;
using test::lireFichier;

// Three stamps: 1,00 € ×5, 0,20 € ×10, a permanent-validity stamp ×4, then 2,80 F ×3.
constexpr const char* StockInitial = "1.00\r\n\r\n5\r\n\r\n"
                                     "0.20\r\n\r\n10\r\n\r\n"
                                     "[20PF]\r\n\r\n4\r\n20g prioritaire\r\n"
                                     "\r\n2.80\r\n3\r\n\r\n";

const EnvoiJournal Envoi{"Lettre", "France", "Rapide", 50.0, 1.45};

class JournalStockTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    donnees.copierDonneesLivrees();
    donnees.ecrire("timbres.txt", StockInitial);
  }

  std::unique_ptr<DossierOuvert> ouvrir()
  {
    auto dossier = std::make_unique<DossierOuvert>(donnees.chemin());
    EXPECT_TRUE(dossier->LireTarifs());
    EXPECT_TRUE(dossier->LireStock());
    return dossier;
  }

  // Takes stamps out of rows as a decrement does, and saves it as one.
  void diminuer(DossierOuvert& dossier, const std::vector<std::pair<int, std::string>>& quantites)
  {
    const StockTimbres avant = dossier.stock();
    for (const auto& [ligne, quantite] : quantites) {
      dossier.stock().definirCellule(ligne, StockTimbres::ColonneQuantite, quantite);
    }
    dossier.stock().Calculertotal();
    ASSERT_TRUE(dossier.SauverStock(DossierOuvert::SurModification::Refuser,
                                    OperationStock{NatureJournal::Diminution, Envoi, &avant, 0}));
    EXPECT_EQ(dossier.echecJournal(), "");
  }

  std::vector<EnregistrementJournal> lire()
  {
    Resultat<std::vector<EnregistrementJournal>> lus = JournalStock(donnees / "journal.csv").Lire();
    EXPECT_TRUE(lus);
    return lus ? *lus : std::vector<EnregistrementJournal>{};
  }

  // The undo as the window and the command run it: the latest decrement, checked, put back,
  // saved.
  Statut annuler(DossierOuvert& dossier)
  {
    const Resultat<std::optional<AnnulationDiminution>> derniere =
        AnnulationDiminution::Derniere(JournalStock(donnees / "journal.csv"));
    if (!derniere) {
      return derniere.erreur();
    }
    if (!*derniere) {
      return Erreur{AucuneDiminution, TitreAnnulation};
    }
    const AnnulationDiminution& annulation = **derniere;
    if (Statut verifie = annulation.Verifier(dossier.stock()); !verifie) {
      return verifie;
    }
    const StockTimbres avant = dossier.stock();
    annulation.Appliquer(dossier.stock());
    return dossier.SauverStock(DossierOuvert::SurModification::Refuser,
                               annulation.Operation(avant));
  }

  DossierTemporaire donnees;
};

TEST_F(JournalStockTest, DiminutionJournaleePuisAnnuleeRendLeStockALOctetPres)
{
  auto dossier = ouvrir();
  const std::string totalAvant = dossier->stock().TotalEuros();
  diminuer(*dossier, {{1, "3"}, {3, "2"}});

  std::vector<EnregistrementJournal> journal = lire();
  ASSERT_EQ(journal.size(), 1u);
  EXPECT_EQ(journal[0].numero, 1);
  EXPECT_EQ(journal[0].nature, NatureJournal::Diminution);
  EXPECT_EQ(journal[0].envoi, Envoi);
  ASSERT_EQ(journal[0].lignes.size(), 2u);
  EXPECT_EQ(journal[0].lignes[0], (LigneJournal{1, "1.00", "", "", 5, 3}));
  EXPECT_EQ(journal[0].lignes[1].rang, 3);
  EXPECT_EQ(journal[0].lignes[1].libelle, "20g prioritaire");
  EXPECT_EQ(journal[0].lignes[1].avant, 4);
  EXPECT_EQ(journal[0].lignes[1].apres, 2);
  EXPECT_EQ(TexteTimbres(journal[0]), "2 × 1,00 €, 2 × 20g prioritaire");

  // The undo runs in another program, which reads the file again.
  dossier.reset();
  auto autre = ouvrir();
  ASSERT_TRUE(annuler(*autre));
  EXPECT_EQ(lireFichier(donnees / "timbres.txt"), StockInitial);
  EXPECT_EQ(autre->stock().TotalEuros(), totalAvant);

  journal = lire();
  ASSERT_EQ(journal.size(), 2u);
  EXPECT_EQ(journal[1].nature, NatureJournal::Annulation);
  EXPECT_EQ(journal[1].annule, 1);
  EXPECT_EQ(journal[1].envoi, Envoi);
  ASSERT_EQ(journal[1].lignes.size(), 2u);
  EXPECT_EQ(journal[1].lignes[0].avant, 3);
  EXPECT_EQ(journal[1].lignes[0].apres, 5);
  // Nothing left to undo: a second undo is refused and changes nothing.
  const Statut encore = annuler(*autre);
  ASSERT_FALSE(encore);
  EXPECT_EQ(encore.erreur().message, AucuneDiminution);
  EXPECT_EQ(lire().size(), 2u);
}

// Each undo puts back the latest decrement not yet undone, the newest first.
TEST_F(JournalStockTest, AnnulationsSuccessivesRemontentLesDiminutions)
{
  auto dossier = ouvrir();
  diminuer(*dossier, {{1, "4"}});
  const std::string apresPremiere = lireFichier(donnees / "timbres.txt");
  diminuer(*dossier, {{2, "7"}});

  ASSERT_TRUE(annuler(*dossier));
  EXPECT_EQ(lireFichier(donnees / "timbres.txt"), apresPremiere);
  ASSERT_TRUE(annuler(*dossier));
  EXPECT_EQ(lireFichier(donnees / "timbres.txt"), StockInitial);
  const std::vector<EnregistrementJournal> journal = lire();
  ASSERT_EQ(journal.size(), 4u);
  EXPECT_EQ(journal[2].annule, 2);
  EXPECT_EQ(journal[3].annule, 1);
}

// The grid keeps its empty rows, the file packs the stamps: the journal counts rows as the file
// holds them, so that an undo read from the file finds them.
TEST_F(JournalStockTest, RangDuFichierMalgreLesLignesVidesDeLaGrille)
{
  auto dossier = ouvrir();
  dossier->stock().definirLigne(1, {});
  ASSERT_TRUE(dossier->SauverStock());
  diminuer(*dossier, {{2, "6"}});

  const std::vector<EnregistrementJournal> journal = lire();
  ASSERT_EQ(journal.size(), 2u);
  EXPECT_EQ(journal[0].nature, NatureJournal::Modification);
  ASSERT_EQ(journal[1].lignes.size(), 1u);
  EXPECT_EQ(journal[1].lignes[0].rang, 1);

  // The window that keeps its empty row finds the stamp one row further down.
  ASSERT_TRUE(annuler(*dossier));
  EXPECT_EQ(dossier->stock().cellule(2, StockTimbres::ColonneQuantite), "10");

  diminuer(*dossier, {{2, "6"}});
  dossier.reset();
  auto autre = ouvrir();
  EXPECT_EQ(autre->stock().cellule(1, StockTimbres::ColonneQuantite), "6");
  ASSERT_TRUE(annuler(*autre));
  EXPECT_EQ(autre->stock().cellule(1, StockTimbres::ColonneQuantite), "10");
}

// The undo is refused, with its reason, when a row it would touch changed since the decrement;
// neither the stock nor its file nor the journal change then.
TEST_F(JournalStockTest, AnnulationRefuseeQuandLaLigneAChange)
{
  struct Cas
  {
    const char* nom;
    std::function<void(StockTimbres&)> changer;
    const char* raison;
  };
  const Cas cas[] = {
      {"QuantiteModifiee",
       [](StockTimbres& s) { s.definirCellule(1, StockTimbres::ColonneQuantite, "8"); },
       "est passée de 3 à 8"},
      {"ValeurModifiee",
       [](StockTimbres& s) { s.definirCellule(1, StockTimbres::ColonneEuros, "1,10"); },
       "ne sont plus à la ligne 1"},
      {"LibelleModifie",
       [](StockTimbres& s) {
         s.definirCellule(3, StockTimbres::ColonnePermanente, "50g prioritaire");
       },
       "ne sont plus à la ligne 3"},
      {"LigneDeplacee",
       [](StockTimbres& s) {
         // The first row emptied: every stamp after it moves up one row in the file.
         s.definirLigne(1, {});
       },
       "ne sont plus à la ligne"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    fs::remove(donnees / "journal.csv");
    donnees.ecrire("timbres.txt", StockInitial);
    auto dossier = ouvrir();
    diminuer(*dossier, {{1, "3"}, {3, "2"}});
    c.changer(dossier->stock());
    ASSERT_TRUE(dossier->SauverStock());
    const std::string fichier = lireFichier(donnees / "timbres.txt");
    const std::string journal = lireFichier(donnees / "journal.csv");

    const Statut refus = annuler(*dossier);

    ASSERT_FALSE(refus);
    EXPECT_NE(refus.erreur().message.find(c.raison), std::string::npos) << refus.erreur().message;
    EXPECT_NE(refus.erreur().message.find("ne peut pas être annulée"), std::string::npos);
    EXPECT_EQ(lireFichier(donnees / "timbres.txt"), fichier);
    EXPECT_EQ(lireFichier(donnees / "journal.csv"), journal);
  }
}

// Edits are journaled when the stock is saved, by stamp: sorting the grid is no change, and a
// save without any change writes nothing. Edits made before a decrement come first, apart.
TEST_F(JournalStockTest, ModificationsJournaleesALaSauvegarde)
{
  auto dossier = ouvrir();
  ASSERT_TRUE(dossier->SauverStock());
  EXPECT_FALSE(fs::exists(donnees / "journal.csv"));

  // The stamps sorted by quantity, then 0,20 € brought from 10 to 12.
  StockTimbres& stock = dossier->stock();
  const StockTimbres::Ligne premiere = stock.ligne(1);
  stock.definirLigne(1, stock.ligne(2));
  stock.definirLigne(2, premiere);
  stock.definirCellule(1, StockTimbres::ColonneQuantite, "12");
  const StockTimbres avant = stock;
  stock.definirCellule(2, StockTimbres::ColonneQuantite, "1");
  ASSERT_TRUE(dossier->SauverStock(DossierOuvert::SurModification::Refuser,
                                   OperationStock{NatureJournal::Diminution, Envoi, &avant, 0}));

  const std::vector<EnregistrementJournal> journal = lire();
  ASSERT_EQ(journal.size(), 2u);
  EXPECT_EQ(journal[0].nature, NatureJournal::Modification);
  EXPECT_FALSE(journal[0].envoi);
  ASSERT_EQ(journal[0].lignes.size(), 1u);
  EXPECT_EQ(journal[0].lignes[0], (LigneJournal{1, "0.20", "", "", 10, 12}));
  EXPECT_EQ(journal[1].nature, NatureJournal::Diminution);
  ASSERT_EQ(journal[1].lignes.size(), 1u);
  EXPECT_EQ(journal[1].lignes[0], (LigneJournal{2, "1.00", "", "", 5, 1}));
  EXPECT_EQ(journal[1].numero, 2);
}

// A caller replacing the whole stock (an import) journals it as one record of its own.
TEST_F(JournalStockTest, ImportJournaleEnUnEnregistrement)
{
  auto dossier = ouvrir();
  dossier->stock().vider();
  dossier->stock().definirLigne(1, {"0,20", "", "15", ""});
  dossier->stock().definirLigne(2, {"2,00", "", "1", ""});
  ASSERT_TRUE(
      dossier->SauverStock(DossierOuvert::SurModification::Refuser,
                           OperationStock{NatureJournal::Import, std::nullopt, nullptr, 0}));

  const std::vector<EnregistrementJournal> journal = lire();
  ASSERT_EQ(journal.size(), 1u);
  EXPECT_EQ(journal[0].nature, NatureJournal::Import);
  ASSERT_EQ(journal[0].lignes.size(), 5u);
  // The permanent-validity stamp is worth what the shipped tariffs say.
  const std::string permanent = journal[0].lignes[3].euros;
  EXPECT_FALSE(permanent.empty());
  const std::vector<LigneJournal> attendues{
      {1, "0.20", "", "", 10, 15}, {2, "2.00", "", "", 0, 1},
      {1, "1.00", "", "", 5, 0},   {3, permanent, "", "20g prioritaire", 4, 0},
      {4, "", "2.80", "", 3, 0},
  };
  EXPECT_EQ(journal[0].lignes, attendues);
}

// A journal that cannot be written never stops the save; the caller is told why.
TEST_F(JournalStockTest, JournalImpossibleNeBloquePasLaSauvegarde)
{
  fs::create_directory(donnees / "journal.csv");
  auto dossier = ouvrir();
  dossier->stock().definirCellule(1, StockTimbres::ColonneQuantite, "2");

  ASSERT_TRUE(dossier->SauverStock());

  EXPECT_NE(lireFichier(donnees / "timbres.txt").find("1.00\r\n\r\n2\r\n"), std::string::npos);
  EXPECT_NE(dossier->echecJournal().find("journal"), std::string::npos) << dossier->echecJournal();
}

// Names and amounts go through the file whatever they hold and whatever the C locale says.
TEST_F(JournalStockTest, LigneCsvRelueALIdentique)
{
  test::LocaleFrancaise francaise;
  EnregistrementJournal e;
  e.numero = 12;
  e.date = "2026-12-15T19:30:12";
  e.nature = NatureJournal::Diminution;
  e.envoi = EnvoiJournal{"Colis", "Corée, \"Sud\"", "Économique R2", 1250.5, 23.4};
  e.lignes = {{1, "0.20", "", "", 10, 7}, {9, "", "2.80", "", 3, 0}};

  const std::string ligne = LigneCsv(e);
  EXPECT_EQ(ligne, "12,2026-12-15T19:30:12,diminution,,Colis,\"Corée, \"\"Sud\"\"\",Économique R2,"
                   "1250.5,23.40,2,1,0.20,,,10,7,9,,2.80,,3,0,fin\n");
  const std::optional<EnregistrementJournal> relu = LireLigneCsv(ligne.substr(0, ligne.size() - 1));
  ASSERT_TRUE(relu);
  EXPECT_EQ(relu->envoi, e.envoi);
  EXPECT_EQ(relu->lignes, e.lignes);
  EXPECT_EQ(relu->date, e.date);
}

// A line a crash cut is ignored when reading, and the next record does not glue to it.
TEST_F(JournalStockTest, LigneTronqueeIgnoreeEtRefermee)
{
  const std::string entiere = "1,2026-12-01T10:00:00,diminution,,Lettre,France,Rapide,20,1.40,1,"
                              "1,1.00,,,5,4,fin\n";
  const std::string tronquees[] = {
      "2,2026-12-02T10:00:00,diminution,,Lettre,France,Rapide,20,1.40,1,1,1.00,,,4,3,fi",
      "2,2026-12-02T10:00:00,diminution,,Lettre,France,Rapide,20,1.40,1,1,1.00,,,4,3",
      "2,2026-12-02T10:00:00,diminution,,Lettre,France,Rapide,20,1.40,1,1,1.00,,,4,",
      "2,2026-12-02T10:00:00,dimi",
  };
  for (const std::string& tronquee : tronquees) {
    SCOPED_TRACE(tronquee);
    donnees.ecrire("journal.csv", entiere + tronquee);
    const JournalStock journal(donnees / "journal.csv");
    ASSERT_EQ(lire().size(), 1u);

    EnregistrementJournal e;
    e.nature = NatureJournal::Modification;
    e.lignes = {{2, "0.20", "", "", 10, 9}};
    const Resultat<long long> numero = journal.Ajouter(e);

    ASSERT_TRUE(numero);
    EXPECT_EQ(*numero, 2);
    const std::vector<EnregistrementJournal> lus = lire();
    ASSERT_EQ(lus.size(), 2u);
    EXPECT_EQ(lus[1].lignes, e.lignes);
    EXPECT_EQ(lireFichier(donnees / "journal.csv").rfind(tronquee + "\n", std::string::npos) !=
                  std::string::npos,
              true);
  }
}

// A program killed while it appends leaves whole lines only: every line of the file is a
// record, in order, and the next append goes on from the last.
TEST_F(JournalStockTest, ProcessusTueEnPleinAjoutLaisseDesLignesEntieres)
{
  const fs::path chemin = donnees / "journal.csv";
  for (int essai = 0; essai < 3; ++essai) {
    const pid_t enfant = ::fork();
    ASSERT_GE(enfant, 0);
    if (enfant == 0) {
      const JournalStock journal(chemin);
      EnregistrementJournal e;
      e.nature = NatureJournal::Diminution;
      e.envoi = Envoi;
      for (int r = 1; r <= 40; ++r) {
        e.lignes.push_back({r, "1.00", "", "", 1000 + r, r});
      }
      for (;;) {
        (void)journal.Ajouter(e);
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(150 + 70 * essai));
    ::kill(enfant, SIGKILL);
    int statut = 0;
    ::waitpid(enfant, &statut, 0);
  }
  const std::string octets = lireFichier(chemin);
  ASSERT_FALSE(octets.empty());
  std::size_t lignes = 0;
  for (std::size_t debut = 0, fin; (fin = octets.find('\n', debut)) != std::string::npos;
       debut = fin + 1) {
    ++lignes;
  }
  const std::vector<EnregistrementJournal> lus = lire();
  ASSERT_GT(lus.size(), 2u);
  // The heading, then one record a line; a last line without its end would be a torn write.
  EXPECT_EQ(lus.size(), lignes - 1);
  EXPECT_EQ(octets.back(), '\n');
  for (std::size_t i = 0; i < lus.size(); ++i) {
    ASSERT_EQ(lus[i].numero, static_cast<long long>(i + 1));
    ASSERT_EQ(lus[i].lignes.size(), 40u);
  }
}

// A line appended by hand puts nothing back: only a line that follows from the journal and
// stays within a row's bounds is undone; the refusal says why, and nothing changes.
TEST_F(JournalStockTest, LigneForgeeRefuseeAvecSaRaison)
{
  const auto ligne = [](int numero, long long avant, long long apres, const char* nature) {
    return std::to_string(numero) + ",2026-12-15T19:40:00," + nature +
           ",,Lettre,France,Rapide,50,1.45,1,1,1.00,,," + std::to_string(avant) + "," +
           std::to_string(apres) + ",fin\n";
  };
  const struct
  {
    const char* nom;
    std::string ajout;
    const char* raison;
  } cas[] = {
      {"AvantAuDelaDesBornes", ligne(2, 100000, 3, "diminution"), "hors des bornes"},
      {"AvantDuPlusGrandEntier", ligne(2, 9223372036854775807LL, 3, "diminution"),
       "hors des bornes"},
      {"QuantiteQuiMonte", ligne(2, 2, 3, "diminution"), "ce n'est pas une diminution"},
      {"NeSuitPasLaLignePrecedente", ligne(2, 99999, 3, "diminution"),
       "l'enregistrement n° 1 du journal en laissait 3"},
      {"DepasseLeCompteDeLaModification",
       ligne(2, 3, 3, "modification") + ligne(3, 40, 3, "diminution"),
       "l'enregistrement n° 2 du journal en laissait 3 en tout"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    fs::remove(donnees / "journal.csv");
    donnees.ecrire("timbres.txt", StockInitial);
    auto dossier = ouvrir();
    diminuer(*dossier, {{1, "3"}});
    const std::string journal = lireFichier(donnees / "journal.csv") + c.ajout;
    donnees.ecrire("journal.csv", journal);
    const std::string stock = lireFichier(donnees / "timbres.txt");

    const Statut refus = annuler(*dossier);

    ASSERT_FALSE(refus);
    EXPECT_NE(refus.erreur().message.find("ne peut pas être annulée"), std::string::npos);
    EXPECT_NE(refus.erreur().message.find(c.raison), std::string::npos) << refus.erreur().message;
    EXPECT_EQ(lireFichier(donnees / "timbres.txt"), stock);
    EXPECT_EQ(lireFichier(donnees / "journal.csv"), journal);
    EXPECT_EQ(dossier->stock().cellule(1, StockTimbres::ColonneQuantite), "3");
  }
}

// Decrements spread over two rows of one stamp, after edits, undone one after the other: the
// journal follows itself all along, so every undo goes through.
TEST_F(JournalStockTest, AnnulationsQuiSEnchainentAcceptees)
{
  donnees.ecrire("timbres.txt", std::string(StockInitial) + "1.00\r\n\r\n2\r\n\r\n");
  auto dossier = ouvrir();
  dossier->stock().definirCellule(2, StockTimbres::ColonneQuantite, "12");
  ASSERT_TRUE(dossier->SauverStock());
  diminuer(*dossier, {{1, "0"}, {5, "1"}});
  diminuer(*dossier, {{2, "9"}});
  diminuer(*dossier, {{2, "7"}, {5, "0"}});

  for (const char* attendu : {"9", "12"}) {
    ASSERT_TRUE(annuler(*dossier));
    EXPECT_EQ(dossier->stock().cellule(2, StockTimbres::ColonneQuantite), attendu);
  }
  ASSERT_TRUE(annuler(*dossier));
  EXPECT_EQ(lireFichier(donnees / "timbres.txt"),
            "1.00\r\n\r\n5\r\n\r\n0.20\r\n\r\n12\r\n\r\n[20PF]\r\n\r\n4\r\n20g prioritaire\r\n"
            "\r\n2.80\r\n3\r\n\r\n1.00\r\n\r\n2\r\n\r\n");
}

// A change of the stock and its journal lines are one: whatever step a crash stopped at, the next
// start leaves the journal telling what the stock file holds, each record once.
TEST_F(JournalStockTest, UnePanneNeSepareJamaisLeStockDeSonJournal)
{
  const std::string nouveau = "1.00\r\n\r\n2\r\n\r\n";
  EnregistrementJournal e;
  e.nature = NatureJournal::Diminution;
  e.envoi = Envoi;
  e.lignes = {{1, "1.00", "", "", 5, 2}};
  const struct
  {
    const char* nom;
    std::function<void(const JournalStock&)> panne;
    bool garde;
  } cas[] = {
      {"AvantLeStock", [](const JournalStock&) {}, false},
      {"StockRemplace", [&](const JournalStock&) { donnees.ecrire("timbres.txt", nouveau); }, true},
      {"LignesDejaAjoutees",
       [&](const JournalStock& j) {
         donnees.ecrire("timbres.txt", nouveau);
         ASSERT_TRUE(j.Ajouter(e));
       },
       true},
      {"StockChangeParUnAutre",
       [&](const JournalStock&) { donnees.ecrire("timbres.txt", "1.00\r\n\r\n1\r\n\r\n"); }, false},
      {"AttenteAbimee",
       [&](const JournalStock&) {
         donnees.ecrire("timbres.txt", nouveau);
         donnees.ecrire("journal.csv.en-cours", "oblitrix journal en cours 1\navant ");
       },
       false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    fs::remove(donnees / "journal.csv");
    donnees.ecrire("timbres.txt", "1.00\r\n\r\n5\r\n\r\n");
    const JournalStock journal(donnees / "journal.csv");
    ASSERT_TRUE(journal.Ajouter(EnregistrementJournal{
        0, "", NatureJournal::Modification, 0, {}, {{1, "1.00", "", "", 0, 5}}}));
    std::vector<EnregistrementJournal> enregistrements{e};
    ASSERT_TRUE(journal.Preparer(enregistrements,
                                 EmpreinteDuStock(lireFichier(donnees / "timbres.txt")),
                                 EmpreinteDuStock(nouveau)));
    EXPECT_EQ(enregistrements[0].numero, 2);
    c.panne(journal);
    EXPECT_TRUE(journal.AReprendre());

    ASSERT_TRUE(journal.Reprendre(donnees / "timbres.txt"));

    EXPECT_FALSE(fs::exists(donnees / "journal.csv.en-cours"));
    EXPECT_FALSE(journal.AReprendre());
    const std::vector<EnregistrementJournal> lus = lire();
    ASSERT_EQ(lus.size(), c.garde ? 2u : 1u);
    if (c.garde) {
      EXPECT_EQ(lus[1].numero, 2);
      EXPECT_EQ(lus[1].lignes, e.lignes);
    }
  }
}

// A journal that keeps growing moves its older records to a dated archive and keeps recording;
// the archive still reads, and a crash between the two writes counts no record twice.
TEST_F(JournalStockTest, JournalArchiveSansRienPerdreNiDoubler)
{
  std::string octets = "numero,date,nature,annule,format,destination,service,poids,prix,lignes,"
                       "ligne,euros,francs,libelle,avant,apres,fin\n";
  const int nombre = 30000;
  for (int n = 1; n <= nombre; ++n) {
    const std::string jour = n <= 20000 ? "2026-11-20" : "2026-12-02";
    octets += std::to_string(n) + "," + jour +
              "T10:00:00,diminution,,Lettre,France,Rapide,20,1.40,"
              "1,1,1.00,,,5,5,fin\n";
  }
  ASSERT_GT(octets.size(), TailleArchivageJournal);
  donnees.ecrire("journal.csv", octets);
  auto dossier = ouvrir();
  diminuer(*dossier, {{1, "4"}});

  const JournalStock journal(donnees / "journal.csv");
  const std::vector<fs::path> archives = journal.Archives();
  ASSERT_EQ(archives.size(), 1u);
  EXPECT_EQ(archives[0].filename(), "journal-2026-12-02.csv");
  const std::vector<EnregistrementJournal> gardes = lire();
  ASSERT_EQ(gardes.size(), EnregistrementsGardesALArchivage);
  EXPECT_EQ(gardes.back().numero, nombre + 1);
  EXPECT_EQ(gardes.back().lignes[0].apres, 4);
  EXPECT_EQ(*journal.DernierNumero(), nombre + 1);

  const auto compter = [&](std::string_view depuis) {
    long long attendu = 0;
    long long vus = 0;
    EXPECT_TRUE(journal.Parcourir(
        [&](const EnregistrementJournal& e) {
          EXPECT_EQ(e.numero,
                    ++attendu + (depuis.empty() ? 0 : 20000) +
                        (depuis.empty() ? nombre + 1 - EnregistrementsGardesALArchivage : 0));
          ++vus;
        },
        depuis));
    return vus;
  };
  EXPECT_EQ(compter(""), static_cast<long long>(EnregistrementsGardesALArchivage));
  EXPECT_EQ(compter("2026-12-01"), nombre + 1 - 20000);

  // Killed after the archive was written, before the journal was cut: each record once.
  const std::string archive = lireFichier(archives[0]);
  fs::remove(archives[0]);
  donnees.ecrire("journal-2026-12-02.csv", archive);
  donnees.ecrire("journal.csv", octets);
  EXPECT_EQ(compter("2026-12-01"), nombre - 20000);
  ASSERT_TRUE(journal.Archiver());
  ASSERT_EQ(journal.Archives().size(), 1u);
  EXPECT_EQ(lireFichier(journal.Archives()[0]), archive);
  EXPECT_EQ(compter("2026-12-01"), nombre - 20000);
}

// Lines no record can be (one too long to read, one cut by a crash) are passed over, from either
// end, in bounded memory.
TEST_F(JournalStockTest, LignesImpossiblesSauteesDansLesDeuxSens)
{
  const std::string entete = "numero,date,nature,annule,format,destination,service,poids,prix,"
                             "lignes,ligne,euros,francs,libelle,avant,apres,fin\n";
  const auto ligne = [](int n) {
    return std::to_string(n) + ",2026-12-01T10:00:00,diminution,,Lettre,France,Rapide,20,1.40,1,"
                               "1,1.00,,,5,4,fin\n";
  };
  donnees.ecrire("journal.csv", entete + ligne(1) + std::string(3 * 1024 * 1024, 'x') + "\n" +
                                    ligne(2) + std::string(200000, ',') + "\n" + ligne(3) +
                                    "4,2026-12-01T10:00:00,dimi");
  const JournalStock journal(donnees / "journal.csv");
  std::vector<long long> endroit;
  ASSERT_TRUE(
      journal.Parcourir([&](const EnregistrementJournal& e) { endroit.push_back(e.numero); }));
  EXPECT_EQ(endroit, (std::vector<long long>{1, 2, 3}));
  std::vector<long long> envers;
  ASSERT_TRUE(journal.ParcourirALEnvers([&](const EnregistrementJournal& e) {
    envers.push_back(e.numero);
    return true;
  }));
  EXPECT_EQ(envers, (std::vector<long long>{3, 2, 1}));
  EXPECT_EQ(*journal.DernierNumero(), 3);
}

} // namespace
} // namespace oblitrix
