#pragma once
// Runs a piece of work in steps, one step per turn of the event loop, so
// that the program goes on answering (and its timer ticking) in between.
// An error that escapes a step ends the work: the cleanup runs and the error
// is shown in the error box. Work started while other work runs replaces it.

#include <QObject>

#include <chrono>
#include <functional>
#include <vector>

class QTimer;
class QWidget;

namespace zor {

class StepRunner : public QObject {
    Q_OBJECT
public:
    using Step = std::function<void()>;

    explicit StepRunner(QWidget* window);
    // Work still running is cancelled.
    ~StepRunner() override;

    // Runs steps one by one from the next turn of the event loop; cleanup
    // runs when the work is cancelled or fails (not when it ends well: the
    // last step finishes it).
    void start(std::vector<Step> steps, Step cleanup);
    // Stops the work, running its cleanup; nothing when none runs.
    void cancel();
    bool running() const { return next_ < steps_.size(); }

    // The longest step of the runner's life, for the benchmark.
    std::chrono::steady_clock::duration longestStep() const { return longest_; }

private:
    void runNext();
    void reset();

    QWidget* window_;
    QTimer* timer_;
    std::vector<Step> steps_;
    Step cleanup_;
    std::size_t next_ = 0;
    std::chrono::steady_clock::duration longest_{};
};

} // namespace zor
