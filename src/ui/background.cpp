#include "ui/background.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

namespace kelm {

// The application object outlives every window, so posting to it is always safe; whether the
// context still exists is checked on the application's thread. The guard is only copied here,
// never read, so this may run on any thread.
void postToWindow(const QPointer<QObject>& guard, std::function<void()> fn) {
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [guard, fn = std::move(fn)] {
        if (guard) fn();
      },
      Qt::QueuedConnection);
}

void runInBackground(QObject* context, std::function<void()> work,
                     std::function<void(std::exception_ptr)> done) {
  QPointer<QObject> guard(context);
  QThreadPool::globalInstance()->start([guard, work = std::move(work), done = std::move(done)] {
    std::exception_ptr error;
    try {
      work();
    } catch (...) {
      error = std::current_exception();
    }
    postToWindow(guard, [done, error] { done(error); });
  });
}

}  // namespace kelm
