// A titled card that groups the controls of one part of the workspace.
#pragma once

#include <QFrame>
#include <QString>

class QLabel;
class QVBoxLayout;

namespace kelm {

class SectionCard : public QFrame {
 public:
  explicit SectionCard(const QString& title, QWidget* parent = nullptr);

  QString title() const;
  // Adds a child below the ones already there; the card takes ownership.
  void addChild(QWidget* child);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QLabel* title_;
  QVBoxLayout* layout_;
};

}  // namespace kelm
