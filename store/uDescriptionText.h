#pragma once
// The text an HTML description shows, for search and for hints: markup gone, character
// references decoded, nothing of what the channel page drops (scripts, styles, frames,
// forms ...). Block elements and line breaks part words; inline elements join their text.

#include <cstddef>
#include <string>
#include <string_view>

// The text a description shows on the channel page (UTF-8): tags and comments removed,
// references decoded, the content of elements the page drops whole (scripts, styles,
// frames, forms ...) left out. Block elements and line breaks become a space, so words
// in separate paragraphs stay apart; inline elements join their text ("<b>Pra</b>ha"
// reads "Praha").
std::string DescriptionText(std::string_view html);

// What a description (UTF-8) reads as in a hint: its text as DescriptionText gives it,
// each run of white space (line breaks and the breaks between blocks included) one space,
// no space at either end; cut after maxCharacters characters (at a word's end where one
// is near) with "…" added.
std::string HintText(std::string_view html, std::size_t maxCharacters);
