#pragma once

#include <QApplication>
#include <QPoint>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <ostream>

// Failures show the texts themselves.
inline void PrintTo(const QString& texte, std::ostream* flux)
{
  *flux << '"' << texte.toStdString() << '"';
}

namespace oblitrix::test {

// One QApplication for the whole test program, made before the first test.
class EnvironnementOnglets : public ::testing::Environment
{
public:
  void SetUp() override
  {
    if (QApplication::instance() == nullptr) {
      if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
      }
      static int argc = 1;
      static char nom[] = "oblitrix-test";
      static char* argv[] = {nom, nullptr};
      application_ = new QApplication(argc, argv);
    }
  }

private:
  QApplication* application_ = nullptr;
};

inline ::testing::Environment* const environnementOnglets =
  ::testing::AddGlobalTestEnvironment(new EnvironnementOnglets);

// Clicks a cell of a grid as the user would.
inline void cliquerCellule(QTableWidget* grille, int ligne, int colonne)
{
  grille->scrollToItem(grille->item(ligne, colonne));
  const QRect rect = grille->visualItemRect(grille->item(ligne, colonne));
  QTest::mouseClick(grille->viewport(), Qt::LeftButton, {}, rect.center());
}

// Types text, one key event a character (ASCII only).
inline void taper(QWidget* cible, const char* texte)
{
  QTest::keyClicks(cible, QString::fromLatin1(texte));
}

} // namespace oblitrix::test
