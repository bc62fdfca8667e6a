/*
 * Sorts what was dropped on the window: exactly one local file is taken, classed by its extension
 * as a project or an image; anything else gives none.
 */
#include "ui/dropped_file.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace kelm {

std::optional<DroppedFile> droppedFile(const QMimeData* mime) {
  if (mime == nullptr || !mime->hasUrls() || mime->urls().size() != 1) return std::nullopt;
  const QUrl url = mime->urls().front();
  if (!url.isLocalFile()) return std::nullopt;
  const QString local = url.toLocalFile();
  // Lowercased first, so "Label.KELM" and "LOGO.JPG" match too; a name without a dot has an empty
  // suffix and gives none.
  const QString suffix = QFileInfo(local).suffix().toLower();
  const std::filesystem::path path(local.toStdString());
  if (suffix == "kelm" || suffix == "json") return DroppedFile{DroppedFile::Kind::project, path};
  if (suffix == "png" || suffix == "jpg" || suffix == "jpeg")
    return DroppedFile{DroppedFile::Kind::image, path};
  return std::nullopt;
}

}  // namespace kelm
