// TextExcerpt: the short, printable form in which a message quotes text that came from outside.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace gf {

// How much of a quoted value or name a message shows.
inline constexpr size_t kExcerptCharacters = 60;
// Paths are shown whole up to this length, which real folders stay well within; a longer one
// keeps its start and its end, where the file's own name stands.
inline constexpr size_t kPathExcerptCharacters = 240;

// text for a message: control bytes (below 32, and 127) escaped as \xNN, and when it has more
// than maxCharacters characters, its first maxCharacters followed by "…". A UTF-8 sequence counts
// as one character and is never cut in two; any other byte is a character of its own.
std::string excerpt(std::string_view text, size_t maxCharacters = kExcerptCharacters);

// A path for a message: escaped as excerpt() does, and over maxCharacters characters its start
// and its end with "…" between them, maxCharacters characters in all.
std::string pathExcerpt(std::string_view path, size_t maxCharacters = kPathExcerptCharacters);

}  // namespace gf
