#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads the running Oblitrix window through the accessibility tree (AT-SPI), as a screen
reader would: finds the weight field by its name, types 50 into it, and reads the price back."""
import sys
import time

import pyatspi


def application(nom, attente=20.0):
    fin = time.monotonic() + attente
    while time.monotonic() < fin:
        bureau = pyatspi.Registry.getDesktop(0)
        for i in range(bureau.childCount):
            app = bureau.getChildAtIndex(i)
            if app is not None and app.name == nom:
                return app
        time.sleep(0.5)
    return None


def chercher(racine, nom, roles):
    return pyatspi.utils.findDescendant(racine, lambda n: n.name == nom and n.getRole() in roles)


def texte(noeud):
    t = noeud.queryText()
    return t.getText(0, t.characterCount)


def main():
    app = application("oblitrix")
    if app is None:
        print("ÉCHEC : le programme n'apparaît pas dans l'arbre d'accessibilité")
        return 1
    champs = (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY)
    poids = chercher(app, "Poids", champs)
    prix = chercher(app, "Coût", champs)
    manquants = [n for n, v in (("Poids", poids), ("Coût", prix)) if v is None]
    attendus = [
        ("Outre-Mer", (pyatspi.ROLE_COMBO_BOX,)),
        ("International", (pyatspi.ROLE_COMBO_BOX,)),
        ("Solutions d'affranchissement", (pyatspi.ROLE_TABLE,)),
        ("Détail de la solution", (pyatspi.ROLE_TABLE,)),
        ("Lettre", (pyatspi.ROLE_RADIO_BUTTON,)),
        ("Colis", (pyatspi.ROLE_PUSH_BUTTON,)),
        ("France métropolitaine", (pyatspi.ROLE_PUSH_BUTTON,)),
        ("Lancer le calcul des solutions", (pyatspi.ROLE_PUSH_BUTTON,)),
    ]
    for nom, roles in attendus:
        if chercher(app, nom, roles) is None:
            manquants.append(nom)
    if manquants:
        print("ÉCHEC : introuvables par leur nom : " + ", ".join(manquants))
        return 1

    avant = texte(prix)
    poids.queryEditableText().setTextContents("50")
    fin = time.monotonic() + 10
    while time.monotonic() < fin and texte(prix) == avant:
        time.sleep(0.2)
    print(f"Poids = {texte(poids)} g, Coût = {texte(prix)} € (avant : {avant} €)")
    if texte(poids) != "50" or texte(prix) in ("", avant):
        print("ÉCHEC : le prix n'a pas suivi le poids saisi par l'accessibilité")
        return 1
    print("1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
