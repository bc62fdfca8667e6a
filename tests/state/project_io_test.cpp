/*
 * Pins the project file format. ProjectIo::toMap turns AppSettings into an ordered JSON map and
 * encode writes it as text; fromMap and decode go back, and read also collects warnings about what
 * it passed over. saveToPath, openFromPath and readFromPath add file handling on top: a size
 * limit, and logo and list paths stored relative to the project's folder. Decoding falls back to
 * the default member by member for wrong or unknown values. It throws ProjectFormatError only when
 * the document as a whole is not a project. findProjectMember and withMemberText set a single
 * member from strict text.
 */
#include "state/project_io.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "state/atomic_file.h"
#include "state/project_members.h"
#include "support/temp_dir.h"

namespace kelm {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using testing::readText;
using testing::TempDir;
using testing::writeText;

constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
constexpr auto kMin = std::numeric_limits<std::int64_t>::min();

// A default-built AppSettings; it is the expected result for every member that falls back.
const AppSettings kDefaults;

// Every field away from its default, with text and numbers that are hard to write faithfully.
AppSettings unusualSettings() {
  // Pushes values an ordinary writer could lose: control characters and multi-byte UTF-8 in text,
  // negative counts, int64 extremes, a subnormal, 1e21 and 0.1 + 0.2. Round trips and escaping are
  // then checked against these values.
  return kDefaults.copyWith({
      .mode = AppMode::comboSerial,
      .oneDSymbology = Symbology::upcA,
      .twoDSymbology = Symbology::dataMatrix,
      .data = DataSourceInput{.kind = DataSourceKind::nsn,
                              .rawText = "quote \" backslash \\ tab \t newline \n nul \x01 é € 😀",
                              .gtin = "0123",
                              .serial = "A/B C%",
                              .lot = "L(1)",
                              .expiry = "271200",
                              .extraAis = "(11)250101",
                              .sgtinFormat = SgtinFormat::epcTagUri,
                              .companyPrefixLength = -3,
                              .digitalLinkDomain = "https://resolver.example",
                              .nsn = "5310-01-234-5678"},
      .ecLevel = QrEcLevel::high,
      .dpi = 1e21,
      .xDimensionMm = 0.1 + 0.2,
      .barHeightMm = 5e-324,
      .logoSideMm = 1e-7,
      .logoEcBudget = 123456789.125,
      .logoImagePath = std::optional<std::string>("/home/ü/logo \"1\".png"),
      .arrangement = LabelArrangement::sideBySide,
      .labelGapMm = -2.5,
      .labelPaddingMm = 1e300,
      .batchPrefix = "SN-",
      .batchStart = kMin,
      .batchCount = kMax,
      .batchPadding = 0,
      .batchColumns = -1,
      .pageFormat = PageFormat::letter,
      .jobCopies = 3,
      .jobTitle = "Lot \"7\"",
      .darkness = -12,
      .printSpeed = 14,
      .mediaType = MediaType::directThermal,
      .mediaTracking = MediaTracking::mark,
      .labelQuantity = 99999999,
  });
}

TEST(ProjectIoEncode, DefaultWorkspaceMatchesTheGoldenFileByteForByte) {
  // The golden file sits under KELM_TEST_DATA_DIR; any change to member order, spacing, number
  // text or a default value changes the bytes and fails here.
  const std::string golden = readText(fs::path(KELM_TEST_DATA_DIR) / "default.kelm");
  EXPECT_EQ(ProjectIo::encode(kDefaults), golden);
}

TEST(ProjectIoEncode, LaysOutLikeAnIndentedJsonWriter) {
  // nlohmann's own two-space writer agrees wherever no double needs an exponent.
  const AppSettings settings = kDefaults.copyWith({.dpi = 600.0, .batchPrefix = "é\n"});
  // The 600.0 and "é\n" values make the writer handle a whole-valued double, a non-ASCII character
  // and an escaped newline while still matching dump(2).
  EXPECT_EQ(ProjectIo::encode(settings), ProjectIo::toMap(settings).dump(2));
}

TEST(ProjectIoEncode, MembersInFileOrder) {
  const Json map = ProjectIo::toMap(kDefaults);
  std::vector<std::string> keys;
  for (const auto& [key, value] : map.items())
    keys.push_back(key);
  // ordered_json keeps insertion order, so this list is the order members appear in the file.
  EXPECT_EQ(keys, (std::vector<std::string>{"format", "version", "workspace", "data", "print",
                                            "logo", "label", "serialization", "zpl", "epcis",
                                            "printer"}));
  std::vector<std::string> dataKeys;
  for (const auto& [key, value] : map["data"].items())
    dataKeys.push_back(key);
  EXPECT_EQ(dataKeys, (std::vector<std::string>{"kind", "gtin", "serial", "lot", "expiry",
                                                "extraAis", "sgtinFormat", "companyPrefixLength",
                                                "epcFilter", "digitalLinkDomain", "nsn",
                                                "rawText"}));
  EXPECT_EQ(map["format"], "Kelm Project");
  EXPECT_EQ(map["version"], 1);
  // A missing logo is written as null, not as an empty string.
  EXPECT_TRUE(map["logo"]["imagePath"].is_null());
  EXPECT_TRUE(map["data"]["companyPrefixLength"].is_number_integer());
  EXPECT_TRUE(map["serialization"]["columns"].is_number_integer());
  // Integer members stay integers and double members stay floats even when whole, which is what
  // lets decode tell them apart.
  EXPECT_TRUE(map["print"]["dpi"].is_number_float());
}

TEST(ProjectIoEncode, DoublesAlwaysCarryAFraction) {
  const std::string text = ProjectIo::encode(unusualSettings());
  // Each fragment includes the character that follows the number, so it pins both the text and
  // whether the member closes its section: barHeightMm and paddingMm come last in theirs.
  for (const char* expected :
       {"\"dpi\": 1.0e+21,", "\"xDimensionMm\": 0.30000000000000004,",
        "\"barHeightMm\": 5.0e-324\n", "\"sideMm\": 1.0e-07,", "\"ecBudget\": 123456789.125,",
        "\"gapMm\": -2.5,", "\"paddingMm\": 1.0e+300\n", "\"start\": -9223372036854775808,",
        "\"count\": 9223372036854775807,", "\"columns\": -1,"}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  }
}

TEST(ProjectIoEncode, EscapesOnlyWhatJsonRequires) {
  const std::string text = ProjectIo::encode(unusualSettings());
  EXPECT_NE(text.find(R"("rawText": "quote \" backslash \\ tab \t newline \n nul \u0001 é € 😀")"),
            std::string::npos)
      << text;
  // The slash and the percent sign pass through unescaped.
  EXPECT_NE(text.find(R"("serial": "A/B C%")"), std::string::npos);
  EXPECT_NE(text.find(R"("imagePath": "/home/ü/logo \"1\".png")"), std::string::npos);
  // The encoded text ends at the closing brace with no trailing newline.
  EXPECT_NE(text.back(), '\n');
}

TEST(ProjectIoRoundTrip, DefaultsComeBackEqual) {
  EXPECT_EQ(ProjectIo::decode(ProjectIo::encode(kDefaults)), kDefaults);
}

TEST(ProjectIoRoundTrip, EveryFieldComesBackExactly) {
  const AppSettings settings = unusualSettings();
  EXPECT_EQ(ProjectIo::decode(ProjectIo::encode(settings)), settings);
  // The map round trip is checked as well, so a loss cannot hide in the text layer or the map
  // layer alone.
  EXPECT_EQ(ProjectIo::fromMap(ProjectIo::toMap(settings)), settings);
}

TEST(ProjectIoRoundTrip, DoublesReadBackBitForBit) {
  // These values need up to 17 significant digits to come back exactly; nextafter(300.0, 301.0) is
  // the nearest double above 300.
  for (const double value :
       {0.1, 1.0 / 3.0, 2.675, 1e15, 1e16, 123456789012345678.0, 1e-5,
        std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min(),
        std::nextafter(300.0, 301.0)}) {
    const AppSettings settings = kDefaults.copyWith({.dpi = value});
    EXPECT_EQ(ProjectIo::decode(ProjectIo::encode(settings)).dpi, value) << value;
  }
}

// name labels the case in failure output; text is decoded and must give expected.
struct TolerantCase {
  const char* name;
  std::string text;
  AppSettings expected;
};

// Each case shows one member-level tolerance. A bad value falls back to its default while the rest
// of the file is kept: "Combo" and enum numbers are not recognised, and "nan" or "six hundred"
// leave dpi alone. Integers truncate toward zero (10.9 gives 10, -10.9 gives -10) and saturate
// (1e30 gives kMax). "12" is accepted for a count, but "12.5" is not. A leading byte order mark is
// skipped, and of duplicate members the last wins.
std::vector<TolerantCase> tolerantCases() {
  return {
      {"empty object", "{}", kDefaults},
      {"only format and version", R"({"format": "Kelm Project", "version": 1})", kDefaults},
      {"another format tag", R"({"format": "Something else", "version": 99})", kDefaults},
      {"unknown members ignored", R"({"extra": [1, {"a": 2}], "print": {"colour": "red"}})",
       kDefaults},
      {"null section", R"({"workspace": null, "print": {"dpi": 600}})",
       kDefaults.copyWith({.dpi = 600.0})},
      {"capitalised mode not recognised", R"({"workspace": {"mode": "TwoD"}})", kDefaults},
      {"capitalised combo falls back", R"({"workspace": {"mode": "Combo"}})", kDefaults},
      {"mode by exact name", R"({"workspace": {"mode": "combo"}})",
       kDefaults.copyWith({.mode = AppMode::combo})},
      {"enumeration given as a number", R"({"workspace": {"errorCorrection": 3}})", kDefaults},
      {"every enumeration",
       R"({"workspace": {"oneDSymbology": "code39", "twoDSymbology": "dataMatrix",
                         "errorCorrection": "quartile"},
           "data": {"kind": "rawText", "sgtinFormat": "elementString"},
           "label": {"arrangement": "sideBySide"}, "serialization": {"pageFormat": "letter"}})",
       kDefaults.copyWith(
           {.oneDSymbology = Symbology::code39,
            .twoDSymbology = Symbology::dataMatrix,
            .data = DataSourceInput{}.copyWith(
                {.kind = DataSourceKind::rawText, .sgtinFormat = SgtinFormat::elementString}),
            .ecLevel = QrEcLevel::quartile,
            .arrangement = LabelArrangement::sideBySide,
            .pageFormat = PageFormat::letter})},
      {"double from a string", R"({"print": {"dpi": "600"}})", kDefaults.copyWith({.dpi = 600.0})},
      {"double from a string with exponent", R"({"print": {"xDimensionMm": "2.5e-1"}})",
       kDefaults.copyWith({.xDimensionMm = 0.25})},
      {"double from a non-number string", R"({"print": {"dpi": "six hundred"}})", kDefaults},
      {"double from nan, inf or hex text",
       R"({"print": {"dpi": "nan", "xDimensionMm": "inf", "barHeightMm": "0x10"}})", kDefaults},
      {"double from an integer", R"({"logo": {"sideMm": 8}})",
       kDefaults.copyWith({.logoSideMm = 8.0})},
      {"double from a boolean", R"({"print": {"dpi": true}})", kDefaults},
      {"integer truncated", R"({"serialization": {"count": 10.9, "start": -10.9}})",
       kDefaults.copyWith({.batchStart = -10, .batchCount = 10})},
      {"integer from a string", R"({"serialization": {"count": "12"}})",
       kDefaults.copyWith({.batchCount = 12})},
      {"integer from a fractional string", R"({"serialization": {"count": "12.5"}})", kDefaults},
      {"integer from a non-number string", R"({"data": {"companyPrefixLength": "seven"}})",
       kDefaults},
      {"integer beyond the range saturates",
       R"({"serialization": {"count": 1e30, "start": -1e30, "padDigits": 18446744073709551615,
                             "columns": "99999999999999999999"}})",
       kDefaults.copyWith(
           {.batchStart = kMin, .batchCount = kMax, .batchPadding = kMax, .batchColumns = kMax})},
      {"string from a number", R"({"data": {"gtin": 80614141123458, "serial": ""}})",
       kDefaults.copyWith({.data = DataSourceInput{}.copyWith({.serial = ""})})},
      {"values taken without range checks",
       R"({"print": {"dpi": -5}, "serialization": {"count": 0}})",
       kDefaults.copyWith({.dpi = -5.0, .batchCount = 0})},
      {"a file from before lot and expiry opens with them empty",
       R"({"data": {"kind": "sgtin", "serial": "42"}})",
       kDefaults.copyWith({.data = DataSourceInput{}.copyWith({.serial = "42"})})},
      {"lot, expiry and further AIs",
       R"({"data": {"lot": "A1", "expiry": "270100", "extraAis": "(11)250101"}})",
       kDefaults.copyWith({.data = DataSourceInput{}.copyWith(
                               {.lot = "A1", .expiry = "270100", .extraAis = "(11)250101"})})},
      {"image path as text", R"({"logo": {"imagePath": "/x/y.png"}})",
       kDefaults.copyWith({.logoImagePath = std::optional<std::string>("/x/y.png")})},
      {"image path as a number", R"({"logo": {"imagePath": 5}})", kDefaults},
      {"image path null", R"({"logo": {"imagePath": null}})", kDefaults},
      {"byte order mark", "\xEF\xBB\xBF{\"print\": {\"dpi\": 203.0}}",
       kDefaults.copyWith({.dpi = 203.0})},
      {"last of duplicate members", R"({"print": {"dpi": 100, "dpi": 200}})",
       kDefaults.copyWith({.dpi = 200.0})},
  };
}

TEST(ProjectIoDecode, ToleratesWhatItCanAndFallsBackMemberByMember) {
  for (const TolerantCase& c : tolerantCases()) {
    SCOPED_TRACE(c.name);
    // A throw is turned into a failure naming the case, so the remaining cases still run.
    try {
      EXPECT_EQ(ProjectIo::decode(c.text), c.expected);
    } catch (const std::exception& e) {
      ADD_FAILURE() << "decode threw: " << e.what();
    }
  }
}

TEST(ProjectIoDecode, RefusesWhatIsNotAProject) {
  // Whole-document faults: text that is not a single JSON object, a section that is an array,
  // number, string or boolean (a null section is tolerated), invalid UTF-8 anywhere, a number
  // beyond a double, comments, and nesting deeper than kMaxNesting.
  const std::pair<const char*, std::string> cases[] = {
      {"empty text", ""},
      {"not JSON", "Kelm Project"},
      {"trailing text", "{} {}"},
      {"top level array", "[]"},
      {"top level string", R"("workspace")"},
      {"top level null", "null"},
      {"section as array", R"({"workspace": []})"},
      {"section as number", R"({"print": 300})"},
      {"section as string", R"({"data": "sgtin"})"},
      {"section as boolean", R"({"serialization": false})"},
      {"invalid UTF-8 in a string", "{\"data\": {\"serial\": \"\xFF\"}}"},
      {"invalid UTF-8 outside strings", "{\"a\": 1}\xC3"},
      {"number overflowing a double", R"({"serialization": {"count": 1e400}})"},
      {"comments", "{/* no */}"},
      {"runaway nesting", "{\"x\": " + std::string(100, '[') + std::string(100, ']') + "}"},
  };
  for (const auto& [name, text] : cases) {
    EXPECT_THROW(ProjectIo::decode(text), ProjectFormatError) << name;
  }
}

TEST(ProjectIoDecode, NestingUpToTheLimitIsAccepted) {
  // The enclosing object adds one level, so kMaxNesting - 1 brackets reach exactly kMaxNesting,
  // the deepest nesting accepted.
  const int depth = ProjectIo::kMaxNesting - 1;  // inside the top-level object
  const std::string text = "{\"x\": " + std::string(depth, '[') + std::string(depth, ']') + "}";
  EXPECT_EQ(ProjectIo::decode(text), kDefaults);
}

TEST(ProjectIoDecode, ReasonsNameTheProblem) {
  const std::pair<std::string, std::string> cases[] = {
      {R"({"workspace": []})", R"(the "workspace" member is an array, not an object)"},
      {"[1]", "the top level is not a JSON object"},
      {"{\"a\": \"\xFF\"}", "the text is not UTF-8"},
  };
  for (const auto& [text, reason] : cases) {
    try {
      ProjectIo::decode(text);
      ADD_FAILURE() << "no error for " << text;
    } catch (const ProjectFormatError& e) {
      // reason() is the text users see, so it is pinned word for word.
      EXPECT_EQ(e.reason(), reason);
    }
  }
}

// A non-finite value, which JSON text cannot spell and so only reaches fromMap through a map, in
// an integer member fails the whole map, naming the dotted member.
TEST(ProjectIoFromMap, NonFiniteIntegerFailsTheWholeMap) {
  for (const double bad :
       {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN()}) {
    Json map = Json::object();
    map["print"]["dpi"] = 600.0;
    map["serialization"]["count"] = bad;
    try {
      ProjectIo::fromMap(map);
      ADD_FAILURE() << "no error for " << bad;
    } catch (const ProjectFormatError& e) {
      EXPECT_EQ(e.reason(), "\"serialization.count\" holds a number that is not finite");
    }
  }
}

// The same non-finite value in a double member only falls back to its default.
TEST(ProjectIoFromMap, NonFiniteDoubleFallsBackToTheDefault) {
  Json map = Json::object();
  map["print"]["dpi"] = std::numeric_limits<double>::infinity();
  map["print"]["xDimensionMm"] = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(ProjectIo::fromMap(map), kDefaults);
}

TEST(ProjectIoFromMap, NonObjectMapFails) {
  // fromMap needs an object at the top, as decode does.
  EXPECT_THROW(ProjectIo::fromMap(Json::array()), ProjectFormatError);
}

TEST(ProjectIoFiles, SaveWritesToThePathAsGivenAndOpensBack) {
  TempDir dir;
  const fs::path path = dir / "label";  // no ".kelm": nothing is added
  const AppSettings settings = unusualSettings();

  // The path is used as given, with no extension added, and afterwards the folder holds only that
  // one entry.
  ProjectIo::saveToPath(settings, path);
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"label"});
  EXPECT_EQ(readText(path), ProjectIo::encode(settings));
  EXPECT_EQ(ProjectIo::openFromPath(path), settings);

  // Saving again over an existing project replaces it and still leaves a single entry.
  ProjectIo::saveToPath(kDefaults, path);
  EXPECT_EQ(ProjectIo::openFromPath(path), kDefaults);
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"label"});
}

TEST(ProjectIoFiles, FailedSaveKeepsThePreviousProject) {
  TempDir dir;
  fs::create_directory(dir / "design.kelm");
  // When the target is a directory, saving throws FileWriteError and the directory is left in
  // place.
  EXPECT_THROW(ProjectIo::saveToPath(kDefaults, dir / "design.kelm"), FileWriteError);
  EXPECT_TRUE(fs::is_directory(dir / "design.kelm"));
}

TEST(ProjectIoFiles, SixteenMebibytesOpenAndOneByteMoreIsRefused) {
  TempDir dir;
  const std::string project = R"({"print": {"dpi": 600}})";
  const std::size_t limit = ProjectIo::kMaxFileBytes;
  // The limit is 16 * 1024 * 1024 = 16,777,216 bytes. Spaces are JSON whitespace, so the padded
  // files stay valid, and only their size differs.
  ASSERT_EQ(limit, 16u * 1024 * 1024);

  writeText(dir / "exact.kelm", project + std::string(limit - project.size(), ' '));
  EXPECT_EQ(ProjectIo::openFromPath(dir / "exact.kelm").dpi, 600.0);

  // One byte past the limit is refused with FileTooLargeError and its own reason text.
  writeText(dir / "over.kelm", project + std::string(limit - project.size() + 1, ' '));
  try {
    ProjectIo::openFromPath(dir / "over.kelm");
    FAIL() << "expected FileTooLargeError";
  } catch (const FileTooLargeError& e) {
    EXPECT_EQ(e.reason(), "the file is larger than 16 MiB");
  }
}

TEST(ProjectIoFiles, OpeningAMissingOrInvalidFileFails) {
  TempDir dir;
  // A missing file throws FileReadError; a file that exists but does not parse (the brace is
  // unclosed) throws ProjectFormatError.
  EXPECT_THROW(ProjectIo::openFromPath(dir / "absent.kelm"), FileReadError);
  writeText(dir / "broken.kelm", R"({"workspace": [])");
  EXPECT_THROW(ProjectIo::openFromPath(dir / "broken.kelm"), ProjectFormatError);
}

TEST(ProjectMembers, StrictTextSetsEachTypeAndRefusesTheRest) {
  struct Case {
    const char* member;
    const char* text;
    std::optional<AppSettings> expected;  // none: MemberValueError
  };
  // withMemberText is stricter than decode. "10.9" is refused for a count where decode truncates,
  // overflow is refused where decode saturates, and empty or "nan" text is refused for dpi. Text
  // members take any text, even empty, and enum names must match case exactly.
  const Case cases[] = {
      {"print.dpi", "600", kDefaults.copyWith({.dpi = 600.0})},
      {"print.dpi", "abc", std::nullopt},
      {"print.dpi", "nan", std::nullopt},
      {"print.dpi", "1e400", std::nullopt},
      {"print.dpi", "", std::nullopt},
      {"data.serial", "00042",
       kDefaults.copyWith({.data = DataSourceInput{}.copyWith({.serial = "00042"})})},
      {"data.serial", "", kDefaults.copyWith({.data = DataSourceInput{}.copyWith({.serial = ""})})},
      {"workspace.mode", "comboSerial", kDefaults.copyWith({.mode = AppMode::comboSerial})},
      {"workspace.mode", "ComboSerial", std::nullopt},
      {"serialization.count", "-3", kDefaults.copyWith({.batchCount = -3})},
      {"serialization.count", "10.9", std::nullopt},
      {"serialization.count", "9223372036854775808", std::nullopt},
      {"logo.imagePath", "/x/y.png",
       kDefaults.copyWith({.logoImagePath = std::optional<std::string>("/x/y.png")})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.member) + "=" + c.text);
    // Every member named in the cases must exist in the table.
    const ProjectMember* member = findProjectMember(c.member);
    ASSERT_NE(member, nullptr);
    if (c.expected) {
      EXPECT_EQ(withMemberText(kDefaults, *member, c.text), *c.expected);
    } else {
      EXPECT_THROW(withMemberText(kDefaults, *member, c.text), MemberValueError);
    }
  }
}

TEST(ProjectIoRead, NamesWhatItPassedOver) {
  const struct {
    const char* name;
    std::string text;
    std::vector<std::string> warnings;
    std::size_t moreIgnored = 0;
  } cases[] = {
      {"a project as written", ProjectIo::encode(kDefaults), {}},
      {"a package.json",
       R"({"name": "x", "version": "2.0.0"})",
       {R"(it has no "format": "Kelm Project" marker)", R"(its "version" is "2.0.0", not 1)",
        R"("name" is not a member of a Kelm project and is ignored)"}},
      {"another format",
       R"({"format": "Other", "version": 1.5})",
       {R"(its "format" is "Other", not "Kelm Project")", R"(its "version" is 1.5, not 1)"}},
      {"unusable members",
       R"({"format": "Kelm Project", "print": {"dpi": "zz", "barHeightMm": null, "x": 1},
           "workspace": {"mode": "zzz"}, "logo": {"imagePath": 5}, "data": {"gtin": 806}})",
       {"workspace.mode holds \"zzz\", not one of: oneD, oneDSerial, twoD, twoDSerial, combo, "
        "comboSerial; the default is used",
        "data.gtin holds a number, not text; the default is used",
        "print.dpi holds \"zz\", not a decimal number; the default is used",
        "print.barHeightMm holds null, not a decimal number; the default is used",
        "logo.imagePath holds a number, not a file path or null; the default is used",
        R"("print.x" is not a member of a Kelm project and is ignored)"}},
      {"values nested where a number belongs",
       R"({"format": "Kelm Project", "print": {"dpi": {"a": {"b": 1}}, "xDimensionMm": [1]}})",
       {"print.dpi holds an object, not a decimal number; the default is used",
        "print.xDimensionMm holds an array, not a decimal number; the default is used"}},
  };
  // Warnings come in member-table order (workspace, data, print, logo) rather than file order,
  // with unknown members listed after the known members' problems. The format and version
  // complaints come first.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ProjectReading reading = ProjectIo::read(c.text);
    EXPECT_EQ(reading.warnings, c.warnings);
    EXPECT_EQ(reading.moreIgnored, c.moreIgnored);
  }
}

TEST(ProjectIoRead, CountsIgnoredMembersBeyondTheFirstFew) {
  std::string text = R"({"format": "Kelm Project", "print": {)";
  // Each of the 1000 unknown members holds an array with an object inside, and still counts as one
  // ignored member.
  for (int i = 0; i < 1000; ++i)
    text += (i > 0 ? ", \"k" : "\"k") + std::to_string(i) + "\": [1, {\"a\": 2}]";
  const ProjectReading reading = ProjectIo::read(text + "}}");
  EXPECT_EQ(reading.settings, kDefaults);
  // Warnings are kept up to some count, and the rest are only counted in moreIgnored; together
  // they make all 1000.
  EXPECT_EQ(reading.warnings.size() + reading.moreIgnored, 1000u);
  // summary(3) spends its last line on the count: two warnings are shown and 1000 - 2 = 998 are
  // counted.
  EXPECT_EQ(reading.summary(3),
            (std::vector<std::string>{
                R"("print.k0" is not a member of a Kelm project and is ignored)",
                R"("print.k1" is not a member of a Kelm project and is ignored)",
                "and 998 more members were ignored or fell back to their defaults"}));
  // A file as written gives no summary lines at all.
  EXPECT_TRUE(ProjectIo::read(ProjectIo::encode(kDefaults)).summary(3).empty());
}

TEST(ProjectIoFiles, ALogoInTheProjectsFolderMovesWithIt) {
  TempDir dir;
  fs::create_directories(dir / "first" / "art");
  const AppSettings settings = kDefaults.copyWith(
      {.logoImagePath = std::optional<std::string>((dir / "first" / "art" / "logo.png").string())});
  // A logo inside the project's folder is written relative to it, as "art/logo.png".
  ProjectIo::saveToPath(settings, dir / "first" / "label.kelm");
  EXPECT_NE(readText(dir / "first" / "label.kelm").find(R"("imagePath": "art/logo.png")"),
            std::string::npos);
  EXPECT_EQ(ProjectIo::openFromPath(dir / "first" / "label.kelm"), settings);

  // The folder moves; the logo is found beside the project, not in the current folder.
  fs::rename(dir / "first", dir / "second");
  // Relative paths are resolved against the folder of the project file, so the logo follows the
  // renamed folder.
  EXPECT_EQ(ProjectIo::openFromPath(dir / "second" / "label.kelm").logoImagePath,
            (dir / "second" / "art" / "logo.png").string());

  // A logo outside the project's folder keeps its absolute path.
  const AppSettings outside = kDefaults.copyWith(
      {.logoImagePath = std::optional<std::string>((dir / "logo.png").string())});
  // A logo outside the folder keeps its absolute path, so encodeFor gives the same text as encode
  // without a project path.
  EXPECT_EQ(ProjectIo::encodeFor(outside, dir / "second" / "label.kelm"),
            ProjectIo::encode(outside));
}

TEST(ProjectMembers, EmptyImagePathClearsIt) {
  const AppSettings withPath =
      kDefaults.copyWith({.logoImagePath = std::optional<std::string>("a")});
  // Empty text clears the path to nullopt rather than storing an empty string.
  EXPECT_EQ(withMemberText(withPath, *findProjectMember("logo.imagePath"), "").logoImagePath,
            std::nullopt);
}

TEST(ProjectMembers, NamesAreExactAndUnique) {
  // There are 45 members. Lookup returns the table's own entry, takes only full dotted names with
  // exact case, and does not cover format or version. The error-correction member is named
  // errorCorrection, not after the ecLevel field.
  EXPECT_EQ(projectMembers().size(), 45u);
  for (const ProjectMember& m : projectMembers()) {
    EXPECT_EQ(findProjectMember(m.name()), &m) << m.name();
  }
  for (const char* unknown : {"print.DPI", "dpi", "print", "print.", ".dpi", "printdpi",
                              "print.dpi.x", "format", "version", "workspace.ecLevel"}) {
    EXPECT_EQ(findProjectMember(unknown), nullptr) << unknown;
  }
}

TEST(ProjectZplMode, RoundTripsAndOlderFilesDrawGraphicFields) {
  const AppSettings native = AppSettings{}.copyWith({.zplMode = ZplMode::native});
  EXPECT_EQ(ProjectIo::toMap(native)["zpl"]["mode"], "native");
  EXPECT_EQ(ProjectIo::fromMap(ProjectIo::toMap(native)).zplMode, ZplMode::native);
  // A map with no zpl section gives ZplMode::graphic.
  EXPECT_EQ(ProjectIo::fromMap(Json::parse(R"({"print": {"dpi": 203.2}})")).zplMode,
            ZplMode::graphic);
  const ProjectMember* mode = findProjectMember("zpl.mode");
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(withMemberText(AppSettings{}, *mode, "native").zplMode, ZplMode::native);
  // Mode text must be one of the enum's names; anything else throws MemberValueError.
  EXPECT_THROW(withMemberText(AppSettings{}, *mode, "bitmap"), MemberValueError);
}

TEST(ProjectSerialList, SourceAndListPathRoundTripAndOlderFilesKeepTheSequence) {
  const TempDir dir;
  const AppSettings list = AppSettings{}.copyWith(
      {.serialSource = SerialSource::list, .serialListPath = (dir / "serials.csv").string()});
  ProjectIo::saveToPath(list, dir / "run.kelm");
  EXPECT_EQ(ProjectIo::openFromPath(dir / "run.kelm"), list);
  // A list named relatively is found beside the project, wherever the folder moved.
  writeText(dir / "moved.kelm",
            R"({"format": "Kelm Project", "version": 1, "serialization": {"source": "list",)"
            R"( "listPath": "lists/serials.csv"}})");
  // A relative listPath is resolved against the project's folder, as the logo path is.
  EXPECT_EQ(ProjectIo::openFromPath(dir / "moved.kelm").serialListPath,
            (dir / "lists/serials.csv").string());
  // A project from before lists opens as it always did, without a warning.
  writeText(dir / "old.kelm", R"({"format": "Kelm Project", "version": 1, "serialization": )"
                              R"({"count": 7}})");
  const ProjectReading old = ProjectIo::readFromPath(dir / "old.kelm");
  EXPECT_EQ(old.settings.serialSource, SerialSource::sequence);
  EXPECT_EQ(old.settings.serialListPath, "");
  EXPECT_EQ(old.settings.batchCount, 7);
  // Absent members are not warned about: only members that are present but unusable produce
  // warnings, so this file reads with the sequence source, an empty list path and no warnings.
  EXPECT_TRUE(old.warnings.empty());
}

}  // namespace
}  // namespace kelm
