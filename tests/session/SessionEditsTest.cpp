// The session's game handed to an edit operation and its outcome laid back over the session.
#include <gtest/gtest.h>

#include "edit/MapEditing.h"
#include "export/Export.h"
#include "fixtures/GameFixture.h"
#include "fixtures/TempDir.h"
#include "session/SessionEdits.h"

namespace gf {
namespace {

TEST(SessionEdits, AnOperationOnTheSessionIsSeenThroughItsNextValue) {
    test::TempDir dir;
    test::writeGameFolder(dir);
    const Session opened = Session::open(test::fixtureFolder(dir), {});
    // The fixture's map 1 holds plane 0 (x + 2y + 2) mod 8: 2 at (0, 0), 3 at (1, 0).
    const EditOutcome first = fillRectangle(editedGameOf(opened), {1, 1}, EditPlanes::Zero, 0, 0, 1, 0, 6);
    const Session once = opened.withEdits(first.edits);
    // A second operation starts from the first one's edits.
    const EditOutcome second = setCells(editedGameOf(once), {1, 1}, EditPlanes::One, {0}, 9);
    const Session twice = once.withEdits(second.edits);
    const MapCellTable cells = readEpisodeMap(twice.game().folder, twice.episode(), 1);
    EXPECT_EQ(cells[0], 0x0906);
    EXPECT_EQ(cells[1], 0x0006);
    EXPECT_EQ(cells[2], 0x0004);  // (2 + 0 + 2) mod 8
}

}  // namespace
}  // namespace gf
