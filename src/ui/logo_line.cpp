/*
 * Shows the fixed application name as a centred secondary caption.
 */
#include "ui/logo_line.h"

#include "ui/form_style.h"

namespace kelm {

LogoLine::LogoLine(QWidget* parent) : QLabel(QStringLiteral("Kelm"), parent) {
  form_style::makeSecondaryCaption(this);
  setAlignment(Qt::AlignHCenter);
}

}  // namespace kelm
