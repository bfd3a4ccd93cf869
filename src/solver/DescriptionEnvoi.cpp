// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/DescriptionEnvoi.h"

#include "base/Nombres.h"
#include "tariffs/Affranchissement.h"

namespace oblitrix {

EnvoiJournal DescriptionEnvoi(const Affranchissement& a)
{
  const ObjetPostal& objet = a.objet();
  EnvoiJournal envoi;
  envoi.format = objet.format == Format::Colis ? "Colis" : "Lettre";
  envoi.destination = objet.pays == Pays::France ? "France" : a.DestinationChoisie().Nom;
  switch (objet.envoi) {
  case Envoi::Rapide:
    envoi.service = "Rapide";
    break;
  case Envoi::Economique:
    envoi.service = "Économique";
    break;
  case Envoi::Option2:
    envoi.service = a.LegendeOption2();
    break;
  case Envoi::Suivie:
    envoi.service = "Suivie";
    break;
  }
  if (objet.recommande && a.FrameRecommandeVisible()) {
    envoi.service += " R" + std::to_string(objet.indexNiveau + 1);
  }
  envoi.poids = a.poidsLu().grammes;
  envoi.prix = ValeurNumerique(a.Prix());
  return envoi;
}

} // namespace oblitrix
