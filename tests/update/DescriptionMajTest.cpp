// SPDX-License-Identifier: GPL-3.0-or-later
#include "update/DescriptionMaj.h"

#include "support/DossierTemporaire.h"
#include "update/ControleDonnees.h"
#include "update/Empreinte.h"
#include "update/MiseAJour.h"

#include <gtest/gtest.h>

namespace oblitrix {
namespace {

TEST(VersionPlusRecente, PartiescompareesCommeDesNombres)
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
      {"1.1.10", "1.1.4", true}, // numbers, not characters
      {"1.1.4", "1.1.10", false},
      {"1.10.0", "1.9.9", true},
      {"1.01.4", "1.1.4", false}, // leading zeros do not count
      {"1.1.5", "1.1.4", true},
      {"1.2", "1.1.9", true},
      {"1.1.4.1", "1.1.4", true}, // the longer text wins when it begins with the shorter
      {"1.1", "1.1.4", false},
      {"", "1.1.4", false},
      {"2", "10.0.0", false},
      {"1.2.0", "1.2.0", false},
      {"99999999999999999999.0", "1.1.4", true}, // beyond any integer type
      {"1.2.x", "1.1.4", false},
      {"1.1.3", "1.1.4", false},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(VersionPlusRecente(c.offerte, c.actuelle), c.plusRecente)
        << c.offerte << " / " << c.actuelle;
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

// Same number of digits in every part: the same answer as comparing the texts.
TEST(VersionPlusRecente, CommeLeTexteAChiffresEgaux)
{
  const char* versions[] = {"1.1.4", "1.1.5", "1.2.0", "2.0.0", "1.1.3", "9.9.9", "0.0.0"};
  for (const char* a : versions)
    for (const char* b : versions)
      EXPECT_EQ(VersionPlusRecente(a, b), std::string_view(a) > std::string_view(b))
          << a << " / " << b;
}

TEST(DescriptionMaj, EmpreintesApresLaLigne3)
{
  const std::string leco(64, 'a');
  const std::string programme(64, '0');
  const std::string octets = "1.2.0\r\nTarifs\r\nnotes\r\n" +
                             DescriptionMaj::LigneEmpreinte("leco.txt", leco) +
                             "\r\nSHA256 (oblitrix.exe) = " + programme +
                             "\r\nSHA256 (ceco.txt) = ABCDEF\r\n" // not 64 lowercase digits
                             "SHA256 (lverte.txt) = " +
                             leco + "\r\nSHA256 (lverte.txt) = " + programme + // twice
                             "\r\n";
  const DescriptionMaj maj(octets);
  EXPECT_TRUE(maj.Lisible());
  EXPECT_EQ(maj.Empreinte("leco.txt"), leco);
  EXPECT_EQ(maj.Empreinte("oblitrix.exe"), programme);
  EXPECT_EQ(maj.Empreinte("ceco.txt"), std::nullopt);
  EXPECT_EQ(maj.Empreinte("lverte.txt"), std::nullopt);
  EXPECT_EQ(maj.Empreinte("crapide.txt"), std::nullopt);
  // Line 3 keeps its old meaning: never a hash, even in that form.
  EXPECT_EQ(DescriptionMaj("1.2.0\r\nT\r\n" + DescriptionMaj::LigneEmpreinte("leco.txt", leco))
                .Empreinte("leco.txt"),
            std::nullopt);
}

TEST(EmpreinteSha256, VecteursConnus)
{
  EXPECT_EQ(EmpreinteSha256(""),
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(EmpreinteSha256("abc"),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // 56 bytes: the length no longer fits in the first padded block.
  EXPECT_EQ(EmpreinteSha256("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  EXPECT_EQ(EmpreinteSha256(std::string(1000000, 'a')),
            "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(ExaminerAdresse, SeulLeWebEtLeMotDePasseJamaisEnClair)
{
  struct Cas
  {
    const char* adresse;
    NatureAdresse nature;
  };
  const Cas cas[] = {
      {"https://www.oblitrix.fr/timbres/", NatureAdresse::Chiffree},
      {"HTTPS://serveur:8443/timbres/", NatureAdresse::Chiffree},
      {"http://127.0.0.1:8080/timbres/", NatureAdresse::ClaireLocale},
      {"http://localhost/timbres/", NatureAdresse::ClaireLocale},
      {"http://[::1]:80/timbres/", NatureAdresse::ClaireLocale},
      {"http://www.oblitrix.fr/timbres/", NatureAdresse::ClaireDistante},
      {"http://127.0.0.1.exemple.com/timbres/", NatureAdresse::ClaireDistante},
      {"http://10.0.0.1/timbres/", NatureAdresse::ClaireDistante},
      {"file:///etc/passwd", NatureAdresse::Invalide},
      {"ftp://serveur/timbres/", NatureAdresse::Invalide},
      {"serveur/timbres/", NatureAdresse::Invalide},
      {"https://", NatureAdresse::Invalide},
      {"https:///timbres/", NatureAdresse::Invalide},
      {"https://moi:secret@serveur/timbres/", NatureAdresse::Invalide},
      {"https://serveur:/timbres/", NatureAdresse::Invalide},
      {"https://serveur:port/timbres/", NatureAdresse::Invalide},
      {"https://ser veur/timbres/", NatureAdresse::Invalide},
      {"", NatureAdresse::Invalide},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(ExaminerAdresse(c.adresse), c.nature) << c.adresse;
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
    int colonnes;
    const char* refus; // nullptr: accepted
  };
  const std::string date = "01/01/2026";
  const std::string entetes = "Poids\tFrance\tA\tB\tC\tOM1\tOM2\r\n";
  const std::string tarif =
      date + "\r\n" + entetes + "20\t1,39\t0\t0\t0\t2\t2\r\n100\t2.5\t0\t0\t0\t3\t3\r\n";
  const Cas cas[] = {
      {"ceco.txt", tarif, 7, nullptr},
      {"ceco.txt", tarif, 0, nullptr}, // local file unreadable: the minimum only
      {"ceco.txt", date + "\n" + entetes + "20\t 1,39 \t0\t0\t0\t2\t2\n", 7, nullptr}, // LF, blanks
      {"ceco.txt", "", 7, "vide"},
      {"ceco.txt", "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML 2.0//EN\">\n<title>404</title>", 7,
       "page d'erreur"},
      {"ceco.txt", tarif + "<!DOCTYPE html>", 7, "page d'erreur"},
      {"ceco.txt", date + "\r\n", 7, "titres"},
      {"ceco.txt", date + "\r\n" + entetes, 7, "aucune tranche"},
      {"ceco.txt", "\r\n" + entetes + "20\t1\t0\t0\t0\t2\t2\r\n", 7, "date"},
      {"ceco.txt", "02/01/2026\r\n" + entetes + "20\t1\t0\t0\t0\t2\t2\r\n", 7, "annoncée"},
      {"ceco.txt", tarif, 8, "7 colonnes au lieu de 8"},
      {"ceco.txt", date + "\r\nPoids\tPrix\r\n20\t1\r\n", 0, "nécessaires"},
      // A sparse grid, as every reader reads it: an empty price, like 0,00, or the missing
      // cells of a short row, are services not offered.
      {"ceco.txt",
       date + "\r\n" + entetes + "20\t\t0,00\t\t0\t2\t2\r\n50\t1\r\n100\t2\t\t\t\t\t\r\n", 7,
       nullptr},
      {"ceco.txt", date + "\r\n" + entetes + "20\t1\t0\t0\t0\t2\t2\t3\r\n", 7,
       "8 cellules au lieu de 7"},
      {"ceco.txt", date + "\r\n" + entetes + "\t1\t0\t0\t0\t2\t2\r\n", 7,
       "ligne 3, colonne 1 : le poids «  » n'est pas un nombre positif"},
      {"ceco.txt", date + "\r\n" + entetes + "20\t1\t0\t0\t0\t2\t100000\r\n", 7,
       "ligne 3, colonne 7 : le prix « 100000 » dépasse 99 999,99"},
      {"ceco.txt", date + "\r\n" + entetes + "20\t-0,01\t0\t0\t0\t2\t2\r\n", 7,
       "ligne 3, colonne 2 : le prix « -0,01 » n'est pas un nombre positif ou nul"},
      {"ceco.txt", date + "\r\n" + entetes + "20\t1e3\t0\t0\t0\t2\t2\r\n", 7, "1e3"},
      {"ceco.txt", date + "\r\n" + entetes + "20\t1,\t0\t0\t0\t2\t2\r\n", 7, "1,"},
      {"ceco.txt", date + "\r\n" + entetes + "0\t1\t0\t0\t0\t2\t2\r\n", 7, "poids « 0 »"},
      {"ceco.txt", date + "\r\n" + entetes + "20 g\t1\t0\t0\t0\t2\t2\r\n", 7, "poids « 20 g »"},
      {"ceco.txt", date + "\r\n" + entetes + "20\t1\t0\t0\t0\t2\t2\r\n20\t1\t0\t0\t0\t2\t2\r\n", 7,
       "croissants"},
      {"ceco.txt", date + "\r\n" + entetes + std::string("20\t1\t0\t0\t0\t2\t2\0\r\n", 17), 7,
       "binaire"},
      {"lrapide.txt", tarif, 0, "moins que les 10"},
      {"Destinations.txt", "Allemagne\tA\tA\t\tLSA\r\n", 0, nullptr},
      {"Destinations.txt", "Guadeloupe\tOM1\tOM1\r\nBelgique\tC\tB\tLB2\r\n\r\n", 0, nullptr},
      {"Destinations.txt", "Allemagne\tA\r\n", 0, "2 champs"},
      {"Destinations.txt", "Commentaire\r\nBelgique\tA\tA\r\n", 0, "1 champs"},
      {"Destinations.txt", "Allemagne\tA\tA\t\tLSA\textra\r\n", 0, "6 champs"},
      {"Destinations.txt", "\tA\tA\r\n", 0, "sans nom"},
      {"Destinations.txt", "Allemagne\tD\tA\r\n", 0, "inconnus"},
      {"Destinations.txt", "Allemagne\tA\tC\r\n", 0, "inconnus"}, // letters stop at B
      {"Destinations.txt", "Guadeloupe\tOM1\tA\r\n", 0, "inconnus"},
      {"Destinations.txt", "Allemagne\tA\tA\tLB3\r\n", 0, "inconnus"},
      {"Destinations.txt", "Allemagne\tA\tA\t\tLSX\r\n", 0, "inconnus"},
      {"Destinations.txt", "\r\n\r\n", 0, "aucune destination"},
  };
  for (const Cas& c : cas) {
    const Statut statut = ControlerDonnees(c.nom, c.corps, {date, c.colonnes});
    if (c.refus == nullptr) {
      EXPECT_TRUE(statut) << c.nom << ": " << c.corps << " -> "
                          << (statut ? "" : statut.erreur().message);
    } else {
      ASSERT_FALSE(statut) << c.nom << ": " << c.corps;
      EXPECT_NE(statut.erreur().message.find(c.refus), std::string::npos)
          << c.corps << " -> " << statut.erreur().message;
    }
  }
}

// Every shipped file passes the check it will meet when served.
TEST(ControlerDonnees, FichiersLivresAcceptes)
{
  for (const std::string_view nom : FichiersDonneesMaj) {
    const std::string octets = test::lireFichier(test::dossierDonneesLivrees() / nom);
    const std::string date = octets.substr(0, octets.find("\r\n"));
    const AttenduDonnees attendu{nom == "Destinations.txt" ? std::string() : date,
                                 ColonnesDuFichier(octets)};
    const Statut statut = ControlerDonnees(nom, octets, attendu);
    EXPECT_TRUE(statut) << nom << ": " << (statut ? "" : statut.erreur().message);
  }
}

TEST(AdresseMaj, BarreFinaleAjouteeUneSeuleFois)
{
  EXPECT_EQ(AdresseMaj("http://serveur/timbres"), "http://serveur/timbres/");
  EXPECT_EQ(AdresseMaj("http://serveur/timbres/"), "http://serveur/timbres/");
  EXPECT_EQ(AdresseMaj(AdresseMajParDefaut).rfind("https://", 0), 0u);
  EXPECT_EQ(ExaminerAdresse(AdresseMajParDefaut), NatureAdresse::Chiffree);
}

TEST(CheminNouveauProgramme, NomDeLExecutableSuiviDe2)
{
  EXPECT_EQ(CheminNouveauProgramme("/opt/oblitrix/bin/oblitrix"), "/opt/oblitrix/bin/oblitrix2");
}

} // namespace
} // namespace oblitrix
