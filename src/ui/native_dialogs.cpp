/*
 * Implements the Dialogs interface with Qt's file, print and message dialogs and the system
 * clipboard. File dialogs start in the folder lastFolder reads. When the user picks a file,
 * answered stores that file's folder under kLastFolderKey in QSettings, so the next dialog, even
 * in a later run, starts there. Each dialog opens over parent_, a QPointer that turns null if that
 * widget is destroyed. Cancelling yields nullopt or UnsavedChoice::cancel.
 */
#include "ui/native_dialogs.h"

#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <algorithm>
#include <QPrinter>
#include <QMimeData>
#include <QSettings>
#include <QStringList>

#include "ui/screen_calibration.h"

namespace kelm {
namespace {

// "PNG image (*.png)"
QString filterOf(const FileTypeGroup& type) {
  // Each extension becomes a glob, so extensions png and jpg under the label "Image" give "Image
  // (*.png *.jpg)".
  QStringList patterns;
  for (const std::string& extension : type.extensions)
    patterns << "*." + QString::fromStdString(extension);
  return QString::fromStdString(type.label) + " (" + patterns.join(' ') + ")";
}

QString lastFolder() {
  const QString folder = QSettings().value(NativeDialogs::kLastFolderKey).toString();
  // A stored folder that no longer exists, or an empty setting, falls back to the home folder.
  return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

std::optional<std::filesystem::path> answered(const QString& chosen) {
  // An empty answer means the dialog was cancelled, so only a real choice updates the remembered
  // folder.
  if (chosen.isEmpty()) return std::nullopt;
  QSettings().setValue(NativeDialogs::kLastFolderKey, QFileInfo(chosen).absolutePath());
  return std::filesystem::path(chosen.toStdString());
}

}  // namespace

std::optional<std::filesystem::path> NativeDialogs::saveFile(const FileTypeGroup& type,
                                                             const std::string& suggestedName) {
  // The suggested name is joined to the remembered folder, so the dialog proposes that name in
  // that folder.
  const QString start = QDir(lastFolder()).filePath(QString::fromStdString(suggestedName));
  return answered(
      QFileDialog::getSaveFileName(parent_, QObject::tr("Save"), start, filterOf(type)));
}

std::optional<std::filesystem::path> NativeDialogs::openFile(const FileTypeGroup& type) {
  return answered(
      QFileDialog::getOpenFileName(parent_, QObject::tr("Open"), lastFolder(), filterOf(type)));
}

void NativeDialogs::copyPng(const std::vector<unsigned char>& png) {
  auto* mime = new QMimeData;
  mime->setData("image/png", QByteArray(reinterpret_cast<const char*>(png.data()),
                                        static_cast<qsizetype>(png.size())));
  QGuiApplication::clipboard()->setMimeData(mime);  // the clipboard takes ownership
}

void NativeDialogs::copyText(const std::string& text) {
  QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

bool NativeDialogs::hasPrinters() {
  return !QPrinterInfo::availablePrinterNames().isEmpty();
}

std::optional<PrintRequest> NativeDialogs::choosePrint() {
  QPrinter printer;
  QPrintDialog dialog(&printer, parent_);
  // Page range and print-to-file are offered, and setMinMax allows pages 1 to 9999.
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
  dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
  dialog.setMinMax(1, 9999);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  PrintRequest request;
  // The copy count is kept at one or more. Pages are set only for an explicit range; otherwise the
  // request keeps its defaults.
  request.copies = std::max(1, printer.copyCount());
  if (printer.printRange() == QPrinter::PageRange) {
    request.fromPage = printer.fromPage();
    request.toPage = printer.toPage();
  }
  // Printing to a named PDF file fills pdfFile; any other choice names the printer instead.
  if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
    request.pdfFile = std::filesystem::path(printer.outputFileName().toStdString());
  } else {
    request.printer = printer.printerName().toStdString();
  }
  return request;
}

UnsavedChoice NativeDialogs::askToSaveChanges(const std::string& documentName,
                                              const std::string& before) {
  QMessageBox box(parent_);
  box.setIcon(QMessageBox::Warning);
  box.setText(QObject::tr("Save the changes to %1 before %2?")
                  .arg(QString::fromStdString(documentName), QString::fromStdString(before)));
  box.setInformativeText(QObject::tr("Your changes are lost if you don't save them."));
  box.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
  box.setDefaultButton(QMessageBox::Save);
  // Any result other than Save or Discard maps to cancel.
  switch (box.exec()) {
    case QMessageBox::Save:
      return UnsavedChoice::save;
    case QMessageBox::Discard:
      return UnsavedChoice::discard;
    default:
      return UnsavedChoice::cancel;
  }
}

std::optional<double> NativeDialogs::measureOnScreen(double shownMm, double pxPerMm) {
  return ScreenCalibrationSheet::ask(parent_, shownMm, pxPerMm);
}

}  // namespace kelm
