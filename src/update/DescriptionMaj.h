#pragma once

#include <string>
#include <string_view>
#include <vector>

// The description file "timbres.maj" fetched at every update: the newest program version and
// the date of the newest tariffs.
namespace oblitrix {

class DescriptionMaj
{
public:
  // Reads the bytes as the file is read on the user's machine: a line ends at a CR or a CR LF,
  // a lone LF stays inside its line; at most three lines are taken, converted to UTF-8.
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

private:
  std::vector<std::string> lignes_;
  std::string versionOfferte_;
  std::string dateTarifsOfferte_;
};

// Ordinal comparison of two version texts, character codes one by one, the shorter text the
// smaller when it begins the other: "1.1.10" is older than "1.1.4", "1.2" newer than "1.1.9".
bool VersionPlusRecente(std::string_view offerte, std::string_view actuelle);

// Digits separated by single points ("1.2.0"), nothing else.
bool EstTexteDeVersion(std::string_view texte);

} // namespace oblitrix
