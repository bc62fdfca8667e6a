// Bad input through the real binary, as a careless user or script gives it: every case ends
// with the expected exit status and at most one line of message, within bounded memory and
// processor time, never by a signal, and leaves the output file and its directory as they were.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QColor>
#include <QImage>
#include <QString>
#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "exit_codes.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace kelm::cli {
namespace {

namespace fs = std::filesystem;
using kelm::testing::ChildOutcome;
using kelm::testing::readText;
using kelm::testing::runBinary;
using kelm::testing::TempDir;
using kelm::testing::writeText;

// The eight bytes every PNG file begins with; outputs are compared against them to tell a written
// PNG from the "keep me" text.
constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);
// Written to keep.png before each case. Any case not marked writesKeep must leave exactly these
// bytes there.
constexpr std::string_view kKept = "keep me";

// A project file of the defaults with some members replaced (raw JSON values).
std::string project(const std::string& workspace, const std::string& data,
                    const std::string& serialization = "") {
  // Splices three raw JSON fragments into a version-1 project, so each must be a well-formed list
  // of members. Empty arguments give empty sections, as self.kelm uses.
  return R"({"format": "Kelm Project", "version": 1, "workspace": {)" + workspace +
         R"(}, "data": {)" + data + R"(}, "serialization": {)" + serialization + "}}";
}

// Throws rather than returning, so a fixture file that cannot be written stops the test instead of
// making later cases fail for the wrong reason.
void savePng(const QImage& image, const fs::path& path) {
  if (!image.save(QString::fromStdString(path.string()), "PNG")) {
    throw std::runtime_error("cannot write " + path.string());
  }
}

// Everything the cases point at, in one directory: "keep.png" is the output that must survive.
class BadInputFiles {
 public:
  // Builds every input in one temporary directory; the main test snapshots that directory and
  // checks every case against the snapshot.
  BadInputFiles() {
    writeText(dir_ / "keep.png", kKept);
    // Opening a named pipe for reading blocks until a writer arrives, so a case that waited on it
    // would hang rather than fail.
    if (::mkfifo((dir_ / "fifo").c_str(), 0600) != 0) throw std::runtime_error("mkfifo");
    fs::create_directory(dir_ / "folder");

    QImage logo(40, 40, QImage::Format_RGB32);
    logo.fill(QColor(20, 60, 200));
    savePng(logo, dir_ / "logo.png");
    const std::string png = readText(dir_ / "logo.png");
    // Cutting the last 20 bytes leaves a file that starts like a PNG but cannot be decoded whole.
    writeText(dir_ / "truncated.png", png.substr(0, png.size() - 20));
    writeText(dir_ / "text.png", "not an image at all");
    // 6000 × 6000 = 36 Mpx, within the 64 Mpx a logo may have; one byte a pixel keeps the test
    // cheap, the decoder still makes 144 MB of it.
    QImage big(6000, 6000, QImage::Format_Indexed8);
    // One palette entry with index 0 everywhere gives the same colour as logo.png.
    // TheBigLogoIsDrawnNotDropped relies on this when it expects equal exports.
    big.setColorTable({qRgb(20, 60, 200)});
    big.fill(0);
    savePng(big, dir_ / "big.png");

    // 409600 bytes of prefix; the cases report a 409624-byte payload, 24 bytes more.
    const std::string k400(400 * 1024, 'p');
    // 1048576 bytes: the export reports exactly this length for text-code.kelm, and the sheet
    // reports a 1048581-byte payload.
    const std::string m1(1024 * 1024, 't');
    writeText(dir_ / "prefix.kelm", project(R"("mode": "twoDSerial")", R"("kind": "rawText")",
                                            R"("prefix": ")" + k400 + "\""));
    writeText(dir_ / "text-sheet.kelm",
              project(R"("mode": "twoDSerial")", R"("kind": "rawText", "rawText": ")" + m1 + "\""));
    writeText(dir_ / "text-code.kelm",
              project(R"("mode": "twoD")", R"("kind": "rawText", "rawText": ")" + m1 + "\""));
    writeText(dir_ / "nul39.kelm", project(R"("mode": "oneD", "oneDSymbology": "code39")",
                                           R"("kind": "rawText", "rawText": "AB\u0000CD")"));
    writeText(dir_ / "nul13.kelm", project(R"("mode": "oneD", "oneDSymbology": "ean13")",
                                           R"("kind": "rawText", "rawText": "12\u000034")"));
    // CR, LF and an escape sequence, which the log must show escaped so that each payload stays on
    // one line.
    writeText(dir_ / "lines.kelm",
              project(R"("mode": "twoD")", R"("kind": "rawText", "rawText": "a\r\nb\u001b[31m")"));

    // Projects that open with warnings, and one whose logo lies beside it in another folder.
    writeText(dir_ / "self.kelm", project("", ""));
    // The link's target is relative, so it resolves to self.kelm in the same directory; writing
    // through the link must still be caught as writing the project.
    fs::create_symlink("self.kelm", dir_ / "link.kelm");
    // JSON without the project marker, which the package.json case expects to open with three
    // lines of warning.
    writeText(dir_ / "package.json", R"({"name": "x", "version": "2.0.0"})");
    // A string DPI and an unknown mode, each expected to fall back to its default with a warning.
    writeText(
        dir_ / "fallback.kelm",
        R"({"format": "Kelm Project", "print": {"dpi": "zz"}, "workspace": {"mode": "zzz"}})");
    // Ten unknown members, k0 to k9; the warning names some of them and counts the rest as "and 7
    // more".
    std::string many = R"({"format": "Kelm Project")";
    for (int i = 0; i < 10; ++i)
      many += ", \"k" + std::to_string(i) + "\": " + std::to_string(i);
    writeText(dir_ / "many.kelm", many + "}");
    // moved/beside.kelm names its logo by a relative path, and the "project" case expects it
    // printed as the absolute path in moved/.
    fs::create_directory(dir_ / "moved");
    fs::copy_file(dir_ / "logo.png", dir_ / "moved" / "logo.png");
    writeText(dir_ / "moved" / "beside.kelm",
              R"({"format": "Kelm Project", "logo": {"imagePath": "logo.png", "sideMm": 1.5}})");
  }

  const TempDir& dir() const { return dir_; }
  // Path of a file in the directory, for building arguments and checks.
  std::string path(std::string_view name) const { return (dir_ / name).string(); }

 private:
  TempDir dir_;
};

// One command-line case. The brace lists in cases fill these members in order, and the trailing
// ones keep their defaults when left out.
struct Case {
  std::string name;
  std::vector<std::string> args;  // "$D/" stands for the files' directory
  // The exit status the binary must end with.
  int status;
  std::string err;           // a part of the one line on standard error; empty: nothing there
  std::string out;           // a part of standard output, or empty
  bool writesKeep = false;   // the case writes keep.png (a PNG replaces "keep me")
  std::string writes;        // another file the case writes, removed after the case
  std::size_t errLines = 1;  // lines on standard error when `err` is not empty
};

// Replaces the two characters "$D" of each "$D/" with dir and keeps the slash, so with dir
// "/tmp/k", "$D/keep.png" becomes "/tmp/k/keep.png". The search starts again from the beginning
// after each replacement.
std::string expanded(std::string text, const std::string& dir) {
  for (std::size_t at = text.find("$D/"); at != std::string::npos; at = text.find("$D/"))
    text.replace(at, 2, dir);
  return text;
}

std::vector<std::string> expanded(const std::vector<std::string>& args, const std::string& dir) {
  std::vector<std::string> out;
  for (const std::string& arg : args)
    out.push_back(expanded(arg, dir));
  return out;
}

// The content of every regular file in the directory and the folders in it, by name.
std::map<std::string, std::string> contents(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    if (e.is_regular_file() && !e.is_symlink()) {
      files[fs::relative(e.path(), dir).string()] = readText(e.path());
    }
  }
  return files;
}

// Builds "export --set a --set b … -o out" with no project, so the default project is exported;
// cases that need a project file insert it right after "export".
std::vector<std::string> exportTo(std::vector<std::string> sets,
                                  const std::string& out = "$D/keep.png") {
  std::vector<std::string> args{"export"};
  for (std::string& set : sets) {
    args.push_back("--set");
    args.push_back(std::move(set));
  }
  args.push_back("-o");
  args.push_back(out);
  return args;
}

// The same --set list for a command with no output option: "size" unless another, such as "log",
// is named.
std::vector<std::string> sizeWith(std::vector<std::string> sets,
                                  const std::string& command = "size") {
  std::vector<std::string> args{command};
  for (std::string& set : sets) {
    args.push_back("--set");
    args.push_back(std::move(set));
  }
  return args;
}

// dir is the absolute directory, used where an expected message spells a path out in full.
std::vector<Case> cases(const std::string& dir) {
  const std::string setText =
      "GS1 character set 82 allows only A–Z, a–z, 0–9 and !\"%&'()*+,-./:;<=>?_";
  // Each case gives name, args and status, then optionally err, out, writesKeep, writes and
  // errLines.
  return {
      // A logo side whose dots overflow or round to nothing.
      {"logo side 1e308", exportTo({"logo.imagePath=$D/logo.png", "logo.sideMm=1e308"}),
       kExitNothing, "Logo size must be between 0 and 1000 mm (got 1e+308)."},
      {"logo side 1e308, forced",
       [] {
         // --force is added to show that it does not get past a range check: the status stays
         // kExitNothing.
         auto a = exportTo({"logo.imagePath=$D/logo.png", "logo.sideMm=1e308"});
         a.push_back("--force");
         return a;
       }(),
       kExitNothing, "Logo size must be between 0 and 1000 mm (got 1e+308)."},
      {"logo side 4.9e-324", exportTo({"logo.imagePath=$D/logo.png", "logo.sideMm=4.9e-324"}),
       kExitOk, "", "", true},
      // Devices and FIFOs are never replaced, and never waited on.
      {"output is a FIFO", exportTo({}, "$D/fifo"), kExitNothing,
       "it is a FIFO (named pipe), not a regular file"},
      {"project is a FIFO",
       {"size", "$D/fifo"},
       kExitUsage,
       "it is a FIFO (named pipe), not a regular file"},
      {"logo is a FIFO", exportTo({"logo.imagePath=$D/fifo", "logo.sideMm=1.5"}), kExitOk,
       "warning: exported without the logo: cannot read '", "", true},
      // Numbers far outside their range: "—" and a warning naming the parameter, which standard
      // error repeats (an exit status of 1 always says why).
      {"columns near 2^63",
       sizeWith({"workspace.mode=twoDSerial", "serialization.columns=9223372036854775807"}),
       kExitOk, "", "Columns 9223372036854775807 is outside 0–50; 50 columns are used."},
      {"huge padding", sizeWith({"workspace.mode=combo", "label.paddingMm=1e300"}), kExitNothing,
       "Outer padding must be between 0 and 1000 mm", "—\n2D Version 4"},
      {"huge gap", sizeWith({"workspace.mode=combo", "label.gapMm=1e300"}), kExitNothing, "Gap between 1D & 2D must be",
       "Gap between 1D & 2D must be between 0 and 1000 mm (got 1e+300)."},
      {"huge bar height in a label", sizeWith({"workspace.mode=combo", "print.barHeightMm=1e300"}),
       kExitNothing, "Bar height must be between 0 and 1000 mm", "—\n2D Version 4"},
      {"DPI 1e308", sizeWith({"print.dpi=1e308"}), kExitNothing, "Resolution must be between",
       "Resolution must be between 1 and 100000 DPI (got 1e+308)."},
      {"DPI 4.9e-324", sizeWith({"print.dpi=4.9e-324"}), kExitNothing, "Resolution must be between",
       "Resolution must be between 1 and 100000 DPI (got 4.94066e-324)."},
      {"bar height -5",
       sizeWith({"workspace.mode=oneD", "data.sgtinFormat=elementString", "print.barHeightMm=-5"}),
       kExitNothing, "Bar height must be between", "Bar height must be between 0 and 1000 mm (got -5)."},
      {"QR over capacity",
       sizeWith({"data.kind=rawText", "data.rawText=" + std::string(2400, 'q')}), kExitNothing, "Data does not fit this symbol",
       "—\n—\n2400 bytes\n⚠  Data does not fit this symbol."},
      {"budget -1", sizeWith({"logo.sideMm=2", "logo.ecBudget=-1"}), kExitNothing, "Logo share of EC capacity must be",
       "Logo share of EC capacity must be between 0% and 100% (got -100%)."},
      {"budget 1e300", sizeWith({"logo.sideMm=2", "logo.ecBudget=1e300"}), kExitNothing, "Logo share of EC capacity must be",
       "Logo share of EC capacity must be between 0% and 100% (got 1e+302%)."},
      // Work that would grow without bound is refused before it starts.
      {"400 KiB prefix, size",
       {"size", "$D/prefix.kelm"},
       kExitNothing,
       "Each code's payload would be 409624 bytes; QR Code holds at most 2953 bytes."},
      {"400 KiB prefix, log",
       {"log", "$D/prefix.kelm"},
       kExitNothing,
       "Each code's payload would be 409624 bytes"},
      {"1 MiB text on a sheet",
       {"log", "$D/text-sheet.kelm"},
       kExitNothing,
       "Each code's payload would be 1048581 bytes"},
      {"17000 DPI", exportTo({"print.dpi=17000"}), kExitNothing, "The image would be"},
      // Messages: short, whole, in the user's terms.
      {"1 MiB payload",
       [] {
         // The project goes at index 1, between the command name and the first --set.
         auto a = exportTo({});
         a.insert(a.begin() + 1, "$D/text-code.kelm");
         return a;
       }(),
       kExitNothing,
       "Unable to encode \"" + std::string(40, 't') +
           "…\" (1048576 bytes), maximum length is 2953 bytes for QR-Code Barcode"},
      {"NUL in Code 39",
       [] {
         auto a = exportTo({});
         a.insert(a.begin() + 1, "$D/nul39.kelm");
         return a;
       }(),
       kExitNothing, "Unable to encode \"\\x00\" to CODE 39 Barcode"},
      {"NUL in EAN-13",
       [] {
         auto a = exportTo({});
         a.insert(a.begin() + 1, "$D/nul13.kelm");
         return a;
       }(),
       kExitNothing, "Unable to encode \"12\\x0034\" to EAN 13 Barcode, it is not 13 digits"},
      {"QR over capacity, export",
       exportTo({"data.kind=rawText", "data.rawText=" + std::string(2400, 'q')}), kExitNothing,
       "Input too long: 2400 bytes, but QR Code version 40 holds at most 2331 bytes at EC level "
       "M."},
      {"AI 21 too long in GS1-128",
       exportTo({"workspace.mode=oneD", "data.kind=rawText",
                 "data.rawText=(01)80614141123458(21)123456789012345678901"}),
       kExitNothing, "AI (21) serial number takes 1 to 20 characters; \"123456789012345678901\" has 21."},
      {"NSN with a letter", sizeWith({"data.kind=nsn", "data.nsn=9515-00-003-694A"}), kExitNothing,
       "NSN must be exactly 13 digits (\"A\" is not a digit)"},
      // The logo: reported when left out, refused when it breaks the code.
      {"logo missing", exportTo({"logo.imagePath=$D/absent.png", "logo.sideMm=1.5"}), kExitOk,
       "No such file or directory", "", true},
      {"logo is a directory", exportTo({"logo.imagePath=$D/folder", "logo.sideMm=1.5"}), kExitOk,
       "it is a directory", "", true},
      {"logo is not an image", exportTo({"logo.imagePath=$D/text.png", "logo.sideMm=1.5"}), kExitOk,
       "is not a PNG or JPEG image", "", true},
      {"logo is a truncated PNG", exportTo({"logo.imagePath=$D/truncated.png", "logo.sideMm=1.5"}),
       kExitOk, "is not a readable PNG image", "", true},
      {"logo over budget", exportTo({"logo.imagePath=$D/logo.png", "logo.sideMm=15"}), kExitNothing,
       "the logo covers 80.1% of the symbol, over its"},
      {"logo over budget, forced",
       [] {
         // Forced, the over-budget logo is written: keep.png receives a PNG and standard error
         // stays empty.
         auto a = exportTo({"logo.imagePath=$D/logo.png", "logo.sideMm=15"});
         a.push_back("--force");
         return a;
       }(),
       kExitOk, "", "", true},
      {"6000 × 6000 logo", exportTo({"logo.imagePath=$D/big.png", "logo.sideMm=1.5"}), kExitOk, "",
       "", true},
      // GS1 data: one serial rule for every format, a domain that makes a link.
      {"EPC serial escaped", sizeWith({"data.sgtinFormat=epcTagUri", "data.serial=ab/50%"}, "log"),
       kExitOk, "", "urn:epc:id:sgtin:0614141.812345.ab%2F50%25\n"},
      {"serial of 21 in a Digital Link", sizeWith({"data.serial=123456789012345678901"}),
       kExitNothing, "SGTIN serial must be at most 20 characters (got 21)"},
      {"serial with a space", sizeWith({"data.serial=a b"}, "log"), kExitNothing,
       "SGTIN serial cannot hold \" \": " + setText},
      {"empty domain", sizeWith({"data.digitalLinkDomain="}), kExitNothing,
       "Digital Link domain must not be empty"},
      {"domain without scheme", sizeWith({"data.digitalLinkDomain=id.gs1.org"}), kExitNothing,
       "Digital Link domain must start with https:// or http://"},
      {"domain with a space", sizeWith({"data.digitalLinkDomain=https://id gs1.org"}), kExitNothing,
       "Digital Link domain cannot hold \" \" in its host name"},
      {"domain with slashes", sizeWith({"data.digitalLinkDomain=https://id.gs1.org//"}, "log"),
       kExitOk, "", "https://id.gs1.org/01/80614141123458/21/6789\n"},
      // The log stays one payload per line.
      {"payload with CR, LF and ESC", {"log", "$D/lines.kelm"}, kExitOk, "", "a\\r\\nb\\x1B[31m\n"},
      {"payload with CR, LF and ESC as JSON",
       {"log", "$D/lines.kelm", "--json"},
       kExitOk,
       "",
       "[\n  \"a\\r\\nb\\u001b[31m\"\n]\n"},
      // An export never replaces what it reads, however the output is named.
      {"output is the project",
       {"export", "$D/self.kelm", "-o", "$D/self.kelm"},
       kExitUsage,
       "the output '" + dir + "/self.kelm' is the project file '" + dir + "/self.kelm'"},
      {"output links to the project",
       {"export", "$D/self.kelm", "-o", "$D/link.kelm"},
       kExitUsage,
       "is the project file"},
      {"output is the logo", exportTo({"logo.imagePath=$D/keep.png", "logo.sideMm=1.5"}),
       kExitUsage, "is the logo '" + dir + "/keep.png'; writing it would destroy its own input"},
      // Any JSON object opens, with a word for everything passed over.
      {"a package.json",
       {"size", "$D/package.json"},
       kExitOk,
       "'" + dir + "/package.json': it has no \"format\": \"Kelm Project\" marker",
       "",
       false,
       "",
       3},
      {"unusable members",
       {"size", "$D/fallback.kelm"},
       kExitOk,
       "print.dpi holds \"zz\", not a decimal number; the default is used",
       "",
       false,
       "",
       2},
      {"ten unknown members",
       {"log", "$D/many.kelm"},
       kExitOk,
       "and 7 more members were ignored or fell back to their defaults",
       "",
       false,
       "",
       4},
      {"a logo beside its project",
       {"project", "$D/moved/beside.kelm"},
       kExitOk,
       "",
       "\"imagePath\": \"$D/moved/logo.png\""},
      // Every format leaves out a logo that cannot be read the same way, in our words.
      {"logo missing from an SVG",
       exportTo({"logo.imagePath=$D/absent.png", "logo.sideMm=1.5"}, "$D/out.svg"), kExitOk,
       "warning: exported without the logo: cannot read '" + dir + "/absent.png'", "", false,
       "out.svg"},
      {"logo missing from a PDF",
       exportTo({"logo.imagePath=$D/absent.png", "logo.sideMm=1.5"}, "$D/out.pdf"), kExitOk,
       "No such file or directory", "", false, "out.pdf"},
      {"logo missing from a sheet",
       exportTo({"workspace.mode=twoDSerial", "serialization.count=2",
                 "logo.imagePath=$D/absent.png", "logo.sideMm=1.5"},
                "$D/out.pdf"),
       kExitOk, "No such file or directory", "", false, "out.pdf"},
      {"truncated logo in a PDF",
       exportTo({"logo.imagePath=$D/truncated.png", "logo.sideMm=1.5"}, "$D/out.pdf"), kExitOk,
       "is not a readable PNG image", "", false, "out.pdf"},
      // Running numbers: 0 to 10^18, never wrapped, never cut short.
      {"start at 2^63 - 1",
       sizeWith({"workspace.mode=twoDSerial", "serialization.start=9223372036854775807"}),
       kExitNothing, "past the largest running number, 1000000000000000000"},
      {"start near 2^63, sheet",
       exportTo({"workspace.mode=twoDSerial", "serialization.start=9223372036854775790"},
                "$D/out.pdf"),
       kExitNothing, "would end at 1000000000000000023"},
      {"start -3", sizeWith({"workspace.mode=twoDSerial", "serialization.start=-3"}), kExitOk, "",
       "Start -3 is outside 0–1000000000000000000; numbering starts at 0."},
      {"start -3, log",
       sizeWith({"workspace.mode=twoDSerial", "serialization.start=-3", "serialization.count=2"},
                "log"),
       kExitOk, "", "/21/00000\nhttps://id.gs1.org/01/80614141123458/21/00001\n"},
      // Out-of-range values are stated early, in every format.
      {"logo side -5", sizeWith({"logo.sideMm=-5"}), kExitNothing, "Logo size must be between",
       "Logo size must be between 0 and 1000 mm (got -5)."},
      {"X-dimension 1000 mm in a PDF", exportTo({"print.xDimensionMm=1000"}, "$D/out.pdf"),
       kExitNothing, "a PDF page is at most 5080 mm (200 in) on a side."},
      {"X-dimension -1 in an SVG", exportTo({"print.xDimensionMm=-1"}, "$D/out.svg"), kExitNothing,
       "X-dimension must be greater than 0 mm."},
      {"captions no print font can show",
       exportTo({"data.kind=rawText", "data.rawText=Привет 漢字 😀 \u0378"}, "$D/out.pdf"),
       kExitNothing, "The caption has U+0378, which no print font can show."},
      // Messages stay one short line.
      {"DPI of 100000 digits", sizeWith({"print.dpi=" + std::string(100000, '9')}), kExitUsage,
       "invalid value '" + std::string(40, '9') + "…' for print.dpi"},
      {"line separator in a setting name", sizeWith({"print.d\u2028pi=1"}), kExitUsage,
       "unknown setting 'print.d\\u2028pi'"},
      {"next line in a value", sizeWith({"data.kind=raw\u0085Text"}), kExitUsage,
       "invalid value 'raw\\u0085Text' for data.kind"},
      {"long payload on a sheet, PDF",
       {"export", "$D/prefix.kelm", "-o", "$D/out.pdf"},
       kExitNothing,
       "Each code's payload would be 409624 bytes"},
      {"open with two files",
       {"open", "$D/self.kelm", "$D/self.kelm"},
       kExitUsage,
       "takes at most one project file, got 2 arguments"},
      {"log numbered as JSON",
       {"log", "--json", "--numbered"},
       kExitUsage,
       "--numbered and --json cannot be combined"},
  };
}

// Runs every case against one fixture. After each case it checks that the case ended with an exit,
// not a signal, that the status, standard error and standard output match, and that the directory
// is byte for byte as before, apart from files the case may write.
TEST(BadInput, EndsCleanlyWithinBoundsAndLosesNothing) {
  const BadInputFiles files;
  const std::string dir = files.dir().path().string();
  // The directory listing, taken once to show that no case leaves a temporary or renamed file
  // behind.
  const std::vector<std::string> before = files.dir().entries();
  writeText(files.dir() / "keep.png", kKept);
  // Snapshot of every regular file, with keep.png holding kKept.
  const std::map<std::string, std::string> unchanged = contents(files.dir().path());
  for (const Case& c : cases(dir)) {
    SCOPED_TRACE(c.name);
    // Reset before each case, so a writesKeep case cannot hide the next case's write.
    writeText(files.dir() / "keep.png", kKept);
    // Both the arguments and the expected output go through expanded, so "$D/" in either names the
    // same directory.
    const ChildOutcome r = runBinary(KELM_BINARY, expanded(c.args, dir), {}, dir);
    // ASSERT ends the whole test at the first case killed by a signal; later cases do not run.
    ASSERT_EQ(r.signal, 0) << "ended by signal " << r.signal << "\n" << r.err.substr(0, 2000);
    EXPECT_EQ(r.status, c.status) << r.err.substr(0, 2000);
    if (c.err.empty()) {
      EXPECT_EQ(r.err, "");
    } else {
      // Counts newlines, so a one-line message must end in exactly one; errLines gives the count
      // for the cases that expect several warning lines.
      EXPECT_EQ(static_cast<std::size_t>(std::count(r.err.begin(), r.err.end(), '\n')), c.errLines)
          << r.err.substr(0, 2000);
      // At most 400 bytes a line: a case expecting three lines allows under 1200 bytes.
      EXPECT_LT(r.err.size(), 400u * c.errLines) << r.err.substr(0, 2000);
      // rfind at position 0 tests for a prefix, so every message must start "kelm <command>: ",
      // such as "kelm export: ".
      EXPECT_EQ(r.err.rfind("kelm " + c.args.front() + ": ", 0), 0u) << r.err.substr(0, 2000);
      EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err.substr(0, 2000);
    }
    if (!c.out.empty()) {
      EXPECT_NE(r.out.find(expanded(c.out, dir)), std::string::npos) << r.out.substr(0, 2000);
    }
    const std::string kept = readText(files.dir() / "keep.png");
    if (c.writesKeep) {
      // A writing case must have replaced kKept with a PNG.
      EXPECT_EQ(kept.substr(0, kPngSignature.size()), kPngSignature);
    } else {
      EXPECT_EQ(kept, kKept);
    }
    if (!c.writes.empty()) {
      // The extra output must exist and be non-empty. It is removed so that the snapshot and the
      // listing match again.
      EXPECT_GT(fs::file_size(files.dir() / c.writes), 0u);
      fs::remove(files.dir() / c.writes);
    }
    // Every input is as it was: the project, the logos, the project beside its logo.
    writeText(files.dir() / "keep.png", kKept);
    EXPECT_EQ(contents(files.dir().path()), unchanged);
    // Nothing left beside: no temporary file, and the FIFO is still a FIFO.
    EXPECT_EQ(files.dir().entries(), before);
    // contents reads regular files only, so the FIFO is checked by its type.
    EXPECT_TRUE(fs::is_fifo(files.dir() / "fifo"));
  }
}

// "-o -" writes the PNG to standard output, with nothing on standard error and no file named "-"
// left behind.
TEST(BadInput, DashWritesThePngToStandardOutput) {
  const BadInputFiles files;
  const std::string dir = files.dir().path().string();
  const ChildOutcome r = runBinary(KELM_BINARY, {"export", "-o", "-"}, {}, dir);
  ASSERT_EQ(r.status, kExitOk) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out.substr(0, kPngSignature.size()), kPngSignature);
  EXPECT_FALSE(fs::exists(files.dir() / "-"));
}

TEST(BadInput, TheBigLogoIsDrawnNotDropped) {
  const BadInputFiles files;
  const std::string dir = files.dir().path().string();
  // Exports the default project with the given logo path at 1.5 mm to standard output and returns
  // the PNG bytes; each call must succeed without a word on standard error.
  const auto exported = [&](const std::string& logo) {
    const ChildOutcome r = runBinary(
        KELM_BINARY,
        {"export", "--set", "logo.imagePath=" + logo, "--set", "logo.sideMm=1.5", "-o", "-"}, {},
        dir);
    EXPECT_EQ(r.status, kExitOk) << r.err;
    EXPECT_EQ(r.err, "");
    return r.out;
  };
  // Without its logo the export would equal the one with an empty logo path.
  EXPECT_NE(exported(dir + "/big.png"), exported(""));
  // Equal bytes show that the 6000 × 6000 logo is drawn into the same square as the 40 × 40 one.
  EXPECT_EQ(exported(dir + "/big.png"), exported(dir + "/logo.png"));  // same colour, same square
}

}  // namespace
}  // namespace kelm::cli

namespace kelm::cli {
namespace {

// Output that never arrives is a failure: a full disk (/dev/full) or a closed standard output.
TEST(BadInput, LostStandardOutputIsAFailure) {
  // Seven commands, each run with both broken standard outputs below.
  const std::vector<std::vector<std::string>> commands{
      {"project"}, {"size"},           {"size", "--json"},   {"log"},
      {"--help"},  {"size", "--help"}, {"export", "-o", "-"}};
  struct Output {
    kelm::testing::ChildSetup setup;
    std::string reason;
  };
  // Writes to /dev/full fail with ENOSPC, whose text is "No space left on device"; the second
  // setup starts the child with standard output closed.
  const std::vector<Output> outputs{{{.stdoutPath = "/dev/full"}, "No space left on device"},
                                    {{.stdoutClosed = true}, "standard output is closed"}};
  for (const auto& args : commands) {
    for (const Output& output : outputs) {
      SCOPED_TRACE(args.front() + " " + output.reason);
      const ChildOutcome r = runBinary(KELM_BINARY, args, {}, {}, output.setup);
      ASSERT_EQ(r.signal, 0) << r.err;
      // Both count as nothing produced: the status is kExitNothing, and standard error holds one
      // line starting "kelm" and naming the cause.
      EXPECT_EQ(r.status, kExitNothing) << r.err;
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
      EXPECT_NE(r.err.find(output.reason), std::string::npos) << r.err;
      EXPECT_EQ(r.err.rfind("kelm", 0), 0u) << r.err;
    }
  }
}

// Reading is linear in the file whatever its shape: 16 MiB of keys, arrays or duplicates is read
// or refused well within a processor-time limit that only guards against a hang.
TEST(BadInput, SixteenMebibyteProjectsOfAnyShapeAreReadInBoundedTime) {
  const TempDir dir;
  // 64 bytes under 16 MiB, leaving room for the comma and the digits that replace '#' after the
  // size test in repeated.
  constexpr std::size_t kBytes = 16 * 1024 * 1024 - 64;
  // Joins items with commas between head and tail until one more item would reach kBytes. A '#' in
  // the item becomes the item's index, so "k#" gives the distinct keys k0, k1, ….
  const auto repeated = [](const std::string& head, const std::string& item,
                           const std::string& tail) {
    std::string text = head;
    for (std::size_t i = 0; text.size() + item.size() + tail.size() < kBytes; ++i) {
      if (i > 0) text += ',';
      text += item;
      if (item.find('#') != std::string::npos) {
        text.replace(text.rfind('#'), 1, std::to_string(i));
      }
    }
    return text + tail;
  };
  // Only a top-level array is refused, with kExitUsage; every shape inside an object opens.
  const struct {
    std::string name;
    std::string text;
    int status;
  } shapes[] = {
      {"keys at the top", repeated("{", R"("k#": 1)", "}"), kExitOk},
      {"keys in a section", repeated(R"({"print": {)", R"("k#": 1)", "}}"), kExitOk},
      {"keys in a member", repeated(R"({"print": {"dpi": {)", R"("k#": 1)", "}}}"), kExitOk},
      {"one member again and again", repeated(R"({"print": {)", R"("dpi": 600)", "}}"), kExitOk},
      {"a long array in a member", repeated(R"({"print": {"dpi": [)", "1", "]}}"), kExitOk},
      {"a long array at the top", repeated("[", "1", "]"), kExitUsage},
      {"objects in an array", repeated(R"({"x": [)", R"({"a": [{"b": 1}]})", "]}"), kExitOk},
  };
  for (const auto& shape : shapes) {
    SCOPED_TRACE(shape.name);
    writeText(dir / "big.kelm", shape.text);
    const ChildOutcome r =
        runBinary(KELM_BINARY, {"size", (dir / "big.kelm").string()}, {.cpuSeconds = 10});
    ASSERT_EQ(r.signal, 0) << r.err.substr(0, 2000);
    EXPECT_EQ(r.status, shape.status) << r.err.substr(0, 2000);
    // Up to four lines of warnings are allowed.
    EXPECT_LE(std::count(r.err.begin(), r.err.end(), '\n'), 4) << r.err.substr(0, 2000);
  }
}

// Exports never need a display; the window says in one line that it cannot open one.
TEST(BadInput, ANamedDisplayThatIsNotThereNeverAborts) {
  const TempDir dir;
  const std::string out = (dir / "out.png").string();
  // The xcb platform is requested with a display number that has no server; an export must still
  // succeed silently and write a PNG.
  const ChildOutcome exported =
      runBinary(KELM_BINARY, {"export", "-o", out}, {}, {},
                {.environment = {"QT_QPA_PLATFORM=xcb", "DISPLAY=:4242", "WAYLAND_DISPLAY"}});
  EXPECT_EQ(exported.signal, 0) << exported.err;
  EXPECT_EQ(exported.status, kExitOk) << exported.err;
  EXPECT_EQ(exported.err, "");
  EXPECT_EQ(readText(out).substr(0, kPngSignature.size()), kPngSignature);

  // "{}" is a project the window is expected to reach startup with.
  writeText(dir / "x.kelm", "{}");
  // The window must fail with kExitUsage and exactly one line that names the display it could not
  // reach.
  const ChildOutcome window =
      runBinary(KELM_BINARY, {"open", (dir / "x.kelm").string()}, {}, {},
                {.environment = {"QT_QPA_PLATFORM", "DISPLAY=:4242", "WAYLAND_DISPLAY"}});
  EXPECT_EQ(window.signal, 0) << window.err;
  EXPECT_EQ(window.status, kExitUsage) << window.err;
  EXPECT_EQ(window.err, "kelm: the window cannot start: could not connect to display :4242\n");
}

}  // namespace
}  // namespace kelm::cli
