#pragma once
// Base of the background workers (folder enumeration, thumbnails). A derived
// class supplies Run and hands results back only through PostResult, to the
// target and message number its starter chose.
//
// Workers are owned by std::shared_ptr (std::make_shared): the running thread
// holds a reference, so a worker that does not stop in time can be abandoned
// instead of killed. Killing a thread can leave locks of the C runtime held;
// an abandoned thread runs on, alone with its object, and nothing it posts
// arrives. Such an object belongs to its thread until that thread ends: Start
// refuses meanwhile, and a starter that must go on makes a new worker.
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/UiPoster.h"

class CWorkThread : public std::enable_shared_from_this<CWorkThread> {
public:
    static constexpr std::chrono::milliseconds kStopTimeout{5000};

    CWorkThread() = default;
    CWorkThread(const CWorkThread&) = delete;
    CWorkThread& operator=(const CWorkThread&) = delete;
    virtual ~CWorkThread();

    // Stops a previous run, then starts Run on a new thread. False when the
    // object is not owned by a shared_ptr, when an abandoned run of it still
    // goes on, or when no thread could be created.
    virtual bool Start();
    // Asks the thread to stop and waits for it (at most the stop timeout);
    // a thread that does not end in time is abandoned. Then removes the
    // pending results and calls OnStopped. Does nothing when nothing runs.
    virtual void Stop();

    // Where results go; a null target or WM_NONE posts nothing. Set before Start.
    void SetPostTarget(IUiPoster* poster, UiTarget target, unsigned message);
    void SetStopTimeout(std::chrono::milliseconds timeout) { m_stopTimeout = timeout; }
    // True while a thread of this object runs (abandoned or not).
    bool IsRunning() const;

protected:
    // The thread body: test IsStopRequested before each unit of work and
    // return promptly once it is set; never wait for the user-interface thread.
    virtual void Run() {}
    // Called by Stop once the thread has ended or been abandoned.
    virtual void OnStopped() {}

    bool IsStopRequested() const;
    // Waits at most timeout for a stop request; true when one came.
    bool WaitForStop(std::chrono::milliseconds timeout) const;
    // Posts a result unless a stop was requested; false when it was dropped.
    bool PostResult(std::any payload);

private:
    struct RunState {
        std::mutex mutex;
        std::condition_variable changed;
        bool stop = false;
        bool finished = false;
    };

    void RemovePendingResults();

    std::thread m_thread;
    std::shared_ptr<RunState> m_run;
    bool m_abandoned = false;
    IUiPoster* m_poster = nullptr;
    UiTarget m_target = nullptr;
    unsigned m_message = WM_NONE;
    std::chrono::milliseconds m_stopTimeout = kStopTimeout;
};
