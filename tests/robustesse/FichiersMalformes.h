// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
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

// A data folder with the shipped files and a stock, one of them spoiled.
inline void PreparerDonnees(const DossierTemporaire& dossier, const std::string& fichier,
                            const Malformation& malformation)
{
  dossier.copierDonneesLivrees();
  dossier.ecrire("timbres.txt", StockSain);
  dossier.ecrire(fichier, malformation.fabriquer(lireFichier(dossier / fichier)));
}

} // namespace oblitrix::test
