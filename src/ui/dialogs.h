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

  // The printer to print on (its CUPS name), or none when cancelled.
  virtual std::optional<std::string> choosePrinter() { return std::nullopt; }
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
