// A CUPS scheduler of the test's own: its configuration, spool, logs and socket under a temporary
// directory, `User lp`, administered over its local socket, reached by CUPS_SERVER. Printers are
// played by listeners of the test on 127.0.0.1: a queue's device is socket://127.0.0.1:PORT, and
// the bytes a listener receives are what a networked printer would have been sent.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/loopback_socket.h"
#include "support/shell.h"
#include "support/temp_dir.h"

namespace kelm::testing {

// A raw port on 127.0.0.1 that keeps every connection's bytes: a printer taking jobs.
class PrinterListener {
 public:
  PrinterListener() {
    const LoopbackSocket listening = listenOnLoopback(8);
    fd_ = listening.fd;
    port_ = listening.port;
    thread_ = std::thread([this] { serve(); });
  }
  PrinterListener(const PrinterListener&) = delete;
  PrinterListener& operator=(const PrinterListener&) = delete;
  ~PrinterListener() {
    stop_ = true;
    thread_.join();
    ::close(fd_);
  }

  int port() const { return port_; }
  std::string uri() const { return "socket://127.0.0.1:" + std::to_string(port_); }

  // The next job received (in full: the sender closed the connection), waiting up to `seconds`;
  // empty when none came.
  std::string nextJob(int seconds = 60) {
    std::unique_lock lock(mutex_);
    if (!arrived_.wait_for(lock, std::chrono::seconds(seconds), [&] { return !jobs_.empty(); }))
      return {};
    std::string job = std::move(jobs_.front());
    jobs_.erase(jobs_.begin());
    return job;
  }

 private:
  void serve() {
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 100) <= 0) continue;
      const int client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) continue;
      std::string job;
      char buffer[65536];
      for (;;) {
        pollfd c{client, POLLIN, 0};
        if (::poll(&c, 1, 30000) <= 0) break;
        const ssize_t n = ::read(client, buffer, sizeof buffer);
        if (n <= 0) break;
        job.append(buffer, static_cast<std::size_t>(n));
      }
      ::close(client);
      if (job.empty()) continue;  // a backend's probe
      std::lock_guard lock(mutex_);
      jobs_.push_back(std::move(job));
      arrived_.notify_all();
    }
  }

  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<std::string> jobs_;
};

class PrivateCups {
 public:
  PrivateCups() {
    // cupsd drops to `lp` for backends and filters: every folder on the way must be passable.
    ::chmod(dir_.path().c_str(), 0755);
    for (const char* sub : {"conf", "conf/ppd", "spool", "spool/tmp", "cache", "state", "log",
                            "run"}) {
      std::filesystem::create_directories(dir_ / sub);
      ::chmod((dir_ / sub).c_str(), 0755);
    }
    const std::string root = dir_.path().string();
    std::ofstream(dir_ / "conf/cups-files.conf")
        << "User lp\nGroup lp\nSystemGroup root\nServerRoot " << root << "/conf\nCacheDir "
        << root << "/cache\nStateDir " << root << "/state\nRequestRoot " << root
        << "/spool\nTempDir " << root << "/spool/tmp\nAccessLog " << root
        << "/log/access_log\nErrorLog " << root << "/log/error_log\nPageLog " << root
        << "/log/page_log\nDataDir /usr/share/cups\nServerBin /usr/lib/cups\n"
        << "DocumentRoot /usr/share/cups/doc-root\nFileDevice No\nSandboxing Relaxed\n";
    std::ofstream(dir_ / "conf/cupsd.conf")
        << "Listen " << socket() << "\nLogLevel debug\nBrowsing No\nWebInterface No\n"
        << "DefaultAuthType None\nJobRetryLimit 0\nPreserveJobFiles No\nMaxJobTime 120\n"
        << "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
        << "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n";
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
      const int devNull = ::open("/dev/null", O_RDWR);
      ::dup2(devNull, STDIN_FILENO);
      ::dup2(devNull, STDOUT_FILENO);
      ::dup2(devNull, STDERR_FILENO);
      const std::string conf = (dir_ / "conf/cupsd.conf").string();
      const std::string files = (dir_ / "conf/cups-files.conf").string();
      ::execl("/usr/sbin/cupsd", "cupsd", "-f", "-c", conf.c_str(), "-s", files.c_str(),
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::setenv("CUPS_SERVER", socket().c_str(), 1);
    for (int i = 0; i < 300; ++i) {
      if (run("lpstat -r >/dev/null 2>&1") == 0) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    throw std::runtime_error("the private CUPS scheduler did not start: " + log());
  }
  PrivateCups(const PrivateCups&) = delete;
  PrivateCups& operator=(const PrivateCups&) = delete;
  ~PrivateCups() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      int status = 0;
      ::waitpid(pid_, &status, 0);
    }
    ::unsetenv("CUPS_SERVER");
  }

  std::string socket() const { return (dir_ / "run/cups.sock").string(); }
  const std::filesystem::path& root() const { return dir_.path(); }

  // A shell command run against this scheduler.
  int run(const std::string& command) const {
    return shell("CUPS_SERVER='" + socket() + "' " + command);
  }
  // The scheduler's error log, for failure messages.
  std::string log() const {
    std::ifstream file(dir_ / "log/error_log");
    std::string text((std::istreambuf_iterator<char>(file)), {});
    return text.size() > 4000 ? text.substr(text.size() - 4000) : text;
  }

  // A queue without a driver whose device is `uri`: what a label printer is set up as.
  void addRawQueue(const std::string& name, const std::string& uri) const {
    admin(name, "lpadmin -p " + name + " -E -v " + uri);
  }
  // A queue with a driver (a PPD that passes PDF through) whose device is `uri`: an office
  // printer taking PDF.
  void addPageQueue(const std::string& name, const std::string& uri) const {
    addDriverQueue(name, uri, PpdShape{});
  }

  // What a test queue's driver says of itself.
  struct PpdShape {
    std::string model = "Kelm Test Office";
    int dpi = 300;
    // The custom page range in points (ParamCustomPageSize), or none for a driver that takes
    // only its named sizes.
    bool customSizes = true;
    int minWidthPt = 1, maxWidthPt = 14400, minHeightPt = 1, maxHeightPt = 14400;
  };
  void addDriverQueue(const std::string& name, const std::string& uri,
                      const PpdShape& shape) const {
    const std::filesystem::path ppd = dir_ / (name + ".ppd");
    std::ofstream file(ppd);
    file << R"PPD(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "KELMTEST.PPD"
*Manufacturer: "Kelm"
)PPD" << "*Product: \"(" << shape.model << ")\"\n*ModelName: \"" << shape.model
         << "\"\n*ShortNickName: \"" << shape.model << "\"\n*NickName: \"" << shape.model
         << "\"\n" << R"PPD(*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsFilter: "application/pdf 0 -"
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595 842]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: "0 0 595 842"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
*HWMargins: 0 0 0 0
)PPD";
    if (shape.customSizes) {
      file << "*VariablePaperSize: True\n*MaxMediaWidth: \"" << shape.maxWidthPt
           << "\"\n*MaxMediaHeight: \"" << shape.maxHeightPt << "\"\n"
           << "*CustomPageSize True: \"pop pop pop <</PageSize[5 -2 roll]/ImagingBBox "
              "null>>setpagedevice\"\n"
           << "*ParamCustomPageSize Width: 1 points " << shape.minWidthPt << " "
           << shape.maxWidthPt << "\n*ParamCustomPageSize Height: 2 points " << shape.minHeightPt
           << " " << shape.maxHeightPt << "\n"
           << "*ParamCustomPageSize WidthOffset: 3 points 0 0\n"
              "*ParamCustomPageSize HeightOffset: 4 points 0 0\n"
              "*ParamCustomPageSize Orientation: 5 int 0 0\n";
    }
    file << "*OpenUI *Resolution/Resolution: PickOne\n*OrderDependency: 10 AnySetup "
            "*Resolution\n*DefaultResolution: "
         << shape.dpi << "dpi\n*Resolution " << shape.dpi << "dpi/" << shape.dpi
         << " DPI: \"\"\n*CloseUI: *Resolution\n";
    file.close();
    admin(name, "lpadmin -p " + name + " -E -v " + uri + " -P '" + ppd.string() + "'");
  }
  // A queue without a driver described as `description` (lpadmin -D).
  void addDescribedRawQueue(const std::string& name, const std::string& uri,
                            const std::string& description) const {
    admin(name, "lpadmin -p " + name + " -E -v " + uri + " -D '" + description + "'");
  }

  // Runs an lpadmin command line; a scheduler still settling after its start (busy with another
  // scheduler's start on a loaded machine) is given a few more tries.
  void admin(const std::string& name, const std::string& command) const {
    const std::string errors = (dir_ / "lpadmin.err").string();
    for (int attempt = 0; attempt < 20; ++attempt) {
      if (run(command + " >/dev/null 2>'" + errors + "'") == 0) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    std::ifstream file(errors);
    throw std::runtime_error("lpadmin could not add " + name + ": " +
                             std::string(std::istreambuf_iterator<char>(file), {}) + log());
  }

 private:
  TempDir dir_;
  pid_t pid_ = -1;
};

}  // namespace kelm::testing
