// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/DossierDonnees.h"
#include "base/Nombres.h"
#include "support/DossierTemporaire.h"
#include "tariffs/Affranchissement.h"
#include "tariffs/Destinations.h"
#include "tariffs/Tarifs.h"

#include <gtest/gtest.h>
#include <map>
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
      {"Royaume-Uni", {"Royaume-Uni", "?", "A", "", "LSA"}}};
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
  EXPECT_EQ(vues, 3);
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
  a.ClicFormat(Format::Colis);
  a.ClicEnvoi(Envoi::Rapide);
  a.ClicRecommande(true);
  a.ClicNiveau(1);
  EXPECT_EQ(a.Prix(), "9,89"); // 5,49 + 4,40
}

} // namespace
} // namespace oblitrix
