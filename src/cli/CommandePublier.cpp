// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/DossierDonnees.h"
#include "base/FichierTexte.h"
#include "cli/Commande.h"
#include "update/ControleDonnees.h"
#include "update/DescriptionMaj.h"
#include "update/Empreinte.h"
#include "update/MiseAJour.h"
#include "update/plateforme/SignatureSodium.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace oblitrix::cli {

namespace {

namespace fs = std::filesystem;

std::string Espaces(std::string texte)
{
  while (!texte.empty() && (texte.back() == '\n' || texte.back() == '\r' || texte.back() == ' '))
    texte.pop_back();
  return texte;
}

// `publier`: the maker's side of the update. Makes a key pair, or writes the whole update folder
// ready to serve: the description with the SHA-256 of every file, its signature, the data files
// and the program file.
class CommandePublier final : public Commande
{
public:
  CLI::App* Declarer(CLI::App& programme) override
  {
    CLI::App* commande = programme.add_subcommand(
        "publier", "Prépare le dossier de mise à jour à déposer sur le serveur (pour l'éditeur)");
    commande
        ->add_option("--nouvelle-cle", nouvelleCle_,
                     "Crée une paire de clés : FICHIER (clé secrète) et FICHIER.pub (clé publique)")
        ->type_name("FICHIER");
    commande->add_option("--cle", cle_, "La clé secrète qui signe la description")
        ->type_name("FICHIER");
    commande->add_option("--version", version_, "La version du programme offerte (ex. 1.2.0)")
        ->type_name("VERSION");
    commande->add_option("--programme", programme_, "Le nouveau programme à offrir")
        ->type_name("FICHIER");
    commande->add_option("--sortie", sortie_, "Le dossier de mise à jour à écrire")
        ->type_name("DOSSIER");
    return commande;
  }

  int Executer(Contexte& contexte) override
  {
    if (!nouvelleCle_.empty())
      return CreerCles(contexte);
    if (cle_.empty() || version_.empty() || sortie_.empty()) {
      contexte.erreurs
          << "Indiquez --cle, --version et --sortie (ou --nouvelle-cle pour créer les clés).\n";
      return SortieRefus;
    }
    if (!EstTexteDeVersion(version_)) {
      contexte.erreurs << "Version invalide : « " << version_
                       << " » (chiffres séparés par des points).\n";
      return SortieRefus;
    }
    const Resultat<std::string> secrete = LireOctets(cle_);
    if (!secrete) {
      contexte.erreurs << "Clé secrète illisible : " << cle_.string() << '\n';
      return SortieDonnees;
    }

    std::unique_ptr<DossierOuvert> dossier;
    if (const int statut = OuvrirDossier(contexte, Acces::Lecture, dossier); statut != SortieSucces)
      return statut;

    // Every file as the program will check it on the user's side: nothing is published that
    // an update would refuse.
    std::vector<std::pair<std::string, std::string>> fichiers;
    const AttenduDonnees attendu{dossier->tarifs().Datetarif, 0};
    for (const std::string_view nomVue : FichiersDonneesMaj) {
      const std::string nom(nomVue);
      const Resultat<std::string> octets = LireOctets(dossier->dossier() / nom);
      if (!octets) {
        contexte.erreurs << octets.erreur().message << '\n';
        return SortieDonnees;
      }
      // Served as they stand: the update installs them byte for byte.
      const std::string& corps = *octets;
      if (const Statut controle = ControlerDonnees(nom, corps, attendu); !controle) {
        contexte.erreurs << "Le fichier " << (dossier->dossier() / nom).string()
                         << " ne peut pas être publié : " << controle.erreur().message << ".\n";
        return SortieDonnees;
      }
      fichiers.emplace_back(nom, corps);
    }
    if (!programme_.empty()) {
      const Resultat<std::string> octets = LireOctets(programme_);
      if (!octets || octets->empty()) {
        contexte.erreurs << "Programme illisible ou vide : " << programme_.string() << '\n';
        return SortieDonnees;
      }
      fichiers.emplace_back(std::string(ProgrammeDistant), *octets);
    }

    std::string description = Utf8VersCp1252(version_ + "\r\n" + dossier->tarifs().Datetarif +
                                             "\r\nEmpreintes SHA-256 des fichiers :\r\n");
    for (const auto& [nom, octets] : fichiers)
      description += DescriptionMaj::LigneEmpreinte(nom, EmpreinteSha256(octets)) + "\r\n";
    const std::string signature = SignatureSodium::Signer(description, Espaces(*secrete));
    if (signature.empty()) {
      contexte.erreurs << "Clé secrète invalide : " << cle_.string()
                       << " (128 chiffres hexadécimaux attendus).\n";
      return SortieDonnees;
    }

    std::error_code erreur;
    fs::create_directories(sortie_, erreur);
    fichiers.emplace_back(std::string(FichierDescription), description);
    fichiers.emplace_back(std::string(FichierSignature), signature);
    for (const auto& [nom, octets] : fichiers) {
      if (const Statut ecrit = EcrireOctetsAtomiquement(sortie_ / nom, octets); !ecrit) {
        contexte.erreurs << ecrit.erreur().message << '\n';
        return SortieDonnees;
      }
    }
    contexte.sortie << "Mise à jour " << version_ << " (tarifs « " << dossier->tarifs().Datetarif
                    << " ») prête dans " << sortie_.string()
                    << " : déposez ce dossier sur le serveur.\n";
    return SortieSucces;
  }

private:
  int CreerCles(Contexte& contexte)
  {
    const fs::path publique = fs::path(nouvelleCle_) += ".pub";
    std::error_code erreur;
    if (fs::exists(nouvelleCle_, erreur) || fs::exists(publique, erreur)) {
      contexte.erreurs << "Le fichier " << nouvelleCle_.string() << " ou " << publique.string()
                       << " existe déjà : une clé n'est jamais remplacée.\n";
      return SortieRefus;
    }
    const SignatureSodium::PaireDeCles paire = SignatureSodium::NouvellePaire();
    if (paire.secrete.empty()) {
      contexte.erreurs << "Impossible de créer une paire de clés.\n";
      return SortieDonnees;
    }
    // The secret key is readable by its owner only, from its first byte on.
    const mode_t masque = ::umask(077);
    const Statut secrete = EcrireOctetsAtomiquement(nouvelleCle_, paire.secrete + "\n");
    ::umask(masque);
    fs::permissions(nouvelleCle_, fs::perms::owner_read | fs::perms::owner_write,
                    fs::perm_options::replace, erreur);
    const Statut ecrite =
        secrete ? EcrireOctetsAtomiquement(publique, paire.publique + "\n") : secrete;
    if (!ecrite) {
      contexte.erreurs << ecrite.erreur().message << '\n';
      return SortieDonnees;
    }
    contexte.sortie << "Clé secrète : " << nouvelleCle_.string() << " (à garder hors du dépôt)\n"
                    << "Clé publique : " << paire.publique << '\n'
                    << "Construire Oblitrix avec : cmake -DOBLITRIX_CLE_PUBLIQUE_MAJ="
                    << paire.publique << '\n';
    return SortieSucces;
  }

  fs::path nouvelleCle_;
  fs::path cle_;
  std::string version_;
  fs::path programme_;
  fs::path sortie_;
};

} // namespace

std::unique_ptr<Commande> CreerCommandePublier()
{
  return std::make_unique<CommandePublier>();
}

} // namespace oblitrix::cli
