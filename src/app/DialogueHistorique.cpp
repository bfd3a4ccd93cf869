// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/DialogueHistorique.h"

#include "app/ModeleGrille.h"
#include "app/Polices.h"
#include "base/Nombres.h"
#include "stock/AnnulationDiminution.h"
#include "ui_DialogueHistorique.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <unordered_set>

namespace oblitrix {

namespace {

QString texte(const std::string& s)
{
  return QString::fromStdString(s);
}

// The dialog opens this many characters wide and lines high.
constexpr int LargeurCaracteres = 110;
constexpr int HauteurLignes = 20;

QStringList entetes()
{
  return {QStringLiteral("Date"), QStringLiteral("Envoi"), QStringLiteral("Prix"),
          QStringLiteral("Timbres"), QStringLiteral("État")};
}

} // namespace

// The decrements as the list shows them, each cell's whole text as its tool tip.
class DialogueHistorique::Modele : public ModeleGrille
{
public:
  // Tool tips are turned on so a cell cut short by its column still shows its whole text.
  explicit Modele(QObject* parent) : ModeleGrille(parent) { definirBulles(true); }
  using ModeleGrille::remplacer;

protected:
  Qt::Alignment alignement(int ligne, int colonne) const override
  {
    // Column 2 is the price, right-aligned so the decimals line up; the other columns keep the
    // base alignment.
    return colonne == 2 ? Qt::AlignRight | Qt::AlignVCenter
                        : ModeleGrille::alignement(ligne, colonne);
  }
};

DialogueHistorique::DialogueHistorique(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::DialogueHistorique>())
{
  ui_->setupUi(this);
  modele_ = new Modele(this);
  // The headers are set with no rows, so the list shows its columns before afficher is called.
  modele_->remplacer(entetes(), {});
  ui_->ListeDiminutions->setModel(modele_);
  Polices::ajusterLignes(ui_->ListeDiminutions);
  connect(ui_->ImprimerDiminutions, &QPushButton::clicked, this,
          &DialogueHistorique::imprimerDemande);
  const QFontMetrics mesure(font());
  resize(mesure.averageCharWidth() * LargeurCaracteres, mesure.height() * HauteurLignes);
}

DialogueHistorique::~DialogueHistorique() = default;

void DialogueHistorique::afficher(const std::vector<EnregistrementJournal>& enregistrements)
{
  // The numbers of the decrements that an undo put back, looked up below for the État column.
  const std::unordered_set<long long> annules = NumerosAnnules(enregistrements);
  std::vector<const EnregistrementJournal*> diminutions;
  // Walking from the end lists the records in reverse stored order. It stops after NombreMaximum
  // decrements; records of any other nature are skipped without counting.
  for (auto it = enregistrements.rbegin();
       it != enregistrements.rend() && static_cast<int>(diminutions.size()) < NombreMaximum; ++it) {
    if (it->nature == NatureJournal::Diminution) {
      diminutions.push_back(&*it);
    }
  }
  std::vector<QStringList> lignes;
  for (const EnregistrementJournal* e : diminutions) {
    QString envoi;
    QString prix;
    // A decrement without envoi leaves its Envoi and Prix cells empty.
    if (e->envoi) {
      envoi = texte(e->envoi->format + ' ' + e->envoi->destination + ' ' + e->envoi->service + ' ' +
                    TexteDecimal(e->envoi->poids) + " g");
      prix = texte(FormatDeuxDecimales(e->envoi->prix) + " €");
    }
    lignes.push_back({texte(DateLisible(e->date)), envoi, prix, texte(TexteTimbres(*e)),
                      annules.contains(e->numero) ? QStringLiteral("annulée") : QString()});
  }
  modele_->remplacer(entetes(), std::move(lignes));
  // Widths are recomputed on every refill because the texts change with the records.
  ui_->ListeDiminutions->resizeColumnsToContents();
  ui_->ImprimerDiminutions->setEnabled(true);
}

} // namespace oblitrix
