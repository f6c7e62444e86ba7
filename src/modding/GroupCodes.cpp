// Reading a codes file word by word.
#include "modding/GroupCodes.h"

#include <algorithm>

#include "base/RuntimeError.h"

namespace gf {

std::array<uint8_t, kCodeBytes> readGroupCodes(const std::string& text, const std::string& name) {
    static const char* const kBetween = " \t\r\n,";
    std::array<uint8_t, kCodeBytes> codes{};
    size_t count = 0, at = 0;
    while (true) {
        at = text.find_first_not_of(kBetween, at);
        if (at == std::string::npos) break;
        // The last word has no separator behind it; find_first_of then gives npos, which min turns
        // into the end of the text.
        const size_t end = std::min(text.find_first_of(kBetween, at), text.size());
        const std::string word = text.substr(at, end - at);
        at = end;
        // A bare "0x" is not taken as hexadecimal and fails below on its x.
        const bool hex = word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X');
        const std::string digits = hex ? word.substr(2) : word;
        // 256 marks a word as refused until it parses. The limit of three digits keeps stoul in
        // range: "0x0FF" gives 255, "0012" stays at 256, and "300" parses but is refused by the
        // range test.
        unsigned long value = 256;
        if (!digits.empty() && digits.size() <= 3 &&
            digits.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") == std::string::npos)
            value = std::stoul(digits, nullptr, hex ? 16 : 10);
        if (value > 255)
            throw RuntimeError(ErrorKind::BadValue, name + ": \"" + word.substr(0, 20) + "\" is no code byte (0 to 255, or 0x00 to 0xFF).");
        // Tested before the store, so a surplus byte never lands behind the array.
        if (count == codes.size())
            throw RuntimeError(ErrorKind::BadValue, name + ": more than " + std::to_string(kCodeBytes) + " code bytes; a group has " +
                                                        std::to_string(kCodeBytes) + ".");
        codes[count++] = static_cast<uint8_t>(value);
    }
    if (count != codes.size())
        throw RuntimeError(ErrorKind::BadValue, name + ": " + std::to_string(count) + " code bytes; a group has " +
                                                    std::to_string(kCodeBytes) + ".");
    return codes;
}

}  // namespace gf
