// Shortening and escaping quoted text for messages.
#include "base/TextExcerpt.h"

namespace gf {

namespace {

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";  // "…"

// The end of the character that starts at byte i: a UTF-8 lead byte with the continuation bytes
// after it (three at most), or any other byte alone, so that bytes of another code page, or a
// run of stray continuation bytes, still count one character each.
size_t characterEnd(std::string_view text, size_t i) {
    const auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0xC0) return i;
    for (int k = 0; k < 3 && i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80; ++k) ++i;
    return i;
}

// The number of bytes of text taken by its first count characters (all of it when shorter).
size_t bytesOfCharacters(std::string_view text, size_t count) {
    size_t i = 0;
    for (size_t seen = 0; i < text.size() && seen < count; ++seen) i = characterEnd(text, i);
    return i;
}

size_t characterCount(std::string_view text) {
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++count) i = characterEnd(text, i);
    return count;
}

void appendEscaped(std::string& out, std::string_view text) {
    constexpr char kHex[] = "0123456789ABCDEF";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        } else {
            out += c;
        }
    }
}

}  // namespace

std::string excerpt(std::string_view text, size_t maxCharacters) {
    const size_t kept = bytesOfCharacters(text, maxCharacters);
    std::string out;
    appendEscaped(out, text.substr(0, kept));
    if (kept < text.size()) out += kEllipsis;
    return out;
}

std::string pathExcerpt(std::string_view path, size_t maxCharacters) {
    const size_t count = characterCount(path);
    std::string out;
    if (count <= maxCharacters) {
        appendEscaped(out, path);
        return out;
    }
    // The ellipsis takes one of the characters.
    const size_t tail = maxCharacters / 2;
    const size_t head = maxCharacters > tail ? maxCharacters - tail - 1 : 0;
    appendEscaped(out, path.substr(0, bytesOfCharacters(path, head)));
    out += kEllipsis;
    appendEscaped(out, path.substr(bytesOfCharacters(path, count - tail)));
    return out;
}

}  // namespace gf
