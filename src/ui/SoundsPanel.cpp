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

int32_t SoundsPanel::selectedEntry() const { return SelectedItemData(soundList_); }

void SoundsPanel::clear() { soundList_.Clear(); }

}  // namespace gf
