// SerialWorker: runs jobs one after another on a thread of its own, and
// hands each job's answer back to the thread that made the worker, through
// that thread's message loop: a slow job (a file a scanner holds for a
// moment) never holds the GUI thread, and a job asked for while another
// runs waits for it. A job that throws is handed back as its failure, with
// what went wrong, and the next job still runs. The thread starts with the
// first job. When the worker
// goes, the jobs waiting are dropped, the one under way is waited for up
// to its finishing time (then left to itself: the thread owns what it
// uses), and no answer is handed back any more.
#pragma once

#include "vcl/tool_window.h"
#include "text/callback.h"

#include <memory>
#include <string>

class SerialWorker : public ToolWindow {
public:
    // Runs on the worker; what it returns runs back on this thread.
    using Job = Callback<Callback<void()>()>;
    // Runs on this thread in the answer's place when the job threw.
    using Failed = Callback<void(const std::string& what)>;

    // `finishMs`: how long the job under way is waited for when the worker
    // goes; 0 for jobs that own all they use and need not end first.
    explicit SerialWorker(DWORD finishMs = kFinishMs);
    ~SerialWorker() override;

    // False when no thread could be started: the job is not run.
    bool Post(Job job, Failed failed);

    static constexpr DWORD kFinishMs = 5000;

private:
    DWORD finishMs_;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    struct Shared;
    std::shared_ptr<Shared> shared_;
};
