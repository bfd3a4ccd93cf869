#include "update/plateforme/SignatureSodium.h"

#include <sodium.h>

namespace oblitrix {

SignatureSodium::SignatureSodium(std::string_view clePubliqueHex)
{
  if (sodium_init() < 0 || clePubliqueHex.size() != 2 * cle_.size())
    return;
  std::size_t longueur = 0;
  cleValide_ = sodium_hex2bin(cle_.data(), cle_.size(), clePubliqueHex.data(), clePubliqueHex.size(), nullptr,
                              &longueur, nullptr) == 0 &&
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
                                     reinterpret_cast<const unsigned char*>(contenu.data()), contenu.size(),
                                     cle_.data()) == 0;
}

} // namespace oblitrix
