// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "base/FichiersDonnees.h"
#include "support/DossierTemporaire.h"

// Data files spoiled in the ways a disk, a copy or a hand edit spoils them, each made from the
// file's sound content.
namespace oblitrix::test {

struct Malformation
{
  const char* nom;
  std::function<std::string(const std::string& sain)> fabriquer;
};

inline std::string Repete(const std::string& motif, std::size_t taille)
{
  std::string resultat;
  resultat.reserve(taille + motif.size());
  while (resultat.size() < taille) {
    resultat += motif.empty() ? std::string("\r\n") : motif;
  }
  return resultat;
}

inline const std::vector<Malformation>& Malformations()
{
  static const std::vector<Malformation> liste = {
      {"Vide", [](const std::string&) { return std::string(); }},
      {"Binaire",
       [](const std::string&) {
         std::mt19937 hasard(1252);
         std::string octets(64 * 1024, '\0');
         for (char& octet : octets) {
           octet = static_cast<char>(hasard() & 0xFF);
         }
         return octets;
       }},
      {"DixMegaOctets", [](const std::string& sain) { return Repete(sain, 10u << 20); }},
      {"UneLigneDUnMegaOctet",
       [](const std::string& sain) {
         return sain.substr(0, sain.find("\r\n") + 2) + Repete("1,00\t", 1u << 20) + "\r\n";
       }},
      {"OctetsWindows1252Invalides",
       [](const std::string& sain) {
         std::string resultat;
         for (char c : sain) {
           resultat += c;
           if (c == '\t' || c == '\n') {
             resultat += "\x81\x8D\x8F\x90\x9D\xFF";
             resultat += '\0';
           }
         }
         return resultat;
       }},
      {"FinsDeLigneMelangees",
       [](const std::string& sain) {
         std::string resultat;
         int fin = 0;
         for (std::size_t i = 0; i < sain.size(); ++i) {
           if (sain.compare(i, 2, "\r\n") == 0) {
             resultat += (fin++ % 3 == 0) ? "\n" : (fin % 3 == 1 ? "\r\n" : "\r\r\n");
             ++i;
           } else {
             resultat += sain[i];
           }
         }
         return resultat;
       }},
  };
  return liste;
}

// The data files the program reads at start, the stock included.
inline const std::vector<std::string>& FichiersDeDonnees()
{
  static const std::vector<std::string> noms = [] {
    std::vector<std::string> liste(FichiersDonnees.begin(), FichiersDonnees.end());
    liste.emplace_back(FichierTimbres);
    return liste;
  }();
  return noms;
}

inline constexpr const char* StockSain =
    "0.53\r\n\r\n10\r\n\r\n\r\n2.80\r\n4\r\n\r\n[20PF]\r\n\r\n5\r\n20g prioritaire\r\n";

// One cell spoiled the way a hand edit, a disk or a hostile file spoils it: the file, the text
// put in place of a sound cell, and the position the refusal must name.
struct CelluleHostile
{
  const char* nom;
  std::string fichier;
  std::string sain;     // the cell's text in the sound file, with what surrounds it
  std::string hostile;  // the same with the cell spoiled
  std::string position; // ", ligne 3, colonne 2 : " or ", ligne 1 : "
};

// Test names and failures show the case's name, not its bytes.
inline void PrintTo(const CelluleHostile& cellule, std::ostream* sortie)
{
  *sortie << cellule.nom;
}

inline std::vector<CelluleHostile> CellulesHostiles()
{
  const std::string prix = "\t3,47\t";       // lrapide.txt, line 3, column 2: a letter of 20 g
  const std::string valeur = "0.53\r\n";     // timbres.txt, line 1: row 1's value
  const std::string quantite = "\r\n10\r\n"; // timbres.txt, line 3: row 1's quantity
  const auto tarif = [&](const char* nom, std::string cellule) {
    return CelluleHostile{nom, "lrapide.txt", prix, "\t" + cellule + "\t",
                          ", ligne 3, colonne 2 : "};
  };
  const auto stock = [&](const char* nom, std::string cellule) {
    return CelluleHostile{nom, "timbres.txt", valeur, cellule + "\r\n", ", ligne 1 : "};
  };
  const auto nombre = [&](const char* nom, std::string cellule) {
    return CelluleHostile{nom, "timbres.txt", quantite, "\r\n" + cellule + "\r\n", ", ligne 3 : "};
  };
  const std::string nul = std::string("3") + '\0' + ",47";
  const std::string binaire = "\x01\x02\xff\xfe\x7f\x1b[0m";
  return {
      tarif("PrixNan", "nan"),
      tarif("PrixInf", "inf"),
      tarif("PrixNegatif", "-3,47"),
      tarif("Prix1e308", "1e308"),
      tarif("PrixOctetNul", nul),
      tarif("PrixBinaire", binaire),
      tarif("PrixDemesure", "99999999999999999999"),
      stock("ValeurNan", "nan"),
      stock("ValeurInf", "inf"),
      stock("ValeurNegative", "-3.47"),
      stock("Valeur1e308", "1e308"),
      stock("ValeurOctetNul", std::string("0") + '\0' + ".53"),
      stock("ValeurBinaire", binaire),
      nombre("QuantiteNegative", "-5"),
      nombre("QuantiteQuiDeborde", "99999999999999999999"),
      nombre("QuantiteAuDelaDeLaBorne", "100000"),
  };
}

// A data folder with the shipped files and a stock, one of them spoiled.
inline void PreparerDonnees(const DossierTemporaire& dossier, const std::string& fichier,
                            const Malformation& malformation)
{
  dossier.copierDonneesLivrees();
  dossier.ecrire("timbres.txt", StockSain);
  dossier.ecrire(fichier, malformation.fabriquer(lireFichier(dossier / fichier)));
}

} // namespace oblitrix::test
