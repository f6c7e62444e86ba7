// The file names of an unpacked game folder.
#include "modding/ModLayout.h"

#include <cstdio>

namespace gf {

namespace {

// Fills with zeros on the left up to width digits and keeps a longer number whole: at width 3, 7
// gives "007" and 1234 gives "1234".
std::string padded(int32_t value, int width) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*d", width, value);
    return text;
}

struct SoundNamePattern {
    SoundKind kind;
    const char* prefix;
    const char* extension;
};
constexpr SoundNamePattern kSoundNames[] = {
    {SoundKind::Voice, "Sound ", ".voc"},
    {SoundKind::Midi, "Song ", ".mid"},
    {SoundKind::InstrumentBank, "Bank ", ".ibk"},
    {SoundKind::None, "Entry ", ".bin"},
};

}  // namespace

std::string modImageName(int32_t episode, int32_t group, int32_t image) {
    // The code counts images from 0 and the name from 1, hence the + 1: image 0 of group 12 in
    // episode 2 is "Picture 2-012-01.png".
    return "Picture " + std::to_string(episode) + "-" + padded(group, 3) + "-" + padded(image + 1, 2) + ".png";
}

std::string modGroupCodesName(int32_t episode, int32_t group) {
    return "Group " + std::to_string(episode) + "-" + padded(group, 3) + " codes.txt";
}

std::string modMapName(int32_t episode, int32_t map) {
    // Unlike an image, a map keeps its number from 0: the first map of episode 1 is "Map
    // 1-00.tmx".
    return "Map " + std::to_string(episode) + "-" + padded(map, 2) + ".tmx";
}

std::string modTilesetName(int32_t episode, int plane) {
    return "Episode " + std::to_string(episode) + " plane " + std::to_string(plane) + ".tsx";
}

std::string modTileSheetName(int32_t episode, int plane) {
    return "Episode " + std::to_string(episode) + " plane " + std::to_string(plane) + ".png";
}

std::string modSoundName(int32_t entry, SoundKind kind) {
    for (const SoundNamePattern& p : kSoundNames)
        if (p.kind == kind) return p.prefix + padded(entry, 3) + p.extension;
    // Reached for a kind the table does not list, which gets the same name as SoundKind::None.
    return "Entry " + padded(entry, 3) + ".bin";
}

std::string modVoiceWavName(int32_t entry) { return "Sound " + padded(entry, 3) + ".wav"; }

}  // namespace gf
