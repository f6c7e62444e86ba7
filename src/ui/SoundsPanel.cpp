// The Sounds panel's controls.
#include "ui/SoundsPanel.h"

#include <QListWidget>

namespace gf {

SoundsPanel::SoundsPanel(PanelHost& host, QWidget* parent)
    : Panel(layout::kPanelCaptions[layout::kSoundsPanel], host, parent), soundList_(this) {
    soundList_.widget()->setObjectName(QStringLiteral("soundList"));
    place(soundList_.widget(), layout::kSoundList);
    // Choosing a sound only marks what File > Export saves.
    onSelect(soundList_, {});
}

void SoundsPanel::listSounds(const ListItems& sounds) {
    soundList_.setItems(sounds);
    if (!sounds.empty()) soundList_.select(0);
}

int32_t SoundsPanel::selectedEntry() const { return soundList_.selectedData(); }

void SoundsPanel::clear() { soundList_.clear(); }

}  // namespace gf
