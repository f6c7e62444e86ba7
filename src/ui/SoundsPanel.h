// The Sounds panel: the list of the sound archive's recognised entries.
#pragma once

#include <cstdint>

#include "gamedata/ListItem.h"
#include "ui/ItemList.h"
#include "ui/Panel.h"

namespace gf {

class SoundsPanel : public Panel {
    Q_OBJECT
public:
    SoundsPanel(PanelHost& host, QWidget* parent);

    ItemList& soundList() { return soundList_; }
    const ItemList& soundList() const { return soundList_; }

    // Lists the sounds and selects the first.
    void listSounds(const ListItems& sounds);
    // The sound archive's entry number of the selected sound; error 9 when none is selected.
    int32_t selectedEntry() const;
    void clear() override;

private:
    ItemList soundList_;
};

}  // namespace gf
