// Fuzz target: the input as the symbol file Episode1.gfm, loaded into all 512 symbols and the
// images of its image sections.
#include <array>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "mapview/SymbolSet.h"
#include "settings/IniDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace gf;
    auto symbols = std::make_unique<SymbolSet>();
    bool loaded = false;
    fuzz::expectOnlyRuntimeErrors([&] {
        IniDocument ini;
        ini.setAllowSave(false);
        ini.loadText(std::string_view(reinterpret_cast<const char*>(data), size));
        loaded = symbols->load(ini, "Episode1.gfm");
    });
    if (!loaded) return 0;
    // A finished load leaves every code of both planes with the 7 x 7 tile its pattern spells in
    // the 16 colours. Whole tiles are compared, so the check costs little beside the load.
    const std::array<int, 256> digitValue = [] {
        std::array<int, 256> table{};
        table.fill(-1);
        for (int d = 0; d < 10; ++d) table['0' + d] = d;
        for (int d = 0; d < 6; ++d) table['A' + d] = table['a' + d] = 10 + d;
        return table;
    }();
    // The codes the file leaves out, nearly all of them, have the black or the white default.
    const std::vector<Colour> black(kPatternLength, kSymbolColours[0]);
    const std::vector<Colour> white(kPatternLength, kSymbolColours[15]);
    std::vector<Colour> expected(kPatternLength);
    for (int plane = 0; plane < kSymbolPlanes; ++plane)
        for (int code = 0; code < kSymbolCodes; ++code) {
            const MapSymbol& symbol = symbols->symbol(plane, code);
            if (symbol.tile.width() != kSymbolSide || symbol.tile.height() != kSymbolSide) std::abort();
            if (!symbol.defined) {
                if (symbol.tile.pixels() != (code == 0 ? black : white)) std::abort();
                continue;
            }
            if (symbol.pattern.size() < expected.size()) std::abort();
            for (size_t k = 0; k < expected.size(); ++k) {
                const int digit = digitValue[static_cast<unsigned char>(symbol.pattern[k])];
                if (digit < 0) std::abort();
                expected[k] = kSymbolColours[static_cast<size_t>(digit)];
            }
            if (symbol.tile.pixels() != expected) std::abort();
        }
    // The image sections: every image taken is in range (plane 0 without a transparent index), and
    // a value written back reads as the same image.
    for (int plane = 0; plane < kSymbolPlanes; ++plane)
        for (int code = 0; code < kSymbolCodes; ++code) {
            const std::optional<CodeImage>& image = symbols->codeImages().of(plane, code);
            if (!image) continue;
            if (image->group < 1 || image->group >= kGroupCount || image->image < 0 || image->image >= kMaxImageSide)
                std::abort();
            if (plane == 0 && image->transparent) std::abort();
            IniDocument back;
            back.loadText("[" + codeImageSection(plane) + "]\r\n1=" + codeImageValue(*image) + "\r\n");
            if (readCodeImages(back).images.of(plane, 1) != image) std::abort();
        }
    return 0;
}
