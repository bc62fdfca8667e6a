// Pages deflated ahead of the save must come out as libharu would write them: valid streams that
// qpdf and poppler read, with the drawn content; a page libharu still has to close is left to it.
#include "formats/pdf/pdf_page_compressor.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "formats/pdf/pdf_content.h"
#include "formats/pdf/pdf_document.h"
#include "support/pdf_tools.h"
#include "support/temp_dir.h"

namespace kelm {
namespace {

using testing::commandOutput;
using testing::quoted;
using testing::shell;
using testing::TempDir;
using testing::uncompressedPdf;

std::size_t occurrences(const std::string& text, const std::string& what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
    ++count;
  return count;
}

TEST(PdfPageCompressor, DeflatedPagesReadBackAsDrawn) {
  TempDir dir;
  PdfDocument document("compressed pages");
  PdfPageCompressor compressor;
  std::vector<HPDF_Page> pages;
  for (int i = 0; i < 3; ++i) {
    HPDF_Page page = document.addPage(200, 200);
    std::string content;
    for (int row = 0; row < 2000; ++row)
      content +=
          "q 0 g " + std::to_string(row % 150) + " " + std::to_string(i * 10) + " 3 4 re f Q\n";
    PdfContent::append(page, content);
    HPDF_Page_BeginText(page);
    HPDF_Page_SetFontAndSize(page, document.font(PdfFont::helvetica), 12);
    HPDF_Page_TextOut(page, 20, 150, ("page " + std::to_string(i + 1)).c_str());
    // The middle page is left inside its text object: libharu ends it when it saves.
    if (i != 1) HPDF_Page_EndText(page);
    compressor.submit(page);
    pages.push_back(page);
  }
  compressor.install();
  const std::vector<unsigned char> bytes = document.save();
  const auto path = dir / "pages.pdf";
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));

  const std::string raw(bytes.begin(), bytes.end());
  EXPECT_EQ(occurrences(raw, "/Filter /FlateDecode"), 2u) << "deflated ahead";
  EXPECT_EQ(occurrences(raw, "/Filter [ /FlateDecode ]"), 1u) << "left to libharu";
  EXPECT_EQ(shell("qpdf --check " + quoted(path) + " >/dev/null"), 0);
  const std::string text = commandOutput("pdftotext " + quoted(path) + " - 2>/dev/null");
  for (const char* page : {"page 1", "page 2", "page 3"})
    EXPECT_NE(text.find(page), std::string::npos) << page;
  const std::string plain = uncompressedPdf(path);
  for (const char* drawn : {"149 0 3 4 re", "149 10 3 4 re", "149 20 3 4 re"})
    EXPECT_NE(plain.find(drawn), std::string::npos) << drawn;
}

}  // namespace
}  // namespace kelm
