// Captions in the preview's cells break between the parts of a GS1 payload, never inside an AI
// or its brackets, and the break characters add no width.
#include "ui/symbol_picture.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QWidget>

namespace kelm {
namespace {

// The caption's lines as laid out, without the invisible break characters.
QStringList linesOf(const TextBlock& block) {
  QStringList lines;
  const QString text = block.layout().text();
  for (int i = 0; i < block.lineCount(); ++i) {
    const QTextLine line = block.layout().lineAt(i);
    lines << text.mid(line.textStart(), line.textLength()).remove(QChar(0x200B));
  }
  return lines;
}

TEST(CaptionBlock, BreaksBetweenAisAtTheSheetCellWidths) {
  const struct {
    const char* plain;
    const char* tail;
    double width;
    QStringList lines;
  } cases[] = {
      // The 1D caption of a combined sheet cell, 150 wide.
      {"(01)80614141123458(21)", "00001", 150, {"(01)80614141123458", "(21)00001"}},
      {"(01)80614141123458(17)271231(10)LOT42(21)", "00001", 150,
       {"(01)80614141123458", "(17)271231(10)LOT42", "(21)00001"}},
      // A Digital Link keeps each AI with its value.
      {"https://id.gs1.org/01/80614141123458/21/", "00001", 150,
       {"https://id.gs1.org/", "01/80614141123458/", "21/00001"}},
      // An EPC URI breaks after its colons, never inside a number.
      {"urn:epc:id:sgtin:0614141.812345.", "00001", 110,
       {"urn:epc:id:", "sgtin:", "0614141.812345.", "00001"}},
  };
  const QWidget screen;  // laid out for the screen, as the preview's cells are
  for (const auto& c : cases) {
    const auto block = captionBlock(LabelCaption::hri(std::string(c.plain) + c.tail, c.tail),
                                    c.width, &screen);
    EXPECT_EQ(linesOf(*block), c.lines) << c.plain;
    EXPECT_LE(block->width(), c.width) << c.plain;
  }
}

TEST(CaptionBlock, BreakCharactersTakeNoRoom) {
  const QWidget screen;
  const auto plain = captionBlock({"(01)806141411234(2X)58", ""}, 1000, &screen);
  const auto twoAis = captionBlock({"(01)806141411234(21)58", ""}, 1000, &screen);
  // The same number of characters, one line each: the break before "(21)" is invisible.
  ASSERT_EQ(twoAis->lineCount(), 1);
  EXPECT_DOUBLE_EQ(plain->width(), twoAis->width());
}

}  // namespace
}  // namespace kelm
