#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/store/AtomicFile.h"

namespace testing_support {

// While alive, the disk refuses every write of the named files in the writable folder, as a full
// or read-only data folder would: the write reports failure and the file keeps what it held.
class RefusedWrites {
  public:
    explicit RefusedWrites(std::vector<std::string> fileNames) : fileNames_(std::move(fileNames)) {
        engine::setAtomicWriteInterruption([this](const std::string& tempPath) {
            const std::string name = std::filesystem::path(tempPath).filename().string();
            for (const std::string& refused : fileNames_)
                if (name.rfind(refused + ".tmp-", 0) == 0) {
                    std::error_code ignored;
                    std::filesystem::remove(tempPath, ignored);
                    return false;
                }
            return true;
        });
    }
    ~RefusedWrites() { engine::setAtomicWriteInterruption({}); }
    RefusedWrites(const RefusedWrites&) = delete;
    RefusedWrites& operator=(const RefusedWrites&) = delete;

  private:
    std::vector<std::string> fileNames_;
};

}  // namespace testing_support
