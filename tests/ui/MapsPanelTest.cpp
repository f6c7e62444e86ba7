// The Maps panel: a map chosen with a click is drawn; a failed read keeps the map on show.
#include <filesystem>

#include "WindowFixture.h"

namespace gf::test {
namespace {

using MapsPanelTest = WindowTest;

TEST_F(MapsPanelTest, ClickingAMapDrawsIt) {
    MainWindow& w = startOn();
    showWindow();
    clickRow(w.mapsPanel()->mapList().widget(), 1);

    EXPECT_EQ(w.mapsPanel()->shownCells(), fixtureMaps(1)[1]);
    EXPECT_EQ(w.mapsPanel()->mapSurface(), expectedMap(1, 1));
    EXPECT_EQ(w.mapsPanel()->mapPicture()->image(), toQImage(expectedMap(1, 1)));
    EXPECT_NE(w.mapsPanel()->mapPicture()->image(), toQImage(expectedMap(1, 0)));
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(MapsPanelTest, MapErrorFromAClickKeepsTheMapOnShow) {
    MainWindow& w = startOn();
    showWindow();
    const QImage before = w.mapsPanel()->mapPicture()->image();
    std::filesystem::remove(gameDir.file("MAP.1"));

    clickRow(w.mapsPanel()->mapList().widget(), 1);

    EXPECT_EQ(fake.messageTexts(), std::vector<std::string>{notFound("MAP.1")});
    EXPECT_EQ(w.mapsPanel()->mapPicture()->image(), before);
    EXPECT_EQ(w.mapsPanel()->shownCells(), fixtureMaps(1)[0]);
}

}  // namespace
}  // namespace gf::test
