#include "app/PaneWriter.h"

#include "platform/qt/Text.h"
#include "settings/ui/FontColor.h"

#include <QTextCursor>
#include <QTextEdit>

namespace zor {

void PaneWriter::appendLine(const std::string& text, std::int32_t color)
{
    QTextCursor cursor(pane_.document());
    cursor.movePosition(QTextCursor::End);
    if (!pane_.document()->isEmpty())
        cursor.insertBlock();
    QTextCharFormat format;
    format.setForeground(settings::toQColor(color, pane_.palette(), QPalette::Text));
    cursor.insertText(fromCp1251(text), format);
}

} // namespace zor
