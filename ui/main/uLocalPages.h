#pragma once
// The program's own pages: the start page that "Domů" opens when no home page is
// configured (the channels with their counts of new and unread articles), and the help
// page shipped beside the executable.

#include <QList>
#include <QString>

#include <string>

struct TStartPageChannel {
    QString Title;
    QString Link;   // the channel's home page; only http and https become links
    int Unread = 0; // new and unread articles
    int Shown = 0;  // articles shown in the tree
};

inline constexpr char HelpPageFile[] = "help/napoveda.html";

// The help page of the interface's language: help/help.html in English, HelpPageFile in Czech.
QString HelpPageFileName();

// The start page (UTF-8): every text escaped, the style sheet and the help page linked by
// the addresses given (no help link when helpPageHref is empty).
QString StartPageHtml(const QList<TStartPageChannel>& channels, const QString& styleSheetHref,
                      const QString& helpPageHref);

// The shipped help page: HelpPageFileName() (else the Czech help/napoveda.html) beside the
// executable, in the program folder, or in the installed data folder (share/zorvane); empty
// when none exists.
QString HelpPagePath(const std::string& executableDir, const std::string& programDir);
