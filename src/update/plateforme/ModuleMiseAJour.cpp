// SPDX-License-Identifier: GPL-3.0-or-later
// The update's network module: Qt Network and the saved settings behind PlateformeMaj.
#include "update/PlateformeMaj.h"
#include "update/plateforme/EtatConnexionQt.h"
#include "update/plateforme/ReglagesMaj.h"
#include "update/plateforme/TransfertQt.h"

#include <QCoreApplication>
#include <memory>

namespace oblitrix {

namespace {

class PlateformeMajQt final : public PlateformeMaj
{
public:
  PlateformeMajQt()
  {
    // Qt's transfers need an application object and its event loop.
    if (QCoreApplication::instance() == nullptr) {
      application_ = std::make_unique<QCoreApplication>(argc_, argv_);
    }
    transfert_ = std::make_unique<TransfertQt>();
    connexion_ = std::make_unique<EtatConnexionQt>();
  }
  ~PlateformeMajQt() override
  {
    // The network objects go before the application object they need.
    connexion_.reset();
    transfert_.reset();
  }

  Transfert& transfert() override { return *transfert_; }
  EtatConnexion& connexion() override { return *connexion_; }
  std::string Utilisateur() override { return ReglagesMaj::Utilisateur().toStdString(); }
  std::string MotDePasse() override { return ReglagesMaj::MotDePasse().toStdString(); }
  std::string Adresse() override { return ReglagesMaj::Adresse().toStdString(); }
  bool PaquetDistribution() override { return ReglagesMaj::PaquetDistribution(); }

private:
  static inline int argc_ = 1;
  static inline char nom_[] = "oblitrix-cli";
  static inline char* argv_[] = {nom_, nullptr};
  std::unique_ptr<QCoreApplication> application_;
  std::unique_ptr<TransfertQt> transfert_;
  std::unique_ptr<EtatConnexionQt> connexion_;
};

} // namespace

} // namespace oblitrix

extern "C" __attribute__((visibility("default"))) oblitrix::PlateformeMaj*
oblitrix_creer_plateforme_maj()
{
  return new oblitrix::PlateformeMajQt();
}
