#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the six shipped data files (Windows-1252, CR LF) from the La Poste 2026 figures.

An unknown price is written 0,00: the program then says the service is unavailable.
Run from anywhere: python3 data/generer-donnees.py
"""
from decimal import Decimal
from pathlib import Path
import unicodedata

DOSSIER = Path(__file__).resolve().parent
DATE = "Tarifs La Poste au 1er janvier 2026"
ZERO = Decimal("0")


def prix(d):
    return f"{d:.2f}".replace(".", ",")


def ecrire(nom, lignes):
    (DOSSIER / nom).write_bytes("".join(l + "\r\n" for l in lignes).encode("cp1252"))


def tableau(nom, titres, poids, colonnes):
    lignes = [DATE, "\t".join(titres)]
    for i, p in enumerate(poids):
        lignes.append("\t".join([str(p)] + [prix(c[i]) for c in colonnes]))
    ecrire(nom, lignes)


def d(*valeurs):
    return [Decimal(v.replace(",", ".")) if isinstance(v, str) else Decimal(v) for v in valeurs]


# --- letters: brackets 20, 100, 250, 500, 1000, 2000 g ---
LETTRES = [20, 100, 250, 500, 1000, 2000]
rien = [ZERO] * len(LETTRES)
services_plus = d("3,47", "4,57", "5,78", "8,10", "10,35", "12,01")
suivie = d("2,02", "3,60", "5,74", "7,91", "9,79", "11,64")
verte = d("1,52", "3,10", "5,24", "7,41", "9,29", "11,14")
# One zone since January 2024. 100 to 500 g agree with the tracked grid minus its 2,80
# supplement; 1 kg and 2 kg are not known.
internationale = d("2,25", "4,85", "11,65", "16,60", 0, 0)
suivie_internationale = d("5,05", "7,65", "14,45", "19,40", "34,50", "34,50")


def outre_mer(france):
    # Up to 100 g the metropolitan price; the supplement above it is not known.
    return [p if poids <= 100 else ZERO for p, poids in zip(france, LETTRES)]


tableau("lrapide.txt",
        ["Poids (g)", "France métropolitaine", "Zone A", "Zone B", "Outre-Mer zone 1",
         "Outre-Mer zone 2", "Suivie France", "Suivie zone A", "Suivie zone B",
         "Suivie Outre-Mer"],
        LETTRES,
        [services_plus, internationale, internationale, outre_mer(services_plus),
         outre_mer(services_plus), suivie, suivie_internationale, suivie_internationale,
         outre_mer(suivie)])
tableau("leco.txt",
        ["Poids (g)", "France métropolitaine", "Zone A", "Zone B", "Outre-Mer zone 1",
         "Outre-Mer zone 2", "Livres", "Livres LB2"],
        LETTRES, [rien] * 7)
tableau("lverte.txt",
        ["Poids (g)", "France métropolitaine", "-", "-", "Outre-Mer zone 1", "Outre-Mer zone 2"],
        LETTRES, [verte, rien, rien, outre_mer(verte), outre_mer(verte)])

# --- parcels: merged brackets ---
COLIS = [250, 500, 750, 1000, 2000, 5000, 10000, 15000, 20000, 30000]


def grille(limites, prix_):
    """Each row takes the price of the smallest bracket of its own grid that covers it."""
    sortie = []
    for poids in COLIS:
        sortie.append(next((p for l, p in zip(limites, prix_) if l >= poids), ZERO))
    return sortie


france = grille([250, 500, 750, 1000, 2000, 5000, 10000, 15000, 30000],
                d("5,49", "7,59", "9,29", "9,59", "11,19", "17,39", "25,29", "31,99", "39,59"))
MONDE = [500, 1000, 2000, 5000, 10000, 15000, 30000]
MONDE_20 = [500, 1000, 2000, 5000, 10000, 15000, 20000]
om1 = grille(MONDE, d("12,02", "19,00", "25,89", "38,90", "62,32", "130,20", "143,02"))
om2 = grille(MONDE, d("12,21", "18,95", "33,49", "55,96", "109,58", "249,99", "287,23"))
om_eco = grille(MONDE, d("8,41", "11,73", "14,77", "24,80", "39,24", "79,42", "91,53"))
zone_a = grille(MONDE, d("14,99", "19,39", "22,19", "28,59", "46,99", "67,99", "87,99"))
zone_b = grille(MONDE_20, d("23,79", "28,39", "31,09", "39,89", "66,09", "89,59", "109,49"))
zone_c = grille(MONDE_20, d("35,19", "39,19", "53,99", "78,69", "148,99", "210,79", "256,89"))


def plus(base, supplement):
    # No registration where the parcel itself is not sent.
    return [p + Decimal(supplement) if p != ZERO else ZERO for p in base]


tableau("crapide.txt",
        ["Poids (g)", "France métropolitaine", "Zone A", "Zone B", "Zone C", "Outre-Mer zone 1",
         "Outre-Mer zone 2", "R1 (50 €)", "R2 (200 €)", "OM11", "OM12", "OM21", "OM22"],
        COLIS,
        [france, zone_a, zone_b, zone_c, om1, om2, plus(france, "2.90"), plus(france, "4.40"),
         plus(om1, "2.90"), plus(om1, "4.40"), plus(om2, "2.90"), plus(om2, "4.40")])
rien_colis = [ZERO] * len(COLIS)
tableau("ceco.txt",
        ["Poids (g)", "France métropolitaine", "Zone A", "Zone B", "Zone C", "Outre-Mer zone 1",
         "Outre-Mer zone 2"],
        COLIS, [rien_colis] * 4 + [om_eco, om_eco])

# --- destinations: name, CodeColis, CodeLettre, CodeLivres, CodeSuivie ---
OM1 = ["Guadeloupe", "Martinique", "Guyane", "La Réunion", "Mayotte",
       "Saint-Pierre-et-Miquelon", "Saint-Martin", "Saint-Barthélemy"]
OM2 = ["Nouvelle-Calédonie", "Polynésie française", "Wallis-et-Futuna",
       "Terres australes et antarctiques françaises"]
ZONE_A = ["Allemagne", "Autriche", "Belgique", "Bulgarie", "Chypre", "Croatie", "Danemark",
          "Espagne", "Estonie", "Finlande", "Grèce", "Hongrie", "Irlande", "Italie", "Lettonie",
          "Lituanie", "Luxembourg", "Malte", "Pays-Bas", "Pologne", "Portugal",
          "République tchèque", "Roumanie", "Slovaquie", "Slovénie", "Suède", "Suisse"]
# Zone B is the rest of Europe: Liechtenstein and the Vatican are neither in the European Union
# nor Switzerland, the only zone A countries.
ZONE_B = ["Norvège", "Islande", "Serbie", "Ukraine", "Turquie", "Albanie",
          "Bosnie-Herzégovine", "Macédoine du Nord", "Monténégro", "Moldavie", "Saint-Marin",
          "Biélorussie", "Kosovo", "Liechtenstein", "Vatican (État de la Cité du)",
          "Algérie", "Maroc", "Tunisie"]
ZONE_C = ["États-Unis", "Canada", "Mexique", "Brésil", "Argentine", "Chili", "Colombie", "Pérou",
          "Cuba", "Haïti", "République dominicaine", "Japon", "Chine", "Corée du Sud", "Inde",
          "Indonésie", "Thaïlande", "Viêt Nam", "Philippines", "Malaisie", "Singapour",
          "Australie", "Nouvelle-Zélande", "Israël", "Liban", "Égypte", "Arabie saoudite",
          "Émirats arabes unis", "Qatar", "Jordanie", "Pakistan", "Bangladesh", "Sri Lanka",
          "Cambodge", "Sénégal", "Côte d'Ivoire", "Mali", "Burkina Faso", "Niger", "Cameroun",
          "Gabon", "Congo", "République démocratique du Congo", "Madagascar", "Maurice",
          "Comores", "Djibouti", "Bénin", "Togo", "Guinée", "Mauritanie", "Tchad",
          "Afrique du Sud", "Kenya", "Éthiopie", "Nigeria", "Ghana", "Rwanda", "Seychelles",
          "Taïwan", "Hong Kong", "Kazakhstan", "Géorgie", "Arménie",
          # Russia is outside zone B (Eastern Europe without Russia).
          "Russie"]


def cle(nom):
    sans_accents = unicodedata.normalize("NFD", nom).encode("ascii", "ignore").decode()
    return sans_accents.lower()


lignes = []
for nom in OM1:
    lignes.append("\t".join([nom, "OM1", "OM1", "", "LSO"]))
for nom in OM2:
    lignes.append("\t".join([nom, "OM2", "OM2", "", "LSO"]))
# A zone code designates column (character code) - 63: "@" is column 1, the France column,
# for letters and parcels alike, and "?" column 0, which has no price. The tracked code "LS"
# already designates the France tracked column.
FRANCE = "@"
SANS_PRIX = "?"
# La Poste charges the domestic prices to these two, for letters and Colissimo alike.
TARIF_FRANCE = ["Andorre", "Monaco"]
# The United Kingdom's parcels cost more than zone A, by an amount the sources disagree on:
# refused until a verified grid is known. Its letters stay in the single international zone.
COLIS_SANS_PRIX = ["Royaume-Uni"]
etrangers = [(n, "A", "A", "LSA") for n in ZONE_A] + [(n, "B", "A", "LSB") for n in ZONE_B] + \
    [(n, "C", "A", "LSB") for n in ZONE_C] + \
    [(n, FRANCE, FRANCE, "LS") for n in TARIF_FRANCE] + \
    [(n, SANS_PRIX, "A", "LSA") for n in COLIS_SANS_PRIX]
assert len({e[0] for e in etrangers}) == len(etrangers)
for nom, colis, lettre, suivi in sorted(etrangers, key=lambda e: cle(e[0])):
    lignes.append("\t".join([nom, colis, lettre, "", suivi]))
ecrire("Destinations.txt", lignes)
