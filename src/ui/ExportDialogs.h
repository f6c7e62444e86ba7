// The two small windows of Export All: the choice of the images' file format after the folder, and
// the progress window with its Cancel button.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "export/Export.h"
#include "export/ExportAll.h"
#include "ui/UiServices.h"

class QWidget;

namespace gf {

// Asks for the format of Export All's images in a small modal dialog, bitmaps chosen at first.
// Nothing when cancelled.
std::optional<ImageFormat> askImageFormat(QWidget* owner);

// Asks how Export All writes the sound entries, as stored (chosen at first) or as wave files.
// Nothing when cancelled.
std::optional<SoundFileForm> askSoundFileForm(QWidget* owner);

// A progress window on the toolkit's progress dialog, window-modal over owner, shown at once.
std::unique_ptr<ProgressWindow> showProgressWindow(QWidget* owner, const std::string& title, size_t total);

}  // namespace gf
