#pragma once
// Small RAII and DOM helpers over libxml2, shared by the data document and the decoder.

#include <libxml/tree.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace xml {

struct DocDeleter {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using DocPtr = std::unique_ptr<xmlDoc, DocDeleter>;

// A document that could not be parsed; what() is the parser's message.
class ParseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parser options for every document the program reads: no network, no DTD loading,
// no entity substitution, nothing printed to stderr.
int SafeParseOptions();

// Called once before any parsing: refuses every external entity or DTD load.
void InitializeLibrary();

// Parses bytes held in memory; encoding as the document declares (UTF-8 by default).
// Texts of any length are read; a parse that stops before the end of the document
// throws ParseError, as does one that ends in a fatal error.
DocPtr ParseMemory(std::string_view bytes);
// Parses a file by path.
DocPtr ParseFile(const std::string& path);

// Called with every element the parser has just closed, its whole subtree built. The
// handler may free what the element holds (ReleaseElementContent); the element itself
// stays in the tree until the parse ends.
using TElementClosed = std::function<void(xmlNode* element)>;
// Parses a file by path, handing every element to `closed` as soon as it is complete, so
// that large parts of a document can be taken over and freed before the rest is read.
// An exception thrown by the handler stops the parse and is passed on. A document that
// declares entities is read whole instead, within the parser's limits, with every
// reference replaced by what it stands for (an external entity stands for nothing) and
// without its document type declaration; its elements are then handed over in the order
// they closed.
DocPtr ParseFile(const std::string& path, const TElementClosed& closed);
// Frees the element's children and attributes; the element stays, empty.
void ReleaseElementContent(xmlNode* element);

// Whether the node is an element named exactly `name` (prefix included, as written).
bool IsElementNamed(const xmlNode* node, const char* name);
// The first direct child element whose name is exactly `name`, or nullptr.
xmlNode* FirstChildElement(xmlNode* parent, const char* name);
// Calls visit for every descendant element named exactly `name`, in document order.
void ForEachDescendant(xmlNode* parent, const char* name, const std::function<void(xmlNode*)>& visit);

std::string NodeName(const xmlNode* node);
std::string Attribute(xmlNode* element, const char* name);

} // namespace xml

// The text of the first direct child element named `name`: its text and CDATA children
// in order (entity references of the five predefined entities included); empty when
// there is no such element. Neither trimmed nor normalised.
std::string GetElementText(xmlNode* element, const char* name);

// `text` with every byte that does not start a valid UTF-8 encoded XML character
// replaced by U+FFFD, so that nothing invalid reaches the serializer.
std::string ValidUtf8(const std::string& text);

// An element `name` holding one text node with `value`, appended to parent when given.
xmlNode* AddTextElement(xmlDoc* doc, xmlNode* parent, const char* name, const std::string& value);
