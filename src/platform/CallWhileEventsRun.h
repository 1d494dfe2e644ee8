#pragma once

#include <QCoreApplication>
#include <QEventLoop>

#include <chrono>
#include <future>
#include <type_traits>

// Calls task on a thread of its own and returns what it returns; meanwhile the calling thread
// keeps handling its events (those that flags let through), so that windows stay painted while
// a slow system call (an unmount that writes out a pen's cache) runs. The task must not touch
// objects of the calling thread.
template <typename Task>
std::invoke_result_t<Task>
CallWhileEventsRun(Task task, QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents) {
    std::future<std::invoke_result_t<Task>> done = std::async(std::launch::async, std::move(task));
    while (done.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready)
        QCoreApplication::processEvents(flags);
    return done.get();
}
