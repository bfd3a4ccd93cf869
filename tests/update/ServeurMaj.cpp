// SPDX-License-Identifier: GPL-3.0-or-later
#include "ServeurMaj.h"

#include "base/FichierTexte.h"
#include "base/FichiersDonnees.h"
#include "support/DossierTemporaire.h"
#include "update/DescriptionMaj.h"
#include "update/Empreinte.h"
#include "update/plateforme/SignatureSodium.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <chrono>

namespace oblitrix::test {

namespace {

// Returns the MD5 digest as lowercase hexadecimal, the form Digest authentication compares; it is
// used for the fixed nonce and for HA1, HA2 and the expected response.
std::string Md5(const std::string& texte)
{
  return QCryptographicHash::hash(QByteArray::fromStdString(texte), QCryptographicHash::Md5)
      .toHex()
      .toStdString();
}

// The value of one parameter of a Digest header: name="value" or name=value.
std::string Parametre(const std::string& entete, const std::string& nom)
{
  std::size_t position = 0;
  // A match counts only at the header's start or after a space or comma, so searching "nonce"
  // skips the "nonce=" inside "cnonce=" and goes on to the real parameter; a missing parameter
  // gives an empty string.
  while ((position = entete.find(nom + "=", position)) != std::string::npos) {
    const bool debutDeMot =
        position == 0 || entete[position - 1] == ' ' || entete[position - 1] == ',';
    // The position moves past "nom=" before the word-start test, so a rejected match cannot be
    // found again and the loop always advances.
    position += nom.size() + 1;
    if (!debutDeMot)
      continue;
    // A quoted value runs to the next quote, so commas inside it are kept; an unquoted value stops
    // at the next comma or at the header's end.
    if (position < entete.size() && entete[position] == '"') {
      const std::size_t fin = entete.find('"', position + 1);
      return entete.substr(position + 1, fin - position - 1);
    }
    const std::size_t fin = entete.find(',', position);
    return entete.substr(position, fin == std::string::npos ? std::string::npos : fin - position);
  }
  return {};
}

} // namespace

ServeurMaj::ServeurMaj(Authentification authentification, std::string utilisateur,
                       std::string motDePasse)
    : authentification_(authentification), utilisateur_(std::move(utilisateur)),
      motDePasse_(std::move(motDePasse)), nonce_(Md5("oblitrix-test"))
{
  // The pattern captures everything after "/timbres/" as the file name, so nested paths become
  // names containing slashes.
  serveur_.Get(R"(/timbres/(.+))", [this](const httplib::Request& requete,
                                          httplib::Response& reponse) {
    const std::string nom = requete.matches[1];
    bool silence = false;
    {
      std::lock_guard garde(verrou_);
      // Counted before the silence and authentication checks, so demandes() includes refused and
      // unanswered requests.
      ++demandes_[nom];
      silence = silencieux_.count(nom) != 0;
    }
    if (silence) {
      // Bounded: the server's end, or a few seconds at most.
      std::unique_lock attente(verrou_);
      // The destructor sets arrete_ and notifies, which wakes this wait at once; otherwise the
      // handler returns after ten seconds with nothing set on the response.
      arret_.wait_for(attente, std::chrono::seconds(10), [this] { return arrete_; });
      return;
    }
    if (!autorise(requete)) {
      refuser(reponse);
      return;
    }
    std::lock_guard garde(verrou_);
    const auto trouve = fichiers_.find(nom);
    if (trouve == fichiers_.end()) {
      reponse.status = 404;
      reponse.set_content(
          "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML 2.0//EN\">\n<title>404 Not Found</title>\n",
          "text/html");
      return;
    }
    // Recorded only after authentication and only for known names, whatever status the entry
    // carries.
    servis_.push_back(nom);
    reponse.status = trouve->second.first;
    reponse.set_content(trouve->second.second, "application/octet-stream");
  });
  // Binding to any free port on the loopback address lets several servers run side by side;
  // adresse() reports the chosen port.
  port_ = serveur_.bind_to_any_port("127.0.0.1");
  fil_ = std::thread([this] { serveur_.listen_after_bind(); });
  // Spins until the listening thread is running, so requests made right after construction are not
  // refused.
  while (!serveur_.is_running())
    std::this_thread::yield();
}

ServeurMaj::~ServeurMaj()
{
  {
    std::lock_guard garde(verrou_);
    // Set under the lock so a handler between its predicate check and its wait cannot miss the
    // notification.
    arrete_ = true;
  }
  arret_.notify_all();
  serveur_.stop();
  fil_.join();
}

std::string ServeurMaj::adresse() const
{
  return "http://127.0.0.1:" + std::to_string(port_) + "/timbres";
}

void ServeurMaj::offrirDonnees(const std::filesystem::path& dossier, const std::string& date)
{
  for (const std::string_view nom : oblitrix::FichiersTarifs) {
    const std::string octets = oblitrix::test::lireFichier(dossier / nom);
    // Replaces each tariff file's first line with the given date and keeps everything from the
    // first CRLF on: "X\r\nrest" with date "D" becomes "D\r\nrest".
    fichier(std::string(nom), date + octets.substr(octets.find("\r\n")));
  }
  fichier(std::string(oblitrix::FichierDestinations),
          oblitrix::test::lireFichier(dossier / oblitrix::FichierDestinations));
}

void ServeurMaj::fichier(const std::string& nom, std::string corps, int statut)
{
  std::lock_guard garde(verrou_);
  // An existing entry is overwritten, body and status together.
  fichiers_[nom] = {statut, std::move(corps)};
}

std::string ServeurMaj::decrire(const std::string& version, const std::string& date,
                                const std::string& cleSecrete)
{
  std::string description =
      version + "\r\n" + Utf8VersCp1252(date) + "\r\nEmpreintes SHA-256 :\r\n";
  {
    std::lock_guard garde(verrou_);
    // The map is ordered by name, so the lines come out sorted; the description and its signature
    // are left out because they describe the other files.
    for (const auto& [nom, fichier] : fichiers_)
      if (nom != "timbres.maj" && nom != "timbres.maj.sig")
        description +=
            DescriptionMaj::LigneEmpreinte(nom, EmpreinteSha256(fichier.second)) + "\r\n";
  }
  // Called after the lock above is released, because fichier() takes the same non-recursive mutex.
  fichier("timbres.maj", description);
  // Without a key, any earlier "timbres.maj.sig" is still served unchanged.
  if (!cleSecrete.empty())
    fichier("timbres.maj.sig", SignatureSodium::Signer(description, cleSecrete));
  return description;
}

void ServeurMaj::retirer(const std::string& nom)
{
  std::lock_guard garde(verrou_);
  fichiers_.erase(nom);
}

void ServeurMaj::silencieux(const std::string& nom)
{
  std::lock_guard garde(verrou_);
  silencieux_[nom] = true;
}

std::vector<std::string> ServeurMaj::servis() const
{
  std::lock_guard garde(verrou_);
  return servis_;
}

int ServeurMaj::demandes(const std::string& nom) const
{
  std::lock_guard garde(verrou_);
  const auto trouve = demandes_.find(nom);
  return trouve == demandes_.end() ? 0 : trouve->second;
}

std::string ServeurMaj::PageRefus()
{
  return "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML 2.0//EN\">\n<html><head>\n"
         "<title>401 Authorization Required</title>\n</head><body>\n"
         "<h1>Authorization Required</h1>\n</body></html>\n";
}

bool ServeurMaj::autorise(const httplib::Request& requete) const
{
  const std::string entete = requete.get_header_value("Authorization");
  switch (authentification_) {
  case Authentification::Aucune:
    return true;
  case Authentification::Basic: {
    const std::string attendu =
        "Basic " +
        QByteArray::fromStdString(utilisateur_ + ":" + motDePasse_).toBase64().toStdString();
    // Must match the header exactly, base64 of "user:password" included.
    return entete == attendu;
  }
  case Authentification::Digest: {
    if (entete.rfind("Digest ", 0) != 0 || Parametre(entete, "username") != utilisateur_ ||
        Parametre(entete, "nonce") != nonce_ || Parametre(entete, "uri") != requete.path)
      return false;
    // The realm "timbres" here must match the one sent by refuser(), and HA2 assumes a GET
    // request.
    const std::string ha1 = Md5(utilisateur_ + ":timbres:" + motDePasse_);
    const std::string ha2 = Md5("GET:" + requete.path);
    const std::string attendu =
        Md5(ha1 + ":" + nonce_ + ":" + Parametre(entete, "nc") + ":" + Parametre(entete, "cnonce") +
            ":" + Parametre(entete, "qop") + ":" + ha2);
    return Parametre(entete, "response") == attendu;
  }
  }
  // Reached only for a value outside the enumeration.
  return false;
}

void ServeurMaj::refuser(httplib::Response& reponse) const
{
  reponse.status = 401;
  // Digest is the other case that reaches here, since Aucune always passes autorise(); its
  // challenge carries the same fixed nonce autorise() checks.
  if (authentification_ == Authentification::Basic)
    reponse.set_header("WWW-Authenticate", "Basic realm=\"timbres\", charset=\"UTF-8\"");
  else
    reponse.set_header("WWW-Authenticate", "Digest realm=\"timbres\", nonce=\"" + nonce_ +
                                               "\", qop=\"auth\", algorithm=MD5");
  reponse.set_content(PageRefus(), "text/html");
}

} // namespace oblitrix::test
