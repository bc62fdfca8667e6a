/*
 * Keeps the recent-projects list under one QSettings key. Each change loads the stored list, edits
 * it and writes it back through stored, then returns what was written.
 */
#include "ui/recent_projects.h"

#include <QSettings>

namespace kelm {
namespace {

// Writes `list` under kKey and returns it unchanged.
QStringList stored(QStringList list) {
  QSettings().setValue(RecentProjects::kKey, list);
  return list;
}

}  // namespace

QStringList RecentProjects::withAdded(QStringList list, const QString& path) {
  // Removing before prepending moves a path that is already listed to the front instead of listing
  // it twice.
  list.removeAll(path);
  list.prepend(path);
  while (list.size() > kMax)
    list.removeLast();
  return list;
}

QStringList RecentProjects::load() {
  QStringList list = QSettings().value(kKey).toStringList();
  // Empty entries and any beyond kMax in the stored value never reach the caller.
  list.removeAll(QString());
  while (list.size() > kMax)
    list.removeLast();
  return list;
}

QStringList RecentProjects::add(const QString& path) {
  return stored(withAdded(load(), path));
}

QStringList RecentProjects::remove(const QString& path) {
  QStringList list = load();
  list.removeAll(path);
  return stored(std::move(list));
}

void RecentProjects::clear() {
  stored({});
}

}  // namespace kelm
