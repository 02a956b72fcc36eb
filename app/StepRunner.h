#pragma once
// Runs a piece of work in steps, one step per turn of the event loop, so
// that the program goes on answering (and its timer ticking) in between. A
// step may be a part that runs again, a turn each, until it says it is done.
// An error that escapes a step, the last one too, ends the work: the cleanup
// runs and the error is shown in the error box. Work started while other work
// runs (even from inside one of its steps) replaces it, and a step of the
// replaced work that fails afterwards leaves the new work alone.

#include <QObject>

#include <cstdint>
#include <functional>
#include <vector>

class QTimer;
class QWidget;

namespace zor {

class StepRunner : public QObject {
    Q_OBJECT
public:
    using Step = std::function<void()>;
    // Does some of its work; true once it is all done.
    using Part = std::function<bool()>;

    explicit StepRunner(QWidget* window);
    // Work still running is cancelled.
    ~StepRunner() override;

    // Runs steps one by one from the next turn of the event loop; cleanup
    // runs once when the work is cancelled or a step fails (not when it ends
    // well: the last step finishes it).
    void start(std::vector<Step> steps, Step cleanup);
    // The same with parts, each run turn after turn until it is done.
    void start(std::vector<Part> parts, Step cleanup);
    // Stops the work, running its cleanup; nothing when none runs.
    void cancel();
    // Steps are left to run. False while the last one runs: it finishes the
    // work, and what it shows may start new work.
    bool running() const { return next_ < steps_.size() && !finishing_; }

private:
    void runNext();
    void reset();

    QWidget* window_;
    QTimer* timer_;
    std::vector<Part> steps_;
    Step cleanup_;
    std::size_t next_ = 0;
    bool finishing_ = false; // the last step is running
    std::uint64_t work_ = 0; // counts the works started and ended
};

} // namespace zor
