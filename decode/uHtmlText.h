#pragma once
// Reading HTML with libxml2's HTML parser: no network, no messages, errors recovered.

#include "store/uDescriptionText.h" // HintText
#include "store/uXml.h"

#include <cstddef>
#include <string>
#include <string_view>

// Parses an HTML document; encoding as given, else as the page declares it. Null when
// nothing could be read (an empty input).
xml::DocPtr ParseHtml(std::string_view bytes, const char* encoding = nullptr);

// The text an HTML fragment (UTF-8) shows, markup removed and references decoded. Text
// without markup or references comes back as it is.
std::string HtmlToText(std::string_view html);
