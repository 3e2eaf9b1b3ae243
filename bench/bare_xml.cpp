// The baseline for the whole-process ratios: libxml2 alone, with none of the program's
// work. "parse FILE" parses a document; "resave FILE" parses it and writes it back in
// windows-1250 the way data.xml is written: a temporary file, flushed to disk, renamed.

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdio>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

bool writeDurably(const std::string& path, const xmlChar* bytes, int length)
{
    const std::string temporary = path + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    bool ok = ::write(fd, bytes, static_cast<size_t>(length)) == length;
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    return ok && std::rename(temporary.c_str(), path.c_str()) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 || (std::strcmp(argv[1], "parse") != 0 && std::strcmp(argv[1], "resave") != 0)) {
        std::fprintf(stderr, "usage: bare_xml parse|resave FILE\n");
        return 2;
    }
    xmlDoc* doc = xmlReadFile(argv[2], nullptr, XML_PARSE_NONET | XML_PARSE_HUGE);
    if (!doc)
        return 1;
    int result = 0;
    if (std::strcmp(argv[1], "resave") == 0) {
        xmlChar* bytes = nullptr;
        int length = 0;
        xmlDocDumpMemoryEnc(doc, &bytes, &length, "windows-1250");
        result = bytes && writeDurably(argv[2], bytes, length) ? 0 : 1;
        xmlFree(bytes);
    }
    xmlFreeDoc(doc);
    return result;
}
