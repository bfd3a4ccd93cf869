#include "update/MiseAJour.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "tariffs/FichierTexte.h"
#include "update/ControleDonnees.h"

namespace oblitrix {

namespace fs = std::filesystem;

namespace {

bool CommencePar(std::string_view texte, std::string_view debut)
{
  if (texte.size() < debut.size())
    return false;
  return std::equal(debut.begin(), debut.end(), texte.begin(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  });
}

bool FichierExiste(const fs::path& chemin)
{
  std::error_code erreur;
  (void)fs::file_size(chemin, erreur);
  return !erreur;
}

void Supprimer(const fs::path& chemin)
{
  std::error_code ignoree;
  fs::remove(chemin, ignoree);
}

std::string RaisonConservation(VerdictDonnees verdict)
{
  switch (verdict) {
  case VerdictDonnees::Vide: return "réponse vide";
  case VerdictDonnees::PageErreur: return "page d'erreur du serveur";
  case VerdictDonnees::FormatInattendu: return "contenu qui n'a pas la forme attendue";
  case VerdictDonnees::Acceptable: break;
  }
  return {};
}

} // namespace

std::string AdresseMaj(std::string_view adresse)
{
  std::string resultat(adresse);
  if (resultat.empty() || resultat.back() != '/')
    resultat += '/';
  return resultat;
}

fs::path CheminNouveauProgramme(const fs::path& executable)
{
  fs::path resultat = executable;
  resultat += "2";
  return resultat;
}

MiseAJour::MiseAJour(ConfigurationMiseAJour configuration, ServicesMiseAJour services)
  : config_(std::move(configuration)), services_(services)
{
}

FinMiseAJour MiseAJour::Executer(const Identifiants& identifiants)
{
  VueMiseAJour& vue = services_.vue;
  const std::string adresse = AdresseMaj(config_.adresse);

  if (CommencePar(adresse, "HTTP://") && !services_.connexion.EstConnecte(adresse))
    return FinMiseAJour::NonConnecte;

  vue.PointeurOccupe(true);

  const fs::path description = config_.dossierDonnees / FichierDescription;
  Supprimer(description);
  TelechargerFichier(adresse + std::string(FichierDescription), description, identifiants.motDePasse,
                     identifiants.utilisateur);
  if (!FichierExiste(description))
    return Terminer();

  vue.Legende(std::string(LegendeRecherche));

  const Resultat<std::string> octets = LireOctets(description);
  const DescriptionMaj maj(octets ? std::string_view(*octets) : std::string_view());
  if (maj.Refusee()) {
    vue.Legende(std::string(LegendeFin));
    vue.Message(std::string(MessageRefus), std::string(TitreMajImpossible));
    vue.PointeurOccupe(false);
    return FinMiseAJour::Refusee;
  }
  if (!maj.Lisible()) {
    vue.Legende(std::string(LegendeFin));
    vue.PointeurOccupe(false);
    return FinMiseAJour::DescriptionIllisible;
  }

  const bool programmePerime = maj.ProgrammePerime(config_.versionAppli);
  if (programmePerime || maj.TarifsPerimes(services_.donnees.DateTarifs()))
    RemplacerDonnees(adresse, identifiants);

  if (programmePerime) {
    if (!config_.installerProgramme)
      vue.NouvelleVersion(maj.VersionOfferte());
    else if (InstallerProgramme(adresse, identifiants))
      return FinMiseAJour::ProgrammeRemplace;
  }
  return Terminer();
}

bool MiseAJour::TelechargerFichier(const std::string& adresse, const fs::path& chemin,
                                   const std::string& motDePasse, const std::string& utilisateur)
{
  const ReponseTransfert reponse = TelechargerAvecReprise(adresse, motDePasse, utilisateur);
  const std::string_view octets =
    reponse.issue == IssueTransfert::Reponse ? std::string_view(reponse.corps) : std::string_view();
  // A failed write leaves the file as it was: absent, since the callers delete it first.
  (void)EcrireOctetsAtomiquement(chemin, octets);
  return FichierExiste(chemin);
}

ReponseTransfert MiseAJour::TelechargerAvecReprise(const std::string& adresse, const std::string& motDePasse,
                                                   const std::string& utilisateur)
{
  // An empty credential leaves the previous one in place.
  if (!motDePasse.empty())
    identifiantsTransfert_.motDePasse = motDePasse;
  if (!utilisateur.empty())
    identifiantsTransfert_.utilisateur = utilisateur;
  ReponseTransfert reponse = services_.transfert.Telecharger(adresse, identifiantsTransfert_);
  if (reponse.issue == IssueTransfert::DelaiDepasse)
    reponse = services_.transfert.Telecharger(adresse, identifiantsTransfert_);
  return reponse;
}

void MiseAJour::RemplacerDonnees(const std::string& adresse, const Identifiants& identifiants)
{
  for (const std::string_view nomVue : FichiersDonneesMaj) {
    const std::string nom(nomVue);
    identifiantsTransfert_ = identifiants;
    const ReponseTransfert reponse = services_.transfert.Telecharger(adresse + nom, identifiantsTransfert_);

    // Anything but a real answer of the right kind keeps the local file: replacing a table by an
    // error page would leave the program unable to start.
    if (reponse.issue != IssueTransfert::Reponse) {
      services_.vue.FichierConserve(nom, reponse.issue == IssueTransfert::DelaiDepasse
                                           ? "pas de réponse du serveur dans le délai"
                                           : "serveur injoignable");
      continue;
    }
    if (reponse.statutHttp >= 400) {
      services_.vue.FichierConserve(nom, "erreur " + std::to_string(reponse.statutHttp) + " du serveur");
      continue;
    }
    const VerdictDonnees verdict = ControlerDonnees(nom, reponse.corps);
    if (verdict != VerdictDonnees::Acceptable) {
      services_.vue.FichierConserve(nom, RaisonConservation(verdict));
      continue;
    }
    const Statut ecrit = EcrireOctetsAtomiquement(config_.dossierDonnees / nom, reponse.corps + "\r\n");
    if (ecrit)
      services_.vue.FichierRemplace(nom);
    else
      services_.vue.FichierConserve(nom, ecrit.erreur().message);
  }
}

bool MiseAJour::InstallerProgramme(const std::string& adresse, const Identifiants& identifiants)
{
  VueMiseAJour& vue = services_.vue;
  vue.Legende(std::string(LegendeExecutable));

  const fs::path nouveau = CheminNouveauProgramme(config_.executable);
  Supprimer(nouveau);
  const std::string adresseProgramme = adresse + std::string(ProgrammeDistant);
  if (!TelechargerFichier(adresseProgramme, nouveau, identifiants.motDePasse, identifiants.utilisateur))
    return false;

  const Resultat<std::string> contenu = LireOctets(nouveau);
  if (!contenu || contenu->empty()) {
    Supprimer(nouveau);
    vue.Message(std::string(MessageNonTelechargee), std::string(TitreMajImpossible));
    return false;
  }
  const ReponseTransfert signature =
    TelechargerAvecReprise(adresseProgramme + ".sig", identifiants.motDePasse, identifiants.utilisateur);
  const bool authentique = signature.issue == IssueTransfert::Reponse && signature.statutHttp < 400 &&
                           services_.signature.SignatureValide(*contenu, signature.corps);
  if (!authentique) {
    Supprimer(nouveau);
    vue.Message(std::string(MessageNonAuthentique), std::string(TitreMajImpossible));
    return false;
  }

  std::error_code erreur;
  fs::permissions(nouveau, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                  fs::perm_options::add, erreur);

  // The program hands over only once its own data are safe.
  if (!services_.donnees.PreparerFin())
    return false;
  if (!services_.processus.Demarrer(nouveau, {"/U"})) {
    vue.Message(std::string(MessageNonLancee), std::string(TitreMajImpossible));
    return false;
  }
  vue.PointeurOccupe(false);
  services_.processus.Terminer();
  return true;
}

FinMiseAJour MiseAJour::Terminer()
{
  const Statut relues = services_.donnees.RelireDonnees();
  services_.vue.Legende(std::string(LegendeFin));
  services_.vue.PointeurOccupe(false);
  if (!relues)
    services_.vue.Message(relues.erreur().message, relues.erreur().titre);
  return FinMiseAJour::Terminee;
}

} // namespace oblitrix
