// The few type styles and colours the form controls share, taken from the current palette and
// font so they follow the system's light or dark appearance.
#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>

class QLabel;

namespace kelm::form_style {

// Card titles: the base font, larger and semibold.
QFont headlineFont(const QFont& base);
// Row captions, notes and the resolved preview.
QFont smallCaptionFont(const QFont& base);
// Card outlines and the preview's border: a faint mix of text and window colours.
QColor dividerColor(const QPalette& palette);
// The system red, in its light or dark variant.
QColor errorColor(const QPalette& palette);

// A word-wrapped label in the small caption style and the secondary (grey) text colour.
void makeSecondaryCaption(QLabel* label);

}  // namespace kelm::form_style
