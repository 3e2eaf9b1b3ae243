#pragma once
// The channel page: a channel's articles composed into an HTML page, written as
// zorvane.htm into the program folder in windows-1250 with CR LF line ends, and linking
// the style sheet styles/default/zorvane.css by its file path.

#include <string>
#include <string_view>

class TXMLChannel;

inline constexpr char ChannelPageFileName[] = "zorvane.htm";
inline constexpr char ChannelPageStyleSheet[] = "styles/default/zorvane.css";

// The style sheet's path: the one in the program folder, else the one shipped with the
// program (beside the executable, or under PREFIX/share/zorvane when installed) when only
// that exists (the program folder may be a data folder of its own), else the program
// folder's. Both folders end in '/'.
std::string ChannelPageStyleSheetPath(const std::string& programDir, const std::string& programFilesDir);

// The footer block: the product's site, the maker's site and the contact address.
std::string ChannelPageFooter();

// The whole page (UTF-8): the head with the content type, the style sheet link and the
// channel's title, TDesktop::ChannelPageContent, the footer.
std::string ChannelPageText(const TXMLChannel& channel, const std::string& styleSheetPath);

// The windows-1250 bytes of UTF-8 text; a character the code page lacks becomes an HTML
// numeric character reference.
std::string ToCp1250Html(std::string_view utf8);

// The text as lines each ending in CR LF, the last one included; CR LF, LF and CR each
// end a line.
std::string WithCrLfLines(std::string_view text);

// Composes the page of channel and writes it to programDir + "zorvane.htm", replacing an
// earlier one; returns the file's path. Throws std::runtime_error when it cannot be written.
std::string WriteChannelPage(const TXMLChannel& channel, const std::string& programDir,
                             const std::string& programFilesDir);
