#pragma once

#include <string>

// Shows the window's texts, and the toolkit's own dialogs, in the system's language, or in
// `language` ("de", "pt_BR") when it is not empty. English where no catalogue is found.
void UseTranslations(const std::string& language);
