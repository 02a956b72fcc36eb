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
    std::vector<Part> parts;
    parts.reserve(steps.size());
    for (Step& step : steps)
        parts.push_back([step = std::move(step)] {
            step();
            return true;
        });
    start(std::move(parts), std::move(cleanup));
}

void StepRunner::start(std::vector<Part> parts, Step cleanup)
{
    cancel();
    ++work_;
    steps_ = std::move(parts);
    cleanup_ = std::move(cleanup);
    next_ = 0;
    if (running())
        timer_->start();
}

void StepRunner::cancel()
{
    if (steps_.empty())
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
    // Taken out while it runs (work started inside it replaces the steps),
    // put back if it is to run again.
    Part step = std::move(steps_[next_]);
    finishing_ = next_ + 1 == steps_.size();
    bool done = false;
    const bool ok = runHandler(window_, [&] {
        try {
            done = step();
        } catch (...) {
            // Work that replaced this one while the step ran is not this step's to end.
            if (work_ == work)
                cancel();
            throw;
        }
    });
    if (!ok || work_ != work)
        return;
    finishing_ = false;
    if (!done) {
        steps_[next_] = std::move(step);
    } else if (++next_ == steps_.size()) {
        // Ended well: nothing to clean up.
        steps_.clear();
        cleanup_ = nullptr;
        next_ = 0;
        return;
    }
    timer_->start();
}

} // namespace zor
