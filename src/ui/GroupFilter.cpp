// The group list's summary texts and the filter rule over them.
#include "ui/GroupFilter.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <utility>

namespace gf {

namespace {

const std::string kTimes = "\u00d7";

std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool allDigits(const std::string& text) {
    return !text.empty() && text.size() <= 9 &&
           std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// W and H of "W×H", "WxH" or "W X H"; nothing for anything else.
std::optional<std::pair<int, int>> sizeOf(const std::string& text) {
    for (const std::string& sign : {kTimes, std::string("x"), std::string("X")}) {
        const size_t at = text.find(sign);
        if (at == std::string::npos) continue;
        const std::string width = trimmed(text.substr(0, at)), height = trimmed(text.substr(at + sign.size()));
        if (allDigits(width) && allDigits(height)) return std::pair{std::stoi(width), std::stoi(height)};
        return std::nullopt;
    }
    return std::nullopt;
}

// The text in lower case without spaces, an x after a digit written as the times sign, so that
// "64 x" finds "64×64".
std::string compacted(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == ' ') continue;
        const bool afterDigit = !out.empty() && std::isdigit(static_cast<unsigned char>(out.back()));
        if ((c == 'x' || c == 'X') && afterDigit)
            out += kTimes;
        else
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

}  // namespace

std::string groupSummaryText(const GroupSummary& summary) {
    if (summary.imageCount <= 0) return "0 images";
    return std::to_string(summary.imageCount) + " " + kTimes + " " + std::to_string(summary.firstWidth) + kTimes +
           std::to_string(summary.firstHeight);
}

bool groupPassesFilter(const GroupSummary& summary, const std::string& filter) {
    const std::string text = trimmed(filter);
    if (text.empty()) return true;
    if (allDigits(text)) {
        const std::string number = std::to_string(summary.group);
        return number.compare(0, text.size(), text) == 0;
    }
    if (const auto size = sizeOf(text))
        return summary.imageCount > 0 && summary.firstWidth == size->first && summary.firstHeight == size->second;
    const std::string line = "group " + std::to_string(summary.group) + " \u00b7 " + groupSummaryText(summary);
    return compacted(line).find(compacted(text)) != std::string::npos;
}

}  // namespace gf
