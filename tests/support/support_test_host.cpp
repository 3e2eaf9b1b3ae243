// Stands in for the program in the two-process tests: the diagnostic module and channel
// as the program's entry runs them, and a window object that holds the single-instance
// guard as the main window does.
//
// Options: --inform-user, --no-terminate, --no-raise, --lock-folder DIR, --hand-over TEXT
// (repeatable: the guard's Arguments).
// Standard input, one command a line: "log TEXT", "title TEXT", "ping TEXT",
// "drop-general" (destroys the default source before its time), "quit".
// Standard output, one event a line: READY first=0|1, EXISTS, RAISE, ARGUMENTS a|b|...,
// ERROR text,
// WARNING text (CR and LF written as \r and \n), LOGGED text, TITLE text, PONG text,
// EXIT code.

#include "support/OneInstance.h"
#include "support/uDbg.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QStringList>

#include <cstdio>
#include <unistd.h>

namespace {

void Print(const QString& line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

QString Escaped(QString text)
{
    return text.replace(u'\r', QStringLiteral("\\r")).replace(u'\n', QStringLiteral("\\n"));
}

class HostWindow : public QObject {
public:
    explicit HostWindow(const QStringList& args)
    {
        setObjectName(QStringLiteral("fRssMain"));
        auto* guard = new support::TOneInstance(this);
        guard->RaisePriorInstance = !args.contains(QStringLiteral("--no-raise"));
        guard->InformUser = args.contains(QStringLiteral("--inform-user"));
        guard->Terminate = !args.contains(QStringLiteral("--no-terminate"));
        const qsizetype folder = args.indexOf(QStringLiteral("--lock-folder"));
        if (folder >= 0 && folder + 1 < args.size())
            guard->LockFolder = args.at(folder + 1);
        for (qsizetype i = 0; i + 1 < args.size(); ++i)
            if (args.at(i) == QStringLiteral("--hand-over"))
                guard->Arguments << args.at(i + 1);
        guard->OnReportError = [](const QString& text) { Print("ERROR " + Escaped(text)); };
        guard->OnWarning = [](const QString& text) { Print("WARNING " + Escaped(text)); };
        connect(guard, &support::TOneInstance::ApplicationExists, this, [] { Print("EXISTS"); });
        connect(guard, &support::TOneInstance::RaiseRequested, this, [] { Print("RAISE"); });
        connect(guard, &support::TOneInstance::ArgumentsReceived, this,
                [](const QStringList& arguments) { Print("ARGUMENTS " + Escaped(arguments.join(u'|'))); });
        guard->Loaded();
        Print(QStringLiteral("READY first=%1").arg(guard->IsFirstInstance() ? 1 : 0));
    }
};

class CommandReader : public QObject {
public:
    CommandReader()
        : notifier_(STDIN_FILENO, QSocketNotifier::Read)
    {
        connect(&notifier_, &QSocketNotifier::activated, this, [this] { ReadCommands(); });
    }

private:
    void ReadCommands()
    {
        char chunk[4096];
        const ssize_t count = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (count <= 0) {
            notifier_.setEnabled(false);
            return;
        }
        buffer_.append(chunk, count);
        qsizetype end;
        while ((end = buffer_.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(buffer_.left(end));
            buffer_.remove(0, end + 1);
            Run(line);
        }
    }

    static void Run(const QString& line)
    {
        const QString command = line.section(u' ', 0, 0);
        const QString argument = line.section(u' ', 1);
        if (command == QStringLiteral("log")) {
            support::DefaultDebugger()->Log(argument.toStdString());
            Print("LOGGED " + argument);
        } else if (command == QStringLiteral("title")) {
            QCoreApplication::setApplicationName(argument);
            Print("TITLE " + argument);
        } else if (command == QStringLiteral("drop-general")) {
            delete support::DefaultDebugger();
            Print(QStringLiteral("DROPPED"));
        } else if (command == QStringLiteral("ping")) {
            Print("PONG " + argument);
        } else if (command == QStringLiteral("quit")) {
            QCoreApplication::exit(0);
        }
    }

    QSocketNotifier notifier_;
    QByteArray buffer_;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Zorvane"));
    support::TNxDebugModule debugModule;
    support::DefaultChannel()->SetActive(true);

    auto window = std::make_unique<HostWindow>(app.arguments());
    CommandReader commands;
    const int code = app.exec();
    support::DefaultChannel()->SetActive(false);
    window.reset();
    Print(QStringLiteral("EXIT %1").arg(code));
    return code;
}
