#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace testing_support {

// Standard output and standard error both go into one file while it lives, as both reach one
// terminal when the app runs; text() puts them back and returns what came, in the order written.
class OneTerminal {
  public:
    OneTerminal() {
        std::fflush(stdout);
        std::fflush(stderr);
        char path[] = "/tmp/tolvar-terminal-XXXXXX";
        file_ = ::mkstemp(path);
        ::unlink(path);
        savedOut_ = ::dup(STDOUT_FILENO);
        savedErr_ = ::dup(STDERR_FILENO);
        ::dup2(file_, STDOUT_FILENO);
        ::dup2(file_, STDERR_FILENO);
    }
    ~OneTerminal() {
        restore();
        ::close(file_);
    }
    OneTerminal(const OneTerminal&) = delete;
    OneTerminal& operator=(const OneTerminal&) = delete;

    std::string text() {
        restore();
        std::string all;
        char chunk[65536];
        for (off_t at = 0;;) {
            const ssize_t got = ::pread(file_, chunk, sizeof chunk, at);
            if (got <= 0) break;
            all.append(chunk, static_cast<std::size_t>(got));
            at += got;
        }
        return all;
    }

  private:
    void restore() {
        if (savedOut_ < 0) return;
        std::fflush(stdout);
        std::fflush(stderr);
        ::dup2(savedOut_, STDOUT_FILENO);
        ::dup2(savedErr_, STDERR_FILENO);
        ::close(savedOut_);
        ::close(savedErr_);
        savedOut_ = savedErr_ = -1;
    }

    int file_ = -1;
    int savedOut_ = -1;
    int savedErr_ = -1;
};

}  // namespace testing_support
