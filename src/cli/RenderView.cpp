// gloamfell-cli render-view: the view from a cell drawn by the walk view's renderer and written
// through the picture writers, never over a file of the game.
#include "cli/RenderView.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

#include "base/RuntimeError.h"
#include "export/Export.h"
#include "picture/RgbImageFile.h"
#include "walkview/WalkRenderer.h"
#include "walkview/WalkScene.h"

namespace gf::cli {

namespace {

// A cell coordinate: a whole number from 0 to 63; error 9 for one off the map.
int32_t parseCell(const std::string& text, const char* what) {
    const int32_t value = parseNumber(text, what);
    if (value < 0 || value >= kMapSide)
        throw RuntimeError(ErrorKind::BadValue, std::string(what) + " " + text + ": the cell must be 0 to " +
                                                    std::to_string(kMapSide - 1) + ".");
    return value;
}

// ANGLE: degrees, a decimal number (45, -90, 22.5); a usage mistake for anything else.
double parseAngle(const std::string& text) {
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || text.find_first_not_of("0123456789.-") != std::string::npos ||
        errno == ERANGE || !std::isfinite(value))
        throw UsageError{"ANGLE must be a number of degrees, not \"" + text + "\""};
    return value;
}

// --size WxH: two whole numbers from 1 to 4096; error 9 for anything else.
void parseSize(const Invocation& in, int& width, int& height) {
    const std::string text = optionValue(in, "--size", std::to_string(kWalkDefaultWidth) + "x" +
                                                           std::to_string(kWalkDefaultHeight));
    const size_t x = text.find('x');
    auto side = [&](const std::string& digits) {
        const bool ok = !digits.empty() && digits.size() <= 4 && digits.find_first_not_of("0123456789") == std::string::npos;
        return ok ? std::stoi(digits) : 0;
    };
    width = x == std::string::npos ? 0 : side(text.substr(0, x));
    height = x == std::string::npos ? 0 : side(text.substr(x + 1));
    if (width < 1 || height < 1 || width > kMaxWalkViewSide || height > kMaxWalkViewSide)
        throw RuntimeError(ErrorKind::BadValue, "--size " + text + ": the size must be WIDTHxHEIGHT, each a whole number from 1 to " +
                                                    std::to_string(kMaxWalkViewSide) + ".");
}

}  // namespace

void renderView(Invocation& in) {
    const int32_t episode = parseEpisode(in.args[1]);
    const int32_t map = parseNumber(in.args[2], "MAP");
    const int32_t x = parseCell(in.args[3], "X");
    const int32_t y = parseCell(in.args[4], "Y");
    const double angle = parseAngle(in.args[5]);
    int width = 0, height = 0;
    parseSize(in, width, height);
    const Session session = openSession(in, openEpisode(in.args[0], episode), episode);
    readListedMap(session, map);  // a map that is not listed is named as render-map names it
    const WalkScene scene =
        readWalkScene(session.game().folder, session.episode(), session.codeImages(), session.game().palette, map);
    if (in.err != nullptr)
        for (const std::string& note : scene.textures.unreadable)
            *in.err << kToolName << ": warning: " << note << " (drawn without it)\n";
    WalkRenderer renderer(width, height);
    const IndexedImage& view = renderer.render(scene, eyeAtCell(x, y, angle));
    saveBytes(in.args[6], rgbImageFile(toRgb(view, session.game().palette), in.args[6]), true,
              session.game().folder.path());
}

}  // namespace gf::cli
