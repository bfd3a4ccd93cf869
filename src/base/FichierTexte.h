// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/Resultat.h"

// The program's text files: Windows-1252 on disk, UTF-8 in memory, lines ended by CR LF.
// Readers accept CR LF, a lone LF and a last line without line end; every writer replaces its
// file atomically, so a failed write leaves the previous file whole.
namespace oblitrix {

// Windows-1252 bytes to UTF-8. The five bytes the code page leaves undefined read as the
// control characters of the same code, so no file is ever refused.
std::string Cp1252VersUtf8(std::string_view octets);

// True when the bytes are well-formed UTF-8.
bool EstUtf8Valide(std::string_view texte);

// UTF-8 to Windows-1252; a character the code page cannot hold becomes "?".
std::string Utf8VersCp1252(std::string_view texte);

// The whole file as bytes.
Resultat<std::string> LireOctets(const std::filesystem::path& chemin);

// The title of the refusal of a file that is not a data file (not regular, too large).
inline constexpr const char* TitreFichierRefuse = "Fichier refusé";

// No data file of the program comes near this size; a larger one is refused unread.
inline constexpr std::size_t TailleMaximumDonnees = 16 * 1024 * 1024;

// The whole of a data file: refused with a message, in bounded time and memory, when it is not
// a regular file (a folder, a FIFO, a device) or larger than `maximum` bytes.
Resultat<std::string> LireOctetsDonnees(const std::filesystem::path& chemin,
                                        std::size_t maximum = TailleMaximumDonnees);

// The lines of a data file (bounded as above), converted to UTF-8, without their line ends.
// A UTF-8 byte-order mark is skipped, and the rest is then read as UTF-8 when it is valid, as
// the program can write it back: a further mark inside is dropped, a character Windows-1252
// lacks reads as "?".
Resultat<std::vector<std::string>> LireLignes(const std::filesystem::path& chemin);

// Splits Windows-1252 bytes into UTF-8 lines (CR LF, LF, last line without end).
std::vector<std::string> DecouperLignes(std::string_view octets);

// What a write does with a path that is a symbolic link.
enum class Lien {
  Remplace, // the link itself gives way to the new file: the program's own files
  Suivi,    // the file the link names is replaced and the link stays: the user's data files
};

// Replaces the file with the bytes given: a temporary file in the same folder, flushed to disk,
// then renamed over the old one.
Statut EcrireOctetsAtomiquement(const std::filesystem::path& chemin, std::string_view octets,
                                Lien lien = Lien::Remplace);

// The temporary file of an atomic write of `nom`: "nom.oblitrix-Ab12Cd", beside it. The mark
// keeps a user's own "timbres.txt.backup" from ever being taken for one.
inline constexpr std::string_view MarqueTemporaire = ".oblitrix-";
bool EstTemporaireDe(std::string_view nomTemporaire, std::string_view nom);

// The number of bytes EncoderLignes gives these lines, found without encoding them.
std::size_t TailleEncodee(const std::vector<std::string>& lignes);

// These UTF-8 lines as the program writes them: Windows-1252, each followed by CR LF.
std::string EncoderLignes(const std::vector<std::string>& lignes);

// Replaces the file with these UTF-8 lines, each written in Windows-1252 followed by CR LF.
Statut EcrireLignesAtomiquement(const std::filesystem::path& chemin,
                                const std::vector<std::string>& lignes, Lien lien = Lien::Remplace);

} // namespace oblitrix
