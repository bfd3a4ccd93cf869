// SPDX-License-Identifier: GPL-3.0-or-later
#include "update/MiseAJour.h"

#include "base/FichierTexte.h"
#include "base/JeuDeFichiers.h"
#include "tariffs/Destinations.h"
#include "tariffs/Tarifs.h"
#include "update/ControleDonnees.h"
#include "update/Empreinte.h"
#include "update/TarifsInstalles.h"

#include <algorithm>
#include <cctype>
#include <stdlib.h>
#include <system_error>

namespace oblitrix {

namespace fs = std::filesystem;

namespace {

std::string Minuscules(std::string_view texte)
{
  std::string resultat(texte);
  for (char& c : resultat)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return resultat;
}

bool HoteLocal(std::string_view hote)
{
  if (Minuscules(hote) == "localhost" || hote == "[::1]")
    return true;
  if (hote.rfind("127.", 0) != 0)
    return false;
  return std::all_of(hote.begin(), hote.end(),
                     [](char c) { return c == '.' || (c >= '0' && c <= '9'); });
}

std::string Guillemets(std::string_view texte)
{
  return "« " + std::string(texte) + " »";
}

// A private folder beside the data, removed with what it holds when the run ends.
class DossierPreparation
{
public:
  explicit DossierPreparation(const fs::path& dossierDonnees)
  {
    std::string modele =
        (dossierDonnees / (std::string(PrefixePreparationMaj) + "XXXXXX")).string();
    if (::mkdtemp(modele.data()) != nullptr)
      chemin_ = modele;
  }
  ~DossierPreparation()
  {
    if (!chemin_.empty()) {
      std::error_code ignoree;
      fs::remove_all(chemin_, ignoree);
    }
  }
  DossierPreparation(const DossierPreparation&) = delete;
  DossierPreparation& operator=(const DossierPreparation&) = delete;

  const fs::path& chemin() const { return chemin_; }

private:
  fs::path chemin_;
};

} // namespace

std::string AdresseMaj(std::string_view adresse)
{
  std::string resultat(adresse);
  if (resultat.empty() || resultat.back() != '/')
    resultat += '/';
  return resultat;
}

NatureAdresse ExaminerAdresse(std::string_view adresse)
{
  const std::size_t separateur = adresse.find("://");
  if (separateur == std::string_view::npos)
    return NatureAdresse::Invalide;
  const std::string schema = Minuscules(adresse.substr(0, separateur));
  if (schema != "http" && schema != "https")
    return NatureAdresse::Invalide;
  const bool espace = std::any_of(adresse.begin(), adresse.end(), [](char c) {
    return static_cast<unsigned char>(c) <= ' ' || c == 0x7f || c == '\\';
  });
  if (espace)
    return NatureAdresse::Invalide;

  const std::string_view reste = adresse.substr(separateur + 3);
  const std::string_view autorite = reste.substr(0, reste.find_first_of("/?#"));
  if (autorite.empty() || autorite.find('@') != std::string_view::npos)
    return NatureAdresse::Invalide;
  std::string_view hote = autorite;
  std::string_view port;
  if (autorite.front() == '[') {
    const std::size_t fin = autorite.find(']');
    if (fin == std::string_view::npos)
      return NatureAdresse::Invalide;
    hote = autorite.substr(0, fin + 1);
    const std::string_view apres = autorite.substr(fin + 1);
    if (!apres.empty() && apres.front() != ':')
      return NatureAdresse::Invalide;
    port = apres.empty() ? apres : apres.substr(1);
  } else if (const std::size_t deuxPoints = autorite.find(':');
             deuxPoints != std::string_view::npos) {
    hote = autorite.substr(0, deuxPoints);
    port = autorite.substr(deuxPoints + 1);
    if (port.empty())
      return NatureAdresse::Invalide;
  }
  const bool portValide = port.size() <= 5 && std::all_of(port.begin(), port.end(), [](char c) {
                            return c >= '0' && c <= '9';
                          });
  if (hote.empty() || !portValide)
    return NatureAdresse::Invalide;
  if (schema == "https")
    return NatureAdresse::Chiffree;
  return HoteLocal(hote) ? NatureAdresse::ClaireLocale : NatureAdresse::ClaireDistante;
}

fs::path CheminNouveauProgramme(const fs::path& executable)
{
  fs::path resultat = executable;
  resultat += "2";
  return resultat;
}

// Passes a transfer's progress to the view, under the name of the file.
class MiseAJour::Suivi : public SuiviTransfert
{
public:
  Suivi(VueMiseAJour& vue, std::string nom) : vue_(vue), nom_(std::move(nom)) {}
  void Progression(std::int64_t recus, std::int64_t total) override
  {
    vue_.Progression(nom_, recus, total);
  }
  bool Annule() override { return vue_.AnnulationDemandee(); }

private:
  VueMiseAJour& vue_;
  std::string nom_;
};

MiseAJour::MiseAJour(ConfigurationMiseAJour configuration, ServicesMiseAJour services)
    : config_(std::move(configuration)), services_(services)
{
}

FinMiseAJour MiseAJour::Executer(const Identifiants& identifiants)
{
  VueMiseAJour& vue = services_.vue;
  adresse_ = AdresseMaj(config_.adresse);
  dossierGarde_.clear();
  tarifsGardes_.clear();

  switch (ExaminerAdresse(adresse_)) {
  case NatureAdresse::Invalide:
    vue.Message("L'adresse de mise à jour " + Guillemets(config_.adresse) +
                    " n'est pas valide : elle doit commencer par https:// suivi du nom du serveur.",
                std::string(TitreMajImpossible));
    return FinMiseAJour::AdresseInvalide;
  case NatureAdresse::ClaireDistante:
    vue.Message(
        "L'adresse de mise à jour " + Guillemets(config_.adresse) +
            " doit commencer par https:// : le mot de passe ne peut pas être envoyé en clair.",
        std::string(TitreMajImpossible));
    return FinMiseAJour::AdresseNonChiffree;
  case NatureAdresse::Chiffree:
  case NatureAdresse::ClaireLocale:
    break;
  }

  if (!services_.connexion.EstConnecte(adresse_)) {
    vue.Message(std::string(MessageNonConnecte), std::string(TitreMajImpossible));
    return FinMiseAJour::NonConnecte;
  }

  vue.PointeurOccupe(true);
  const ReponseTransfert description =
      Telecharger(std::string(FichierDescription), identifiants, true);
  vue.Legende(std::string(LegendeRecherche));
  if (description.issue != IssueTransfert::Reponse)
    return EchecDeTransfert(std::string(FichierDescription), description, false);

  const DescriptionMaj maj(description.corps);
  if (description.statutHttp == 401 || description.statutHttp == 403 || maj.Refusee())
    return Echouer(FinMiseAJour::Refusee, std::string(MessageRefus));
  if (description.statutHttp < 200 || description.statutHttp > 299)
    return Echouer(FinMiseAJour::DescriptionIllisible,
                   "Le serveur de mise à jour a répondu par l'erreur " +
                       std::to_string(description.statutHttp) + " : rien n'a été modifié.");
  if (!maj.Lisible())
    return Echouer(FinMiseAJour::DescriptionIllisible,
                   "La description de la mise à jour (" + std::string(FichierDescription) +
                       ") est illisible : rien n'a été modifié.");

  if (services_.signature.CleDisponible()) {
    const ReponseTransfert signature =
        Telecharger(std::string(FichierSignature), identifiants, true);
    if (signature.issue != IssueTransfert::Reponse)
      return EchecDeTransfert(std::string(FichierSignature), signature, false);
    if (signature.statutHttp == 401 || signature.statutHttp == 403)
      return Echouer(FinMiseAJour::Refusee, std::string(MessageRefus));
    if (signature.statutHttp != 200 ||
        !services_.signature.SignatureValide(description.corps, signature.corps))
      return Echouer(FinMiseAJour::NonAuthentique, std::string(MessageDescriptionNonSignee));
  }

  const bool programmePerime = maj.ProgrammePerime(config_.versionAppli);
  const bool tarifsPerimes = maj.TarifsPerimes(services_.donnees.DateTarifs());
  if (!programmePerime && !tarifsPerimes) {
    Terminer("Vos tarifs (" + Guillemets(services_.donnees.DateTarifs()) + ") et votre version (" +
             config_.versionAppli + ") sont à jour : rien n'a été modifié.");
    return FinMiseAJour::AJour;
  }

  const DossierPreparation preparation(config_.dossierDonnees);
  if (preparation.chemin().empty())
    return Echouer(FinMiseAJour::EcritureImpossible,
                   "La mise à jour ne peut pas être préparée : le dossier des données " +
                       config_.dossierDonnees.string() +
                       " n'accepte pas d'écriture. Rien n'a été modifié.");

  const FinMiseAJour donnees =
      RemplacerDonnees(maj, identifiants, preparation.chemin(), tarifsPerimes);
  if (donnees != FinMiseAJour::TarifsRemplaces && donnees != FinMiseAJour::TarifsModifiesGardes)
    return donnees;
  // Fetched again with a newer program, tariffs of the same date are not news.
  std::string tarifsEnPlace =
      tarifsPerimes
          ? "Les nouveaux tarifs (" + Guillemets(maj.DateTarifsOfferte()) + ") sont en place."
          : "Vos tarifs (" + Guillemets(maj.DateTarifsOfferte()) + ") sont à jour.";
  if (donnees == FinMiseAJour::TarifsModifiesGardes)
    tarifsEnPlace = tarifsGardes_;
  else if (!dossierGarde_.empty())
    tarifsEnPlace += " Vos tarifs précédents sont gardés dans le dossier " +
                     Guillemets(dossierGarde_.filename().string()) + " du dossier des données.";

  if (!programmePerime) {
    Terminer(tarifsEnPlace);
    return donnees;
  }

  const std::string annonce = "Une nouvelle version " + maj.VersionOfferte() + " est disponible";
  if (!config_.installerProgramme || !services_.signature.CleDisponible()) {
    vue.NouvelleVersion(maj.VersionOfferte());
    std::string consigne;
    if (config_.paquetDistribution)
      consigne = " : installez-la avec le gestionnaire de paquets de votre système.";
    else if (!config_.installerProgramme)
      consigne = " : la mise à jour lancée depuis la fenêtre d'Oblitrix l'installe.";
    else
      consigne = ", mais ce programme, construit sans la clé de l'éditeur, ne peut pas vérifier "
                 "son origine : "
                 "elle n'a pas été installée.";
    Terminer(tarifsEnPlace + "\n" + annonce + consigne);
    return donnees == FinMiseAJour::TarifsModifiesGardes ? donnees
                                                         : FinMiseAJour::NouvelleVersionAnnoncee;
  }

  const FinMiseAJour programme = InstallerProgramme(maj, identifiants);
  if (programme == FinMiseAJour::ProgrammeRemplace)
    return programme;
  Terminer(tarifsEnPlace);
  return programme;
}

ReponseTransfert MiseAJour::Telecharger(const std::string& nom, const Identifiants& identifiants,
                                        bool reprise)
{
  // An empty credential leaves the previous one in place.
  if (!identifiants.motDePasse.empty())
    identifiantsTransfert_.motDePasse = identifiants.motDePasse;
  if (!identifiants.utilisateur.empty())
    identifiantsTransfert_.utilisateur = identifiants.utilisateur;
  Suivi suivi(services_.vue, nom);
  ReponseTransfert reponse =
      services_.transfert.Telecharger(adresse_ + nom, identifiantsTransfert_, suivi);
  if (reprise && reponse.issue == IssueTransfert::DelaiDepasse)
    reponse = services_.transfert.Telecharger(adresse_ + nom, identifiantsTransfert_, suivi);
  return reponse;
}

FinMiseAJour MiseAJour::Echouer(FinMiseAJour fin, const std::string& texte)
{
  services_.vue.Legende(std::string(LegendeFin));
  services_.vue.PointeurOccupe(false);
  services_.vue.Message(texte, std::string(TitreMajImpossible));
  return fin;
}

FinMiseAJour MiseAJour::EchecDeTransfert(const std::string& nom, const ReponseTransfert& reponse,
                                         bool donnees)
{
  const std::string suite =
      donnees ? " : aucun tarif n'a été modifié." : " : rien n'a été modifié.";
  switch (reponse.issue) {
  case IssueTransfert::Annule:
    return Echouer(FinMiseAJour::Annulee, std::string(MessageAnnulee));
  case IssueTransfert::DelaiDepasse:
    return Echouer(FinMiseAJour::Injoignable, "Le serveur de mise à jour n'a pas envoyé " +
                                                  Guillemets(nom) + " dans le délai" + suite);
  case IssueTransfert::ReponseIncorrecte:
    return Echouer(FinMiseAJour::ReponseIncorrecte,
                   "La réponse du serveur pour " + Guillemets(nom) +
                       " est incorrecte (coupée, trop volumineuse, renvoyée vers un autre serveur "
                       "ou certificat refusé)" +
                       suite);
  case IssueTransfert::Echec:
  case IssueTransfert::Reponse:
    break;
  }
  return Echouer(FinMiseAJour::Injoignable, "Le serveur de mise à jour ne répond pas (" + adresse_ +
                                                ") : vérifiez la connexion à internet" + suite);
}

FinMiseAJour MiseAJour::RemplacerDonnees(const DescriptionMaj& maj,
                                         const Identifiants& identifiants,
                                         const fs::path& preparation, bool tarifsPerimes)
{
  const bool empreintesExigees = services_.signature.CleDisponible();
  std::vector<FichierDuJeu> jeu;
  for (const std::string_view nomVue : FichiersDonneesMaj) {
    const std::string nom(nomVue);
    // Each data file is fetched once: the whole set is refused if one is missing.
    const ReponseTransfert reponse = Telecharger(nom, identifiants, false);
    if (reponse.issue != IssueTransfert::Reponse)
      return EchecDeTransfert(nom, reponse, true);
    const auto refuser = [&](const std::string& raison) {
      services_.vue.FichierConserve(nom, raison);
      return Echouer(FinMiseAJour::DonneesRefusees,
                     "Le fichier " + Guillemets(nom) + " proposé par le serveur a été refusé (" +
                         raison + ") : aucun tarif n'a été modifié.");
    };
    if (reponse.statutHttp == 401 || reponse.statutHttp == 403)
      return Echouer(FinMiseAJour::Refusee, std::string(MessageRefus));
    if (reponse.statutHttp != 200)
      return refuser("erreur " + std::to_string(reponse.statutHttp) + " du serveur");

    const std::optional<std::string> empreinte = maj.Empreinte(nom);
    if (!empreinte && empreintesExigees)
      return refuser("absent de la description signée");
    if (empreinte && EmpreinteSha256(reponse.corps) != *empreinte)
      return refuser("son contenu n'est pas celui que décrit l'éditeur");

    AttenduDonnees attendu;
    attendu.date = maj.DateTarifsOfferte();
    if (const Resultat<std::string> local = LireOctets(config_.dossierDonnees / nom))
      attendu.colonnes = ColonnesDuFichier(*local);
    if (const Statut controle = ControlerDonnees(nom, reponse.corps, attendu); !controle)
      return refuser(controle.erreur().message);

    // Installed byte for byte as the maker published them (and as their SHA-256 says).
    std::string octets = reponse.corps;
    if (const Statut ecrit = EcrireOctetsAtomiquement(preparation / nom, octets); !ecrit)
      return Echouer(FinMiseAJour::EcritureImpossible,
                     ecrit.erreur().message + " : aucun tarif n'a été modifié.");
    jeu.push_back({nom, std::move(octets)});
  }

  // The staged set read by the program's own readers, as the window will read it; then the six
  // files replace the local ones as one set, so the tariff date changes only with all of them.
  Tarifs tarifs;
  Destinations destinations;
  const Resultat<Avertissements> lues = destinations.LireLesDestinations(preparation);
  const Statut tarifsLus = tarifs.Lirelestarifs(preparation);
  if (!lues || !lues->empty() || !tarifsLus)
    return Echouer(FinMiseAJour::DonneesRefusees,
                   "Les fichiers proposés par le serveur ne se lisent pas comme des tarifs : aucun "
                   "tarif n'a été "
                   "modifié.");

  if (!RemplacementAccepte(jeu, maj, tarifsPerimes))
    return FinMiseAJour::TarifsModifiesGardes;
  if (!dossierGarde_.empty())
    if (const Statut garde = GarderTarifsRemplaces(config_.dossierDonnees, dossierGarde_); !garde)
      return Echouer(FinMiseAJour::EcritureImpossible,
                     "Vos tarifs n'ont pas pu être mis de côté avant d'être remplacés (" +
                         garde.erreur().message + ") : aucun tarif n'a été modifié.");

  // The record of the set goes with it, in the same step: the next update tells the user's
  // edits from these files.
  std::vector<FichierDuJeu> ecrits = jeu;
  ecrits.push_back({std::string(FichierTarifsInstalles), EmpreintesDuJeu(jeu)});
  if (const Statut remplace = EcrireJeuAtomiquement(config_.dossierDonnees, ecrits); !remplace) {
    if (!dossierGarde_.empty()) {
      std::error_code ignoree;
      fs::remove_all(dossierGarde_, ignoree);
      dossierGarde_.clear();
    }
    return Echouer(FinMiseAJour::EcritureImpossible,
                   "Les nouveaux tarifs n'ont pas pu être enregistrés (" +
                       remplace.erreur().message + ") : les tarifs en place sont conservés.");
  }
  for (const auto& fichier : jeu)
    services_.vue.FichierRemplace(fichier.nom);
  return FinMiseAJour::TarifsRemplaces;
}

bool MiseAJour::RemplacementAccepte(const std::vector<FichierDuJeu>& jeu, const DescriptionMaj& maj,
                                    bool tarifsPerimes)
{
  dossierGarde_.clear();
  const ExamenTarifsLocaux examen = ExaminerTarifsLocaux(config_.dossierDonnees);
  if (examen.etat == ExamenTarifsLocaux::Etat::Installes)
    return true;
  TarifsModifies t;
  t.dateOfferte = maj.DateTarifsOfferte();
  for (const FichierDuJeu& fichier : jeu) {
    const bool modifie = examen.etat == ExamenTarifsLocaux::Etat::Inconnus ||
                         std::find(examen.modifies.begin(), examen.modifies.end(), fichier.nom) !=
                             examen.modifies.end();
    const Resultat<std::string> local = LireOctetsDonnees(config_.dossierDonnees / fichier.nom);
    // A file the user changed into the server's very table loses nothing.
    if (modifie && local && !MemeContenu(*local, fichier.octets))
      t.fichiers.push_back(fichier.nom);
  }
  if (t.fichiers.empty())
    return true;
  dossierGarde_ = DossierTarifsRemplaces(config_.dossierDonnees,
                                         config_.aujourdhui.value_or(AujourdhuiSysteme()));
  // Without a record, new tariffs of another date replace the old ones, kept aside; the same
  // date with other prices can only be the user's edits.
  if (examen.etat == ExamenTarifsLocaux::Etat::Inconnus) {
    if (tarifsPerimes)
      return true;
    t.memeDate = true;
  }
  t.dossierGarde = dossierGarde_.filename().string();
  if (services_.vue.RemplacerTarifsModifies(t))
    return true;
  dossierGarde_.clear();
  tarifsGardes_ = MessageTarifsModifiesGardes(t);
  return false;
}

namespace {

std::string ListeDeFichiers(const std::vector<std::string>& fichiers)
{
  std::string liste;
  for (const std::string& nom : fichiers)
    liste += (liste.empty() ? "" : ", ") + nom;
  return liste;
}

} // namespace

std::string QuestionTarifsModifies(const TarifsModifies& t)
{
  const std::string debut =
      t.memeDate ? "Vos tarifs diffèrent de ceux du serveur pour la même date (" +
                       Guillemets(t.dateOfferte) + ") : " + ListeDeFichiers(t.fichiers) +
                       ". Vous les avez sans doute modifiés."
                 : "Vous avez modifié vos tarifs depuis leur installation : " +
                       ListeDeFichiers(t.fichiers) + ".";
  return debut + "\r\n\r\nLes remplacer par les tarifs du serveur (" + Guillemets(t.dateOfferte) +
         ") ?\r\n\r\nVos fichiers actuels seront gardés dans le dossier " +
         Guillemets(t.dossierGarde) + " du dossier des données.";
}

std::string MessageTarifsModifiesGardes(const TarifsModifies& t)
{
  return "Vos tarifs modifiés (" + ListeDeFichiers(t.fichiers) +
         ") sont gardés : les tarifs du serveur (" + Guillemets(t.dateOfferte) +
         ") n'ont pas été installés.";
}

FinMiseAJour MiseAJour::InstallerProgramme(const DescriptionMaj& maj,
                                           const Identifiants& identifiants)
{
  VueMiseAJour& vue = services_.vue;
  const std::string titre(TitreMajImpossible);
  const std::optional<std::string> empreinte = maj.Empreinte(ProgrammeDistant);
  if (!empreinte) {
    vue.Message(std::string(MessageNonAuthentique), titre);
    return FinMiseAJour::ProgrammeNonInstalle;
  }
  vue.Legende(std::string(LegendeExecutable));

  const ReponseTransfert reponse = Telecharger(std::string(ProgrammeDistant), identifiants, true);
  if (reponse.issue == IssueTransfert::Annule) {
    vue.Message(std::string(MessageAnnulee), titre);
    return FinMiseAJour::Annulee;
  }
  if (reponse.issue != IssueTransfert::Reponse || reponse.statutHttp != 200 ||
      reponse.corps.empty()) {
    vue.Message(std::string(MessageNonTelechargee), titre);
    return FinMiseAJour::ProgrammeNonInstalle;
  }
  if (EmpreinteSha256(reponse.corps) != *empreinte) {
    vue.Message(std::string(MessageNonAuthentique), titre);
    return FinMiseAJour::ProgrammeNonInstalle;
  }

  // Written beside the program through a temporary file renamed in place: never half a program.
  const fs::path nouveau = CheminNouveauProgramme(config_.executable);
  Statut ecrit = EcrireOctetsAtomiquement(nouveau, reponse.corps);
  std::error_code erreur;
  if (ecrit) {
    fs::permissions(nouveau, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                    fs::perm_options::add, erreur);
  }
  if (!ecrit || erreur) {
    vue.Message("La nouvelle version n'a pas pu être enregistrée à côté du programme (" +
                    (ecrit ? erreur.message() : ecrit.erreur().message) +
                    ") : elle n'a pas été installée.",
                titre);
    return FinMiseAJour::ProgrammeNonInstalle;
  }

  vue.Information("La nouvelle version " + maj.VersionOfferte() +
                      " va être installée : Oblitrix redémarre.",
                  std::string(TitreMaj));
  // The program hands over only once its own data are safe.
  if (!services_.donnees.PreparerFin())
    return FinMiseAJour::ProgrammeNonInstalle;
  if (!services_.processus.Demarrer(nouveau, {"/U"})) {
    vue.Message(std::string(MessageNonLancee), titre);
    return FinMiseAJour::ProgrammeNonInstalle;
  }
  vue.PointeurOccupe(false);
  services_.processus.Terminer();
  return FinMiseAJour::ProgrammeRemplace;
}

void MiseAJour::Terminer(const std::string& information)
{
  const Statut relues = services_.donnees.RelireDonnees();
  services_.vue.Legende(std::string(LegendeFin));
  services_.vue.PointeurOccupe(false);
  if (!relues)
    services_.vue.Message(relues.erreur().message, relues.erreur().titre);
  else
    services_.vue.Information(information, std::string(TitreMaj));
}

} // namespace oblitrix
