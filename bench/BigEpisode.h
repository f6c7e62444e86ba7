// The big episode the export and modding benchmarks share: 511 groups of 8 or 9 images of 64 x 64.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include <string>

#include "demo/ArchiveBuilder.h"
#include "demo/DemoGame.h"
#include "gamedata/GameFolder.h"
#include "gamedata/ImageArchive.h"

namespace gf::bench {

inline constexpr int kImagesPerGroup = 8;
inline constexpr int kGroupsWithOneMore = 345;  // 511 * 8 + 345 = 4433 images
inline constexpr int kImageSide = 64;

inline int imagesIn(int group) { return kImagesPerGroup + (group <= kGroupsWithOneMore ? 1 : 0); }

// Every group of IMG.1 filled, each image's pixels a pattern of its group and index, so that no
// two files written from them are alike.
inline std::vector<demo::GroupSpec> bigEpisodeGroups() {
    std::vector<demo::GroupSpec> groups;
    for (int g = 1; g < kGroupCount; ++g) {
        demo::GroupSpec group;
        group.number = g;
        for (int k = 0; k < imagesIn(g); ++k) {
            demo::ImageSpec image;
            image.width = kImageSide;
            image.height = kImageSide;
            image.pixels.resize(kImageSide * kImageSide);
            for (size_t p = 0; p < image.pixels.size(); ++p)
                image.pixels[p] = static_cast<uint8_t>(p * 7 + static_cast<size_t>(g) * 13 + static_cast<size_t>(k));
            group.images.push_back(std::move(image));
        }
        groups.push_back(std::move(group));
    }
    return groups;
}

// The demo game written into folder with IMG.1 the big episode.
inline void writeBigDemoGame(const std::string& folder) {
    demo::writeDemoGame(folder);
    demo::writeBytes(folder + "/" + imageArchiveName(1), demo::buildImageArchive(bigEpisodeGroups()));
}

}  // namespace gf::bench
