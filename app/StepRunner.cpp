#include "app/StepRunner.h"

#include "platform/qt/Handler.h"

#include <QTimer>
#include <QWidget>

namespace zor {

StepRunner::StepRunner(QWidget* window) : QObject(window), window_(window), timer_(new QTimer(this))
{
    timer_->setSingleShot(true);
    timer_->setInterval(0);
    connect(timer_, &QTimer::timeout, this, &StepRunner::runNext);
}

StepRunner::~StepRunner()
{
    try {
        cancel();
    } catch (...) {
        // Ending anyway: what the cleanup could not do is left.
    }
}

void StepRunner::start(std::vector<Step> steps, Step cleanup)
{
    cancel();
    ++work_;
    steps_ = std::move(steps);
    cleanup_ = std::move(cleanup);
    next_ = 0;
    if (running())
        timer_->start();
}

void StepRunner::cancel()
{
    if (!running() && !finishing_)
        return;
    const Step cleanup = std::move(cleanup_);
    reset();
    if (cleanup)
        cleanup();
}

void StepRunner::reset()
{
    timer_->stop();
    steps_.clear();
    cleanup_ = nullptr;
    next_ = 0;
    finishing_ = false;
    ++work_;
}

void StepRunner::runNext()
{
    if (!running())
        return;
    const std::uint64_t work = work_;
    const Step step = steps_[next_++];
    if (!running()) {
        steps_.clear();
        next_ = 0;
        finishing_ = true;
    }
    const auto started = std::chrono::steady_clock::now();
    const bool ok = runHandler(window_, [&] {
        try {
            step();
        } catch (...) {
            // Work that replaced this one while the step ran is not this step's to end.
            if (work_ == work)
                cancel();
            throw;
        }
    });
    longest_ = std::max(longest_, std::chrono::steady_clock::now() - started);
    if (ok && work_ == work && finishing_) {
        // Ended well: nothing to clean up.
        finishing_ = false;
        cleanup_ = nullptr;
    }
    if (ok && running() && !timer_->isActive())
        timer_->start();
}

} // namespace zor
