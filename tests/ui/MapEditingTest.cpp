// The Maps panel's edit mode driven with the mouse on the legend map: each tool, the selection
// commands, undo and redo, Replace Codes, Add and Remove maps, the marks of edited maps and the
// legend's counts as the edits change them.
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeWidget>

#include "WindowFixture.h"
#include "fixtures/LegendMap.h"
#include "mapview/MapView.h"
#include "ui/ReplaceCodesDialog.h"

namespace gf::test {
namespace {

int at(int x, int y) { return kMapSide * y + x; }

// Episode 1 with the legend map as map 0 and the fixture's map 1, the legend map's symbols beside
// the program; the window shown with the Maps panel in its edit mode.
class MapEditTest : public WindowTest {
protected:
    void SetUp() override {
        writeGameFolder(gameDir);
        gameDir.write("MAP.1", demo::buildMapArchive({legendMapCells(), fixtureMaps(1)[1]}));
        programDir.writeText("Episode1.gfm", kLegendMapSymbols);
        symbols_.load(programDir.file("Episode1.gfm"));
        rememberFolder(gameDir.path());
        start();
        showWindow();
        window->editMapsAction()->trigger();
        ASSERT_TRUE(maps().editing());
    }

    MapsPanel& maps() const { return *window->mapsPanel(); }
    MapCanvas& canvas() const { return *maps().mapPicture(); }
    QString status() const { return window->statusBar()->currentMessage(); }
    QPoint cellCentre(int x, int y) const {
        const int side = mapCellSide(canvas().zoom());
        return QPoint(x * side + side / 2, y * side + side / 2);
    }
    void useTool(MapToolKind kind) { maps().toolButton(kind)->click(); }
    void usePlanes(int choice) {
        maps().planeChoice()->setCurrentIndex(choice);
        emit maps().planeChoice()->activated(choice);
    }
    // Types text for the brush's code of plane and presses Return.
    void typeCode(int plane, const QString& text) {
        QLineEdit* edit = maps().brushCodeEdit(plane);
        edit->clear();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    void press(int x, int y) { QTest::mousePress(&canvas(), Qt::LeftButton, Qt::NoModifier, cellCentre(x, y)); }
    // A move of the pointer with the button down; the event loop then hands it to the tool.
    void moveTo(int x, int y) {
        QTest::mouseMove(&canvas(), cellCentre(x, y));
        QCoreApplication::processEvents();
    }
    void release(int x, int y) { QTest::mouseRelease(&canvas(), Qt::LeftButton, Qt::NoModifier, cellCentre(x, y)); }
    void click(int x, int y) {
        press(x, y);
        release(x, y);
    }

    // The cells of the map on show as the edits have them, read through the session.
    MapCellTable editedCells(int map) const {
        return readEpisodeMap(window->game().folder, window->episode(), map);
    }
    // The Cells column of the legend row of plane and code; 0 when it has no row.
    int legendCount(int plane, int code) const {
        QTreeWidget* legend = maps().legend();
        for (int i = 0; i < legend->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = legend->topLevelItem(i);
            if (row->text(0) == QString::number(plane) && row->text(1).startsWith(QString::number(code) + " ("))
                return row->text(3).toInt();
        }
        return 0;
    }
    bool listedAsEdited(int map) const {
        return maps().mapList().widget()->item(map)->font().bold() && maps().mapEdited(map);
    }
    std::string undoCaption() const { return window->undoAction()->text().toStdString(); }
    QRgb pixelOfCell(int x, int y) const { return canvas().image().pixel(x * kSymbolSide + 3, y * kSymbolSide + 3); }

    SymbolSet symbols_;
};

TEST_F(MapEditTest, APencilStrokeIsPreviewedWhileDraggingAndBecomesOneStepOnRelease) {
    typeCode(0, "Wall");
    ASSERT_EQ(maps().tools().brushCode(0), 2);
    const int fullRedraws = canvas().redraws();
    const int cellsBefore = canvas().cellRedraws();

    press(5, 30);
    moveTo(8, 30);
    moveTo(8, 32);
    // Shown at once, but not yet a step of the history.
    EXPECT_EQ(pixelOfCell(6, 30), kWallRed);
    EXPECT_EQ(pixelOfCell(8, 32), kWallRed);
    EXPECT_FALSE(window->history().canUndo());
    release(8, 32);

    MapCellTable expected = legendMapCells();
    for (const int i : {at(5, 30), at(6, 30), at(7, 30), at(8, 30), at(8, 31), at(8, 32)})
        expected[static_cast<size_t>(i)] = demo::cell(2);
    EXPECT_EQ(editedCells(0), expected);
    EXPECT_EQ(maps().shownCells(), expected);
    EXPECT_EQ(window->history().stepCount(), 1u);
    EXPECT_EQ(undoCaption(), "&Undo Pencil 6 cells");
    // Only the six cells were painted again, each once; never the whole map.
    EXPECT_EQ(canvas().redraws(), fullRedraws);
    EXPECT_EQ(canvas().cellRedraws() - cellsBefore, 6);
    EXPECT_EQ(legendCount(0, 2), 64 + 6);
    EXPECT_EQ(legendCount(0, 1), 4030 - 6);
    EXPECT_TRUE(listedAsEdited(0));
    EXPECT_FALSE(listedAsEdited(1));
    EXPECT_EQ(maps().mapList().item(0).text, "Map 0");  // the text stays as listed
    EXPECT_TRUE(window->windowTitle().contains('*'));

    window->undoAction()->trigger();
    EXPECT_EQ(maps().shownCells(), legendMapCells());
    EXPECT_EQ(pixelOfCell(6, 30), kFloorBlue);
    EXPECT_EQ(legendCount(0, 2), 64);
    EXPECT_FALSE(listedAsEdited(0));
    window->redoAction()->trigger();
    EXPECT_EQ(maps().shownCells(), expected);
    EXPECT_EQ(legendCount(0, 2), 70);
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(MapEditTest, MovesThatArriveTogetherAreHandedOnAsOneAndTheStrokeHasNoGaps) {
    typeCode(0, "2");
    press(10, 40);
    // Three moves before the event loop runs: the tool hears of the last, and paints the way there.
    QTest::mouseMove(&canvas(), cellCentre(12, 40));
    QTest::mouseMove(&canvas(), cellCentre(16, 40));
    QTest::mouseMove(&canvas(), cellCentre(20, 40));
    QCoreApplication::processEvents();
    release(20, 40);
    EXPECT_EQ(undoCaption(), "&Undo Pencil 11 cells");
    for (int x = 10; x <= 20; ++x) EXPECT_EQ(editedCells(0)[static_cast<size_t>(at(x, 40))], demo::cell(2)) << x;
}

TEST_F(MapEditTest, AStrokeThatChangesNothingLeavesNoStepAndEscapeTakesAStrokeBack) {
    typeCode(0, "1");  // floor on floor
    press(20, 20);
    moveTo(22, 20);
    release(22, 20);
    EXPECT_FALSE(window->history().canUndo());

    typeCode(0, "2");
    press(20, 20);
    moveTo(25, 20);
    EXPECT_EQ(pixelOfCell(24, 20), kWallRed);
    QTest::keyClick(&canvas(), Qt::Key_Escape);
    release(25, 20);
    EXPECT_FALSE(window->history().canUndo());
    EXPECT_EQ(pixelOfCell(24, 20), kFloorBlue);
    EXPECT_EQ(maps().shownCells(), legendMapCells());

    // An undo while the button is down ends the stroke without a step of its own.
    click(30, 30);
    ASSERT_EQ(window->history().stepCount(), 1u);
    press(40, 40);
    moveTo(44, 40);
    window->undoAction()->trigger();
    moveTo(46, 40);
    release(46, 40);
    EXPECT_TRUE(window->history().canRedo());
    EXPECT_FALSE(window->history().canUndo());
    EXPECT_EQ(maps().shownCells(), legendMapCells());
}

TEST_F(MapEditTest, RectangleFillsFromCornerToCornerOnThePlaneChosen) {
    useTool(MapToolKind::Rectangle);
    usePlanes(1);
    typeCode(1, "door, locked");
    press(12, 13);
    moveTo(20, 20);  // a preview that grows, then shrinks back
    moveTo(10, 10);
    release(10, 10);

    MapCellTable expected = legendMapCells();
    for (int y = 10; y <= 13; ++y)
        for (int x = 10; x <= 12; ++x) expected[static_cast<size_t>(at(x, y))] |= 9 << 8;
    EXPECT_EQ(editedCells(0), expected);
    EXPECT_EQ(maps().shownCells(), expected);  // nothing of the larger preview is left
    EXPECT_EQ(undoCaption(), "&Undo Rectangle 12 cells");
    EXPECT_EQ(legendCount(1, 9), 1 + 12);
    EXPECT_EQ(legendCount(0, 1), 4030);  // plane 0 as it was
}

TEST_F(MapEditTest, FloodFillReachesTheFourNeighboursOfTheSameCodeOnly) {
    useTool(MapToolKind::Fill);
    typeCode(0, "0x07");
    // Left of the wall column: columns 0 to 2 of floor.
    click(0, 0);
    EXPECT_EQ(undoCaption(), "&Undo Fill 192 cells");
    // Right of it: all floor but the empty cell (10, 20) and the unknown (63, 63).
    click(40, 40);
    EXPECT_EQ(undoCaption(), "&Undo Fill 3838 cells");
    const MapCellTable cells = editedCells(0);
    EXPECT_EQ(cells[static_cast<size_t>(at(3, 0))], demo::cell(2));
    EXPECT_EQ(cells[static_cast<size_t>(at(10, 20))], demo::cell(0));
    EXPECT_EQ(cells[static_cast<size_t>(at(1, 1))], demo::cell(7, 5));  // plane 1 kept
    EXPECT_EQ(legendCount(0, 7), 192 + 3838);
    EXPECT_EQ(legendCount(0, 1), 0);

    // Undo of the large fill puts the map back as it was before it.
    window->undoAction()->trigger();
    EXPECT_EQ(legendCount(0, 7), 192);
    EXPECT_EQ(maps().mapSurface(), renderMap(editedCells(0), symbols_));
}

TEST_F(MapEditTest, AKeyOnTheMapPicksATool) {
    canvas().setFocus();
    const struct {
        Qt::Key key;
        MapToolKind tool;
    } keys[] = {{Qt::Key_R, MapToolKind::Rectangle}, {Qt::Key_F, MapToolKind::Fill}, {Qt::Key_I, MapToolKind::Picker},
                {Qt::Key_S, MapToolKind::Select}, {Qt::Key_P, MapToolKind::Pencil}};
    for (const auto& k : keys) {
        QTest::keyClick(&canvas(), k.key);
        EXPECT_EQ(maps().tools().kind(), k.tool) << mapToolName(k.tool);
        EXPECT_TRUE(maps().toolButton(k.tool)->isChecked());
    }
    // Typed into the legend's filter, the letters stay text.
    maps().legendFilter()->setFocus();
    QTest::keyClicks(maps().legendFilter(), "rf");
    EXPECT_EQ(maps().tools().kind(), MapToolKind::Pencil);
    EXPECT_EQ(maps().legendFilter()->text().toStdString(), "rf");
}

TEST_F(MapEditTest, ThePickerTakesTheCodesUnderTheCursorOnThePlanesChosen) {
    useTool(MapToolKind::Picker);
    usePlanes(1);
    click(3, 10);
    EXPECT_EQ(maps().tools().brushCode(1), 9);
    EXPECT_EQ(maps().tools().brushCode(0), 0);
    EXPECT_EQ(maps().brushCodeEdit(1)->text().toStdString(), "9");
    EXPECT_TRUE(status().startsWith("Picker, plane 1: 9 (0x09) Door, locked")) << status().toStdString();
    // At another zoom the pointer still finds its cell.
    maps().setZoom(3);
    usePlanes(2);
    click(63, 63);
    EXPECT_EQ(maps().tools().brush(), demo::cell(200, 0));
    click(2, 2);
    EXPECT_EQ(maps().tools().brush(), demo::cell(1, 5));
    EXPECT_FALSE(window->history().canUndo());
}

TEST_F(MapEditTest, ALegendRowGivesTheBrushItsCodeAndThePlaneAndTheStatusBarSaysSo) {
    QTreeWidget* legend = maps().legend();
    for (int i = 0; i < legend->topLevelItemCount(); ++i) {
        if (legend->topLevelItem(i)->text(2) != "Key") continue;
        const QRect r = legend->visualItemRect(legend->topLevelItem(i));
        QTest::mouseClick(legend->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    }
    EXPECT_EQ(maps().tools().planes(), EditPlanes::One);
    EXPECT_EQ(maps().tools().brushCode(1), 5);
    EXPECT_EQ(status().toStdString(), "Pencil, plane 1: 5 (0x05) Key");
    // Over the map the cell follows.
    QTest::mouseMove(&canvas(), cellCentre(3, 0));
    EXPECT_EQ(status().toStdString(),
              "Pencil, plane 1: 5 (0x05) Key   |   x 3, y 0 | plane 0: 2 (0x02) Wall | plane 1: 0 (0x00) Yellow");

    // A name several codes carry, or none, keeps the brush and says why.
    typeCode(1, "Unknown");
    EXPECT_EQ(maps().tools().brushCode(1), 5);
    EXPECT_EQ(maps().brushCodeEdit(1)->text().toStdString(), "5");
    EXPECT_TRUE(status().startsWith("\"Unknown\" stands for ")) << status().toStdString();
    EXPECT_TRUE(status().contains(" codes of plane 1 (1, 2, ")) << status().toStdString();
}

TEST_F(MapEditTest, TheSelectionIsCopiedPastedDeletedCutAndMovedEachAsOneStep) {
    useTool(MapToolKind::Select);
    usePlanes(2);
    press(1, 1);
    moveTo(2, 2);
    release(2, 2);
    EXPECT_EQ(maps().tools().selection(), QRect(1, 1, 2, 2));
    EXPECT_EQ(canvas().markedArea(), QRect(1, 1, 2, 2));
    EXPECT_TRUE(window->copyAction()->isEnabled());
    EXPECT_FALSE(window->pasteAction()->isEnabled());
    window->copyAction()->trigger();
    EXPECT_TRUE(window->pasteAction()->isEnabled());

    // Pasted at the top left of a selection of one cell; the keys land on (40, 40) and (41, 41).
    click(40, 40);
    window->pasteAction()->trigger();
    EXPECT_EQ(undoCaption(), "&Undo Paste 2 cells");
    EXPECT_EQ(maps().tools().selection(), QRect(40, 40, 2, 2));
    EXPECT_EQ(editedCells(0)[static_cast<size_t>(at(41, 41))], demo::cell(1, 5));
    EXPECT_EQ(legendCount(1, 5), 3 + 2);

    window->deleteAction()->trigger();  // both planes to 0
    EXPECT_EQ(undoCaption(), "&Undo Delete 4 cells");
    EXPECT_EQ(editedCells(0)[static_cast<size_t>(at(40, 41))], 0);
    EXPECT_EQ(legendCount(0, 0), 1 + 4);

    // Moved by dragging from inside: from (1, 1) to (11, 6), the place it left emptied.
    press(5, 5);
    release(5, 5);  // another selection first, then back to the keys
    press(1, 1);
    moveTo(2, 2);
    release(2, 2);
    press(1, 1);
    moveTo(11, 6);
    release(11, 6);
    MapCellTable expected = editedCells(0);
    EXPECT_EQ(undoCaption(), "&Undo Move 6 cells");
    EXPECT_EQ(maps().tools().selection(), QRect(11, 6, 2, 2));
    EXPECT_EQ(expected[static_cast<size_t>(at(1, 1))], 0);
    EXPECT_EQ(expected[static_cast<size_t>(at(11, 6))], demo::cell(1, 5));
    EXPECT_EQ(expected[static_cast<size_t>(at(12, 7))], demo::cell(1, 5));
    window->undoAction()->trigger();
    EXPECT_EQ(editedCells(0)[static_cast<size_t>(at(1, 1))], demo::cell(1, 5));
    EXPECT_EQ(editedCells(0)[static_cast<size_t>(at(11, 6))], demo::cell(1));

    // Cut takes the block and empties its place in one step.
    press(1, 1);
    moveTo(2, 2);
    release(2, 2);
    window->cutAction()->trigger();
    EXPECT_EQ(undoCaption(), "&Undo Cut 4 cells");
    click(30, 30);
    window->pasteAction()->trigger();
    EXPECT_EQ(editedCells(0)[static_cast<size_t>(at(31, 31))], demo::cell(1, 5));
}

TEST_F(MapEditTest, ReplaceCodesShowsTheCountBeforeItRunsAndIsOneStepOverEveryMap) {
    // Plane 0 code 2: the wall column of map 0 (64) and, in the fixture's map 1, the cells with
    // (x + 2y + 2) % 8 == 2: eight in each of the 64 rows.
    // Cancelled first: the count the dialog would show for each choice, and nothing changed.
    window->replaceCodesAction()->trigger();
    ASSERT_EQ(fake.replaceRequests.size(), 1u);
    EXPECT_FALSE(window->history().canUndo());
    const ReplaceCodesRequest& request = fake.replaceRequests.front();
    EXPECT_EQ(request.mapName, "Map 0");
    const struct {
        ReplaceCodesChoice choice;
        bool runs;
        const char* text;
    } previews[] = {
        {{0, "2", "1", false}, true, "64 cells will change."},
        {{0, "0x02", "floor", true}, true, "576 cells will change."},
        {{1, "9", "5", false}, true, "1 cell will change."},
        {{0, "3", "1", false}, false, "0 cells will change."},
        {{0, "3", "1", true}, true, "512 cells will change."},
        {{0, "Lava", "1", false}, false, "no code of plane 0 is named \"Lava\"."},
        {{0, "2", "", false}, false, "Type the code to replace and the code to put in its place."},
    };
    for (const auto& p : previews) {
        const ReplaceCodesPreview preview = request.preview(p.choice);
        EXPECT_EQ(preview.runs, p.runs) << p.text;
        EXPECT_EQ(preview.text, p.text);
    }

    fake.replaceAnswers.push_back(ReplaceCodesChoice{0, "Wall", "1", true});
    window->replaceCodesAction()->trigger();

    EXPECT_EQ(window->history().stepCount(), 1u);
    EXPECT_EQ(undoCaption(), "&Undo Replace 0x02 by 0x01 in 576 cells");
    EXPECT_EQ(legendCount(0, 2), 0);
    EXPECT_EQ(legendCount(0, 1), 4030 + 64);
    EXPECT_TRUE(listedAsEdited(0));
    EXPECT_TRUE(listedAsEdited(1));
    for (const uint16_t cell : editedCells(1)) EXPECT_NE(cell & 0xFF, 2);

    window->undoAction()->trigger();
    EXPECT_EQ(editedCells(0), legendMapCells());
    EXPECT_EQ(editedCells(1), fixtureMaps(1)[1]);
    EXPECT_FALSE(listedAsEdited(1));
}

TEST_F(MapEditTest, MapsAreAddedEmptyOrAsACopyAndTheLastRemovedAsStepsOfTheirOwn) {
    window->addMapAction()->trigger();
    ASSERT_EQ(maps().mapList().count(), 3);
    EXPECT_EQ(maps().mapList().item(2).text, "Map 2");
    EXPECT_EQ(maps().shownMap(), 2);
    EXPECT_EQ(maps().shownCells(), MapCellTable{});
    EXPECT_TRUE(listedAsEdited(2));
    EXPECT_FALSE(listedAsEdited(0));
    EXPECT_EQ(undoCaption(), "&Undo Add Map 2");

    clickRow(maps().mapList().widget(), 0);
    window->addMapCopyAction()->trigger();
    ASSERT_EQ(maps().mapList().count(), 4);
    EXPECT_EQ(maps().shownMap(), 3);
    EXPECT_EQ(maps().shownCells(), legendMapCells());
    EXPECT_EQ(editedCells(3), legendMapCells());

    window->removeLastMapAction()->trigger();
    window->removeLastMapAction()->trigger();
    window->removeLastMapAction()->trigger();
    ASSERT_EQ(maps().mapList().count(), 1);
    EXPECT_EQ(maps().shownMap(), 0);
    EXPECT_FALSE(window->removeLastMapAction()->isEnabled());

    window->undoAction()->trigger();  // map 1 is back, as the game has it
    ASSERT_EQ(maps().mapList().count(), 2);
    EXPECT_FALSE(listedAsEdited(1));
    EXPECT_EQ(editedCells(1), fixtureMaps(1)[1]);
    EXPECT_TRUE(window->removeLastMapAction()->isEnabled());
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(MapEditTest, OutsideTheEditModeAClickChoosesACellAndTheCommandsAreOff) {
    window->editMapsAction()->trigger();
    EXPECT_FALSE(maps().editing());
    EXPECT_FALSE(maps().toolBar()->isVisible());
    click(6, 6);
    EXPECT_EQ(maps().selectedCell(), (MapCellPos{6, 6}));
    EXPECT_FALSE(window->history().canUndo());
    EXPECT_FALSE(window->cutAction()->isEnabled());
    EXPECT_FALSE(window->pasteAction()->isEnabled());
    // Replace Codes and the map commands need no edit mode, only the Maps panel.
    EXPECT_TRUE(window->replaceCodesAction()->isEnabled());
    window->panelActions()[layout::kImagesPanel]->trigger();
    EXPECT_FALSE(window->replaceCodesAction()->isEnabled());
    EXPECT_FALSE(window->editMapsAction()->isEnabled());
}

TEST(ReplaceCodesDialogTest, TheCountFollowsWhatIsTypedAndOkOnlyForAChoiceThatRuns) {
    std::vector<ReplaceCodesChoice> asked;
    ReplaceCodesRequest request;
    request.start = {1, "5", "", false};
    request.mapName = "Map 4";
    request.preview = [&](const ReplaceCodesChoice& choice) {
        asked.push_back(choice);
        if (choice.to.empty()) return ReplaceCodesPreview{false, "Type both."};
        return ReplaceCodesPreview{true, (choice.everyMap ? "9" : "3") + std::string(" cells will change.")};
    };
    ReplaceCodesDialog dialog(request, nullptr);
    EXPECT_EQ(dialog.thisMapButton()->text().toStdString(), "In &this map (Map 4)");
    EXPECT_EQ(dialog.planeChoice()->currentIndex(), 1);
    EXPECT_EQ(dialog.countLabel()->text().toStdString(), "Type both.");
    EXPECT_FALSE(dialog.canRun());
    QTest::keyClicks(dialog.toEdit(), "7");
    EXPECT_EQ(dialog.countLabel()->text().toStdString(), "3 cells will change.");
    EXPECT_TRUE(dialog.canRun());
    dialog.everyMapButton()->setChecked(true);
    EXPECT_EQ(dialog.countLabel()->text().toStdString(), "9 cells will change.");
    const ReplaceCodesChoice choice = dialog.choice();
    EXPECT_EQ(choice.plane, 1);
    EXPECT_EQ(choice.from, "5");
    EXPECT_EQ(choice.to, "7");
    EXPECT_TRUE(choice.everyMap);
}

}  // namespace
}  // namespace gf::test
