#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tariffs/Resultat.h"

// The program's text files: Windows-1252 on disk, UTF-8 in memory, lines ended by CR LF.
// Readers accept CR LF, a lone LF and a last line without line end; every writer replaces its
// file atomically, so a failed write leaves the previous file whole.
namespace oblitrix {

// Windows-1252 bytes to UTF-8. The five bytes the code page leaves undefined read as the
// control characters of the same code, so no file is ever refused.
std::string Cp1252VersUtf8(std::string_view octets);

// UTF-8 to Windows-1252; a character the code page cannot hold becomes "?".
std::string Utf8VersCp1252(std::string_view texte);

// The whole file as bytes.
Resultat<std::string> LireOctets(const std::filesystem::path& chemin);

// The file's lines, converted to UTF-8, without their line ends.
Resultat<std::vector<std::string>> LireLignes(const std::filesystem::path& chemin);

// Splits Windows-1252 bytes into UTF-8 lines (CR LF, LF, last line without end).
std::vector<std::string> DecouperLignes(std::string_view octets);

// Replaces the file with the bytes given: a temporary file in the same folder, flushed to disk,
// then renamed over the old one.
Statut EcrireOctetsAtomiquement(const std::filesystem::path& chemin, std::string_view octets);

// Replaces the file with these UTF-8 lines, each written in Windows-1252 followed by CR LF.
Statut EcrireLignesAtomiquement(const std::filesystem::path& chemin,
                                const std::vector<std::string>& lignes);

} // namespace oblitrix
