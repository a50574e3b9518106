#pragma once

#include <optional>
#include <string>

#include "engine/base/Value.h"

namespace engine {

// File access of the app. Paths are plain strings; the writable directory always ends with '/'.
// Main thread only.
class Files {
  public:
    static Files& shared();

    // The per-user folder the app may write to, created on first use: $XDG_DATA_HOME/tolvar/, else
    // $HOME/.local/share/tolvar/, else a folder under the system temp directory.
    const std::string& writablePath();
    // Moves the writable directory (tests use a fresh temp folder); created on first use as well.
    void setWritablePath(const std::string& path);

    bool exists(const std::string& path) const;
    // Whole file as bytes; nothing when it cannot be read.
    std::optional<std::string> readString(const std::string& path) const;
    // Atomic: the previous file stays whole when the write fails.
    bool writeString(const std::string& path, const std::string& data) const;

    // The file as an XML property list; a missing or broken file gives an empty map.
    ValueMap readValueMap(const std::string& path) const;
    bool writeValueMap(const ValueMap& map, const std::string& path) const;

  private:
    std::string writablePath_;
    bool writableReady_ = false;
};

}  // namespace engine
