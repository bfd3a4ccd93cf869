// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/DossierDonnees.h"
#include "base/Nombres.h"
#include "support/DossierTemporaire.h"
#include "tariffs/Affranchissement.h"
#include "tariffs/CodesPermanents.h"
#include "tariffs/Destinations.h"
#include "tariffs/Tarifs.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>

namespace oblitrix {
namespace {

using test::dossierDonneesLivrees;
using test::DossierTemporaire;
using test::lireFichier;

class DonneesLivrees : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(tarifs.Lirelestarifs(dossierDonneesLivrees()));
    const Resultat<Avertissements> lu = destinations.LireLesDestinations(dossierDonneesLivrees());
    ASSERT_TRUE(lu);
    EXPECT_TRUE(lu->empty());
  }

  Tarifs tarifs;
  Destinations destinations;
};

TEST_F(DonneesLivrees, ChaqueTableauALesColonnesDeSesRoles)
{
  const struct
  {
    NomTableau nom;
    int colonnes;
  } roles[] = {{NomTableau::GrilleLettreR, 10},
               {NomTableau::GrilleLettreE, 8},
               {NomTableau::GrilleLettreV, 6},
               {NomTableau::GrilleColisR, 7},
               {NomTableau::GrilleColisE, 7}};
  for (const auto& role : roles) {
    const TableauTarifs& t = tarifs.tableau(role.nom);
    EXPECT_GE(t.colonnes(), role.colonnes) << NomDuTableau(role.nom);
    // Increasing whole limits, and no empty cell in the brackets.
    double precedente = 0;
    for (int r = 1; r < t.lignes(); ++r) {
      const double limite = ValeurNumerique(t.cellule(r, 0));
      EXPECT_GT(limite, precedente) << NomDuTableau(role.nom) << " ligne " << r;
      precedente = limite;
      for (int c = 1; c < t.colonnes(); ++c) {
        EXPECT_FALSE(t.cellule(r, c).empty()) << NomDuTableau(role.nom) << " " << r << "," << c;
      }
    }
  }
  EXPECT_EQ(tarifs.Datetarif, "Tarifs La Poste au 1er janvier 2026");
}

TEST_F(DonneesLivrees, LesFichiersSontDejaSousLeurFormeEcrite)
{
  DossierTemporaire dossier;
  ASSERT_TRUE(tarifs.SauverLesTarifs(dossier.chemin(), destinations.GrilleDestinations));
  for (std::string_view nom : FichiersDonnees) {
    EXPECT_EQ(lireFichier(dossier / nom), lireFichier(dossierDonneesLivrees() / nom)) << nom;
  }
}

TEST_F(DonneesLivrees, CodesDeZoneDansLesColonnesPrevues)
{
  EXPECT_GE(destinations.ComboDomTom.size(), 12u);
  EXPECT_GE(destinations.ComboInternational.size(), 26u + 15u + 50u);
  // Andorre and Monaco take the France columns ("@" is column 1, "LS" the France tracked
  // column); the United Kingdom's parcels have no price ("?" is column 0).
  const std::map<std::string, Destination> particulieres = {
      {"Andorre", {"Andorre", "@", "@", "", "LS"}},
      {"Monaco", {"Monaco", "@", "@", "", "LS"}},
      {"Royaume-Uni", {"Royaume-Uni", "?", "A", "", "LSA"}},
      // The zones of data/README.md: rest of Europe in B, Russia in C.
      {"Russie", {"Russie", "C", "A", "", "LSB"}},
      {"Biélorussie", {"Biélorussie", "B", "A", "", "LSB"}},
      {"Liechtenstein", {"Liechtenstein", "B", "A", "", "LSB"}},
      {"Vatican (État de la Cité du)", {"Vatican (État de la Cité du)", "B", "A", "", "LSB"}},
      {"Kosovo", {"Kosovo", "B", "A", "", "LSB"}}};
  int vues = 0;
  for (const Destination& d : destinations.ComboInternational) {
    if (const auto p = particulieres.find(d.Nom); p != particulieres.end()) {
      EXPECT_EQ(d, p->second);
      ++vues;
      continue;
    }
    ASSERT_FALSE(d.CodeColis.empty()) << d.Nom;
    EXPECT_TRUE(d.CodeColis == "A" || d.CodeColis == "B" || d.CodeColis == "C") << d.Nom;
    EXPECT_TRUE(d.CodeLettre == "A" || d.CodeLettre == "B") << d.Nom;
    EXPECT_TRUE(d.CodeSuivie == "LSA" || d.CodeSuivie == "LSB") << d.Nom;
  }
  EXPECT_EQ(vues, 8);
  for (const Destination& d : destinations.ComboDomTom) {
    EXPECT_EQ(d.CodeLettre, d.CodeColis) << d.Nom;
  }
}

TEST_F(DonneesLivrees, DeuxNiveauxDeRecommandeProposes)
{
  EXPECT_EQ(tarifs.ChoixR[0], (ChoixNiveau{"R1 ", "50 €", true}));
  EXPECT_EQ(tarifs.ChoixR[1], (ChoixNiveau{"R2 ", "200 €", true}));
  EXPECT_FALSE(tarifs.ChoixR[2].visible);
  EXPECT_FALSE(tarifs.ChoixR[4].visible);
}

TEST_F(DonneesLivrees, QuelquesPrixConnus)
{
  PlateformeMuette plateforme;
  Affranchissement a(tarifs, destinations, plateforme);
  a.CalculerLeTarif();
  EXPECT_EQ(a.Prix(), "3,47");
  EXPECT_EQ(a.zone().Libelsoluce[5].texte, "20 grammes");
  a.ClicEnvoi(Envoi::Option2);
  EXPECT_EQ(a.Prix(), "1,52");
  a.ClicEnvoi(Envoi::Economique);
  EXPECT_EQ(a.Prix(), "Inconnu");
  EXPECT_EQ(a.zone().Label15, "Affranchissement économique impossible");
  EXPECT_EQ(a.zone().RaisonRefus,
            "La Poste ne vend plus de lettre économique (Ecopli) depuis le 1er janvier 2023.");
  // Monaco and Andorre take the Lettre verte at France's price; books abroad are withdrawn.
  for (const char* pays : {"Monaco", "Andorre", "Allemagne"}) {
    SCOPED_TRACE(pays);
    const auto i =
        std::find_if(destinations.ComboInternational.begin(), destinations.ComboInternational.end(),
                     [pays](const Destination& d) { return d.Nom == pays; });
    ASSERT_NE(i, destinations.ComboInternational.end());
    a.ChoisirInternational(static_cast<int>(i - destinations.ComboInternational.begin()));
    a.ClicEnvoi(Envoi::Option2);
    if (std::string(pays) == "Allemagne") {
      EXPECT_EQ(a.LegendeOption2(), "Livre");
      EXPECT_EQ(a.Prix(), "Inconnu");
      EXPECT_EQ(a.zone().Label15, "Affranchissement des livres impossible");
      EXPECT_EQ(a.RaisonDuRefus(), Affranchissement::Refus::ServiceRetire);
    } else {
      EXPECT_EQ(a.LegendeOption2(), "Verte");
      EXPECT_EQ(a.Prix(), "1,52");
    }
  }
  a.ClicPays(Pays::France);
  a.ClicFormat(Format::Colis);
  a.ClicEnvoi(Envoi::Rapide);
  a.ClicRecommande(true);
  a.ClicNiveau(1);
  EXPECT_EQ(a.Prix(), "9,89"); // 5,49 + 4,40
}

// Every permanent kind, valued with the shipped tariffs and with the same tariffs after a rise
// of the letters: the stamps without value follow the service La Poste takes them for.
TEST_F(DonneesLivrees, ChaqueTimbrePermanentVautCeQuIlAffranchit)
{
  Tarifs hausse = tarifs;
  const struct
  {
    TableauTarifs* tableau;
    int ligne;
    int colonne;
    const char* prix;
  } nouveauxPrix[] = {{&hausse.GrilleLettreV, 1, 1, "1,70"}, {&hausse.GrilleLettreV, 2, 1, "3,40"},
                      {&hausse.GrilleLettreV, 3, 1, "5,60"}, {&hausse.GrilleLettreR, 1, 1, "3,80"},
                      {&hausse.GrilleLettreR, 1, 2, "2,40"}, {&hausse.GrilleLettreR, 1, 3, "2,40"}};
  for (const auto& p : nouveauxPrix) {
    p.tableau->fixerCellule(p.ligne, p.colonne, p.prix);
  }
  const struct
  {
    const char* code;
    double livre;
    double apresHausse;
  } cas[] = {
      {"[20EF]", 1.05, 1.05}, // grey: no Ecopli price, the lowest value given for it
      {"[20VF]", 1.52, 1.70}, {"[20PF]", 1.52, 1.70}, // red: a Lettre verte of its weight
      {"[20PE]", 2.25, 2.40}, {"[20PM]", 2.25, 2.40},  {"[50VF]", 3.10, 3.40},
      {"[50PF]", 3.10, 3.40}, {"[100PF]", 3.10, 3.40}, {"[250PF]", 5.24, 5.60},
      {"[20SP]", 3.47, 3.80}, {"[20LI]", 2.25, 2.40},
  };
  std::set<std::string> vus;
  for (const auto& c : cas) {
    Avertissements avertissements;
    EXPECT_DOUBLE_EQ(ValeurDuCode(c.code, tarifs, avertissements), c.livre) << c.code;
    EXPECT_DOUBLE_EQ(ValeurDuCode(c.code, hausse, avertissements), c.apresHausse) << c.code;
    EXPECT_TRUE(avertissements.empty());
    vus.insert(c.code);
  }
  for (const CodePermanent& c : CodesPermanents()) {
    EXPECT_TRUE(vus.count("[" + std::string(c.code) + "]")) << c.code << " sans valeur attendue";
  }
  EXPECT_EQ(ExplicationDuLibelle("20g prioritaire", tarifs),
            "Timbre rouge sans valeur : La Poste l'accepte comme une Lettre verte de 20 g, soit "
            "1,52 €");
}

} // namespace
} // namespace oblitrix
