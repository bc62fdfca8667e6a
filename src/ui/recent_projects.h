// The projects opened or saved last, newest first, as "Open Recent" lists them. Kept in the
// application's settings (QSettings) between runs.
#pragma once

#include <QString>
#include <QStringList>

namespace kelm {

class RecentProjects {
 public:
  static constexpr int kMax = 10;
  static constexpr const char* kKey = "recent/projects";

  // `list` with `path` first, once, and at most kMax entries.
  static QStringList withAdded(QStringList list, const QString& path);

  static QStringList load();
  // Each stores the list it returns.
  static QStringList add(const QString& path);
  static QStringList remove(const QString& path);
  static void clear();
};

}  // namespace kelm
