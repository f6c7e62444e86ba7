// The small windows the edits ask through: the file to open, the question of edits not saved, a
// picture to accept, a line of text and a choice from a list.
#pragma once

#include <optional>
#include <string>

#include "ui/UiServices.h"

class QWidget;

namespace gf {

// The toolkit's file dialog for one existing file, shown with filter's name filters.
// Result: its path, or "" when cancelled.
std::string askOpenFileName(QWidget* owner, const std::string& filter, const std::string& title,
                            const std::string& initialDir);

// A question box with Save (the default), Discard and Cancel.
UnsavedChoice askUnsavedEdits(QWidget* owner, const MessageRequest& request);

// The picture before and after side by side at twice their size, the text under them, OK and Cancel.
bool askAcceptPicture(QWidget* owner, const PictureRequest& request);

std::optional<std::string> askText(QWidget* owner, const TextRequest& request);
std::optional<int> askChoice(QWidget* owner, const ChoiceRequest& request);

}  // namespace gf
