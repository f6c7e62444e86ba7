// Demo symbol tiles, drawn as seven rows of seven hex digits (colour table indices; on plane 1
// digit 0, black, lets the floor show through), and the images of the episode the codes stand for.
#include "demo/DemoSymbols.h"

#include <vector>

#include "demo/DemoMaps.h"

namespace gf::demo {

namespace {

// Builds the text of an episode's symbol file from constant tables: tile lines for the codes of
// both planes, then lines that tie codes to images in the episode's archive. demoSymbolFileText
// writes the headings and hands the tables to appendTiles and appendImages, which add to the same
// string in file order. Where a table depends on the episode, a function picks it and falls back
// to the keep for any number but 2 and 3. The tables are function-local statics, built on first
// use and returned by reference, so the references stay valid after the call.
struct Tile {
    int code;
    const char* tag;
    // Each row must have exactly seven digits. appendTiles joins the rows without separators, so a
    // shorter or longer one would shift all the digits after it.
    const char* rows[7];
    const char* name;
};

// Plane 0 of every episode: the floor, doors, water and the exit look the same everywhere.
const std::vector<Tile>& commonFloorTiles() {
    // Holds codes 1 and 5 to 8, while wallTiles supplies 2 to 4. Both go into the same [Plane 0]
    // section, so a code belongs in only one of them. CodeRock has no row in either.
    static const std::vector<Tile> tiles = {
        {CodeFloor, "F", {"0000000", "0000080", "0000000", "0800000", "0000000", "0000800", "0000000"}, "Floor"},
        {CodeDoor, "D", {"7777777", "7666667", "7666667", "76666E7", "7666667", "7666667", "7777777"}, "Door"},
        {CodeLockedDoor, "D", {"7777777", "7444447", "7444447", "744E447", "744E447", "7444447", "7777777"},
         "Door, locked, opens with the key"},
        {CodeWater, "P", {"1111111", "1991111", "1111991", "1111111", "1991111", "1111991", "1111111"}, "Water"},
        {CodeExit, "X", {"AAAAAAA", "2222222", "AAAAAAA", "2222222", "AAAAAAA", "2222222", "AAAAAAA"}, "Exit stairs"},
    };
    return tiles;
}

// The walls, by episode: the keep, the caverns, the crypt.
const std::vector<Tile>& wallTiles(int episode) {
    // The three wall lists cover the same codes, because an episode takes its walls from one list
    // alone; a code added to one is needed in the others too.
    static const std::vector<Tile> keep = {
        {CodeRoomWall, "W", {"CCCCCCC", "C44844C", "C44844C", "C88888C", "C48444C", "C48444C", "CCCCCCC"}, "Brick wall"},
        {CodeCorridorWall, "W", {"FFFFFFF", "F87778F", "F77777F", "F78877F", "F77777F", "F87778F", "FFFFFFF"}, "Stone wall"},
        {CodePillar, "W", {"0066600", "0666660", "6666666", "666E666", "6666666", "0666660", "0066600"}, "Wooden pillar"},
    };
    static const std::vector<Tile> caverns = {
        {CodeRoomWall, "W", {"AAAAAAA", "A22222A", "A2A222A", "A222A2A", "A22222A", "A2A222A", "AAAAAAA"}, "Mossy stone"},
        {CodeCorridorWall, "W", {"8888888", "8666668", "8667668", "8666668", "8676668", "8666668", "8888888"}, "Cave rock"},
        {CodePillar, "W", {"0007000", "0007000", "0077700", "0078700", "0778770", "0788870", "7788877"}, "Stalagmite"},
    };
    static const std::vector<Tile> crypt = {
        {CodeRoomWall, "W", {"FFFFFFF", "F77F77F", "F7F7F7F", "FF777FF", "F7F7F7F", "F77F77F", "FFFFFFF"}, "Bone wall"},
        {CodeCorridorWall, "W", {"9999999", "9111119", "9181819", "9111119", "9181819", "9111119", "9999999"}, "Crypt stone"},
        {CodePillar, "W", {"7777777", "7888887", "7878787", "7888887", "7878787", "7888887", "7777777"}, "Tomb"},
    };
    return episode == 2 ? caverns : episode == 3 ? crypt : keep;
}

// One list serves all episodes and is written in full for each, even where spriteImages has no
// picture for a code, such as the barrel in the crypt.
const std::vector<Tile>& objectTiles() {
    static const std::vector<Tile> tiles = {
        {CodeStart, "S", {"000E000", "00EEE00", "0EEEEE0", "000E000", "000E000", "000E000", "0000000"}, "Player start"},
        {CodeTorch, "I", {"000E000", "00ECE00", "00ECE00", "000C000", "0006000", "0006000", "0000000"}, "Torch"},
        {CodeBarrel, "I", {"0066600", "0666660", "0777770", "0666660", "0777770", "0666660", "0066600"}, "Barrel"},
        {CodeKey, "I", {"0000000", "0EE0000", "E00EEEE", "0EE0E0E", "0000000", "0000000", "0000000"}, "Key"},
        {CodeCoins, "I", {"0000000", "00E0000", "0EEE0E0", "00E0EEE", "0E000E0", "EEE0000", "0E00000"}, "Coins"},
        {CodePotion, "I", {"000B000", "000B000", "00DDD00", "0DDDDD0", "0D5D5D0", "00DDD00", "0000000"}, "Potion"},
        {CodeSkeleton, "M", {"00FFF00", "00F0F00", "00FFF00", "0FFFFF0", "00FFF00", "00F0F00", "0F000F0"}, "Skeleton"},
        {CodeBat, "M", {"0000000", "5000005", "55D0D55", "0555550", "005D500", "0000000", "0000000"}, "Bat"},
        {CodeGhost, "M", {"00BBB00", "0BBBBB0", "0B0B0B0", "0BBBBB0", "0BBBBB0", "0BBBBB0", "0B0B0B0"}, "Ghost"},
    };
    return tiles;
}

// Writes one line per tile. Water becomes "7=P,", its 49 digits, then ",Water".
void appendTiles(std::string& text, const std::vector<Tile>& tiles) {
    for (const Tile& t : tiles) {
        text += std::to_string(t.code) + "=" + t.tag + ",";
        for (const char* row : t.rows) text += row;
        // The name comes last because it may hold commas itself, as "Door, locked, opens with the
        // key" does; a reader has to take all that follows the second comma. The std::string is
        // needed because two character pointers cannot be added.
        text += std::string(",") + t.name + "\r\n";
    }
}

// The images the demo's codes stand for in the episode's image archive: walls and doors on plane
// 0 (floor, water and the exit stay open floor), sprites on plane 1 without their black
// background, palette index 0. A code whose look the archive has no image for keeps its tile.
struct CodeImageLine {
    int code;
    // Written unchanged after the code: group and image on plane 0, with the transparent palette
    // index as a third number on plane 1.
    const char* value;
};

const std::vector<CodeImageLine>& wallImages(int episode) {
    // The numbers must match plan() in DemoGame.cpp. Group 4 of the keep holds a wooden door as
    // image 0 and an iron gate as image 1, so the locked door is "4,1".
    static const std::vector<CodeImageLine> keep = {
        {CodeRoomWall, "1,0"}, {CodeCorridorWall, "2,0"}, {CodePillar, "3,0"}, {CodeDoor, "4,0"}, {CodeLockedDoor, "4,1"}};
    // Group 4 of the caverns holds a single image, the iron gate, so both kinds of door show it.
    static const std::vector<CodeImageLine> caverns = {
        {CodeRoomWall, "1,0"}, {CodeCorridorWall, "2,0"}, {CodePillar, "3,0"}, {CodeDoor, "4,0"}, {CodeLockedDoor, "4,0"}};
    // The crypt's plan has no wood wall, so its pillars take image 2 of the stone group, the mossy
    // one.
    static const std::vector<CodeImageLine> crypt = {
        {CodeRoomWall, "1,0"}, {CodeCorridorWall, "2,0"}, {CodePillar, "2,2"}, {CodeDoor, "5,0"}, {CodeLockedDoor, "5,1"}};
    return episode == 2 ? caverns : episode == 3 ? crypt : keep;
}

const std::vector<CodeImageLine>& spriteImages(int episode) {
    // Torch and skeleton use image 0, the first of their frames. Key, coins and potion are images
    // 0, 1 and 2 of one item group, in the order plan() lists them.
    static const std::vector<CodeImageLine> keep = {{CodeTorch, "8,0,0"},   {CodeBarrel, "9,0,0"},  {CodeKey, "11,0,0"},
                                                    {CodeCoins, "11,1,0"},  {CodePotion, "11,2,0"}, {CodeSkeleton, "10,0,0"}};
    static const std::vector<CodeImageLine> caverns = {{CodeTorch, "6,0,0"},  {CodeBarrel, "7,0,0"},  {CodeKey, "12,0,0"},
                                                       {CodeCoins, "12,1,0"}, {CodePotion, "12,2,0"}, {CodeSkeleton, "8,0,0"}};
    // There is no barrel row, because plan() paints no barrels for episode 3.
    static const std::vector<CodeImageLine> crypt = {{CodeTorch, "7,0,0"},   {CodeKey, "14,0,0"}, {CodeCoins, "14,1,0"},
                                                     {CodePotion, "14,2,0"}, {CodeSkeleton, "10,0,0"}};
    return episode == 2 ? caverns : episode == 3 ? crypt : keep;
}

void appendImages(std::string& text, const std::vector<CodeImageLine>& lines) {
    // The keep's brick wall, code 2, comes out as "2=1,0".
    for (const CodeImageLine& line : lines) text += std::to_string(line.code) + "=" + line.value + "\r\n";
}

}  // namespace

std::string demoSymbolFileText(int episode) {
    static const char* const kThemes[] = {"the keep", "the caverns", "the crypt"};
    // Keeps the index inside kThemes: episode 7 gets theme 0, the keep, which agrees with the
    // tables chosen for it, while the heading still prints 7.
    const int theme = episode >= 1 && episode <= 3 ? episode - 1 : 0;
    std::string text = "; Map symbols of the demo game, episode " + std::to_string(episode) + ": " +
                       kThemes[theme] + "\r\n";
    text += "; code=Tag,49 hex digits (7 rows of 7 colour indices),Name\r\n";
    text += "[Plane 0]\r\n";
    appendTiles(text, commonFloorTiles());
    appendTiles(text, wallTiles(episode));
    text += "\r\n[Plane 1]\r\n";
    appendTiles(text, objectTiles());
    text += "\r\n; The images codes stand for: code=GROUP,IMAGE (a wall, its image on each face)\r\n";
    text += "[Plane 0 Images]\r\n";
    appendImages(text, wallImages(episode));
    text += "\r\n; code=GROUP,IMAGE[,TRANSPARENT] (a sprite; the palette index TRANSPARENT is left out)\r\n";
    text += "[Plane 1 Images]\r\n";
    appendImages(text, spriteImages(episode));
    return text;
}

}  // namespace gf::demo
