// Reading the symbol file's image sections, and keeping the images an episode has.
#include "mapview/CodeImages.h"

#include <optional>

#include "base/TextExcerpt.h"
#include "mapview/SymbolSet.h"
#include "settings/IniDocument.h"

namespace gf {

namespace {

// Turns the two per-plane image sections into a table of optional group and image pairs, then
// narrows that table to what an episode holds. readCodeImages checks each key, and imageOfValue
// splits its value with fieldsOf and parses the pieces with numberField. A bad entry becomes a
// CodeImageProblem and leaves its slot empty, so the remaining keys are still read.
// keepImagesOfEpisode runs afterwards on that table and appends to the caller's problem list, so
// one list can collect both stages.
constexpr int32_t kLastImage = kMaxImageSide - 1;  // a group holds at most 255 images

// A decimal number from 0 to most, blanks around it allowed; none for anything else.
std::optional<int32_t> numberField(const std::string& field, int32_t most) {
    size_t begin = field.find_first_not_of(" \t");
    size_t end = field.find_last_not_of(" \t");
    // One test covers both ends, as a field with any non-blank character has a first and a last
    // one. A blank field gives none rather than 0.
    if (begin == std::string::npos) return std::nullopt;
    int64_t value = 0;
    for (size_t i = begin; i <= end; ++i) {
        const char c = field[i];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // Checked after every digit, so value stays below most * 10 + 10 and no length of digits
        // can overflow it. With most 255, "256" fails at its third digit while "007" gives 7.
        if (value > most) return std::nullopt;
    }
    return static_cast<int32_t>(value);
}

// Empty pieces are kept, so n commas give n + 1 fields: "3," gives "3" and "", which passes the
// count of two and is then refused as an image.
std::vector<std::string> fieldsOf(const std::string& value) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t comma = value.find(',', start);
        fields.push_back(value.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) return fields;
        start = comma + 1;
    }
}

// The image a non-empty value gives, or the reason it gives none.
std::optional<CodeImage> imageOfValue(int plane, const std::string& value, std::string& reason) {
    const char* const form = plane == 0 ? "GROUP,IMAGE" : "GROUP,IMAGE[,TRANSPARENT]";
    const std::vector<std::string> fields = fieldsOf(value);
    const size_t most = plane == 0 ? 2 : 3;
    if (fields.size() < 2 || fields.size() > most) {
        reason = "the value \"" + excerpt(value) + "\" needs " + (plane == 0 ? "two numbers: " : "two or three numbers: ") + form;
        return std::nullopt;
    }
    const std::optional<int32_t> group = numberField(fields[0], kGroupCount - 1);
    const std::optional<int32_t> image = numberField(fields[1], kLastImage);
    // None here means either no third field or a bad one; the field count tells them apart below.
    const std::optional<int32_t> transparent = fields.size() == 3 ? numberField(fields[2], 255) : std::nullopt;
    // numberField has no lower bound but 0, so group 0 is refused here.
    if (!group || *group < 1) {
        reason = "the group \"" + excerpt(fields[0]) + "\" is not a number from 1 to " + std::to_string(kGroupCount - 1);
    } else if (!image) {
        reason = "the image \"" + excerpt(fields[1]) + "\" is not a number from 0 to " + std::to_string(kLastImage);
    } else if (fields.size() == 3 && !transparent) {
        reason = "the transparent index \"" + excerpt(fields[2]) + "\" is not a number from 0 to 255";
    } else {
        CodeImage result{*group, *image, std::nullopt};
        if (transparent) result.transparent = static_cast<uint8_t>(*transparent);
        return result;
    }
    return std::nullopt;
}

}  // namespace

std::string codeImageSection(int plane) { return "Plane " + std::to_string(plane) + " Images"; }

std::string codeImageProblemText(const std::string& file, const CodeImageProblem& problem) {
    return file + ", [" + codeImageSection(problem.plane) + "] key " + excerpt(problem.key) + ": " + problem.reason;
}

CodeImageSections readCodeImages(const IniDocument& ini) {
    CodeImageSections sections;
    for (int plane = 0; plane < 2; ++plane) {
        std::array<bool, kCellCodes> seen{};
        ini.forEachKey(codeImageSection(plane), [&](const std::string& name, const std::string& value) {
            const int code = codeOfKeyName(name);
            if (code < 0) {
                sections.problems.push_back({plane, name, "the key is not a code from 0 to 255"});
                return;
            }
            if (seen[static_cast<size_t>(code)]) return;  // the first key of a name counts
            // Set before the value is looked at, so an empty or faulty first key still shuts out
            // later keys of the same code.
            seen[static_cast<size_t>(code)] = true;
            if (value.empty()) return;
            std::string reason;
            if (std::optional<CodeImage> image = imageOfValue(plane, value, reason))
                sections.images.of(plane, code) = image;
            else
                sections.problems.push_back({plane, name, reason});
        });
    }
    return sections;
}

CodeImages keepImagesOfEpisode(const CodeImages& images, const ImageDirectory& groups,
                               std::vector<CodeImageProblem>& problems) {
    CodeImages kept = images;
    for (int plane = 0; plane < 2; ++plane)
        for (int code = 0; code < kCellCodes; ++code) {
            std::optional<CodeImage>& image = kept.of(plane, code);
            if (!image) continue;
            // The group is used as an index without a check, so it must lie within the directory;
            // imageOfValue lets through only 1 to kGroupCount - 1.
            const ImageGroup& group = groups[static_cast<size_t>(image->group)];
            std::string reason;
            if (group.images.empty())
                reason = "the episode has no group " + std::to_string(image->group);
            else if (static_cast<size_t>(image->image) >= group.images.size())
                reason = "group " + std::to_string(image->group) + " has no image " + std::to_string(image->image) +
                         " (it holds " + std::to_string(group.images.size()) + ", from 0)";
            if (reason.empty()) continue;
            problems.push_back({plane, std::to_string(code), reason});
            // image refers into kept, so the caller's table keeps its entry.
            image.reset();
        }
    return kept;
}

std::string codeImageValue(const CodeImage& image) {
    std::string value = std::to_string(image.group) + "," + std::to_string(image.image);
    // Tests presence, not value, so index 0 is written too: group 3, image 7, transparent 0 gives
    // "3,7,0".
    if (image.transparent) value += "," + std::to_string(*image.transparent);
    return value;
}

}  // namespace gf
