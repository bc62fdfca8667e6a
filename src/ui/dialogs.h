// What the window asks of the desktop: native open and save dialogs, the clipboard and the
// unsaved-changes question. Behind an interface so that tests answer "this path" or "cancel".
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kelm {

// The one file-type group a dialog offers: "PNG image" with {"png"}.
struct FileTypeGroup {
  std::string label;
  std::vector<std::string> extensions;  // without the dot
};

enum class UnsavedChoice { save, discard, cancel };

// The Print dialog's answer: a printer (its CUPS name) or a PDF file to print to, the copies and
// the range of a run's sheet pages (0 for every page).
struct PrintRequest {
  std::string printer;
  std::optional<std::filesystem::path> pdfFile;  // "Print to File (PDF)"
  int copies = 1;
  int fromPage = 0;
  int toPage = 0;
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;

  // A path to write, or none when cancelled. The path is used as given.
  virtual std::optional<std::filesystem::path> saveFile(const FileTypeGroup& type,
                                                        const std::string& suggestedName) = 0;
  // A file to read, or none when cancelled.
  virtual std::optional<std::filesystem::path> openFile(const FileTypeGroup& type) = 0;

  // Replaces the clipboard's content with one PNG image ("image/png"), the bytes as given.
  virtual void copyPng(const std::vector<unsigned char>& png) = 0;
  // Replaces the clipboard's content with plain text.
  virtual void copyText(const std::string& text) = 0;

  // Asked before unsaved changes to `documentName` would be lost: `before` is what would lose
  // them ("closing", "opening “label.kelm”").
  virtual UnsavedChoice askToSaveChanges(const std::string& documentName,
                                         const std::string& before) = 0;

  // Shows a bar `shownMm` long at `pxPerMm` logical pixels a millimetre and asks how long it
  // measures on a ruler held against the screen; none when cancelled.
  virtual std::optional<double> measureOnScreen(double shownMm, double pxPerMm) = 0;

  // Whether any printer is set up to print on.
  virtual bool hasPrinters() { return false; }
  // What the Print dialog was answered with, or none when cancelled.
  virtual std::optional<PrintRequest> choosePrint() { return std::nullopt; }
};

// Cancels every dialog and leaves the clipboard alone: for windows nobody answers (screenshots,
// benchmarks).
class UnattendedDialogs : public Dialogs {
 public:
  std::optional<std::filesystem::path> saveFile(const FileTypeGroup&, const std::string&) override {
    return std::nullopt;
  }
  std::optional<std::filesystem::path> openFile(const FileTypeGroup&) override {
    return std::nullopt;
  }
  void copyPng(const std::vector<unsigned char>&) override {}
  void copyText(const std::string&) override {}
  UnsavedChoice askToSaveChanges(const std::string&, const std::string&) override {
    return UnsavedChoice::discard;
  }
  std::optional<double> measureOnScreen(double, double) override { return std::nullopt; }
};

}  // namespace kelm
