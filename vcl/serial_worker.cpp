#include "serial_worker.h"

#include "runtime/handle.h"
#include "runtime/lock_scope.h"
#include "runtime/thread.h"

#include <exception>
#include <vector>

namespace {

constexpr UINT kAnswered = WM_APP + 1;

} // namespace

struct SerialWorker::Shared {
    SRWLOCK lock = SRWLOCK_INIT;
    CONDITION_VARIABLE work = CONDITION_VARIABLE_INIT;
    struct Posted {
        Job job;
        Failed failed;
    };
    std::vector<Posted> jobs;
    std::vector<Callback<void()>> answers;
    HWND owner = nullptr;
    bool running = false; // the thread has started
    bool closing = false;
    KernelHandle idle{CreateEventW(nullptr, TRUE, TRUE, nullptr)}; // set while no job runs

    // The job's answer, or its failure told back; the next job still runs.
    static Callback<void()> Answer(const Posted& posted)
    {
        std::string what;
        try {
            return posted.job();
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
            what = "an unexpected error";
        }
        return [failed = posted.failed, what] {
            if (failed) failed(what);
        };
    }

    static void Run(const std::shared_ptr<Shared>& self)
    {
        const LockScope hold(self->lock);
        for (;;) {
            while (!self->closing && self->jobs.empty()) SleepConditionVariableSRW(&self->work, &self->lock, INFINITE, 0);
            if (self->closing) break;
            Posted posted = std::move(self->jobs.front());
            self->jobs.erase(self->jobs.begin());
            ResetEvent(self->idle.Get());
            Callback<void()> answer;
            {
                const UnlockScope running(self->lock);
                answer = Answer(posted);
            }
            SetEvent(self->idle.Get());
            if (answer && !self->closing) {
                self->answers.push_back(std::move(answer));
                PostMessageW(self->owner, kAnswered, 0, 0);
            }
        }
    }
};

SerialWorker::SerialWorker(DWORD finishMs)
    : ToolWindow("OpaluneSerialWorker"), finishMs_(finishMs), shared_(std::make_shared<Shared>())
{
    shared_->owner = Handle();
}

SerialWorker::~SerialWorker()
{
    {
        const LockScope hold(shared_->lock);
        shared_->closing = true;
        shared_->jobs.clear();
        WakeAllConditionVariable(&shared_->work);
    }
    if (finishMs_) WaitForSingleObject(shared_->idle.Get(), finishMs_);
}

bool SerialWorker::Post(Job job, Failed failed)
{
    const LockScope hold(shared_->lock);
    if (!shared_->running) shared_->running = StartThread([shared = shared_] { Shared::Run(shared); });
    if (shared_->running) {
        shared_->jobs.push_back({std::move(job), std::move(failed)});
        WakeConditionVariable(&shared_->work);
    }
    return shared_->running;
}

LRESULT SerialWorker::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kAnswered) {
        std::vector<Callback<void()>> answers;
        {
            const LockScope hold(shared_->lock);
            answers.swap(shared_->answers);
        }
        for (const auto& answer : answers) answer();
        return 0;
    }
    return ToolWindow::HandleMessage(message, wParam, lParam);
}
