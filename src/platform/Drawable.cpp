/*
 * Turns a label's string into runs of one font size each. The parser scans once with a stack of
 * sizes, and Text calls it again through Reparse when its string or font size is set.
 */
#include "platform/Drawable.h"

#include <cstdlib>
#include <string_view>

namespace cl {
namespace {

void Append(std::vector<TextRun>& runs, std::string_view piece, float size) {
    if (piece.empty()) return;
    // Merging here keeps neighbouring runs distinct in size, even where a tag only repeats the
    // current one.
    if (!runs.empty() && runs.back().fontSize == size) {
        runs.back().text.append(piece);
        return;
    }
    runs.push_back({std::string(piece), size});
}

// Reads "<size=N>" at text[pos]; on success sets size and the index after '>'.
bool ReadOpenTag(const std::string& text, std::size_t pos, float& size, std::size_t& end) {
    static constexpr std::string_view open = "<size=";
    if (text.compare(pos, open.size(), open) != 0) return false;
    const std::size_t close = text.find('>', pos + open.size());
    if (close == std::string::npos) return false;
    std::string number = text.substr(pos + open.size(), close - pos - open.size());
    if (number.empty()) return false;
    char* parsed = nullptr;
    const float value = std::strtof(number.c_str(), &parsed);
    // The whole text between '=' and '>' must be a number, so "12px" is refused. The negated
    // comparison also refuses NaN along with zero and negatives.
    if (parsed != number.c_str() + number.size() || !(value > 0.0f)) return false;
    size = value;
    end = close + 1;
    return true;
}

} // namespace

std::vector<TextRun> ParseRichText(const std::string& text, float baseSize) {
    static constexpr std::string_view closeTag = "</size>";
    std::vector<TextRun> runs;
    // The bottom entry is the base size and is never popped, so back() is always valid. With base
    // 36, "a<size=50>b</size>c" gives a at 36, b at 50 and c at 36.
    std::vector<float> sizes{baseSize};
    std::size_t start = 0, pos = 0;
    while (pos < text.size()) {
        if (text[pos] != '<') {
            ++pos;
            continue;
        }
        float size = 0.0f;
        std::size_t end = 0;
        if (ReadOpenTag(text, pos, size, end)) {
            Append(runs, std::string_view(text).substr(start, pos - start), sizes.back());
            sizes.push_back(size);
            start = pos = end;
        } else if (sizes.size() > 1 && text.compare(pos, closeTag.size(), closeTag) == 0) {
            Append(runs, std::string_view(text).substr(start, pos - start), sizes.back());
            sizes.pop_back();
            start = pos = pos + closeTag.size();
        } else {
            // `start` stays behind, so the unrecognised '<' remains in the pending text.
            ++pos;
        }
    }
    Append(runs, std::string_view(text).substr(start), sizes.back());
    return runs;
}

Text::Text(std::string text, float fontSize, TextAlign alignment)
    : align(alignment), text_(std::move(text)), fontSize_(fontSize) {
    Reparse();
}

void Text::SetText(std::string text) {
    // `richText` is a public field that can change without a parse, so equal text alone isn't
    // enough to skip the work.
    if (text == text_ && !runs_.empty() && parsedRich_ == richText) return;
    text_ = std::move(text);
    Reparse();
}

void Text::SetFontSize(float size) {
    fontSize_ = size;
    // Runs carry the base size inside them, so they have to be rebuilt.
    Reparse();
}

void Text::Reparse() {
    parsedRich_ = richText;
    if (richText) {
        runs_ = ParseRichText(text_, fontSize_);
    } else {
        runs_.clear();
        if (!text_.empty()) runs_.push_back({text_, fontSize_});
    }
}

} // namespace cl
