// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/BoiteMessage.h"
#include "app/DialogueImpression.h"
#include "app/ImpressionQt.h"
#include "app/ImprimeurQt.h"
#include "app/TexteDuPdf.h"
#include "printing/RapportsImprimes.h"
#include "solver/DetailSoluce.h"
#include "stock/StockTimbres.h"
#include "support/DossierTemporaire.h"
#include "tariffs/Destinations.h"
#include "tariffs/Tarifs.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

namespace oblitrix {
namespace {

using test::TexteDuPdf;

using test::DossierTemporaire;

class EnvironnementQt : public ::testing::Environment
{
public:
  void SetUp() override
  {
    // Headless, and never a real printer: without a CUPS server no default printer exists.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
      qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    qputenv("CUPS_SERVER", "/nonexistent/cups.sock");
    if (QApplication::instance() == nullptr) {
      static int argc = 1;
      static char nom[] = "oblitrix-test";
      static char* argv[] = {nom, nullptr};
      new QApplication(argc, argv);
    }
  }
};

::testing::Environment* const environnement =
    ::testing::AddGlobalTestEnvironment(new EnvironnementQt);

// The text of a PDF as pdftotext reads it, page breaks as form feeds.
// The pages of a PDF's text, without the empty one after the last form feed.
QStringList Pages(const QString& texte)
{
  QStringList pages = texte.split(QChar('\f'));
  while (!pages.isEmpty() && pages.last().trimmed().isEmpty()) {
    pages.removeLast();
  }
  return pages;
}

// A report kept for a look at it, when the environment names a folder.
void Garder(const QString& chemin)
{
  const QString dossier = qEnvironmentVariable("OBLITRIX_GARDER_RAPPORTS");
  if (!dossier.isEmpty()) {
    const QString copie = QDir(dossier).filePath(QFileInfo(chemin).fileName());
    QFile::remove(copie);
    QFile::copy(chemin, copie);
  }
}

class ImpressionTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    if (!QPrinterInfo::defaultPrinter().isNull()) {
      GTEST_SKIP() << "une imprimante par défaut existe : ces cas n'impriment qu'en PDF";
    }
    BoiteMessage::oublier();
    DialogueImpression::oublier();
    // A print dialog left without an answer is cancelled, never shown.
    DialogueImpression::setSansAffichage(true);
  }

  void TearDown() override
  {
    EXPECT_EQ(BoiteMessage::reponsesEnAttente(), 0);
    EXPECT_EQ(DialogueImpression::reponsesEnAttente(), 0);
    BoiteMessage::oublier();
    DialogueImpression::oublier();
  }

  // Answers Yes to the question and "Imprimer dans un fichier (PDF)" to the print dialog.
  QString repondreOuiEtEnregistrer(const char* nom)
  {
    const QString chemin = QString::fromStdString((dossier / nom).string());
    BoiteMessage::definirProchaineReponse(QMessageBox::Yes);
    DialogueImpression::repondrePdf(chemin);
    return chemin;
  }

  ImpressionQt::SonBouton compterClics()
  {
    return [this] { ++clics; };
  }

  DossierTemporaire dossier;
  int clics = 0;
};

// Where a report's texts must stand, from the layout the printer gets: the heading row's band
// on the first page, the table's top and bottom on each page, the column edges, in points
// from the sheet's corner.
struct GeometrieDuRapport
{
  std::vector<double> bords;
  std::vector<std::pair<double, double>> hauteursTable; // by page
  std::pair<double, double> bandeDesEntetes;
  bool paysage = false;
};

GeometrieDuRapport Geometrie(const TableauImprimable& tableau, const QString& titre,
                             std::optional<std::int32_t> derniere = std::nullopt)
{
  QPrinter imprimante(QPrinter::HighResolution);
  imprimante.setOutputFormat(QPrinter::PdfFormat);
  imprimante.setPageSize(QPageSize(QPageSize::A4));
  const Resultat<MiseEnPage> mise = ImprimeurQt::Preparer(imprimante, tableau, titre, 0, derniere);
  GeometrieDuRapport g;
  if (!mise.ok()) {
    ADD_FAILURE() << mise.erreur().message;
    return g;
  }
  const QRectF zone = imprimante.pageLayout().paintRect(QPageLayout::Point);
  for (double x : mise->bords()) {
    g.bords.push_back(zone.left() + x / 20);
  }
  for (const PageImprimee& page : mise->pages()) {
    std::vector<double> ys;
    for (const Trait& t : page.traits) {
      if (t.y1 == t.y2) {
        ys.push_back(zone.top() + t.y1 / 20);
      }
    }
    g.hauteursTable.emplace_back(ys.empty() ? 0 : ys.front(), ys.empty() ? 0 : ys.back());
    if (g.hauteursTable.size() == 1 && ys.size() >= 2) {
      g.bandeDesEntetes = {ys[0], ys[1]};
    }
  }
  g.paysage = mise->paysage();
  return g;
}

// Every word of the table inside one column, on every page; on the first page the words of
// the heading band make each heading whole, in its own column.
void VerifierLesColonnes(const QString& pdf, const TableauImprimable& tableau,
                         const GeometrieDuRapport& g)
{
  const double tolerance = 0.5;
  const QVector<test::MotDuPdf> mots = test::MotsDuPdf(pdf);
  ASSERT_FALSE(mots.isEmpty());
  std::vector<QStringList> entetes(tableau.nombreColonnes());
  for (const test::MotDuPdf& mot : mots) {
    ASSERT_LT(static_cast<std::size_t>(mot.page), g.hauteursTable.size());
    const auto [haut, bas] = g.hauteursTable[static_cast<std::size_t>(mot.page)];
    const double milieu = (mot.haut + mot.bas) / 2;
    if (milieu < haut || milieu > bas) {
      continue; // the title, the page number, the lines around the table
    }
    std::optional<std::size_t> colonne;
    for (std::size_t c = 0; c + 1 < g.bords.size(); ++c) {
      if (mot.gauche >= g.bords[c] - tolerance && mot.droite <= g.bords[c + 1] + tolerance) {
        colonne = c;
      }
    }
    EXPECT_TRUE(colonne.has_value())
        << "« " << mot.texte.toStdString() << " » (page " << mot.page + 1 << ", de " << mot.gauche
        << " à " << mot.droite << ") hors de toute colonne";
    if (colonne && mot.page == 0 && milieu < g.bandeDesEntetes.second) {
      entetes[*colonne].append(mot.texte);
    }
  }
  for (std::size_t c = 0; c < tableau.nombreColonnes(); ++c) {
    const QString attendu = QString::fromStdString(tableau.cellule(0, c)).simplified();
    EXPECT_EQ(entetes[c].join(QChar(' ')), attendu) << "colonne " << c;
  }
}

TEST_F(ImpressionTest, RapportDuStock)
{
  StockTimbres stock;
  stock.definirLigne(1, {"0,53", "", "10", ""});
  stock.definirLigne(2, {"", "2,80", "4", ""});
  stock.definirLigne(3, {"3.5", "", "2", ""}); // as an old file may hold it
  stock.definirLigne(5, {"1,52", "", "3", "20g prioritaire"});
  stock.definirLigne(7, {"", "", "", "50g prioritaire"});
  const QString pdf = repondreOuiEtEnregistrer("stock.pdf");

  EXPECT_EQ(ImpressionQt::ImprimerStock(nullptr, compterClics(), stock),
            ImpressionQt::Issue::EnregistrePdf);
  EXPECT_EQ(clics, 1);
  ASSERT_EQ(BoiteMessage::traces().size(), 1);
  EXPECT_EQ(BoiteMessage::traces()[0].icone, QMessageBox::Question);
  EXPECT_EQ(BoiteMessage::traces()[0].titre, QStringLiteral("Impression"));
  EXPECT_EQ(BoiteMessage::traces()[0].texte, QStringLiteral("Impression du stock de timbres ?"));

  const QString texte = TexteDuPdf(pdf);
  Garder(pdf);
  const QString titre = QStringLiteral("Timbres en stock au ") +
                        QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
  EXPECT_TRUE(texte.contains(titre)) << texte.toStdString();
  EXPECT_EQ(Pages(texte).size(), 1);
  for (const char* cellule :
       {"€", "F", "Qtté", "Valeur permanente", "0,53", "2,80", "3,50", "1,52", "20g prioritaire",
        "Valeur du stock : 18,57 € (121,79 F), 19 timbres"}) {
    EXPECT_TRUE(texte.contains(QString::fromUtf8(cellule))) << cellule;
  }
  // The amounts of a column stand against its right rule.
  const QVector<test::MotDuPdf> mots = test::MotsDuPdf(pdf);
  std::vector<double> droites;
  for (const test::MotDuPdf& mot : mots) {
    if (mot.texte == QStringLiteral("0,53") || mot.texte == QStringLiteral("3,50") ||
        mot.texte == QStringLiteral("1,52")) {
      droites.push_back(mot.droite);
    }
  }
  ASSERT_EQ(droites.size(), 3u);
  EXPECT_NEAR(droites[0], droites[1], 0.5);
  EXPECT_NEAR(droites[0], droites[2], 0.5);
  const TableauImprimable tableau = TableauDuStock(stock);
  VerifierLesColonnes(pdf, tableau, Geometrie(tableau, titre, DerniereLigneStock(tableau)));
  // A label alone below the last stamp with a value is not printed.
  EXPECT_FALSE(texte.contains(QStringLiteral("50g prioritaire")));
  // The page number stands at the end of the title line.
  const QString ligneTitre = texte.split(QChar('\n')).value(0);
  EXPECT_TRUE(ligneTitre.contains(QRegularExpression(QStringLiteral("\\s1\\s*$"))))
      << ligneTitre.toStdString();
}

TEST_F(ImpressionTest, RapportDeLaSolution)
{
  DetailSoluce detail;
  detail.ajouterLigne({"1,00", "", "2", ""});
  detail.ajouterLigne({"", "2,80", "1", ""});
  detail.ajouterLigne({"0,20", "", "3", "20g prioritaire"});
  const QString pdf = repondreOuiEtEnregistrer("solution.pdf");

  const DescriptionSolution description{"Lettre, France métropolitaine, Rapide, 20 g", "0,53",
                                        "3,00", "2,47"};
  EXPECT_EQ(ImpressionQt::Imprimersolution(nullptr, compterClics(), detail, QStringLiteral("0,53"),
                                           description),
            ImpressionQt::Issue::EnregistrePdf);
  EXPECT_EQ(clics, 1);
  ASSERT_EQ(BoiteMessage::traces().size(), 1);
  EXPECT_EQ(BoiteMessage::traces()[0].texte, QStringLiteral("Impression de la solution ?"));

  const QString texte = TexteDuPdf(pdf);
  Garder(pdf);
  EXPECT_TRUE(texte.contains(QStringLiteral("solution pour 0,53 €"))) << texte.toStdString();
  for (const char* ligne : {"V.P.", "1,00", "2,80", "0,20", "20g prioritaire",
                            "Envoi : Lettre, France métropolitaine, Rapide, 20 g", "Prix : 0,53 €",
                            "Total des timbres : 3,00 €", "Surplus payé : 2,47 €"}) {
    EXPECT_TRUE(texte.contains(QString::fromUtf8(ligne))) << ligne << "\n" << texte.toStdString();
  }
}

TEST_F(ImpressionTest, RapportsDesTarifs)
{
  Tarifs tarifs;
  ASSERT_TRUE(tarifs.Lirelestarifs(test::dossierTarifsDEssai()).ok());
  Destinations destinations;
  ASSERT_TRUE(destinations.LireLesDestinations(test::dossierTarifsDEssai()).ok());
  const QString date = QString::fromStdString(tarifs.Datetarif);

  struct Cas
  {
    int onglet;
    const TableauTarifs& tableau;
    const char* fichier;
    QString prefixe;
  };
  const Cas cas[] = {
      {0, tarifs.GrilleLettreR, "lrapide.pdf", QStringLiteral("Tarifs Lettre rapide - ")},
      {1, tarifs.GrilleLettreE, "leco.pdf", QStringLiteral("Tarifs Lettre économique - ")},
      {2, tarifs.GrilleLettreV, "lverte.pdf", QStringLiteral("Tarifs Lettre verte - ")},
      {3, tarifs.GrilleColisR, "crapide.pdf", QStringLiteral("Tarifs Colis rapide - ")},
      {4, tarifs.GrilleColisE, "ceco.pdf", QStringLiteral("Tarifs Colis économique - ")},
      {5, destinations.GrilleDestinations, "zones.pdf", QStringLiteral("Zones de destination - ")},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.fichier);
    BoiteMessage::oublier();
    const QString pdf = repondreOuiEtEnregistrer(c.fichier);
    EXPECT_EQ(ImpressionQt::ImprimerTarif(nullptr, {}, c.onglet, c.tableau, date),
              ImpressionQt::Issue::EnregistrePdf);
    ASSERT_EQ(BoiteMessage::traces().size(), 1);
    EXPECT_EQ(BoiteMessage::traces()[0].texte, QStringLiteral("Impression ?"));

    const QString texte = TexteDuPdf(pdf);
    Garder(pdf);
    const QStringList pages = Pages(texte);
    ASSERT_FALSE(pages.isEmpty());
    EXPECT_TRUE(pages[0].contains(c.prefixe + date)) << pages[0].toStdString();
    // The first and the last row of the table are printed, and the title only once.
    const int derniere = c.tableau.lignes() - 1;
    EXPECT_TRUE(texte.contains(QString::fromStdString(c.tableau.cellule(1, 0))));
    EXPECT_TRUE(pages.last().contains(QString::fromStdString(c.tableau.cellule(derniere, 0))));
    EXPECT_EQ(texte.count(c.prefixe), 1);
    if (c.onglet == 5) {
      // The destination table spills over several pages, all in the one file.
      EXPECT_GE(pages.size(), 2);
    }
    // Every heading whole in its column, every cell inside its own; the parcel table, the
    // widest, on a sheet turned.
    const TableauImprimable tableau = TableauDesTarifs(c.tableau, c.onglet);
    const GeometrieDuRapport g = Geometrie(tableau, c.prefixe + date);
    EXPECT_EQ(g.paysage, c.onglet == 3);
    VerifierLesColonnes(pdf, tableau, g);
  }
}

TEST_F(ImpressionTest, NonNImprimeRien)
{
  StockTimbres stock;
  BoiteMessage::definirProchaineReponse(QMessageBox::No);
  EXPECT_EQ(ImpressionQt::ImprimerStock(nullptr, compterClics(), stock),
            ImpressionQt::Issue::Abandon);
  EXPECT_EQ(clics, 1);
  EXPECT_TRUE(DialogueImpression::traces().isEmpty());
  EXPECT_TRUE(std::filesystem::is_empty(dossier.chemin()));
}

TEST_F(ImpressionTest, SansImprimanteLeFichierProposeVientDuTitre)
{
  DetailSoluce detail;
  BoiteMessage::definirProchaineReponse(QMessageBox::Yes);
  DialogueImpression::repondreAnnuler(); // the user gives up
  EXPECT_EQ(ImpressionQt::Imprimersolution(nullptr, {}, detail, QStringLiteral("1,16")),
            ImpressionQt::Issue::Abandon);
  ASSERT_EQ(DialogueImpression::traces().size(), 1);
  EXPECT_EQ(DialogueImpression::traces()[0].titre, QStringLiteral("solution pour 1,16 €"));
  const QString propose = DialogueImpression::traces()[0].fichierPropose;
  EXPECT_EQ(QFileInfo(propose).fileName(), QStringLiteral("solution pour 1,16 €.pdf"));
  QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (documents.isEmpty() || !QDir(documents).exists()) {
    documents = QDir::homePath();
  }
  EXPECT_EQ(QFileInfo(propose).absolutePath(), QDir(documents).absolutePath());
  EXPECT_TRUE(std::filesystem::is_empty(dossier.chemin()));
}

TEST_F(ImpressionTest, NomSansExtensionEtFichierImpossible)
{
  StockTimbres stock;
  // A name without ".pdf" gets it.
  BoiteMessage::definirProchaineReponse(QMessageBox::Yes);
  DialogueImpression::repondrePdf(QString::fromStdString((dossier / "rapport").string()));
  EXPECT_EQ(ImpressionQt::ImprimerStock(nullptr, {}, stock), ImpressionQt::Issue::EnregistrePdf);
  EXPECT_TRUE(std::filesystem::exists(dossier / "rapport.pdf"));

  // A folder that does not exist: the reason is shown.
  BoiteMessage::oublier();
  BoiteMessage::definirProchaineReponse(QMessageBox::Yes);
  BoiteMessage::definirProchaineReponse(QMessageBox::Ok);
  DialogueImpression::repondrePdf(
      QString::fromStdString((dossier / "absent" / "stock.pdf").string()));
  EXPECT_EQ(ImpressionQt::ImprimerStock(nullptr, {}, stock), ImpressionQt::Issue::Echec);
  ASSERT_EQ(BoiteMessage::traces().size(), 2);
  EXPECT_EQ(BoiteMessage::traces()[1].icone, QMessageBox::Warning);
  EXPECT_TRUE(BoiteMessage::traces()[1].texte.contains(QStringLiteral("stock.pdf")))
      << BoiteMessage::traces()[1].texte.toStdString();
}

// The pages chosen in the print dialog are the pages printed, in one file, with the report's
// own page numbers; pages the report does not have are refused with a French message.
TEST_F(ImpressionTest, LesPagesChoisiesDansLeDialogueSontCellesImprimees)
{
  Destinations destinations;
  ASSERT_TRUE(destinations.LireLesDestinations(test::dossierTarifsDEssai()).ok());
  const TableauTarifs& zones = destinations.GrilleDestinations;
  const QString date = QStringLiteral("01/03/2026");
  // refuse: the print ends on a message, answered OK.
  const auto imprimer = [&](const char* nom, int premiere, int derniere, bool refuse = false) {
    ReponseImpression reponse;
    reponse.fichierPdf = QString::fromStdString((dossier / nom).string());
    reponse.premierePage = premiere;
    reponse.dernierePage = derniere;
    BoiteMessage::definirProchaineReponse(QMessageBox::Yes);
    if (refuse) {
      BoiteMessage::definirProchaineReponse(QMessageBox::Ok);
    }
    DialogueImpression::definirProchaineReponse(reponse);
    return ImpressionQt::ImprimerTarif(nullptr, {}, 5, zones, date);
  };
  ASSERT_EQ(imprimer("toutes.pdf", 0, 0), ImpressionQt::Issue::EnregistrePdf);
  const QStringList toutes =
      Pages(TexteDuPdf(QString::fromStdString((dossier / "toutes.pdf").string())));
  ASSERT_GE(toutes.size(), 3);
  const QString derniereLigne = QString::fromStdString(zones.cellule(zones.lignes() - 1, 0));

  // The report's pages premiere to derniere, those it has.
  const struct
  {
    const char* fichier;
    int premiere;
    int derniere;
  } cas[] = {{"deuxieme.pdf", 2, 2}, {"fin.pdf", 2, 99}, {"premiere.pdf", 1, 1}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.fichier);
    QList<int> attendues;
    for (int p = c.premiere; p <= std::min<int>(c.derniere, toutes.size()); ++p) {
      attendues.append(p);
    }
    EXPECT_EQ(imprimer(c.fichier, c.premiere, c.derniere), ImpressionQt::Issue::EnregistrePdf);
    const QStringList pages =
        Pages(TexteDuPdf(QString::fromStdString((dossier / c.fichier).string())));
    ASSERT_EQ(pages.size(), attendues.size());
    for (int i = 0; i < pages.size(); ++i) {
      // Each page as the whole report has it, its number included.
      EXPECT_EQ(pages[i], toutes[attendues[i] - 1]);
    }
    EXPECT_EQ(pages.last().contains(derniereLigne), attendues.last() == toutes.size());
  }

  // Pages beyond the report: nothing written, the reason shown.
  EXPECT_EQ(imprimer("au-dela.pdf", 20, 30, true), ImpressionQt::Issue::Echec);
  EXPECT_FALSE(std::filesystem::exists(dossier / "au-dela.pdf"));
  const BoiteMessage::Trace& refus = BoiteMessage::traces().last();
  EXPECT_EQ(refus.icone, QMessageBox::Warning);
  EXPECT_EQ(refus.texte, QStringLiteral("Les pages 20-30 n'existent pas : le rapport en compte %1.")
                             .arg(toutes.size()));
}

// Without a usable printing module a print command says why in French and asks nothing; the
// module found at a later place, or put back, prints again.
TEST_F(ImpressionTest, ModuleDImpressionAbsentOuInutilisable)
{
  struct Remettre
  {
    ~Remettre() { ImpressionQt::utiliserEmplacementsModule({}); }
  } remettre;
  const auto texteDe = [](const std::filesystem::path& chemin) {
    return QString::fromStdString(chemin.string());
  };
  const std::filesystem::path absent = dossier / "absent" / "oblitrix-impression.so";
  const std::filesystem::path illisible = dossier / "oblitrix-impression.so";
  {
    std::ofstream(illisible) << "pas un module";
  }
  const struct
  {
    const char* cas;
    QStringList emplacements;
    QString raison; // in the message after the module's name; empty: none
  } cas[] = {
      {"introuvable", {texteDe(absent)}, {}},
      {"pas une bibliothèque", {texteDe(absent), texteDe(illisible)}, texteDe(illisible)},
      {"une autre bibliothèque",
       {QStringLiteral(OBLITRIX_AUTRE_MODULE)},
       QStringLiteral(OBLITRIX_AUTRE_MODULE " n'est pas le module d'impression d'Oblitrix")},
  };
  const QString attendu = QStringLiteral("L'impression est impossible : le module d'impression "
                                         "d'Oblitrix (oblitrix-impression.so) est introuvable ou "
                                         "inutilisable");
  StockTimbres stock;
  stock.definirLigne(1, {"0,53", "", "10", ""});
  for (const auto& c : cas) {
    SCOPED_TRACE(c.cas);
    BoiteMessage::oublier();
    clics = 0;
    ImpressionQt::utiliserEmplacementsModule(c.emplacements);
    BoiteMessage::definirProchaineReponse(QMessageBox::Ok);
    EXPECT_EQ(ImpressionQt::ImprimerStock(nullptr, compterClics(), stock),
              ImpressionQt::Issue::Echec);
    EXPECT_EQ(clics, 1);
    ASSERT_EQ(BoiteMessage::traces().size(), 1);
    const BoiteMessage::Trace& boite = BoiteMessage::traces()[0];
    EXPECT_EQ(boite.icone, QMessageBox::Warning);
    EXPECT_EQ(boite.titre, QStringLiteral("Impression"));
    EXPECT_TRUE(boite.texte.startsWith(attendu)) << boite.texte.toStdString();
    EXPECT_TRUE(boite.texte.endsWith(QStringLiteral(". Réinstallez le programme.")))
        << boite.texte.toStdString();
    if (c.raison.isEmpty()) {
      EXPECT_EQ(boite.texte, attendu + QStringLiteral(". Réinstallez le programme."));
    } else {
      EXPECT_TRUE(boite.texte.contains(QStringLiteral(" (") + c.raison))
          << boite.texte.toStdString();
    }
  }
  EXPECT_TRUE(DialogueImpression::traces().isEmpty());

  // The first places fail, the last holds the module: the report is printed.
  BoiteMessage::oublier();
  ImpressionQt::utiliserEmplacementsModule({texteDe(absent), texteDe(illisible),
                                            QStringLiteral(OBLITRIX_AUTRE_MODULE),
                                            QStringLiteral(OBLITRIX_MODULE_IMPRESSION_ESSAI)});
  const QString pdf = repondreOuiEtEnregistrer("stock.pdf");
  EXPECT_EQ(ImpressionQt::ImprimerStock(nullptr, {}, stock), ImpressionQt::Issue::EnregistrePdf);
  EXPECT_TRUE(TexteDuPdf(pdf).contains(QStringLiteral("0,53")));
}

TEST(ImpressionGrille, UnFichierDePlusieursPages)
{
  // A table of 200 rows on one PDF printer: one file, every row once, the title once.
  TableauImprimable tableau;
  tableau.largeurs = {1000, 0, 1000};
  for (int r = 0; r < 200; ++r) {
    tableau.lignes.push_back({"L" + std::to_string(r), "cachée", "V" + std::to_string(r)});
  }
  DossierTemporaire dossier;
  const QString chemin = QString::fromStdString((dossier / "long.pdf").string());
  QPrinter imprimante(QPrinter::HighResolution);
  imprimante.setOutputFormat(QPrinter::PdfFormat);
  imprimante.setOutputFileName(chemin);
  imprimante.setPageSize(QPageSize(QPageSize::A4));
  ASSERT_TRUE(ImprimeurQt::ImprimerGrille(imprimante, tableau, QStringLiteral("Long")).ok());

  const FormatPage format = ImprimeurQt::FormatDeLImprimante(imprimante);
  const auto mise = MiseEnPage::Calculer(tableau, "Long", format);
  ASSERT_TRUE(mise.ok());
  ASSERT_GE(mise->pages().size(), 3u);

  const QString texte = TexteDuPdf(chemin);
  Garder(chemin);
  EXPECT_EQ(Pages(texte).size(), static_cast<qsizetype>(mise->pages().size()));
  EXPECT_EQ(texte.count(QRegularExpression(QStringLiteral("\\bL199\\b"))), 1);
  EXPECT_EQ(texte.count(QRegularExpression(QStringLiteral("\\bLong\\b"))), 1);
  EXPECT_FALSE(Pages(texte).value(1).contains(QStringLiteral("Long")));
}

TEST(ImpressionGrille, FormatDUneFeuilleA4)
{
  QPrinter imprimante(QPrinter::HighResolution);
  imprimante.setOutputFormat(QPrinter::PdfFormat);
  imprimante.setPageSize(QPageSize(QPageSize::A4));
  const FormatPage format = ImprimeurQt::FormatDeLImprimante(imprimante);
  // 595 × 842 points, twenty twips a point.
  EXPECT_NEAR(format.largeurPage, 11906, 20);
  EXPECT_NEAR(format.hauteurPage, 16838, 20);
  // A 10-point font stands between 10 and 14 points high.
  EXPECT_GT(format.hauteurTexte, 200);
  EXPECT_LT(format.hauteurTexte, 280);
}

} // namespace
} // namespace oblitrix
