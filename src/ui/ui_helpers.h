// Small pieces every view of the window shares: the system colours of the light and dark
// appearance, the type styles, and the white card around preview content.
#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>
#include <QWidget>
#include <string>

class QLabel;

namespace kelm {

// The colours that carry meaning, as the system gives them in the light and the dark appearance.
struct SystemColours {
  QColor green;
  QColor red;
  QColor orange;
  QColor secondary;  // secondary text
};

// Whether the application's palette is a dark appearance (its window colour is darker than its
// text). The palette follows the system's appearance setting.
bool isDarkAppearance();
SystemColours systemColours();

// Type styles, sized in points.
QFont monospaceFont(double pointSize);
QFont textFont(double pointSize, int weight = QFont::Normal);

QString qs(const std::string& text);

// A label whose text colour is the secondary grey, following the appearance.
void setSecondaryColour(QLabel* label);
void setTextColour(QWidget* widget, const QColor& colour);

// The white card with rounded corners and a soft shadow that holds preview content. The shadow
// is painted in a margin inside the widget; the content sits inside the padding.
class Card : public QWidget {
 public:
  static constexpr int kRadius = 10;
  static constexpr int kPadding = 20;
  static constexpr int kShadow = 13;  // blur radius 12, spread 1
  explicit Card(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace kelm
