// The image group edits: each copies the group under the edits, changes it and gives it back whole.
#include "edit/ImageEditing.h"

#include <cctype>

#include "base/RuntimeError.h"

namespace gf {

namespace {

// Turns the null of an empty slot into an error, so the operations below can dereference the
// result at once.
std::shared_ptr<const GroupContent> requireGroup(const EditedGame& game, int32_t episode, int32_t group) {
    auto content = editedGroup(game, episode, group);
    if (!content) throw RuntimeError(ErrorKind::BadValue, groupName(episode, group) + " is an empty slot, it holds no images.");
    return content;
}

// Every operation here ends in this function. The edits are copied, which copies pointers rather
// than items, and only this group's entry is replaced. The game passed in stays as it was, so the
// earlier edits remain usable beside the new ones.
EditOutcome withGroup(const EditedGame& game, int32_t episode, int32_t group, GroupContent content, std::string text) {
    EditOutcome outcome;
    outcome.edits = game.edits;
    outcome.edits.groups[{episode, group}] = std::make_shared<const GroupContent>(std::move(content));
    outcome.text = std::move(text);
    outcome.count = 1;
    return outcome;
}

std::string imageName(int32_t episode, int32_t group, int32_t image) {
    return "image " + std::to_string(image) + " of " + groupName(episode, group);
}

// A new image at place k of a group, with the values the archive keeps beside its image there.
ImageRecordContent newImage(const EditedGame& game, int32_t episode, int32_t group, size_t k, const IndexedImage& pixels) {
    std::shared_ptr<const GroupContent> onDisk;
    try {
        // Passing empty edits makes editedGroup read the archive's own group, even when the game's
        // edits have changed or removed it.
        onDisk = editedGroup({game.folder, {}}, episode, group);
    } catch (const RuntimeError&) {
        // A group the archive cannot give whole has no values to keep.
    }
    // Say the archive's group has 4 images and the last was removed: adding one at place 3 takes
    // back the values of the archive's image 3. One more, at place 4, finds no counterpart and
    // gets 0 and 0.
    if (onDisk && k < onDisk->images.size()) return {pixels, onDisk->images[k].extra1, onDisk->images[k].extra2};
    return {pixels, 0, 0};
}

}  // namespace

void requireImageSize(const IndexedImage& image, const std::string& what) {
    if (image.width < 1 || image.width > kMaxImageSide || image.height < 1 || image.height > kMaxImageSide)
        throw RuntimeError(ErrorKind::BadValue, what + ": an image of " + std::to_string(image.width) + " x " +
                                                    std::to_string(image.height) +
                                                    " pixels; each side of an image of the game is 1 to 255.");
    // The sides are known to be 1 to 255 by now, so the casts and the product are sound. A
    // mismatch here comes from the calling code rather than from the user's image, hence the
    // Internal kind.
    if (image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height))
        throw RuntimeError(ErrorKind::Internal, what + ": an image whose pixels are not its width times its height");
}

EditOutcome replaceImage(const EditedGame& game, int32_t episode, int32_t group, int32_t image, const IndexedImage& pixels) {
    // The shared group is immutable, so it is copied and the change is made to the copy.
    GroupContent content = *requireGroup(game, episode, group);
    if (image < 0 || static_cast<size_t>(image) >= content.images.size())
        throw RuntimeError(ErrorKind::BadValue, imageName(episode, group, image) + " is not there (the group holds " +
                                                    std::to_string(content.images.size()) + " images, 0 to " +
                                                    std::to_string(content.images.size() - 1) + ").");
    requireImageSize(pixels, imageName(episode, group, image));
    // Only the pixels and size are assigned; extra1 and extra2 of the entry stay.
    content.images[static_cast<size_t>(image)].image = pixels;
    return withGroup(game, episode, group, std::move(content), "Replace Image " + std::to_string(image) + " of Group " + std::to_string(group));
}

EditOutcome addImage(const EditedGame& game, int32_t episode, int32_t group, const IndexedImage& pixels) {
    GroupContent content = *requireGroup(game, episode, group);
    // The count has to fit in one code byte, whose largest value is 255.
    if (content.images.size() >= 255)
        throw RuntimeError(ErrorKind::BadValue, groupName(episode, group) + " holds 255 images, as many as a group holds.");
    // Images count from 0, so the size before the addition is the new image's number: a group of 4
    // gains image 4.
    const auto image = static_cast<int32_t>(content.images.size());
    requireImageSize(pixels, imageName(episode, group, image));
    content.images.push_back(newImage(game, episode, group, content.images.size(), pixels));
    return withGroup(game, episode, group, std::move(content), "Add Image " + std::to_string(image) + " to Group " + std::to_string(group));
}

EditOutcome addGroup(const EditedGame& game, int32_t episode, int32_t group, const IndexedImage& pixels) {
    // A slot whose group the edits removed counts as empty and can be filled again. Errors that
    // editedGroup raises, such as for a group sharing its neighbour's images, pass through to the
    // caller.
    if (editedGroup(game, episode, group))
        throw RuntimeError(ErrorKind::BadValue, groupName(episode, group) + " is not an empty slot; it holds a group.");
    requireImageSize(pixels, imageName(episode, group, 0));
    GroupContent content;
    content.images.push_back(newImage(game, episode, group, 0, pixels));
    return withGroup(game, episode, group, std::move(content), "Add Group " + std::to_string(group));
}

EditOutcome removeLastImage(const EditedGame& game, int32_t episode, int32_t group) {
    GroupContent content = *requireGroup(game, episode, group);
    const auto last = static_cast<int32_t>(content.images.size()) - 1;
    content.images.pop_back();
    // The entry stays in the edits with no images, which is how a removed group is recorded.
    // Erasing the entry instead would bring the archive's group back. The codes are cleared
    // because they belonged to the group that is gone.
    if (content.images.empty()) content.codes = {};
    return withGroup(game, episode, group, std::move(content),
                     last == 0 ? "Remove Group " + std::to_string(group)
                               : "Remove Image " + std::to_string(last) + " of Group " + std::to_string(group));
}

EditOutcome setGroupCodes(const EditedGame& game, int32_t episode, int32_t group,
                          const std::array<uint8_t, kCodeBytes>& codes) {
    GroupContent content = *requireGroup(game, episode, group);
    // The given byte is checked against the number of images, not against the stored code byte,
    // which addImage and removeLastImage leave unchanged. After a fifth image is added to a group
    // of 4, the codes given here must say 5.
    if (codes[kImageCountCode] != content.images.size())
        throw RuntimeError(ErrorKind::BadValue, groupName(episode, group) + ": code byte 2 is the image count, " +
                                                    std::to_string(content.images.size()) + ", not " +
                                                    std::to_string(codes[kImageCountCode]) + ".");
    content.codes = codes;
    return withGroup(game, episode, group, std::move(content), "Set the Codes of Group " + std::to_string(group));
}

// Gathers the hexadecimal digits into one run first and cuts it into bytes at the end. Separators
// do not delimit bytes, so each byte needs both its digits: "0x1 0x23" contributes 123.
std::array<uint8_t, kCodeBytes> parseCodeBytes(const std::string& text) {
    std::string digits;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // This must come before the digit test, which would take the 0 as a digit and then refuse
        // the x. For "0x1F" both characters of the prefix are skipped and 1F is kept.
        if (c == '0' && i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
            ++i;
            continue;
        }
        if (c == ' ' || c == '\t' || c == ',' || c == '\n' || c == '\r') continue;
        // The cast matters because isxdigit is undefined for negative values, which a plain char
        // can hold for bytes above 127.
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            throw RuntimeError(ErrorKind::BadValue, "code bytes: \"" + std::string(1, c) + "\" is no hexadecimal digit.");
        digits += c;
    }
    if (digits.size() != 2 * kCodeBytes)
        throw RuntimeError(ErrorKind::BadValue, "code bytes: " + std::to_string(digits.size()) +
                                                    " hexadecimal digits, where the 90 code bytes take 180.");
    std::array<uint8_t, kCodeBytes> codes{};
    // Byte k takes the digits at 2k and 2k + 1: in "001F..." byte 1 reads "1F", which is 31. The
    // checks above leave only hexadecimal digits in the right number, so stoi cannot fail here.
    for (size_t k = 0; k < codes.size(); ++k) codes[k] = static_cast<uint8_t>(std::stoi(digits.substr(2 * k, 2), nullptr, 16));
    return codes;
}

}  // namespace gf
