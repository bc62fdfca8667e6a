// The sheet is measured with the standard font widths Kelm carries (so that the readout, which
// links no PDF writer, counts the same caption lines as the PDF): they are libharu's, code for
// code.
#include "models/standard_fonts.h"

#include <gtest/gtest.h>

#include "formats/pdf/pdf_document.h"

namespace kelm {
namespace {

TEST(StandardFonts, WidthsAreThoseThePdfWriterSetsTheFontsWith) {
  const PdfDocument document("widths");
  for (const PdfFont font : {PdfFont::helvetica, PdfFont::helveticaBold, PdfFont::courier}) {
    for (std::size_t code = 0; code < 256; ++code) {
      EXPECT_EQ(standardFontWidths(font)[code], document.widths(font)[code])
          << static_cast<int>(font) << ", code " << code;
    }
  }
}

}  // namespace
}  // namespace kelm
