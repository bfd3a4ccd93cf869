#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Fabrique le son de clic des commandes : resources/sons/clic.wav.

Un bref bruit qui s'éteint vite, doublé d'une petite résonance pour qu'il
sonne comme une touche et non comme un souffle. PCM 8 bits non signé, mono,
11025 Hz, 1704 octets d'échantillons. Le générateur pseudo-aléatoire est
écrit ici pour que le fichier soit identique d'une version de Python à
l'autre.
"""

import math
import pathlib
import struct
import sys

FREQUENCE = 11025
NOMBRE_ECHANTILLONS = 1704


class Congruentiel:
    """Générateur linéaire congruentiel (constantes de Numerical Recipes)."""

    def __init__(self, graine: int) -> None:
        self.etat = graine & 0xFFFFFFFF

    def suivant(self) -> float:
        self.etat = (1664525 * self.etat + 1013904223) & 0xFFFFFFFF
        return self.etat / 0x80000000 - 1.0


def echantillons() -> bytes:
    hasard = Congruentiel(0x0B117)
    precedent = 0.0
    octets = bytearray()
    for n in range(NOMBRE_ECHANTILLONS):
        t = n / FREQUENCE
        # Attaque de 1 ms puis décroissance rapide : le clic tient en 30 ms.
        attaque = min(1.0, t / 0.001)
        enveloppe_bruit = attaque * math.exp(-t / 0.006)
        enveloppe_ton = attaque * math.exp(-t / 0.012)
        bruit = hasard.suivant()
        # Différence première : retire le grave du bruit, le clic reste net.
        aigu = bruit - 0.6 * precedent
        precedent = bruit
        ton = math.sin(2 * math.pi * 1750 * t)
        valeur = 0.55 * enveloppe_bruit * aigu + 0.35 * enveloppe_ton * ton
        valeur = max(-1.0, min(1.0, valeur))
        octets.append(128 + round(valeur * 127))
    return bytes(octets)


def wav(donnees: bytes) -> bytes:
    canaux, bits = 1, 8
    octets_par_bloc = canaux * bits // 8
    format_ = struct.pack("<HHIIHH", 1, canaux, FREQUENCE,
                          FREQUENCE * octets_par_bloc, octets_par_bloc, bits)
    corps = (b"WAVE" + b"fmt " + struct.pack("<I", len(format_)) + format_
             + b"data" + struct.pack("<I", len(donnees)) + donnees)
    return b"RIFF" + struct.pack("<I", len(corps)) + corps


def main() -> int:
    racine = pathlib.Path(__file__).resolve().parent.parent
    cible = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else racine / "resources" / "sons" / "clic.wav"
    donnees = echantillons()
    assert len(donnees) == NOMBRE_ECHANTILLONS
    cible.parent.mkdir(parents=True, exist_ok=True)
    cible.write_bytes(wav(donnees))
    print(f"{cible} : {len(donnees)} octets d'échantillons")
    return 0


if __name__ == "__main__":
    sys.exit(main())
