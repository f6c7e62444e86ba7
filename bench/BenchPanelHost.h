// The host of a panel the window benchmarks drive: the game is the benchmark's own, and the
// dialogs, exports and edits a benchmark never makes are refused.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "ui/PanelHost.h"

namespace gf::bench {

class BenchPanelHost : public PanelHost {
public:
    // What the panel shows: the session's game unless the benchmark holds values of its own.
    const Game& game() const override { return session().game(); }
    const Episode& episode() const override { return session().episode(); }
    const SymbolSet& symbols() const override { return session().symbols(); }
    void applyEdit(const std::string&, GameEdits) override { throw std::logic_error("no edits in the benchmark"); }
    void setCodeImage(int, int, const std::optional<CodeImage>&) override {
        throw std::logic_error("no code images in the benchmark");
    }
    void runCommand(const std::function<void()>& command) override { command(); }
    UiServices& services() override { throw std::logic_error("no dialogs in the benchmark"); }
    std::string exportStartFolder() const override { return std::filesystem::temp_directory_path().u8string(); }
    void rememberExportFolder(const std::string&) override {}
    ExportAllResult runExportWork(const std::string&, const ExportWork&) override {
        throw std::logic_error("no exports in the benchmark");
    }
    void showStatus(const std::string&) override {}
};

}  // namespace gf::bench
