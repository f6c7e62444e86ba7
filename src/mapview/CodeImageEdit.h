// Setting or clearing the image a code stands for in a symbol file: one key of an image section,
// written by the INI document's own saving rules, as a change that can be taken back.
#pragma once

#include <optional>
#include <string>

#include "mapview/CodeImages.h"
#include "settings/IniDocument.h"

namespace gf {

// One image key changed: the file, the plane and code, and the key's value before and after
// (none: the file has no such key). Applying it one way or the other writes that side's value, so
// one record serves undo and redo.
struct CodeImageKeyEdit {
    std::string path;
    int plane = 0;
    int code = 0;
    std::optional<std::string> before;
    std::optional<std::string> after;
};

// The value of code's key in the image section of plane, the first of its name; none without one.
std::optional<std::string> codeImageKey(const IniDocument& ini, int plane, int code);

// Writes value as code's key in the image section of plane of the symbol file at path (none:
// removes the key), after reading the file whole, so every other line stays as the document
// writes it back: a key that exists keeps its place, a new one goes where the document's insertion
// rule puts it, and the file is replaced at once. A failed save goes to reporter (the document's
// default when empty) and leaves the file as it was. Returns the value the key had before.
std::optional<std::string> writeCodeImageKey(const std::string& path, int plane, int code,
                                             const std::optional<std::string>& value,
                                             const IniSaveErrorReporter& reporter = {});

// Gives code of plane the image (none: no image) in the symbol file at path; the change made.
CodeImageKeyEdit setCodeImage(const std::string& path, int plane, int code, const std::optional<CodeImage>& image,
                              const IniSaveErrorReporter& reporter = {});

// Writes the edit's after (forward) or before value again: redo and undo.
void applyCodeImageKeyEdit(const CodeImageKeyEdit& edit, bool forward, const IniSaveErrorReporter& reporter = {});

// "Set Image of plane 1 code 5" or "Clear Image of plane 1 code 5": what the Edit menu says.
std::string codeImageEditText(const CodeImageKeyEdit& edit);

}  // namespace gf
