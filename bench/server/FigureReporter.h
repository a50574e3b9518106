#pragma once

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace tolvar::bench {

// Adds figures of its own to each run (ratios, shares) before another reporter shows or writes it.
class FigureReporter : public benchmark::BenchmarkReporter {
  public:
    explicit FigureReporter(benchmark::BenchmarkReporter* inner) : inner_(inner) {}

    bool ReportContext(const Context& context) override {
        inner_->SetOutputStream(&GetOutputStream());
        inner_->SetErrorStream(&GetErrorStream());
        return inner_->ReportContext(context);
    }
    void ReportRuns(const std::vector<Run>& runs) override {
        std::vector<Run> figured = runs;
        addFigures(figured);
        inner_->ReportRuns(figured);
    }
    void Finalize() override { inner_->Finalize(); }

  protected:
    virtual void addFigures(std::vector<Run>& runs) = 0;

  private:
    std::unique_ptr<benchmark::BenchmarkReporter> inner_;
};

}  // namespace tolvar::bench
