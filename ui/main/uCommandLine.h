#pragma once
// The program's command line: zorvane [URL|FILE]... (and --help, --version). Every
// argument is an address offered as a channel; a web browser hands over feed links and
// downloaded feed files this way.

#include <QString>
#include <QStringList>

// The addresses of arguments (the program's name first, as QCoreApplication::arguments()
// gives them). --help and --version print their text and end the process, as does an
// unknown option (with its error).
QStringList CommandLineAddresses(const QStringList& arguments);

// One argument as an absolute address: a URL as given; a feed: link as the address it
// wraps ("feed://host/x" is "http://host/x", "feed:https://host/x" is "https://host/x");
// the path of an existing file, relative to workingDir or absolute, as a file:// URL;
// anything else as a web address would be read from the address box ("example.cz/rss"
// is "http://example.cz/rss"). Empty when the argument gives no address.
QString AddressFromArgument(const QString& argument, const QString& workingDir);

// Whether the loader can download address as a channel: http or https with a host.
bool IsChannelAddress(const QString& address);
