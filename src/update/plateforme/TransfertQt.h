#pragma once

#include <chrono>
#include <cstddef>
#include <string_view>

#include <QNetworkAccessManager>

#include "update/InterfacesMiseAJour.h"

namespace oblitrix {

// The update's HTTP transfers on Qt Network. Each call blocks until the answer has come, while
// the event loop keeps repainting the windows but takes no user input.
class TransfertQt : public Transfert
{
public:
  // Beyond these sizes an answer is not a file of the update: the transfer stops and fails.
  static constexpr std::size_t TailleMaximaleFichier = std::size_t{1} << 20;        // 1 Mo
  static constexpr std::size_t TailleMaximaleProgramme = std::size_t{100} << 20;    // 100 Mo

  // The program file may be large; the description, the data files and the signature may not.
  static std::size_t TailleMaximale(std::string_view adresse);

  explicit TransfertQt(std::chrono::milliseconds delai = std::chrono::seconds(30));

  ReponseTransfert Telecharger(const std::string& adresse, const Identifiants& identifiants) override;

private:
  QNetworkAccessManager gestionnaire_;
  std::chrono::milliseconds delai_;
  Identifiants derniers_;
};

} // namespace oblitrix
