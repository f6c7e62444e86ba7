// File > Export All of the Maps panel.
#include "export/ExportAll.h"
#include "ui/MapsPanel.h"

namespace gf {

// The work returned runs later: zoom, planes and grid are copied now, so later changes in the
// panel don't affect it, while game, episode and symbols are held by reference and must outlive
// it.
ExportWork MapsPanel::exportAllInto(const std::string& folder) {
    const Game& game = host_.game();
    const Episode& episode = host_.episode();
    const SymbolSet& symbols = host_.symbols();
    const MapView view = view_;
    return [&game, &episode, &symbols, view, folder](const ExportProgressReport& progress, const std::atomic<bool>& cancel) {
        ExportAllOptions options;
        options.format = ImageFormat::Png;
        options.progress = progress;
        options.cancel = &cancel;
        return exportAllMaps(game, episode, symbols, view, folder, options);
    };
}

}  // namespace gf
