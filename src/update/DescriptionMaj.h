// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The description file "timbres.maj" fetched at every update: the newest program version, the
// date of the newest tariffs, and after line 3 the SHA-256 of each file the maker publishes.
namespace oblitrix {

class DescriptionMaj
{
public:
  // Reads the bytes as the file is read on the user's machine: a line ends at a CR or a CR LF,
  // a lone LF stays inside its line; lines are converted to UTF-8.
  explicit DescriptionMaj(std::string_view octets);

  // The server's refusal page stands in the first line.
  bool Refusee() const;

  // Two lines at least, the first a version text; otherwise nothing can be decided from it.
  bool Lisible() const;

  const std::string& VersionOfferte() const { return versionOfferte_; }
  const std::string& DateTarifsOfferte() const { return dateTarifsOfferte_; }

  // Exact comparison with the text of the tariff date in use, case and blanks included.
  bool TarifsPerimes(std::string_view dateTarifs) const;
  bool ProgrammePerime(std::string_view versionAppli) const;

  // The SHA-256 (64 lowercase hexadecimal digits) listed for a file after line 3, in the form
  // "SHA256 (nom) = empreinte" that `sha256sum --tag` writes; none when the file is not listed.
  std::optional<std::string> Empreinte(std::string_view nomFichier) const;
  bool ListeDesEmpreintes() const { return !empreintes_.empty(); }

  // The line of one file, as the maker's tool writes it.
  static std::string LigneEmpreinte(std::string_view nomFichier, std::string_view empreinte);

private:
  std::vector<std::string> lignes_;
  std::string versionOfferte_;
  std::string dateTarifsOfferte_;
  std::map<std::string, std::string, std::less<>> empreintes_;
};

// A line "SHA256 (nom) = empreinte" read back: the file's name and its 64 lowercase hexadecimal
// digits; none for any other line.
std::optional<std::pair<std::string, std::string>> LireLigneEmpreinte(std::string_view ligne);

// Compares the dot-separated parts as numbers: "1.1.10" is newer than "1.1.4", "1.2" newer
// than "1.1.9"; with equal leading parts the text with more parts is the newer. Parts of the
// same number of digits compare as the texts do.
bool VersionPlusRecente(std::string_view offerte, std::string_view actuelle);

// Digits separated by single points ("1.2.0"), nothing else.
bool EstTexteDeVersion(std::string_view texte);

} // namespace oblitrix
