// A PostgreSQL server of the test's own: initdb and pg_ctl in a temporary folder, listening only
// on a Unix socket there. The server refuses to run as root, so as root (as CI runs) it is run as
// the unprivileged user `nobody`.
#pragma once

#include <pwd.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "support/shell.h"
#include "support/temp_dir.h"

namespace kelm::testing {

class PrivatePostgres {
 public:
  static constexpr const char* kBin = "/usr/lib/postgresql/15/bin";

  PrivatePostgres() {
    const std::filesystem::path data = dir_ / "data";
    std::filesystem::create_directories(dir_ / "sock");
    std::string as;
    if (::geteuid() == 0) {
      const passwd* nobody = ::getpwnam("nobody");
      if (nobody == nullptr) throw std::runtime_error("there is no user 'nobody' to run it as");
      for (const auto& p : {dir_.path(), dir_ / "sock"}) {
        if (::chown(p.c_str(), nobody->pw_uid, nobody->pw_gid) != 0)
          throw std::runtime_error("cannot hand the folder to 'nobody'");
      }
      as = "runuser -u nobody -- ";
    }
    std::filesystem::permissions(dir_.path(), std::filesystem::perms(0755));
    const std::string bin(kBin);
    if (shell(as + bin + "/initdb -D " + data.string() +
              " -A trust -U kelm -E UTF8 --locale=C --no-sync >" + (dir_ / "initdb.log").string() +
              " 2>&1") != 0) {
      throw std::runtime_error("initdb failed: " + read(dir_ / "initdb.log"));
    }
    stop_ = as + bin + "/pg_ctl -D " + data.string() + " -m immediate -w stop >/dev/null 2>&1";
    if (shell(as + bin + "/pg_ctl -D " + data.string() + " -l " + (dir_ / "server.log").string() +
              " -o \"-k " + (dir_ / "sock").string() +
              " -c listen_addresses= -c fsync=off\" -w start >/dev/null 2>&1") != 0) {
      throw std::runtime_error("the server did not start: " + read(dir_ / "server.log"));
    }
  }
  ~PrivatePostgres() { shell(stop_); }
  PrivatePostgres(const PrivatePostgres&) = delete;
  PrivatePostgres& operator=(const PrivatePostgres&) = delete;

  // A database of its own for each caller that asks for a fresh one.
  std::string uri(const std::string& database = "postgres") const {
    return "postgresql://kelm@/" + database + "?host=" + (dir_ / "sock").string();
  }
  // Makes a new, empty database and returns its URI.
  std::string freshDatabase() {
    const std::string name = "kelm" + std::to_string(++databases_);
    if (shell("psql -q -d '" + uri() + "' -c 'CREATE DATABASE " + name + "' >/dev/null 2>&1") !=
        0)
      throw std::runtime_error("cannot create database " + name);
    return uri(name);
  }

 private:
  static std::string read(const std::filesystem::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  TempDir dir_;
  std::string stop_;
  int databases_ = 0;
};

}  // namespace kelm::testing
