#pragma once

#include <functional>

// The number of jobs that run at once by default: one per core (at least one).
int DefaultJobCount();

// Runs job(0) ... job(nCount - 1) on up to nJobs threads at once (nJobs below 1: one per core)
// and reports each on the calling thread, in index order: done(i) runs as soon as job i and every
// job before it have finished. While it waits, the calling thread runs idle() about every 20 ms
// (a window handles its events there). Jobs must not touch the caller's widgets. A thread takes
// nRun jobs in a row at a time and reports them together: for jobs so short (a small copy) that
// waking the calling thread for each would cost more than the job.
void RunJobsInOrder(int nCount, int nJobs, const std::function<void(int)>& job,
                    const std::function<void(int)>& done, const std::function<void()>& idle = {},
                    int nRun = 1);
