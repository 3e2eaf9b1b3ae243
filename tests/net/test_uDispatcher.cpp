#include "net/uDispatcher.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

TEST(QueuedDispatcher, RunsPostedFunctionsOnThePumpingThreadInOrder)
{
    TQueuedDispatcher dispatcher;
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i)
            dispatcher.Post([&, i] {
                order.push_back(i);
                threads.push_back(std::this_thread::get_id());
            });
    });
    worker.join();
    EXPECT_EQ(dispatcher.WaitAndRunPending(5s), 3);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    for (auto id : threads)
        EXPECT_EQ(id, std::this_thread::get_id());
    EXPECT_EQ(dispatcher.WaitAndRunPending(10ms), 0);
}

TEST(QueuedDispatcher, FunctionsAfterAThrowingOneStayQueued)
{
    TQueuedDispatcher dispatcher;
    int ran = 0;
    dispatcher.Post([&] { ++ran; });
    dispatcher.Post([] { throw std::runtime_error("Chyba"); });
    dispatcher.Post([&] { ++ran; });
    EXPECT_THROW(dispatcher.RunPending(), std::runtime_error);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(dispatcher.RunPending(), 1);
    EXPECT_EQ(ran, 2);
}
