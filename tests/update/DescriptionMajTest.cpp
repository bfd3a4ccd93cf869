#include <gtest/gtest.h>

#include "update/ControleDonnees.h"
#include "update/DescriptionMaj.h"
#include "update/MiseAJour.h"

namespace oblitrix {
namespace {

TEST(VersionPlusRecente, ComparaisonOrdinaleDesTextes)
{
  struct Cas
  {
    const char* offerte;
    const char* actuelle;
    bool plusRecente;
  };
  const Cas cas[] = {
    {"1.1.4", "1.1.4", false},
    {"1.2.0", "1.1.4", true},
    {"1.1.10", "1.1.4", false}, // characters, not numbers
    {"1.1.5", "1.1.4", true},
    {"1.2", "1.1.9", true},
    {"1.1.4.1", "1.1.4", true}, // the longer text wins when it begins with the shorter
    {"1.1", "1.1.4", false},
    {"", "1.1.4", false},
    {"2", "10.0.0", true},
    {"1.1.3", "1.1.4", false},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(VersionPlusRecente(c.offerte, c.actuelle), c.plusRecente) << c.offerte << " / " << c.actuelle;
}

TEST(DescriptionMaj, LignesFinissantParCrOuCrLf)
{
  struct Cas
  {
    std::string octets;
    bool lisible;
    bool refusee;
    std::string version;
    std::string date;
  };
  const Cas cas[] = {
    {"1.2.0\r\n01/03/2026\r\n", true, false, "1.2.0", "01/03/2026"},
    {"1.2.0\r\n01/03/2026\r\nnotes\r\nplus\r\n", true, false, "1.2.0", "01/03/2026"},
    {"1.2.0\r01/03/2026", true, false, "1.2.0", "01/03/2026"}, // lone CR, no final line end
    {"1.2.0\r\n\r\n", true, false, "1.2.0", ""},               // an empty date is still a line
    {"1.2.0\r\n", false, false, "1.2.0", ""},                  // one line only
    {"", false, false, "", ""},
    // A lone LF does not end a line: everything is line 1.
    {"1.2.0\n01/03/2026\n", false, false, "1.2.0\n01/03/2026\n", ""},
    // The refusal page, lines ended by LF alone, reads as one line holding the refusal text.
    {"<!DOCTYPE HTML PUBLIC>\n<title>401 Authorization Required</title>\n", false, true, "", ""},
    {"401 Authorization Required\r\n", false, true, "401 Authorization Required", ""},
    // An HTML page with CR LF is two lines or more but no version: nothing to decide on.
    {"<html>\r\n<body>404</body>\r\n", false, false, "<html>", "<body>404</body>"},
    // Windows-1252 on disk, UTF-8 for the comparison with the date in use.
    {"1.1.4\r\nF\xe9vrier 2026\r\n", true, false, "1.1.4", "F\xc3\xa9vrier 2026"},
  };
  for (const Cas& c : cas) {
    const DescriptionMaj maj(c.octets);
    EXPECT_EQ(maj.Lisible(), c.lisible) << c.octets;
    EXPECT_EQ(maj.Refusee(), c.refusee) << c.octets;
    if (!c.refusee) {
      EXPECT_EQ(maj.VersionOfferte(), c.version) << c.octets;
    }
    EXPECT_EQ(maj.DateTarifsOfferte(), c.date) << c.octets;
  }
}

TEST(DescriptionMaj, RefusSensibleALaCasse)
{
  EXPECT_FALSE(DescriptionMaj("401 authorization required\r\nx\r\n").Refusee());
}

TEST(DescriptionMaj, DatePerimeeAuCaracterePres)
{
  const DescriptionMaj maj("1.1.4\r\n01/01/2026\r\n");
  EXPECT_FALSE(maj.TarifsPerimes("01/01/2026"));
  EXPECT_TRUE(maj.TarifsPerimes("01/01/2026 "));
  EXPECT_TRUE(maj.TarifsPerimes("1/1/2026"));
  EXPECT_FALSE(maj.ProgrammePerime("1.1.4"));
}

TEST(ControlerDonnees, CorpsRefusesOuAcceptes)
{
  struct Cas
  {
    const char* nom;
    std::string corps;
    VerdictDonnees verdict;
  };
  const std::string tarif = "01/01/2026\r\nPoids\tPrix\r\n20\t1,39\r\n";
  const Cas cas[] = {
    {"lrapide.txt", tarif, VerdictDonnees::Acceptable},
    {"ceco.txt", "01/01/2026\nPoids\tPrix\n", VerdictDonnees::Acceptable},
    {"lrapide.txt", "", VerdictDonnees::Vide},
    {"lrapide.txt", "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML 2.0//EN\">\n<title>404</title>", VerdictDonnees::PageErreur},
    {"lrapide.txt", tarif + "<!DOCTYPE HTML PUBLIC", VerdictDonnees::PageErreur},
    {"lrapide.txt", "01/01/2026\r\n", VerdictDonnees::FormatInattendu},
    {"lrapide.txt", "01/01/2026\r\nPoids Prix\r\n20\t1,39\r\n", VerdictDonnees::FormatInattendu},
    {"lverte.txt", "<html><body>Maintenance</body></html>", VerdictDonnees::FormatInattendu},
    {"Destinations.txt", "Allemagne\tZ1\tZ1\tZ1\tZ1\r\n", VerdictDonnees::Acceptable},
    {"Destinations.txt", "Commentaire\r\nBelgique\tZ1\tZ1\r\n", VerdictDonnees::Acceptable},
    {"Destinations.txt", "Allemagne\tZ1\r\nItalie\r\n", VerdictDonnees::FormatInattendu},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(ControlerDonnees(c.nom, c.corps), c.verdict) << c.nom << ": " << c.corps;
}

TEST(AdresseMaj, BarreFinaleAjouteeUneSeuleFois)
{
  EXPECT_EQ(AdresseMaj("http://serveur/timbres"), "http://serveur/timbres/");
  EXPECT_EQ(AdresseMaj("http://serveur/timbres/"), "http://serveur/timbres/");
  EXPECT_EQ(AdresseMaj(AdresseMajParDefaut).rfind("http://", 0), 0u);
}

TEST(CheminNouveauProgramme, NomDeLExecutableSuiviDe2)
{
  EXPECT_EQ(CheminNouveauProgramme("/opt/oblitrix/bin/oblitrix"), "/opt/oblitrix/bin/oblitrix2");
}

} // namespace
} // namespace oblitrix
