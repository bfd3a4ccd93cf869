// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <httplib.h>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace oblitrix::test {

// An update server on 127.0.0.1 for the tests: the files of its folder "/timbres/", guarded by
// Basic or Digest authentication, with a log of every request it received.
class ServeurMaj
{
public:
  enum class Authentification { Aucune, Basic, Digest };

  ServeurMaj(Authentification authentification, std::string utilisateur, std::string motDePasse);
  ~ServeurMaj();
  ServeurMaj(const ServeurMaj&) = delete;
  ServeurMaj& operator=(const ServeurMaj&) = delete;

  // "http://127.0.0.1:PORT/timbres" (no closing "/": the program adds it).
  std::string adresse() const;

  void fichier(const std::string& nom, std::string corps, int statut = 200);
  // The name is no longer served (404).
  void retirer(const std::string& nom);
  // Serves the six data files of a folder, the tariff files under another date line.
  void offrirDonnees(const std::filesystem::path& dossier, const std::string& date);
  // The maker's description of the files served now: version, date (UTF-8), then one SHA-256
  // line per file; signed into "timbres.maj.sig" when a secret key (hexadecimal) is given.
  // Returns the description's bytes.
  std::string decrire(const std::string& version, const std::string& date,
                      const std::string& cleSecrete = {});
  // Requests for this name get no answer until the server stops.
  void silencieux(const std::string& nom);

  // Names of the files asked for and answered after a successful authentication, in order.
  std::vector<std::string> servis() const;
  // Every request for a name, authenticated or not.
  int demandes(const std::string& nom) const;

  // The page an Apache server sends for a refused password (lines ended by LF alone).
  static std::string PageRefus();

private:
  bool autorise(const httplib::Request& requete) const;
  void refuser(httplib::Response& reponse) const;

  Authentification authentification_;
  std::string utilisateur_;
  std::string motDePasse_;
  std::string nonce_;
  httplib::Server serveur_;
  int port_ = 0;
  std::thread fil_;

  mutable std::mutex verrou_;
  std::condition_variable arret_;
  bool arrete_ = false;
  std::map<std::string, std::pair<int, std::string>> fichiers_;
  std::map<std::string, bool> silencieux_;
  std::vector<std::string> servis_;
  std::map<std::string, int> demandes_;
};

} // namespace oblitrix::test
