// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <functional>

namespace oblitrix {

// A page of the tab set whose content is made the first time it is shown or asked for: the
// window comes up without building the tabs the user has not opened yet. The data the content
// shows lives in the models, so a content made late shows the same as one made at start.
class OngletDiffere : public QWidget
{
  Q_OBJECT

public:
  // fabrique makes the content as a child of the page it is given.
  using Fabrique = std::function<QWidget*(QWidget* page)>;

  explicit OngletDiffere(Fabrique fabrique, QWidget* parent = nullptr);
  ~OngletDiffere() override;

  // The content, made now if it was not yet.
  QWidget* contenu();
  bool construit() const { return contenu_ != nullptr; }

protected:
  void showEvent(QShowEvent* evenement) override;

private:
  Fabrique fabrique_;
  QWidget* contenu_ = nullptr;
  bool enConstruction_ = false;
};

} // namespace oblitrix
