// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "update/InterfacesMiseAJour.h"

#include <array>
#include <string>
#include <string_view>

namespace oblitrix {

// Ed25519 detached signature of the maker's description (the 64 raw bytes of "timbres.maj.sig"),
// checked against the maker's public key.
class SignatureSodium : public VerificateurSignature
{
public:
  // The key as 64 hexadecimal digits; any other text makes every signature invalid.
  explicit SignatureSodium(std::string_view clePubliqueHex);

  // The key built into the program.
  static SignatureSodium DuProgramme();

  bool CleDisponible() const override { return cleValide_; }
  bool SignatureValide(std::string_view contenu, std::string_view signature) override;

  // The maker's side: a new key pair as hexadecimal texts (public 64 digits, secret 128).
  struct PaireDeCles
  {
    std::string publique;
    std::string secrete;
  };
  static PaireDeCles NouvellePaire();
  // The 64 bytes of the signature; empty when the secret key is not 128 hexadecimal digits.
  static std::string Signer(std::string_view contenu, std::string_view cleSecreteHex);

private:
  std::array<unsigned char, 32> cle_{};
  bool cleValide_ = false;
};

} // namespace oblitrix
