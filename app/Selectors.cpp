#include "app/Selectors.h"

#include "app/Names.h"

#include <wx/choice.h>
#include <wx/clntdata.h>

#include <utility>

namespace {

class NameData final : public wxClientData {
public:
    explicit NameData(std::string name) : name(std::move(name)) {}
    const std::string name;
};

const std::string& NameAt(const wxChoice& choice, unsigned index) {
    return static_cast<const NameData*>(choice.GetClientObject(index))->name;
}

} // namespace

void FillSelector(wxChoice& choice, const std::vector<std::string>& names,
                  const std::string& current) {
    choice.Clear();
    for (const std::string& name : names) {
        choice.Append(DisplayName(name), new NameData(name));
    }
    SelectName(choice, current);
}

void SelectName(wxChoice& choice, const std::string& current) {
    const std::vector<std::string> names = SelectorNames(choice);
    for (unsigned i = 0; i < names.size(); ++i) {
        if (names[i] == current) {
            choice.SetSelection(static_cast<int>(i));
            return;
        }
    }
    choice.SetSelection(choice.FindString(DisplayName(current), false));
}

std::vector<std::string> SelectorNames(const wxChoice& choice) {
    std::vector<std::string> names;
    for (unsigned i = 0; i < choice.GetCount(); ++i) {
        names.push_back(NameAt(choice, i));
    }
    return names;
}

std::string SelectedName(const wxChoice& choice) {
    const int index = choice.GetSelection();
    return index == wxNOT_FOUND ? std::string() : NameAt(choice, static_cast<unsigned>(index));
}
