#include "qt_platform.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QGuiApplication>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "exit_codes.h"

namespace kelm::cli {
namespace {

// A probe that neither starts nor fails within this long (a display that does not answer)
// counts as failed.
constexpr auto kProbeLimit = std::chrono::seconds(5);

// Qt's message handler is a plain function, so what it reports with lives here; it is set once,
// before the application object is made.
const char* failureWho = "kelm";
char firstWarning[512] = "";

void onStartMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
  const QByteArray text = message.section('\n', 0, 0).toLocal8Bit();
  if (type != QtFatalMsg) {
    // The platform's first warning ("could not connect to display :99") says why better than
    // what follows it; keep it for the one line.
    if (firstWarning[0] == '\0') {
      std::snprintf(firstWarning, sizeof firstWarning, "%s", text.constData());
    }
    return;
  }
  std::fprintf(stderr, "%s: the window cannot start: %s\n", failureWho,
               firstWarning[0] != '\0' ? firstWarning : text.constData());
  std::fflush(stderr);
  std::_Exit(kExitUsage);
}

void quietFatal(QtMsgType type, const QMessageLogContext&, const QString&) {
  if (type == QtFatalMsg) std::_Exit(1);
}

}  // namespace

bool platformStarts(const std::string& platform) {
  if (platform == "offscreen") return true;
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    const int devNull = ::open("/dev/null", O_WRONLY);
    if (devNull >= 0) {
      ::dup2(devNull, STDOUT_FILENO);
      ::dup2(devNull, STDERR_FILENO);
    }
    qInstallMessageHandler(quietFatal);
    static char name[] = "kelm";
    static char option[] = "-platform";
    static std::string chosen = platform;
    static char* argv[] = {name, option, chosen.data(), nullptr};
    static int argc = 3;
    new QGuiApplication(argc, argv);
    std::_Exit(0);
  }
  const auto deadline = std::chrono::steady_clock::now() + kProbeLimit;
  int status = 0;
  while (true) {
    const pid_t done = ::waitpid(child, &status, WNOHANG);
    if (done == child) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (done < 0 && errno != EINTR) return false;
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void exitCleanlyIfPlatformFails(const char* who) {
  failureWho = who;
  firstWarning[0] = '\0';
  qInstallMessageHandler(onStartMessage);
}

void platformStarted() {
  qInstallMessageHandler(nullptr);
}

}  // namespace kelm::cli
