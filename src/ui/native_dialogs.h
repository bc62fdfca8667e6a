// The desktop's own dialogs and clipboard. Dialogs start in the folder last used, remembered
// between runs.
#pragma once

#include <QPointer>
#include <QWidget>

#include "ui/dialogs.h"

namespace kelm {

class NativeDialogs : public Dialogs {
 public:
  // Dialogs open over `parent` once it is set.
  void setParent(QWidget* parent) { parent_ = parent; }

  std::optional<std::filesystem::path> saveFile(const FileTypeGroup& type,
                                                const std::string& suggestedName) override;
  std::optional<std::filesystem::path> openFile(const FileTypeGroup& type) override;
  void copyPng(const std::vector<unsigned char>& png) override;
  void copyText(const std::string& text) override;
  UnsavedChoice askToSaveChanges(const std::string& documentName,
                                 const std::string& before) override;
  std::optional<double> measureOnScreen(double shownMm, double pxPerMm) override;
  bool hasPrinters() override;
  std::optional<PrintRequest> choosePrint() override;

  // The QSettings key of the last folder a dialog answered.
  static constexpr const char* kLastFolderKey = "dialogs/lastFolder";

 private:
  QPointer<QWidget> parent_;
};

}  // namespace kelm
