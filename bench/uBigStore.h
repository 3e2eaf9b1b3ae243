#pragma once
// The large store of the benchmarks: a program folder whose data.xml holds `channels`
// channels of 51 articles each (the shape bench/make_big_store.py writes: most articles
// read, some unread, every tenth channel with two new ones), Czech text in windows-1250.
// The folder is the program folder (ZORVANE_HOME) and its settings start no refresh.

#include "settings/dm.h"
#include "store/dmDesktop.h"

#include <QSettings>
#include <QTemporaryDir>

#include <string>

namespace bench {

constexpr int ArticlesPerChannel = 51;

inline std::string Words(int count, int seed)
{
    static const char* const pool[] = {"zprávy", "svět", "nový", "článek", "dnešní", "technika", "počasí",
                                       "Praha", "výsledky", "rozhovor", "analýza", "čtenáři", "týden"};
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i)
            text += ' ';
        text += pool[(seed + i * 7) % 13];
    }
    return text;
}

class TProgramFolder {
public:
    explicit TProgramFolder(int channels)
    {
        TDesktop desktop(DataFile());
        for (int c = 0; c < channels; ++c) {
            TXMLChannel channel(Words(3, c), "http://example.cz/" + std::to_string(c), Words(8, c + 1),
                                "http://127.0.0.1:9/feed" + std::to_string(c) + ".xml");
            for (int a = 0; a < ArticlesPerChannel; ++a) {
                const TArticleStatus status = (c % 10 == 0 && a < 2) ? asNew : a < 6 ? asUnread : asRead;
                channel.AddArticle(Words(6, c + a), "http://example.cz/" + std::to_string(c) + "/" + std::to_string(a),
                                   Words(30, a), status);
            }
            desktop.StoreChannel(channel);
        }
        desktop.SaveDocument();
        qputenv("ZORVANE_HOME", Dir.path().toUtf8());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Config.path());
        TData data;
        data.SetStoredValue("AutoActualize", false);
        data.SaveStoredValues();
    }

    std::string DataFile() const { return (Dir.path() + "/data.xml").toStdString(); }

private:
    QTemporaryDir Dir;
    QTemporaryDir Config;
};

} // namespace bench
