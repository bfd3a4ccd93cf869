#pragma once

#include <string_view>

// What a fetched data file must look like before it may replace the local one.
namespace oblitrix {

enum class VerdictDonnees
{
  Acceptable,
  Vide,
  PageErreur,        // the server's HTML error page
  FormatInattendu,   // does not read as a file of its kind
};

// The six data files an update fetches, in the order they are fetched.
inline constexpr std::string_view FichiersDonneesMaj[] = {
  "leco.txt", "ceco.txt", "lrapide.txt", "crapide.txt", "Destinations.txt", "lverte.txt"};

// A tariff file has a TAB-separated heading line after its date line; "Destinations.txt" has at
// least one line of three TAB-separated fields or more.
VerdictDonnees ControlerDonnees(std::string_view nomFichier, std::string_view corps);

} // namespace oblitrix
