#include "ui/readout_text.h"

#include <QStringList>

namespace kelm {
namespace {

// A fact with its own spaces made unbreakable.
QString whole(QString fact) {
  return fact.replace(QChar(' '), kNoBreakSpace);
}

// One line of facts: each separator is glued to the fact before it, the break comes after it.
QString line(const QString& text) {
  QString result;
  qsizetype from = 0;
  while (from <= text.size()) {
    qsizetype next = text.size();
    QString separator;
    for (const QString& candidate : {QStringLiteral("   ·   "), QStringLiteral(" · "),
                                    QStringLiteral(" + ")}) {
      const qsizetype at = text.indexOf(candidate, from);
      if (at >= 0 && at < next) {
        next = at;
        separator = candidate;
      }
    }
    result += whole(text.mid(from, next - from));
    if (separator.isEmpty()) break;
    // "   ·   " → "\u00a0\u00a0\u00a0·   ": the spaces after the dot are where the line may break.
    const qsizetype dot = separator.indexOf(QChar(0x00B7));
    const qsizetype mark = dot >= 0 ? dot : separator.indexOf(QChar('+'));
    result += whole(separator.left(mark + 1)) + separator.mid(mark + 1);
    from = next + separator.size();
  }
  return result;
}

bool breaksAfter(QChar c) {
  return c == '/' || c == '?' || c == '&' || c == '=' || c == ',' || c == ';';
}

}  // namespace

QString wrapAtSeparators(const QString& text) {
  QStringList lines = text.split(QChar('\n'));
  for (QString& each : lines)
    each = line(each);
  return lines.join(QChar('\n'));
}

QString breakLongWords(const QString& text, int longWord) {
  QString result;
  const QStringList words = text.split(QChar(' '));
  for (qsizetype w = 0; w < words.size(); ++w) {
    if (w > 0) result += QChar(' ');
    const QString& word = words[w];
    if (word.size() <= longWord) {
      result += word;
      continue;
    }
    int run = 0;  // characters since the last break opportunity
    for (qsizetype i = 0; i < word.size(); ++i) {
      result += word[i];
      ++run;
      const bool last = i + 1 == word.size();
      if (!last && (breaksAfter(word[i]) || run >= longWord)) {
        result += kZeroWidthSpace;
        run = 0;
      }
    }
  }
  return result;
}

QString plainReadoutText(QString text) {
  text.remove(kZeroWidthSpace);
  return text.replace(kNoBreakSpace, QChar(' '));
}

}  // namespace kelm
