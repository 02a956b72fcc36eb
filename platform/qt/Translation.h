#pragma once
// Qt's own texts (the standard buttons, the font, colour and file dialogs) in
// Russian, whatever language the user's session is set to.

class QCoreApplication;

namespace zor {

// Installs Qt's Russian translation of its own texts into the application,
// once; true when it is installed (now or before). False when the
// translation file is missing: Qt's texts then stay in English.
bool installRussianQtTexts(QCoreApplication& app);

} // namespace zor
