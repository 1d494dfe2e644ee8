#include "platform/ParallelJobs.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

int DefaultJobCount() {
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

void RunJobsInOrder(int nCount, int nJobs, const std::function<void(int)>& job,
                    const std::function<void(int)>& done, const std::function<void()>& idle,
                    int nRun) {
    if (nCount <= 0)
        return;
    if (nJobs < 1)
        nJobs = DefaultJobCount();
    nRun = std::max(nRun, 1);
    nJobs = std::min(nJobs, (nCount + nRun - 1) / nRun);

    std::mutex lock;
    std::condition_variable finishedOne;
    std::vector<char> finished(static_cast<size_t>(nCount), 0);
    int nNext = 0;
    auto worker = [&] {
        for (;;) {
            int nFrom = 0;
            int nTo = 0;
            {
                std::lock_guard guard(lock);
                if (nNext >= nCount)
                    return;
                nFrom = nNext;
                nTo = nNext = std::min(nNext + nRun, nCount);
            }
            for (int i = nFrom; i < nTo; ++i)
                job(i);
            {
                std::lock_guard guard(lock);
                std::fill(finished.begin() + nFrom, finished.begin() + nTo, 1);
            }
            finishedOne.notify_one();
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(static_cast<size_t>(nJobs));
    for (int t = 0; t < nJobs; ++t)
        threads.emplace_back(worker);

    for (int nReported = 0; nReported < nCount;) {
        bool bReady = false;
        {
            std::unique_lock guard(lock);
            bReady = finishedOne.wait_for(guard, std::chrono::milliseconds(20), [&] {
                return finished[static_cast<size_t>(nReported)] != 0;
            });
        }
        if (bReady) {
            done(nReported++);
            continue;
        }
        if (idle)
            idle();
    }
    for (std::thread& thread : threads)
        thread.join();
}
