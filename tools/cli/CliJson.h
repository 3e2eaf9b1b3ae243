#pragma once
// JSON string literals for the command-line tool's output.

#include <QJsonArray>
#include <QJsonDocument>
#include <QString>

#include <algorithm>
#include <string>

namespace cli {

// `text` (UTF-8) as a JSON string literal, quotes included.
inline std::string JsonString(const std::string& text)
{
    // Printable ASCII without quote or backslash stands for itself in any serializer.
    if (std::all_of(text.begin(), text.end(),
                    [](char c) { return c >= 0x20 && c < 0x7F && c != '"' && c != '\\'; }))
        return '"' + text + '"';
    // Qt's serializer does the escaping; the array brackets around the one value are cut off.
    const QByteArray array = QJsonDocument(QJsonArray{QString::fromUtf8(text)}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2).toStdString();
}

} // namespace cli
