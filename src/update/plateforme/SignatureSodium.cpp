// SPDX-License-Identifier: GPL-3.0-or-later
#include "update/plateforme/SignatureSodium.h"

#include <sodium.h>
#include <vector>

namespace oblitrix {

namespace {

std::string Hexadecimal(const unsigned char* octets, std::size_t taille)
{
  std::string hex(2 * taille + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), octets, taille);
  hex.pop_back();
  return hex;
}

} // namespace

SignatureSodium::SignatureSodium(std::string_view clePubliqueHex)
{
  if (sodium_init() < 0 || clePubliqueHex.size() != 2 * cle_.size())
    return;
  std::size_t longueur = 0;
  cleValide_ = sodium_hex2bin(cle_.data(), cle_.size(), clePubliqueHex.data(),
                              clePubliqueHex.size(), nullptr, &longueur, nullptr) == 0 &&
               longueur == cle_.size();
}

SignatureSodium SignatureSodium::DuProgramme()
{
  return SignatureSodium(OBLITRIX_CLE_PUBLIQUE_MAJ);
}

bool SignatureSodium::SignatureValide(std::string_view contenu, std::string_view signature)
{
  if (!cleValide_ || signature.size() != crypto_sign_BYTES)
    return false;
  return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.data()),
                                     reinterpret_cast<const unsigned char*>(contenu.data()),
                                     contenu.size(), cle_.data()) == 0;
}

SignatureSodium::PaireDeCles SignatureSodium::NouvellePaire()
{
  PaireDeCles paire;
  if (sodium_init() < 0)
    return paire;
  unsigned char publique[crypto_sign_PUBLICKEYBYTES];
  std::vector<unsigned char> secrete(crypto_sign_SECRETKEYBYTES);
  crypto_sign_keypair(publique, secrete.data());
  paire.publique = Hexadecimal(publique, sizeof publique);
  paire.secrete = Hexadecimal(secrete.data(), secrete.size());
  sodium_memzero(secrete.data(), secrete.size());
  return paire;
}

std::string SignatureSodium::Signer(std::string_view contenu, std::string_view cleSecreteHex)
{
  std::vector<unsigned char> secrete(crypto_sign_SECRETKEYBYTES);
  std::size_t longueur = 0;
  if (sodium_init() < 0 || cleSecreteHex.size() != 2 * secrete.size() ||
      sodium_hex2bin(secrete.data(), secrete.size(), cleSecreteHex.data(), cleSecreteHex.size(),
                     nullptr, &longueur, nullptr) != 0 ||
      longueur != secrete.size())
    return {};
  unsigned char signature[crypto_sign_BYTES];
  crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(contenu.data()),
                       contenu.size(), secrete.data());
  sodium_memzero(secrete.data(), secrete.size());
  return std::string(reinterpret_cast<const char*>(signature), sizeof signature);
}

} // namespace oblitrix
