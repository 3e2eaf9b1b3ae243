// Work handed over by worker threads runs on the main thread through Qt's event loop.

#include "tests/ui/main/uMainWindowFixture.h"

#include <QThread>

#include <stdexcept>
#include <thread>

TEST(QtDispatcherTest, RunsPostedWorkOnTheOwningThreadInOrderAndReportsErrors)
{
    QObject context;
    TQtDispatcher dispatcher(&context);
    std::vector<QString> errors;
    dispatcher.SetOnError([&](const QString& message) { errors.push_back(message); });

    std::vector<int> ran;
    bool allOnMainThread = true;
    dispatcher.Post([&] { ran.push_back(0); });
    EXPECT_TRUE(ran.empty()) << "nothing runs before Post returns";
    std::thread worker([&] {
        for (int i = 1; i <= 3; ++i)
            dispatcher.Post([&, i] {
                allOnMainThread = allOnMainThread && QThread::currentThread() == context.thread();
                ran.push_back(i);
            });
        dispatcher.Post([] { throw std::runtime_error("Chyba LT 7"); });
        dispatcher.Post([&] { ran.push_back(4); });
    });
    worker.join();
    ASSERT_TRUE(WaitUntil([&] { return ran.size() == 5; }, 5000));
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(allOnMainThread);
    EXPECT_EQ(errors, (std::vector<QString>{"Chyba LT 7"}));
}

TEST(QtDispatcherTest, WorkQueuedForADestroyedContextIsDropped)
{
    bool ran = false;
    {
        QObject context;
        TQtDispatcher dispatcher(&context);
        dispatcher.Post([&] { ran = true; });
    }
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran);
}
