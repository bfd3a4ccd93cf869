#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads the running Oblitrix window through the accessibility tree (AT-SPI), as a screen reader
would: finds the weight field by its name, types 50 into it and reads the price back, then
launches the search and reads the solutions as a table, its column headers and the cells of
its first row, then the solution's figures under their captions; the close picture is a
button."""
import sys
import time

import pyatspi

ENTETES_SOLUTIONS = ["Valeur", "Nombre", "Catégories"]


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


def attendre(condition, attente=10.0):
    fin = time.monotonic() + attente
    while time.monotonic() < fin:
        if condition():
            return True
        time.sleep(0.2)
    return condition()


def verifier_prix(poids, prix):
    avant = texte(prix)
    poids.queryEditableText().setTextContents("50")
    attendre(lambda: texte(prix) != avant)
    print(f"Poids = {texte(poids)} g, Coût = {texte(prix)} € (avant : {avant} €)")
    if texte(poids) != "50" or texte(prix) in ("", avant):
        return "le prix n'a pas suivi le poids saisi par l'accessibilité"
    return None


def verifier_solutions(app, solutions):
    """The solutions are a table with its column headers; a row reads as its cells."""
    lancer = chercher(app, "Lancer le calcul des solutions", (pyatspi.ROLE_PUSH_BUTTON,))
    actions = lancer.queryAction()
    noms = [actions.getName(i) for i in range(actions.nActions)]
    actions.doAction(noms.index("Press") if "Press" in noms else 0)
    table = solutions.queryTable()
    if not attendre(lambda: table.nRows > 0):
        return "aucune solution dans la table après le lancement"
    entetes = [table.getColumnHeader(c).name for c in range(table.nColumns)]
    print(f"Solutions : {table.nRows} lignes, colonnes {entetes}")
    if entetes != ENTETES_SOLUTIONS:
        return f"en-têtes de colonnes {entetes}, attendus {ENTETES_SOLUTIONS}"
    cellules = [table.getAccessibleAt(0, c) for c in range(table.nColumns)]
    lues = [cellule.name for cellule in cellules]
    print("Première solution : " + ", ".join(f"{e} {v}" for e, v in zip(entetes, lues)))
    if any(not valeur for valeur in lues) or "," not in lues[0]:
        return f"cellules de la première ligne mal lues : {lues}"
    roles = {cellule.getRole() for cellule in cellules}
    if not roles <= {pyatspi.ROLE_TABLE_CELL, pyatspi.ROLE_LABEL}:
        return f"cellules de rôles inattendus : {roles}"
    return None


def verifier_chiffres(app):
    """Each figure of the solution reads as its caption (name) and its value (description)."""
    for legende in ("Total de cette solution", "Perte sur cette solution",
                    "Poids maximum possible"):
        noeud = chercher(app, legende, (pyatspi.ROLE_LABEL,))
        if noeud is None:
            return f"« {legende} » introuvable"
        print(f"{legende} : {noeud.description}")
        if not noeud.description or not any(c.isdigit() for c in noeud.description):
            return f"« {legende} » lu sans sa valeur ({noeud.description!r})"
    return None


def main():
    app = application("oblitrix")
    if app is None:
        print("ÉCHEC : le programme n'apparaît pas dans l'arbre d'accessibilité")
        return 1
    champs = (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY)
    poids = chercher(app, "Poids", champs)
    prix = chercher(app, "Coût", champs)
    solutions = chercher(app, "Solutions d'affranchissement", (pyatspi.ROLE_TABLE,))
    manquants = [n for n, v in (("Poids", poids), ("Coût", prix),
                                ("Solutions d'affranchissement", solutions)) if v is None]
    attendus = [
        ("Outre-Mer", (pyatspi.ROLE_COMBO_BOX,)),
        ("International", (pyatspi.ROLE_COMBO_BOX,)),
        ("Détail de la solution", (pyatspi.ROLE_TABLE,)),
        ("Lettre", (pyatspi.ROLE_RADIO_BUTTON,)),
        ("Colis", (pyatspi.ROLE_PUSH_BUTTON,)),
        ("France métropolitaine", (pyatspi.ROLE_PUSH_BUTTON,)),
        ("Lancer le calcul des solutions", (pyatspi.ROLE_PUSH_BUTTON,)),
        ("Fermer", (pyatspi.ROLE_PUSH_BUTTON,)),
    ]
    for nom, roles in attendus:
        if chercher(app, nom, roles) is None:
            manquants.append(nom)
    if manquants:
        print("ÉCHEC : introuvables par leur nom : " + ", ".join(manquants))
        return 1

    verifications = (verifier_prix(poids, prix), verifier_solutions(app, solutions),
                     verifier_chiffres(app))
    echecs = [e for e in verifications if e]
    for echec in echecs:
        print("ÉCHEC : " + echec)
    print(f"{len(verifications) - len(echecs)} passed, {len(echecs)} failed")
    return 1 if echecs else 0


if __name__ == "__main__":
    sys.exit(main())
