// The size of the program's own file dialogs: wide enough for the sizes and dates of their detail view.
#pragma once

class QFileDialog;

namespace gf {

// Opens dialog wide enough for its Size and Date Modified columns, measured in its font, and sizes
// its detail view's columns to their contents each time a folder has loaded; both as far as the
// screen has room.
void fitFileDialog(QFileDialog& dialog);

}  // namespace gf
