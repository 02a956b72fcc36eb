#include "widgets/WindowOnDemand.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace zor {
namespace {

// A window that counts how often one was made, and keeps what it was made with.
class CountedWindow : public QWidget {
public:
    CountedWindow(QWidget* owner, int madeWith) : QWidget(owner, Qt::Window), tag(madeWith) { ++made; }
    static inline int made = 0;
    int tag;
};

TEST(WindowOnDemand, MadeOnceWithItsOwnerAndShownEachTimeItIsAskedToBe)
{
    CountedWindow::made = 0;
    QWidget owner;
    CountedWindow* global = nullptr;

    CountedWindow& made = windowOnDemand(global, &owner, 1);
    EXPECT_EQ(global, &made);
    EXPECT_EQ(made.parent(), &owner);
    EXPECT_FALSE(made.isVisible());

    EXPECT_EQ(&showOnDemand(global, &owner, 2), &made);
    EXPECT_TRUE(made.isVisible());
    made.hide(); // as closing it does
    EXPECT_EQ(&showOnDemand(global, &owner, 3), &made);
    EXPECT_TRUE(made.isVisible());
    EXPECT_EQ(made.tag, 1);
    EXPECT_EQ(CountedWindow::made, 1);

    // A command that shows it first makes it too.
    CountedWindow* other = nullptr;
    EXPECT_TRUE(showOnDemand(other, &owner, 4).isVisible());
    EXPECT_EQ(other->tag, 4);
    EXPECT_EQ(CountedWindow::made, 2);
}

} // namespace
} // namespace zor
