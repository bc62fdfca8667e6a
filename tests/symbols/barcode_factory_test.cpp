// The encoder contract: which payloads fail with which message, and where elements are laid out.
#include "symbols/barcode_factory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "symbols/encoder_error.h"
#include "symbols/payload_rules.h"

namespace kelm {
namespace {

// Gives the EncoderError message, or "(encoded)" when encode succeeds; any other exception type
// passes through, so a std::out_of_range fails the test instead of being compared.
std::string encodeError(const BarcodeEncoder& encoder, const std::string& data) {
  try {
    encoder.encode(data);
  } catch (const EncoderError& e) {
    return e.what();
  }
  return "(encoded)";
}

// One refused input: the symbology, the exact payload, and the whole message the encoder must give
// for it.
struct FailureCase {
  Symbology symbology;
  std::string data;
  std::string message;
};

std::vector<FailureCase> failureCases() {
  // Each length is one past the limit its message states: 1001 against 1000 for Code 128, 2954
  // against 2953 for QR Code, and 1560 against 1559 for Data Matrix.
  const std::string tooLongCode128(1001, 'A');
  const std::string tooLongQr(2954, 'q');
  const std::string tooLongDm(1560, 'd');
  // Each payload is picked so that a single check fails first; "400638133393A" has 13 characters,
  // so it passes the length check and is refused for its letter instead.
  return {
      // Retail lengths and check digits come first.
      {Symbology::ean13, "123", "Unable to encode \"123\" to EAN 13 Barcode, it is not 13 digits"},
      {Symbology::ean13, "", "Unable to encode \"\" to EAN 13 Barcode, it is not 13 digits"},
      {Symbology::ean13, "40063813339310",
       "Unable to encode \"40063813339310\" to EAN 13 Barcode, it is not 13 digits"},
      {Symbology::ean13, "4006381333932",
       "Unable to encode \"4006381333932\" to EAN 13 Barcode, checksum \"2\" should be \"1\""},
      {Symbology::upcA, "1234", "Unable to encode \"1234\" to UPC A Barcode, it is not 12 digits"},
      {Symbology::upcA, "036000291453",
       "Unable to encode \"036000291453\" to UPC A Barcode, checksum \"3\" should be \"2\""},
      // A retail number with a letter cannot be checked; the character check names the letter.
      {Symbology::ean13, "400638133393A", "Unable to encode \"A\" to EAN 13 Barcode"},
      {Symbology::upcA, "03600029145x", "Unable to encode \"x\" to UPC A Barcode"},
      // Byte limits: the payload quoted up to 40 characters, and its size.
      {Symbology::code128, tooLongCode128,
       "Unable to encode \"" + std::string(40, 'A') +
           "…\" (1001 bytes), maximum length is 1000 bytes for CODE 128 Barcode"},
      {Symbology::qrCode, tooLongQr,
       "Unable to encode \"" + std::string(40, 'q') +
           "…\" (2954 bytes), maximum length is 2953 bytes for QR-Code Barcode"},
      {Symbology::dataMatrix, tooLongDm,
       "Unable to encode \"" + std::string(40, 'd') +
           "…\" (1560 bytes), maximum length is 1559 bytes for Data Matrix Barcode"},
      {Symbology::code39, "",
       "Unable to encode \"\" (0 bytes), minimum length is 1 byte for CODE 39 Barcode"},
      {Symbology::gs1_128, "",
       "Unable to encode \"\" (0 bytes), minimum length is 1 byte for GS1 128 Barcode"},
      {Symbology::qrCode, "",
       "Unable to encode \"\" (0 bytes), minimum length is 1 byte for QR-Code Barcode"},
      {Symbology::dataMatrix, "",
       "Unable to encode \"\" (0 bytes), minimum length is 1 byte for Data Matrix Barcode"},
      // Character sets: the first character the symbology cannot carry, whole.
      {Symbology::code39, "ABCabc", "Unable to encode \"a\" to CODE 39 Barcode"},
      {Symbology::code39, "A_B", "Unable to encode \"_\" to CODE 39 Barcode"},
      {Symbology::code128, "Grüße", "Unable to encode \"ü\" to CODE 128 Barcode"},
      {Symbology::gs1_128, "(10)€5", "Unable to encode \"€\" to GS1 128 Barcode"},
      // 2D capacity: byte-mode data against version 40 at the level, told in bytes.
      {Symbology::qrCode, std::string(2400, 'q'),
       "Input too long: 2400 bytes, but QR Code version 40 holds at most 2331 bytes at EC level "
       "M."},
      {Symbology::dataMatrix, std::string(1558, '\x80'), "Too much data to encode"},
      // GS1-128 carries element strings only.
      {Symbology::gs1_128, "80614141123458",
       "Unable to encode \"80614141123458\" to GS1 128 Barcode: GS1-128 carries GS1 element "
       "strings with each AI in parentheses, such as (01)80614141123458(21)6789; write the data "
       "in that form or choose Code 128"},
      // An SGTIN in another syntax names the data source's way out.
      {Symbology::gs1_128, "https://id.gs1.org/01/80614141123458/21/6789",
       "Unable to encode \"https://id.gs1.org/01/80614141123458/21/…\" to GS1 128 Barcode: "
       "GS1-128 carries GS1 element strings, not GS1 Digital Links; set the SGTIN format to "
       "\"GS1 element string\""},
      {Symbology::gs1_128, "urn:epc:id:sgtin:0614141.812345.6789",
       "Unable to encode \"urn:epc:id:sgtin:0614141.812345.6789\" to GS1 128 Barcode: GS1-128 "
       "carries GS1 element strings, not EPC pure-identity URIs; set the SGTIN format to \"GS1 element "
       "string\""},
  };
}

TEST(BarcodeEncoder, FailsWithTheMessageOfTheFirstFailingCheck) {
  for (const FailureCase& c : failureCases()) {
    // The failure note cuts long data to 40 characters and an ellipsis, the same cut the
    // byte-limit messages use, so a failing case does not flood the output.
    const std::string shown = c.data.size() > 40 ? c.data.substr(0, 40) + "…" : c.data;
    EXPECT_EQ(encodeError(BarcodeFactory::build(c.symbology), c.data), c.message)
        << label(c.symbology) << " \"" << shown << "\"";
  }
}

TEST(BarcodeEncoder, QrBeyondItsForcedVersionStatesBytesVersionAndLevel) {
  // Version 1 at M holds 16 data codewords; 15 bytes take 4 + 8 + 120 bits.
  EXPECT_EQ(
      encodeError(BarcodeFactory::qr(QrEcLevel::medium, 1), std::string(15, 'x')),
      "Input too long: 15 bytes, but QR Code version 1 holds at most 14 bytes at EC level M.");
  // 14 bytes take 4 + 8 + 112 = 124 bits, which fits in the 128 bits of 16 codewords.
  EXPECT_EQ(encodeError(BarcodeFactory::qr(QrEcLevel::medium, 1), std::string(14, 'x')),
            "(encoded)");
  // Version 41 does not exist, so the factory throws while building the encoder, before any data
  // is seen.
  EXPECT_THROW(BarcodeFactory::qr(QrEcLevel::low, 41), std::out_of_range);
}

TEST(BarcodeEncoder, DataMatrixDrawsTheForcedSquareSize) {
  const std::string link = "https://id.gs1.org/01/80614141123458/21/6789";
  // Left to choose, the encoder picks 24 modules for this link; forced sizes from 26 up to 144 are
  // drawn as asked even though 24 would do.
  EXPECT_EQ(BarcodeFactory::build(Symbology::dataMatrix).moduleCount(link), 24);
  for (const int size : {24, 26, 32, 144})
    EXPECT_EQ(BarcodeFactory::dataMatrix(size).moduleCount(link), size);
  EXPECT_EQ(BarcodeFactory::dataMatrix(32).dataMatrixSize(), 32);
  // Too small for the data: the typed refusal that lets a caller try the next size.
  EXPECT_THROW(BarcodeFactory::dataMatrix(18).encode(link), DataTooLongError);
  // A forced size that is too small gives the same text as any other Data Matrix overflow.
  EXPECT_EQ(encodeError(BarcodeFactory::dataMatrix(18), link), "Too much data to encode");
  // 25 is not one of the accepted square sizes, so building the encoder throws.
  EXPECT_THROW(BarcodeFactory::dataMatrix(25), std::out_of_range);
}

TEST(BarcodeEncoder, WhatZintRefusesIsToldInTheUsersTerms) {
  const BarcodeEncoder gs1 = BarcodeFactory::build(Symbology::gs1_128);
  const std::pair<std::string, std::string> cases[] = {
      // A bad check digit inside an element string is an error, not a warning.
      {"(01)80614141123459(21)6789", "AI (01) GTIN: the check digit is 9 but should be 8."},
      {"(01)80614141123458(21)123456789012345678901",
       "AI (21) serial number takes 1 to 20 characters; \"123456789012345678901\" has 21."},
      {"(01)8061414112345", "AI (01) GTIN takes exactly 14 digits; \"8061414112345\" has 13."},
      {"(01)80614141123458(21)a b",
       "AI (21) serial number: character 2, \" \", is not allowed; GS1 character set 82 allows "
       "only A–Z, a–z, 0–9 and !\"%&'()*+,-./:;<=>?_."},
      {"(9999)12", "(9999) is not a GS1 Application Identifier."},
      {"(01)80614141123458(21)", "AI (21) serial number needs a value"},
      {"(12345)2",
       "A GS1 Application Identifier is 2 to 4 digits in parentheses, such as (10): \"(12345)2\" "
       "does not start with one"},
      // Refused before zint sees them: what one code may carry.
      {"(21)6789",
       "AI (21) serial number needs AI (01) GTIN or AI (03) or AI (8006) in the same code"},
      {"[01]80614141123458[10]ABCDEFGHIJKLMNOPQRST[21]ABCDEFGHIJ",
       "GS1-128 holds at most 48 data characters (AIs and values); this element string has 50. "
       "Carry it in GS1 DataMatrix or GS1 QR Code, or leave AIs out."},
      {"(17)251301(01)80614141123458", "AI (17) expiry date: month 13 does not exist."},
  };
  // Each element string is refused with a message that names the AI and the rule it breaks.
  for (const auto& [data, message] : cases)
    EXPECT_EQ(encodeError(gs1, data), message) << data;
  // 500 bytes pass the 1000-byte check from the failure list, so this payload reaches the later
  // limit of 160 characters; Code 39's 100 characters likewise pass its minimum-length check and
  // meet the 85-character limit.
  EXPECT_EQ(
      encodeError(BarcodeFactory::build(Symbology::code128), std::string(500, 'A')),
      "The data is too long for Code 128: it holds at most 160 characters, and this has 500.");
  EXPECT_EQ(encodeError(BarcodeFactory::build(Symbology::code39), std::string(100, 'A')),
            "The data is too long for Code 39: it holds at most 85 characters, and this has 100.");
  // No message keeps zint's "Error NNN" numbering.
  for (const auto& [data, message] : cases)
    EXPECT_EQ(encodeError(gs1, data).find("Error "), std::string::npos) << data;
}

TEST(BarcodeEncoder, RetailNumbersGetTheirCheckDigitAppended) {
  // 12 digits given to EAN-13, or 11 to UPC-A, get their check digit added; these are the same
  // numbers the failure list refuses when the wrong check digit is written.
  EXPECT_EQ(BarcodeFactory::build(Symbology::ean13).encode("400638133393").payload,
            "4006381333931");
  EXPECT_EQ(BarcodeFactory::build(Symbology::upcA).encode("03600029145").payload, "036000291452");
}

TEST(BarcodeEncoder, ReportsTheModuleCount) {
  struct Case {
    BarcodeEncoder encoder;
    std::string data;
    int modules;
  };
  // QR version v is 17 + 4v modules wide: version 4 gives 33 and version 40 gives 177. Forcing
  // version 40 keeps even a 4-byte payload at 177 modules.
  const Case cases[] = {
      {BarcodeFactory::qr(QrEcLevel::medium, 4), "Kelm", 33},
      {BarcodeFactory::qr(QrEcLevel::low, 40), "Kelm", 177},
      {BarcodeFactory::build(Symbology::dataMatrix), "A", 10},
      // Square sizes only, where a rectangle would be smaller.
      {BarcodeFactory::build(Symbology::dataMatrix), "ABCDEFGHIJ", 14},
      {BarcodeFactory::build(Symbology::ean13), "4006381333931", 95},
      {BarcodeFactory::build(Symbology::upcA), "036000291452", 95},
      // 13 modules per character, start and stop included, no gap after the stop.
      {BarcodeFactory::build(Symbology::code39), "ABC", 5 * 13 - 1},
      // Start, FNC1, 11 digit pairs, check, then the 13-module stop.
      {BarcodeFactory::build(Symbology::gs1_128), "(01)80614141123458(21)6789", 14 * 11 + 13},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.encoder.moduleCount(c.data), c.modules) << c.data;
}

// Adds the widths of every run, light and dark, so the result is the width the runs cover in
// total.
double sumOfWidths(const BarcodeLayout& layout) {
  return std::accumulate(layout.bars.begin(), layout.bars.end(), 0.0,
                         [](double sum, const BarElement& bar) { return sum + bar.width; });
}

TEST(BarcodeLayout, OneDRunsFillTheBoxWithoutText) {
  const auto encoder = BarcodeFactory::build(Symbology::code128);
  // With no TextRequest the bars take the full 100 height; w is the width of one module, 1000 /
  // moduleCount, and every run must be a whole number of modules.
  const BarcodeLayout layout = encoder.layout("Kelm", 1000, 100);
  const double w = 1000.0 / layout.moduleCount;
  EXPECT_TRUE(layout.texts.empty());
  EXPECT_NEAR(sumOfWidths(layout), 1000, 1e-9);
  for (std::size_t i = 0; i < layout.bars.size(); ++i) {
    const BarElement& bar = layout.bars[i];
    EXPECT_EQ(bar.height, 100);
    EXPECT_EQ(bar.black, i % 2 == 0);  // runs alternate, starting with a bar
    const double modules = bar.width / w;
    EXPECT_NEAR(modules, std::round(modules), 1e-9);
  }
}

TEST(BarcodeLayout, Gs1AndCode128PutOneCentredLineUnderTheBars) {
  // The request's first value is the text height and its second the gap above the text: the line's
  // top is 120 − 20 = 100, and the bars end 4 higher, at 96.
  const TextRequest text{20, 4};
  const BarcodeLayout gs1 = BarcodeFactory::build(Symbology::gs1_128)
                                .layout("(01)80614141123458(21)6789", 500, 120, text);
  ASSERT_EQ(gs1.texts.size(), 1u);
  // The human-readable line puts spaces after each AI's parentheses and before the next AI, and it
  // spans the full 500 width, centred.
  EXPECT_EQ(gs1.texts[0],
            (TextElement{0, 100, 500, 20, "(01) 80614141123458 (21) 6789", TextAlign::center}));
  for (const BarElement& bar : gs1.bars)
    EXPECT_EQ(bar.height, 96);

  // The literal is split because hex escapes are greedy: "\x7fB" would be read as a single escape.
  const BarcodeLayout code128 = BarcodeFactory::build(Symbology::code128)
                                    .layout(
                                        " \tA\x7f"
                                        "B\x01 ",
                                        500, 120, text);
  // Leading and trailing whitespace and control bytes are dropped from the shown line, while the
  // DEL byte in the middle is kept.
  EXPECT_EQ(code128.texts.at(0).text,
            "A\x7f"
            "B");
}

TEST(BarcodeLayout, Code39ShowsEachCharacterUnderItsSymbolCharacter) {
  const BarcodeLayout layout =
      BarcodeFactory::build(Symbology::code39).layout("AB", 400, 100, TextRequest{10, 2});
  const double w = 400.0 / layout.moduleCount;
  ASSERT_EQ(layout.texts.size(), 4u);
  // The start and stop characters are shown as asterisks, each under its own 13-module character;
  // the text top is 100 − 10 = 90.
  const std::string shown = "*AB*";
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(layout.texts[i].text, std::string(1, shown[i]));
    EXPECT_DOUBLE_EQ(layout.texts[i].left, static_cast<double>(i) * 13 * w);
    EXPECT_DOUBLE_EQ(layout.texts[i].width, 13 * w);
    EXPECT_EQ(layout.texts[i].top, 90);
  }
}

TEST(BarcodeLayout, Ean13KeepsItsFirstDigitLeftOfTheGuardAndTallGuards) {
  // f is the text height and also the space kept left of the bars for the first digit, so the bars
  // fill width − f and w = (570 − 31.89) / 95.
  const double f = 31.89, p = 7.09, h = 216.14, width = 570;
  const BarcodeLayout layout =
      BarcodeFactory::build(Symbology::ean13).layout("4006381333931", width, h, TextRequest{f, p});
  const double w = (width - f) / 95;
  EXPECT_DOUBLE_EQ(layout.bars.front().left, f);
  EXPECT_NEAR(layout.bars.back().left + layout.bars.back().width, width, 1e-9);

  ASSERT_EQ(layout.texts.size(), 13u);
  // The first digit is right-aligned in a box f − w wide, ending one module before the bars.
  EXPECT_EQ(layout.texts[0], (TextElement{0, h - f, f - w, f, "4", TextAlign::right}));
  // Digits 2 to 7 start at modules 3, 10, …, 38 after the 3-module guard; digits 8 to 13 start at
  // 50, 57, …, 85, past the 5-module centre guard at 45–49.
  EXPECT_DOUBLE_EQ(layout.texts[1].left, f + 3 * w);
  EXPECT_DOUBLE_EQ(layout.texts[6].left, f + 38 * w);
  EXPECT_DOUBLE_EQ(layout.texts[7].left, f + 50 * w);  // past the centre guard
  EXPECT_DOUBLE_EQ(layout.texts[12].left, f + 85 * w);
  for (std::size_t i = 1; i < 13; ++i) {
    EXPECT_DOUBLE_EQ(layout.texts[i].width, 7 * w);
    EXPECT_EQ(layout.texts[i].align, TextAlign::center);
    EXPECT_EQ(layout.texts[i].text, std::string(1, "4006381333931"[i]));
  }

  for (const BarElement& bar : layout.bars) {
    const int start = static_cast<int>(std::lround((bar.left - f) / w));
    // Dark guard runs begin at modules 0 and 2, 46 and 48, and 92 and 94; those drop to h − f/2,
    // while data runs stop above the text and its gap, at h − f − p.
    const bool guard = start <= 2 || (start >= 46 && start <= 48) || start >= 92;
    EXPECT_DOUBLE_EQ(bar.height, guard ? h - f / 2 : h - f - p) << "run at module " << start;
  }
}

TEST(BarcodeLayout, RetailDigitsCanStandInAGivenMargin) {
  // Whole-dot margins keep every bar edge on a whole dot: 32 + 95 × 6 + 32 = 634.
  const TextRequest text{31.89, 7.09, 32.0};
  const BarcodeLayout upc =
      BarcodeFactory::build(Symbology::upcA).layout("036000291452", 634, 216.14, text);
  for (const BarElement& bar : upc.bars) {
    EXPECT_DOUBLE_EQ(bar.left, std::round(bar.left));
    EXPECT_DOUBLE_EQ(bar.width, std::round(bar.width));
  }
  EXPECT_DOUBLE_EQ(upc.bars.front().left, 32);
  EXPECT_DOUBLE_EQ(upc.bars.back().left + upc.bars.back().width, 634 - 32);
  // Each outer digit's box is the margin less one module, 26 dots, so it stays one module clear of
  // the bars.
  EXPECT_DOUBLE_EQ(upc.texts.front().width, 32 - 6);
  EXPECT_DOUBLE_EQ(upc.texts.back().left, 634 - 32 + 6);
  // The second digit starts at module 10, because the first symbol character (modules 3–9) carries
  // no digit under it and is drawn tall with the guard.
  EXPECT_DOUBLE_EQ(upc.texts[1].left, 32 + 10 * 6);
}

TEST(BarcodeLayout, UpcAShowsItsOuterDigitsBesideTheGuards) {
  const double f = 31.89, p = 7.09, h = 216.14, width = 570;
  const BarcodeLayout layout =
      BarcodeFactory::build(Symbology::upcA).layout("036000291452", width, h, TextRequest{f, p});
  // UPC-A keeps a margin of f on both sides, so w = (570 − 2 × 31.89) / 95.
  const double w = (width - 2 * f) / 95;
  EXPECT_DOUBLE_EQ(layout.bars.front().left, f);
  EXPECT_NEAR(layout.bars.back().left + layout.bars.back().width, width - f, 1e-9);

  ASSERT_EQ(layout.texts.size(), 12u);
  EXPECT_EQ(layout.texts[0], (TextElement{0, h - f, f - w, f, "0", TextAlign::right}));
  EXPECT_DOUBLE_EQ(layout.texts[1].left, f + 10 * w);
  EXPECT_DOUBLE_EQ(layout.texts[5].left, f + 38 * w);
  EXPECT_DOUBLE_EQ(layout.texts[6].left, f + 50 * w);
  // The last digit mirrors the first: left-aligned, starting one module right of the bars' end.
  EXPECT_EQ(layout.texts[11], (TextElement{width - f + w, h - f, f - w, f, "2", TextAlign::left}));

  for (const BarElement& bar : layout.bars) {
    const int start = static_cast<int>(std::lround((bar.left - f) / w));
    const int end = start + static_cast<int>(std::lround(bar.width / w)) - 1;
    // Tall runs are the guards together with the first and last symbol characters; the left side
    // is judged by a run's last module and the right side by its first.
    const bool tall = end <= 9 || (start >= 46 && start <= 48) || start >= 83;
    EXPECT_DOUBLE_EQ(bar.height, tall ? h - f / 2 : h - f - p) << "run at module " << start;
  }
}

TEST(BarcodeLayout, TwoDRunsGoRowByRowAndIgnoreTextRequests) {
  const auto encoder = BarcodeFactory::qr(QrEcLevel::medium, 1);
  // Version 1 is 21 modules, so a 210 box gives 10 units a module, and the text request is
  // dropped.
  const BarcodeLayout layout = encoder.layout("Kelm", 210, 210, TextRequest{10, 2});
  EXPECT_EQ(layout.moduleCount, 21);
  EXPECT_TRUE(layout.texts.empty());
  // Each of the 21 rows has runs adding up to the full 210 width, so the total is 21 × 210 = 4410.
  EXPECT_DOUBLE_EQ(sumOfWidths(layout), 21 * 210);
  double previousTop = 0;
  for (const BarElement& bar : layout.bars) {
    // The runs come row by row, top to bottom, so their tops never go back up.
    EXPECT_GE(bar.top, previousTop);
    previousTop = bar.top;
    EXPECT_DOUBLE_EQ(bar.height, 10);
    EXPECT_DOUBLE_EQ(std::fmod(bar.width, 10), 0);
  }
  // The top-left finder: a 7-module dark run, then the light separator.
  EXPECT_EQ(layout.bars[0], (BarElement{0, 0, 70, 10, true}));
  EXPECT_FALSE(layout.bars[1].black);
}

}  // namespace
}  // namespace kelm
