// The application's name, centred in small grey type, closing the inputs panel.
#pragma once

#include <QLabel>

namespace kelm {

class LogoLine : public QLabel {
 public:
  explicit LogoLine(QWidget* parent = nullptr);
};

}  // namespace kelm
