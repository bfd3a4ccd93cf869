// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "update/InterfacesMiseAJour.h"

#include <QNetworkAccessManager>
#include <chrono>
#include <cstddef>
#include <string_view>

namespace oblitrix {

// The update's HTTP transfers on Qt Network. Each call blocks until the answer has come, while
// the event loop keeps repainting the windows but takes no user input.
class TransfertQt : public Transfert
{
public:
  // Beyond these sizes an answer is not a file of the update: the transfer stops and fails.
  static constexpr std::size_t TailleMaximaleFichier = std::size_t{1} << 20;     // 1 Mo
  static constexpr std::size_t TailleMaximaleProgramme = std::size_t{100} << 20; // 100 Mo

  // The program file may be large; the description, the data files and the signature may not.
  static std::size_t TailleMaximale(std::string_view adresse);

  // silence: the longest wait for the next bytes; total: the longest a description or data file
  // may take as a whole (ten times as long for the program file), however steadily it drips.
  explicit TransfertQt(std::chrono::milliseconds silence = std::chrono::seconds(30),
                       std::chrono::milliseconds total = std::chrono::seconds(90));

  std::chrono::milliseconds DelaiTotal(std::string_view adresse) const;

  using Transfert::Telecharger;
  ReponseTransfert Telecharger(const std::string& adresse, const Identifiants& identifiants,
                               SuiviTransfert& suivi) override;

private:
  QNetworkAccessManager gestionnaire_;
  std::chrono::milliseconds silence_;
  std::chrono::milliseconds total_;
  Identifiants derniers_;
};

} // namespace oblitrix
