// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace oblitrix {

// One record of a CSV text, with the line it starts on (1 for the first line).
struct EnregistrementCsv
{
  int ligne = 0;
  std::vector<std::string> champs;
  bool guillemetOuvert = false; // a quoted field ran to the end of the text
};

// Splits CSV text into records as spreadsheets write it: a field may be quoted, a quote inside
// it doubled, and a quoted field may hold the separator and line ends. Records end with LF or
// CR LF.
class LecteurCsv
{
public:
  static std::vector<EnregistrementCsv> Decouper(std::string_view texte, char separateur);

  // The field as a CSV writer puts it: quoted when it holds the separator, a quote or a line
  // end.
  static std::string Champ(std::string_view texte, char separateur);
};

} // namespace oblitrix
