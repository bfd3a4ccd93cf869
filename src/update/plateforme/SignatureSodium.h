#pragma once

#include <array>
#include <string>
#include <string_view>

#include "update/InterfacesMiseAJour.h"

namespace oblitrix {

// Ed25519 detached signature of a new program file (the 64 raw bytes of the ".sig" file), checked
// against the maker's public key.
class SignatureSodium : public VerificateurSignature
{
public:
  // The key as 64 hexadecimal digits; any other text makes every signature invalid.
  explicit SignatureSodium(std::string_view clePubliqueHex);

  // The key built into the program.
  static SignatureSodium DuProgramme();

  bool SignatureValide(std::string_view contenu, std::string_view signature) override;

private:
  std::array<unsigned char, 32> cle_{};
  bool cleValide_ = false;
};

} // namespace oblitrix
