// File > Export All of the Maps panel.
#include "export/ExportAll.h"
#include "ui/MapsPanel.h"

namespace gf {

ExportWork MapsPanel::exportAllInto(const std::string& folder) {
    const Game& game = host_.game();
    const Episode& episode = host_.episode();
    const SymbolSet& symbols = host_.symbols();
    MapView view = view_;
    // The look on show: the images look's tiles of the cell side shown, kept alive by the work.
    std::shared_ptr<const ImageTileSet> images;
    if (view.look == MapLook::Images) {
        images = imageTiles(mapPicture_->cellSide());
        view.zoom = 1;
    }
    return [&game, &episode, &symbols, images, view, folder](const ExportProgressReport& progress,
                                                            const std::atomic<bool>& cancel) {
        ExportAllOptions options;
        options.format = ImageFormat::Png;
        options.progress = progress;
        options.cancel = &cancel;
        const TileSource& tiles = images ? static_cast<const TileSource&>(*images) : symbols;
        return exportAllMaps(game, episode, tiles, view, folder, options);
    };
}

}  // namespace gf
