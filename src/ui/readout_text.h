// Where the readout's lines may wrap. A fact ("246 × 246 px @ 300 DPI", "max ≈ 2.6 mm") is never
// split: its spaces become no-break spaces, and lines break only after the separators between
// facts. A warning wraps between words, and a word too long for any line (a web address) after
// its punctuation or, failing that, every few characters, so nothing runs past its label.
#pragma once

#include <QString>

namespace kelm {

inline constexpr QChar kNoBreakSpace(0x00A0);
inline constexpr QChar kZeroWidthSpace(0x200B);

// `text` (lines separated by "\n", facts within a line by " · " or " + ") with each fact kept
// whole and each separator left at the end of its line when the line breaks there.
QString wrapAtSeparators(const QString& text);

// `text` with a break opportunity after every '/', '?', '&', '=', ',' and ';' of a word longer
// than `longWord` characters, and after every `longWord` characters of such a word that has none.
QString breakLongWords(const QString& text, int longWord = 24);

// The text as the user reads it, without the characters above.
QString plainReadoutText(QString text);

}  // namespace kelm
