#pragma once

#include <chrono>

#include <QNetworkAccessManager>

#include "update/InterfacesMiseAJour.h"

namespace oblitrix {

// The update's HTTP transfers on Qt Network. Each call blocks until the answer has come, while
// the event loop keeps repainting the windows but takes no user input.
class TransfertQt : public Transfert
{
public:
  explicit TransfertQt(std::chrono::milliseconds delai = std::chrono::seconds(30));

  ReponseTransfert Telecharger(const std::string& adresse, const Identifiants& identifiants) override;

private:
  QNetworkAccessManager gestionnaire_;
  std::chrono::milliseconds delai_;
  Identifiants derniers_;
};

} // namespace oblitrix
