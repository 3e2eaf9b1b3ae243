#pragma once
// Every test executable speaks Czech, the program's own texts and Qt's, unless a test
// switches the language itself (UseTestLanguage) and back.

#include "platform/uLanguage.h"

// The translations built for the tests (the build folder's translations/).
QString TestTranslationsDir();

// Installs the language into the running application; false when the program's translation
// is missing from the build.
bool UseTestLanguage(TLanguage language);
