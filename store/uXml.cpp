#include "store/uXml.h"

#include "store/uCp1250Codec.h"

#include <libxml/parser.h>
#include <libxml/SAX2.h>
#include <libxml/chvalid.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlstring.h>

#include <algorithm>
#include <limits>

#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <mutex>

namespace xml {
namespace {

// Compares "prefix:local" (or "local") with name, without allocating.
bool nameEquals(const xmlNode* node, std::string_view name)
{
    std::string_view local = node->name ? reinterpret_cast<const char*>(node->name) : "";
    if (node->ns && node->ns->prefix) {
        std::string_view prefix = reinterpret_cast<const char*>(node->ns->prefix);
        return name.size() == prefix.size() + 1 + local.size() && name.starts_with(prefix) &&
               name[prefix.size()] == ':' && name.ends_with(local);
    }
    return name == local;
}

xmlParserInputPtr refuseExternalEntity(const char*, const char*, xmlParserCtxtPtr)
{
    return nullptr;
}

void ignoreGenericError(void*, const char*, ...) {}

std::string lastErrorMessage(xmlParserCtxt* ctxt)
{
    const xmlError* error = ctxt ? xmlCtxtGetLastError(ctxt) : nullptr;
    if (!error || !error->message)
        return "Parser error.";
    std::string message = error->message;
    while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
        message.pop_back();
    if (error->line > 0)
        message += " (line " + std::to_string(error->line) + ")";
    return message;
}

struct ParserCtxtDeleter {
    void operator()(xmlParserCtxt* ctxt) const { xmlFreeParserCtxt(ctxt); }
};
using ParserCtxtPtr = std::unique_ptr<xmlParserCtxt, ParserCtxtDeleter>;

// A parser that stops on its own (a resource limit, an entity loop) may keep the
// document well formed up to that point; only a parse that reached the end counts.
DocPtr checkedResult(xmlParserCtxt* ctxt, xmlDoc* doc)
{
    DocPtr result(doc);
    if (!result || !ctxt->wellFormed || ctxt->disableSAX)
        throw ParseError(lastErrorMessage(ctxt));
    return result;
}

// Set on a parser context whose document declares entities of its own.
struct TEntityWatch {
    bool Declared = false;
};

// What a parse calls back into, kept in the parser context's user field.
struct TParseHooks {
    xmlParserCtxt* Document = nullptr; // the parser of the document itself
    TEntityWatch* Watch = nullptr;
    const TElementClosed* Closed = nullptr;
    std::exception_ptr HandlerError;
};

TParseHooks* hooksOf(xmlParserCtxt* ctxt)
{
    return static_cast<TParseHooks*>(ctxt->_private);
}

void stopOnEntityDeclaration(void* context, const xmlChar*, int, const xmlChar*, const xmlChar*, xmlChar*)
{
    auto* ctxt = static_cast<xmlParserCtxt*>(context);
    if (TParseHooks* hooks = hooksOf(ctxt); hooks && hooks->Watch)
        hooks->Watch->Declared = true;
    xmlStopParser(ctxt); // without the watch the parse fails as stopped early
}

// The tree builder's end of an element, then the handler with the finished element. An
// entity's replacement text is parsed by a parser of its own, sharing these hooks: its
// elements belong to the entity, not to the document, and are not handed over. An
// exception must not cross the parser's C frames: it is kept and the parse stopped.
void handOverClosedElement(void* context, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri)
{
    auto* ctxt = static_cast<xmlParserCtxt*>(context);
    xmlNode* closed = ctxt->node;
    xmlSAX2EndElementNs(context, localname, prefix, uri);
    TParseHooks* hooks = hooksOf(ctxt);
    if (!hooks || ctxt != hooks->Document || !closed || closed->type != XML_ELEMENT_NODE ||
        ctxt->disableSAX || hooks->HandlerError)
        return;
    try {
        (*hooks->Closed)(closed);
    } catch (...) {
        hooks->HandlerError = std::current_exception();
        xmlStopParser(ctxt);
    }
}

// An external entity is declared as an internal one standing for nothing: the loader
// refuses to read it, and an expanded reference to it must not fail the parse.
void declareExternalEntityEmpty(void* context, const xmlChar* name, int type, const xmlChar* publicId,
                                const xmlChar* systemId, xmlChar* content)
{
    xmlChar nothing[] = {0}; // copied by the declaration
    if (type == XML_EXTERNAL_GENERAL_PARSED_ENTITY)
        xmlSAX2EntityDecl(context, name, XML_INTERNAL_GENERAL_ENTITY, nullptr, nullptr, nothing);
    else if (type == XML_EXTERNAL_PARAMETER_ENTITY)
        xmlSAX2EntityDecl(context, name, XML_INTERNAL_PARAMETER_ENTITY, nullptr, nullptr, nothing);
    else
        xmlSAX2EntityDecl(context, name, type, publicId, systemId, content);
}

// Runs one of libxml2's xmlCtxtRead* functions on the context with the options given.
using TReadDocument = std::function<xmlDoc*(xmlParserCtxt*, int options)>;

DocPtr parseWithOptions(const TReadDocument& read, int options, TEntityWatch* watch,
                        const TElementClosed* closed)
{
    ParserCtxtPtr ctxt(xmlNewParserCtxt());
    if (!ctxt)
        throw std::bad_alloc();
    TParseHooks hooks{ctxt.get(), watch, closed, nullptr};
    ctxt->_private = &hooks;
    if (watch)
        ctxt->sax->entityDecl = stopOnEntityDeclaration;
    else if (options & XML_PARSE_NOENT)
        ctxt->sax->entityDecl = declareExternalEntityEmpty;
    if (closed)
        ctxt->sax->endElementNs = handOverClosedElement;
    xmlDoc* doc = read(ctxt.get(), options);
    if (hooks.HandlerError) {
        xmlFreeDoc(doc);
        std::rethrow_exception(hooks.HandlerError);
    }
    if (watch && watch->Declared) {
        xmlFreeDoc(doc);
        return nullptr;
    }
    return checkedResult(ctxt.get(), doc);
}

// The first node that closes in the subtree of node: its first leaf.
xmlNode* firstToClose(xmlNode* node)
{
    while (node->type == XML_ELEMENT_NODE && node->children)
        node = node->children;
    return node;
}

// Hands every element of the tree below root (root included) to `closed` in the order a
// parser closes them: children before their parent, in document order.
void handOverInClosingOrder(xmlNode* root, const TElementClosed& closed)
{
    for (xmlNode* node = firstToClose(root); node;) {
        // Found before the handler runs: it may free what the element holds, never its
        // siblings or its ancestors.
        xmlNode* next = node == root ? nullptr : node->next ? firstToClose(node->next) : node->parent;
        if (node->type == XML_ELEMENT_NODE)
            closed(node);
        node = next;
    }
}

// The document type declaration of a document whose entities were expanded is dropped:
// the tree holds what they stand for, and nothing refers to them any more.
void dropDocumentType(xmlDoc* doc)
{
    if (xmlDtd* dtd = doc->intSubset) {
        xmlUnlinkNode(reinterpret_cast<xmlNode*>(dtd));
        doc->intSubset = nullptr;
        xmlFreeDtd(dtd);
    }
}

// Long texts are read whole; a document that declares its own entities keeps the
// parser's limits, which also catch entity expansion loops. Entities are declared before
// the root element, so a parse abandoned for them has handed over no element yet. With
// `expandEntities`, such a document is read with every reference replaced by what it
// stands for and its elements are handed over once it is complete: the parser builds the
// elements of an entity apart from the document and hands none of them over itself.
DocPtr parseDocument(const TReadDocument& read, const TElementClosed* closed = nullptr, bool expandEntities = false)
{
    InitializeLibrary();
    TEntityWatch watch;
    if (DocPtr doc = parseWithOptions(read, SafeParseOptions() | XML_PARSE_HUGE, &watch, closed))
        return doc;
    if (!expandEntities)
        return parseWithOptions(read, SafeParseOptions(), nullptr, closed);
    DocPtr doc = parseWithOptions(read, SafeParseOptions() | XML_PARSE_NOENT, nullptr, nullptr);
    dropDocumentType(doc.get());
    if (xmlNode* root = xmlDocGetRootElement(doc.get()); root && closed)
        handOverInClosingOrder(root, *closed);
    return doc;
}

int readFromMemory(void* context, char* buffer, int length)
{
    auto* rest = static_cast<std::string_view*>(context);
    const size_t count = std::min(rest->size(), static_cast<size_t>(length));
    std::memcpy(buffer, rest->data(), count);
    rest->remove_prefix(count);
    return static_cast<int>(count);
}

int forgetMemory(void* context)
{
    delete static_cast<std::string_view*>(context);
    return 0;
}

int readFromFile(void* file, char* buffer, int length)
{
    const size_t count = std::fread(buffer, 1, static_cast<size_t>(length), static_cast<std::FILE*>(file));
    return count == 0 && std::ferror(static_cast<std::FILE*>(file)) ? -1 : static_cast<int>(count);
}

int closeFile(void* file)
{
    return std::fclose(static_cast<std::FILE*>(file));
}

TReadDocument readFileByPath(const std::string& path)
{
    return [&path](xmlParserCtxt* ctxt, int options) {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (!file)
            throw std::runtime_error("Cannot open " + path);
        return xmlCtxtReadIO(ctxt, readFromFile, closeFile, file, nullptr, nullptr, options);
    };
}

void checkFileToParse(const std::string& path)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error)
        throw std::runtime_error("Cannot open " + path);
    if (size == 0)
        throw ParseError("Document is empty");
}

} // namespace

int SafeParseOptions()
{
    return XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
}

void InitializeLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        cp1250::RegisterXmlEncoding();
        xmlSetExternalEntityLoader(refuseExternalEntity);
        xmlSetGenericErrorFunc(nullptr, ignoreGenericError);
        // The handler belongs to each thread: threads started later (a load of data.xml)
        // get it as their default.
        xmlThrDefSetGenericErrorFunc(nullptr, ignoreGenericError);
    });
}

DocPtr ParseMemory(std::string_view bytes)
{
    if (bytes.empty())
        throw ParseError("Document is empty");
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
        throw ParseError("Document is too large");
    // Pulled in pieces as from a file: libxml2 would otherwise copy the whole text first
    // and convert all of it to UTF-8 before parsing.
    return parseDocument([bytes](xmlParserCtxt* ctxt, int options) {
        auto* rest = new std::string_view(bytes); // owned by the parser's close callback
        return xmlCtxtReadIO(ctxt, readFromMemory, forgetMemory, rest, nullptr, nullptr, options);
    });
}

// Files are read here rather than by the parser: its loader refuses every outside
// resource. The parser pulls the file in small pieces, so a large file is never held
// whole, neither as read nor as converted to UTF-8.
DocPtr ParseFile(const std::string& path)
{
    checkFileToParse(path);
    return parseDocument(readFileByPath(path));
}

DocPtr ParseFile(const std::string& path, const TElementClosed& closed)
{
    checkFileToParse(path);
    return parseDocument(readFileByPath(path), &closed, /*expandEntities=*/true);
}

void ReleaseElementContent(xmlNode* element)
{
    xmlFreeNodeList(element->children);
    element->children = nullptr;
    element->last = nullptr;
    xmlFreePropList(element->properties);
    element->properties = nullptr;
}

bool IsElementNamed(const xmlNode* node, const char* name)
{
    return node && node->type == XML_ELEMENT_NODE && nameEquals(node, name);
}

xmlNode* FirstChildElement(xmlNode* parent, const char* name)
{
    if (!parent)
        return nullptr;
    for (xmlNode* child = parent->children; child; child = child->next)
        if (child->type == XML_ELEMENT_NODE && nameEquals(child, name))
            return child;
    return nullptr;
}

void ForEachDescendant(xmlNode* parent, const char* name, const std::function<void(xmlNode*)>& visit)
{
    // Iterative pre-order walk: deep documents must not exhaust the stack.
    xmlNode* node = parent ? parent->children : nullptr;
    while (node) {
        if (node->type == XML_ELEMENT_NODE && nameEquals(node, name))
            visit(node);
        if (node->type == XML_ELEMENT_NODE && node->children) {
            node = node->children;
            continue;
        }
        while (node && !node->next && node != parent)
            node = node->parent;
        if (!node || node == parent)
            break;
        node = node->next;
    }
}

std::string NodeName(const xmlNode* node)
{
    // Names are compared as the document writes them: prefix included.
    std::string name;
    if (node->type == XML_ELEMENT_NODE && node->ns && node->ns->prefix) {
        name = reinterpret_cast<const char*>(node->ns->prefix);
        name += ':';
    }
    if (node->name)
        name += reinterpret_cast<const char*>(node->name);
    return name;
}

std::string Attribute(xmlNode* element, const char* name)
{
    xmlChar* value = xmlGetNoNsProp(element, reinterpret_cast<const xmlChar*>(name));
    if (!value)
        return {};
    std::string result(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return result;
}

} // namespace xml

std::string GetElementText(xmlNode* element, const char* name)
{
    xmlNode* found = xml::FirstChildElement(element, name);
    std::string text;
    if (!found)
        return text;
    for (xmlNode* child = found->children; child; child = child->next) {
        switch (child->type) {
        case XML_TEXT_NODE:
        case XML_CDATA_SECTION_NODE:
            if (child->content)
                text += reinterpret_cast<const char*>(child->content);
            break;
        case XML_ENTITY_REF_NODE: {
            // The predefined entities normally arrive as text already; kept for
            // documents built by hand.
            const std::string entity = reinterpret_cast<const char*>(child->name);
            if (entity == "amp") text += '&';
            else if (entity == "lt") text += '<';
            else if (entity == "gt") text += '>';
            else if (entity == "quot") text += '"';
            else if (entity == "apos") text += '\'';
            break;
        }
        default:
            break;
        }
    }
    return text;
}

namespace {

// Whether a character took more bytes than its shortest form: such a sequence encodes
// no character at all (libxml2's reader accepts it).
bool isOverlong(int code, int length)
{
    constexpr int Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    return length < 5 && code < Smallest[length];
}

// Length of the valid UTF-8 encoded XML character at text[at], or 0 when the bytes there
// do not start one.
size_t xmlCharLength(const std::string& text, size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80)
        return lead >= 0x20 || lead == '\t' || lead == '\n' || lead == '\r' ? 1 : 0;
    int length = static_cast<int>(std::min<size_t>(text.size() - at, 4));
    const int code = xmlGetUTF8Char(reinterpret_cast<const xmlChar*>(text.data() + at), &length);
    if (code < 0 || length <= 0 || !xmlIsCharQ(code) || isOverlong(code, length))
        return 0;
    return static_cast<size_t>(length);
}

size_t firstInvalidXmlChar(const std::string& text)
{
    for (size_t at = 0; at < text.size();) {
        const size_t length = xmlCharLength(text, at);
        if (length == 0)
            return at;
        at += length;
    }
    return std::string::npos;
}

} // namespace

std::string ValidUtf8(const std::string& text)
{
    size_t at = firstInvalidXmlChar(text);
    if (at == std::string::npos)
        return text;
    std::string result;
    result.reserve(text.size() + 2);
    result.append(text, 0, at);
    while (at < text.size()) {
        const size_t length = xmlCharLength(text, at);
        if (length == 0) {
            result += "\xEF\xBF\xBD"; // U+FFFD REPLACEMENT CHARACTER
            ++at;
            continue;
        }
        result.append(text, at, length);
        at += length;
    }
    return result;
}

xmlNode* AddTextElement(xmlDoc* doc, xmlNode* parent, const char* name, const std::string& rawValue)
{
    std::string repaired; // only made for a text that needs it
    const std::string& value =
        firstInvalidXmlChar(rawValue) == std::string::npos ? rawValue : (repaired = ValidUtf8(rawValue));
    xmlNode* element = xmlNewDocNode(doc, nullptr, reinterpret_cast<const xmlChar*>(name), nullptr);
    xmlAddChild(element, xmlNewDocTextLen(doc, reinterpret_cast<const xmlChar*>(value.data()),
                                          static_cast<int>(value.size())));
    if (parent)
        xmlAddChild(parent, element);
    return element;
}
