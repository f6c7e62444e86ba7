// The look options of render-map and the picture of each look.
#include "cli/MapLookOptions.h"

#include "cli/CliSupport.h"

#include "base/RuntimeError.h"
#include "mapview/ImageTiles.h"

namespace gf::cli {

// Settles how a map is drawn and draws it. parseMapLook turns the options into a MapLookChoice,
// refusing a size option that belongs to the other look. renderMapLook then hands renderMapView
// either the session's symbols or the tiles imageTilesOf builds, so both looks share one drawing
// routine.
MapLookChoice parseMapLook(const std::map<std::string, std::string>& options) {
    MapLookChoice choice;
    const auto look = options.find("--look");
    const auto cell = options.find("--cell");
    if (look != options.end() && look->second == "images")
        choice.look = MapLook::Images;
    else if (look != options.end() && look->second != "symbols")
        throw RuntimeError(ErrorKind::BadValue, "--look " + look->second + ": the look must be symbols or images.");
    // Symbols is also the look when --look is absent, so --cell 32 on its own is refused here
    // rather than ignored.
    if (choice.look == MapLook::Symbols) {
        if (cell != options.end())
            throw RuntimeError(ErrorKind::BadValue,
                               "--cell " + cell->second + ": the cell size is for --look images; the symbols take --zoom.");
        return choice;
    }
    if (options.count("--zoom") != 0)
        throw RuntimeError(ErrorKind::BadValue, "--zoom " + options.at("--zoom") +
                                                    ": the zoom is for the symbols; --look images takes --cell 16, 32 or 64.");
    if (cell != options.end()) {
        const std::string& text = cell->second;
        // The text is compared whole, so "032" or "32px" gives 0, which stands for a refused size.
        choice.cellSide = text == "16" ? 16 : text == "32" ? 32 : text == "64" ? 64 : 0;
        if (choice.cellSide == 0)
            throw RuntimeError(ErrorKind::BadValue, "--cell " + text + ": the cell size must be 16, 32 or 64.");
    }
    return choice;
}

ImageTileSet imageTilesOf(const Session& session, const MapLookChoice& choice, std::ostream* err) {
    const CodeImagePictures pictures =
        readCodeImagePictures(session.game().folder, session.episode(), session.game().palette, session.codeImages());
    // Without an err stream the notes are dropped and the tiles are still built.
    if (err != nullptr)
        for (const std::string& note : pictures.unreadable)
            *err << kToolName << ": warning: " << note << " (its symbol is drawn instead)\n";
    return ImageTileSet(pictures, session.symbols(), choice.cellSide);
}

RgbImage renderMapLook(const Session& session, const MapCellTable& cells, const MapView& view,
                       const MapLookChoice& choice, std::ostream* err) {
    if (choice.look == MapLook::Symbols) return renderMapView(cells, session.symbols(), view);
    const ImageTileSet tiles = imageTilesOf(session, choice, err);
    // The caller's view is const, so a copy takes the changed zoom and keeps its other settings.
    MapView drawn = view;
    drawn.zoom = 1;  // the cells have their size already
    return renderMapView(cells, tiles, drawn);
}

}  // namespace gf::cli
