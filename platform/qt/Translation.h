#pragma once
// Qt's own texts (the standard buttons, the font, colour and file dialogs)
// and its dates (the calendar's month and day names) in Russian, whatever
// language the user's session is set to.

class QCoreApplication;

namespace zor {

// Makes Russian the default locale, and installs Qt's Russian translation of
// its own texts into the application, once; true when the translation is
// installed (now or before). False when the translation file is missing:
// Qt's texts then stay in English, its dates are Russian all the same.
// The translation file is read when the first text is asked for.
bool installRussianQtTexts(QCoreApplication& app);

} // namespace zor
