/*
 * Reads a JSON Feed document and builds a channel from it. Parsing goes through a builder that
 * limits how deeply the document may nest, and it is retried once on a copy repaired to valid
 * UTF-8. Decode strips a byte order mark, parses the text and checks the `version` member, then
 * hands the object to channelOf, which adds one article for each object in `items`. A member of
 * the wrong type counts as missing instead of rejecting the document. The home page, item links
 * and attachment addresses are resolved against the download address.
 */
#include "decode/dmJsonFeedDecoder.h"

#include "decode/dmRss1Decoder.h"
#include "decode/uItemDetails.h"
#include "decode/uUrlResolve.h"
#include "store/uHtml.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>


namespace {

using json = nlohmann::json;

// The library's own document builder, refusing nesting deeper than MaxNesting.
class TNestingLimitedBuilder {
public:
    // With exceptions turned off, a syntax error or a refused nesting makes the parse return
    // false, which parseLimited turns into a discarded value.
    explicit TNestingLimitedBuilder(json& document) : FBuilder(document, /*allow_exceptions=*/false) {}

    bool null() { return FBuilder.null(); }
    bool boolean(bool value) { return FBuilder.boolean(value); }
    bool number_integer(json::number_integer_t value) { return FBuilder.number_integer(value); }
    bool number_unsigned(json::number_unsigned_t value) { return FBuilder.number_unsigned(value); }
    bool number_float(json::number_float_t value, const json::string_t& text) { return FBuilder.number_float(value, text); }
    bool string(json::string_t& value) { return FBuilder.string(value); }
    bool binary(json::binary_t& value) { return FBuilder.binary(value); }
    bool key(json::string_t& value) { return FBuilder.key(value); }
    bool start_object(std::size_t size) { return enter() && FBuilder.start_object(size); }
    bool end_object() { return leave() && FBuilder.end_object(); }
    bool start_array(std::size_t size) { return enter() && FBuilder.start_array(size); }
    bool end_array() { return leave() && FBuilder.end_array(); }
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& error)
    {
        return FBuilder.parse_error(position, token, error);
    }

private:
    // Each object or array opened adds one level. For example, 65 nested arrays raise FDepth to 65
    // at the last start_array, which exceeds MaxNesting (64), so sax_parse stops and the document
    // is refused.
    bool enter() { return ++FDepth <= TJsonFeedDecoder::MaxNesting; }
    bool leave()
    {
        --FDepth;
        return true;
    }

    nlohmann::detail::json_sax_dom_parser<json> FBuilder;
    int FDepth = 0;
};

// The parsed document, or a discarded value when the text is not JSON or nests too deep.
json parseLimited(std::string_view text)
{
    json document;
    TNestingLimitedBuilder builder(document);
    // With strict set, anything other than whitespace after the first complete value also fails
    // the parse.
    if (!json::sax_parse(text.begin(), text.end(), &builder, json::input_format_t::json, /*strict=*/true))
        return json(json::value_t::discarded);
    return document;
}

// The document; a text that is not valid UTF-8 is read with the invalid bytes replaced.
json parseDocument(std::string_view text)
{
    json document = parseLimited(text);
    if (document.is_discarded()) {
        const std::string repaired = ValidUtf8(std::string(text));
        // The text is parsed again only when the repair changed it, so a text that fails for
        // another reason is never parsed twice.
        if (repaired != text)
            document = parseLimited(repaired);
    }
    return document;
}

bool isJsonFeed(const json& document)
{
    if (!document.is_object())
        return false;
    const auto version = document.find("version");
    if (version == document.end() || !version->is_string())
        return false;
    const std::string& name = version->get_ref<const std::string&>();
    // Both the https and http forms of the version address are accepted.
    return name.starts_with("https://jsonfeed.org/version/") || name.starts_with("http://jsonfeed.org/version/");
}

// The string member `key` of object; empty when it is missing or not a string.
std::string text(const json& object, const char* key)
{
    const auto member = object.find(key);
    return member != object.end() && member->is_string() ? member->get_ref<const std::string&>() : std::string();
}

std::string itemLink(const json& item, std::string_view base)
{
    std::string link = text(item, "url");
    if (link.empty())
        link = text(item, "external_url");
    // An item with neither address keeps an empty link and is not resolved against the base.
    return link.empty() ? link : ResolveUrl(link, base);
}

// content_html, else content_text, else the summary; both of the latter are plain text.
std::string itemDescription(const json& item)
{
    std::string description = text(item, "content_html");
    // content_text and summary are plain text, so they are escaped to match the HTML that
    // descriptions hold elsewhere.
    if (description.empty())
        description = HtmlEscape(text(item, "content_text"));
    if (description.empty())
        description = HtmlEscape(text(item, "summary"));
    return description;
}

// The names of version 1.1's authors, else of version 1.0's author; empty when none.
std::string authorsOf(const json& object)
{
    std::vector<std::string> names;
    const auto authors = object.find("authors");
    if (authors != object.end() && authors->is_array()) {
        for (const json& author : *authors)
            if (author.is_object())
                names.push_back(itemdetails::AuthorName(text(author, "name")));
    }
    const auto author = object.find("author");
    // The single `author` object is consulted only when `authors` yielded no entry.
    if (names.empty() && author != object.end() && author->is_object())
        names.push_back(itemdetails::AuthorName(text(*author, "name")));
    return itemdetails::JoinedNames(names);
}

std::vector<TEnclosure> attachmentsOf(const json& item, std::string_view base)
{
    std::vector<TEnclosure> found;
    const auto attachments = item.find("attachments");
    if (attachments == item.end() || !attachments->is_array())
        return found;
    for (const json& attachment : *attachments) {
        if (!attachment.is_object())
            continue;
        const std::string url = text(attachment, "url");
        if (url.empty())
            continue;
        // -1 means the size is unknown. It stays -1 when `size_in_bytes` is missing, negative or a
        // float.
        std::int64_t length = -1;
        const auto size = attachment.find("size_in_bytes");
        if (size != attachment.end() && size->is_number_unsigned())
            length = static_cast<std::int64_t>(std::min<std::uint64_t>(size->get<std::uint64_t>(), INT64_MAX));
        found.push_back({ResolveUrl(url, base), text(attachment, "mime_type"), length});
    }
    return found;
}

std::unique_ptr<TXMLChannel> channelOf(const json& feed, std::string_view base)
{
    const std::string home = text(feed, "home_page_url");
    // The home page is resolved only when present, so an empty value stays empty.
    auto channel = std::make_unique<TXMLChannel>(text(feed, "title"), home.empty() ? home : ResolveUrl(home, base),
                                                 text(feed, "description"), TRSS1Decoder::UnknownRssLink);
    const auto items = feed.find("items");
    if (items == feed.end() || !items->is_array())
        return channel;
    // The feed's authors are read once and given to every item that names no author of its own.
    const std::string feedAuthors = authorsOf(feed);
    for (const json& item : *items) {
        if (!item.is_object())
            continue;
        // The optional members are read below, so an item missing any of them is still added with
        // what it has.
        TXMLArticle* article = channel->AddArticle(text(item, "title"), itemLink(item, base), itemDescription(item), asNew);
        article->SetDate(itemdetails::FirstDate({text(item, "date_published"), text(item, "date_modified")}));
        std::string names = authorsOf(item);
        article->SetAuthor(names.empty() ? feedAuthors : std::move(names));
        article->SetEnclosures(attachmentsOf(item, base));
    }
    return channel;
}

} // namespace

bool TJsonFeedDecoder::Decode(std::string_view text, std::unique_ptr<TXMLChannel>& channel)
{
    return Decode(text, {}, channel);
}

bool TJsonFeedDecoder::Decode(std::string_view text, std::string_view baseAddress, std::unique_ptr<TXMLChannel>& channel)
{
    channel.reset();
    try {
        const json document = parseDocument(StripByteOrderMark(text));
        if (isJsonFeed(document))
            channel = channelOf(document, baseAddress);
    } catch (...) {
        channel.reset(); // out of memory: no channel
    }
    // True when no channel was built, whether the text was not JSON, was not a JSON Feed, or
    // threw.
    return channel == nullptr;
}
