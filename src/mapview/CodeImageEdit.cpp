// Writing one image key of a symbol file and writing it back.
#include "mapview/CodeImageEdit.h"

namespace gf {

// Changes one image key of a symbol file and records both sides of the change. Setting an image
// turns it into the key's text, and the shared writer loads the file, looks the key up here,
// writes or deletes it and hands back the old value. Undo and redo send a recorded side through
// that same writer.
std::optional<std::string> codeImageKey(const IniDocument& ini, int plane, int code) {
    std::optional<std::string> found;
    const std::string name = std::to_string(code);
    ini.forEachKey(codeImageSection(plane), [&](const std::string& key, const std::string& value) {
        if (!found && key == name) found = value;
    });
    return found;
}

std::optional<std::string> writeCodeImageKey(const std::string& path, int plane, int code,
                                             const std::optional<std::string>& value,
                                             const IniSaveErrorReporter& reporter) {
    IniDocument ini;
    ini.setSaveErrorReporter(reporter);
    ini.load(path);
    std::optional<std::string> before = codeImageKey(ini, plane, code);
    // An equal value, or clearing a key that is not there, returns before anything is written.
    if (before == value) return before;
    if (value)
        ini.writeValue(codeImageSection(plane), std::to_string(code), *value);
    else
        ini.deleteKey(codeImageSection(plane), std::to_string(code));
    return before;
}

CodeImageKeyEdit setCodeImage(const std::string& path, int plane, int code, const std::optional<CodeImage>& image,
                              const IniSaveErrorReporter& reporter) {
    CodeImageKeyEdit edit;
    edit.path = path;
    edit.plane = plane;
    edit.code = code;
    // Without an image, after stays empty, which makes the writer delete the key.
    if (image) edit.after = codeImageValue(*image);
    edit.before = writeCodeImageKey(path, plane, code, edit.after, reporter);
    return edit;
}

// The value found in the file is dropped, so the edit keeps its two recorded sides however often
// it is applied.
void applyCodeImageKeyEdit(const CodeImageKeyEdit& edit, bool forward, const IniSaveErrorReporter& reporter) {
    (void)writeCodeImageKey(edit.path, edit.plane, edit.code, forward ? edit.after : edit.before, reporter);
}

std::string codeImageEditText(const CodeImageKeyEdit& edit) {
    return std::string(edit.after ? "Set Image" : "Clear Image") + " of plane " + std::to_string(edit.plane) +
           " code " + std::to_string(edit.code);
}

}  // namespace gf
