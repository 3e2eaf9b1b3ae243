#include "decode/uHtmlText.h"

#include <libxml/HTMLparser.h>

xml::DocPtr ParseHtml(std::string_view bytes, const char* encoding)
{
    xml::InitializeLibrary();
    if (bytes.empty())
        return nullptr;
    htmlDocPtr doc = htmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, encoding,
                                    HTML_PARSE_RECOVER | HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING);
    return xml::DocPtr(doc);
}

std::string HtmlToText(std::string_view html)
{
    if (html.find_first_of("<&") == std::string_view::npos)
        return std::string(html);
    xml::DocPtr doc = ParseHtml(html, "UTF-8");
    xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    xmlChar* content = root ? xmlNodeGetContent(root) : nullptr;
    std::string text = content ? reinterpret_cast<const char*>(content) : "";
    xmlFree(content);
    return text;
}
