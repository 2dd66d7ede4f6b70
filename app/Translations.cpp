#include "app/Translations.h"

#include "model/Translation.h"

#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/translation.h>
#include <wx/utils.h>

void UseTranslations(const std::string& language) {
    // Beside the program, as the Windows releases and the build tree hold them, then in the
    // installation's share/locale.
    const wxString folder = wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath();
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(folder + "/locale");
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(folder + "/../share/locale");
    auto* translations = new wxTranslations;
    wxTranslations::Set(translations);
    if (!language.empty()) {
        translations->SetLanguage(language);
    }
    // The program's catalogue is added last, so that its texts win over the toolkit's.
    translations->AddStdCatalog();
    translations->AddCatalog("tapwright");
    SetTranslators(
        [](const char* text) { return wxGetTranslation(wxString::FromUTF8(text)).utf8_string(); },
        [](const char* singular, const char* plural, std::size_t count) {
            return wxGetTranslation(wxString::FromUTF8(singular), wxString::FromUTF8(plural),
                                    static_cast<unsigned>(count))
                .utf8_string();
        });
}
